// Stock cards from spreadsheets: the creation pass from xlsx, xls and csv files (UTF-8 and
// Windows-1254, numbers with a decimal comma and grouped thousands), the update pass's key kinds, a
// failing row (named by row and column, nothing half-written, the rows before it kept), a
// cancelled run and the automatic codes of a run in batches.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "../support/external_tool.h"
#include "core/helpers/sheet_import.h"
#include "core/settings/auto_code.h"
#include "db/table.h"
#include "platform/spreadsheet_reader.h"
#include "stock/card_import.h"
#include "ui/progress.h"
#include "stock_test_support.h"

namespace {

using stock::CardImportKey;

class CardImport : public kvtest::StockTest {
protected:
    QString path(const char* name) { return dir.filePath(QLatin1String(name)); }

    void writeBytes(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    void python(const char* script, const QString& file)
    {
        const auto run = testsupport::runPython(QString::fromUtf8(script), {file});
        ASSERT_TRUE(run.ok()) << run.describe(QStringLiteral("python3")).toStdString();
    }

    core::ImportOutcome import(const QString& file, stock::CardImportSettings settings, bool update = false,
                               std::function<bool(int)> progress = {})
    {
        const platform::SpreadsheetTable sheet = platform::readSpreadsheet(file);
        if (settings.lastRow == 0)
            settings.lastRow = sheet.rowCount();
        return stock::importCards(data(), sheet, settings, update, progress);
    }

    double count(const QString& where = QStringLiteral("1"), const QVariantList& values = {})
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM stok WHERE ") + where, values);
    }
    QVariant value(const QString& sql, const QVariantList& values = {})
    {
        db::Query q(database(), sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        q.open();
        return q.isEmpty() ? QVariant() : q.field(0).value();
    }

    QTemporaryDir dir;
};

stock::CardImportSettings nameCodePriceBarcode()
{
    stock::CardImportSettings s;
    s.columns = {{"CINSI", 1}, {"STOKKODU", 2}, {"KPB_SATIS_1", 3}, {"BARKOD_NUMARASI", 4}};
    s.batchNumber = 1001;
    return s;
}

} // namespace

TEST_F(CardImport, BatchNumberAtEveryOpening)
{
    EXPECT_EQ(core::takeImportBatchNumber(data().dty_ayar()), 1001);
    EXPECT_EQ(core::takeImportBatchNumber(data().dty_ayar()), 1002);
}

// The same three cards from each kind of file: names with Turkish letters, codes, prices typed with
// a decimal comma (also with grouped thousands) and barcodes, one of them empty.
TEST_F(CardImport, CreationPassFromEveryFileKind)
{
    const QByteArray utf8 = QStringLiteral("Çay;Ç1;\"1.250,50\";8690000000001\n"
                                           "Şeker;Ş2;12,5;\n"
                                           "Süt;S3;7;8690000000003\n")
                                .toUtf8();
    // The same lines in Windows-1254 (Ç C7, Ş DE, ü FC).
    const QByteArray cp1254 = QByteArray("\xC7"
                                         "ay;\xC7"
                                         "1;\"1.250,50\";8690000000001\r\n"
                                         "\xDE"
                                         "eker;\xDE"
                                         "2;12,5;\r\n"
                                         "S\xFC"
                                         "t;S3;7;8690000000003\r\n");
    writeBytes(path("utf8.csv"), utf8);
    writeBytes(path("cp1254.csv"), cp1254);
    python(R"PY(
import sys, openpyxl
wb = openpyxl.Workbook(); ws = wb.active
for r in [('Çay', 'Ç1', 1250.5, '8690000000001'), ('Şeker', 'Ş2', '12,5', None), ('Süt', 'S3', 7, 8690000000003)]:
    ws.append(list(r))
wb.save(sys.argv[1])
)PY",
           path("kartlar.xlsx"));
    python(R"PY(
import sys, xlwt
wb = xlwt.Workbook(encoding='utf-8'); ws = wb.add_sheet('Sayfa1')
for i, r in enumerate([('Çay', 'Ç1', 1250.5, '8690000000001'), ('Şeker', 'Ş2', '12,5', ''), ('Süt', 'S3', 7, 8690000000003)]):
    for j, v in enumerate(r):
        if v != '': ws.write(i, j, v)
wb.save(sys.argv[1])
)PY",
           path("kartlar.xls"));

    // The barcodes of the later files are duplicates: the rules' notice only.
    boxes->setFailureHandler([](const QString&) {});
    int batch = 2000;
    for (const char* file : {"utf8.csv", "cp1254.csv", "kartlar.xlsx", "kartlar.xls"}) {
        SCOPED_TRACE(file);
        stock::CardImportSettings settings = nameCodePriceBarcode();
        settings.batchNumber = ++batch;
        const core::ImportOutcome outcome = import(path(file), settings);
        ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
        EXPECT_EQ(outcome.written, 3);
        EXPECT_EQ(count(QStringLiteral("NUMBER5 = ?"), {batch}), 3);
        const auto price = [&](const QString& name) {
            return value(QStringLiteral("SELECT KPB_SATIS_1 FROM stok WHERE NUMBER5 = ? AND CINSI = ?"), {batch, name})
                .toDouble();
        };
        EXPECT_DOUBLE_EQ(price(QStringLiteral("Çay")), 1250.5);
        EXPECT_DOUBLE_EQ(price(QStringLiteral("Şeker")), 12.5);
        EXPECT_DOUBLE_EQ(price(QStringLiteral("Süt")), 7.0);
        EXPECT_EQ(value(QStringLiteral("SELECT STOKKODU FROM stok WHERE NUMBER5 = ? AND CINSI = ?"),
                        {batch, QStringLiteral("Şeker")})
                      .toString(),
                  QStringLiteral("Ş2"));
        // Two barcodes: the empty cell added none. A number cell reads in full.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM s_barkod b JOIN stok s ON s.AUTO_STOKNO = b.BARKOD_STOKNO "
                                       "WHERE s.NUMBER5 = ?"),
                        {batch})
                      .toInt(),
                  2);
        EXPECT_EQ(value(QStringLiteral(
                            "SELECT b.BARKOD_NUMARASI FROM s_barkod b JOIN stok s ON s.AUTO_STOKNO = b.BARKOD_STOKNO "
                            "WHERE s.NUMBER5 = ? AND s.CINSI = ?"),
                        {batch, QStringLiteral("Süt")})
                      .toString(),
                  QStringLiteral("8690000000003"));
    }
}

