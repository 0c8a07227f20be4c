// The new company of the year-end carry-over: its folder name checked, and the folder and row made
// as one unit that a failure removes again, the old company untouched.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

#include "../support/program_folder_fixture.h"
#include "accounts/balance_check.h"
#include "core/data/active_company.h"
#include "core/data/table_walk.h"
#include "stock/balance_check.h"
#include "db/errors.h"
#include "db/query.h"
#include "maintenance/yearend/carry_over_company.h"
#include "ui/progress.h"

namespace {

// Reduces a company folder to one hash, so a test can show the folder unchanged by comparing two
// byte arrays. The files directly in the folder go in, hidden ones too; subfolders do not. Take
// the first digest after the test data is written and before the call under test, otherwise the
// filling itself counts as a change.
QByteArray folderDigest(const QString& folder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QDir dir(folder);
    // Sorting by name fixes the order in which files enter the hash. Without it the same folder
    // could give two digests, depending on the order the file system lists it in.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        // SQLite creates, changes and removes these side files while a database is merely open for
        // reading, so they would make the digest differ though no table was written.
        if (name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm")))
            continue;
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly)) {
            // The name goes in before the content, so a renamed file changes the digest even when
            // its bytes are the same.
            hash.addData(name.toUtf8());
            hash.addData(f.readAll());
        }
    }
    return hash.result();
}

// GoogleTest builds a new fixture object for each TEST_F, so the tests here have their own program
// folder object and can reuse new company names such as F2027 without meeting one another.
struct CarryOverCompany : ::testing::Test {
    kvtest::ProgramFolderFixture program;

