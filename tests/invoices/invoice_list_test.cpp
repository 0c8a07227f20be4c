// The invoice list Trf_lst_F: its word criteria and amounts, the totals per currency in rf_tmp in
// both modes, the hand-over of an invoice to its side's screen with the rights it needs.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/rights/rights.h"
#include "core/startup/globals.h"
#include "db/query.h"
#include "invoice_fixture.h"
#include "invoices/forms/rf_lst_U.h"
#include "invoices/invoice_flags.h"
#include "invoices/invoice_list_subtotals.h"

namespace kvtest {
namespace {

// Writes invoice headers straight into the database, opens the list screen over them, and checks
// what the criteria, the totals and the invoice button make of them. A test inserts its rows first
// and then opens the screen, because neither the rows nor the option for opening empty would
// otherwise count in the first listing. Screen and test share the tables reached through data(),
// so a test reads the current record or the totals there after a filter. The expected counts and
// sums rest on one small set of invoices, so a change to that set has to be carried through the
// tests using it.
class InvoiceList : public InvoiceTest {
protected:
    // QSettings::setPath acts on the whole process, so user settings go to the temporary folder
    // before any screen is opened. The member is already constructed when this body runs, although
    // it is declared at the end of the class.
    InvoiceList() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path()); }

    // The defaults describe an open sale in the own currency without a number or any amounts, so a
    // test names only what matters to it. Designated initialisers must follow the order of
    // declaration, so moving a field here breaks the callers.
    struct Header {
        bool sale = true;
        double kpb = 0, kdv = 0, dvz = 0;
        QString symbol = {};
        bool priced = false; // DVZ_FYTLNDRMS
        bool held = false;   // C_HESAP
        double cash = 0, deferred = 0;
        QString hesap = QStringLiteral("Açık");
        QString fatNo = {};
        bool posted = false; // MUHASEBELENDI
    };
    // Writes a saved header as it lies in the file, without the invoice rules.
    double addHeader(const Header& h)
    {
        db::Query q(database(),
                    "INSERT INTO fatura (FAT_TURU, KPB_GENTOP, KPB_KDVTUTAR, DVZ_GENTOP, DVZ_SMG, DVZ_FYTLNDRMS, "
                    "C_HESAP, NAKITYUZDE_TOPLAM, NAKITYUZDE_DISI_TOPLAM, HESAP, FAT_NO, MUHASEBELENDI) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Values are bound by position: this order has to match the column list above, and a new
        // column needs a place in both and one more question mark.
        for (const QVariant& v : QVariantList{h.sale, h.kpb, h.kdv, h.dvz, h.symbol, h.priced, h.held, h.cash,
                                              h.deferred, h.hesap, h.fatNo, h.posted})
            q.addBindValue(v);
        q.exec();
        // The highest key is the row just inserted as long as keys ascend. It comes back as a
        // double, the type in which the tests compare and bind invoice keys.
        return scalar("SELECT MAX(AUTO_FATNO) FROM fatura");
    }

    // Three sales and two purchases; the account side is in a foreign currency for 1002 and 2002
    // only, and 2001 alone is posted. The row counts expected further down follow from this.
    void addFixture()
    {
        addHeader({.sale = true, .kpb = 100, .kdv = 18, .cash = 60, .deferred = 40, .fatNo = "1001"});
        addHeader({.sale = false, .kpb = 50, .kdv = 9, .hesap = "Kapalı", .fatNo = "2001", .posted = true});
        addHeader({.sale = true,
                   .kpb = 300,
                   .kdv = 45,
                   .dvz = 10,
                   .symbol = "USD",
                   .priced = true,
                   .held = true,
                   .fatNo = "1002"});
        // Priced in dollars, the account side held in the own currency: counts in the TL row.
        addHeader({.sale = true,
                   .kpb = 600,
                   .kdv = 90,
                   .dvz = 20,
                   .symbol = "USD",
                   .priced = true,
                   .held = false,
                   .fatNo = "1003"});
        addHeader({.sale = false,
                   .kpb = 160,
                   .kdv = 24,
                   .dvz = 5,
                   .symbol = "EUR",
                   .priced = true,
                   .held = true,
                   .hesap = "İptal",
                   .fatNo = "2002"});
    }

    // The caller owns the screen. An invoice key other than the default 0 asks for that invoice to
    // be current on opening.
    std::unique_ptr<Trf_lst_F> open(Trf_lst_F::Hooks hooks = {}, double invoiceToShow = 0)
    {
        auto screen = std::make_unique<Trf_lst_F>(data(), std::move(hooks), nullptr, invoiceToShow);
        screen->show();
        return screen;
    }

    // Removed together with the fixture, after the screens local to a test body have gone.
    QTemporaryDir layouts;
};

using Row = invoices::InvoiceListSubtotal;

void expectRows(const std::vector<Row>& got, const std::vector<Row>& want)
{
    // A fatal assertion leaves only this helper, which keeps the loop from indexing past a shorter
    // result; the calling test carries on.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].hesap.toStdString());
        EXPECT_EQ(got[i].hesap, want[i].hesap);
        EXPECT_DOUBLE_EQ(got[i].alis, want[i].alis);
        EXPECT_DOUBLE_EQ(got[i].satis, want[i].satis);
        EXPECT_DOUBLE_EQ(got[i].alisKpb, want[i].alisKpb);
        EXPECT_DOUBLE_EQ(got[i].satisKpb, want[i].satisKpb);
        EXPECT_DOUBLE_EQ(got[i].satisKdv, want[i].satisKdv);
        EXPECT_DOUBLE_EQ(got[i].alisKdv, want[i].alisKdv);
        EXPECT_DOUBLE_EQ(got[i].nakit, want[i].nakit);
        EXPECT_DOUBLE_EQ(got[i].vadeli, want[i].vadeli);
    }
}