// The same three cards from files LibreOffice saved (fixtures/stock-cards.fods converted headless to
// xlsx, xls, and csv in UTF-8 and in Windows-1254 with the cells as shown): codes made by a text
// formula, sale prices made by a formula and shown with grouped thousands ("1.250,50" in the csv), a
// description merged over two rows, dates, a Boolean column read into a text field, a number barcode
// and an empty one, a heading row above them.
TEST_F(CardImport, FilesSavedByAnOfficeSuite)
{
    struct File {
        const char* name;
        const char* trueText; // a Boolean cell as text: the csv holds what the suite shows
        const char* falseText;
    };
    const std::vector<File> files{{"stock-cards.xlsx", "True", "False"},
                                  {"stock-cards.xls", "True", "False"},
                                  {"stock-cards-utf8.csv", "TRUE", "FALSE"},
                                  {"stock-cards-1254.csv", "TRUE", "FALSE"}};
    struct Card {
        const char* name;
        const char* code;
        double purchase, sale;
        const char* description;
        const char* made; // IMALTARIHI, "" for none
        bool local;
        const char* barcode; // "" for none
    };
    const std::vector<Card> cards{{"Çay", "ST-2", 1042.08, 1250.5, "Kahvaltılık", "2024-03-15", true, "8690000000001"},
                                  {"Şeker", "ST-3", 10, 12, "", "2024-02-29", false, ""},
                                  {"Süt", "ST-4", 5.5, 6.6, "Süt ürünü", "", true, "8690000000003"}};
    int batch = 4000;
    for (const File& file : files) {
        SCOPED_TRACE(file.name);
        database().execute(QStringLiteral("DELETE FROM stok"));
        database().execute(QStringLiteral("DELETE FROM s_barkod"));
        data().stok().refresh();
        stock::CardImportSettings settings;
        settings.columns = {{"CINSI", 1},    {"STOKKODU", 2},   {"KPB_ALIS", 3}, {"KPB_SATIS_1", 4},
                            {"ACIKLAMA", 5}, {"IMALTARIHI", 6}, {"OZKOD1", 7},   {"BARKOD_NUMARASI", 8}};
        settings.firstRow = 2;
        settings.batchNumber = ++batch;
        const core::ImportOutcome outcome =
            import(QDir(QStringLiteral(KALVEROS_STOCK_FIXTURES)).filePath(QLatin1String(file.name)), settings);
        ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
        EXPECT_EQ(outcome.written, 3);
        EXPECT_EQ(count(QStringLiteral("NUMBER5 = ?"), {batch}), 3);
        for (const Card& card : cards) {
            SCOPED_TRACE(card.name);
            const QString name = QString::fromUtf8(card.name);
            const auto field = [&](const char* column) {
                return value(QStringLiteral("SELECT %1 FROM stok WHERE CINSI = ?").arg(QLatin1String(column)), {name});
            };
            EXPECT_EQ(field("STOKKODU").toString(), QLatin1String(card.code));
            EXPECT_DOUBLE_EQ(field("KPB_ALIS").toDouble(), card.purchase);
            EXPECT_DOUBLE_EQ(field("KPB_SATIS_1").toDouble(), card.sale);
            EXPECT_EQ(field("ACIKLAMA").toString(), QString::fromUtf8(card.description));
            EXPECT_EQ(field("IMALTARIHI").toString().left(10), QLatin1String(card.made));
            EXPECT_EQ(field("OZKOD1").toString(), QLatin1String(card.local ? file.trueText : file.falseText));
            EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(b.BARKOD_NUMARASI) FROM s_barkod b JOIN stok s "
                                           "ON s.AUTO_STOKNO = b.BARKOD_STOKNO WHERE s.CINSI = ?"),
                            {name})
                          .toString(),
                      QLatin1String(card.barcode));
        }
    }
}