    // Counts the rows of the company list in the root database that carry this code. A count is
    // used instead of a yes or no so that a second row for the same folder, which the list must
    // not get, would show as 2.
    int companyRows(const QString& code)
    {
        db::Query q(program.rootDatabase(), QStringLiteral("SELECT COUNT(*) AS N FROM isyeri WHERE KODU = ?"));
        q.addBindValue(code);
        q.open();
        return int(q.fieldByName(QStringLiteral("N")).asInteger());
    }
    // Lists the names in the data root, files and folders, sorted so that two lists can be
    // compared directly. Hidden entries are included, so a half-made folder left under a dotted
    // name would be noticed. Contents are not looked at; folderDigest does that for the old
    // company.
    QStringList rootEntries()
    {
        QStringList out;
        for (const QString& name :
             QDir(program.dataRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
            if (!name.endsWith(QLatin1String("-wal")) && !name.endsWith(QLatin1String("-shm")))
                out << name;
        return out;
    }
    // Fills the request in member order: data root, code of the old company, code of the new one,
    // display name. The code serves both as folder name under the data root and as KODU in isyeri,
    // which is why the tests look for it in both places. The display name is the one later
    // expected in aktif.
    maintenance::NewCompanyRequest request(const QString& code)
    {
        return {program.dataRoot(), QStringLiteral("FIRMA1"), code, QStringLiteral("Deneme 2027")};
    }
};

} // namespace

// Pins what carryOverFolderRefusal accepts. The length limit lies between the eight characters of
// 12345678, which pass, and the nine of 123456789, which do not. The rest are names that would
// leave the data root, name a drive or a path, hold a wildcard or a control character, or start
// with a dot.
TEST(CarryOverFolderName, OnlyAPlainShortNameIsTaken)
{
    const std::vector<std::pair<const char*, bool>> names = {
        {"FIRMA2", true}, {"F2027", true}, {"12345678", true}, {"", false},     {"123456789", false},
        {"..", false},    {"../X", false}, {"a/b", false},     {"a\\b", false}, {"/tmp", false},
        {"C:X", false},   {"F*", false},   {".gizli", false},  {"a\tb", false},
    };
    // The function returns a refusal or nothing, so an accepted name is an empty optional and the
    // result is negated before it is compared with the table.
    for (const auto& [name, taken] : names)
        EXPECT_EQ(!maintenance::carryOverFolderRefusal(QString::fromUtf8(name)).has_value(), taken) << name;
}

// Follows one company through its whole life: made, refused a second time, removed. The steps
// depend on each other, since the refusal needs the folder of the first call and the removal needs
// the key it returned.
TEST_F(CarryOverCompany, TheNewCompanyIsACopyWithItsRowAndTheOldStaysAsItWas)
{
    const QByteArray before = folderDigest(program.companyFolder());
    // The returned key identifies the new row in isyeri. It is kept because removeCarryOverCompany
    // takes it together with the folder name.
    const qint64 key = maintenance::makeCarryOverCompany(request(QStringLiteral("F2027")));
    EXPECT_GT(key, 0);
    EXPECT_EQ(companyRows(QStringLiteral("F2027")), 1);
    EXPECT_TRUE(QFile::exists(program.dataRoot() + QStringLiteral("/F2027/tablolar.sqlite")));
    EXPECT_EQ(folderDigest(program.companyFolder()), before);
    EXPECT_EQ(companyRows(QStringLiteral("FIRMA1")), 1);

    // The same name again is refused before anything is written.
    const QStringList entries = rootEntries();
    // Written out instead of EXPECT_THROW because the message the user sees is checked too.
    // ADD_FAILURE covers the case where nothing is thrown, which would otherwise pass silently.
    try {
        maintenance::makeCarryOverCompany(request(QStringLiteral("F2027")));
        ADD_FAILURE() << "an existing folder was taken";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Belirttiğiniz Klasör Adı Kullanılıyor.Lütfen Farklı Bir İsim Giriniz."));
    }
    // A refusal must also not run the clean-up meant for a failed run: that would delete the
    // company made a moment ago, and this count would fall to 0.
    EXPECT_EQ(companyRows(QStringLiteral("F2027")), 1);
    EXPECT_EQ(rootEntries(), entries);

    // Removal takes away both halves of the unit. A row without a folder would offer a company
    // that cannot be opened, and a folder without a row would block the name.
    maintenance::removeCarryOverCompany(program.dataRoot(), QStringLiteral("F2027"), key);
    EXPECT_EQ(companyRows(QStringLiteral("F2027")), 0);
    EXPECT_FALSE(QFileInfo::exists(program.dataRoot() + QStringLiteral("/F2027")));
}

// Makes the call fail at a chosen step through its probe argument and checks that the half-done
// work is taken back. The step names are a contract with makeCarryOverCompany: if one is renamed
// there, the probe does not throw, the call succeeds and EXPECT_THROW reports it.
TEST_F(CarryOverCompany, AFailureInAnyStepLeavesNeitherRowNorFolder)
{
    const QByteArray before = folderDigest(program.companyFolder());
    const QStringList entries = rootEntries();
    // Both rounds use the same new name on purpose. If the first left its folder behind, the entry
    // list compared in that round would already differ from the one taken at the start.
    for (const char* failing : {"folder", "row"}) {
        SCOPED_TRACE(failing);
        // Throws when the reported step is the one under test and lets the others pass, so the run
        // really does the work before that point. Wrapping both sides in QLatin1String compares
        // the text, where a plain == on const char* would compare addresses.
        const auto probe = [failing](const char* step) {
            if (QLatin1String(step) == QLatin1String(failing))
                throw db::Error(QStringLiteral("disk dolu"));
        };
        EXPECT_THROW(maintenance::makeCarryOverCompany(request(QStringLiteral("F2027")), probe), db::Error);
        EXPECT_EQ(companyRows(QStringLiteral("F2027")), 0);
        EXPECT_EQ(rootEntries(), entries);
        EXPECT_EQ(folderDigest(program.companyFolder()), before);
    }
    // Bad names never reach the disk.
    for (const char* bad : {"../DISARI", "/tmp/x", "..", "a/b"}) {
        EXPECT_THROW(maintenance::makeCarryOverCompany(request(QString::fromUtf8(bad))), db::Error) << bad;
        EXPECT_EQ(rootEntries(), entries);
    }
}

// ---- The carry-over without criteria --------------------------------------------------------------

namespace {

// Runs one statement that returns no rows. The binds are matched to the question marks by
// position, so their order must be that of the columns in the SQL.
struct Fixture {
    static void run(const db::Database& d, const QString& sql, const QVariantList& binds = {})
    {
        db::Query q(d, sql);
        for (const QVariant& v : binds)
            q.addBindValue(v);
        q.exec();
    }
};

// Returns the first field of the first row as a number. No row gives -1, not 0, because many
// checks here expect 0 and a missing row would otherwise pass as a correct zero balance.
double number(const db::Database& d, const QString& sql, const QVariantList& binds = {})
{
    db::Query q(d, sql);
    for (const QVariant& v : binds)
        q.addBindValue(v);
    q.open();
    return q.isEmpty() ? -1.0 : q.field(0).asFloat();
}

// The text counterpart of number(). A missing row gives a marker word, so it cannot be mistaken
// for a column that is there but empty.
QString text(const db::Database& d, const QString& sql, const QVariantList& binds = {})
{
    db::Query q(d, sql);
    for (const QVariant& v : binds)
        q.addBindValue(v);
    q.open();
    return q.isEmpty() ? QStringLiteral("<yok>") : q.field(0).asString();
}

// Fills the old company for the run without criteria. The movement rows are inserted with default
// values and say nothing about the balances, so the openings expected later can come only from the
// totals in bakiye. Do not use this data where movements are kept or checked against balances;
// fillCompanyWithKinds is made for that.
void fillOldCompany(const db::Database& d)
{
    // The own currency decides which settled balances survive: a TL row is kept at zero, while a
    // settled foreign row goes unless its limit is in use.
    Fixture::run(d, QStringLiteral("UPDATE i_ayar SET KPBSIMGE = 'TL'"));
    const QString balance =
        QStringLiteral("INSERT INTO bakiye (CARINO, PARASIMGE, DEVIR_BORC, DEVIR_ALACAK, HAREKET_BORC, HAREKET_ALACAK, "
                       "TOPLAM_BORC, TOPLAM_ALACAK, LIMIT_KULLAN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // account, currency, opening debit/credit, movement debit/credit, limit use
    const std::vector<std::tuple<int, const char*, double, double, double, double, bool>> rows = {
        {1, "TL", 40, 0, 110, 50, false}, // total 150 / 50: opening debit 100
        {1, "USD", 0, 0, 20, 70, false},  // opening credit 50
        {1, "EUR", 0, 0, 30, 30, false},  // nothing left, foreign, no limit: removed
        {1, "GBP", 0, 0, 30, 30, true},   // nothing left but the limit is used: kept
        {2, "TL", 5, 5, 10, 10, false},   // own currency: kept at zero
    };
    // The totals are worked out here from opening plus movement. For account 1 in TL that gives 40
    // + 110 = 150 debit and 0 + 50 = 50 credit, so 100 debit must be carried.
    for (const auto& [account, symbol, db_, da, hb, ha, limit] : rows)
        Fixture::run(d, balance, {account, QString::fromLatin1(symbol), db_, da, hb, ha, db_ + hb, da + ha, limit});
    // The remaining quantity is opening plus in minus out: 2 + 8 - 3 = 7, and in the second unit 1
    // + 4 - 1 = 4. The two results differ, so a mix-up of the units would show.
    Fixture::run(
        d,
        QStringLiteral("INSERT INTO stok (DEV_MIKTAR, HRKT_GIREN, HRKT_CIKAN, KALAN_MIKTAR, BIRIM2_DEV_MIKTAR, "
                       "BIRIM2_HRKT_GIREN, BIRIM2_HRKT_CIKAN, BIRIM2_KALAN_MIKTAR) VALUES (2, 8, 3, 7, 1, 4, 1, 4)"));
    // The same quantities as the card, plus amounts and gross quantities with values other than
    // zero, so that the test can see them cleared.
    Fixture::run(d,
                 QStringLiteral("INSERT INTO sh_bky (DEV_MIKTAR, TOPGIREN, TOPCIKAN, KALAN_MIKTAR, BIRIM2_DEV_MIKTAR, "
                                "BIRIM2_MIKTARI_GIREN, BIRIM2_MIKTARI_CIKAN, BIRIM2_KALAN_MIKTAR, TOPGIRISTUTARI, "
                                "TOPCIKISTUTARI, MIKTAR_BRUT_GIREN, MIKTAR_BRUT_CIKAN) "
                                "VALUES (2, 8, 3, 7, 1, 4, 1, 4, 80, 45, 9, 4)"));
    // c_hrkt and fatura get two rows. The two invoices matter for the numbering check: with the
    // counter kept the next invoice would be number 3, restarted it is 1.
    for (const char* table : {"c_hrkt", "c_hrkt", "s_hrkt", "fatura", "fatura", "f_hrkt", "dvz_dty", "taksit", "t_hrkt",
                              "uretim", "u_hrkt", "ch_tmp"})
        Fixture::run(d, QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QString::fromLatin1(table)));
}

} // namespace

// The simple carry-over from end to end: account balances netted into openings, stock opened with
// what remained, movement tables emptied, the old company marked and the new one made active. The
// old folder is compared before and after.
TEST_F(CarryOverCompany, WithoutCriteriaTheNewCompanyOpensWithTheBalancesAndNothingElse)
{
    const db::Database old = program.companyDatabase();
    fillOldCompany(old);
    const QByteArray before = folderDigest(program.companyFolder());

    const qint64 key = maintenance::carryOverWithoutCriteria(request(QStringLiteral("F2027")));
    // Opened by path, not through the fixture, whose company database is still the old one.
    const db::Database d = db::Database::open(program.dataRoot() + QStringLiteral("/F2027"));

    // What one balance row must hold after the run. As nothing but the opening is left, the same
    // figures are expected in the opening and in the total columns, and one word describes both
    // sides.
    struct Expected {
        int account;
        const char* symbol;
        double devirBorc, devirAlacak;
        const char* word;
    };
    // The opening is the difference of the old totals, put on the larger side: 150 against 50
    // gives 100 debit, 20 against 70 gives 50 credit. GBP was settled at 30 against 30 but its
    // limit is in use, so it stays with zeros.
    for (const Expected& e : {Expected{1, "TL", 100, 0, "BORÇ"}, Expected{1, "USD", 0, 50, "ALACAK"},
                              Expected{1, "GBP", 0, 0, "SIFIR"}, Expected{2, "TL", 0, 0, "SIFIR"}}) {
        SCOPED_TRACE(std::string(e.symbol) + " " + std::to_string(e.account));
        const QVariantList k = {e.account, QString::fromLatin1(e.symbol)};
        const QString where = QStringLiteral(" FROM bakiye WHERE CARINO = ? AND PARASIMGE = ?");
        EXPECT_EQ(number(d, QStringLiteral("SELECT DEVIR_BORC") + where, k), e.devirBorc);
        EXPECT_EQ(number(d, QStringLiteral("SELECT DEVIR_ALACAK") + where, k), e.devirAlacak);
        // The balance is stored without a sign. At most one side of an opening differs from zero
        // here, so adding the two gives the same figure: 0 + 50 = 50 for USD.
        EXPECT_EQ(number(d, QStringLiteral("SELECT DEVIR_BAKIYE") + where, k), e.devirBorc + e.devirAlacak);
        EXPECT_EQ(text(d, QStringLiteral("SELECT DEVIR_BAKIYETUR") + where, k), QString::fromUtf8(e.word));
        EXPECT_EQ(number(d, QStringLiteral("SELECT HAREKET_BORC + HAREKET_ALACAK + HAREKET_BAKIYE") + where, k), 0);
        EXPECT_EQ(number(d, QStringLiteral("SELECT TOPLAM_BORC") + where, k), e.devirBorc);
        EXPECT_EQ(number(d, QStringLiteral("SELECT TOPLAM_ALACAK") + where, k), e.devirAlacak);
        EXPECT_EQ(text(d, QStringLiteral("SELECT TOPLAM_BAKIYETUR") + where, k), QString::fromUtf8(e.word));
    }
    // The settled EUR row had no limit in use and is not in the own currency, so it must be gone,
    // not just zero.
    EXPECT_EQ(number(d, QStringLiteral("SELECT COUNT(*) FROM bakiye WHERE PARASIMGE = 'EUR'")), 0);

    // The weights tell the columns apart in a single query. The right result is 7 + 0 + 0 = 7; the
    // old values would give 2 + 80 + 300 = 382, and a forgotten outgoing quantity alone 307.
    EXPECT_EQ(number(d, QStringLiteral("SELECT DEV_MIKTAR + 10 * HRKT_GIREN + 100 * HRKT_CIKAN FROM stok")), 7);
    // Checks the second unit by plain sum: 4 + 0 + 0 after the run, where the old values would
    // give 1 + 4 + 1 = 6.
    EXPECT_EQ(number(d, QStringLiteral("SELECT BIRIM2_DEV_MIKTAR + BIRIM2_HRKT_GIREN + BIRIM2_HRKT_CIKAN FROM stok")),
              4);
    EXPECT_EQ(number(d, QStringLiteral("SELECT KALAN_MIKTAR FROM stok")), 7);
    EXPECT_EQ(number(d, QStringLiteral("SELECT DEV_MIKTAR FROM sh_bky")), 7);
    EXPECT_EQ(number(d, QStringLiteral("SELECT BIRIM2_DEV_MIKTAR FROM sh_bky")), 4);
    // The eight movement columns of the variant row, quantities and amounts together. With the old
    // values the sum would be 154.
    EXPECT_EQ(number(d,
                     QStringLiteral("SELECT TOPGIREN + TOPCIKAN + TOPGIRISTUTARI + TOPCIKISTUTARI + MIKTAR_BRUT_GIREN "
                                    "+ MIKTAR_BRUT_CIKAN + BIRIM2_MIKTARI_GIREN + BIRIM2_MIKTARI_CIKAN FROM sh_bky")),
              0);
    for (const char* table :
         {"c_hrkt", "s_hrkt", "fatura", "f_hrkt", "dvz_dty", "taksit", "t_hrkt", "uretim", "u_hrkt", "ch_tmp"})
        EXPECT_EQ(number(d, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))), 0) << table;
    // Invoices start their numbers again; a table only emptied keeps counting.
    Fixture::run(d, QStringLiteral("INSERT INTO fatura DEFAULT VALUES"));
    EXPECT_EQ(number(d, QStringLiteral("SELECT MAX(AUTO_FATNO) FROM fatura")), 1);

    const db::Database root = program.rootDatabase();
    // The marker goes into the old company's row in the root database, not into its folder, so it
    // does not disturb the digest checked below.
    EXPECT_EQ(text(root, QStringLiteral("SELECT ALPHA5 FROM isyeri WHERE KODU = 'FIRMA1'")),
              QString::fromUtf8(maintenance::kCarryOverMarker));
    // The active company is recorded twice, by code and by row number, and both must name the new
    // one. The number is compared with the key the call returned.
    EXPECT_EQ(text(root, QStringLiteral("SELECT KODU FROM aktif")), QStringLiteral("F2027"));
    EXPECT_EQ(number(root, QStringLiteral("SELECT AKTIFISYERINO FROM aktif")), double(key));
    EXPECT_EQ(text(root, QStringLiteral("SELECT ADI FROM aktif")), QStringLiteral("Deneme 2027"))
        << "the name the main form shows";
    EXPECT_EQ(folderDigest(program.companyFolder()), before) << "the old company is only read";
    EXPECT_EQ(number(old, QStringLiteral("SELECT COUNT(*) FROM c_hrkt")), 2);
}

