// The stock list Trs_lst_F: its quantity and expiry modes, the exact "Kullanım Durumu" words, the
// name case tools with the Turkish i, the purchase-price refresh and the side-by-side export.

#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>

#include "db/table.h"
#include "platform/spreadsheet_reader.h"
#include "stock/forms/rs_lst_U.h"
#include "stock/stock_list.h"
#include "stock/stock_list_export.h"
#include "stock_test_support.h"

namespace {

// Fixture for the tests of the stock list form. The form filters the fixture's shared stok table
// in place, so the tests act on the form and then read the same table through listed() to see
// which cards it lets through.
class StockList : public kvtest::StockTest {
protected:
    // The path is set before a form exists because QSettings applies it only to objects made
    // afterwards. User-scope INI settings then go to the temporary folder and not to the real
    // profile. The body runs after the members are built, so layouts already has its path.
    StockList() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path()); }

    std::unique_ptr<Trs_lst_F> open()
    {
        auto list = std::make_unique<Trs_lst_F>(data(), Trs_lst_F::Hooks{});
        list->show();
        return list;
    }

    // Walks the shared table from first to last, so the filter in force decides the result and the
    // table's cursor ends at eof. The sort is plain QString order by character code, not Turkish
    // collation: "başka" comes before "İNCE İP". Expected lists must be written in that order.
    QStringList listed()
    {
        QStringList names;
        db::Table& stok = data().stok();
        for (stok.first(); !stok.eof(); stok.next())
            names << stok.fieldByName(QStringLiteral("CINSI")).asString();
        names.sort();
        return names;
    }

    // Removed with the fixture, so nothing saved under it reaches another test.
    QTemporaryDir layouts;
};

} // namespace

TEST_F(StockList, QuantityModes)
{
    const double a = makeCard(QStringLiteral("A eksi"));
    const double b = makeCard(QStringLiteral("B sıfır"));
    const double c = makeCard(QStringLiteral("C altında"));
    const double d = makeCard(QStringLiteral("D üstünde"));
    const double e = makeCard(QStringLiteral("E hiç")); // never counted, no limits
    // The five cards differ in what the modes must tell apart: A is below zero, B exactly zero, C
    // has 3 against a lower limit of 5, D has 30 against an upper limit of 20, and E has NULL as
    // its quantity. Limits are set to NULL explicitly so that no default takes part.
    updateCard(a, "KALAN_MIKTAR = ?, ALTLIMIT = NULL, USTLIMIT = NULL", {-2.0});
    updateCard(b, "KALAN_MIKTAR = ?, ALTLIMIT = NULL, USTLIMIT = NULL", {0.0});
    updateCard(c, "KALAN_MIKTAR = ?, ALTLIMIT = ?, USTLIMIT = NULL", {3.0, 5.0});
    updateCard(e, "KALAN_MIKTAR = NULL, ALTLIMIT = NULL, USTLIMIT = NULL", {});
    updateCard(d, "KALAN_MIKTAR = ?, ALTLIMIT = ?, USTLIMIT = ?", {30.0, 1.0, 20.0});

    struct Case {
        int item;
        QStringList names;
    };
    // Each item is the combo's index with the names it must list. Item 1 leaves out E because its
    // quantity is NULL, not zero, while item 4 takes it in with A and B. Item 6 lists every card
    // but D, the one item 5 lists.
    const std::vector<Case> cases = {
        {0, {"A eksi"}},
        {1, {"A eksi", "B sıfır"}},
        {2, {"C altında", "D üstünde"}},
        {3, {"C altında", "D üstünde"}},
        {4, {"A eksi", "B sıfır", "E hiç"}},
        {5, {"D üstünde"}},
        {6, {"A eksi", "B sıfır", "C altında", "E hiç"}},
        {7, {"C altında"}}, // a lower limit and below it; a card without one never
        {8, {"D üstünde"}},
    };
    // One form serves all cases, so each filterClicked() must also replace the previous criterion.
    // A leftover one would narrow the next list.
    auto list = open();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.item);
        list->combo(QStringLiteral("ComboBox_stok_miktar_kriteri"))->setCurrentIndex(k.item);
        list->filterClicked();
        EXPECT_EQ(listed(), k.names);
        // The leading space belongs to the status text, and the count must agree with the rows the
        // table really lets through.
        EXPECT_EQ(list->statusText(0), QStringLiteral(" Listelenen Kayıt Sayısı = %1").arg(k.names.size()));
    }
    list->showAll();
    EXPECT_EQ(listed().size(), 5);
    list->close();
    // The stok table outlives the form, so closing must take off both the filter switch and the
    // record callback. Otherwise the next user of the table would see a narrowed list.
    EXPECT_FALSE(data().stok().isFiltered());
    EXPECT_FALSE(data().stok().hasOnFilterRecord());
}