// The update pass's five key kinds with the two insert boxes. The company has the cards "Elma"
// (code E1, special codes O1/P1, barcode 111) and "Armut" (code A1); the sheet's rows carry the
// key in column A, a new price in column B:
//   row 1: Elma's key           -> Elma edited
//   row 2: a key nobody has      -> added when addMissing
//   row 3: an empty key          -> added when addEmptyKey
TEST_F(CardImport, UpdatePassKeyKinds)
{
    struct Case {
        CardImportKey key;
        const char* elmaKey;
        bool addMissing;
        bool addEmptyKey;
        int cardsAfter; // the two cards and those added
        int written;
    };
    const std::vector<Case> cases = {
        {CardImportKey::StockCode, "E1", true, true, 4, 3},     {CardImportKey::StockCode, "E1", false, true, 3, 2},
        {CardImportKey::StockCode, "E1", true, false, 3, 2},    {CardImportKey::StockCode, "E1", false, false, 2, 1},
        {CardImportKey::Barcode, "111", true, true, 4, 3},      {CardImportKey::Barcode, "111", false, false, 2, 1},
        {CardImportKey::Name, "Elma", false, false, 2, 1},      {CardImportKey::SpecialCode1, "O1", false, false, 2, 1},
        {CardImportKey::SpecialCode2, "P1", true, false, 3, 2},
    };
    const char* const keyColumn[] = {"STOKKODU", "BARKOD_NUMARASI", "CINSI", "OZKOD1", "OZKOD2"};
    int batch = 3000;
    for (const Case& c : cases) {
        SCOPED_TRACE(stock::cardImportKeyWord(c.key).toStdString() + (c.addMissing ? " missing+" : " missing-")
                     + (c.addEmptyKey ? " empty+" : " empty-"));
        database().execute(QStringLiteral("DELETE FROM stok"));
        database().execute(QStringLiteral("DELETE FROM s_barkod"));
        data().stok().refresh();
        const double elma = makeCard(QStringLiteral("Elma"));
        data().stok().edit();
        data().stok().fieldByName("STOKKODU").setAsString("E1");
        data().stok().fieldByName("OZKOD1").setAsString("O1");
        data().stok().fieldByName("OZKOD2").setAsString("P1");
        data().stok().post();
        data().s_barkod().insert();
        data().s_barkod().fieldByName("BARKOD_NUMARASI").setAsString("111");
        data().s_barkod().post();
        makeCard(QStringLiteral("Armut"));
        // A key differing only in case is no match.
        const QString missing = c.key == CardImportKey::Name ? QStringLiteral("ELMA") : QStringLiteral("yok");
        writeBytes(path("guncelle.csv"), (QString::fromUtf8(c.elmaKey) + ";9,5\n" + missing + ";8\n;7\n").toUtf8());

        stock::CardImportSettings settings;
        settings.columns = {{QLatin1String(keyColumn[int(c.key)]), 1}, {QStringLiteral("KPB_SATIS_1"), 2}};
        settings.key = c.key;
        settings.addMissing = c.addMissing;
        settings.addEmptyKey = c.addEmptyKey;
        settings.batchNumber = ++batch;
        const core::ImportOutcome outcome = import(path("guncelle.csv"), settings, true);
        ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
        EXPECT_EQ(outcome.written, c.written);
        EXPECT_EQ(count(), c.cardsAfter);
        EXPECT_DOUBLE_EQ(cardValue(elma, "KPB_SATIS_1"), 9.5);
        EXPECT_DOUBLE_EQ(cardValue(elma, "NUMBER5"), batch);
        // Found by its barcode, Elma gets no second barcode row.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM s_barkod WHERE BARKOD_STOKNO = ?"), {elma}).toInt(), 1);
    }
}