// The same probe technique on the longer run. Besides folder and row, the root database must also
// be as before: the active company unchanged and no marker on the old one, or the program would
// treat a failed year-end as done.
TEST_F(CarryOverCompany, AFailureInTheMiddleLeavesTheOldCompanyAndNoNewOne)
{
    const db::Database old = program.companyDatabase();
    fillOldCompany(old);
    const QByteArray before = folderDigest(program.companyFolder());
    const db::Database root = program.rootDatabase();
    // Read before the runs instead of written out, so the check holds for whichever company the
    // fixture makes active.
    const QString active = text(root, QStringLiteral("SELECT KODU FROM aktif"));
    const QStringList entries = rootEntries();
    for (const char* failing : {"folder", "balances", "stock", "fill", "row"}) {
        SCOPED_TRACE(failing);
        const auto probe = [failing](const char* step) {
            if (QLatin1String(step) == QLatin1String(failing))
                throw db::Error(QStringLiteral("disk dolu"));
        };
        EXPECT_THROW(maintenance::carryOverWithoutCriteria(request(QStringLiteral("F2027")), probe), db::Error);
        EXPECT_EQ(rootEntries(), entries);
        EXPECT_EQ(companyRows(QStringLiteral("F2027")), 0);
        EXPECT_EQ(text(root, QStringLiteral("SELECT KODU FROM aktif")), active);
        // COALESCE makes a column never written and one holding an empty text count the same; both
        // mean no marker.
        EXPECT_EQ(text(root, QStringLiteral("SELECT COALESCE(ALPHA5, '') FROM isyeri WHERE KODU = 'FIRMA1'")),
                  QString());
        EXPECT_EQ(folderDigest(program.companyFolder()), before);
    }
    // After the failures the same name can be used.
    EXPECT_NO_THROW(maintenance::carryOverWithoutCriteria(request(QStringLiteral("F2027"))));
}

// ---- The criteria, the own-currency change and the progress ------------------------------------------