TEST_F(StockList, ExpiredIncludesTodayAndUseWordsMustBeExact)
{
    const double a = makeCard(QStringLiteral("Bugün biten"));
    const double b = makeCard(QStringLiteral("Yarın biten"));
    const double c = makeCard(QStringLiteral("Üretim malı"));
    // Today and tomorrow lie on the two sides of the limit: item 1 must list a card whose last day
    // is today and leave out one that ends tomorrow.
    updateCard(a, "SONKULTARIHI = ?", {QDate::currentDate().toString(Qt::ISODate)});
    updateCard(b, "SONKULTARIHI = ?", {QDate::currentDate().addDays(1).toString(Qt::ISODate)});
    updateCard(c, "LOGICAL3 = 1", {});
    auto list = open();
    list->combo(QStringLiteral("ComboBox_skt_riski_"))->setCurrentIndex(1);
    list->filterClicked();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Bugün biten")});

    // showAll() must also reset the expiry choice. If it stayed, the next filterClicked() would
    // list one card and not all three.
    list->showAll();
    list->combo(QStringLiteral("ComboBox_kullanim_durumu"))->setEditText(QStringLiteral("üretim"));
    list->filterClicked();
    EXPECT_EQ(listed().size(), 3); // another case adds nothing
    list->combo(QStringLiteral("ComboBox_kullanim_durumu"))->setEditText(QStringLiteral("Üretim"));
    list->filterClicked();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Üretim malı")});
}

TEST_F(StockList, NameCaseToolsKeepTheTurkishI)
{
    struct Case {
        stock::NameCase mode;
        const char* name;
        const char* expected;
    };
    // Turkish pairs i with İ and ı with I, while QString's own toUpper() turns i into I. Each name
    // mixes dotted and dotless letters, so a plain conversion would fail here.
    const std::vector<Case> cases = {
        {stock::NameCase::Upper, "iyi ılık çay", "İYİ ILIK ÇAY"},
        {stock::NameCase::Lower, "IŞIK İĞNE", "ışık iğne"},
        {stock::NameCase::FirstLetters, "iyi ılık şeker", "İyi Ilık Şeker"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(stock::changeNameCase(k.mode, QString::fromUtf8(k.name)), QString::fromUtf8(k.expected));

    // Over the listed cards only, through the card rules.
    makeCard(QStringLiteral("iyi ılık"));
    makeCard(QStringLiteral("ince ip"));
    makeCard(QStringLiteral("başka"));
    auto list = open();
    // The typed i picks "iyi ılık" and "ince ip" but not "başka", which has no i. Both picked
    // cards must be renamed, even though their new names no longer contain the lowercase i being
    // filtered on.
    list->edit(QStringLiteral("Edit_Cinsi"))->setText(QStringLiteral("i"));
    list->filterClicked();
    list->changeNames(stock::NameCase::Upper);
    list->showAll();
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("başka"), QStringLiteral("İNCE İP"), QStringLiteral("İYİ ILIK")}));
}