// Row 3's price is no number: the run stops there with the row and column named, rows 1 and 2 stay
// with the batch number, nothing of row 3 is written and the card view is back in browse.
TEST_F(CardImport, AFailingRowIsNamedAndLeavesNothingHalfWritten)
{
    writeBytes(path("hatali.csv"), QByteArray("Bir;1;5\nIki;2;6\nUc;3;on iki\nDort;4;7\n"));
    stock::CardImportSettings settings;
    settings.columns = {{"CINSI", 1}, {"BARKOD_NUMARASI", 2}, {"KPB_SATIS_1", 3}};
    settings.batchNumber = 1234;
    settings.transactionRows = 2;
    const core::ImportOutcome outcome = import(path("hatali.csv"), settings);
    EXPECT_EQ(outcome.failedRow, 3);
    EXPECT_EQ(outcome.written, 2);
    EXPECT_TRUE(outcome.error.contains(QStringLiteral("3. satırı, C sütunu"))) << outcome.error.toStdString();
    EXPECT_TRUE(outcome.error.contains(QStringLiteral("on iki")));
    EXPECT_EQ(count(QStringLiteral("NUMBER5 = 1234")), 2);
    EXPECT_EQ(count(QStringLiteral("CINSI IN ('Uc', 'Dort')")), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM s_barkod")).toInt(), 2);
    EXPECT_FALSE(data().stok().isEditing());
    EXPECT_FALSE(data().s_barkod().isEditing());
}

// A card the rules refuse (no right to add cards) fails its row, named by the row alone.
TEST_F(CardImport, ARefusedCardStopsTheRunAtItsRow)
{
    writeBytes(path("iki.csv"), QByteArray("Bir\nIki\n"));
    boxes->setFailureHandler([](const QString&) {});
    stock::CardImportSettings settings;
    settings.columns = {{"CINSI", 1}};
    settings.batchNumber = 77;
    int rows = 0;
    const core::ImportOutcome outcome = import(path("iki.csv"), settings, false, [&](int done) {
        rows = done;
        // Refused from the second row on.
        stock::setRightCheck([](stock::StockRight) { return false; });
        return true;
    });
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(outcome.failedRow, 2);
    EXPECT_TRUE(outcome.error.startsWith(QStringLiteral("Excel dosyasının 2. satırı aktarılamadı.")))
        << outcome.error.toStdString();
    EXPECT_EQ(count(), 1);
    EXPECT_FALSE(data().stok().isEditing());
    ASSERT_EQ(boxes->shown().size(), 1u); // the rights refusal
}

// Cancelling after the second row keeps two whole cards (with their barcodes) and writes no more.
TEST_F(CardImport, ACancelledRunKeepsWholeRows)
{
    writeBytes(path("dort.csv"), QByteArray("A;10\nB;20\nC;30\nD;40\n"));
    stock::CardImportSettings settings;
    settings.columns = {{"CINSI", 1}, {"BARKOD_NUMARASI", 2}};
    settings.batchNumber = 5;
    const core::ImportOutcome outcome = import(path("dort.csv"), settings, false, [](int done) { return done < 2; });
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.written, 2);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM s_barkod")).toInt(), 2);
}

