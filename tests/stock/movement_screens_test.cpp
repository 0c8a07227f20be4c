// The scrap-depot screen, the stock movement form with its rate window and the stock transfer
// screen, driven through their widgets and keys with scripted message boxes.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "../support/xlsx_compare.h"
#include "platform/app_state.h"
#include "platform/sheet.h"
#include "stock/forms/s_fire_U.h"
#include "stock/forms/s_hkur_U.h"
#include "stock/forms/s_hrkt_U.h"
#include "stock/forms/s_virman_U.h"
#include "stock/permissions.h"
#include "stock/rule_context.h"
#include "stock/scrap_depots.h"
#include "stock/stock_state.h"
#include "screen_test_support.h"
#include "stock_test_support.h"
#include "ui/db_grid.h"
#include "ui/db_line_edit.h"
#include "ui/db_radio_group.h"
#include "ui/navigator.h"

namespace kvtest {
namespace {

using platform::appState;

// Runs the stock screens against a test database and checks three things together: the widgets,
// the shared tables reached through data(), and the rows stored by SQL. A test usually makes a
// card, stands on it, shows a screen and then clicks or types as a user would. The screens work on
// the same table objects the tests read, so an unsaved edit is visible to a check at once. An
// expected message box is scripted before the action that raises it, because its answer must be
// ready when the box opens.
class ScrapDepotScreen : public StockTest { };

TEST_F(ScrapDepotScreen, ListsOnlyScrapRowsRefusesToDeleteAFilledRowAndRestoresTheCardMode)
{
    const double card = makeCard("Kumaş");
    post(card, {.miktar = 5, .variant = {.depono = "A"}});
    post(card, {.miktar = 2, .variant = {.depono = "Fire Depo"}}); // "Fire" and a blank: scrap
    post(card, {.miktar = 1, .variant = {.depono = "FIRE1"}});     // dotless capital I: ordinary
    // This row is written by SQL because it needs a carried-over quantity without a movement
    // behind it. DEV_MIKTAR is 3 and the other three quantities are 0, so a refusal to delete it
    // can only come from the carried-over part.
    db::Query carried(database(),
                      "INSERT INTO sh_bky (STOKNO, DEPONO, DEV_MIKTAR, TOPGIREN, TOPCIKAN, KALAN_MIKTAR) "
                      "VALUES (?, 'F-1', 3, 0, 0, 0)");
    carried.addBindValue(card);
    carried.exec();
    standOn(card);
    // The INSERT bypassed the open table, which has to be read again before it can list the new
    // row.
    data().sh_bky().refresh();
    // 5 in "A" plus 1 in "FIRE1" gives 6. The 2 in "Fire Depo" and the 3 carried in "F-1" are left
    // out.
    EXPECT_DOUBLE_EQ(cardValue(card, "KALAN_MIKTAR"), 6); // scrap rows are outside the card totals

    {
        // The inner block ends the screen's life before the checks at the bottom, which look at
        // the state it leaves behind.
        Ts_fire_F scrap(data());
        showActive(scrap);
        EXPECT_TRUE(stock::ruleContext().scrapForm);
        EXPECT_TRUE(appState().flag(stock::sadece_fire_depolari));
        // This is a reference to the shared table, so it shows the filter the open screen has put
        // on it: two of the card's four rows.
        db::Table& rows = data().sh_bky();
        ASSERT_EQ(rows.recordCount(), 2);
        QStringList depots;
        for (rows.first(); !rows.eof(); rows.next())
            depots << rows.fieldByName("DEPONO").asString();
        // Sorting makes the comparison independent of the order in which the table lists its rows.
        depots.sort();
        EXPECT_EQ(depots, QStringList({"F-1", "Fire Depo"}));

        // A row holding only a carried-over quantity is not deleted.
        ASSERT_TRUE(rows.locate("DEPONO", {"F-1"}));
        boxes->expectMessage(ui::Answer::Ok,
                             {.title = "Bilgi",
                              .text = "Devreden, Giren , Çıkan veya Kalan Miktarı "
                                      "sıfırdan farklı olan alt miktar grubu Silinemez"});
        scrap.action("AktifKaydSil1")->trigger();
        // The count covers the stored rows of the card, listed or not: "A", "Fire Depo", "FIRE1"
        // and "F-1".
        EXPECT_EQ(balanceRowCount(card), 4);

        // Recompute all: the scrap rows only, the card totals stay.
        db::Query(database(), "UPDATE sh_bky SET KALAN_MIKTAR = 99 WHERE DEPONO = 'Fire Depo'").exec();
        boxes->expectMessage(ui::Answer::Ok,
                             {.title = "Bilgi", .text = "Tüm Alt Kırımların Miktar Bilgileri Güncellendi."});
        scrap.action("TumAltKrmlarnMiktarBilgisiniGncelle1")->trigger();
        EXPECT_DOUBLE_EQ(balance(card, {.depono = "Fire Depo"}, "KALAN_MIKTAR"), 2);
        EXPECT_DOUBLE_EQ(cardValue(card, "KALAN_MIKTAR"), 6);
        EXPECT_EQ(rows.recordCount(), 2);

        // The spreadsheet: heading, column titles in grid order, one line per listed row.
        std::vector<stock::ListColumn> columns;
        for (const ui::ColumnLayout& c : scrap.grid()->columnLayouts())
            columns.push_back({c.field, c.title});
        // A fixed moment makes the date and time cells of the heading predictable. Both ways of
        // producing the sheet get this same value.
        const QDateTime now(QDate(2024, 2, 3), QTime(4, 5, 6));
        const platform::Sheet sheet = stock::scrapDepotSheet(data(), columns, now);
        // The sheet built in memory is compared with the file the writer produces from the same
        // data. Whether the comparison ran is asserted first, since its verdict means nothing
        // otherwise.
        const testsupport::XlsxComparison streamed = testsupport::compareWithWhole(
            sheet, [&](const QString& path) { stock::writeScrapDepotSheet(path, data(), columns, now); });
        ASSERT_TRUE(streamed.ran) << streamed.report.toStdString();
        EXPECT_TRUE(streamed.same) << streamed.report.toStdString();
        EXPECT_EQ(sheet.text(1, 1), "Kumaş - STOK FİRE ALT GRUP MİKTAR BİLGİLERİ");
        EXPECT_EQ(sheet.text(1, 8), "03.02.2024");
        EXPECT_EQ(sheet.text(1, 9), "04:05:06");
        EXPECT_EQ(sheet.text(3, 3), "DEPONO");
        EXPECT_EQ(sheet.text(3, 6), "Kalan Miktar");
        EXPECT_TRUE(sheet.style(3, 6).bold);
        // The column titles stand in row 3 and the two listed depots follow in rows 4 and 5.
        EXPECT_EQ(sheet.rowCount(), 5);
        EXPECT_TRUE(sheet.mergeAt(2, 7).has_value());
        scrap.close();
    }
    // The scrap mode lives in shared state, not in the screen, so closing has to undo it or the
    // card's own view would keep listing scrap rows.
    EXPECT_FALSE(stock::ruleContext().scrapForm);
    EXPECT_FALSE(appState().flag(stock::sadece_fire_depolari));
    EXPECT_TRUE(appState().flag(stock::fire_depolarini_gizle));
    EXPECT_EQ(data().sh_bky().recordCount(), 2); // "A" and "FIRE1": the card's view again
}

// The card has a balance row, but in an ordinary depot, so the grid is empty because of the filter
// and not because the card is new. Recomputing with nothing listed still ends with the usual
// message.
TEST_F(ScrapDepotScreen, ACardWithoutScrapRowsShowsAnEmptyGrid)
{
    const double card = makeCard("Düğme");
    post(card, {.miktar = 5, .variant = {.depono = "A"}});
    standOn(card);
    Ts_fire_F scrap(data());
    showActive(scrap);
    EXPECT_EQ(data().sh_bky().recordCount(), 0);
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Bilgi", .text = "Tüm Alt Kırımların Miktar Bilgileri Güncellendi."});
    scrap.action("TumAltKrmlarnMiktarBilgisiniGncelle1")->trigger();
    scrap.close();
}

// ---- Stock movement form ---------------------------------------------------------------------------

class MovementFormScreen : public StockTest {
protected:
    db::Table& movements() { return data().s_hrkt(); }
    // Reads the current row, including values that are typed but not yet saved.
    double value(const char* name) { return movements().fieldByName(name).asFloat(); }
};

// The form opens on a new row if one is requested, or if the card has no movement and the user
// holds the right to add. The order of the cases matters: the first one discards its new row, so
// the card is still empty when the second one tests the missing right.
TEST_F(MovementFormScreen, StartsOnANewMovementOnlyWhenTheCardHasNoneAndTheUserMayAdd)
{
    const double empty = makeCard("Boş Kart");
    const double used = makeCard("Dolu Kart");
    post(used, {.miktar = 2});
    struct Case {
        double card;
        bool mayAdd;
        // True opens the form with Start::NewMovement, which gives a new row even on a card that
        // already has a movement.
        bool requested;
        bool inserts;
    };
    for (const Case& c : {Case{empty, true, false, true}, Case{empty, false, false, false},
                          Case{used, true, false, false}, Case{used, true, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.card << c.mayAdd << c.requested);
        standOn(c.card);
        const bool mayAdd = c.mayAdd;
        // Each right other than AddMovement is granted, so the outcome depends on that one alone.
        // The flag is captured by value because the check is kept and called later by the form.
        stock::setRightCheck([mayAdd](stock::StockRight r) { return r != stock::StockRight::AddMovement || mayAdd; });
        Ts_hrkt_F form(data(), {}, nullptr, c.requested ? Ts_hrkt_F::Start::NewMovement : Ts_hrkt_F::Start::AsUsual);
        showActive(form);
        EXPECT_TRUE(ui::isShown(stock::stok_hareket_formu_ekrani));
        EXPECT_EQ(movements().state() == db::DataSetState::Insert, c.inserts);
        EXPECT_EQ(QApplication::focusWidget(), form.control("KPB_FIYATI"));
        // Only a pending new row makes closing ask. In the other cases no box is scripted, as none
        // is due.
        if (c.inserts)
            boxes->expectMessage(ui::Answer::No, {.title = "Soru", .text = "Değişiklikleri Kaydetmek İster Misiniz?"});
        form.close();
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(ui::isShown(stock::stok_hareket_formu_ekrani));
    }
    // The one row left is the movement posted during setup. The two new rows were answered with No
    // and never stored.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_hrkt"), 1);
}

TEST_F(MovementFormScreen, ForeignPriceTypedThenTheRadioSwitchedToOwnCurrency)
{
    addCurrency("USD");
    // The rate dates from 2020, so it is the one in force whenever the test runs. The buying rate
    // 30 and the selling rate 31 differ so that the results below show which one was used.
    addRate("USD", QDate(2020, 1, 1), QTime(0, 0), 30, 31);
    standOn(makeCard("Vida"));
    Ts_hrkt_F form(data());
    showActive(form);
    ASSERT_EQ(movements().state(), db::DataSetState::Insert);
    EXPECT_FALSE(form.foreignGroup()->isVisible());
    auto* foreignBox = qobject_cast<QCheckBox*>(form.control("DOVIZLI_ISLEM"));
    // The click goes near the left edge, on the tick box itself. The default position is the
    // middle of the widget, which may lie beyond the caption and then toggles nothing.
    QTest::mouseClick(foreignBox, Qt::LeftButton, {}, QPoint(6, foreignBox->height() / 2));
    EXPECT_TRUE(movements().fieldByName("DOVIZLI_ISLEM").asBoolean());
    EXPECT_TRUE(form.foreignGroup()->isVisible());
    EXPECT_EQ(form.ownGroup()->title(), "Fiyatı");
    EXPECT_FALSE(form.control("DVZ_FIYATI")->isEnabled());

    auto* entered = qobject_cast<ui::DbRadioGroup*>(form.control("ISLEM"));
    entered->item(1)->click(); // "Dvz"
    // ISLEM holds which price was entered: true for the own currency, false for the foreign one.
    // The entered price keeps its edit enabled, and the other side is calculated and locked.
    EXPECT_FALSE(movements().fieldByName("ISLEM").asBoolean());
    EXPECT_EQ(form.ownGroup()->title(), "Kpb Karşılığı");
    EXPECT_EQ(form.foreignGroup()->title(), "Fiyatı");
    EXPECT_FALSE(form.control("KPB_FIYATI")->isEnabled());
    EXPECT_TRUE(form.control("DVZ_FIYATI")->isEnabled());

    // The currency chosen from its list takes the rates of the moment at once.
    auto* symbol = qobject_cast<QComboBox*>(form.control("DVZ_SIMGESI"));
    ASSERT_EQ(symbol->findText("USD"), 0);
    symbol->setFocus();
    symbol->setCurrentIndex(0);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits it to imitate the pick from the list.
    emit symbol->activated(0);
    EXPECT_DOUBLE_EQ(value("DVZ_ALIS"), 30);
    EXPECT_DOUBLE_EQ(value("DVZ_SATIS"), 31);

    type(form.control("DVZ_FIYATI"), "2");
    // While the foreign price is the entered one, the own price follows at the buying rate: 2 x 30
    // = 60.
    EXPECT_DOUBLE_EQ(value("KPB_FIYATI"), 60);
    keys(form.control("DVZ_FIYATI"), ","); // "2," is still 2
    EXPECT_DOUBLE_EQ(value("KPB_FIYATI"), 60);
    press(form, Qt::Key_Return);
    entered->item(0)->click(); // "Kpb": the foreign price at the selling rate
    // 2 x 31 = 62, where the buying rate gave 60 before the switch.
    EXPECT_DOUBLE_EQ(value("KPB_FIYATI"), 62);
    EXPECT_EQ(form.ownGroup()->title(), "Fiyatı");

    // Unticking "Dövizli İşlem " puts both radios back on "Kpb" and hides the currency controls.
    entered->item(1)->click();
    QTest::mouseClick(foreignBox, Qt::LeftButton, {}, QPoint(6, foreignBox->height() / 2));
    // The two radios store "Kpb" with opposite values: true in ISLEM but false in HESAP.
    EXPECT_TRUE(movements().fieldByName("ISLEM").asBoolean());
    EXPECT_FALSE(movements().fieldByName("HESAP").asBoolean());
    EXPECT_FALSE(form.foreignGroup()->isVisible());
    // F2 saves without a question: the row leaves the insert state and is found in the database.
    press(form, Qt::Key_F2);
    EXPECT_EQ(movements().state(), db::DataSetState::Browse);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_hrkt"), 1);
}

TEST_F(MovementFormScreen, PricePanelOffersThePurchasePriceOnEntryAndEscClosesThePanelFirst)
{
    const double card = makeCard("Somun");
    db::Table& c = data().stok();
    c.edit();
    // Purchase and sale price are different, so the value that later lands in the movement shows
    // which of them was taken.
    c.fieldByName("KPB_ALIS").setAsFloat(12.5);
    c.fieldByName("KPB_SATIS_1").setAsFloat(20);
    c.post();
    standOn(card);
    Ts_hrkt_F form(data());
    showActive(form);
    ASSERT_EQ(movements().state(), db::DataSetState::Insert);
    // The direction decides which prices the panel offers. On an entry the purchase price is
    // enabled and the sale price is locked.
    qobject_cast<ui::DbRadioGroup*>(form.control("TUTAR_TUR"))->item(1)->click(); // "Giriş"
    form.button("Button_kpb_fiyatlari")->click();
    EXPECT_EQ(form.shownPanel(), Ts_hrkt_F::Panel::Own);
    // shownPanel already names the panel while it is still moving, so its position and focus are
    // checked only after the slide. The wait also keeps the event loop running, without which the
    // timer would not tick.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.sliding(); }, 5000)); // five ticks of 200 ms
    QFrame* panel = form.panelFrame(Ts_hrkt_F::Panel::Own);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->x(), 3);
    EXPECT_TRUE(form.control("KPB_ALIS")->isEnabled());
    EXPECT_FALSE(form.control("KPB_SATIS_1")->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), form.control("KPB_ALIS"));
    QTest::mouseClick(form.control("KPB_ALIS"), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(value("KPB_FIYATI"), 12.5);
    // Picking a price copies it into the movement first, and then the panel closes by itself over
    // some time, hence the second wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.shownPanel() == Ts_hrkt_F::Panel::None; }, 5000));
    EXPECT_FALSE(form.sliding());
    EXPECT_FALSE(panel->isVisible());

    // Esc closes an open panel only; the next Esc asks about the pending row.
    form.button("Button_kpb_fiyatlari")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.sliding(); }, 5000));
    press(form, Qt::Key_Escape);
    // After Esc the panel counts as closed at once, without a wait as after picking a price.
    EXPECT_EQ(form.shownPanel(), Ts_hrkt_F::Panel::None);
    EXPECT_TRUE(form.isVisible());
    boxes->expectMessage(ui::Answer::Yes, {.title = "Soru", .text = "Değişiklikleri Kaydetmek İster Misiniz?"});
    press(form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    // No quantity was typed, so the saved entry carries the 1 a new movement starts with.
    EXPECT_DOUBLE_EQ(balance(card, {}, "KALAN_MIKTAR"), 1);
}