TEST_F(InvoiceList, SubtotalsPerCurrencyAndInTheOwnCurrency)
{
    db::Table& list = data().fatura();
    expectRows(invoices::invoiceListSubtotals(list, "TL", false), {{"TL"}}); // no invoices: one row of zeros
    addFixture();
    // The rows were inserted by a separate query, so the table has to read them again before it is
    // summed.
    list.refresh();
    // Sales in TL are 100 + 600 = 700, with VAT 18 + 90 = 108, because 1003 is held in the own
    // currency. The USD row therefore has only the 10 dollars of 1002, worth 300, and the EUR row
    // the 5 euros of 2002, worth 160.
    expectRows(invoices::invoiceListSubtotals(list, "TL", false),
               {{"TL", 50, 700, 50, 700, 108, 9, 60, 40},
                {"USD", 0, 10, 0, 300, 45, 0, 0, 0},
                {"EUR", 5, 0, 160, 0, 0, 24, 0, 0}});
    // In the other mode everything falls into one own-currency row: purchases 50 + 160 = 210,
    // sales 100 + 300 + 600 = 1000, VAT 18 + 45 + 90 = 153 on sales and 9 + 24 = 33 on purchases.
    // The two countervalue columns stay at zero.
    expectRows(invoices::invoiceListSubtotals(list, "TL", true), {{"TL", 210, 1000, 0, 0, 153, 33, 60, 40}});

    // The filter of the list narrows the sums; rf_tmp gets the rows in order.
    auto s = open();
    s->combo("ComboBox_fat_turu")->setEditText("Alış");
    s->filterClicked();
    db::Table& rf = data().rf_tmp();
    // Only 2001 and 2002 are left, so USD, which has sales alone, gets no row at all instead of a
    // row of zeros.
    ASSERT_EQ(rf.recordCount(), 2);
    rf.first();
    EXPECT_EQ(rf.fieldByName("HESAP").asString(), "TL");
    EXPECT_DOUBLE_EQ(rf.fieldByName("ALIS_TUTARLARI_TOPLAMI").asFloat(), 50);
    rf.next();
    EXPECT_EQ(rf.fieldByName("HESAP").asString(), "EUR");
    EXPECT_DOUBLE_EQ(rf.fieldByName("ALIS_KPB_KARSILIGI").asFloat(), 160);
}