namespace {

// Two accounts whose balance rows agree with their movements (as the form's refresh leaves them):
//   account 1, TL: opening debit 10; cash debit 100, cash credit 30, a cheque credit 50, an
//              instalment debit 40 (written by the instalments, origin "T");
//   account 1, USD: a bond debit 20, cash credit 70;
//   account 2, TL: cash debit 25 and credit 25;  account 2, EUR: a cheque debit 5 and credit 5.
// One card with two variants, an instalment plan (TL instalments, a USD down payment) with a paid and
// an open instalment, and a card priced in TL.
void fillCompanyWithKinds(const db::Database& d)
{
    // ALPHA5 of i_ayar holds the small unit of the own currency, which a currency change replaces
    // together with KPBSIMGE. It is not the ALPHA5 of isyeri, where the carry-over marker is kept.
    Fixture::run(d, QStringLiteral("UPDATE i_ayar SET KPBSIMGE = 'TL', ALPHA5 = 'Kr'"));
    Fixture::run(d,
                 QStringLiteral("INSERT INTO cari (AUTO_CARINO, ADI, TICARIUNVANI) VALUES (1, 'Ayşe', 'Öztürk Ltd'), "
                                "(2, 'Çağrı', 'Işık AŞ')"));
    const QString movement = QStringLiteral(
        "INSERT INTO c_hrkt (CARINO, H_PARABIRIMI, H_TUTAR, TUTAR_TUR, ISL_TUR, ISLENDIGI_YER, KPB_TUTAR, DVZ_ALIS, "
        "DVZ_SATIS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // account, currency, amount, debit, kind, origin, own amount, rates
    const std::vector<std::tuple<int, const char*, double, bool, const char*, const char*, double, double>> moves = {
        {1, "TL", 100, true, "Nakit", "C", 100, 0},  {1, "TL", 30, false, "Nakit", "C", 30, 0},
        {1, "TL", 50, false, "Çek", "C", 50, 0},     {1, "TL", 40, true, "Taksit", "T", 40, 0},
        {1, "USD", 20, true, "Senet", "C", 600, 30}, {1, "USD", 70, false, "Nakit", "C", 2100, 30},
        {2, "TL", 25, true, "Nakit", "C", 25, 0},    {2, "TL", 25, false, "Kredi Kartı", "C", 25, 0},
        {2, "EUR", 5, true, "Çek", "C", 160, 32},    {2, "EUR", 5, false, "Çek", "C", 160, 32},
    };
    // One rate is bound twice, as buying and as selling rate. The own amount of foreign rows
    // agrees with it: 20 USD at 30 is 600. Kinds go through fromUtf8 because words such as Çek are
    // not plain Latin-1 bytes in the source.
    for (const auto& [account, symbol, amount, debit, kind, origin, own, rate] : moves)
        Fixture::run(d, movement,
                     {account, QString::fromLatin1(symbol), amount, debit, QString::fromUtf8(kind),
                      QString::fromLatin1(origin), own, rate, rate});
    const QString balance = QStringLiteral(
        "INSERT INTO bakiye (CARINO, PARASIMGE, DEVIR_BORC, DEVIR_ALACAK, HAREKET_BORC, HAREKET_ALACAK, "
        "HAREKET_BAKIYE, "
        "TOPLAM_BORC, TOPLAM_ALACAK, TOPLAM_BAKIYE, TOPLAM_BAKIYETUR, LIMIT_KULLAN, BORC_BAKIYESI_LIMITI, "
        "ALACAK_BAKIYESI_LIMITI) VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, 0, ?, 0)");
    // The movement sums are those of the rows above: in TL 100 + 40 = 140 debit and 30 + 50 = 80
    // credit. Change a movement and this table must follow, or the balances no longer agree with
    // it. The last figure is the debit limit, used by the currency test.
    const std::vector<std::tuple<int, const char*, double, double, double, double>> rows = {
        {1, "TL", 10, 140, 80, 5000}, {1, "USD", 0, 20, 70, 0}, {2, "TL", 0, 25, 25, 0}, {2, "EUR", 0, 5, 5, 0}};
    for (const auto& [account, symbol, opening, debit, credit, limit] : rows) {
        // The opening credit is 0 in all rows, so the credit total equals the movement credit and
        // only the debit side needs adding. Account 1 in TL ends at 150 against 80, a debit
        // balance of 70.
        const double borc = opening + debit;
        const QString word = borc > credit ? QStringLiteral("BORÇ")
            : credit > borc                ? QStringLiteral("ALACAK")
                                           : QStringLiteral("SIFIR");
        Fixture::run(d, balance,
                     {account, QString::fromLatin1(symbol), opening, debit, credit, std::fabs(debit - credit), borc,
                      credit, std::fabs(borc - credit), word, limit});
    }

    // 12 in and 3 out leave 9, the sum of the two variants below. The prices are round in millions
    // so that they stay easy to tell apart after division by a million: 1, 2, 3, 0 and 0.5.
    Fixture::run(
        d,
        QStringLiteral("INSERT INTO stok (AUTO_STOKNO, CINSI, DEV_MIKTAR, HRKT_GIREN, HRKT_CIKAN, KALAN_MIKTAR, "
                       "KPB_ALIS, KPB_SATIS_1, KPB_SATIS_2, KPB_SATIS_3, KPB_SATIS_4) "
                       "VALUES (1, 'Gömlek', 0, 12, 3, 9, 1000000, 2000000, 3000000, 0, 500000)"));
    Fixture::run(
        d,
        QStringLiteral("INSERT INTO sh_bky (STOKNO, RENK, BEDENNO, DEV_MIKTAR, TOPGIREN, TOPCIKAN, KALAN_MIKTAR) "
                       "VALUES (1, 'Mavi', 'M', 0, 8, 3, 5), (1, 'Kırmızı', 'L', 0, 4, 0, 4)"));
    // One plan row holds sums in two currencies: the first three amounts belong to PARA_BIRIMI,
    // the totals to TAKSITLER_PARA_BIRIMI. A currency change must therefore look at each symbol
    // separately. The TL totals are those of the two instalments below, 80 planned, 40 paid, 40
    // open.
    Fixture::run(d,
                 QStringLiteral("INSERT INTO taksit (PARA_BIRIMI, TAKSITLENECEK_TUTAR, TAKSIT_PESINAT, TAKSIT_TUTARI, "
                                "TAKSITLER_PARA_BIRIMI, TOPLAM_TAKSITLENEN_TUTAR, TOPLAM_ODENEN_TUTAR, TOPLAM_BAKIYE) "
                                "VALUES ('USD', 100, 10, 45, 'TL', 80, 40, 40)"));
    Fixture::run(
        d,
        QStringLiteral("INSERT INTO t_hrkt (PARA_BIRIMI, TAKSITLENEN_TUTAR, ODENEN_TUTAR, KALAN_TUTAR, LOGICAL1) "
                       "VALUES ('TL', 40, 40, 0, 1), ('TL', 40, 0, 40, 0)"));
    // One default row each, so that finding these tables empty afterwards means something. c_hrkt,
    // taksit and t_hrkt already have their rows from above.
    for (const char* table : {"s_hrkt", "fatura", "f_hrkt", "dvz_dty", "uretim", "u_hrkt", "ch_tmp"})
        Fixture::run(d, QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QString::fromLatin1(table)));
}

// Holds just the four independent figures of a balance row. The totals, balances and words are
// derived from them in expectBalances, so a case in a table cannot contradict itself.
struct BalanceExpected {
    int account;
    const char* symbol;
    double devirBorc, devirAlacak, hareketBorc, hareketAlacak;
};

// Checks the listed rows in full, then the number of rows in the whole table. The list may be
// shorter than the table; rowCount is what catches a row too many or one that vanished.
void expectBalances(const db::Database& d, const std::vector<BalanceExpected>& expected, int rowCount)
{
    for (const BalanceExpected& e : expected) {
        SCOPED_TRACE(std::to_string(e.account) + " " + e.symbol);
        const QVariantList k = {e.account, QString::fromLatin1(e.symbol)};
        const QString where = QStringLiteral(" FROM bakiye WHERE CARINO = ? AND PARASIMGE = ?");
        // ASSERT leaves this helper at once when the row is missing or doubled, since the figures
        // below would then mean nothing. It does not stop the calling test, which goes on with its
        // next check.
        ASSERT_EQ(number(d, QStringLiteral("SELECT COUNT(*)") + where, k), 1);
        // The tolerance takes up rounding from the currency ratio and still lies far below the
        // smallest converted amounts tested, such as 0.00004.
        EXPECT_NEAR(number(d, QStringLiteral("SELECT DEVIR_BORC") + where, k), e.devirBorc, 1e-9);
        EXPECT_NEAR(number(d, QStringLiteral("SELECT DEVIR_ALACAK") + where, k), e.devirAlacak, 1e-9);
        EXPECT_NEAR(number(d, QStringLiteral("SELECT HAREKET_BORC") + where, k), e.hareketBorc, 1e-9);
        EXPECT_NEAR(number(d, QStringLiteral("SELECT HAREKET_ALACAK") + where, k), e.hareketAlacak, 1e-9);
        // The totals and the words follow the two pairs.
        const double borc = e.devirBorc + e.hareketBorc;
        const double alacak = e.devirAlacak + e.hareketAlacak;
        EXPECT_NEAR(number(d, QStringLiteral("SELECT TOPLAM_BORC") + where, k), borc, 1e-9);
        EXPECT_NEAR(number(d, QStringLiteral("SELECT TOPLAM_ALACAK") + where, k), alacak, 1e-9);
        EXPECT_NEAR(number(d, QStringLiteral("SELECT TOPLAM_BAKIYE") + where, k), std::fabs(borc - alacak), 1e-9);
        // The small margin keeps a rounding remainder from turning a settled balance into a debit
        // or credit one. Real differences stay well above it: after the conversion by a million,
        // 120 against 50 still differ by 0.00007.
        const QString word = borc > alacak + 1e-12 ? QStringLiteral("BORÇ")
            : alacak > borc + 1e-12                ? QStringLiteral("ALACAK")
                                                   : QStringLiteral("SIFIR");
        EXPECT_EQ(text(d, QStringLiteral("SELECT TOPLAM_BAKIYETUR") + where, k), word);
        EXPECT_NEAR(number(d, QStringLiteral("SELECT HAREKET_BAKIYE") + where, k),
                    std::fabs(e.hareketBorc - e.hareketAlacak), 1e-9);
    }
    EXPECT_EQ(number(d, QStringLiteral("SELECT COUNT(*) FROM bakiye")), rowCount);
}

QStringList remainingMovements(const db::Database& d)
{
    QStringList out;
    db::Query q(d,
                QStringLiteral("SELECT CARINO, H_PARABIRIMI, H_TUTAR, ISL_TUR FROM c_hrkt ORDER BY AUTO_CHAREKETNO"));
    q.open();
    for (; !q.eof(); q.next())
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(q.field(0).asInteger())
                   .arg(q.field(1).asString())
                   .arg(q.field(2).asFloat())
                   .arg(q.field(3).asString());
    return out;
}

} // namespace

