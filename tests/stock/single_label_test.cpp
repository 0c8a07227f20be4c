// "Tekli Barkod Yazdır" after the finder: the label row of one stock or of its picked variant, found
// again on a second run, and the label flags and group cleared however it ends.

#include <QDate>
#include <gtest/gtest.h>
#include <stdexcept>

#include "core/data/active_company.h"
#include "core/data/table_groups.h"
#include "db/table.h"
#include "labels/label_state.h"
#include "stock/label_transfer.h"
#include "stock/single_label.h"
#include "stock/stock_state.h"
#include "stock/variant_picker.h"
#include "stock_test_support.h"

namespace {

using platform::appState;

// Runs writeSingleLabel on cards, variant rows and barcodes made in the test database, then reads
// the barbilgi rows it left back with plain SQL. A test builds a card first, then its variant
// rows, then its barcodes, since a barcode may need the key of a variant row. The picker and the
// label card are replaced by the two callbacks of SingleLabelSteps, so a test can choose the
// variant, look at the label tables while the card is up, or make that step fail. Whatever happens
// in the callbacks, the label group has to be inactive once the call is over. One test also runs
// the bulk transfer over the same cards to hold both paths to the same texts.
class SingleLabel : public kvtest::StockTest {
protected:
    // The expected price texts end in "TL" because of this symbol. The update goes past the i_ayar
    // table held by data(), so that table is refreshed before the code under test reads it.
    SingleLabel()
    {
        db::Query own(database(), QStringLiteral("UPDATE i_ayar SET KPBSIMGE = 'TL'"));
        own.exec();
        data().i_ayar().refresh();
    }
    // Makes a card with three prices in the own currency and returns its AUTO_STOKNO. The edit
    // goes to the current row of stok, so it relies on makeCard leaving the table on the new card.
    // GRUBU is written by SQL after the post, and the last refresh brings it into the open table.
    double card(const QString& name, double purchase, double sale1, double sale2)
    {
        const double k = makeCard(name);
        db::Table& c = data().stok();
        c.edit();
        c.fieldByName("KPB_ALIS").setAsFloat(purchase);
        c.fieldByName("KPB_SATIS_1").setAsFloat(sale1);
        c.fieldByName("KPB_SATIS_2").setAsFloat(sale2);
        c.post();
        db::Query group(database(), QStringLiteral("UPDATE stok SET GRUBU = 'Giyim' WHERE AUTO_STOKNO = ?"));
        group.addBindValue(k);
        group.exec();
        c.refresh();
        return k;
    }
    // Ties a number to a card. A variantRow of -1 marks the general barcode of the whole card;
    // otherwise it is the AUTO_SH_AYRINTINO that variant() returned.
    void barcode(double stockNo, const QString& number, qint64 variantRow)
    {
        db::Query q(database(),
                    QStringLiteral("INSERT INTO s_barkod (BARKOD_STOKNO, BARKOD_NUMARASI, NUMBER1) VALUES (?, ?, ?)"));
        q.addBindValue(stockNo);
        q.addBindValue(number);
        q.addBindValue(variantRow);
        q.exec();
    }
    // A variant row of the card with `left` in it.
    qint64 variant(double stockNo, const QString& colour, const QString& size, double left)
    {
        kvtest::Movement in;
        in.miktar = left;
        in.variant.renk = colour;
        in.variant.bedenno = size;
        post(stockNo, in);
        // The row is found by card and colour alone, so two variants of one card need different
        // colours or the key may be that of the wrong one.
        return qint64(scalar(QStringLiteral("SELECT AUTO_SH_AYRINTINO FROM sh_bky WHERE STOKNO = ? AND RENK = ?"),
                             {stockNo, colour}));
    }
    // The column name is pasted into the SQL because a placeholder can stand for a value but not
    // for a column. A missing row gives "<no row>", so it can't pass for a row whose text is
    // empty.
    QString text(const QString& field, qint64 key)
    {
        db::Query q(database(), QStringLiteral("SELECT %1 FROM barbilgi WHERE AUTO_BARBILGI_NO = ?").arg(field));
        q.addBindValue(key);
        q.open();
        return q.isEmpty() ? QStringLiteral("<no row>") : q.field(0).asString();
    }
};

TEST_F(SingleLabel, WritesTheStockOrItsPickedVariantOnceWithItsTexts)
{
    // The label takes the company's web address as its tenth text. The active company has to be
    // located first, since the edit changes whichever row isyeri stands on.
    db::Table& company = data().isyeri();
    ASSERT_TRUE(core::locateActiveCompany(data()));
    company.edit();
    company.fieldByName("WEB").setAsString(QStringLiteral("www.deneme.com.tr"));
    company.post();

    const double single = card(QStringLiteral("Tek Gömlek"), 10, 12.5, 13);
    variant(single, QStringLiteral("Beyaz"), QStringLiteral("M"), 4);
    barcode(single, QStringLiteral("8690001"), -1);

    const double shirt = card(QStringLiteral("Renkli Gömlek"), 20, 30, 31.75);
    const qint64 red = variant(shirt, QStringLiteral("Kırmızı"), QStringLiteral("L"), 5);
    const qint64 blue = variant(shirt, QStringLiteral("Mavi"), QStringLiteral("S"), 0.4);
    const qint64 green = variant(shirt, QStringLiteral("Yeşil"), QStringLiteral("XL"), 7.6);
    // The shirt has a general barcode and one for the red variant. Blue and green have none of
    // their own, so their labels must fall back to 8690002.
    barcode(shirt, QStringLiteral("8690002"), -1);
    barcode(shirt, QStringLiteral("8690099"), red);

    const double bare = card(QStringLiteral("Barkodsuz"), 1, 2, 3);

    struct Case {
        const char* name;
        double stock;
        qint64 pick; // the variant row the picker takes; 0 closes it without a choice
        bool pickerShown;
        // Expected NUMBER9: the variant row's key, or -1 when the label stands for the card
        // itself.
        qint64 number9;
        // For a variant, copies is the quantity left as a whole number: 7.6 gives 8, while 0.4
        // would round to 0 and still has to give 1. A label of the card itself leaves it empty.
        QString numarasi, line8, copies;
    };
    const Case cases[] = {
        {"one variant row: the stock's label, no picker", single, 0, false, -1, "8690001", "", ""},
        {"a picked variant with 5 left", shirt, red, true, red, "8690099", "Kırmızı L", "5"},
        {"the same again edits the same row", shirt, red, true, red, "8690099", "Kırmızı L", "5"},
        {"0.4 left prints one", shirt, blue, true, blue, "8690002", "Mavi S", "1"},
        {"7.6 left prints eight", shirt, green, true, green, "8690002", "Yeşil XL", "8"},
        {"the picker closed without a choice: the stock's label", shirt, 0, true, -1, "8690002", "", ""},
        {"no barcode and no variant rows: an empty number", bare, 0, false, -1, "", "", ""},
    };
    // Keeps the key first written for each pair of card and NUMBER9. try_emplace leaves an
    // existing entry alone, so the repeated red case is compared with the key of its first run and
    // fails if a second row was added.
    std::map<std::pair<double, qint64>, qint64> firstKey;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool pickerShown = false;
        stock::SingleLabelSteps steps;
        steps.pickVariant = [&]() -> std::optional<stock::LabelVariant> {
            pickerShown = true;
            if (c.pick == 0)
                return std::nullopt;
            // takeLabelVariant is given no key, so the choice is made by placing sh_bky on the
            // wanted row, as a user's selection in the picker would.
            EXPECT_TRUE(data().sh_bky().locate(QStringLiteral("AUTO_SH_AYRINTINO"), {double(c.pick)}));
            // The message box has to be scripted before the variant is taken. Red has its own
            // 8690099 and no message is expected for it.
            if (c.pick == blue || c.pick == green)
                boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Bilgi")}); // the general barcode instead
            return stock::takeLabelVariant(data());
        };
        qint64 shownOn = 0;
        steps.showLabelCard = [&](qint64 labelNo) {
            shownOn = labelNo;
            // The label table must still be open while the card shows; the check after the call
            // wants it closed.
            EXPECT_TRUE(data().bar_bilgi().isActive());
        };
        const qint64 key = stock::writeSingleLabel(data(), c.stock, steps);
        ASSERT_GT(key, 0);
        EXPECT_EQ(shownOn, key) << "the card opens on the row written";
        EXPECT_EQ(pickerShown, c.pickerShown);
        const auto [known, added] = firstKey.try_emplace({c.stock, c.number9}, key);
        EXPECT_EQ(known->second, key) << "a second run finds its row again";
        EXPECT_EQ(text("NUMBER10", key), QString::number(c.stock));
        EXPECT_EQ(text("NUMBER9", key), QString::number(c.number9));
        EXPECT_EQ(text("Numarasi", key), c.numarasi);
        EXPECT_EQ(text("YAZI_METNI_8", key), c.line8);
        EXPECT_EQ(text("BASKI_ADEDI", key), c.copies);
        EXPECT_EQ(text("YAZI_METNI_1", key), QStringLiteral("Deneme İşyeri"));
        EXPECT_EQ(text("YAZI_METNI_10", key), QStringLiteral("www.deneme.com.tr"));
        EXPECT_FALSE(data().bar_bilgi().isActive()) << "the label group is closed";
    }
    // Seven runs leave six rows: the red variant ran twice on one row, and the shirt has a fourth
    // label of its own from the run where the picker was closed.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM barbilgi")), 6);

