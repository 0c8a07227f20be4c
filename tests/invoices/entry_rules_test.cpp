// What the invoice rules refuse or read on entry and what a save then posts: VAT rates and
// discounts outside their ranges (a negative line discount is a surcharge), the forms of the withholding rate, a line with a negative quantity, and
// lines pasted into an invoice at another rate or currency (each priced again, then saved through
// the save engine with its movements).

#include <cmath>

#include "core/record_guard/record_clipboard.h"
#include "db/errors.h"
#include "invoice_fixture.h"
#include "invoices/buffer_rules.h"
#include "invoices/entry_ranges.h"
#include "invoices/footer_totals.h"
#include "invoices/invoice_editor.h"
#include "invoices/invoice_flags.h"
#include "invoices/line_clipboard.h"
#include "platform/app_state.h"

namespace kvtest {
namespace {

using platform::FlagGuard;

class EntryRules : public InvoiceTest {
protected:
    EntryRules() : editor(data()) { core::recordClipboard().clear(); }
    ~EntryRules() override { core::recordClipboard().clear(); }

    db::Table& header() { return data().f_tmp(); }
    db::Table& lines() { return data().fh_tmp(); }
    double h(const char* field) { return header().fieldByName(QLatin1String(field)).asFloat(); }
    double l(const char* field) { return lines().fieldByName(QLatin1String(field)).asFloat(); }

    // The header priced in `currency` at `rate` (the company follows the selling rate), or in the
    // own currency for an empty symbol.
    void priceIn(const QString& currency, double rate)
    {
        if (currency.isEmpty())
            return;
        header().fieldByName("DVZ_FYTLNDRMS").setAsBoolean(true);
        header().fieldByName("DVZ_SMG").setAsString(currency);
        header().fieldByName("SATIS_KURU").setAsFloat(rate);
        ASSERT_EQ(h("ALIS_KURU"), rate);
    }

    void typeLine(double stokno, const QString& name, double quantity, double price, double discount = 0)
    {
        ASSERT_TRUE(editor.addLine());
        lines().fieldByName("STOKNO").setAsFloat(stokno);
        lines().fieldByName("CINSI").setAsString(name);
        lines().fieldByName("MIKTAR").setAsFloat(quantity);
        lines().fieldByName("ISK_YUZDE").setAsFloat(discount);
        lines().fieldByName("KPB_FIYATI").setAsFloat(price);
        lines().post();
    }

    // A line that took the card's prices in `currency` and is kept in it, priced in that currency.
    void typeForeignLine(double stokno, const QString& name, double quantity, const QString& currency, double price)
    {
        ASSERT_TRUE(editor.addLine());
        lines().fieldByName("STOKNO").setAsFloat(stokno);
        lines().fieldByName("CINSI").setAsString(name);
        lines().fieldByName("DOVIZFIYATLARINI_KULLAN").setAsBoolean(true);
        lines().fieldByName("STOK_DOVIZ_PARASIMGE").setAsString(currency);
        lines().fieldByName("ISLEM").setAsBoolean(false);
        lines().fieldByName("HESAP").setAsBoolean(true);
        lines().fieldByName("MIKTAR").setAsFloat(quantity);
        lines().fieldByName("DVZ_FIYATI").setAsFloat(price);
        lines().post();
    }

    bool locateLine(const QString& name) { return lines().locate("CINSI", {name}); }

    double lastInvoice() { return scalar("SELECT MAX(AUTO_FATNO) FROM fatura"); }
    // A value of the saved line or of its stock movement, by the line's description.
    double savedLine(double fatno, const QString& name, const char* column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM f_hrkt WHERE FATNO = ? AND CINSI = ?").arg(QLatin1String(column)),
                      {fatno, name});
    }
    double movement(double fatno, const QString& name, const char* column)
    {
        return scalar(QStringLiteral("SELECT s.%1 FROM f_hrkt f JOIN s_hrkt s ON s.FAT_HAREKETIYSE_AUTO_FHNO = "
                                     "f.AUTO_FHNO AND s.ISLENDIGI_YER = 'F' WHERE f.FATNO = ? AND f.CINSI = ?")
                          .arg(QLatin1String(column)),
                      {fatno, name});
    }
    double debit(double fatno)
    {
        return scalar("SELECT KPB_TUTAR FROM c_hrkt WHERE FATURAYSA_AUTO_FATNO = ? AND TUTAR_TUR = 1", {fatno});
    }