// The three ways of carrying the accounts: without a keeping criterion everything becomes the
// opening value; keeping cheques and bonds, instalments, or both leaves those as movements, out of
// the opening values, with the movement numbers going on; the stock opens with each variant's
// remaining quantity, and the instalments stay only when kept.
TEST_F(CarryOverCompany, EveryModeOpensTheAccountsPerCurrencyAndKeepsWhatItShould)
{
    const db::Database old = program.companyDatabase();
    fillCompanyWithKinds(old);
    const QByteArray before = folderDigest(program.companyFolder());
    // Taken from the old company before the runs; when movements are kept, the new company's next
    // number must follow it.
    const double lastMovement = number(old, QStringLiteral("SELECT MAX(AUTO_CHAREKETNO) FROM c_hrkt"));

    // One way of carrying over with all it should leave behind: the balances, the size of the
    // balance table and the movements in order.
    struct Mode {
        const char* name;
        maintenance::CarryOverCriteria criteria;
        std::vector<BalanceExpected> balances;
        int balanceRows;
        QStringList movements;
    };
    // A kept movement stays out of the opening. For account 1 in TL, carrying everything gives 10
    // + 140 - 80 = 70. With the cheque of 50 kept it is 150 - 30 = 120, and the cheque remains as
    // movement credit. With the instalment of 40 kept it is 10 + 100 - 80 = 30, with both kept 10
    // + 100 - 30 = 80. The settled EUR row goes in the first mode, leaving three rows, and stays
    // in the others, even where no EUR movement is kept.
    const std::vector<Mode> modes = {
        {"none", {}, {{1, "TL", 70, 0, 0, 0}, {1, "USD", 0, 50, 0, 0}, {2, "TL", 0, 0, 0, 0}}, 3, {}},
        {"cheques and bonds",
         {.keepChequesAndBonds = true, .keepInstalments = false},
         {{1, "TL", 120, 0, 0, 50}, {1, "USD", 0, 70, 20, 0}, {2, "TL", 0, 0, 0, 0}, {2, "EUR", 0, 0, 5, 5}},
         4,
         {QStringLiteral("1 TL 50 Çek"), QStringLiteral("1 USD 20 Senet"), QStringLiteral("2 EUR 5 Çek"),
          QStringLiteral("2 EUR 5 Çek")}},
        {"instalments",
         {.keepChequesAndBonds = false, .keepInstalments = true},
         {{1, "TL", 30, 0, 40, 0}, {1, "USD", 0, 50, 0, 0}, {2, "TL", 0, 0, 0, 0}, {2, "EUR", 0, 0, 0, 0}},
         4,
         {QStringLiteral("1 TL 40 Taksit")}},
        {"both",
         {.keepChequesAndBonds = true, .keepInstalments = true},
         {{1, "TL", 80, 0, 40, 50}, {1, "USD", 0, 70, 20, 0}, {2, "TL", 0, 0, 0, 0}, {2, "EUR", 0, 0, 5, 5}},
         4,
         {QStringLiteral("1 TL 50 Çek"), QStringLiteral("1 TL 40 Taksit"), QStringLiteral("1 USD 20 Senet"),
          QStringLiteral("2 EUR 5 Çek"), QStringLiteral("2 EUR 5 Çek")}},
    };
    int run = 0;
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.name);
        // A new code per mode, Y1 to Y4, because an existing folder would be refused and the
        // earlier companies are not removed.
        const QString code = QStringLiteral("Y%1").arg(++run);
        ui::ProgressRecorder progress;
        // Puts the recorder in place of the visible window. It has to be a named object: a
        // temporary would be gone before the run starts.
        const ui::ProgressInstaller installed(progress);
        maintenance::carryOver(request(code), {.criteria = mode.criteria, .currency = std::nullopt});
        const db::Database d = db::Database::open(program.dataRoot() + QLatin1Char('/') + code);

        expectBalances(d, mode.balances, mode.balanceRows);
        EXPECT_EQ(remainingMovements(d), mode.movements);
        // Adds a row just to see which number it gets, so it must come after the checks of
        // balances and movements above, which would otherwise count it.
        Fixture::run(d, QStringLiteral("INSERT INTO c_hrkt DEFAULT VALUES"));
        EXPECT_EQ(number(d, QStringLiteral("SELECT MAX(AUTO_CHAREKETNO) FROM c_hrkt")),
                  mode.criteria.keepsMovements() ? lastMovement + 1 : 1)
            << "the numbers restart only with the table replaced";

        // Stock: every variant opens with its own remaining quantity.
        EXPECT_EQ(number(d, QStringLiteral("SELECT DEV_MIKTAR FROM sh_bky WHERE RENK = 'Mavi'")), 5);
        EXPECT_EQ(number(d, QStringLiteral("SELECT DEV_MIKTAR FROM sh_bky WHERE RENK = 'Kırmızı'")), 4);
        // TOTAL sums over both variants and yields 0 where SUM would yield NULL for an empty
        // table. The quantities above already show that the rows are there.
        EXPECT_EQ(number(d, QStringLiteral("SELECT TOTAL(TOPGIREN + TOPCIKAN) FROM sh_bky")), 0);
        // The card opens with 5 + 4 = 9 and no movements; the old values would give 0 + 12 + 3 =
        // 15.
        EXPECT_EQ(number(d, QStringLiteral("SELECT DEV_MIKTAR + HRKT_GIREN + HRKT_CIKAN FROM stok")), 9);

        // Either the plan stays whole or nothing of it does: one plan, two instalments, one of
        // them paid. The single figure 1 or 0 serves for all three counts.
        const double instalments = mode.criteria.keepInstalments ? 1 : 0;
        EXPECT_EQ(number(d, QStringLiteral("SELECT COUNT(*) FROM taksit")), instalments);
        EXPECT_EQ(number(d, QStringLiteral("SELECT COUNT(*) FROM t_hrkt")), 2 * instalments);
        EXPECT_EQ(number(d, QStringLiteral("SELECT COUNT(*) FROM t_hrkt WHERE LOGICAL1 = 1")), instalments)
            << "a kept paid instalment stays marked";
        for (const char* table : {"s_hrkt", "fatura", "f_hrkt", "dvz_dty", "uretim", "u_hrkt", "ch_tmp"})
            EXPECT_EQ(number(d, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))), 0) << table;
        EXPECT_EQ(text(d, QStringLiteral("SELECT KPBSIMGE FROM i_ayar")), QStringLiteral("TL"));

        // The run went through the program's progress window, from the new company to the saving.
        QStringList labels;
        // Keeps label changes that carry text and takes the first line of each, since the recorder
        // also collects other events and a label may go on with details below.
        for (const ui::ProgressRecorder::Event& e : progress.events())
            if (e.kind == ui::ProgressRecorder::Kind::Label && !e.text.isEmpty())
                labels << e.text.section(QLatin1Char('\n'), 0, 0);
        // front() and back() on an empty list are undefined, so the test stops here if no label
        // was recorded.
        ASSERT_FALSE(labels.isEmpty());
        EXPECT_EQ(labels.front(), QStringLiteral("Yeni İşyeri Kaydınız Oluşturuluyor.."));
        EXPECT_EQ(labels.back(), QStringLiteral("İşlemler Kaydediliyor.."));
        // The label for handing over instalments appears only when they are not kept. The leading
        // space belongs to the text and is compared with it.
        EXPECT_EQ(labels.contains(QStringLiteral(" Taksit Hesapları Devrediliyor..")), !mode.criteria.keepInstalments);
        EXPECT_TRUE(labels.contains(mode.criteria.keepsMovements()
                                        ? QStringLiteral(" Cari Hesapları Devrediliyor..")
                                        : QStringLiteral(" Tüm Cari Hesapları Devrediliyor..")));
        EXPECT_TRUE(labels.contains(QStringLiteral(" Stok Hesapları Devrediliyor..")));
        EXPECT_EQ(progress.maximum(), 100);
        EXPECT_FALSE(progress.isShown()) << "the window goes when the run ends";

        // The next mode starts again from the old company.
        const db::Database root = program.rootDatabase();
        Fixture::run(root, QStringLiteral("UPDATE aktif SET KODU = 'FIRMA1'"));
    }
    EXPECT_EQ(folderDigest(program.companyFolder()), before) << "the old company is only read";
    // All ten movements are still in the old company after four runs, read through the connection
    // opened at the start.
    EXPECT_EQ(number(old, QStringLiteral("SELECT COUNT(*) FROM c_hrkt")), 10);
}

