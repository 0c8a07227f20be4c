// The profit and loss report Tr_karzarar_F: the profit of a line in its three cases, the subtotals
// per profit currency with their words, the calculated fields the list shows, and the rights its
// buttons check.

#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/rights/rights.h"
#include "core/startup/globals.h"
#include "db/query.h"
#include "invoice_fixture.h"
#include "invoices/forms/r_karzarar_U.h"
#include "invoices/invoice_flags.h"
#include "invoices/profit_and_loss.h"
#include "ui/db_grid.h"

namespace kvtest {
namespace {

using invoices::LineProfit;
using invoices::ProfitCard;
using invoices::ProfitLine;

// lineProfit() is called directly with plain values, so no database or screen is involved.
// Purchase and sale are prices per piece and profit covers the whole quantity: 200 for 2 pieces is
// 100 each against 80, so (100 - 80) * 2 = 40.
TEST(ProfitOfALine, TheThreeCasesAndTheirPrices)
{
    const ProfitCard own{.pricesIncludeVat = true, .ownPurchase = 80, .purchaseVat = 20};
    // The own-currency price of 999 is there to be ignored: with foreignPrices set the cost must
    // come from the 8 dollars, and a mix-up would give a figure far off.
    const ProfitCard usd{.foreignPrices = true,
                         .currency = "USD",
                         .pricesIncludeVat = true,
                         .foreignPurchase = 8,
                         .ownPurchase = 999,
                         .purchaseVat = 20};
    const ProfitCard eur{.foreignPrices = true, .currency = "EUR", .pricesIncludeVat = true, .foreignPurchase = 8};
    // Price without VAT, with 50 % discount and 10 % VAT: 100 * 0.5 * 1.1 = 55.
    const ProfitCard withoutVatAndDiscount{.ownPurchase = 100, .purchaseVat = 10, .purchaseDiscount = 50};
    // 2 units, own total 200 with VAT 20 included.
    const ProfitLine sold{.quantity = 2, .vat = 20, .priceIncludesVat = true, .ownTotal = 200};
    ProfitLine discounted = sold;
    discounted.footerDiscount = 10;
    ProfitLine inDollars = sold;
    inDollars.heldInCurrency = true;
    inDollars.currency = "USD";
    inDollars.foreignTotal = 20;
    // It still names dollars and carries a foreign total, but is not held in that currency. The
    // result must therefore be in TL, with the card's 8 dollars converted to 80.
    ProfitLine dollarsHeldInOwn = inDollars;
    dollarsHeldInOwn.heldInCurrency = false;
    const ProfitLine vatExcluded{.quantity = 1, .vat = 18, .priceIncludesVat = false, .ownTotal = 100};
    ProfitLine purchase = sold;
    purchase.sale = false;
    ProfitLine noQuantity = sold;
    noQuantity.quantity = 0;

    struct Case {
        const char* what;
        ProfitLine line;
        std::optional<ProfitCard> card;
        bool withoutVat;
        std::optional<LineProfit> want;
    };
    // Some figures worked out: a 10 % footer discount turns 200 into 180, so 90 a piece and (90 -
    // 80) * 2 = 20. Held in dollars, 20 / 2 = 10 against 8 gives 4 USD. Price without VAT, 100 *
    // 1.18 = 118 less 55 gives 63. Leaving VAT out divides all three amounts by 1.2. An empty want
    // means that no profit may be returned at all, which is not the same as a profit of 0.
    const Case cases[] = {
        {"own currency", sold, own, false, LineProfit{80, 100, 40, "TL"}},
        {"own currency without VAT", sold, own, true, LineProfit{80 / 1.2, 100 / 1.2, 40 / 1.2 * 2 / 2, "TL"}},
        {"footer discount of the invoice", discounted, own, false, LineProfit{80, 90, 20, "TL"}},
        {"same foreign currency", inDollars, usd, false, LineProfit{8, 10, 4, "USD"}},
        {"converted at today's selling rate", sold, usd, false, LineProfit{80, 100, 40, "TL"}},
        {"priced in dollars but held in own currency: converted", dollarsHeldInOwn, usd, false,
         LineProfit{80, 100, 40, "TL"}},
        {"a currency without a rate buys at 0", sold, eur, false, LineProfit{0, 100, 200, "TL"}},
        {"card without VAT and with a purchase discount", vatExcluded, withoutVatAndDiscount, false,
         LineProfit{55, 118, 63, "TL"}},
        {"a purchase line has no profit", purchase, own, false, std::nullopt},
        {"quantity 0 has no profit", noQuantity, own, false, std::nullopt},
        {"a card that is gone", sold, std::nullopt, false, std::nullopt},
    };
    // USD sells at 10 and any other symbol has rate 0, which is why the EUR card is expected to
    // cost 0 and the whole sale of 200 becomes profit.
    const auto rate = [](const QString& symbol) { return symbol == "USD" ? 10.0 : 0.0; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto got = invoices::lineProfit(c.line, c.card, {"TL", c.withoutVat}, rate);
        // Stops the test when only one side has a value, so the comparisons further down never
        // read an empty optional.
        ASSERT_EQ(got.has_value(), c.want.has_value());
        if (!got)
            continue;
        EXPECT_NEAR(got->purchase, c.want->purchase, 1e-9);
        EXPECT_NEAR(got->sale, c.want->sale, 1e-9);
        EXPECT_NEAR(got->profit, c.want->profit, 1e-9);
        EXPECT_EQ(got->currency, c.want->currency);
    }
}

TEST(ProfitOfALine, TheWordOfASubtotalRow)
{
    struct Case {
        double alis, satis, amount;
        const char* word;
    };
    // A loss is kept as a positive amount, and the word alone tells the direction. 0.1 + 0.2 is
    // not exactly 0.3 in binary floating point, so "SIFIR" needs a tolerance and not a plain
    // comparison.
    const Case cases[] = {{100, 150, 50, "KAR"},
                          {150, 100, 50, "ZARAR"},
                          {100, 100, 0, "SIFIR"},
                          {0.1 + 0.2, 0.3, 0, "SIFIR"},
                          {0, 0, 0, "SIFIR"}};
    for (const Case& c : cases) {
        invoices::ProfitSubtotal row;
        row.alis = c.alis;
        row.satis = c.satis;
        invoices::settleProfitRow(row);
        EXPECT_NEAR(row.amount, c.amount, 1e-9) << c.alis << " " << c.satis;
        EXPECT_EQ(row.word, c.word) << c.alis << " " << c.satis;
    }
}

class ProfitReport : public InvoiceTest {
protected:
    // The path is set for the whole process, so settings kept in user-scope INI files go to a
    // temporary folder that is removed with the fixture. The member is already constructed when
    // this body runs.
    ProfitReport() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path()); }