    const qint64 shirtLabel = firstKey.at({shirt, red});
    EXPECT_EQ(text("YAZI_METNI_2", shirtLabel), QStringLiteral("Renkli Gömlek"));
    EXPECT_EQ(text("YAZI_METNI_3", shirtLabel), QStringLiteral("30,00 TL"));
    EXPECT_EQ(text("YAZI_METNI_4", shirtLabel), QStringLiteral("31,75 TL"));
    EXPECT_EQ(text("YAZI_METNI_5", shirtLabel), QStringLiteral("Renkli Gömlek"));
    EXPECT_EQ(text("YAZI_METNI_6", shirtLabel), QStringLiteral("Giyim"));
    // The purchase price of 20 is printed behind a "#" and without the currency symbol, unlike the
    // sale prices above.
    EXPECT_EQ(text("YAZI_METNI_9", shirtLabel), QStringLiteral("#20,00"));
}

TEST_F(SingleLabel, ACardPricedInACurrencyShowsItsSymbolAndTheMarkedPurchasePrice)
{
    addCurrency(QStringLiteral("USD"));
    // The own-currency prices are all 0, so the amounts expected below can come from the DOVIZ
    // fields alone.
    const double k = card(QStringLiteral("İthal Saat"), 0, 0, 0);
    db::Table& c = data().stok();
    c.edit();
    c.fieldByName("DOVIZFIYATLARINI_KULLAN").setAsBoolean(true);
    c.fieldByName("DOVIZ_PARASIMGE").setAsString(QStringLiteral("USD"));
    c.fieldByName("DOVIZ_ALIS").setAsFloat(40.5);
    c.fieldByName("DOVIZ_SATIS_1").setAsFloat(55);
    c.fieldByName("DOVIZ_SATIS_2").setAsFloat(60.25);
    c.post();
    // Both steps are left empty. The card has no variant rows, so no picker is needed, and the row
    // is written even with no label card to show.
    const qint64 key = stock::writeSingleLabel(data(), k, {});
    EXPECT_EQ(text("YAZI_METNI_3", key), QStringLiteral("55,00 USD"));
    EXPECT_EQ(text("YAZI_METNI_4", key), QStringLiteral("60,25 USD"));
    EXPECT_EQ(text("YAZI_METNI_9", key), QStringLiteral("#D40,50"));
}