TEST_F(StockList, PurchasePriceFromTheNewestPurchaseLine)
{
    // 236 / 2 = 118 with 18 % VAT inside, and 118 / 1.18 = 100. The next line goes the other way:
    // 200 / 2 = 100, and 100 * 1.18 = 118. With quantity 0 there is no division and the total
    // itself is the price.
    EXPECT_DOUBLE_EQ(stock::purchaseUnitPrice(236, 2, true, 18, false), 100);  // VAT out
    EXPECT_DOUBLE_EQ(stock::purchaseUnitPrice(200, 2, false, 18, true), 118);  // VAT in
    EXPECT_DOUBLE_EQ(stock::purchaseUnitPrice(-200, -2, true, 18, true), 100); // a negative line
    EXPECT_DOUBLE_EQ(stock::purchaseUnitPrice(50, 0, false, 18, false), 50);   // no quantity

    const double bought = makeCard(QStringLiteral("Alınan"));
    const double returned = makeCard(QStringLiteral("İade"));
    updateCard(returned, "KPB_ALIS = ?", {7.0});
    // The cards' prices and the inserted lines are both without VAT, so the 18 % rate must not
    // alter the result.
    for (const double card : {bought, returned})
        updateCard(card, "FIYATLARA_KDV_DHL_HRC = 0, DOVIZFIYATLARINI_KULLAN = 0", {});
    // Inserts an f_hrkt row directly. Every row has the same time, so the date alone decides which
    // is newest, and LOGICAL1 marks a return.
    auto line = [&](double stockNo, const char* date, double total, double quantity, bool isReturn) {
        db::Query q(database(),
                    QStringLiteral(
                        "INSERT INTO f_hrkt (STOKNO, FAT_TAR, FAT_SAAT, FAT_TURU, LOGICAL1, "
                        "KPB_STR_TOP, MIKTAR, KDV_DHL_HRC, KDV_YUZDE) VALUES (?, ?, '10:00:00', 0, ?, ?, ?, 0, 18)"));
        // The order here follows the placeholders of the statement, not the lambda's parameters:
        // the return flag comes before the total and quantity.
        for (const QVariant& v : QVariantList{stockNo, QString::fromLatin1(date), isReturn ? 1 : 0, total, quantity})
            q.addBindValue(v);
        q.exec();
    };
    line(bought, "2024-01-01", 40, 4, false);
    line(bought, "2024-02-01", 90, 3, false);  // the newest with a total
    line(bought, "2024-03-01", 0, 5, false);   // newest, but no total: skipped
    line(returned, "2024-03-01", 80, 2, true); // a return only: the price stays

    auto list = open();
    // Both answers are prepared before the call because the refresh asks for confirmation and
    // reports its end while it runs.
    boxes->expectMessage(ui::Answer::Yes, {QStringLiteral("ONAYLA")});
    boxes->expectMessage(
        ui::Answer::Ok,
        {QStringLiteral("İŞLEM TAMAM"),
         QStringLiteral("Görüntülenen Stokların Alış Fiyatı; \r\rEn Son Yapılan Girişlere Göre GÜNCELLENDİ.")});
    list->refreshPurchasePrices(true);
    // 90 / 3 = 30 from the February line. The January line would give 40 / 4 = 10, and the March
    // line has no total to divide.
    EXPECT_DOUBLE_EQ(cardValue(bought, "KPB_ALIS"), 30);
    EXPECT_DOUBLE_EQ(cardValue(returned, "KPB_ALIS"), 7);
}

TEST_F(StockList, SideBySideExportOneRowPerVariant)
{
    const double plain = makeCard(QStringLiteral("Tek"));
    const double varied = makeCard(QStringLiteral("Çok"));
    post(varied, {.miktar = 2, .variant = {.depono = QStringLiteral("ANA"), .renk = QStringLiteral("Kırmızı")}});
    post(varied, {.miktar = 3, .variant = {.depono = QStringLiteral("ANA"), .renk = QStringLiteral("Mavi")}});
    (void)plain;
    // The movements were posted after the cards were made, so the table is read again before the
    // export walks it.
    data().stok().refresh();
    const platform::Sheet sheet = stock::stockListSideBySideSheet(data(), data().stok(), QStringLiteral("STOK LİSTESİ"),
                                                                  QDateTime::currentDateTime());
    EXPECT_EQ(sheet.text(3, 1), QStringLiteral("STOK KODU"));
    EXPECT_EQ(sheet.text(3, 16), QStringLiteral("SATIŞ FİYATI"));
    QStringList names;
    QStringList colours;
    // Titles stand in row 3 and data starts in row 4. Column 2 holds the name and column 6 the
    // colour.
    for (int row = 4; row <= sheet.rowCount(); ++row) {
        names << sheet.text(row, 2);
        colours << sheet.text(row, 6);
    }
    // The names are not sorted here, so the row order is checked too. A card without movements
    // still gets one row with an empty colour, and the name is repeated on each variant row.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Tek"), QStringLiteral("Çok"), QStringLiteral("Çok")}));
    EXPECT_EQ(colours, (QStringList{QString(), QStringLiteral("Kırmızı"), QStringLiteral("Mavi")}));

    // "Excele Gönder" writes the same rows through the stream.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stok.xlsx"));
    stock::writeStockListSideBySideSheet(path, data(), data().stok(), QStringLiteral("STOK LİSTESİ"),
                                         QDateTime::currentDateTime());
    const platform::SpreadsheetTable written = platform::readSpreadsheet(path);
    EXPECT_EQ(written.rowCount(), sheet.rowCount());
    for (int row = 1; row <= sheet.rowCount(); ++row)
        for (int c = 1; c <= 16; ++c) {
            const platform::SheetValue value = sheet.value(row, c);
            // Numbers are compared as numbers, so a figure the stream wrote as text fails even if
            // it looks the same.
            if (const auto* number = std::get_if<double>(&value))
                EXPECT_EQ(written.cell(row, c).number(), *number) << row << "," << c;
            else
                EXPECT_EQ(written.text(row, c), sheet.text(row, c)) << row << "," << c;
        }
}