// The quantity edit reads "1.000" as a thousand; a quantity too large is refused, the movement
// keeps its quantity and is saved with it.
TEST_F(MovementFormScreen, TheQuantityReadsThousandsAndRefusesWhatDoesNotFit)
{
    const double card = makeCard("Pul");
    standOn(card);
    Ts_hrkt_F form(data());
    showActive(form);
    ASSERT_EQ(movements().state(), db::DataSetState::Insert);
    qobject_cast<ui::DbRadioGroup*>(form.control("TUTAR_TUR"))->item(1)->click(); // "Giriş"
    auto* quantity = qobject_cast<QLineEdit*>(form.control("MIKTAR"));
    ASSERT_TRUE(quantity);
    // This local helper hides the fixture's type. It moves the focus on to the price, because the
    // quantity is taken over when its edit is left, and the short wait lets queued events run
    // before the checks.
    const auto type = [&](const QString& text) {
        quantity->setFocus();
        quantity->selectAll();
        QTest::keyClicks(quantity, text);
        form.control("KPB_FIYATI")->setFocus();
        QTest::qWait(1);
    };
    type(QStringLiteral("1.000"));
    EXPECT_DOUBLE_EQ(value("MIKTAR"), 1000);
    // The first text is too large in size. The others break the number format: a group of two
    // digits after the dot, a dot after the decimal comma, and groups of one digit.
    for (const char* typed : {"-9999999999999999999", "1.00", "1,000.5", "1.2.3,4"}) {
        SCOPED_TRACE(typed);
        boxes->expectMessage(ui::Answer::Ok);
        type(QString::fromLatin1(typed));
        // The row still holds the 1000 accepted before, so a refused text neither clears nor
        // alters it.
        EXPECT_DOUBLE_EQ(value("MIKTAR"), 1000);
        EXPECT_EQ(QApplication::focusWidget(), quantity) << "the focus comes back to the quantity";
    }
    boxes->expectMessage(ui::Answer::Yes, {.title = "Soru", .text = "Değişiklikleri Kaydetmek İster Misiniz?"});
    press(form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    // The last text was refused, yet the movement can be saved and stores the last accepted
    // quantity.
    EXPECT_DOUBLE_EQ(balance(card, {}, "KALAN_MIKTAR"), 1000);
}

// Each case puts the focus on one price, sends it to another control and checks where it comes to
// rest. Leaving the fourth price for KPB_FIYATI leads back to the first. Leaving the first for it
// leads to the fourth in the foreign panel, but is let through in the own one. Moves between two
// prices of a panel are not redirected.
TEST_F(MovementFormScreen, TheSalePricesOfAShownPanelFormARing)
{
    standOn(makeCard("Pul"));
    Ts_hrkt_F form(data());
    showActive(form);
    ASSERT_EQ(movements().state(), db::DataSetState::Insert);
    // The cases need an exit movement, as the sale prices are locked on an entry.
    ASSERT_TRUE(movements().fieldByName("TUTAR_TUR").asBoolean()); // "Çıkış": the sale prices are offered
    struct Case {
        Ts_hrkt_F::Panel panel;
        // The control that holds the focus before the move.
        const char* left;
        const char* reached; // where the focus goes next
        const char* ends;    // where it ends
    };
    const Case cases[] = {
        {Ts_hrkt_F::Panel::Own, "KPB_SATIS_4", "KPB_FIYATI", "KPB_SATIS_1"},
        {Ts_hrkt_F::Panel::Own, "KPB_SATIS_1", "KPB_FIYATI", "KPB_FIYATI"},
        {Ts_hrkt_F::Panel::Own, "KPB_SATIS_4", "KPB_SATIS_3", "KPB_SATIS_3"},
        {Ts_hrkt_F::Panel::Own, "KPB_SATIS_2", "KPB_FIYATI", "KPB_FIYATI"},
        {Ts_hrkt_F::Panel::Foreign, "DOVIZ_SATIS_4", "KPB_FIYATI", "DOVIZ_SATIS_1"},
        {Ts_hrkt_F::Panel::Foreign, "DOVIZ_SATIS_1", "KPB_FIYATI", "DOVIZ_SATIS_4"},
        {Ts_hrkt_F::Panel::Foreign, "DOVIZ_SATIS_1", "DOVIZ_SATIS_2", "DOVIZ_SATIS_2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        SCOPED_TRACE(c.reached);
        form.openPanel(c.panel);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form.sliding(); }, 5000)); // slid in
        // A hidden widget does not take the focus, so the panel has to be visible before the focus
        // moves mean anything.
        ASSERT_TRUE(form.panelFrame(c.panel)->isVisible());
        form.control(c.left)->setFocus();
        form.control(c.reached)->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), form.control(c.ends));
        // The panel is closed in each round, so the next case opens its own panel afresh.
        form.closePanel(false);
    }
    boxes->expectMessage(ui::Answer::No, {.title = "Soru", .text = "Değişiklikleri Kaydetmek İster Misiniz?"});
    form.close();
}