TEST_F(InvoiceList, WordCriteriaAndAmounts)
{
    addFixture();
    struct Case {
        const char* what;
        const char* combo;
        const char* typed;
        const char* shown; // what the combo shows after the filter
        int rows;
    };
    // A word that is recognised is rewritten in its listed spelling; one that is not is blanked
    // and restricts nothing, hence all five rows. The currency criterion is kept as typed, and
    // "US" finds 1002 and 1003.
    const Case cases[] = {
        {"sales typed in small letters", "ComboBox_fat_turu", "satış", "Satış", 3},
        {"purchases", "ComboBox_fat_turu", "ALIŞ", "Alış", 2},
        {"an unknown type is erased", "ComboBox_fat_turu", "Fiş", "", 5},
        {"a state word in other letters", "ComboBox_hesap", "kapalı", "Kapalı", 1},
        {"İ is not folded", "ComboBox_hesap", "iptal", "", 5},
        {"the state word as written", "ComboBox_hesap", "İptal", "İptal", 1},
        {"posted", "ComboBox_muhasebelendi", "evet", "Evet", 1},
        {"not posted", "ComboBox_muhasebelendi", "Hayır", "Hayır", 4},
        {"account side in the currency", "ComboBox_c_hesap", "dvz", "Dvz", 2},
        {"account side in own currency", "ComboBox_c_hesap", "Kpb", "Kpb", 3},
        {"currency prefix", "ComboBox_dvz_smg", "US", "US", 2},
    };
    auto s = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the criterion of the previous case. Left standing, "İptal" would combine with
        // "Evet" and give no rows, since the posted invoice is 2001, which is "Kapalı".
        s->showAll();
        s->combo(QLatin1String(c.combo))->setEditText(QString::fromUtf8(c.typed));
        s->filterClicked();
        EXPECT_EQ(s->combo(QLatin1String(c.combo))->currentText(), QString::fromUtf8(c.shown));
        EXPECT_EQ(s->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = %1").arg(c.rows));
    }

    // Amounts: an edit emptied still white does not filter; a begins-with invoice number.
    s->showAll();
    QLineEdit* from = s->edit("CurrencyEdit_kpb1");
    from->setText("150");
    s->filterClicked();
    EXPECT_EQ(s->statusText(0), "Listelenen Kayıt Sayısı = 5") << "typed by program, still white";
    // From here the lower bound of 150 counts and leaves 300, 600 and 160.
    ui::ReportScreen::watchAmountEdit(from); // what a key release does
    s->filterClicked();
    EXPECT_EQ(s->statusText(0), "Listelenen Kayıt Sayısı = 3");
    // Emptying the edit lifts the bound again: 1001, with its amount of 100, is among the three
    // numbers that begin with "100".
    from->clear();
    s->edit("Edit_fat_no")->setText("100");
    s->filterClicked();
    EXPECT_EQ(s->statusText(0), "Listelenen Kayıt Sayısı = 3");
}

// "Taksit Planı": the invoices in the instalment state with a plan made from them ("Var") or
// without one ("Yok", goods gone and the amount in no account); the plans are read at each filter.
TEST_F(InvoiceList, TheInstalmentInvoicesWithoutAPlanAreListedApart)
{
    const double planned = addHeader({.kpb = 100, .hesap = "Taksit", .fatNo = "T1"});
    const double unplanned = addHeader({.kpb = 200, .hesap = "Taksit", .fatNo = "T2"});
    addHeader({.kpb = 300, .hesap = "TAKSIT", .fatNo = "T3"}); // the word in other letters a to z
    addHeader({.kpb = 400, .hesap = "Açık", .fatNo = "A1"});
    // Links a plan to its invoice by the invoice's key, which is why only the invoices that get a
    // plan have their keys kept.
    auto plan = [this](double fatno) {
        db::Query q(database(), "INSERT INTO taksit (FATURAYSA_AUTOFATNO, CARI_FATURA, TAKSIT_TURU) VALUES (?, 1, 1)");
        q.addBindValue(fatno);
        q.exec();
    };
    plan(planned);
    // "Yok" finds T2 and T3, while A1 appears under neither word because it is not in the
    // instalment state. An empty or unknown word leaves the four invoices listed.
    const struct {
        const char* typed;
        const char* shown;
        int rows;
    } cases[] = {
        {"Yok", "Yok", 2},
        {"var", "Var", 1},
        {"", "", 4},
        {"belki", "", 4},
    };
    auto s = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        s->showAll();
        s->combo("ComboBox_taksit_plani")->setEditText(QString::fromUtf8(c.typed));
        s->filterClicked();
        EXPECT_EQ(s->combo("ComboBox_taksit_plani")->currentText(), QString::fromUtf8(c.shown));
        EXPECT_EQ(s->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = %1").arg(c.rows));
    }
    // A plan made meanwhile: the invoice leaves the "Yok" list at the next filter.
    plan(unplanned);
    s->combo("ComboBox_taksit_plani")->setEditText("Yok");
    s->filterClicked();
    EXPECT_EQ(s->statusText(0), "Listelenen Kayıt Sayısı = 1");
    EXPECT_EQ(s->view().fieldByName("FAT_NO").asString(), "T3");
    // With the state criterion as well.
    s->combo("ComboBox_hesap")->setEditText("Açık");
    // T3 alone satisfies "Yok" and A1 alone satisfies "Açık", so zero rows shows that both
    // criteria apply together; dropping either would give one.
    s->filterClicked();
    EXPECT_EQ(s->statusText(0), "Listelenen Kayıt Sayısı = 0");
}

