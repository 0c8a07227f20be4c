// The inventory report Trs_env_F: the valuation per currency with the card's VAT and discount, the
// in/out totals from the variant rows (one depot, the empty depot, scrap depots included) and the
// criteria of its own.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>

#include "accounts/store.h"
#include "db/table.h"
#include "stock/forms/rs_env_U.h"
#include "stock/inventory_report.h"
#include "stock_test_support.h"

namespace {

// Fixture that keeps the user-scope INI settings in a temporary directory, so a layout stored by
// one run can't leak into the next or into the user's own settings. The directory member is built
// before the constructor body, which is why its path can already be used there.
class InventoryReport : public kvtest::StockTest {
protected:
    InventoryReport() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path()); }

    // Opens the report in valuation mode when the flag is true, in the in/out totals mode when
    // false. The caller owns the form. The valuation test reads its rows straight after this call,
    // so showing the form must already have filled sb_tmp.
    std::unique_ptr<Trs_env_F> open(bool valuation)
    {
        auto report = std::make_unique<Trs_env_F>(data(), valuation, Trs_env_F::Hooks{});
        report->show();
        return report;
    }

    // One valuation row: HESAP carries the currency symbol, and the two total columns are reused
    // for the value before and after VAT.
    struct Total {
        QString hesap;
        double net, gross;
    };
    // Copies sb_tmp in its own row order, since the tests check positions as well as sums. It
    // leaves the cursor past the last row.
    std::vector<Total> valuationRows()
    {
        std::vector<Total> rows;
        db::Table& t = data().sb_tmp();
        for (t.first(); !t.eof(); t.next())
            rows.push_back({t.fieldByName("HESAP").asString(), t.fieldByName("KPB_GIRENTUTARLARTOPLAMI").asFloat(),
                            t.fieldByName("KPB_CIKANTUTARLARTOPLAMI").asFloat()});
        return rows;
    }

    QTemporaryDir layouts;
};

} // namespace

// Worked through: 10 x 5 = 50, less 10 percent is 45. If the price excludes VAT, 45 is the net and
// 45 x 1.18 = 53.1 the gross; if it includes VAT, 45 is the gross and 45 / 1.18 the net.
TEST_F(InventoryReport, CardValueFormulas)
{
    struct Case {
        bool includesVat;
        double net, gross;
    };
    // 10 remaining at 5, VAT 18, discount 10.
    for (const Case& c : {Case{false, 45, 53.1}, Case{true, 45 / 1.18, 45}}) {
        const stock::CardValue v = stock::cardValue(10, 5, 18, 10, c.includesVat);
        EXPECT_NEAR(v.net, c.net, 1e-9);
        EXPECT_NEAR(v.gross, c.gross, 1e-9);
    }
    // A negative remaining quantity gives a negative value.
    EXPECT_NEAR(stock::cardValue(-2, 5, 0, 0, false).net, -10, 1e-12);
}