// The export with the variants in rows under their card: each variant row carries every column of
// the variant grid, its colour first, under the grid's titles; read back from the file written.
TEST_F(StockList, VariantRowsUnderTheCardNameTheirColour)
{
    const double shirt = makeCard(QStringLiteral("Tişört"));
    post(shirt, {.miktar = 7,
                 .variant = {.depono = QStringLiteral("MERKEZ"), .renk = QStringLiteral("Kırmızı")}});
    post(shirt, {.miktar = 8, .variant = {.depono = QStringLiteral("ŞUBE"), .renk = QStringLiteral("Mavi")}});
    data().stok().refresh();
    const std::vector<stock::ListColumn> grid{{QStringLiteral("STOKKODU"), QStringLiteral("Stok Kodu")},
                                              {QStringLiteral("CINSI"), QStringLiteral("Cinsi")}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stok.xlsx"));
    stock::writeStockListSheet(path, data(), data().stok(), grid, true, QStringLiteral("STOK LİSTESİ"),
                               QDateTime::currentDateTime());
    const platform::SpreadsheetTable written = platform::readSpreadsheet(path);
    const std::vector<stock::ListColumn> variantColumns = stock::stockListVariantColumns();
    // Columns count from 1, so 0 means the title was not found. The positions are looked up by
    // title, under either the field name or the caption, so the test does not depend on the column
    // order.
    int depot = 0, colour = 0, rest = 0;
    for (int c = 1; c <= int(variantColumns.size()) + 1; ++c) {
        const QString title = written.text(5, c);
        if (title == QStringLiteral("DEPONO") || title == QStringLiteral("Depo"))
            depot = c;
        if (title == QStringLiteral("RENK") || title == QStringLiteral("Renk"))
            colour = c;
        if (title == QStringLiteral("Kalan Miktar"))
            rest = c;
    }
    // These assertions must stop the test, since the reads below use the positions as column
    // numbers.
    ASSERT_GT(colour, 0) << "no colour column: " << written.text(5, 1).toStdString();
    ASSERT_GT(depot, 0);
    ASSERT_GT(rest, 0);
    // The barcode column comes right after the last variant column, which is why the search above
    // also runs to size + 1.
    EXPECT_EQ(written.text(5, int(variantColumns.size()) + 1), QStringLiteral("BARKODU"));
    EXPECT_TRUE(written.text(6, 2).isEmpty()) << "an empty row before the card";
    EXPECT_EQ(written.text(7, 2), QStringLiteral("Tişört"));
    QStringList rows;
    // From row 8 on there are only variant rows. A quantity that is not a number shows up as -1,
    // so it cannot pass for a real value.
    for (int row = 8; row <= written.rowCount(); ++row)
        rows << written.text(row, colour) + QLatin1Char('/') + written.text(row, depot) + QLatin1Char('/')
                + QString::number(written.cell(row, rest).number().value_or(-1));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Kırmızı/MERKEZ/7"), QStringLiteral("Mavi/ŞUBE/8")}));
    // The sheet built in memory says the same.
    const platform::Sheet sheet = stock::stockListSheet(data(), data().stok(), grid, true, QStringLiteral("STOK LİSTESİ"),
                                                        QDateTime::currentDateTime());
    // The column found in the written file is used again here, so the two exports must also agree
    // on where the colour stands.
    EXPECT_EQ(sheet.text(8, colour), QStringLiteral("Kırmızı"));
}