// A rate window shows the rates of one row: its F4 adds no movement (nor does Ctrl+F3 delete one).
TEST_F(MovementFormScreen, TheRateWindowNeverAddsOrDeletesTheRowItShows)
{
    standOn(makeCard("Pul"));
    Ts_hrkt_F form(data());
    showActive(form);
    db::Table& t = movements();
    // The form has started a new row on the empty card. It is dropped first, because an F4 that
    // wrongly added a row could not be told from a table already in the insert state.
    t.cancel();
    ASSERT_EQ(t.state(), db::DataSetState::Browse);
    Ts_hkur_F rates(data(), {});
    showActive(rates);
    auto* navigator = rates.findChild<ui::Navigator*>("DBNavigator1");
    ASSERT_NE(navigator, nullptr);
    using B = ui::Navigator::Button;
    EXPECT_FALSE(navigator->action(B::Insert)->isEnabled());
    EXPECT_FALSE(navigator->action(B::Delete)->isEnabled());
    QTest::keyClick(&rates, Qt::Key_F4);
    EXPECT_EQ(t.state(), db::DataSetState::Browse);
    rates.close();
    form.close();
}

TEST_F(MovementFormScreen, TheRateButtonRefusesWithoutACurrencyAndTheRateWindowTakesRates)
{
    addCurrency("EUR");
    addRate("EUR", QDate(2024, 1, 1), QTime(0, 0), 35, 36);
    // Two rates are on file, 35/36 from January 2024 and 40/41 from today, so the rate of the
    // movement's day and the present one give different numbers.
    addRate("EUR", QDate::currentDate(), QTime(0, 0), 40, 41);
    standOn(makeCard("Pul"));
    Ts_hrkt_F form(data());
    showActive(form);
    ASSERT_EQ(movements().state(), db::DataSetState::Insert);
    // The new row has no currency yet, so there is no rate to look up and the button only warns.
    boxes->expectMessage(ui::Answer::Ok, {.title = "Uyarı", .text = "Lütfen Önce Döviz Biriminizi Giriniz"});
    form.button("Button_kur")->click();

    db::Table& t = movements();
    t.fieldByName("DVZ_SIMGESI").setAsString("EUR");
    // The movement is dated 1 February 2024, after the first rate and before today's. The rate of
    // its day is therefore 35, while the present selling rate is 41.
    t.fieldByName("ISL_TRH").setAsDate(QDate(2024, 2, 1));
    Ts_hkur_F rates(data(), {});
    showActive(rates);
    EXPECT_FALSE(rates.button("Button_yeni_kur")->isEnabled());
    rates.transferMenu()->findChild<QAction*>("IslemAnindakiKuruAktar1")->trigger();
    EXPECT_DOUBLE_EQ(value("DVZ_ALIS"), 35);
    rates.transferMenu()->findChild<QAction*>("SuAnGecerliKuruAktar1")->trigger();
    EXPECT_DOUBLE_EQ(value("DVZ_SATIS"), 41);
    // A rate typed in the window reaches the row when the window closes.
    rates.buyingEdit()->selectAll();
    type(rates.buyingEdit(), "39,5");
    rates.close();
    EXPECT_DOUBLE_EQ(value("DVZ_ALIS"), 39.5);
    // Dropping the pending row lets the form close without the question about saving, for which no
    // answer is scripted.
    t.cancel();
    form.close();
}

