// The invoice-line report Trf_hrk_F: the VAT-inclusive line totals per currency in rfh_tmp, its
// word and state criteria, and the hand-over of a line's invoice.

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
#include "invoices/forms/rf_hrk_U.h"
#include "invoices/invoice_flags.h"
#include "invoices/invoice_line_subtotals.h"

namespace kvtest {
namespace {

// Checks the line report against five rows inserted straight into f_hrkt, so the expected sums and
// row counts depend only on the values in addFixture. One test calls the subtotal function
// directly; the others drive the form through its combo boxes and buttons and read back its status
// text or hand-off. Changing a fixture row means recalculating the expectations of these tests.
class InvoiceLineReport : public InvoiceTest {
protected:
    // The path must be redirected before a form is built, because it applies only to QSettings
    // objects created afterwards. The member layouts already exists when this body runs.
    InvoiceLineReport() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path()); }

    struct LineRow {
        bool sale = true;
        double kpb = 0, dvz = 0, kdv = 0;
        bool withVat = true;  // KDV_DHL_HRC
        bool held = false;    // HESAP: held in the currency
        bool ownPrice = true; // ISLEM: price entered in the own currency
        QString symbol = {};
        QString key = QStringLiteral("1"); // HESAP_PRM
        double fatno = 1;
    };
    // Writes a saved line as it lies in the file, without the invoice rules.
    void addLine(const LineRow& l)
    {
        db::Query q(database(),
                    "INSERT INTO f_hrkt (FAT_TURU, KPB_STR_TOP, DVZ_STR_TOP, KDV_YUZDE, KDV_DHL_HRC, HESAP, ISLEM, "
                    "DVZ_SMG, HESAP_PRM, FATNO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Binding is positional, so this list must keep the order of the column names in the
        // INSERT.
        for (const QVariant& v :
             QVariantList{l.sale, l.kpb, l.dvz, l.kdv, l.withVat, l.held, l.ownPrice, l.symbol, l.key, l.fatno})
            q.addBindValue(v);
        q.exec();
    }

    void addFixture()
    {
        addLine({.sale = true, .kpb = 100, .kdv = 18, .withVat = false, .fatno = 1}); // counts 118
        addLine({.sale = true, .kpb = 50, .kdv = 18, .withVat = true, .key = "2", .fatno = 1});
        addLine({.sale = false, .kpb = 200, .kdv = 10, .withVat = false, .fatno = 2}); // 220
        // Held in dollars with VAT already included: it counts as 10 USD and as 300 in the own
        // currency, without a further 20 %.
        addLine({.sale = true,
                 .kpb = 300,
                 .dvz = 10,
                 .kdv = 20,
                 .withVat = true,
                 .held = true,
                 .ownPrice = false,
                 .symbol = "USD",
                 .fatno = 3});
        // Priced in dollars, held in the own currency: the own-currency row.
        addLine({.sale = false,
                 .kpb = 600,
                 .dvz = 20,
                 .kdv = 0,
                 .withVat = false,
                 .held = false,
                 .ownPrice = false,
                 .symbol = "USD",
                 .fatno = 4});
    }

    QTemporaryDir layouts;
};

TEST_F(InvoiceLineReport, LineTotalsWithVatPerCurrencyAndInOwnCurrency)
{
    addFixture();
    db::Table& lines = data().f_hrkt3();
    // The rows were inserted by a separate query, so the table has to read them again before they
    // are summed.
    lines.refresh();
    struct Case {
        bool own;
        std::vector<invoices::InvoiceLineSubtotal> want;
    };
    // Purchases in TL are 200 * 1.10 + 600 = 820 and sales are 100 * 1.18 + 50 = 168. Per
    // currency, the dollar sale has its own row; in own currency its 300 joins the TL sales, 168 +
    // 300 = 468, and the last two amounts stay 0.
    const Case cases[] = {
        {false, {{"TL", 820, 168, 820, 168}, {"USD", 0, 10, 0, 300}}},
        {true, {{"TL", 820, 468, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.own ? "own currency" : "per currency");
        const auto got = invoices::invoiceLineSubtotals(lines, "TL", c.own);
        ASSERT_EQ(got.size(), c.want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].hesap, c.want[i].hesap);
            EXPECT_NEAR(got[i].alis, c.want[i].alis, 1e-9);
            EXPECT_NEAR(got[i].satis, c.want[i].satis, 1e-9);
            EXPECT_NEAR(got[i].alisKpb, c.want[i].alisKpb, 1e-9);
            EXPECT_NEAR(got[i].satisKpb, c.want[i].satisKpb, 1e-9);
        }
    }
}

TEST_F(InvoiceLineReport, CriteriaOfWordsAndStates)
{
    addFixture();
    struct Case {
        const char* what;
        const char* combo;
        const char* typed;
        int rows;
    };
    // Each count is out of the five fixture rows: three are sales, one has the key 2, three keep
    // the default ownPrice, and four are not held in the currency. The erased word leaves all five
    // listed.
    const Case cases[] = {
        {"sales", "ComboBox_fat_turu", "satış", 3},
        {"a state word by its key", "ComboBox_hesap_prm", "kapalı", 1},
        {"no state word: the key 0", "ComboBox_hesap_prm", "Bilinmez", 0},
        {"İşlem Kpb: price in own currency", "ComboBox_islem", "Kpb", 3},
        {"Hesap Kpb: held in own currency", "ComboBox_hesap", "kpb", 4},
        {"Hesap Dvz", "ComboBox_hesap", "Dvz", 1},
        {"an unknown word is erased", "ComboBox_islem", "Xyz", 5},
    };
    Trf_hrk_F s(data(), {});
    s.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counts hold only if the criterion of the previous case is gone, since the cases
        // share one form.
        s.showAll();
        s.combo(QLatin1String(c.combo))->setEditText(QString::fromUtf8(c.typed));
        s.filterClicked();
        EXPECT_EQ(s.statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = %1").arg(c.rows));
    }
}

TEST_F(InvoiceLineReport, TheInvoiceButtonHandsTheLinesInvoiceOver)
{
    addFixture();
    // Only the purchase right is granted, which is why the list is narrowed to purchases before
    // the button is clicked.
    const core::RightsScope rights([](const QString& r) { return r == "alis_faturasi"; });
    Trf_hrk_F s(data(), {});
    s.show();
    s.combo("ComboBox_fat_turu")->setEditText("Alış");
    s.filterClicked();
    data().f_hrkt3().first();
    // Two purchase lines remain, of invoices 2 and 4; reading the key from the current row avoids
    // assuming which comes first.
    const double fatno = data().f_hrkt3().fieldByName("FATNO").asFloat();
    s.invoiceButton()->click();
    EXPECT_EQ(s.handOff().code, core::InvoiceHandOff::PurchaseInvoice);
    EXPECT_DOUBLE_EQ(s.handOff().request.invoice, fatno);
    EXPECT_FALSE(s.isVisible());
}

} // namespace
} // namespace kvtest
