// The new company of the year-end carry-over: its folder name checked, and the folder and row made
// as one unit that a failure removes again, the old company untouched.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "../support/program_folder_fixture.h"
#include "db/errors.h"
#include "db/query.h"
#include "maintenance/yearend/carry_over_company.h"

namespace {

QByteArray folderDigest(const QString& folder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm")))
            continue;
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly)) {
            hash.addData(name.toUtf8());
            hash.addData(f.readAll());
        }
    }
    return hash.result();
}

struct CarryOverCompany : ::testing::Test {
    kvtest::ProgramFolderFixture program;

    int companyRows(const QString& code)
    {
        db::Query q(program.rootDatabase(), QStringLiteral("SELECT COUNT(*) AS N FROM isyeri WHERE KODU = ?"));
        q.addBindValue(code);
        q.open();
        return int(q.fieldByName(QStringLiteral("N")).asInteger());
    }
    QStringList rootEntries()
    {
        QStringList out;
        for (const QString& name :
             QDir(program.dataRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
            if (!name.endsWith(QLatin1String("-wal")) && !name.endsWith(QLatin1String("-shm")))
                out << name;
        return out;
    }
    maintenance::NewCompanyRequest request(const QString& code)
    {
        return {program.dataRoot(), QStringLiteral("FIRMA1"), code, QStringLiteral("Deneme 2027")};
    }
};

} // namespace

TEST(CarryOverFolderName, OnlyAPlainShortNameIsTaken)
{
    const std::vector<std::pair<const char*, bool>> names = {
        {"FIRMA2", true}, {"F2027", true}, {"12345678", true},
        {"", false}, {"123456789", false}, {"..", false}, {"../X", false}, {"a/b", false}, {"a\\b", false},
        {"/tmp", false}, {"C:X", false}, {"F*", false}, {".gizli", false}, {"a\tb", false},
    };
    for (const auto& [name, taken] : names)
        EXPECT_EQ(!maintenance::carryOverFolderRefusal(QString::fromUtf8(name)).has_value(), taken) << name;
}

TEST_F(CarryOverCompany, TheNewCompanyIsACopyWithItsRowAndTheOldStaysAsItWas)
{
    const QByteArray before = folderDigest(program.companyFolder());
    const qint64 key = maintenance::makeCarryOverCompany(request(QStringLiteral("F2027")));
    EXPECT_GT(key, 0);
    EXPECT_EQ(companyRows(QStringLiteral("F2027")), 1);
    EXPECT_TRUE(QFile::exists(program.dataRoot() + QStringLiteral("/F2027/tablolar.sqlite")));
    EXPECT_EQ(folderDigest(program.companyFolder()), before);
    EXPECT_EQ(companyRows(QStringLiteral("FIRMA1")), 1);

    // The same name again is refused before anything is written.
    const QStringList entries = rootEntries();
    try {
        maintenance::makeCarryOverCompany(request(QStringLiteral("F2027")));
        ADD_FAILURE() << "an existing folder was taken";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Belirttiğiniz Klasör Adı Kullanılıyor.Lütfen Farklı Bir İsim Giriniz."));
    }
    EXPECT_EQ(companyRows(QStringLiteral("F2027")), 1);
    EXPECT_EQ(rootEntries(), entries);

    maintenance::removeCarryOverCompany(program.dataRoot(), QStringLiteral("F2027"), key);
    EXPECT_EQ(companyRows(QStringLiteral("F2027")), 0);
    EXPECT_FALSE(QFileInfo::exists(program.dataRoot() + QStringLiteral("/F2027")));
}

TEST_F(CarryOverCompany, AFailureInAnyStepLeavesNeitherRowNorFolder)
{
    const QByteArray before = folderDigest(program.companyFolder());
    const QStringList entries = rootEntries();
    for (const char* failing : {"folder", "row"}) {
        SCOPED_TRACE(failing);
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

struct Fixture {
    static void run(const db::Database& d, const QString& sql, const QVariantList& binds = {})
    {
        db::Query q(d, sql);
        for (const QVariant& v : binds)
            q.addBindValue(v);
        q.exec();
    }
};

double number(const db::Database& d, const QString& sql, const QVariantList& binds = {})
{
    db::Query q(d, sql);
    for (const QVariant& v : binds)
        q.addBindValue(v);
    q.open();
    return q.isEmpty() ? -1.0 : q.field(0).asFloat();
}

QString text(const db::Database& d, const QString& sql, const QVariantList& binds = {})
{
    db::Query q(d, sql);
    for (const QVariant& v : binds)
        q.addBindValue(v);
    q.open();
    return q.isEmpty() ? QStringLiteral("<yok>") : q.field(0).asString();
}

void fillOldCompany(const db::Database& d)
{
    Fixture::run(d, QStringLiteral("UPDATE i_ayar SET KPBSIMGE = 'TL'"));
    const QString balance = QStringLiteral(
        "INSERT INTO bakiye (CARINO, PARASIMGE, DEVIR_BORC, DEVIR_ALACAK, HAREKET_BORC, HAREKET_ALACAK, "
        "TOPLAM_BORC, TOPLAM_ALACAK, LIMIT_KULLAN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // account, currency, opening debit/credit, movement debit/credit, limit use
    const std::vector<std::tuple<int, const char*, double, double, double, double, bool>> rows = {
        {1, "TL", 40, 0, 110, 50, false},   // total 150 / 50: opening debit 100
        {1, "USD", 0, 0, 20, 70, false},    // opening credit 50
        {1, "EUR", 0, 0, 30, 30, false},    // nothing left, foreign, no limit: removed
        {1, "GBP", 0, 0, 30, 30, true},     // nothing left but the limit is used: kept
        {2, "TL", 5, 5, 10, 10, false},     // own currency: kept at zero
    };
    for (const auto& [account, symbol, db_, da, hb, ha, limit] : rows)
        Fixture::run(d, balance, {account, QString::fromLatin1(symbol), db_, da, hb, ha, db_ + hb, da + ha, limit});
    Fixture::run(d, QStringLiteral("INSERT INTO stok (DEV_MIKTAR, HRKT_GIREN, HRKT_CIKAN, KALAN_MIKTAR, BIRIM2_DEV_MIKTAR, "
                                   "BIRIM2_HRKT_GIREN, BIRIM2_HRKT_CIKAN, BIRIM2_KALAN_MIKTAR) VALUES (2, 8, 3, 7, 1, 4, 1, 4)"));
    Fixture::run(d, QStringLiteral("INSERT INTO sh_bky (DEV_MIKTAR, TOPGIREN, TOPCIKAN, KALAN_MIKTAR, BIRIM2_DEV_MIKTAR, "
                                   "BIRIM2_MIKTARI_GIREN, BIRIM2_MIKTARI_CIKAN, BIRIM2_KALAN_MIKTAR, TOPGIRISTUTARI, "
                                   "TOPCIKISTUTARI, MIKTAR_BRUT_GIREN, MIKTAR_BRUT_CIKAN) "
                                   "VALUES (2, 8, 3, 7, 1, 4, 1, 4, 80, 45, 9, 4)"));
    for (const char* table : {"c_hrkt", "c_hrkt", "s_hrkt", "fatura", "fatura", "f_hrkt", "dvz_dty", "taksit", "t_hrkt",
                              "uretim", "u_hrkt", "ch_tmp"})
        Fixture::run(d, QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QString::fromLatin1(table)));
}

} // namespace

TEST_F(CarryOverCompany, WithoutCriteriaTheNewCompanyOpensWithTheBalancesAndNothingElse)
{
    const db::Database old = program.companyDatabase();
    fillOldCompany(old);
    const QByteArray before = folderDigest(program.companyFolder());

    const qint64 key = maintenance::carryOverWithoutCriteria(request(QStringLiteral("F2027")));
    const db::Database d = db::Database::open(program.dataRoot() + QStringLiteral("/F2027"));

    struct Expected {
        int account;
        const char* symbol;
        double devirBorc, devirAlacak;
        const char* word;
    };
    for (const Expected& e : {Expected{1, "TL", 100, 0, "BORÇ"}, Expected{1, "USD", 0, 50, "ALACAK"},
                              Expected{1, "GBP", 0, 0, "SIFIR"}, Expected{2, "TL", 0, 0, "SIFIR"}}) {
        SCOPED_TRACE(std::string(e.symbol) + " " + std::to_string(e.account));
        const QVariantList k = {e.account, QString::fromLatin1(e.symbol)};
        const QString where = QStringLiteral(" FROM bakiye WHERE CARINO = ? AND PARASIMGE = ?");
        EXPECT_EQ(number(d, QStringLiteral("SELECT DEVIR_BORC") + where, k), e.devirBorc);
        EXPECT_EQ(number(d, QStringLiteral("SELECT DEVIR_ALACAK") + where, k), e.devirAlacak);
        EXPECT_EQ(number(d, QStringLiteral("SELECT DEVIR_BAKIYE") + where, k), e.devirBorc + e.devirAlacak);
        EXPECT_EQ(text(d, QStringLiteral("SELECT DEVIR_BAKIYETUR") + where, k), QString::fromUtf8(e.word));
        EXPECT_EQ(number(d, QStringLiteral("SELECT HAREKET_BORC + HAREKET_ALACAK + HAREKET_BAKIYE") + where, k), 0);
        EXPECT_EQ(number(d, QStringLiteral("SELECT TOPLAM_BORC") + where, k), e.devirBorc);
        EXPECT_EQ(number(d, QStringLiteral("SELECT TOPLAM_ALACAK") + where, k), e.devirAlacak);
        EXPECT_EQ(text(d, QStringLiteral("SELECT TOPLAM_BAKIYETUR") + where, k), QString::fromUtf8(e.word));
    }
    EXPECT_EQ(number(d, QStringLiteral("SELECT COUNT(*) FROM bakiye WHERE PARASIMGE = 'EUR'")), 0);

    EXPECT_EQ(number(d, QStringLiteral("SELECT DEV_MIKTAR + 10 * HRKT_GIREN + 100 * HRKT_CIKAN FROM stok")), 7);
    EXPECT_EQ(number(d, QStringLiteral("SELECT BIRIM2_DEV_MIKTAR + BIRIM2_HRKT_GIREN + BIRIM2_HRKT_CIKAN FROM stok")), 4);
    EXPECT_EQ(number(d, QStringLiteral("SELECT KALAN_MIKTAR FROM stok")), 7);
    EXPECT_EQ(number(d, QStringLiteral("SELECT DEV_MIKTAR FROM sh_bky")), 7);
    EXPECT_EQ(number(d, QStringLiteral("SELECT BIRIM2_DEV_MIKTAR FROM sh_bky")), 4);
    EXPECT_EQ(number(d, QStringLiteral("SELECT TOPGIREN + TOPCIKAN + TOPGIRISTUTARI + TOPCIKISTUTARI + MIKTAR_BRUT_GIREN "
                                       "+ MIKTAR_BRUT_CIKAN + BIRIM2_MIKTARI_GIREN + BIRIM2_MIKTARI_CIKAN FROM sh_bky")), 0);
    for (const char* table : {"c_hrkt", "s_hrkt", "fatura", "f_hrkt", "dvz_dty", "taksit", "t_hrkt", "uretim", "u_hrkt",
                              "ch_tmp"})
        EXPECT_EQ(number(d, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))), 0) << table;
    // Invoices start their numbers again; a table only emptied keeps counting.
    Fixture::run(d, QStringLiteral("INSERT INTO fatura DEFAULT VALUES"));
    EXPECT_EQ(number(d, QStringLiteral("SELECT MAX(AUTO_FATNO) FROM fatura")), 1);

