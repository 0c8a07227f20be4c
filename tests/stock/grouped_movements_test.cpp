// The grouped movements Trs_hgp_F: keys with the currency, first-met order, the whole-number special
// code sums, preset prices and typed values, and "Faturaya Kaydet" only per stock, refusing rows
// whose card is gone.

#include <QSettings>
#include <QTemporaryDir>

#include "core/data/data_modules.h"
#include "db/table.h"
#include "platform/app_state.h"
#include "stock/forms/rs_hgp_U.h"
#include "stock/forms/rs_hrk_U.h"
#include "stock/grouped_movements.h"
#include "stock/stock_state.h"
#include "stock_test_support.h"
#include "ui/db_grid.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Checks how stock movements are gathered into grouped rows and turned into purchase invoices.
// Movements are posted through the stock fixture, and setStored gives them the amounts,
// currencies, groups or accounts a case needs. A movement report then lists them, and the grouped
// screen builds its rows in the shared sg_hrkt table from what that report currently holds, in its
// order and under its filter. That is why a report is opened first and why a changed filter needs
// the rows to be grouped again. Invoices go to a hook that only counts or records them.
class GroupedMovements : public kvtest::StockTest {
protected:
    // Sends the user-scope ini settings to a temporary folder. It affects only QSettings objects
    // made later, so it stands in the constructor, before a screen is built.
    GroupedMovements() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path()); }

    // The assignments are put into the statement as text. Their question marks are filled from
    // values in order, and the movement key must come last.
    void setStored(qint64 key, const QString& assignments, const QVariantList& values)
    {
        db::Query q(database(),
                    QStringLiteral("UPDATE s_hrkt SET ") + assignments
                        + QStringLiteral(" WHERE AUTO_STOKHAREKETNO = ?"));
        for (const QVariant& v : values)
            q.addBindValue(v);
        q.addBindValue(key);
        q.exec();
    }

    // The comparison is exact, also for the doubles, so the cases use amounts that add up without
    // rounding.
    struct Row {
        QString hesap, name;
        double in, out, inAmount, outAmount, code2In, code2Out;
        bool operator==(const Row&) const = default;
    };
    // Walks the shared table to its end, so a test that needs a certain row must locate it
    // afterwards.
    std::vector<Row> rows()
    {
        std::vector<Row> out;
        db::Table& g = core::Data2().sg_hrkt();
        for (g.first(); !g.eof(); g.next()) {
            const auto f = [&g](const char* n) -> db::Field& { return g.fieldByName(QLatin1String(n)); };
            // Rows per stock group have no STOK_CINSI, so the group name stands in and one Row
            // type serves both groupings. Mind the order at the end: NUMBER2 is the incoming sum
            // and NUMBER1 the outgoing one.
            out.push_back({f("HESAP").asString(),
                           f("STOK_CINSI").isNull() ? f("STOK_GRUBU").asString() : f("STOK_CINSI").asString(),
                           f("STOK_GIREN_MIKTAR").asFloat(), f("STOK_CIKAN_MIKTAR").asFloat(),
                           f("STOK_GIRIS_TUTAR_TOP").asFloat(), f("STOK_CIKIS_TUTAR_TOP").asFloat(),
                           f("NUMBER2").asFloat(), f("NUMBER1").asFloat()});
        }
        return out;
    }

    // Members are built before the constructor body runs, so the folder exists when its path is
    // used there.
    QTemporaryDir layouts;
};

} // namespace

