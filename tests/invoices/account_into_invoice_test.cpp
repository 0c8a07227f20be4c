// An account and stock lines put on the invoice open in the buffers: the account's fields and
// currency, the price by the account's level with its fallbacks, the VAT conversion between card
// and invoice, the currency factor of a foreign card, and the account's last price.

#include "core/settings/program_options.h"
#include "invoice_fixture.h"
#include "invoices/account_into_invoice.h"
#include "invoices/invoice_editor.h"
#include "invoices/invoice_flags.h"
#include "platform/app_state.h"

namespace kvtest {
namespace {

using platform::FlagGuard;

// Puts accounts and stock cards on a new invoice and checks what reaches its header and line
// buffers. The two finder windows are replaced by functions that select whatever number the test
// has put into account or card, so the real assignment code runs without a screen. A test stores
// its accounts, cards and rates, opens an invoice with newInvoice, adds lines with pickStock and
// reads the current line through l. Each invoice is cancelled before the next is started.
class AccountIntoInvoice : public InvoiceTest {
protected:
    AccountIntoInvoice()
        : editor(data()),
          previous(invoices::setInvoicePickers(
              {[this] { return account > 0 && data().cari_2().locate("AUTO_CARINO", {account}); },
               [this](const std::optional<QString>&, bool) {
                   // Chosen only if a card is set and found. locate also moves stok_2 to the card,
                   // just as the account finder moves cari_2; a number of 0 acts like a finder
                   // closed without a choice.
                   return stock::StockPick{.chosen = card > 0 && data().stok_2().locate("AUTO_STOKNO", {card}),
                                           .returnLine = returnTicked};
               }}))
    {
    }
    // The installed functions point into this fixture, so they must be taken out before it is
    // destroyed.
    ~AccountIntoInvoice() override { invoices::setInvoicePickers(previous); }

    db::Table& header() { return data().f_tmp(); }
    db::Table& line() { return data().fh_tmp(); }
    // Reads the row the line buffer stands on. The tests rely on this being the line just added
    // after pickStock.
    double l(const char* field) { return line().fieldByName(QLatin1String(field)).asFloat(); }

    // A new invoice of the side with the account picked by the finder.
    void newInvoice(bool sales, double withAccount, const QString& vatMode = "Dahil")
    {
        // Lives to the end of the function, so both the start of the invoice and the account's
        // assignment run with the screen of the right side shown.
        kvtest::InvoiceScreenShown screen(sales ? invoices::Side::Sales : invoices::Side::Purchase);
        ASSERT_TRUE(editor.startNew());
        // Set before any line is added, because the price of a line is converted by it: "Dahil"
        // means prices with VAT, "Hariç" without.
        header().fieldByName("KDV_DHL_HRC").setAsString(vatMode);
        // With 0 the finder isn't called at all and the invoice stays without an account.
        account = withAccount;
        if (account > 0)
            invoices::cariyi_faturaya_ata(data());
    }
    invoices::StockLinePick pickStock(double stokno, bool sales, bool returnBox = false)
    {
        card = stokno;
        // Assigned on every pick, so a ticked return box never carries over to the next line.
        returnTicked = returnBox;
        return invoices::stogu_faturaya_ekle(data(), sales);
    }