// The prices go onto the label as stored, as the stock card shows them (its own decimals, two by
// default): VAT is never added, and a zero or empty price gives its text too.
TEST_F(SingleLabel, ThePricesAreTheStoredOnesAsTheCardShowsThemAndAZeroPriceIsWritten)
{
    addCurrency(QStringLiteral("USD"));
    // The label and the stock list's transfer write the same texts: both are checked on each card.
    struct Case {
        const char* name;
        bool vatIncluded;
        QVariant vat; // S_KDV; invalid: empty
        double sale1, sale2; // sale2 0: empty
        const char* currency; // nullptr: the own currency
        const char *text3, *text4;
    };
    // With 18 percent VAT excluded, a price of 100 stays "100,00 TL" and does not become 118.
    // 33.333 is cut to two decimals as "33,33 TL", and an empty second price reads "0,00 TL".
    const Case cases[] = {
        {"VAT included", true, 18, 100, 120, nullptr, "100,00 TL", "120,00 TL"},
        {"VAT excluded: no VAT added", false, 18, 100, 50.5, nullptr, "100,00 TL", "50,50 TL"},
        {"more decimals than shown", false, 20, 33.333, 0, nullptr, "33,33 TL", "0,00 TL"},
        {"a price over a thousand", true, 18, 1249.9, 0, nullptr, "1.249,90 TL", "0,00 TL"},
        {"VAT excluded without a rate", false, QVariant(), 50, 0, nullptr, "50,00 TL", "0,00 TL"},
        {"a currency price, VAT excluded", false, 10, 55, 60.25, "USD", "55,00 USD", "60,25 USD"},
        {"a currency price, no second price", true, 10, 55, 0, "USD", "55,00 USD", "0,00 USD"},
    };
    std::vector<QVariant> keys;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double k = card(QString::fromUtf8(c.name), 1, 0, 0);
        keys.push_back(k);
        // Chooses the column prefix, so a currency case fills DOVIZ_SATIS_1 and DOVIZ_SATIS_2
        // while the own-currency prices stay at the 0 given to card().
        const QString sale = c.currency ? QStringLiteral("DOVIZ") : QStringLiteral("KPB");
        // An empty rate or second price is bound as a null of type double, so the column really
        // holds null and not 0.
        updateCard(k,
                   QStringLiteral("FIYATLARA_KDV_DHL_HRC = ?, S_KDV = ?, DOVIZFIYATLARINI_KULLAN = ?, "
                                  "DOVIZ_PARASIMGE = ?, %1_SATIS_1 = ?, %1_SATIS_2 = ?")
                       .arg(sale),
                   {c.vatIncluded, c.vat.isValid() ? c.vat : QVariant(QMetaType(QMetaType::Double)),
                    c.currency != nullptr, c.currency ? QString::fromUtf8(c.currency) : QString(), c.sale1,
                    c.sale2 == 0 ? QVariant(QMetaType(QMetaType::Double)) : QVariant(c.sale2)});
        const qint64 key = stock::writeSingleLabel(data(), k, {});
        EXPECT_EQ(text("YAZI_METNI_3", key), QString::fromUtf8(c.text3));
        EXPECT_EQ(text("YAZI_METNI_4", key), QString::fromUtf8(c.text4));
    }
    // The single label runs have closed the label group, so it is opened again for the transfer.
    core::modul_tablolarini_ac(data(), QString::fromLatin1(core::kGroupLabels));
    // Spoils the texts the first half wrote. Without this the checks below would pass even if the
    // transfer changed nothing.
    db::Query clear(database(), QStringLiteral("UPDATE barbilgi SET YAZI_METNI_3 = 'x', YAZI_METNI_4 = 'x'"));
    clear.exec();
    const stock::BulkResult result = stock::transferToLabels(data(), data().stok(), keys, false);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // keys was filled in the order of cases, so index i names the same card in both. NUMBER9 =
        // -1 picks the label of the card itself.
        const qint64 key = qint64(scalar(
            QStringLiteral("SELECT AUTO_BARBILGI_NO FROM barbilgi WHERE NUMBER10 = ? AND NUMBER9 = -1"), {keys[i]}));
        EXPECT_EQ(text("YAZI_METNI_3", key), QString::fromUtf8(cases[i].text3));
        EXPECT_EQ(text("YAZI_METNI_4", key), QString::fromUtf8(cases[i].text4));
    }
}