TEST_F(GroupedMovements, KeysWithCurrencyAndSpecialCodes)
{
    const double a = makeCard(QStringLiteral("Alfa"));
    const double b = makeCard(QStringLiteral("Beta"));
    db::Query prices(database(), "UPDATE stok SET KPB_ALIS = 4, KPB_SATIS_1 = 6, GRUBU = 'G1' WHERE AUTO_STOKNO = ?");
    prices.addBindValue(a);
    prices.exec();
    // Beta is posted first and also gets the earliest date, so it leads the rows although Alfa
    // comes first by name and by code.
    const qint64 bIn = post(b, {.miktar = 1});
    const qint64 a1 = post(a, {.miktar = 5});
    const qint64 a2 = post(a, {.miktar = 3});
    const qint64 a3 = post(a, {.out = true, .miktar = 2});
    // Stored as the movement screens leave them: amounts, currencies, groups, special codes.
    setStored(bIn, "H_PARASIMGE = 'TL', H_TUTARI = 10, STOKGRUBU = 'G2', ISL_TRH = '2026-01-01'", {});
    // Alfa's two TL receipts join into one row: 5 + 3 = 8 pieces and 50 + 30 = 80. The special
    // codes 4 and x add up to 4, as x is not a number. The USD issue stays apart and carries its
    // -3 on the outgoing side.
    setStored(a1, "H_PARASIMGE = 'TL', H_TUTARI = 50, OZELKODU = '4', STOKGRUBU = 'G1', ISL_TRH = '2026-01-02'", {});
    setStored(a2, "H_PARASIMGE = 'TL', H_TUTARI = 30, OZELKODU = 'x', STOKGRUBU = 'G1', ISL_TRH = '2026-01-03'", {});
    setStored(a3, "H_PARASIMGE = 'USD', H_TUTARI = 7, OZELKODU = '-3', STOKGRUBU = 'G1', ISL_TRH = '2026-01-04'", {});

    Trs_hrk_F report(data(), {});
    report.show();
    {
        // The argument 2 groups per stock; 1, used further down, groups per stock group.
        Trs_hgp_F grouped(data(), 2, {});
        grouped.show();
        // In the order first met in the list (by date): B, then A in TL, then A in USD.
        EXPECT_EQ(rows(),
                  (std::vector<Row>{{"TL", "Beta", 1, 0, 10, 0, 0, 0},
                                    {"TL", "Alfa", 8, 0, 80, 0, 4, 0},
                                    {"USD", "Alfa", 0, 2, 0, 7, 0, -3}}));
        // Preset prices and their totals; a typed price recomputes its total.
        db::Table& g = core::Data2().sg_hrkt();
        // Located by currency as well, since Alfa has two rows. The preset price is the card's
        // purchase price 4, and 4 times the 8 pieces gives 32.
        ASSERT_TRUE(g.locate(QStringLiteral("HESAP;STOK_NO"), {QStringLiteral("TL"), a}));
        EXPECT_EQ(g.fieldByName("NUMBER3").asFloat(), 4);
        EXPECT_EQ(g.fieldByName("NUMBER5").asFloat(), 32);
        g.edit();
        // The total follows as soon as the price is set, before the post: 12.5 * 8 = 100.
        g.fieldByName("NUMBER3").setAsFloat(12.5);
        EXPECT_EQ(g.fieldByName("NUMBER5").asFloat(), 100);
        g.post();
        // Per stock group: the stock columns go, the rows are the groups.
        grouped.setGrouping(1);
        EXPECT_EQ(rows(),
                  (std::vector<Row>{{"TL", "G2", 1, 0, 10, 0, 0, 0},
                                    {"TL", "G1", 8, 0, 80, 0, 4, 0},
                                    {"USD", "G1", 0, 2, 0, 7, 0, -3}}));
        EXPECT_FALSE(grouped.grid()->isColumnHidden(2));
        EXPECT_TRUE(grouped.grid()->isColumnHidden(1));
    }
    // Sorted by stock code (a text order): A's rows come before B's.
    report.sortBy(0);
    {
        Trs_hgp_F grouped(data(), 2, {});
        grouped.show();
        const std::vector<Row> byCode = rows();
        // Asserted, because the rows are indexed just below. The middle row is left unchecked.
        ASSERT_EQ(byCode.size(), 3u);
        EXPECT_EQ(byCode[0].name, QStringLiteral("Alfa"));
        EXPECT_EQ(byCode[2].name, QStringLiteral("Beta"));
    }
    report.sortBy(7);
    // An empty movement set: no rows, the count reads 0.
    report.edit(QStringLiteral("Edit_stokno"))->setText(QStringLiteral("999"));
    report.filterClicked();
    Trs_hgp_F empty(data(), 2, {});
    empty.show();
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(empty.statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 0"));
}

// One grouped screen is kept through the whole test and meets the refusals in turn: wrong
// grouping, no supplier, a missing card. The single good save comes last.
TEST_F(GroupedMovements, PurchaseInvoiceOnlyPerStockAndWithEveryCard)
{
    const double a = makeCard(QStringLiteral("Alfa"));
    const double gone = makeCard(QStringLiteral("Silinen"));
    post(a, {.miktar = 5});
    post(gone, {.miktar = 1});
    Trs_hrk_F report(data(), {});
    report.show();

    int invoices = 0;
    Trs_hgp_F::Hooks hooks;
    // Returns the running count as the invoice key, so the first invoice made is also number 1.
    hooks.purchaseInvoice = [&invoices](qint64) { return qint64(++invoices); };
    Trs_hgp_F grouped(data(), 1, hooks);
    grouped.show();
    EXPECT_FALSE(grouped.invoiceButton()->isEnabled()); // per stock group: no stock for the lines
    grouped.setGrouping(2);
    EXPECT_TRUE(grouped.invoiceButton()->isEnabled());

    // No supplier yet.
    grouped.setSupplier(-1);
    // -1 stands for no supplier. The message must come and the hook must not be called.
    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = QStringLiteral("Uyarı"), .text = QStringLiteral("Lütfen Önce Sipariş Yapılacak Firmayı Seçiniz..")});
    grouped.faturaya_kaydet();
    EXPECT_EQ(invoices, 0);

    // A row whose card is gone is refused, not given the current card.
    grouped.setSupplier(3);
    // The card is deleted after the rows were grouped, so the grouped table still holds a row for
    // it. One such row stops the whole save, including Alfa's good one.
    db::Query drop(database(), "DELETE FROM stok WHERE AUTO_STOKNO = ?");
    drop.addBindValue(gone);
    drop.exec();
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Uyarı")});
    grouped.faturaya_kaydet();
    EXPECT_EQ(invoices, 0);
    EXPECT_EQ(grouped.savedInvoice(), -1);

    // Narrows the report to Alfa, and gruplandir rebuilds the rows without the deleted card. The
    // supplier set earlier is still in force.
    report.edit(QStringLiteral("Edit_stokno"))->setText(QString::number(qint64(a)));
    report.filterClicked();
    grouped.gruplandir();
    grouped.faturaya_kaydet();
    EXPECT_EQ(invoices, 1);
    EXPECT_EQ(grouped.savedInvoice(), 1);
}