// The run shows its rows on the program's progress window; its cancel button stops the run after
// whole rows, and the window closes.
TEST_F(CardImport, TheProgressWindowShowsTheRowsAndItsCancelKeepsWholeRows)
{
    writeBytes(path("dort.csv"), QByteArray("A;10\nB;20\nC;30\nD;40\n"));
    ui::ProgressRecorder progress;
    const ui::ProgressInstaller installed(progress);
    progress.cancelAt(2);
    stock::CardImportSettings settings;
    settings.columns = {{"CINSI", 1}, {"BARKOD_NUMARASI", 2}};
    settings.batchNumber = 6;
    const core::ImportOutcome outcome = import(path("dort.csv"), settings);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.written, 2);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM s_barkod")).toInt(), 2);
    EXPECT_EQ(
        progress.events().front().text,
        QStringLiteral(
            "LÜTFEN BEKLEYİN..   EXCELDEN STOK LİSTESİ ALINIYOR..\nToplam 4 Kayıt Alınacak\n0. Kayıt İşleniyor.."));
    EXPECT_EQ(progress.maximum(), 4);
    EXPECT_FALSE(progress.isShown()) << "closed when the run ends";
    EXPECT_FALSE(progress.cancellable());
}

// First row after the last: nothing is read.
TEST_F(CardImport, AnEmptyRangeReadsNothing)
{
    writeBytes(path("bir.csv"), QByteArray("A\n"));
    stock::CardImportSettings settings;
    settings.columns = {{"CINSI", 1}};
    settings.firstRow = 5;
    settings.lastRow = 4;
    const core::ImportOutcome outcome = import(path("bir.csv"), settings);
    EXPECT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.written, 0);
    EXPECT_EQ(count(), 0);
}