// A movement's rate window: "Kur &Aktar", "&Yeni Kur Girişi", "Bilgi.." on one row in that order;
// "Çıkış" under them, at the navigator's right.
TEST_F(MovementFormScreen, TheRateWindowKeepsItsCloseButtonBesideTheNavigator)
{
    Ts_hkur_F rates(data(), {});
    showActive(rates);
    const char* order[] = {"Button_kur_aktar", "Button_yeni_kur", "Button_bilgi"};
    // The negative position means that there is no previous button yet, so the first one is not
    // compared.
    QPoint last(-1, -1);
    for (const char* name : order) {
        QPushButton* b = rates.button(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        // Positions are converted to the window's coordinates, so they stay comparable even if the
        // widgets have different parents.
        const QPoint at = b->mapTo(&rates, QPoint());
        if (last.x() >= 0) {
            EXPECT_EQ(at.y(), last.y()) << name;
            EXPECT_GT(at.x(), last.x()) << name;
        }
        last = at;
    }
    EXPECT_EQ(rates.button("Button_bilgi")->text(), QStringLiteral("Bilgi.."));
    auto* navigator = rates.findChild<QWidget*>("DBNavigator1");
    ASSERT_NE(navigator, nullptr);
    const QRect nav(navigator->mapTo(&rates, QPoint()), navigator->size());
    const QRect close(rates.button("Button_cikis")->mapTo(&rates, QPoint()), rates.button("Button_cikis")->size());
    EXPECT_GT(nav.top(), last.y());
    // The vertical spans of the two overlap when each starts above the other's end. A navigator
    // from 100 to 130 and a button from 95 to 120 pass, since 100 < 120 and 95 < 130.
    EXPECT_TRUE(nav.top() < close.bottom() && close.top() < nav.bottom()) << "beside the navigator";
    EXPECT_GT(close.left(), nav.right());
    rates.close();
}

// ---- Stock transfer screen -----------------------------------------------------------------------

class TransferScreen : public StockTest {
protected:
    // Gives the settings a known own-currency symbol, which the transfer screen is expected to
    // preselect. The refresh is needed because the update bypasses the open settings table.
    TransferScreen()
    {
        db::Query own(database(), "UPDATE i_ayar SET KPBSIMGE = 'TL'");
        own.exec();
        data().i_ayar().refresh();
    }
};

TEST_F(TransferScreen, ChoosesTheStockAtOnceBuildsTheDescriptionsAndWritesBothRows)
{
    const double card = makeCard("Vida");
    db::Table& c = data().stok();
    c.edit();
    c.fieldByName("KPB_ALIS").setAsFloat(7.5);
    c.post();
    post(card, {.miktar = 10, .variant = {.depono = "A"}});
    Ts_virman_F::Hooks hooks;
    int finderRuns = 0;
    // Stands in for the stock search. The choice is handed over by placing the stok_2 table on the
    // card, and the return value tells the screen that something was chosen.
    hooks.stockFinder = [&] {
        ++finderRuns;
        EXPECT_TRUE(data().stok_2().locate("AUTO_STOKNO", {card}));
        return true;
    };
    // Stands in for the variant picker. Side 2, the entry side, gets depot "B"; an empty result
    // means that nothing was picked.
    hooks.variantPicker = [](int side) -> std::optional<stock::Variant> {
        if (side == 2)
            return stock::Variant{.depono = "B"};
        return std::nullopt;
    };
    Ts_virman_F screen(data(), hooks);
    showActive(screen);
    // The screen starts the stock search by itself after it is shown, so the event loop needs a
    // moment before the results are checked.
    QTest::qWait(50);
    EXPECT_TRUE(ui::isShown(stock::stok_virman_ekrani));
    EXPECT_EQ(finderRuns, 1);
    EXPECT_EQ(screen.nameLabel()->text(), "Vida");
    EXPECT_EQ(screen.quantityEdit()->text(), "1,00");
    EXPECT_EQ(QApplication::focusWidget(), screen.quantityEdit()) << "the quantity is typed next";
    EXPECT_EQ(screen.priceEdit()->text(), "7,50");
    EXPECT_EQ(screen.currencyCombo()->currentText(), "TL");
    EXPECT_EQ(screen.kindCombo()->currentText(), "Virman");

    // Equal sides are refused.
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Uyarı",
                          .text = "Çıkış ve Giriş Bilgileri Aynı.\r\rLütfen, öncelikle "
                                  "virman yapma kriterini belirtiniz"});
    // No depot or colour has been set yet, so both sides are blank and count as the same.
    screen.button("Button_tamamla")->click();

    screen.exitSide().depono->setCurrentText("A");
    screen.entrySide().pick->click();
    EXPECT_EQ(screen.entrySide().depono->currentText(), "B");
    // A field that differs adds "exit>entry | " to the text, and both sides carry the same text.
    // With a colour on the exit side only, its part comes first with nothing after the sign:
    // "Kırmızı> | A>B | ".
    EXPECT_EQ(screen.exitSide().aciklama->text(), "A>B | ");
    EXPECT_EQ(screen.entrySide().aciklama->text(), "A>B | ");
    screen.exitSide().renk->setCurrentText("Kırmızı");
    EXPECT_EQ(screen.entrySide().aciklama->text(), "Kırmızı> | A>B | ");
    // The colour is cleared again so that the goods leave the stock posted in depot "A" without a
    // colour, which is the balance checked at the end.
    screen.exitSide().renk->setCurrentText("");
    // A quantity that is no number by the Turkish rule is told with its caption.
    screen.quantityEdit()->setText("1.00");
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Uyarı",
                          .text = "\"Miktarı\" alanına yazılan \"1.00\" bir sayı değil. Sayılar 1.234,56 "
                                  "biçiminde yazılır: nokta binlikleri ayırır, virgül ondalık işaretidir."});
    screen.button("Button_tamamla")->click();
    // A refused quantity leaves the screen open for correction, and nothing is written.
    EXPECT_TRUE(screen.isVisible());
    screen.quantityEdit()->setText("4");

    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Stok Virmanı Tamamlandı",
                          .text = "4 Adet Vida\rÇıkış ve Giriş İşlemi Yapıldı.",
                          .icon = ui::Icon::Information});
    screen.button("Button_tamamla")->click();
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(screen.result(), QDialog::Accepted);
    EXPECT_TRUE(screen.transferMade());
    EXPECT_FALSE(ui::isShown(stock::stok_virman_ekrani));
    // 10 - 4 = 6 remain in "A", and the 4 taken out arrive in "B".
    EXPECT_DOUBLE_EQ(balance(card, {.depono = "A"}, "KALAN_MIKTAR"), 6);
    EXPECT_DOUBLE_EQ(balance(card, {.depono = "B"}, "KALAN_MIKTAR"), 4);
    // One transfer writes two movements, the exit and the entry, both at the card's purchase
    // price.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_hrkt WHERE ISL_TUR = 'Virman' AND KPB_FIYATI = 7.5"), 2);
}