TEST_F(InventoryReport, ValuationPerCurrency)
{
    addCurrency(QStringLiteral("USD"));
    const QString own = accounts::ownCurrencySymbol();
    const double usd = makeCard(QStringLiteral("Dolarlı"));
    const double usdIncl = makeCard(QStringLiteral("Dolarlı dahil"));
    const double local = makeCard(QStringLiteral("Yerli"));
    // KPB_ALIS = 99 is a decoy: were the own price taken by mistake, the net would be 891 instead
    // of 45.
    updateCard(
        usd,
        "KALAN_MIKTAR = 10, DOVIZFIYATLARINI_KULLAN = 1, DOVIZ_PARASIMGE = 'USD', DOVIZ_ALIS = 5, KPB_ALIS = 99, "
        "A_KDV = 18, A_ISK = 10, FIYATLARA_KDV_DHL_HRC = 0",
        {});
    updateCard(usdIncl,
               "KALAN_MIKTAR = 10, DOVIZFIYATLARINI_KULLAN = 1, DOVIZ_PARASIMGE = 'USD', DOVIZ_ALIS = 5, "
               "A_KDV = 18, A_ISK = 10, FIYATLARA_KDV_DHL_HRC = 1",
               {});
    // Foreign price present but not used: valued at KPB_ALIS into the own row.
    updateCard(local,
               "KALAN_MIKTAR = 4, DOVIZFIYATLARINI_KULLAN = 0, DOVIZ_PARASIMGE = 'USD', DOVIZ_ALIS = 7, KPB_ALIS = 3, "
               "A_KDV = 0, A_ISK = 0, FIYATLARA_KDV_DHL_HRC = 0",
               {});

    auto report = open(true);
    std::vector<Total> rows = valuationRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].hesap, own);
    // 4 x 3 = 12; with neither VAT nor discount, net and gross agree.
    EXPECT_NEAR(rows[0].net, 12, 1e-9);
    EXPECT_NEAR(rows[0].gross, 12, 1e-9);
    EXPECT_EQ(rows[1].hesap, QStringLiteral("USD"));
    // Each USD card is worked out under its own VAT flag before the sum: net 45 + 38.14, gross
    // 53.1 + 45 = 98.1.
    EXPECT_NEAR(rows[1].net, 45 + 45 / 1.18, 1e-9);
    EXPECT_NEAR(rows[1].gross, 53.1 + 45, 1e-9);

    // The currencies follow the list's order (by name): a EUR card named before the USD cards.
    addCurrency(QStringLiteral("EUR"));
    const double euro = makeCard(QStringLiteral("Avro"));
    updateCard(euro, "KALAN_MIKTAR = 1, DOVIZFIYATLARINI_KULLAN = 1, DOVIZ_PARASIMGE = 'EUR', DOVIZ_ALIS = 2", {});
    report->filterClicked();
    rows = valuationRows();
    // Avro sorts before the Dolarlı cards, so EUR moves ahead of USD; renamed to Zeytin below it
    // sorts last and the two swap. The own row stays first either way.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].hesap, own);
    EXPECT_EQ(rows[1].hesap, QStringLiteral("EUR"));
    EXPECT_EQ(rows[2].hesap, QStringLiteral("USD"));
    updateCard(euro, "CINSI = 'Zeytin'", {});
    report->filterClicked();
    rows = valuationRows();
    EXPECT_EQ(rows[1].hesap, QStringLiteral("USD"));
    EXPECT_EQ(rows[2].hesap, QStringLiteral("EUR"));
    updateCard(euro, "DOVIZFIYATLARINI_KULLAN = 0", {});

    // Only foreign-priced cards listed: the own row still comes first, with zeros.
    report->combo(QStringLiteral("ComboBox_dvzfiyatlandirmasi"))->setEditText(QStringLiteral("Var"));
    report->filterClicked();
    // The EUR card was just switched to its own price, so the two USD cards are what remains.
    EXPECT_EQ(report->view().recordCount(), 2);
    rows = valuationRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].hesap, own);
    EXPECT_EQ(rows[0].net, 0);
    // Another word is cleared and adds nothing.
    report->combo(QStringLiteral("ComboBox_dvzfiyatlandirmasi"))->setEditText(QStringLiteral("Belki"));
    report->filterClicked();
    EXPECT_EQ(report->view().recordCount(), 4);
    EXPECT_EQ(report->combo(QStringLiteral("ComboBox_dvzfiyatlandirmasi"))->currentText(), QString());
}

TEST_F(InventoryReport, InOutTotalsFromVariantRows)
{
    const double a = makeCard(QStringLiteral("A"));
    const double b = makeCard(QStringLiteral("B"));
    post(a, {.miktar = 10, .variant = {.depono = QStringLiteral("D1")}, .kpbFiyati = 2, .birim2 = 1});
    post(a, {.out = true, .miktar = 3, .variant = {.depono = QStringLiteral("D1")}, .birim2 = 1});
    post(a, {.miktar = 5, .variant = {}});                                   // the empty depot
    post(b, {.miktar = 2, .variant = {.depono = QStringLiteral("F-Depo")}}); // a scrap depot
    // Sets a carried-over quantity directly on the variant balance row that the D1 posts left
    // behind. The report counts it as an entry, so D1 shows 4 + 10 = 14 in.
    db::Query carried(database(), "UPDATE sh_bky SET DEV_MIKTAR = 4 WHERE STOKNO = ? AND DEPONO = 'D1'");
    carried.addBindValue(a);
    carried.exec();

    auto report = open(false);
    struct Case {
        QString depot; // "" all depots
        double in, out;
        int cards;
    };
    // The depot narrows the totals but not the card list, hence 2 cards in every case. All depots
    // give 21 in and 3 out, so NUMBER1 is 18; the text --- selects the empty depot.
    for (const Case& c : {Case{QString(), 4 + 10 + 5 + 2, 3, 2}, Case{QStringLiteral("D1"), 14, 3, 2},
                          Case{QStringLiteral("---"), 5, 0, 2}, Case{QStringLiteral("F-Depo"), 2, 0, 2}}) {
        SCOPED_TRACE(c.depot.toStdString());
        report->depotCombo()->setEditText(c.depot);
        report->filterClicked();
        db::Table& t = data().sb_tmp();
        ASSERT_EQ(t.recordCount(), 1);
        t.first();
        EXPECT_DOUBLE_EQ(t.fieldByName("TOPGIREN").asFloat(), c.in);
        EXPECT_DOUBLE_EQ(t.fieldByName("TOPCIKAN").asFloat(), c.out);
        EXPECT_DOUBLE_EQ(t.fieldByName("NUMBER1").asFloat(), c.in - c.out);
        EXPECT_EQ(report->view().recordCount(), c.cards);
    }
    // One card only: its variant rows alone count.
    report->depotCombo()->setEditText(QString());
    // The key is held as a double; going through qint64 avoids the rounded or exponent form that
    // QString::number may give a large double.
    report->edit(QStringLiteral("Edit_AutoKodu"))->setText(QString::number(qint64(b)));
    report->filterClicked();
    EXPECT_DOUBLE_EQ(data().sb_tmp().fieldByName("TOPGIREN").asFloat(), 2);
}