    // One row of f_hrkt, written directly and not through an invoice save, so a test decides
    // exactly what the report reads. withVat goes to KDV_DHL_HRC, held to HESAP and symbol to
    // DVZ_SMG; an unset sale flag makes the row a purchase.
    struct LineRow {
        double stokno = 0;
        double fatno = 1;
        double carino = 0;
        bool sale = true;
        double miktar = 1;
        double kpb = 0, dvz = 0, kdv = 0;
        bool withVat = true;
        bool held = false;
        QString symbol = {};
    };
    void addLine(const LineRow& l)
    {
        db::Query q(database(),
                    "INSERT INTO f_hrkt (STOKNO, FATNO, CARINO, FAT_TURU, MIKTAR, KPB_STR_TOP, DVZ_STR_TOP, KDV_YUZDE, "
                    "KDV_DHL_HRC, HESAP, DVZ_SMG, FAT_TAR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '2026-03-02')");
        // The values are bound by position, so this list must stay in the order of the columns
        // above; the date is the only column given as a literal. Nothing is refreshed here, and
        // the tests add their lines before open().
        for (const QVariant& v : QVariantList{l.stokno, l.fatno, l.carino, l.sale, l.miktar, l.kpb, l.dvz, l.kdv,
                                              l.withVat, l.held, l.symbol})
            q.addBindValue(v);
        q.exec();
    }
    // The footer discount is stored only on the header, so a line gets it through its FATNO. The
    // refresh lets the open table see the inserted row.
    void addHeader(double fatno, double footerDiscount)
    {
        db::Query q(database(), "INSERT INTO fatura (AUTO_FATNO, FAT_ALTI_ISK_YUZDE, FAT_TURU) VALUES (?, ?, 1)");
        q.addBindValue(fatno);
        q.addBindValue(footerDiscount);
        q.exec();
        data().fatura().refresh();
    }