// The own currency changed with the ratio 0.000001: every own-currency amount is divided by a
// million under the new symbol; foreign amounts keep their value and symbol, only their own-currency
// amount and rates follow; the kept instalments in the old symbol are converted, the others not.
TEST_F(CarryOverCompany, TheOwnCurrencyChangeConvertsEveryOwnAmount)
{
    fillCompanyWithKinds(program.companyDatabase());
    const double r = 0.000001;
    // A symbol a currency of the company already has would merge two currencies: refused first.
    Fixture::run(program.companyDatabase(),
                 QStringLiteral("INSERT INTO dvz_brm (SIMGESI, ADI) VALUES ('GBP', 'Sterlin')"));
    // Taken after the test data is complete and before the refused calls, which must not add a
    // folder.
    const QStringList entries = rootEntries();
    // GBP has no movement and no balance in this data, just its line in the currency list, so the
    // clash must be found there too and not merely among the currencies in use.
    for (const char* taken : {"USD", "GBP"}) {
        const maintenance::OwnCurrencyChange change{QString::fromLatin1(taken), QStringLiteral("x"), r};
        EXPECT_THROW(maintenance::carryOver(request(QStringLiteral("YTL")), {.criteria = {}, .currency = change}),
                     db::Error)
            << taken;
        EXPECT_TRUE(
            maintenance::ownCurrencySymbolClash(program.companyDatabase(), QString::fromLatin1(taken)).has_value());
        EXPECT_EQ(rootEntries(), entries);
    }
    EXPECT_FALSE(maintenance::ownCurrencySymbolClash(program.companyDatabase(), QStringLiteral("TL")).has_value())
        << "the own symbol kept, only the amounts change";
    EXPECT_FALSE(maintenance::ownCurrencySymbolClash(program.companyDatabase(), QStringLiteral("YTL")).has_value());
    maintenance::carryOver(
        request(QStringLiteral("YTL")),
        {.criteria = {.keepChequesAndBonds = true, .keepInstalments = true},
         .currency = maintenance::OwnCurrencyChange{QStringLiteral("YTL"), QStringLiteral("Ykr"), r}});
    const db::Database d = db::Database::open(program.dataRoot() + QStringLiteral("/YTL"));

    EXPECT_EQ(text(d, QStringLiteral("SELECT KPBSIMGE || '/' || ALPHA5 FROM i_ayar")), QStringLiteral("YTL/Ykr"));
    // The same figures as the mode that keeps both kinds, with the own-currency rows multiplied by
    // the ratio and the foreign rows untouched. Still four rows: the TL rows take the new symbol
    // instead of getting a second row beside them.
    expectBalances(d,
                   {{1, "YTL", 80 * r, 0, 40 * r, 50 * r},
                    {1, "USD", 0, 70, 20, 0},
                    {2, "YTL", 0, 0, 0, 0},
                    {2, "EUR", 0, 0, 5, 5}},
                   4);
    EXPECT_EQ(number(d, QStringLiteral("SELECT COUNT(*) FROM bakiye WHERE PARASIMGE = 'TL'")), 0);
    EXPECT_NEAR(
        number(d, QStringLiteral("SELECT BORC_BAKIYESI_LIMITI FROM bakiye WHERE CARINO = 1 AND PARASIMGE = 'YTL'")),
        5000 * r, 1e-12)
        << "a limit in the old currency means as much in the new";

    // Movements kept: own ones converted with their symbol, foreign ones keep amount and symbol.
    EXPECT_EQ(
        remainingMovements(d),
        (QStringList{QStringLiteral("1 YTL 5e-05 Çek"), QStringLiteral("1 YTL 4e-05 Taksit"),
                     QStringLiteral("1 USD 20 Senet"), QStringLiteral("2 EUR 5 Çek"), QStringLiteral("2 EUR 5 Çek")}));
    // The bond stays 20 USD, but its value in the own currency goes from 600 to 0.0006.
    EXPECT_NEAR(number(d, QStringLiteral("SELECT KPB_TUTAR FROM c_hrkt WHERE ISL_TUR = 'Senet'")), 600 * r, 1e-12);
    // Buying and selling rate were 30 each, together 60. They state the price of a dollar in the
    // own currency, so they shrink with it.
    EXPECT_NEAR(number(d, QStringLiteral("SELECT DVZ_ALIS + DVZ_SATIS FROM c_hrkt WHERE ISL_TUR = 'Senet'")), 60 * r,
                1e-12);

    EXPECT_NEAR(number(d, QStringLiteral("SELECT KPB_ALIS FROM stok")), 1, 1e-12);
    // Each price gets its own decimal place: 2 * 1000 + 3 * 100 + 0 * 10 + 0.5 = 2300.5. Two
    // prices swapped, or one left unconverted, would change the sum.
    EXPECT_NEAR(number(d,
                       QStringLiteral("SELECT KPB_SATIS_1 * 1000 + KPB_SATIS_2 * 100 + KPB_SATIS_3 * 10 + KPB_SATIS_4 "
                                      "FROM stok")),
                2300.5, 1e-9);
    // The plan: its TL instalment totals converted, its USD sums not.
    EXPECT_EQ(text(d, QStringLiteral("SELECT TAKSITLER_PARA_BIRIMI || '/' || PARA_BIRIMI FROM taksit")),
              QStringLiteral("YTL/USD"));
    // 80 + 40 + 40 = 160 in the old currency.
    EXPECT_NEAR(
        number(d, QStringLiteral("SELECT TOPLAM_TAKSITLENEN_TUTAR + TOPLAM_ODENEN_TUTAR + TOPLAM_BAKIYE FROM taksit")),
        160 * r, 1e-12);
    // 100 + 10 + 45 = 155, unchanged because these three are in USD. Converting the whole row by
    // one symbol would fail here.
    EXPECT_EQ(number(d, QStringLiteral("SELECT TAKSITLENECEK_TUTAR + TAKSIT_PESINAT + TAKSIT_TUTARI FROM taksit")),
              155);
    EXPECT_EQ(number(d, QStringLiteral("SELECT COUNT(*) FROM t_hrkt WHERE PARA_BIRIMI = 'YTL'")), 2);
    // Over both instalments: 40 + 40 + 0 for the paid one and 40 + 0 + 40 for the open one, again
    // 160 before the ratio.
    EXPECT_NEAR(number(d, QStringLiteral("SELECT TOTAL(TAKSITLENEN_TUTAR + ODENEN_TUTAR + KALAN_TUTAR) FROM t_hrkt")),
                160 * r, 1e-12);
    EXPECT_EQ(number(d, QStringLiteral("SELECT COUNT(*) FROM t_hrkt WHERE LOGICAL1 = 1")), 1);
    // The old company keeps its currency.
    EXPECT_EQ(text(program.companyDatabase(), QStringLiteral("SELECT KPBSIMGE FROM i_ayar")), QStringLiteral("TL"));
}