    kvtest::InvoiceScreenShown salesScreen{invoices::Side::Sales};
    invoices::InvoiceEditor editor;
};

TEST_F(EntryRules, RatesAndDiscountsOutsideZeroToHundredAreRefusedAndTheFieldKeepsItsValue)
{
    const double vida = addCard("Vida");
    ASSERT_TRUE(editor.startNew());
    typeLine(vida, "Vida", 1, 100, 10);
    ASSERT_TRUE(locateLine("Vida"));
    struct Case {
        bool onLine;
        const char* field;
        const char* caption;
        double value;
        bool refused;
    };
    const Case cases[] = {
        {true, "ISK_YUZDE", "İsk.%", 150, true},
        {true, "ISK_YUZDE", "İsk.%", 100.5, true},
        {true, "ISK_YUZDE", "İsk.%", -5, false},
        {true, "ISK_YUZDE", "İsk.%", -150, false},
        {true, "ISK_YUZDE", "İsk.%", 100, false},
        {true, "ISK_YUZDE", "İsk.%", 0, false},
        {true, "ISK_YUZDE", "İsk.%", 12.5, false},
        {true, "KDV_YUZDE", "Kdv.%", 118, true},
        {true, "KDV_YUZDE", "Kdv.%", -1, true},
        {true, "KDV_YUZDE", "Kdv.%", 0, false},
        {true, "KDV_YUZDE", "Kdv.%", 100, false},
        {false, "STNDRT_KDV", "Standart Kdv %", 180, true},
        {false, "STNDRT_KDV", "Standart Kdv %", 20, false},
        {false, "STNDRT_URUN_ISK", "Standart Ürün İskontosu %", 101, true},
        {false, "FAT_ALTI_ISK_YUZDE", "Fatura Altı İskonto %", 150, true},
        {false, "FAT_ALTI_ISK_YUZDE", "Fatura Altı İskonto %", -10, true},
        {false, "FAT_ALTI_ISK_YUZDE", "Fatura Altı İskonto %", 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value));
        db::Table& view = c.onLine ? lines() : header();
        db::Field& f = view.fieldByName(QLatin1String(c.field));
        if (c.onLine)
            invoices::editCurrentLine(data());
        const double before = f.asFloat();
        const double total = h("KPB_GENTOP");
        if (c.refused) {
            const QString caption = QString::fromUtf8(c.caption);
            boxes->expectMessage(ui::Answer::Ok,
                                 {.title = "Uyarı",
                                  .text = QLatin1String(c.field) == QLatin1String("ISK_YUZDE")
                                      ? *invoices::lineDiscountRefusal(caption, c.value)
                                      : *invoices::percentRefusal(caption, c.value)});
            EXPECT_THROW(f.setAsString(invoices::rateText(c.value)), db::Abort);
            EXPECT_EQ(f.asFloat(), before) << "the field keeps what it held";
            EXPECT_EQ(h("KPB_GENTOP"), total);
        } else {
            f.setAsFloat(c.value);
            EXPECT_EQ(f.asFloat(), c.value);
        }
        EXPECT_EQ(boxes->pending(), 0u);
    }
    ASSERT_TRUE(editor.cancel());