// Account 1 has movements of two stocks, account 2 of one and account 3 of none, so two documents
// are due, with two lines and one line.
TEST_F(GroupedMovements, BulkPurchaseMakesOneDocumentPerAccountWithMovements)
{
    db::Query accounts(database(), "INSERT INTO cari (AUTO_CARINO, ADI) VALUES (1, 'Bir'), (2, 'İki'), (3, 'Üç')");
    accounts.exec();
    data().cari_2().refresh();
    const double a = makeCard(QStringLiteral("Alfa"));
    const double b = makeCard(QStringLiteral("Beta"));
    const qint64 m1 = post(a, {.miktar = 5});
    const qint64 m2 = post(b, {.miktar = 2});
    const qint64 m3 = post(a, {.miktar = 1});
    setStored(m1, "CARI_NO = 1", {});
    setStored(m2, "CARI_NO = 1", {});
    setStored(m3, "CARI_NO = 2", {});

    // Filled by the innermost hook. The line count is taken while the grouped rows of that account
    // are still in sg_hrkt.
    std::vector<std::pair<qint64, int>> documents; // account, lines
    Trs_hrk_F::Hooks hooks;
    hooks.purchaseInvoices = true;
    // Stands in for the program's way of opening the grouped screen; the report calls it with the
    // account it is working on.
    hooks.grouped = [this, &documents](int tag, bool bulkPurchase, qint64 account) {
        EXPECT_TRUE(bulkPurchase) << "the bulk command opens the grouped rows to make the document";
        Trs_hgp_F::Hooks grouped;
        grouped.purchaseInvoice = [&documents](qint64 supplier) {
            documents.emplace_back(supplier, core::Data2().sg_hrkt().recordCount());
            return qint64(documents.size());
        };
        // In a bulk run show makes the document by itself, as no save is called here, so the
        // supplier has to be set before it.
        Trs_hgp_F screen(data(), tag, grouped,
                         bulkPurchase ? Trs_hgp_F::Run::BulkPurchase : Trs_hgp_F::Run::Interactive);
        screen.setSupplier(account);
        screen.show();
    };
    Trs_hrk_F report(data(), hooks);
    report.show();
    ASSERT_TRUE(report.bulkPurchaseAction()->isEnabled());
    report.bulkPurchase();
    // Account 3 is missing, as it has no rows to invoice, and the others come in the order of
    // their numbers.
    EXPECT_EQ(documents, (std::vector<std::pair<qint64, int>>{{1, 2}, {2, 1}}));
    // Left filtered on the last account.
    EXPECT_EQ(report.edit(QStringLiteral("Edit_carino"))->text(), QStringLiteral("3"));
}