// Without a code column every card takes the automatic code. The settings row is posted once per
// batch, yet the cards get the codes one by one, and a row rolled back after its card was posted
// (here its barcode fails) gives its number back: the five rows in batches of two leave four
// cards with the next four codes and the number and offered code of the fifth in the settings.
TEST_F(CardImport, AutomaticCodesAcrossBatchesAndAFailedRow)
{
    db::Table& codeSettings = data().i_ayar();
    codeSettings.edit();
    codeSettings.fieldByName(QStringLiteral("S_KODUNUOTOMATIKVER")).setAsBoolean(true);
    codeSettings.fieldByName(QStringLiteral("S_VERILMEYEHAZIRNO")).setAsFloat(7);
    codeSettings.post();
    const auto settingsText = [&](const char* field) {
        return value(QStringLiteral("SELECT %1 FROM i_ayar").arg(QLatin1String(field))).toString();
    };
    const auto codeOf = [&](double number) {
        return core::offeredCode(settingsText("S_BASAEKLE"), number,
                                 value(QStringLiteral("SELECT S_BASAMAGATAMAMLA FROM i_ayar")).toDouble(),
                                 settingsText("S_SONAEKLE"));
    };
    writeBytes(path("kodsuz.csv"), QByteArray("Bir;101\nIki;102\nUc;103\nDort;104\nBes;BOZUK\nAlti;106\n"));
    db::Table& barcodes = data().s_barkod();
    const auto rule = barcodes.beforePost;
    barcodes.beforePost = [rule](db::Table& t) {
        if (t.fieldByName(QStringLiteral("BARKOD_NUMARASI")).asString() == QLatin1String("BOZUK"))
            throw std::runtime_error("barkod yazılamadı");
        rule(t);
    };
    stock::CardImportSettings settings;
    settings.columns = {{"CINSI", 1}, {"BARKOD_NUMARASI", 2}};
    settings.batchNumber = 900;
    settings.transactionRows = 2;
    const core::ImportOutcome outcome = import(path("kodsuz.csv"), settings);
    barcodes.beforePost = rule;

    EXPECT_EQ(outcome.failedRow, 5);
    EXPECT_EQ(outcome.written, 4);
    const char* const names[] = {"Bir", "Iki", "Uc", "Dort"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(
            value(QStringLiteral("SELECT STOKKODU FROM stok WHERE CINSI = ?"), {QLatin1String(names[i])}).toString(),
            codeOf(7 + i))
            << names[i];
    EXPECT_EQ(count(QStringLiteral("CINSI = 'Bes'")), 0);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT S_VERILMEYEHAZIRNO FROM i_ayar")), 11);
    EXPECT_EQ(settingsText("S_VERILECEKKOD"), codeOf(11));
    EXPECT_FALSE(codeSettings.isEditing());
    EXPECT_FALSE(data().stok().isEditing());
    // The next card typed by hand takes the fifth code.
    data().stok().insert();
    EXPECT_EQ(data().stok().fieldByName(QStringLiteral("STOKKODU")).asString(), codeOf(11));
    data().stok().cancel();
}

// A row the reader refused (a date before 1900 in it) fails the run at that row with the reader's
// reason naming the cell; the rows before it are written.
TEST_F(CardImport, ARowTheReaderRefusedIsNamedWithItsCell)
{
    platform::SpreadsheetTable sheet(path("eski.xlsx"), QStringLiteral("S"));
    sheet.setCell(1, 1, {platform::CellType::Text, QStringLiteral("Bir")});
    sheet.setCell(2, 1, {platform::CellType::Text, QStringLiteral("İki")});
    sheet.setCell(
        2, 3, {platform::CellType::Refused, QStringLiteral("C2 hücresindeki tarih bir Excel tarihi olarak tutulamaz")});
    sheet.setCell(3, 1, {platform::CellType::Text, QStringLiteral("Üç")});
    stock::CardImportSettings settings;
    settings.columns = {{"CINSI", 1}};
    settings.batchNumber = 55;
    settings.lastRow = 3;
    const core::ImportOutcome outcome = stock::importCards(data(), sheet, settings, false, {});
    EXPECT_EQ(outcome.failedRow, 2);
    EXPECT_EQ(outcome.written, 1);
    EXPECT_TRUE(outcome.error.contains(QStringLiteral("2. satır"))) << outcome.error.toStdString();
    EXPECT_TRUE(outcome.error.contains(QStringLiteral("C2 hücresindeki tarih"))) << outcome.error.toStdString();
    EXPECT_EQ(count(), 1);
}

// What a run cannot keep it tells, naming the spreadsheet row and column and the caption of the
// field's box, never the field's name: a text longer than its field refuses the row (it is not
// cut), a text that is no number is "bir sayı değil", only a well-formed number beyond the limit
// is "çok büyük". The rows before the refused one stay.
TEST_F(CardImport, ACellTheFieldCannotKeepRefusesItsRowNamingTheCaption)
{
    const int nameWidth = data().stok().fieldByName("CINSI").size();
    const int codeWidth = data().stok().fieldByName("STOKKODU").size();
    const int barcodeWidth = data().s_barkod().fieldByName("BARKOD_NUMARASI").size();
    ASSERT_GT(nameWidth, 0);
    struct Case {
        const char* what;
        QByteArray secondRow; // columns: name, code, sale price, barcode
        const char* column;
        QString expected; // in the failure text after the row and column
    };
    const Case cases[] = {
        {"a name of 10,000 characters", QByteArray(10000, 'x') + ";;1;", "A",
         QStringLiteral("\"Adı / Cinsi\" alanına yazılan \"%1…\" çok uzun: bu alana en çok %2 karakter yazılabilir.")
             .arg(QString(40, u'x'))
             .arg(nameWidth)},
        {"a code one past its width", "Iki;" + QByteArray(codeWidth + 1, '7') + ";1;", "B",
         QStringLiteral("\"Stok Kodu\" alanına yazılan \"%1").arg(QString(codeWidth + 1, u'7').left(40))},
        {"a barcode past its width", "Iki;;1;" + QByteArray(barcodeWidth + 3, '8'), "D",
         QStringLiteral("\"Barkod Numarası\" alanına yazılan")},
        {"a word in the price", "Iki;;on iki;", "C",
         QStringLiteral("\"Satış Fiyatı\" alanına yazılan \"on iki\" bir sayı değil.")},
        {"a mistyped decimal point", "Iki;;12.5.1;", "C",
         QStringLiteral("\"Satış Fiyatı\" alanına yazılan \"12.5.1\" bir sayı değil.")},
        {"a number beyond the limit", "Iki;;1000000000000000000;", "C",
         QStringLiteral("\"Satış Fiyatı\" alanına yazılan \"1000000000000000000\" çok büyük")},
    };
    int batch = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++batch;
        const QByteArray first = QByteArray::number(batch);
        writeBytes(path("uzun.csv"), "Bir;;1;" + first + "1\n" + c.secondRow + "\nUc;;1;" + first + "3\n");
        stock::CardImportSettings settings = nameCodePriceBarcode();
        settings.batchNumber = batch;
        const double barcodesBefore = value(QStringLiteral("SELECT COUNT(*) FROM s_barkod")).toDouble();
        const core::ImportOutcome outcome = import(path("uzun.csv"), settings);
        EXPECT_EQ(outcome.failedRow, 2);
        EXPECT_EQ(outcome.written, 1);
        EXPECT_TRUE(outcome.error.startsWith(
            QStringLiteral("Excel dosyasının 2. satırı, %1 sütunu aktarılamadı.").arg(QLatin1String(c.column))))
            << outcome.error.toStdString();
        EXPECT_TRUE(outcome.error.contains(c.expected)) << outcome.error.toStdString();
        EXPECT_FALSE(outcome.error.contains(QStringLiteral("KPB_SATIS_1"))) << outcome.error.toStdString();
        EXPECT_FALSE(outcome.error.contains(QStringLiteral("STOKKODU"))) << outcome.error.toStdString();
        EXPECT_EQ(count(QStringLiteral("NUMBER5 = ?"), {batch}), 1) << "nothing of the refused row is kept or cut";
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM s_barkod")).toDouble(), barcodesBefore + 1);
    }
}