    // TL: 2 sold for 200 against a cost of 80 each, and 1 for 100 less the invoice's 10 % footer
    // discount against 80: cost 240, value 290, profit 50. USD (held in dollars, the card priced in
    // dollars): 2 for $20 and 1 for $2 against $8 each: cost 24, value 22, loss 2. A purchase line
    // adds nothing.
    void addFixture()
    {
        addCurrency("USD");
        addRate("USD", QDate::currentDate().addDays(-1), QTime(9, 0), 9, 10);
        plain = addCard(Card{.name = "Kalem", .kpbAlis = 80});
        dollars = addCard(Card{.name = "Defter", .currency = "USD", .dovizAlis = 8});
        addHeader(1, 0);
        addHeader(2, 10);
        const double account = addAccount("Firma");
        addLine({.stokno = plain, .fatno = 1, .carino = account, .miktar = 2, .kpb = 200, .kdv = 20});
        addLine({.stokno = plain, .fatno = 2, .miktar = 1, .kpb = 100, .kdv = 20}); // 90 after the discount
        addLine({.stokno = dollars, .fatno = 1, .miktar = 2, .dvz = 20, .kdv = 20, .held = true, .symbol = "USD"});
        addLine({.stokno = dollars, .fatno = 1, .miktar = 1, .dvz = 2, .kdv = 20, .held = true, .symbol = "USD"});
        addLine({.stokno = plain, .fatno = 1, .sale = false, .miktar = 5, .kpb = 400, .kdv = 20});
    }

    // The report gets the hooks when it is built, so a test fills them in before calling this. The
    // caller owns the form.
    std::unique_ptr<Tr_karzarar_F> open()
    {
        auto s = std::make_unique<Tr_karzarar_F>(data(), hooks);
        s->show();
        return s;
    }

    QTemporaryDir layouts;
    double plain = 0, dollars = 0;
    Tr_karzarar_F::Hooks hooks;
};

TEST_F(ProfitReport, SubtotalsPerProfitCurrencyWithTheirWords)
{
    addFixture();
    auto s = open();
    // Five lines were added, but the report opens with the sales side chosen, so the purchase is
    // not counted.
    EXPECT_EQ(s->statusText(0), "Listelenen Kayıt Sayısı = 4"); // TÜMÜ: the sales lines
    db::Table& totals = data().rfh_tmp();
    struct Want {
        const char* hesap;
        double alis, satis, amount;
        const char* word;
    };
    // TL: 3 pieces at 80 cost 240 and bring 200 + 90. USD: 3 pieces at 8 cost 24 and bring 20 + 2,
    // and the amount is 2, not -2. The rows are compared in this order, TL first.
    const Want want[] = {{"TL", 240, 290, 50, "KAR"}, {"USD", 24, 22, 2, "ZARAR"}};
    ASSERT_EQ(totals.recordCount(), 2);
    totals.first();
    for (const Want& w : want) {
        SCOPED_TRACE(w.hesap);
        EXPECT_EQ(totals.fieldByName("HESAP").asString(), w.hesap);
        EXPECT_NEAR(totals.fieldByName("ALIS_TUTARLARI_TOPLAMI").asFloat(), w.alis, 1e-9);
        EXPECT_NEAR(totals.fieldByName("SATIS_TUTARLARI_TOPLAMI").asFloat(), w.satis, 1e-9);
        EXPECT_NEAR(totals.fieldByName("NUMBER1").asFloat(), w.amount, 1e-9);
        EXPECT_EQ(totals.fieldByName("ALPHA1").asString(), w.word);
        totals.next();
    }
}