    invoices::InvoiceEditor editor;
    double account = 0;
    double card = 0;
    bool returnTicked = false; // the finder's return box at TAMAM
    invoices::InvoicePickers previous;
};

TEST_F(AccountIntoInvoice, PriceLevelsFallBackToTheNextLowerPrice)
{
    const double p[4] = {10, 12, 0, 0};
    // The search starts at the account's level and goes down to the first price that isn't 0:
    // level 4 passes two zeros and takes 12. Levels outside 1 to 4, here 0 and 7, take the first
    // price.
    const std::pair<int, double> cases[] = {{1, 10}, {2, 12}, {3, 12}, {4, 12}, {7, 10}, {0, 10}};
    for (const auto& [level, expected] : cases)
        EXPECT_EQ(invoices::levelPrice(p, level), expected) << "level " << level;
    const double onlyFirst[4] = {10, 0, 0, 0};
    EXPECT_EQ(invoices::levelPrice(onlyFirst, 4), 10);
}

TEST_F(AccountIntoInvoice, AStockLineIsPricedByLevelAndVatMode)
{
    struct Case {
        const char* name;
        int level;
        double sales[4];
        bool cardIncludesVat;
        const char* invoiceMode;
        double price;
    };
    // The VAT cases cross both settings at 18 %: 118 / 1.18 = 100 when the VAT comes off, 100 ×
    // 1.18 = 118 when it is added, and no change when card and invoice agree.
    const Case cases[] = {
        {"level 3 falls back to price 2", 3, {10, 12, 0, 0}, true, "Dahil", 12},
        {"level 7 takes price 1", 7, {10, 12, 13, 14}, true, "Dahil", 10},
        {"card 118 with VAT on an invoice without", 1, {118, 0, 0, 0}, true, "Hariç", 100},
        {"card 100 without VAT on an invoice with", 1, {100, 0, 0, 0}, false, "Dahil", 118},
        {"card 118 with VAT on an invoice with", 1, {118, 0, 0, 0}, true, "Dahil", 118},
        {"card 100 without VAT on an invoice without", 1, {100, 0, 0, 0}, false, "Hariç", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cutting the name to 20 characters gives some cards the same name ("card 118 with VAT on"
        // comes twice), so the line is identified below by its STOKNO.
        const double stokno = addCard({.name = QString::fromUtf8(c.name).left(20),
                                       .sales = {c.sales[0], c.sales[1], c.sales[2], c.sales[3]},
                                       .pricesIncludeVat = c.cardIncludesVat,
                                       .sKdv = 18});
        // The price level belongs to the account, so each case needs an account of its own.
        newInvoice(true, addAccount(QStringLiteral("Müşteri %1").arg(c.level), c.level), c.invoiceMode);
        pickStock(stokno, true);
        EXPECT_NEAR(l("KPB_FIYATI"), c.price, 1e-9);
        EXPECT_EQ(l("STOKNO"), stokno);
        EXPECT_EQ(l("MIKTAR"), 1);
        EXPECT_EQ(l("KDV_YUZDE"), 18);
        EXPECT_EQ(line().fieldByName("BIRIM").asString(), "Adet");
        EXPECT_EQ(line().fieldByName("E_BIRIM_KOD").asString(), "C62");
        EXPECT_TRUE(line().fieldByName("ISLEM").asBoolean());
        // Closes the invoice, so that the next case can start a new one on the same editor.
        ASSERT_TRUE(editor.cancel());
    }
}

TEST_F(AccountIntoInvoice, APurchaseLineTakesThePurchasePriceAndRates)
{
    // Purchase and sales sides differ in both price and rate, so a mix-up shows: 100 × 1.08 = 108
    // for the purchase, 150 × 1.18 = 177 for the return.
    const double stokno =
        addCard({.name = "Boya", .kpbAlis = 100, .sales = {150, 0, 0, 0}, .pricesIncludeVat = false, .aKdv = 8});
    newInvoice(false, addAccount("Toptancı"), "Dahil");
    pickStock(stokno, false);
    EXPECT_NEAR(l("KPB_FIYATI"), 108, 1e-9);
    EXPECT_EQ(l("KDV_YUZDE"), 8);

    // A sales return on a purchase invoice is priced from the sales side (its price and the sales
    // VAT, here the standard 18) and marked; the screen is told to show the earlier lines.
    const invoices::StockLinePick returned = pickStock(stokno, false, true);
    EXPECT_NEAR(l("KPB_FIYATI"), 177, 1e-9);
    EXPECT_TRUE(line().fieldByName("LOGICAL1").asBoolean());
    EXPECT_TRUE(returned.chosen);
    EXPECT_TRUE(returned.returnLine);
    // The return choice is that line's only: the next pick without the box is a purchase line.
    const invoices::StockLinePick next = pickStock(stokno, false);
    EXPECT_NEAR(l("KPB_FIYATI"), 108, 1e-9);
    EXPECT_FALSE(line().fieldByName("LOGICAL1").asBoolean());
    EXPECT_FALSE(next.returnLine);
    ASSERT_TRUE(editor.cancel());
}

TEST_F(AccountIntoInvoice, AForeignCardOnAnInvoiceInAnotherCurrency)
{
    const QDate today = QDate::currentDate();
    // Dated yesterday, so the rates already apply at whatever hour the test runs. Buying and
    // selling rates differ, so that the rate used can be told from the result.
    addRate("USD", today.addDays(-1), QTime(0, 0), 29, 30);
    addRate("EUR", today.addDays(-1), QTime(0, 0), 32, 33);
    const double stokno = addCard(
        {.name = "İthal Vida", .pricesIncludeVat = true, .sKdv = 18, .currency = "EUR", .foreignSales = {10, 0, 0, 0}});
    newInvoice(true, addAccount("Dolar Müşteri", 1, "USD"));
    EXPECT_TRUE(header().fieldByName("DVZ_FYTLNDRMS").asBoolean()) << "the account's usual currency";
    EXPECT_EQ(header().fieldByName("DVZ_SMG").asString(), "USD");
    EXPECT_TRUE(header().fieldByName("C_HESAP").asBoolean());
    EXPECT_EQ(header().fieldByName("SATIS_KURU").asFloat(), 30);
    pickStock(stokno, true);
    // The invoices follow the selling rate: 10 EUR × 33 / 30.
    EXPECT_NEAR(l("DVZ_FIYATI"), 11, 1e-9);
    EXPECT_EQ(line().fieldByName("STOK_DOVIZ_PARASIMGE").asString(), "USD");
    // A line priced in foreign currency has HESAP set and ISLEM clear; the lines priced in own
    // currency above have ISLEM set.
    EXPECT_TRUE(line().fieldByName("HESAP").asBoolean());
    EXPECT_FALSE(line().fieldByName("ISLEM").asBoolean());
    EXPECT_NEAR(l("KPB_FIYATI"), 11 * 30, 1e-6) << "the own price follows the foreign one";

    // Without a rate of the invoice the factor is 0, never a division by zero.
    header().fieldByName("SATIS_KURU").setAsFloat(0);
    pickStock(stokno, true);
    EXPECT_EQ(l("DVZ_FIYATI"), 0);
    ASSERT_TRUE(editor.cancel());
}

TEST_F(AccountIntoInvoice, TheAccountsFieldsComeWithIt)
{
    const double customer = addAccount("Ali Bakkal");
    db::Table& cari = data().cari();
    ASSERT_TRUE(cari.locate("AUTO_CARINO", {customer}));
    // The fields are filled before the invoice is opened, since they are copied to the header at
    // the moment the account is assigned.
    cari.edit();
    cari.fieldByName("VERGINO").setAsString("1234567890");
    cari.fieldByName("IS_ADRESI").setAsString("Çarşı Cad. 5");
    cari.fieldByName("ISKONTO").setAsFloat(5);
    cari.fieldByName("FAT_ALTI_ISK_VAR").setAsBoolean(true);
    cari.post();
    newInvoice(true, customer);
    EXPECT_EQ(header().fieldByName("CARINO").asFloat(), customer);
    EXPECT_EQ(header().fieldByName("CARIKODU").asString(), "Ali Bakkal");
    EXPECT_EQ(header().fieldByName("TICUNV").asString(), "Ali Bakkal");
    EXPECT_EQ(header().fieldByName("VNUMARA").asString(), "1234567890");
    EXPECT_EQ(header().fieldByName("ADRESI").asString(), "Çarşı Cad. 5");
    // The account's discount arrives as the invoice's footer discount: the flag switches it on and
    // ISKONTO gives its 5 %.
    EXPECT_TRUE(header().fieldByName("FAT_ALTI_ISK").asBoolean());
    EXPECT_EQ(header().fieldByName("FAT_ALTI_ISK_YUZDE").asFloat(), 5);
    EXPECT_FALSE(header().fieldByName("DVZ_FYTLNDRMS").asBoolean());

    // A finder closed without a choice leaves the account.
    account = 0;
    invoices::cariyi_faturaya_ata(data());
    EXPECT_EQ(header().fieldByName("CARINO").asFloat(), customer);
    ASSERT_TRUE(editor.cancel());
}

TEST_F(AccountIntoInvoice, TheLastPriceOfTheAccountRoundsItsRatesHalfToEven)
{
    // A program-wide switch: while it is on, a picked card takes the account's last price before
    // the price of the card.
    core::setProgramSwitch(&core::ProgramSwitches::lastAccountPrice, true);
    const double customer = addAccount("Ali Bakkal");
    const double stokno = addCard({.name = "Vida", .sales = {50, 0, 0, 0}, .sKdv = 18});
    saveInvoice({.carino = customer,
                 .date = QDate(2026, 1, 5),
                 .lines = {{.stokno = stokno, .price = 3, .kdv = 18, .isk = 1, .cinsi = "Vida"}}});
    // Two lines of the same card on the later invoice, so that the date alone doesn't decide. The
    // discount of 12.5 tells the rounding apart: half to even gives 12, half up would give 13.
    saveInvoice({.carino = customer,
                 .date = QDate(2026, 2, 5),
                 .lines = {{.stokno = stokno, .price = 6, .kdv = 8, .isk = 13.5, .cinsi = "Vida"},
                           {.stokno = stokno, .price = 7, .kdv = 8, .isk = 12.5, .cinsi = "Vida"}}});
    const invoices::LastPrice last = invoices::son_fiyati_getir(data(), stokno, customer);
    ASSERT_TRUE(last.found);
    EXPECT_EQ(last.price, 7) << "of the latest date, the last line";
    EXPECT_EQ(last.discount, 12) << "12.5 rounds to 12";
    EXPECT_EQ(last.vat, 8);
    // An account that never bought the card has no last price, and found is false.
    EXPECT_FALSE(invoices::son_fiyati_getir(data(), stokno, customer + 1).found);

    newInvoice(true, customer);
    pickStock(stokno, true);
    // Price, discount and VAT all come from the last sale: 7 instead of the card's 50, and 8 %
    // instead of its 18 %.
    EXPECT_EQ(l("KPB_FIYATI"), 7);
    EXPECT_EQ(l("ISK_YUZDE"), 12);
    EXPECT_EQ(l("KDV_YUZDE"), 8);

    // Every line to its last price, the rates as they were.
    line().edit();
    line().fieldByName("KPB_FIYATI").setAsFloat(1);
    line().post();
    invoices::fatura_satirlarina_son_fiyatlari_getir(data());
    EXPECT_EQ(l("KPB_FIYATI"), 7);
    EXPECT_EQ(l("ISK_YUZDE"), 12.5);
    ASSERT_TRUE(editor.cancel());

    // Without an account nothing changes.
    newInvoice(true, 0);
    // Switched off before the pick, so the line starts from the card's own price of 50, which the
    // call below must leave alone.
    core::setProgramSwitch(&core::ProgramSwitches::lastAccountPrice, false);
    pickStock(stokno, true);
    EXPECT_EQ(l("KPB_FIYATI"), 50);
    invoices::fatura_satirlarina_son_fiyatlari_getir(data());
    EXPECT_EQ(l("KPB_FIYATI"), 50);
    ASSERT_TRUE(editor.cancel());
}

} // namespace
} // namespace kvtest