// A range that runs past the sheet's last row ends there: an empty sheet makes no card, a sheet of
// two rows makes two whatever the last row typed; a blank row inside the sheet is still a row.
TEST_F(CardImport, ARangePastTheSheetsLastRowMakesNoBlankCards)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        int firstRow;
        int lastRow;
        int written;
    };
    const Case cases[] = {
        {"an empty file", QByteArray(), 1, 3, 0},
        {"only blank lines", QByteArray("\n\n\n"), 1, 500, 0},
        {"two rows, range to 500", QByteArray("Bir\nIki\n"), 1, 500, 2},
        {"a blank row inside the sheet", QByteArray("Bir\n;\nUc\n"), 1, 200, 3},
        {"a range starting after the last row", QByteArray("Bir\n"), 2, 100, 0},
    };
    int batch = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++batch;
        writeBytes(path("aralik.csv"), c.bytes);
        stock::CardImportSettings settings;
        settings.columns = {{"CINSI", 1}};
        settings.firstRow = c.firstRow;
        settings.lastRow = c.lastRow;
        settings.batchNumber = batch;
        const core::ImportOutcome outcome = import(path("aralik.csv"), settings);
        EXPECT_TRUE(outcome.ok()) << outcome.error.toStdString();
        EXPECT_EQ(outcome.written, c.written);
        EXPECT_EQ(count(QStringLiteral("NUMBER5 = ?"), {batch}), c.written);
    }
}