// Many instalment invoices without a plan still make one filter SQLite can run.
TEST_F(InvoiceList, ThousandsOfInvoicesWithoutAPlanAreListed)
{
    // A filter with one chained condition per invoice would grow with the data and could pass
    // SQLite's limit on expression depth, by default 1000; 3000 rows are well beyond that.
    db::Query q(database(),
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                "INSERT INTO fatura (FAT_TURU, HESAP, KPB_GENTOP) SELECT 1, 'Taksit', i FROM n");
    q.exec();
    auto s = open();
    s->combo("ComboBox_taksit_plani")->setEditText("Yok");
    s->filterClicked();
    EXPECT_EQ(s->statusText(0), "Listelenen Kayıt Sayısı = 3000");
}

TEST_F(InvoiceList, TheInvoiceButtonHandsTheInvoiceToItsSideWithTheRights)
{
    addFixture();
    struct Case {
        const char* what;
        const char* fatNo;
        QStringList rights;
        core::InvoiceHandOff form; // None: refused, the list stays
    };
    // The general right "F_G" is enough for the sale, and a purchase also opens with its own
    // side's right alone. The right of the other side does not help, which the third case pins
    // down.
    const Case cases[] = {
        {"sale with the invoice menu right", "1001", {"F_G"}, core::InvoiceHandOff::SalesInvoice},
        {"purchase with only the purchase menu right",
         "2001",
         {"alis_faturasi"},
         core::InvoiceHandOff::PurchaseInvoice},
        {"purchase with only the sales menu right", "2001", {"satis_faturasi"}, core::InvoiceHandOff::None},
        {"sale without any", "1002", {}, core::InvoiceHandOff::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the screen, so the substituted rights are still in force while the
        // screen is destroyed. The lambda refers to the current case and must not outlive this
        // pass of the loop.
        const core::RightsScope rights([&](const QString& r) { return c.rights.contains(r); });
        auto s = open();
        s->edit("Edit_fat_no")->setText(c.fatNo);
        s->filterClicked();
        // Read before the click, while the filter has left the wanted invoice as the only and
        // current record.
        const double key = data().fatura().fieldByName("AUTO_FATNO").asFloat();
        // The expected message has to be registered before the click, since the refusal is shown
        // and answered while the click is being handled.
        if (c.form == core::InvoiceHandOff::None)
            boxes->expectMessage(
                ui::Answer::Ok,
                {.title = "YETKİNİZ YOK!", .text = "Fatura Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz."});
        s->invoiceButton()->click();
        EXPECT_EQ(s->handOff().code, c.form);
        EXPECT_EQ(s->isVisible(), c.form == core::InvoiceHandOff::None);
        // A refused hand-over carries no invoice: its request keeps the key 0.
        EXPECT_DOUBLE_EQ(s->handOff().request.invoice, c.form != core::InvoiceHandOff::None ? key : 0.0);
        s->close();
    }
}

TEST_F(InvoiceList, AnInvoiceHandedOverIsCurrentInAFilledList)
{
    addFixture();
    // Has to be set before the screen is opened, as it governs what the first listing holds.
    setCompany("LOGICAL12", true); // reports open empty, but not with an invoice handed over
    // Key 3 is the third invoice inserted, 1002. It is neither the first nor the last row, so
    // being current cannot come from the table simply resting at one end.
    auto s = open({}, 3.0);
    EXPECT_EQ(s->statusText(0), "Listelenen Kayıt Sayısı = 5");
    EXPECT_DOUBLE_EQ(data().fatura().fieldByName("AUTO_FATNO").asFloat(), 3.0);
    EXPECT_EQ(s->handOff().code, core::InvoiceHandOff::None);
}

} // namespace
} // namespace kvtest