TEST(CarryOverCurrency, AChangeNeedsBothSymbolsAndAPositiveRatio)
{
    using maintenance::CurrencyBox;
    // An empty optional means the change is accepted; otherwise it names the input box at fault. A
    // symbol of blanks counts as missing. The NaN case needs its own line because comparisons with
    // NaN are false, so a check written as ratio <= 0 would let it through.
    const std::vector<std::tuple<maintenance::OwnCurrencyChange, std::optional<CurrencyBox>>> cases = {
        {{QStringLiteral("YTL"), QStringLiteral("Ykr"), 0.000001}, std::nullopt},
        {{QString(), QStringLiteral("Ykr"), 1}, CurrencyBox::Symbol},
        {{QStringLiteral("  "), QStringLiteral("Ykr"), 1}, CurrencyBox::Symbol},
        {{QStringLiteral("YTL"), QString(), 1}, CurrencyBox::SmallSymbol},
        {{QStringLiteral("YTL"), QStringLiteral("Ykr"), 0}, CurrencyBox::Ratio},
        {{QStringLiteral("YTL"), QStringLiteral("Ykr"), -2}, CurrencyBox::Ratio},
        {{QStringLiteral("YTL"), QStringLiteral("Ykr"), std::nan("")}, CurrencyBox::Ratio},
    };
    for (const auto& [change, box] : cases) {
        const auto refusal = maintenance::ownCurrencyChangeRefusal(change);
        // Must be an ASSERT: the next lines read through the refusal, which holds nothing if the
        // change was accepted by mistake.
        ASSERT_EQ(refusal.has_value(), box.has_value()) << change.symbol.toStdString() << " " << change.ratio;
        if (box) {
            EXPECT_EQ(refusal->first, *box);
        }
    }
    EXPECT_EQ(maintenance::ownCurrencyChangeRefusal({QStringLiteral("YTL"), QStringLiteral("Ykr"), 0})->second,
              QStringLiteral("Eski ve Yeni Parabirimlerinin Birbirlerine Oranını Belirtmediniz.."));
}

// A failure at any step of a run with criteria and a currency change: no new company, the old one
// as it was, the progress window gone.
TEST_F(CarryOverCompany, AFailureInTheMiddleOfAFullRunLeavesNothingBehind)
{
    const db::Database old = program.companyDatabase();
    fillCompanyWithKinds(old);
    const QByteArray before = folderDigest(program.companyFolder());
    const db::Database root = program.rootDatabase();
    const QStringList entries = rootEntries();
    // The currency change is part of the options so that the run also passes the step named
    // currency, which the earlier failure test has no use for.
    const maintenance::CarryOverOptions options{
        .criteria = {.keepChequesAndBonds = true, .keepInstalments = false},
        .currency = maintenance::OwnCurrencyChange{QStringLiteral("YTL"), QStringLiteral("Ykr"), 0.5}};
    for (const char* failing : {"folder", "balances", "stock", "currency", "fill", "row"}) {
        SCOPED_TRACE(failing);
        // A new recorder for each round, so isShown() at the end speaks of this run and not of one
        // before it.
        ui::ProgressRecorder progress;
        const ui::ProgressInstaller installed(progress);
        const auto probe = [failing](const char* step) {
            if (QLatin1String(step) == QLatin1String(failing))
                throw db::Error(QStringLiteral("disk dolu"));
        };
        EXPECT_THROW(maintenance::carryOver(request(QStringLiteral("F2027")), options, probe), db::Error);
        EXPECT_EQ(rootEntries(), entries);
        EXPECT_EQ(companyRows(QStringLiteral("F2027")), 0);
        EXPECT_EQ(text(root, QStringLiteral("SELECT KODU FROM aktif")), QStringLiteral("FIRMA1"));
        EXPECT_EQ(folderDigest(program.companyFolder()), before);
        // The exception must close the window as well; otherwise it would stay over the program
        // after the error.
        EXPECT_FALSE(progress.isShown());
    }
    // Without the probe the same options succeed under the same name. This also shows that the
    // failures above came from the probe and not from options that could not work at all.
    EXPECT_NO_THROW(maintenance::carryOver(request(QStringLiteral("F2027")), options));
    EXPECT_EQ(text(db::Database::open(program.dataRoot() + QStringLiteral("/F2027")),
                   QStringLiteral("SELECT KPBSIMGE FROM i_ayar")),
              QStringLiteral("YTL"));
}