    // A footer discount amount counts as the percentage it makes of its base.
    ASSERT_TRUE(editor.startNew());
    typeLine(vida, "Vida", 1, 100);
    header().fieldByName("FAT_ALTI_ISK").setAsBoolean(true);
    ASSERT_EQ(h("KPB_ARATOPLAM"), 100);
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Uyarı", .text = *invoices::percentRefusal("Fatura Altı İskonto %", 150)});
    EXPECT_THROW(header().fieldByName("KPB_FATALTIISK").setAsFloat(150), db::Abort);
    header().fieldByName("KPB_FATALTIISK").setAsFloat(100);
    EXPECT_EQ(h("FAT_ALTI_ISK_YUZDE"), 100);
    EXPECT_EQ(h("KPB_GENTOP"), 0) << "a whole discount, never a credit";
    ASSERT_TRUE(editor.cancel());
}

// A negative line discount is a surcharge of that rate, in the line, the totals and the saved
// invoice with its movements (hand arithmetic: 3 × 10 = 30 gross).
TEST_F(EntryRules, ANegativeLineDiscountIsASurcharge)
{
    const double account = addAccount("Ali Bakkal");
    const double vida = addCard("Vida");
    struct Case {
        double discount;
        double net;   // KPB_STR_TOP
        double total; // KPB_GENTOP, VAT included: what the line comes to, with its surcharge
    };
    const Case cases[] = {{-10, 33, 33}, {-100, 60, 60}, {10, 27, 27}, {0, 30, 30}, {100, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.discount);
        ASSERT_TRUE(editor.startNew());
        putAccount(account);
        typeLine(vida, "Vida", 3, 10, c.discount);
        ASSERT_TRUE(locateLine("Vida"));
        EXPECT_NEAR(l("KPB_TUTARI"), 30, 1e-9);
        EXPECT_NEAR(l("KPB_STR_TOP"), c.net, 1e-9);
        EXPECT_NEAR(h("KPB_GENTOP"), c.total, 1e-9);
        ASSERT_TRUE(editor.save());
        const double fatno = lastInvoice();
        EXPECT_NEAR(savedLine(fatno, "Vida", "ISK_YUZDE"), c.discount, 1e-9);
        EXPECT_NEAR(savedLine(fatno, "Vida", "KPB_STR_TOP"), c.net, 1e-9);
        EXPECT_NEAR(scalar("SELECT KPB_GENTOP FROM fatura WHERE AUTO_FATNO = ?", {fatno}), c.total, 1e-9);
        EXPECT_NEAR(movement(fatno, "Vida", "KPB_TUTARI"), c.net, 1e-9);
    }
}