TEST_F(ProfitReport, TheListShowsEachLinesProfitAndPurchasesWithout)
{
    addFixture();
    auto s = open();
    db::Table& lines = data().f_hrkt6();
    // Invoice 2 has a single line, the one with the footer discount: 100 less 10 % is 90, and 90 -
    // 80 leaves 10.
    lines.locate("FATNO;MIKTAR", {2.0, 1.0});
    EXPECT_NEAR(lines.fieldByName("ALIS_MALIYET").asFloat(), 80, 1e-9);
    EXPECT_NEAR(lines.fieldByName("SATIS_MALIYET").asFloat(), 90, 1e-9);
    EXPECT_NEAR(lines.fieldByName("KARTUTARI").asFloat(), 10, 1e-9);
    EXPECT_EQ(lines.fieldByName("KARPARABIRIMI").asString(), "TL");
    EXPECT_NEAR(lines.fieldByName("FAT_ALTI_ISK_YUZDE").asFloat(), 10, 1e-9);

    // Without "Fatura Türü" the purchase line is listed too, without a profit, and its row has no
    // symbol.
    s->combo("ComboBox_fat_turu")->setEditText(QString());
    // Emptying the box does not filter by itself; the list follows only when the filter is
    // applied.
    s->filterClicked();
    EXPECT_EQ(s->statusText(0), "Listelenen Kayıt Sayısı = 5");
    ASSERT_TRUE(lines.locate("FAT_TURU", {false}));
    // The fields must be null and not 0, since a 0 would look like a line sold without any gain.
    EXPECT_TRUE(lines.fieldByName("ALIS_MALIYET").isNull());
    EXPECT_TRUE(lines.fieldByName("KARPARABIRIMI").isNull());
    db::Table& totals = data().rfh_tmp();
    // Lines without a profit get a subtotal row of their own, last in the table, with an empty
    // symbol and zero totals, so TL and USD are not affected by the purchase.
    ASSERT_EQ(totals.recordCount(), 3);
    totals.last();
    EXPECT_EQ(totals.fieldByName("HESAP").asString(), "");
    EXPECT_EQ(totals.fieldByName("ALPHA1").asString(), "SIFIR");
    EXPECT_DOUBLE_EQ(totals.fieldByName("ALIS_TUTARLARI_TOPLAMI").asFloat(), 0);

    // TÜMÜ lists the sales lines again.
    s->showAll();
    EXPECT_EQ(s->combo("ComboBox_fat_turu")->currentText(), "Satış");
    EXPECT_EQ(s->statusText(0), "Listelenen Kayıt Sayısı = 4");
    // The list goes to a spreadsheet; the report has no print layout, so "Yazdır" does nothing.
    EXPECT_TRUE(s->exportButton()->isEnabled());
    EXPECT_FALSE(s->printButton()->isEnabled());

    // Closed, the view computes nothing.
    s->close();
    // Destroying the form must also close the view and clear the screen's shown flag.
    s.reset();
    EXPECT_FALSE(data().f_hrkt6().isActive());
    EXPECT_FALSE(ui::isShown(invoices::r_karzarar_F_ekrani));
}

