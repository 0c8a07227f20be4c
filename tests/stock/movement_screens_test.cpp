// The scrap-depot screen, the stock movement form with its rate window and the stock transfer
// screen, driven through their widgets and keys with scripted message boxes.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "platform/app_state.h"
#include "platform/sheet.h"
#include "stock/forms/s_fire_U.h"
#include "stock/scrap_depots.h"
#include "stock/stock_state.h"
#include "screen_test_support.h"
#include "stock_test_support.h"
#include "ui/db_grid.h"

namespace kvtest {
namespace {

using platform::appState;

class ScrapDepotScreen : public StockTest {};

TEST_F(ScrapDepotScreen, ListsOnlyScrapRowsRefusesToDeleteAFilledRowAndRestoresTheCardMode)
{
    const double card = makeCard("Kumaş");
    post(card, {.miktar = 5, .variant = {.depono = "A"}});
    post(card, {.miktar = 2, .variant = {.depono = "Fire Depo"}});  // "Fire" and a blank: scrap
    post(card, {.miktar = 1, .variant = {.depono = "FIRE1"}});      // dotless capital I: ordinary
    db::Query carried(database(), "INSERT INTO sh_bky (STOKNO, DEPONO, DEV_MIKTAR, TOPGIREN, TOPCIKAN, KALAN_MIKTAR) "
                                  "VALUES (?, 'F-1', 3, 0, 0, 0)");
    carried.addBindValue(card);
    carried.exec();
    standOn(card);
    data().sh_bky().refresh();
    EXPECT_DOUBLE_EQ(cardValue(card, "KALAN_MIKTAR"), 6);  // scrap rows are outside the card totals

    {
        Ts_fire_F scrap(data());
        showActive(scrap);
        EXPECT_TRUE(appState().flag(stock::fire_formu_acik));
        EXPECT_TRUE(appState().flag(stock::sadece_fire_depolari));
        db::Table& rows = data().sh_bky();
        ASSERT_EQ(rows.recordCount(), 2);
        QStringList depots;
        for (rows.first(); !rows.eof(); rows.next())
            depots << rows.fieldByName("DEPONO").asString();
        depots.sort();
        EXPECT_EQ(depots, QStringList({"F-1", "Fire Depo"}));

        // A row holding only a carried-over quantity is not deleted.
        ASSERT_TRUE(rows.locate("DEPONO", {"F-1"}));
        boxes->expectMessage(ui::Answer::Ok, {.title = "Bilgi", .text = "Devreden, Giren , Çıkan veya Kalan Miktarı "
                                                                         "sıfırdan farklı olan alt miktar grubu Silinemez"});
        scrap.action("AktifKaydSil1")->trigger();
        EXPECT_EQ(balanceRowCount(card), 4);

        // Recompute all: the scrap rows only, the card totals stay.
        db::Query(database(), "UPDATE sh_bky SET KALAN_MIKTAR = 99 WHERE DEPONO = 'Fire Depo'").exec();
        boxes->expectMessage(ui::Answer::Ok, {.title = "Bilgi", .text = "Tüm Alt Kırımların Miktar Bilgileri Güncellendi."});
        scrap.action("TumAltKrmlarnMiktarBilgisiniGncelle1")->trigger();
        EXPECT_DOUBLE_EQ(balance(card, {.depono = "Fire Depo"}, "KALAN_MIKTAR"), 2);
        EXPECT_DOUBLE_EQ(cardValue(card, "KALAN_MIKTAR"), 6);
        EXPECT_EQ(rows.recordCount(), 2);

        // The spreadsheet: heading, column titles in grid order, one line per listed row.
        std::vector<stock::ListColumn> columns;
        for (const ui::ColumnLayout& c : scrap.grid()->columnLayouts())
            columns.push_back({c.field, c.title});
        const platform::Sheet sheet = stock::scrapDepotSheet(data(), columns, QDateTime(QDate(2024, 2, 3), QTime(4, 5, 6)));
        EXPECT_EQ(sheet.text(1, 1), "Kumaş - STOK FİRE ALT GRUP MİKTAR BİLGİLERİ");
        EXPECT_EQ(sheet.text(1, 8), "03.02.2024");
        EXPECT_EQ(sheet.text(1, 9), "04:05:06");
        EXPECT_EQ(sheet.text(3, 3), "DEPONO");
        EXPECT_EQ(sheet.text(3, 6), "Kalan Miktar");
        EXPECT_TRUE(sheet.style(3, 6).bold);
        EXPECT_EQ(sheet.rowCount(), 5);
        EXPECT_TRUE(sheet.mergeAt(2, 7).has_value());
        scrap.close();
    }
    EXPECT_FALSE(appState().flag(stock::fire_formu_acik));
    EXPECT_FALSE(appState().flag(stock::sadece_fire_depolari));
    EXPECT_TRUE(appState().flag(stock::fire_depolarini_gizle));
    EXPECT_EQ(data().sh_bky().recordCount(), 2);  // "A" and "FIRE1": the card's view again
}

TEST_F(ScrapDepotScreen, ACardWithoutScrapRowsShowsAnEmptyGrid)
{
    const double card = makeCard("Düğme");
    post(card, {.miktar = 5, .variant = {.depono = "A"}});
    standOn(card);
    Ts_fire_F scrap(data());
    showActive(scrap);
    EXPECT_EQ(data().sh_bky().recordCount(), 0);
    boxes->expectMessage(ui::Answer::Ok, {.title = "Bilgi", .text = "Tüm Alt Kırımların Miktar Bilgileri Güncellendi."});
    scrap.action("TumAltKrmlarnMiktarBilgisiniGncelle1")->trigger();
    scrap.close();
}

} // namespace
} // namespace kvtest