    const db::Database root = program.rootDatabase();
    EXPECT_EQ(text(root, QStringLiteral("SELECT ALPHA5 FROM isyeri WHERE KODU = 'FIRMA1'")),
              QString::fromUtf8(maintenance::kCarryOverMarker));
    EXPECT_EQ(text(root, QStringLiteral("SELECT KODU FROM aktif")), QStringLiteral("F2027"));
    EXPECT_EQ(number(root, QStringLiteral("SELECT AKTIFISYERINO FROM aktif")), double(key));
    EXPECT_EQ(folderDigest(program.companyFolder()), before) << "the old company is only read";
    EXPECT_EQ(number(old, QStringLiteral("SELECT COUNT(*) FROM c_hrkt")), 2);
}

TEST_F(CarryOverCompany, AFailureInTheMiddleLeavesTheOldCompanyAndNoNewOne)
{
    const db::Database old = program.companyDatabase();
    fillOldCompany(old);
    const QByteArray before = folderDigest(program.companyFolder());
    const db::Database root = program.rootDatabase();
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
        EXPECT_EQ(text(root, QStringLiteral("SELECT COALESCE(ALPHA5, '') FROM isyeri WHERE KODU = 'FIRMA1'")), QString());
        EXPECT_EQ(folderDigest(program.companyFolder()), before);
    }
    // After the failures the same name can be used.
    EXPECT_NO_THROW(maintenance::carryOverWithoutCriteria(request(QStringLiteral("F2027"))));
}