TEST_F(TransferScreen, WithoutAStockTheVariantButtonAndCompletionAskForOne)
{
    // A card exists but is never chosen, so the warnings come from the missing choice and not from
    // an empty stock list.
    makeCard("Vida");
    Ts_virman_F::Hooks hooks;
    int finderRuns = 0;
    hooks.stockFinder = [&] {
        ++finderRuns;
        return false;
    };
    // Reaching the picker at all fails the test, because variants belong to a chosen stock.
    hooks.variantPicker = [](int) -> std::optional<stock::Variant> {
        ADD_FAILURE() << "no picker without a stock";
        return std::nullopt;
    };
    Ts_virman_F screen(data(), hooks);
    showActive(screen);
    QTest::qWait(50);
    EXPECT_EQ(finderRuns, 1);
    EXPECT_EQ(screen.nameLabel()->text(), "Öncelikle Stok Seçiniz..");
    boxes->expectMessage(ui::Answer::Ok, {.title = "Uyarı", .text = "Lütfen, Hareket Edecek Ürünü Seçiniz."});
    screen.exitSide().pick->click();
    // The search ran once on opening. Each refused action then warns and offers it again, which
    // makes 2 after the variant button and 3 after the completion button.
    EXPECT_EQ(finderRuns, 2);
    boxes->expectMessage(ui::Answer::Ok, {.title = "Uyarı", .text = "Lütfen, Hareket Edecek Ürünü Seçiniz."});
    screen.button("Button_tamamla")->click();
    EXPECT_EQ(finderRuns, 3);
    EXPECT_TRUE(screen.isVisible());
    screen.close();
    // Closing the screen without a completed transfer reports none and leaves no movement behind.
    EXPECT_FALSE(screen.transferMade());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_hrkt"), 0);
}

} // namespace
} // namespace kvtest
