// Accounts and account movements from spreadsheets: the account add and update passes with their
// key words and boxes, the movement import's account key modes and its debit/credit amounts
// ("1.250,50"), a failing row named by row and column with nothing half-written, the refusal of a
// run whose key column box is empty and the automatic codes of a run in batches.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "accounts/account_flags.h"
#include "accounts/account_import.h"
#include "accounts_fixture.h"
#include "core/helpers/run_notices.h"
#include "platform/app_state.h"
#include "platform/spreadsheet_reader.h"

using kvtest::AccountsFixture;

namespace {

platform::SpreadsheetTable csv(QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("sayfa.csv"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    return platform::readSpreadsheet(path);
}

double count(AccountsFixture& f, const QString& sql, const QVariantList& values = {})
{
    db::Query q(f.program.companyDatabase(), sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    q.open();
    return q.field(0).asFloat();
}

QString text(AccountsFixture& f, const QString& sql, const QVariantList& values = {})
{
    db::Query q(f.program.companyDatabase(), sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    q.open();
    return q.isEmpty() ? QStringLiteral("<none>") : q.field(0).asString();
}

} // namespace

TEST(AccountImport, AddPassWritesTheMappedFieldsAndTheBatch)
{
    AccountsFixture f;
    QTemporaryDir dir;
    const auto sheet = csv(dir, QStringLiteral("Başlık;Kod\nKaya Ltd;K1\nDemir AŞ;D1\nÇelik;Ç1\n").toUtf8());
    accounts::AccountImportSettings s;
    s.columns = {{"TICARIUNVANI", 1}, {"CARIKODU", 2}, {"ISKONTO", 3}};
    s.firstRow = 2;
    s.lastRow = 4;
    s.batchNumber = 1001;
    const core::ImportOutcome outcome = accounts::importAccounts(f.data(), sheet, s, false);
    ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    EXPECT_EQ(outcome.written, 3);
    EXPECT_EQ(count(f, "SELECT COUNT(*) FROM cari WHERE NUMBER5 = 1001"), 3);
    EXPECT_EQ(text(f, "SELECT CARIKODU FROM cari WHERE TICARIUNVANI = ?", {QStringLiteral("Çelik")}),
              QStringLiteral("Ç1"));
    // The discount box was mapped: the footer discount is switched on.
    EXPECT_EQ(count(f, "SELECT COUNT(*) FROM cari WHERE FAT_ALTI_ISK_VAR = 1"), 3);
    // Every account has its own-currency balance row from the rules.
    EXPECT_EQ(count(f, "SELECT COUNT(*) FROM bakiye"), 3);
}

// The same three accounts from files LibreOffice saved (fixtures/accounts.fods converted headless to
// xlsx, xls, and csv in UTF-8 and in Windows-1254 with the cells as shown): codes made by a text
// formula, a discount made by a formula, a note merged over two rows, dates, a Boolean column read
// into a text field, a heading row above them.
TEST(AccountImport, FilesSavedByAnOfficeSuite)
{
    struct File {
        const char* name;
        const char* trueText; // a Boolean cell as text: the csv holds what the suite shows
        const char* falseText;
    };
    const File files[] = {{"accounts.xlsx", "True", "False"},
                          {"accounts.xls", "True", "False"},
                          {"accounts-utf8.csv", "TRUE", "FALSE"},
                          {"accounts-1254.csv", "TRUE", "FALSE"}};
    struct Account {
        const char* name;
        const char* code;
        double purchaseDiscount, saleDiscount;
        const char* note;
        const char* born; // DOGUMTARIHI as the field shows it, "" for none
        bool dealer;
    };
    const Account accounts[] = {{"Kaya Ltd. Şti.", "C-2", 8.3, 12.45, "Toptancı", "30.06.1975", true},
                                {"Demir AŞ", "C-3", 10, 15, "", "29.02.2000", false},
                                {"Çelik İnşaat", "C-4", 2.5, 3.75, "Perakende", "", true}};
    for (const File& file : files) {
        SCOPED_TRACE(file.name);
        AccountsFixture f;
        const auto sheet = platform::readSpreadsheet(
            QDir(QStringLiteral(KALVEROS_ACCOUNTS_FIXTURES)).filePath(QLatin1String(file.name)));
        accounts::AccountImportSettings s;
        s.columns = {{"TICARIUNVANI", 1}, {"CARIKODU", 2},    {"NUMBER1", 3}, {"ISKONTO", 4},
                     {"NOT", 5},          {"DOGUMTARIHI", 6}, {"OZKOD1", 7}};
        s.firstRow = 2;
        s.lastRow = sheet.rowCount();
        s.batchNumber = 1001;
        const core::ImportOutcome outcome = accounts::importAccounts(f.data(), sheet, s, false);
        ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
        EXPECT_EQ(outcome.written, 3);
        for (const Account& a : accounts) {
            SCOPED_TRACE(a.name);
            const QString name = QString::fromUtf8(a.name);
            const auto field = [&](const char* column) {
                return text(f,
                            QStringLiteral("SELECT \"%1\" FROM cari WHERE TICARIUNVANI = ?").arg(QLatin1String(column)),
                            {name});
            };
            EXPECT_EQ(field("CARIKODU"), QLatin1String(a.code));
            EXPECT_DOUBLE_EQ(count(f, "SELECT NUMBER1 FROM cari WHERE TICARIUNVANI = ?", {name}), a.purchaseDiscount);
            EXPECT_DOUBLE_EQ(count(f, "SELECT ISKONTO FROM cari WHERE TICARIUNVANI = ?", {name}), a.saleDiscount);
            EXPECT_EQ(field("NOT"), QString::fromUtf8(a.note));
            EXPECT_EQ(field("DOGUMTARIHI"), QLatin1String(a.born));
            EXPECT_EQ(field("OZKOD1"), QLatin1String(a.dealer ? file.trueText : file.falseText));
            EXPECT_EQ(count(f, "SELECT NUMBER5 FROM cari WHERE TICARIUNVANI = ?", {name}), 1001);
        }
    }
}

// Update keyed on the tax number: row 1 finds "Kaya", row 2 has a tax number nobody has, row 3 an
// empty one.
TEST(AccountImport, UpdatePassKeyAndBoxes)
{
    struct Case {
        const char* key;
        bool addMissing;
        bool addEmptyKey;
        int accountsAfter;
    };
    const Case cases[] = {
        {"VERGINO", true, true, 3},        {"VERGINO", false, true, 2},   {"VERGINO", true, false, 2},
        {"VERGINO", false, false, 1},      {"KIMLIKNO", false, false, 1}, {"CARIKODU", true, false, 2},
        {"TICARIUNVANI", false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.addMissing ? " missing+" : " missing-")
                     + (c.addEmptyKey ? " empty+" : " empty-"));
        AccountsFixture f;
        const double kaya = f.addAccount(QStringLiteral("Kaya"));
        f.cari().edit();
        f.cari().fieldByName("VERGINO").setAsString("111");
        f.cari().fieldByName("ALPHA3").setAsString("111");
        f.cari().fieldByName("CARIKODU").setAsString("111");
        f.cari().post();
        QTemporaryDir dir;
        const QString keyText = QString::fromLatin1(c.key) == QLatin1String("TICARIUNVANI") ? QStringLiteral("Kaya")
                                                                                            : QStringLiteral("111");
        const auto sheet = csv(dir, (keyText + ";Yeni Ad\n999;İkinci\n;Üçüncü\n").toUtf8());
        accounts::AccountImportSettings s;
        const QString keyField = accounts::accountImportKeyField(QLatin1String(c.key));
        s.columns = {{keyField, 1}, {QStringLiteral("ADI"), 2}};
        s.lastRow = 3;
        s.keyWord = QLatin1String(c.key);
        s.addMissing = c.addMissing;
        s.addEmptyKey = c.addEmptyKey;
        s.batchNumber = 1500;
        const core::ImportOutcome outcome = accounts::importAccounts(f.data(), sheet, s, true);
        ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
        EXPECT_EQ(count(f, "SELECT COUNT(*) FROM cari"), c.accountsAfter);
        EXPECT_EQ(text(f, "SELECT ADI FROM cari WHERE AUTO_CARINO = ?", {kaya}), QStringLiteral("Yeni Ad"));
        EXPECT_EQ(count(f, "SELECT NUMBER5 FROM cari WHERE AUTO_CARINO = ?", {kaya}), 1500);
    }
}

TEST(AccountImport, MovementsByAccountKeyModes)
{
    struct Case {
        accounts::MovementAccountKey key;
        bool update;
        int accountsAfter;
        const char* kayaTitle;
    };
    const Case cases[] = {
        {accounts::MovementAccountKey::Code, false, 2, "Kaya"},
        {accounts::MovementAccountKey::Code, true, 2, "Kaya Yeni"},
        {accounts::MovementAccountKey::TaxNumber, true, 2, "Kaya Yeni"},
        {accounts::MovementAccountKey::None, false, 4, "Kaya"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        AccountsFixture f;
        const double kaya = f.addAccount(QStringLiteral("Kaya"));
        f.cari().edit();
        f.cari().fieldByName("CARIKODU").setAsString("K1");
        f.cari().fieldByName("VERGINO").setAsString("V1");
        f.cari().post();
        QTemporaryDir dir;
        // Code; tax number; title; debit; credit; date
        const auto sheet = csv(dir,
                               QStringLiteral("K1;V1;Kaya Yeni;\"1.250,50\";;30.12.2019\n"
                                              "K1;V1;Kaya Yeni;;10;31.12.2019\n"
                                              "Y1;V9;Yeni Cari;5;6;01.01.2020\n")
                                   .toUtf8());
        accounts::MovementImportSettings s;
        s.columns = {{"CARIKODU", 1}, {"VERGINO", 2}, {"TICARIUNVANI", 3}, {"BORC", 4}, {"ALACAK", 5}, {"ISL_TRH", 6}};
        s.lastRow = 3;
        s.batchNumber = 1700;
        s.accountKey = c.key;
        s.updateAccounts = c.update;
        ASSERT_TRUE(accounts::movementImportRefusal(s).isEmpty());
        const core::ImportOutcome outcome = accounts::importMovements(f.data(), sheet, s);
        ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
        EXPECT_EQ(count(f, "SELECT COUNT(*) FROM cari"), c.accountsAfter);
        EXPECT_EQ(text(f, "SELECT TICARIUNVANI FROM cari WHERE AUTO_CARINO = ?", {kaya}), QLatin1String(c.kayaTitle));
        EXPECT_EQ(count(f, "SELECT COUNT(*) FROM c_hrkt WHERE NUMBER5 = 1700"), 4);
        if (c.key != accounts::MovementAccountKey::None) {
            EXPECT_DOUBLE_EQ(count(f, "SELECT SUM(KPB_TUTAR) FROM c_hrkt WHERE CARINO = ? AND TUTAR_TUR = 1", {kaya}),
                             1250.5);
            EXPECT_DOUBLE_EQ(count(f, "SELECT SUM(KPB_TUTAR) FROM c_hrkt WHERE CARINO = ? AND TUTAR_TUR = 0", {kaya}),
                             10.0);
            // The balance follows the movements.
            EXPECT_DOUBLE_EQ(f.balanceRow(kaya, QStringLiteral("TL")).toplamBakiye, 1240.5);
        }
        EXPECT_EQ(text(f, "SELECT ISL_TRH FROM c_hrkt WHERE KPB_TUTAR = 10"), QStringLiteral("31.12.2019"));
    }
}

TEST(AccountImport, MovementRunsRefusedBeforeTheyStart)
{
    accounts::MovementImportSettings s;
    s.columns = {{"BORC", 1}};
    EXPECT_TRUE(accounts::movementImportRefusal(s).startsWith(QStringLiteral("Cari Kartı Kaydı olmadan")));
    s.columns = {{"BORC", 1}, {"TICARIUNVANI", 2}};
    s.accountKey = accounts::MovementAccountKey::Code;
    EXPECT_FALSE(accounts::movementImportRefusal(s).isEmpty());
    s.accountKey = accounts::MovementAccountKey::TaxNumber;
    EXPECT_FALSE(accounts::movementImportRefusal(s).isEmpty());
    s.accountKey = accounts::MovementAccountKey::None;
    EXPECT_TRUE(accounts::movementImportRefusal(s).isEmpty());
}

// Row 2's debit is no amount: row 1's account and movement stay, row 2 leaves neither its new
// account nor a movement, and the message names row 2, column B.
TEST(AccountImport, AFailingMovementRowIsNamedAndRolledBack)
{
    AccountsFixture f;
    QTemporaryDir dir;
    const auto sheet = csv(dir, QByteArray("Bir;10\nIki;12.5\nUc;3\n"));
    accounts::MovementImportSettings s;
    s.columns = {{"TICARIUNVANI", 1}, {"BORC", 2}};
    s.lastRow = 3;
    s.accountKey = accounts::MovementAccountKey::None;
    s.batchNumber = 9;
    const core::ImportOutcome outcome = accounts::importMovements(f.data(), sheet, s);
    EXPECT_EQ(outcome.failedRow, 2);
    EXPECT_TRUE(outcome.error.contains(QStringLiteral("2. satırı, B sütunu"))) << outcome.error.toStdString();
    EXPECT_EQ(count(f, "SELECT COUNT(*) FROM cari"), 1);
    EXPECT_EQ(count(f, "SELECT COUNT(*) FROM c_hrkt WHERE NUMBER5 = 9"), 1);
    EXPECT_FALSE(f.cari().isEditing());
    EXPECT_FALSE(f.c_hrkt().isEditing());
}

// Each new account and movement takes its own automatic code although the settings row is posted
// once per batch (batches of two here); the third row fails after its account was posted and gives
// both its numbers back.
TEST(AccountImport, AutomaticCodesAcrossBatchesAndAFailedRow)
{
    AccountsFixture f;
    db::Table& settings = f.data().i_ayar();
    settings.edit();
    for (const char* on : {"C_KODUNUOTOMATIKVER", "CH_KODUNUOTOMATIKVER"})
        settings.fieldByName(QLatin1String(on)).setAsBoolean(true);
    settings.fieldByName("C_VERILMEYEHAZIRNO").setAsFloat(20);
    settings.fieldByName("CH_VERILMEYEHAZIRNO").setAsFloat(50);
    settings.post();
    const QString firstAccountCode = settings.fieldByName("C_VERILECEKKOD").asString();
    const QString firstMovementCode = settings.fieldByName("CH_VERILECEKKOD").asString();
    QTemporaryDir dir;
    const auto sheet = csv(dir, QByteArray("Bir;10\nIki;11\nUc;on iki\n"));
    accounts::MovementImportSettings s;
    s.columns = {{"TICARIUNVANI", 1}, {"BORC", 2}};
    s.lastRow = 3;
    s.accountKey = accounts::MovementAccountKey::None;
    s.batchNumber = 31;
    s.transactionRows = 2;
    const core::ImportOutcome outcome = accounts::importMovements(f.data(), sheet, s);
    EXPECT_EQ(outcome.failedRow, 3);
    EXPECT_EQ(outcome.written, 2);
    EXPECT_FALSE(settings.isEditing());
    EXPECT_EQ(count(f, "SELECT C_VERILMEYEHAZIRNO FROM i_ayar"), 22);
    EXPECT_EQ(count(f, "SELECT CH_VERILMEYEHAZIRNO FROM i_ayar"), 52);
    EXPECT_EQ(text(f, "SELECT CARIKODU FROM cari WHERE TICARIUNVANI = 'Bir'"), firstAccountCode);
    EXPECT_EQ(text(f, "SELECT HRKT_KODU FROM c_hrkt WHERE KPB_TUTAR = 10"), firstMovementCode);
    EXPECT_EQ(count(f, "SELECT COUNT(DISTINCT CARIKODU) FROM cari"), 2);
    EXPECT_EQ(count(f, "SELECT COUNT(DISTINCT HRKT_KODU) FROM c_hrkt"), 2);
    // The settings row offers what the third account and movement would have taken.
    EXPECT_NE(text(f, "SELECT C_VERILECEKKOD FROM i_ayar"),
              text(f, "SELECT CARIKODU FROM cari WHERE TICARIUNVANI = 'Iki'"));
    EXPECT_EQ(text(f, "SELECT C_VERILECEKKOD FROM i_ayar"), settings.fieldByName("C_VERILECEKKOD").asString());
}

// The movement import's rows each cross the account's debit limit: the warnings come in the run's
// summary, naming the account, and no box is shown per row.
TEST(AccountImport, BalanceLimitWarningsOfTheRowsGoIntoTheRunsSummary)
{
    AccountsFixture f;
    f.addAccount(QStringLiteral("Kaya"));
    f.cari().edit();
    f.cari().fieldByName("CARIKODU").setAsString("K1");
    f.cari().post();
    f.addMovement({.amount = 450, .debit = true});
    {
        db::Table& b = f.bakiye();
        db::WritePermit program(b, db::Write::Edit);
        ASSERT_TRUE(b.locate("PARASIMGE", {"TL"}));
        b.edit();
        b.fieldByName("LIMIT_KULLAN").setAsBoolean(true);
        b.fieldByName("BORC_BAKIYESI_LIMITI").setAsFloat(500);
        b.fieldByName("BORC_LIMIT_UYARISI_VAR").setAsBoolean(true);
        b.post();
    }
    QTemporaryDir dir;
    const auto sheet = csv(dir, QByteArray("K1;100\nK1;100\n"));
    accounts::MovementImportSettings s;
    s.columns = {{"CARIKODU", 1}, {"BORC", 2}};
    s.lastRow = 2;
    s.batchNumber = 1800;
    core::RunWarnings warnings;
    const core::ImportOutcome outcome = accounts::importMovements(f.data(), sheet, s);
    ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    EXPECT_EQ(outcome.written, 2);
    ASSERT_EQ(warnings.warnings().size(), 2);
    for (const QString& line : warnings.warnings())
        EXPECT_TRUE(
            line.startsWith(QStringLiteral("Kaya Carinin TL Hesabı Toplam Bakiyesi BORÇ Limitini Aştı! (TL Hesabı "
                                           "Borç Limiti : ")))
            << line.toStdString();
    EXPECT_TRUE(f.boxes->shown().empty());
}

// What the account and movement imports cannot keep they tell, naming the row, the column and the
// caption of the field's box (never the field's name): a text longer than its field refuses the row
// rather than being cut; a text that is no number is "bir sayı değil", only a number beyond the
// limit "çok büyük". The rows before it stay; nothing of the refused row is written.
TEST(AccountImport, ACellTheFieldCannotKeepRefusesItsRowNamingTheCaption)
{
    AccountsFixture f;
    QTemporaryDir dir;
    const int titleWidth = f.cari().fieldByName("TICARIUNVANI").size();
    const int noteWidth = f.c_hrkt().fieldByName("ACIKLAMA").size();
    ASSERT_GT(titleWidth, 0);
    ASSERT_GT(noteWidth, 0);
    struct Case {
        const char* what;
        bool movements;
        QByteArray secondRow; // accounts: title, discount %; movements: title, debit, note
        const char* column;
        QString expected;
    };
    const Case cases[] = {
        {"an account title of 10,000 characters", false, QByteArray(10000, 'y') + ";1", "A",
         QStringLiteral("\"Tic. Ünvanı\" alanına yazılan \"%1…\" çok uzun: bu alana en çok %2 karakter yazılabilir.")
             .arg(QString(40, u'y'))
             .arg(titleWidth)},
        {"a word as the discount", false, "Iki;yok", "B",
         QStringLiteral("\"Satış Faturasında (%)\" alanına yazılan \"yok\" bir sayı değil.")},
        {"a movement's account title past its width", true, QByteArray(titleWidth + 1, 'z') + ";5;not", "A",
         QStringLiteral("\"Tic. Ünvanı\" alanına yazılan")},
        {"a movement note past its width", true, "Iki;5;" + QByteArray(noteWidth + 1, 'n'), "C",
         QStringLiteral("\"Açıklama\" alanına yazılan \"%1…\" çok uzun: bu alana en çok %2 karakter yazılabilir.")
             .arg(QString(40, u'n'))
             .arg(noteWidth)},
        {"a word as the debit", true, "Iki;on;not", "B",
         QStringLiteral("\"Borç Tutarı\" alanına yazılan \"on\" bir sayı değil.")},
        {"a debit beyond the limit", true, "Iki;1.000.000.000.000.000;not", "B",
         QStringLiteral("\"Borç Tutarı\" alanına yazılan \"1.000.000.000.000.000\" çok büyük")},
    };
    int batch = 700;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++batch;
        const auto sheet = csv(dir, c.movements ? "Bir;1;not\n" + c.secondRow + "\nUc;1;not\n"
                                                : "Bir;1\n" + c.secondRow + "\nUc;1\n");
        const double accountsBefore = count(f, "SELECT COUNT(*) FROM cari");
        core::ImportOutcome outcome;
        if (c.movements) {
            accounts::MovementImportSettings s;
            s.columns = {{"TICARIUNVANI", 1}, {"BORC", 2}, {"ACIKLAMA", 3}};
            s.lastRow = 3;
            s.accountKey = accounts::MovementAccountKey::None;
            s.batchNumber = batch;
            outcome = accounts::importMovements(f.data(), sheet, s);
            EXPECT_EQ(count(f, "SELECT COUNT(*) FROM c_hrkt WHERE NUMBER5 = ?", {batch}), 1);
        } else {
            accounts::AccountImportSettings s;
            s.columns = {{"TICARIUNVANI", 1}, {"ISKONTO", 2}};
            s.lastRow = 3;
            s.batchNumber = batch;
            outcome = accounts::importAccounts(f.data(), sheet, s, false);
            EXPECT_EQ(count(f, "SELECT COUNT(*) FROM cari WHERE NUMBER5 = ?", {batch}), 1);
        }
        EXPECT_EQ(count(f, "SELECT COUNT(*) FROM cari"), accountsBefore + 1) << "the refused row's account too";
        EXPECT_EQ(outcome.failedRow, 2);
        EXPECT_TRUE(outcome.error.startsWith(
            QStringLiteral("Excel dosyasının 2. satırı, %1 sütunu aktarılamadı.").arg(QLatin1String(c.column))))
            << outcome.error.toStdString();
        EXPECT_TRUE(outcome.error.contains(c.expected)) << outcome.error.toStdString();
        for (const char* name : {"TICARIUNVANI", "ISKONTO", "KPB_TUTAR", "ACIKLAMA"})
            EXPECT_FALSE(outcome.error.contains(QLatin1String(name))) << outcome.error.toStdString();
        EXPECT_FALSE(f.cari().isEditing());
        EXPECT_FALSE(f.c_hrkt().isEditing());
    }
}

// Rows past the sheet's last row are no rows: an empty sheet, or a range typed far past its end,
// makes no blank account and no blank movement.
TEST(AccountImport, ARangePastTheSheetsLastRowMakesNoBlankRecords)
{
    AccountsFixture f;
    QTemporaryDir dir;
    struct Case {
        const char* what;
        QByteArray bytes;
        int lastRow;
        int written;
    };
    const Case cases[] = {
        {"an empty sheet", QByteArray(), 3, 0},
        {"blank lines only", QByteArray("\n\n"), 500, 0},
        {"two rows, range to 500", QByteArray("Bir;5\nIki;6\n"), 500, 2},
    };
    int batch = 800;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto sheet = csv(dir, c.bytes);
        for (const bool movements : {false, true}) {
            ++batch;
            const double accountsBefore = count(f, "SELECT COUNT(*) FROM cari");
            core::ImportOutcome outcome;
            if (movements) {
                accounts::MovementImportSettings s;
                s.columns = {{"TICARIUNVANI", 1}, {"BORC", 2}};
                s.lastRow = c.lastRow;
                s.accountKey = accounts::MovementAccountKey::None;
                s.batchNumber = batch;
                outcome = accounts::importMovements(f.data(), sheet, s);
                EXPECT_EQ(count(f, "SELECT COUNT(*) FROM c_hrkt WHERE NUMBER5 = ?", {batch}), c.written);
            } else {
                accounts::AccountImportSettings s;
                s.columns = {{"TICARIUNVANI", 1}};
                s.lastRow = c.lastRow;
                s.batchNumber = batch;
                outcome = accounts::importAccounts(f.data(), sheet, s, false);
            }
            EXPECT_TRUE(outcome.ok()) << outcome.error.toStdString();
            EXPECT_EQ(outcome.written, c.written) << movements;
            EXPECT_EQ(count(f, "SELECT COUNT(*) FROM cari"), accountsBefore + c.written) << movements;
        }
    }
}