TEST_F(ProfitReport, WithoutVatTheTitlesAndFiguresLoseIt)
{
    // Set before the report is opened, as both the column titles and the figures are read from the
    // freshly opened form.
    setCompany("LOGICAL16", true);
    addCurrency("USD");
    plain = addCard(Card{.name = "Kalem", .kpbAlis = 80, .aKdv = 20.0});
    addHeader(1, 0);
    addLine({.stokno = plain, .fatno = 1, .miktar = 2, .kpb = 200, .kdv = 20});
    auto s = open();
    db::Table& totals = data().rfh_tmp();
    totals.first();
    // Two pieces at 80 are 160 with 20 % VAT, about 133.33 without; the sale falls from 200 to
    // about 166.67 and the profit from 40 to about 33.33.
    EXPECT_NEAR(totals.fieldByName("ALIS_TUTARLARI_TOPLAMI").asFloat(), 160 / 1.2, 1e-9);
    EXPECT_NEAR(totals.fieldByName("SATIS_TUTARLARI_TOPLAMI").asFloat(), 200 / 1.2, 1e-9);
    EXPECT_NEAR(totals.fieldByName("NUMBER1").asFloat(), 40 / 1.2, 1e-9);
    const auto& columns = s->grid()->columns();
    // Finds a title by field name, so the order of the columns does not matter. An unknown field
    // gives an empty string, which fails the comparison.
    const auto title = [&](const char* field) {
        for (const ui::GridColumn& c : columns)
            if (c.field == field)
                return c.title;
        return QString();
    };
    EXPECT_EQ(title("ALIS_MALIYET"), "Alış (Kdv Hariç)");
    EXPECT_EQ(title("KARTUTARI"), "Kar Tutarı (Kdv Hariç)");
}

TEST_F(ProfitReport, TheButtonsCheckTheRightsOfTheScreensTheyOpen)
{
    addFixture();
    int accountCards = 0, stockCards = 0;
    // The hooks only count, so a click can be checked without opening the other screens.
    hooks.accountCard = [&] { ++accountCards; };
    hooks.stockCard = [&] { ++stockCards; };
    struct Case {
        const char* what;
        bool stockButton; // else the account card button
        QStringList rights;
        const char* refusal; // nullptr: the card opens
    };
    const Case cases[] = {
        {"stock card without S_G", true, {"C_G", "F_G"}, "Stok Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz."},
        {"stock card with S_G", true, {"S_G"}, nullptr},
        {"account card without C_G", false, {"S_G", "F_G"}, "Cari Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz."},
        {"account card with C_G", false, {"C_G"}, nullptr},
    };
    auto s = open();
    // The invoice button takes its invoice from the current line, so the cursor is put on a known
    // one.
    data().f_hrkt6().first();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scope lasts for one pass and grants only the listed rights. The refused cases hold
        // other menu rights, which shows that the button asks for its own.
        const core::RightsScope rights([&](const QString& r) { return c.rights.contains(r); });
        accountCards = stockCards = 0;
        if (c.refusal)
            boxes->expectMessage(ui::Answer::Ok, {.title = "YETKİNİZ YOK!", .text = c.refusal});
        (c.stockButton ? s->stockButton() : s->accountButton())->click();
        // The counters were set back to 0 for this pass, so a refused click must leave 0 and an
        // allowed one exactly 1.
        EXPECT_EQ(c.stockButton ? stockCards : accountCards, c.refusal ? 0 : 1);
    }

    // The invoice needs the invoice menu's right of the line's side.
    {
        // The current line is a sale, so the right to purchase invoices is not enough. The refusal
        // must also leave the report open.
        const core::RightsScope rights([](const QString& r) { return r == "alis_faturasi"; });
        boxes->expectMessage(
            ui::Answer::Ok,
            {.title = "YETKİNİZ YOK!", .text = "Fatura Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz."});
        s->invoiceButton()->click();
        EXPECT_TRUE(s->isVisible());
    }
    const core::RightsScope rights([](const QString& r) { return r == "satis_faturasi"; });
    // Read before the click, because the report closes on success and its view can no longer be
    // relied on.
    const double fatno = data().f_hrkt6().fieldByName("FATNO").asFloat();
    s->invoiceButton()->click();
    // The report does not open the invoice itself: it leaves a code for the side and the invoice's
    // key in handOff() and closes, and the form object must live on long enough for these to be
    // read.
    EXPECT_EQ(s->handOff().code, core::InvoiceHandOff::SalesInvoice);
    EXPECT_DOUBLE_EQ(s->handOff().request.invoice, fatno);
    EXPECT_FALSE(s->isVisible());
}

} // namespace
} // namespace kvtest