TEST_F(SingleLabel, AFailingLabelCardStillClearsTheFlagsAndClosesTheGroup)
{
    // Two variant rows are needed here: with a single one the picker would not be called and its
    // callback would go untested.
    const double shirt = card(QStringLiteral("Gömlek"), 1, 2, 3);
    const qint64 red = variant(shirt, QStringLiteral("Kırmızı"), QStringLiteral("L"), 2);
    variant(shirt, QStringLiteral("Mavi"), QStringLiteral("S"), 3);
    stock::SingleLabelSteps steps;
    steps.pickVariant = [&] {
        EXPECT_TRUE(data().sh_bky().locate(QStringLiteral("AUTO_SH_AYRINTINO"), {double(red)}));
        boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Bilgi")}); // no barcode at all
        return std::optional<stock::LabelVariant>(stock::takeLabelVariant(data()));
    };
    steps.showLabelCard = [](qint64) { throw std::runtime_error("label card failed"); };
    // The exception has to reach the caller unchanged, and the group must be closed on the way
    // out. The posted row is not taken back, so it is still counted below.
    EXPECT_THROW(stock::writeSingleLabel(data(), shirt, steps), std::runtime_error);
    EXPECT_FALSE(data().bar_bilgi().isActive());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM barbilgi WHERE NUMBER9 = ?"), {double(red)}), 1)
        << "the row was posted before the card";
}

} // namespace
