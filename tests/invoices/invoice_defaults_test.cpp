// The invoice defaults of dty_ayar applied to a new sales and a new purchase invoice.

#include "invoice_fixture.h"
#include "invoices/invoice_defaults.h"
#include "invoices/invoice_flags.h"
#include "platform/app_state.h"

namespace kvtest {
namespace {

// Tests set fields of dty_ayar with setDefaults, open a header with newInvoice, then read what
// arrived through text, number, flag and date.
class InvoiceDefaults : public InvoiceTest {
protected:
    db::Table& header() { return data().f_tmp(); }
    // Fields not named in the list keep what they held, so a test states only the defaults it
    // depends on.
    void setDefaults(std::initializer_list<std::pair<const char*, QVariant>> values)
    {
        db::Table& d = data().dty_ayar();
        d.edit();
        for (const auto& [field, value] : values)
            d.fieldByName(QLatin1String(field)).setValue(value);
        d.post();
    }
    // A new header buffer dated 31.01.2026 10:00, filled with the defaults (the buffer's own rules
    // standing aside, as while the buffer engine fills it).
    void newInvoice(bool sales, bool stateGiven = false)
    {
        platform::FlagGuard filling(invoices::fatura_tamponu_islemde);
        header().insert();
        header().fieldByName("FAT_TURU").setAsBoolean(sales);
        // The number and the state word are given before the defaults run, so a test can tell a
        // kept value from a replaced one: "A-17" survives a closed sale but is emptied for an
        // order.
        header().fieldByName("FAT_NO").setAsString("A-17");
        header().fieldByName("HESAP").setAsString("Açık");
        header().fieldByName("FAT_TAR").setAsDate(QDate(2026, 1, 31));
        header().fieldByName("FAT_SAAT").setAsTime(QTime(10, 0));
        invoices::applyInvoiceDefaults(data(), header(), {sales, stateGiven});
    }
    QString text(const char* field) { return header().fieldByName(QLatin1String(field)).asString(); }
    double number(const char* field) { return header().fieldByName(QLatin1String(field)).asFloat(); }
    bool flag(const char* field) { return header().fieldByName(QLatin1String(field)).asBoolean(); }
    QDate date(const char* field) { return header().fieldByName(QLatin1String(field)).asDate(); }
};

TEST_F(InvoiceDefaults, ANewSalesInvoiceTakesTheSalesColumn)
{
    const double account = addAccount("Ali Ticaret");
    // The rate is dated the day before the invoice, so the expected 30 and 31 also show that an
    // earlier day's rate serves.
    addRate("USD", QDate(2026, 1, 30), QTime(9, 0), 30, 31);
    setDefaults({{"LOGICAL9", true},
                 {"NUMBER1", account},
                 {"ALPHA1", "Kapalı"},
                 {"ALPHA3", "Hariç"},
                 {"LOGICAL1", true},
                 {"LOGICAL3", true},
                 {"ALPHA5", "USD"},
                 {"LOGICAL5", true},
                 {"LOGICAL7", true},
                 {"NUMBER3", 30},
                 {"LOGICAL11", true},
                 {"LOGICAL12", false}});
    newInvoice(true);
    EXPECT_EQ(number("CARINO"), account);
    EXPECT_EQ(text("HESAP"), "Kapalı");
    EXPECT_EQ(text("FAT_NO"), "A-17");
    EXPECT_EQ(text("KDV_DHL_HRC"), "Hariç");
    EXPECT_EQ(date("IRS_TAR"), QDate(2026, 1, 31));
    EXPECT_TRUE(flag("DVZ_FYTLNDRMS"));
    EXPECT_EQ(text("DVZ_SMG"), "USD");
    EXPECT_EQ(number("ALIS_KURU"), 30);
    EXPECT_EQ(number("SATIS_KURU"), 31);
    EXPECT_TRUE(flag("C_HESAP"));
    // 31.01.2026 plus 30 days passes the 28 days of February and lands on 02.03; one month added
    // would give 28.02.
    EXPECT_EQ(date("VADE_TAR"), QDate(2026, 3, 2)) << "days are added, not months";
    EXPECT_TRUE(invoices::opensWithNewInvoice(data(), true));
    EXPECT_FALSE(invoices::opensWithNewInvoice(data(), false));
    // The buffer row is dropped so that the next newInvoice inserts a fresh one, not one already
    // filled.
    header().cancel();

    // A return keeps its own state word.
    newInvoice(true, true);
    // ALPHA1 still says "Kapalı" here; stateGiven alone makes the header keep the "Açık" it was
    // given.
    EXPECT_EQ(text("HESAP"), "Açık");
    header().cancel();
}

TEST_F(InvoiceDefaults, APurchaseOrderGetsNoNumberAndAnUnknownCurrencyNoRates)
{
    // The purchase side reads its own fields (ALPHA2, ALPHA6, NUMBER4) behind LOGICAL10. ALPHA1 is
    // filled as well, to show that its "Kapalı" reaches neither the purchase nor, with LOGICAL9
    // off, the sale.
    setDefaults({{"LOGICAL10", true},
                 {"ALPHA2", "Sipariş"},
                 {"LOGICAL4", true},
                 {"ALPHA6", "XYZ"},
                 {"LOGICAL8", true},
                 {"NUMBER4", 0},
                 {"LOGICAL9", false},
                 {"ALPHA1", "Kapalı"}});
    newInvoice(false);
    EXPECT_EQ(text("HESAP"), "Sipariş");
    EXPECT_EQ(text("FAT_NO"), "");
    // The symbol is taken over although the fixture adds only USD and EUR; just the rates stay at
    // 0.
    EXPECT_EQ(text("DVZ_SMG"), "XYZ");
    EXPECT_EQ(number("ALIS_KURU"), 0);
    EXPECT_EQ(number("SATIS_KURU"), 0);
    EXPECT_FALSE(flag("C_HESAP"));
    EXPECT_TRUE(header().fieldByName("VADE_TAR").isNull()) << "no days, no due date";
    header().cancel();

    // The sales switch is off: a sales invoice takes nothing.
    newInvoice(true);
    EXPECT_EQ(text("HESAP"), "Açık");
    EXPECT_FALSE(flag("DVZ_FYTLNDRMS"));
    header().cancel();
}

} // namespace
} // namespace kvtest