// A carried currency that has no balance row (a folder whose balances were not refreshed) gets one:
// its movements go, so their sum must not go with them.
TEST_F(CarryOverCompany, ACarriedCurrencyWithoutABalanceRowGetsOne)
{
    const db::Database old = program.companyDatabase();
    fillCompanyWithKinds(old);
    // Two cash movements, which this mode does not keep, and deliberately no GBP row in bakiye.
    // Their balance, 12 - 2 = 10 debit, can then be found only by summing the movements.
    Fixture::run(old,
                 QStringLiteral("INSERT INTO c_hrkt (CARINO, H_PARABIRIMI, H_TUTAR, TUTAR_TUR, ISL_TUR) "
                                "VALUES (1, 'GBP', 12, 1, 'Nakit'), (1, 'GBP', 2, 0, 'Nakit')"));
    maintenance::carryOver(
        request(QStringLiteral("F2027")),
        {.criteria = {.keepChequesAndBonds = true, .keepInstalments = false}, .currency = std::nullopt});
    const db::Database d = db::Database::open(program.dataRoot() + QStringLiteral("/F2027"));
    // Five rows: the four this mode leaves for the standard data, plus the new GBP one. The TL row
    // is checked as well, to show that the added currency did not shift it.
    expectBalances(d, {{1, "GBP", 10, 0, 0, 0}, {1, "TL", 120, 0, 0, 50}}, 5);
    EXPECT_EQ(number(d, QStringLiteral("SELECT COUNT(*) FROM c_hrkt WHERE H_PARABIRIMI = 'GBP'")), 0);
}

// The new company passes the program's own balance check, whatever was carried: every variant row
// and card agrees with its (now empty) stock movements, amounts in the own currency included, and
// every account balance row with the movements that were kept.
TEST_F(CarryOverCompany, TheNewCompanyPassesTheBalanceCheckInEveryMode)
{
    const db::Database old = program.companyDatabase();
    fillCompanyWithKinds(old);
    // The default movement names no card or variant and would not fit the balances, so it is
    // replaced by movements that do.
    Fixture::run(old, QStringLiteral("DELETE FROM s_hrkt"));
    // TUTAR_TUR 0 is incoming and 1 outgoing: for the blue variant 8 - 3 = 5, for the red one 4,
    // the remaining quantities already in sh_bky.
    Fixture::run(old,
                 QStringLiteral("INSERT INTO s_hrkt (STOKNO, RENK, BEDENNO, TUTAR_TUR, MIKTAR, KPB_TUTARI) VALUES "
                                "(1, 'Mavi', 'M', 0, 8, 800), (1, 'Mavi', 'M', 1, 3, 450), "
                                "(1, 'Kırmızı', 'L', 0, 4, 420)"));
    // The old company's balances as its own check leaves them: agreeing with the movements, the
    // variant rows holding the own-currency amounts.
    stock::repairStockBalances(program.data());
    accounts::repairAccountBalances();
    // The starting point has to be free of faults. Otherwise a fault found later could have been
    // copied from the old company instead of made by the carry-over.
    ASSERT_EQ(stock::findStockBalanceFaults(program.data()).lines, QStringList());
    ASSERT_EQ(accounts::findAccountBalanceFaults().lines, QStringList());
    // Makes sure there are own-currency amounts to clear. With zeros from the start, the check of
    // the new company could not tell whether they were reset.
    ASSERT_GT(number(old, QStringLiteral("SELECT TOTAL(KPB_TOPGIRISTUTARI) FROM sh_bky")), 0);

    // Nothing kept, cheques and bonds kept, and both kinds kept with a change of currency. The
    // codes differ because all three companies stay in the data root.
    const std::vector<std::pair<const char*, maintenance::CarryOverOptions>> modes = {
        {"F1", {}},
        {"F2", {.criteria = {.keepChequesAndBonds = true, .keepInstalments = false}, .currency = std::nullopt}},
        {"F3",
         {.criteria = {.keepChequesAndBonds = true, .keepInstalments = true},
          .currency = maintenance::OwnCurrencyChange{QStringLiteral("YTL"), QStringLiteral("Ykr"), 0.001}}},
    };
    for (const auto& [code, options] : modes) {
        SCOPED_TRACE(code);
        // The program's tables are open on the old company and are closed before the run, then
        // pointed at the new one afterwards. aktif and isyeri belong to the root database and are
        // closed by hand; the company's tables go together in one call.
        program.data().aktif().close();
        program.data().isyeri().close();
        core::tum_tablolari_kapat();
        maintenance::carryOver(request(QString::fromLatin1(code)), options);
        // The new company as the next start opens it.
        for (db::Table* table : {&program.data().aktif(), &program.data().isyeri()}) {
            table->setDatabase(program.rootDatabase());
            table->open();
        }
        // Needs aktif and isyeri open, and must come before openTables(), because it settles from
        // them which company folder the tables are opened in.
        ASSERT_TRUE(core::locateActiveCompany(program.data()));
        program.openTables();
        const db::Database d = program.data().s_hrkt().database();
        // Proves that the checks below really look at the new company. The old one is free of
        // faults too, so without this line they could pass on the wrong folder.
        ASSERT_EQ(d.folder(), QDir(program.dataRoot()).filePath(QString::fromLatin1(code)));
        EXPECT_EQ(stock::findStockBalanceFaults(program.data()).lines, QStringList());
        EXPECT_EQ(accounts::findAccountBalanceFaults().lines, QStringList());
        // The variants carry 5 + 4 = 9 as opening. The balance check alone would also be content
        // with a stock that lost everything, zero agreeing with no movements.
        EXPECT_EQ(number(d, QStringLiteral("SELECT TOTAL(DEV_MIKTAR) FROM sh_bky")), 9);
        // Back to the old company for the next mode.
        program.data().aktif().close();
        program.data().isyeri().close();
        core::tum_tablolari_kapat();
        // The run left aktif on the new company. Number and code are set back together from the
        // same isyeri row, so the two cannot name different companies.
        Fixture::run(program.rootDatabase(),
                     QStringLiteral("UPDATE aktif SET (AKTIFISYERINO, KODU) = "
                                    "(SELECT AUTO_ISYERINO, KODU FROM isyeri WHERE KODU = 'FIRMA1')"));
        for (db::Table* table : {&program.data().aktif(), &program.data().isyeri()}) {
            // Opened again only after the update, so that locateActiveCompany finds FIRMA1 and the
            // next mode starts from the same old company.
            table->setDatabase(program.rootDatabase());
            table->open();
        }
        ASSERT_TRUE(core::locateActiveCompany(program.data()));
        program.openTables();
    }
}