TEST_F(EntryRules, TheWithholdingRateIsReadInItsFormsOrRefused)
{
    struct Case {
        const char* text;
        std::optional<double> percent;
    };
    const Case cases[] = {
        {"", 0.0},      {"50", 50.0},   {"50,5", 50.5}, {"50.5", 50.5},   {"%50", 50.0},    {"50%", 50.0},
        {"% 50", 50.0}, {"5/10", 50.0}, {"9/10", 90.0}, {"2 / 10", 20.0}, {"10/10", 100.0}, {"0,5", 0.5},
        {"100", 100.0}, {"abc", {}},    {"150", {}},    {"11/10", {}},    {"5/0", {}},      {"1.000", {}},
        {"5,5,5", {}},  {"-5", {}},     {"%", {}},      {"5/", {}},       {"%50%", {}},     {"5/10/2", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> read = invoices::withholdingPercent(QString::fromUtf8(c.text));
        ASSERT_EQ(read.has_value(), c.percent.has_value());
        if (read) {
            EXPECT_DOUBLE_EQ(*read, *c.percent);
        }
    }

    // On the invoice: the rate is kept as the percentage it was read as and withholds that part.
    const double vida = addCard("Vida");
    ASSERT_TRUE(editor.startNew());
    typeLine(vida, "Vida", 1, 118);
    header().fieldByName("LOGICAL2").setAsBoolean(true);
    header().fieldByName("ALPHA6").setAsString("5/10");
    EXPECT_EQ(header().fieldByName("ALPHA6").asString(), "50");
    EXPECT_NEAR(h("NUMBER8"), 9, 1e-9);
    EXPECT_NEAR(h("KPB_KDVTUTAR"), 9, 1e-9);
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Uyarı", .text = invoices::withholdingRefusal("Tevkifat Oranı", "yarım")});
    EXPECT_THROW(header().fieldByName("ALPHA6").setAsString("yarım"), db::Abort);
    EXPECT_EQ(header().fieldByName("ALPHA6").asString(), "50");
    header().fieldByName("ALPHA6").setAsString("%90");
    EXPECT_EQ(header().fieldByName("ALPHA6").asString(), "90");
    EXPECT_NEAR(h("NUMBER8"), 16.2, 1e-9);
    ASSERT_TRUE(editor.cancel());
}

TEST_F(EntryRules, ANegativeQuantityPostsTheUnitPriceAndAnAmountOfTheLinesSign)
{
    const double account = addAccount("Ali Bakkal");
    const double vida = addCard("Vida");
    struct Case {
        const char* mode;
        double unitPrice; // of the stock movements: with VAT when the prices exclude it
        double total;     // KPB_GENTOP, the account's debit
    };
    // With VAT, 150 and −100 at 18 % are 127.12 + 22.88 and −84.75 − 15.25 to the kuruş.
    const Case cases[] = {{"Dahil", 50, 50}, {"Hariç", 59, 59}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(editor.startNew());
        putAccount(account);
        header().fieldByName("KDV_DHL_HRC").setAsString(QString::fromUtf8(c.mode));
        typeLine(vida, "Satılan", 3, 50);
        typeLine(vida, "Geri Alınan", -2, 50);
        ASSERT_TRUE(editor.save());
        const double fatno = lastInvoice();
        EXPECT_NEAR(savedLine(fatno, "Geri Alınan", "KPB_STR_TOP"), -100, 1e-9);
        EXPECT_EQ(movement(fatno, "Geri Alınan", "MIKTAR"), -2);
        EXPECT_NEAR(movement(fatno, "Geri Alınan", "KPB_FIYATI"), c.unitPrice, 1e-9);
        EXPECT_NEAR(movement(fatno, "Geri Alınan", "KPB_TUTARI"), -2 * c.unitPrice, 1e-9);
        EXPECT_NEAR(movement(fatno, "Satılan", "KPB_FIYATI"), c.unitPrice, 1e-9);
        EXPECT_NEAR(movement(fatno, "Satılan", "KPB_TUTARI"), 3 * c.unitPrice, 1e-9);
        EXPECT_NEAR(debit(fatno), c.total, 1e-9);
    }

    // A purchase line of a negative quantity gives the card its unit price, not its total.
    saveInvoice({.sale = false,
                 .carino = account,
                 .date = QDate::currentDate(),
                 .lines = {{.stokno = vida, .miktar = -2, .price = 40, .cinsi = "İade"}}});
    EXPECT_NEAR(scalar("SELECT KPB_ALIS FROM stok WHERE AUTO_STOKNO = ?", {vida}), 40, 1e-9);
}

TEST_F(EntryRules, LinesPastedAtAnotherRateOrCurrencyArePricedAgainAndSavedSo)
{
    const double account = addAccount("Ali Bakkal");
    const double vida = addCard("Vida");
    const double somun = addCard("Somun");

    // The source: in USD at 30, "Vida" priced in TL (2 × 300, 10 % off), "Somun" kept in USD (1 × 20).
    ASSERT_TRUE(editor.startNew());
    priceIn("USD", 30);
    typeLine(vida, "Vida", 2, 300, 10);
    typeForeignLine(somun, "Somun", 1, "USD", 20);
    ASSERT_TRUE(locateLine("Somun"));
    ASSERT_EQ(l("KPB_STR_TOP"), 600);
    ASSERT_TRUE(invoices::copyInvoiceContent(data()));
    ASSERT_TRUE(editor.cancel());

    struct Line {
        double own, foreign, ownNet, foreignNet;
    };
    struct Case {
        const char* what;
        QString currency;
        double rate;
        Line vida, somun;
        // The totals with VAT at 18 %: each line's amount with VAT to the cent, split into its
        // amount and its VAT, as the e-invoice states them (18 USD is 15.25 + 2.75, 20 USD is
        // 16.95 + 3.05); an invoice priced in a currency books those figures at its rate (38 USD
        // and its VAT 5.80 USD at 30 are 1140 and 174 TL), one in lira its own lines (540 is
        // 457.63 + 82.37, 600 is 508.47 + 91.53).
        double ownTotal, foreignTotal, ownVat;
    };
    const Case cases[] = {
        {"same currency and rate", "USD", 30, {300, 10, 540, 18}, {600, 20, 600, 20}, 1140, 38, 174},
        // Each line keeps its USD price; the TL price follows the new rate (10 × 32, 20 × 32).
        {"another rate", "USD", 32, {320, 10, 576, 18}, {640, 20, 640, 20}, 1216, 38, 185.6},
        // "Somun" is no longer kept in its card's currency: its TL price leads, and its EUR
        // amounts are the TL ones at the rate, to the cent; the EUR prices are kept at eight
        // decimals (300 / 35 = 8,57142857). The invoice states 32.57 EUR
        // (15.43 + 17.14) and books them at 35: 1139.95 TL, its VAT 4.96 EUR 173.60 TL.
        {"another currency",
         "EUR",
         35,
         {300, 8.57142857, 540, 15.43},
         {600, 17.14285714, 600, 17.14},
         1139.95,
         32.57,
         173.6},
        {"the own currency", "", 0, {300, 0, 540, 0}, {600, 0, 600, 0}, 1140, 0, 173.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(editor.startNew());
        putAccount(account);
        priceIn(c.currency, c.rate);
        invoices::pasteInvoiceContent(data());
        const std::pair<QString, Line> expectedLines[] = {{QStringLiteral("Vida"), c.vida},
                                                          {QStringLiteral("Somun"), c.somun}};
        for (const auto& [name, expected] : expectedLines) {
            SCOPED_TRACE(name.toStdString());
            ASSERT_TRUE(locateLine(name));
            EXPECT_NEAR(l("KPB_FIYATI"), expected.own, 1e-9);
            EXPECT_NEAR(l("DVZ_FIYATI"), expected.foreign, 1e-9);
            EXPECT_NEAR(l("KPB_STR_TOP"), expected.ownNet, 1e-9);
            EXPECT_NEAR(l("DVZ_STR_TOP"), expected.foreignNet, 1e-9);
        }
        EXPECT_NEAR(h("KPB_GENTOP"), c.ownTotal, 1e-9);
        EXPECT_NEAR(h("DVZ_GENTOP"), c.foreignTotal, 1e-9);
        EXPECT_NEAR(h("KPB_KDVTUTAR"), c.ownVat, 1e-9);

        ASSERT_TRUE(editor.save());
        const double fatno = lastInvoice();
        EXPECT_NEAR(scalar("SELECT KPB_GENTOP FROM fatura WHERE AUTO_FATNO = ?", {fatno}), c.ownTotal, 1e-9);
        EXPECT_NEAR(debit(fatno), c.ownTotal, 1e-9);
        EXPECT_NEAR(savedLine(fatno, "Somun", "KPB_STR_TOP"), c.somun.ownNet, 1e-9);
        EXPECT_NEAR(movement(fatno, "Vida", "KPB_TUTARI"), c.vida.ownNet, 1e-9);
        EXPECT_NEAR(movement(fatno, "Somun", "KPB_TUTARI"), c.somun.ownNet, 1e-9);
    }
}

} // namespace
} // namespace kvtest
