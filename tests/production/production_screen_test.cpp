// The production screen driven from the keyboard: a production entered on an empty company (the
// product with F9, its quantity and depots typed, parts by the finder with F5 and their quantities
// typed into the grid, F2) and the stock balances it leaves; the close question; the stock card's
// see-right on F6 as on its button; a labour price typed a key at a time; the menu entry.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QMap>
#include <QTest>
#include <QDir>
#include <QFile>
#include <deque>
#include <variant>

#include "../support/external_tool.h"
#include "../support/recording_opener.h"
#include "../support/screen_test_support.h"
#include "core/record_guard/record_clipboard.h"
#include "invoices/line_clipboard.h"
#include "platform/sheet.h"
#include "production/forms/production_prints.h"
#include "production/forms/production_sheet.h"
#include "report/output.h"
#include "report/preview_dialog.h"
#include "report/report.h"
#include "stock/variant_picker.h"
#include "core/rights/rights.h"
#include "core/startup/globals.h"
#include "db/query.h"
#include "production/engine.h"
#include "core/data/table_groups.h"
#include "core/settings/program_options.h"
#include "production/forms/Tu_grup_F.h"
#include "production/forms/Tu_kur_F.h"
#include "production/forms/Tu_sts_F.h"
#include "production/forms/Tur_plan_F.h"
#include "production/production_flags.h"
#include "production/rule_context.h"
#include "production_fixture.h"
#include "ui/db_combo_box.h"
#include "ui/db_grid.h"
#include "ui/label_marks.h"
#include "ui/db_line_edit.h"

namespace kvtest {
namespace {

class ProductionScreen : public ProductionTest {
protected:
    ProductionScreen()
    {
        product = addCard("Masa");
        legs = addCard("Ayak");
        top = addCard("Tabla");
        workshop = addAccount("Atölye Usta");
    }

    // The finders answer with the cards and the account the test queued.
    production::Tu_sts_F::Hooks hooks()
    {
        production::Tu_sts_F::Hooks h;
        h.stockFinder = [this] {
            if (cards.empty())
                return false;
            const double next = cards.front();
            cards.pop_front();
            return data().stok_2().locate("AUTO_STOKNO", {next});
        };
        h.accountFinder = [this] { return account > 0 && data().cari_2().locate("AUTO_CARINO", {account}); };
        h.stockCard = [this] { ++stockCardsOpened; };
        return h;
    }

    // Types into a header edit and leaves it with Tab.
    void typeInto(production::Tu_sts_F& screen, const char* field, const QString& text)
    {
        auto* edit = qobject_cast<QLineEdit*>(screen.control(QLatin1String(field)));
        ASSERT_NE(edit, nullptr) << field;
        edit->setFocus();
        edit->selectAll();
        keys(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
    }

    // Types into a cell of the current part row and leaves it with Enter.
    void typeCell(production::Tu_sts_F& screen, const QString& field, const QString& text)
    {
        ui::DbGrid* grid = screen.grid();
        int column = -1;
        for (int i = 0; i < int(grid->columns().size()); ++i)
            if (grid->columns()[size_t(i)].field == field)
                column = i;
        ASSERT_GE(column, 0);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(std::max(0, grid->currentIndex().row()), column));
        QTest::keyClick(grid, text.at(0).toLatin1());
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, grid) << "typing opens the cell editor";
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::qWait(1); // the editor writes through a queued call
    }

    // The invoice defaults of dty_ayar.
    void setDefaults(const char* field, bool on)
    {
        db::Table& defaults = data().dty_ayar();
        if (defaults.isEmpty())
            defaults.append();
        else
            defaults.edit();
        defaults.fieldByName(QLatin1String(field)).setAsBoolean(on);
        defaults.post();
    }

    // The balance of a stock over its variant rows (in − out).
    double balance(double stokno, const char* depot)
    {
        return scalar(
            "SELECT TOTAL(COALESCE(TOPGIREN, 0) - COALESCE(TOPCIKAN, 0)) FROM sh_bky WHERE STOKNO = ? AND DEPONO = ?",
            {stokno, QString::fromUtf8(depot)});
    }

    double product = 0, legs = 0, top = 0, workshop = 0;
    std::deque<double> cards;
    double account = 0;
    int stockCardsOpened = 0;
};

TEST_F(ProductionScreen, AProductionEnteredFromTheKeyboardMovesTheStocks)
{
    production::Tu_sts_F screen(data(), hooks());
    showActive(screen);
    ASSERT_TRUE(screen.editing()) << "a company without productions starts a new one";
    EXPECT_EQ(screen.titleLabel()->text(), "ÜRETİM KAYIT FORMU");
    // The panels shown while the screen is prepared do not widen it past the room its screen has.
    ASSERT_NE(screen.screen(), nullptr);
    EXPECT_LE(screen.width(), std::min(1010, screen.screen()->availableGeometry().width()));

    cards = {product};
    press(screen, Qt::Key_F9);
    EXPECT_EQ(data().u_tmp().fieldByName("UR_STOKAUTONO").asFloat(), product);
    EXPECT_EQ(data().u_tmp().fieldByName("UR_STOKCINSI").asString(), "Masa");
    typeInto(screen, "UR_STOKMIKTARI", "10");
    typeInto(screen, "UR_STOKFIRESI", "2");
    data().u_tmp().fieldByName("DEPONO").setAsString("Depo1");
    data().u_tmp().fieldByName("DEPONO_FIRE").setAsString("FR-Depo");

    cards = {legs};
    press(screen, Qt::Key_F5);
    EXPECT_EQ(data().uh_tmp().fieldByName("CINSI").asString(), "Ayak");
    typeCell(screen, "MIKTAR", "4");
    typeCell(screen, "DEPONO", "Depo1");
    typeCell(screen, "KPB_FIYATI", "25");
    cards = {top};
    press(screen, Qt::Key_F5);
    ASSERT_EQ(data().uh_tmp().recordCount(), 1) << "the first row was posted, the second is being typed";
    EXPECT_EQ(data().uh_tmp().fieldByName("CINSI").asString(), "Tabla");
    typeCell(screen, "DEPONO", "Depo1");
    typeCell(screen, "KPB_FIYATI", "50");

    press(screen, Qt::Key_F2);
    ASSERT_FALSE(screen.editing()) << "saved";
    EXPECT_EQ(count("SELECT COUNT(*) FROM uretim"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM u_hrkt"), 2);
    // 4 × 25 + 1 × 50 over 10 − 2 units.
    EXPECT_DOUBLE_EQ(scalar("SELECT UR_KPB_GENELMALIYET FROM uretim"), 150);
    EXPECT_DOUBLE_EQ(scalar("SELECT UR_KPB_BIRIMMALIYET FROM uretim"), 18.75);
    EXPECT_DOUBLE_EQ(balance(product, "Depo1"), 8);
    EXPECT_DOUBLE_EQ(balance(product, "FR-Depo"), 2);
    EXPECT_DOUBLE_EQ(balance(legs, "Depo1"), -4);
    EXPECT_DOUBLE_EQ(balance(top, "Depo1"), -1);
    EXPECT_EQ(disagreements(), 0);
    EXPECT_EQ(screen.statusText()->text(), " Listelenen Kayıt Sayısı = 2  -  Listedeki Parça Sayısı = 5")
        << "the saved rows are counted";

    // Reopened with F5 on the saved production: a third part, saved again.
    cards = {legs};
    press(screen, Qt::Key_F5);
    ASSERT_TRUE(screen.editing());
    EXPECT_EQ(data().uh_tmp().recordCount(), 2);
    EXPECT_EQ(data().uh_tmp().fieldByName("CINSI").asString(), "Ayak");
    typeCell(screen, "DEPONO", "Depo1");
    press(screen, Qt::Key_F2);
    ASSERT_FALSE(screen.editing());
    EXPECT_EQ(count("SELECT COUNT(*) FROM uretim"), 1);
    EXPECT_DOUBLE_EQ(balance(legs, "Depo1"), -5);
    EXPECT_EQ(disagreements(), 0);
}

// After a pick by F5 (the variant chosen in the list that opens after it) the cursor stands on the
// new row's quantity, as on the invoice screens: the digits typed next are the quantity, not the
// stock code or the name. New rows come after the others, and the status line counts the row being
// added at once.
TEST_F(ProductionScreen, AfterAnF5PickTheDigitsTypedAreTheNewRowsQuantity)
{
    core::setProgramSwitch(&core::ProgramSwitches::showVariantsAutomatically, true);
    db::Query variantRow(database(), "INSERT INTO sh_bky (STOKNO, DEPONO) VALUES (?, 'Depo1')");
    variantRow.addBindValue(legs);
    variantRow.exec();
    auto h = hooks();
    int pickers = 0;
    h.variantPicker = [&](stock::ProductionRow) { ++pickers; }; // Enter in the variant list: the list closes
    production::Tu_sts_F screen(data(), h);
    showActive(screen);
    ASSERT_TRUE(screen.editing());
    ui::DbGrid* grid = screen.grid();
    auto columnOf = [grid](const char* field) {
        for (int i = 0; i < int(grid->columns().size()); ++i)
            if (grid->columns()[std::size_t(i)].field == QLatin1String(field))
                return i;
        return -1;
    };
    const struct {
        double card;
        const char* name;
        char digit;
        const char* status;
    } picks[] = {
        {legs, "Ayak", '2', " Listelenen Kayıt Sayısı = 1  -  Listedeki Parça Sayısı = 1"},
        {top, "Tabla", '1', " Listelenen Kayıt Sayısı = 2  -  Listedeki Parça Sayısı = 3"},
        {legs, "Ayak", '3', " Listelenen Kayıt Sayısı = 3  -  Listedeki Parça Sayısı = 4"},
    };
    for (const auto& p : picks) {
        SCOPED_TRACE(p.name);
        cards = {p.card};
        press(screen, Qt::Key_F5);
        EXPECT_EQ(screen.statusText()->text(), QString::fromUtf8(p.status)) << "the new row counted at once";
        ASSERT_EQ(QApplication::focusWidget(), grid);
        EXPECT_EQ(grid->currentIndex().column(), columnOf("MIKTAR"));
        QTest::keyClick(grid, p.digit);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, grid) << "typing opens the quantity's editor";
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == grid; }));
        db::Table& row = data().uh_tmp();
        EXPECT_EQ(row.fieldByName("CINSI").asString(), QString::fromUtf8(p.name)) << "the name stays";
        EXPECT_EQ(row.fieldByName("MIKTAR").asFloat(), double(p.digit - '0'));
        EXPECT_FALSE(row.fieldByName("S_KODU").asString().isEmpty()) << "the stock code stays";
    }
    EXPECT_EQ(pickers, 2) << "the variant list opened for the card that has variants";
    // The rows in the order they were added, the last one at the bottom.
    const int name = columnOf("CINSI");
    ASSERT_GE(name, 0);
    QStringList shown;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        shown << grid->model()->index(r, name).data().toString();
    EXPECT_EQ(shown, (QStringList{"Ayak", "Tabla", "Ayak"}));
    EXPECT_EQ(grid->currentIndex().row(), 2);

    // A size the company's list lacks: the offer to add it declined, BackSpace empties the cell
    // again, and Esc gives the row up as it was (a new row goes).
    const int size = columnOf("BEDENNO");
    ASSERT_GE(size, 0);
    grid->setCurrentIndex(grid->model()->index(2, size));
    boxes->expectMessage(ui::Answer::No);
    QTest::keyClick(grid, '1');
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == grid; }));
    EXPECT_EQ(data().uh_tmp().fieldByName("BEDENNO").asString(), "1");
    grid->setCurrentIndex(grid->model()->index(2, size));
    QTest::keyClick(grid, Qt::Key_Backspace);
    ASSERT_NE(QApplication::focusWidget(), grid) << "BackSpace opens the cell empty";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == grid; }));
    EXPECT_TRUE(data().uh_tmp().fieldByName("BEDENNO").asString().isEmpty());
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_TRUE(screen.isVisible()) << "Esc gave the row up, the screen stays";
    EXPECT_EQ(data().uh_tmp().recordCount(), 2);
    EXPECT_EQ(grid->model()->rowCount(), 2);
    press(screen, Qt::Key_F3);
    screen.close();
}

TEST_F(ProductionScreen, TickingCurrencyPricingShowsTheCurrencyGroupAtOnce)
{
    production::Tu_sts_F screen(data(), hooks());
    showActive(screen);
    ASSERT_TRUE(screen.editing());
    auto* box = qobject_cast<QCheckBox*>(screen.control(QStringLiteral("DVZ_FYTLNDRMS")));
    auto* group = screen.findChild<QGroupBox*>(QStringLiteral("GroupBox_doviz"));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(group, nullptr);
    ui::DbGrid* grid = screen.grid();
    int foreignPrice = -1;
    for (int i = 0; i < int(grid->columns().size()); ++i)
        if (grid->columns()[size_t(i)].field == QLatin1String("DVZ_FIYATI"))
            foreignPrice = i;
    ASSERT_GE(foreignPrice, 0);

    // The box stands on the special side of the header: the slide button opens it.
    auto* slide = screen.findChild<QToolButton*>(QStringLiteral("SpeedButton_kizak"));
    ASSERT_NE(slide, nullptr);
    QTest::mouseClick(slide, Qt::LeftButton);
    ASSERT_FALSE(screen.headerShowsGeneral());
    ASSERT_TRUE(box->isVisible());
    EXPECT_FALSE(group->isVisible());

    // Ticked and unticked by the space bar and by the mouse: the group and the currency columns follow
    // at once, while the focus stays on the box.
    const struct {
        const char* how;
        bool mouse;
        bool on;
    } cases[] = {{"space ticks", false, true},
                 {"space unticks", false, false},
                 {"a click ticks", true, true},
                 {"a click unticks", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        box->setFocus();
        if (c.mouse)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        else
            QTest::keyClick(box, Qt::Key_Space);
        EXPECT_EQ(box->isChecked(), c.on);
        EXPECT_EQ(data().u_tmp().fieldByName("DVZ_FYTLNDRMS").asBoolean(), c.on);
        EXPECT_EQ(group->isVisible(), c.on);
        EXPECT_EQ(grid->isColumnHidden(foreignPrice), !c.on);
        EXPECT_TRUE(box->hasFocus());
    }

    // Ticked, the group is there again whenever the special side is shown.
    QTest::keyClick(box, Qt::Key_Space);
    QTest::mouseClick(slide, Qt::LeftButton);
    EXPECT_TRUE(screen.headerShowsGeneral());
    EXPECT_FALSE(group->isVisible());
    QTest::mouseClick(slide, Qt::LeftButton);
    EXPECT_TRUE(group->isVisible());
}

TEST_F(ProductionScreen, ClosingAsksAboutTheProductionInTheBuffers)
{
    struct Case {
        const char* name;
        ui::Answer answer;
        bool closes;
        int saved;
    };
    const Case cases[] = {
        {"cancel keeps the screen", ui::Answer::Cancel, false, 0},
        {"no drops it", ui::Answer::No, true, 0},
        {"yes saves it", ui::Answer::Yes, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        production::Tu_sts_F screen(data(), hooks());
        showActive(screen);
        if (!screen.editing())
            press(screen, Qt::Key_F4);
        ASSERT_TRUE(screen.editing());
        cards = {product};
        press(screen, Qt::Key_F9);
        data().u_tmp().fieldByName("UR_STOKMIKTARI").setAsFloat(1);
        data().u_tmp().fieldByName("DEPONO").setAsString("Depo1");
        const int before = count("SELECT COUNT(*) FROM uretim");
        boxes->expectMessage(c.answer,
                             {.text = QStringLiteral("Üretim Üzerindeki Değişiklikleri Kaydetmek İster Misiniz?")});
        screen.close();
        EXPECT_EQ(screen.isVisible(), !c.closes);
        EXPECT_EQ(count("SELECT COUNT(*) FROM uretim") - before, c.saved);
        if (!c.closes) {
            press(screen, Qt::Key_F3); // dropped, then closed without a question
            EXPECT_FALSE(screen.editing());
            screen.close();
        }
        EXPECT_FALSE(production::productionInBuffers(data()));
        EXPECT_FALSE(ui::isShown(production::uretim_formu_ekrani));
        EXPECT_FALSE(production::ruleContext().productionScreen);
    }
}

// A key typed into a saved part row opens the production on that row and goes on in the same cell
// there; F7 on a saved row deletes nothing in place: the production opens on the row, and a second
// F7 deletes it in the buffers.
TEST_F(ProductionScreen, ASavedRowIsChangedInTheBuffersOnThatRow)
{
    const double urno =
        saveProduction({.product = product, .produced = 2, .parts = {{legs, 1, 10}, {top, 1, 20}}});
    setDefaults("LOGICAL11", false);
    production::Tu_sts_F screen(data(), hooks());
    showActive(screen);
    ASSERT_FALSE(screen.editing()) << "a saved production is shown";
    ui::DbGrid* grid = screen.grid();
    const auto columnOf = [grid](const char* field) {
        for (int i = 0; i < int(grid->columns().size()); ++i)
            if (grid->columns()[size_t(i)].field == QLatin1String(field))
                return i;
        return -1;
    };
    const auto rowOf = [&](const char* name) {
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->model()->index(r, columnOf("CINSI")).data().toString() == QString::fromUtf8(name))
                return r;
        return -1;
    };
    struct Case {
        const char* part;
        double stokno;
    };
    for (const Case& c : {Case{"Tabla", top}, Case{"Ayak", legs}}) {
        SCOPED_TRACE(c.part);
        ASSERT_FALSE(screen.editing());
        const int row = rowOf(c.part);
        ASSERT_GE(row, 0);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, columnOf("MIKTAR")));
        const double uhno = data().u_hrkt().fieldByName("AUTO_UHNO").asFloat();
        QTest::keyClick(grid, '3');
        ASSERT_TRUE(screen.editing());
        EXPECT_EQ(data().uh_tmp().fieldByName("AUTO_UHNO").asFloat(), uhno) << "on the same row";
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, grid) << "the cell's editor is open in the buffers";
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return data().uh_tmp().fieldByName("MIKTAR").asFloat() == 3; }));
        press(screen, Qt::Key_F2);
        ASSERT_FALSE(screen.editing());
        EXPECT_EQ(scalar("SELECT MIKTAR FROM u_hrkt WHERE URNO = ? AND STOKNO = ?", {urno, c.stokno}), 3);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM u_hrkt WHERE URNO = ? AND MIKTAR = 3", {urno}), 2);

    const int row = rowOf("Tabla");
    ASSERT_GE(row, 0);
    grid->setCurrentIndex(grid->model()->index(row, columnOf("MIKTAR")));
    press(screen, Qt::Key_F7);
    ASSERT_TRUE(screen.editing());
    EXPECT_EQ(data().uh_tmp().recordCount(), 2) << "the row is not deleted by the open";
    EXPECT_EQ(data().uh_tmp().fieldByName("STOKNO").asFloat(), top);
    boxes->expectMessage(ui::Answer::Yes, {.title = "Onayla", .text = "Kaydı Silmek İstediğinizden Emin Misiniz?"});
    press(screen, Qt::Key_F7);
    EXPECT_EQ(data().uh_tmp().recordCount(), 1);
    press(screen, Qt::Key_F2);
    ASSERT_FALSE(screen.editing());
    EXPECT_EQ(count("SELECT COUNT(*) FROM u_hrkt WHERE URNO = ?", {urno}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM u_hrkt WHERE URNO = ? AND STOKNO = ?", {urno, top}), 0);
    screen.close();
}

TEST_F(ProductionScreen, F6AsksForTheStockCardsSeeRightAsItsButtonDoes)
{
    const double urno = saveProduction({.product = product, .produced = 2, .parts = {{legs, 1, 10}}});
    ASSERT_GT(urno, 0);
    setDefaults("LOGICAL11", false);
    production::Tu_sts_F screen(data(), hooks());
    showActive(screen);
    ASSERT_FALSE(screen.editing()) << "a saved production is shown";
    const auto byKey = [&] { press(screen, Qt::Key_F6); };
    const auto byButton = [&] { screen.button("Button_stok_karti")->click(); };
    for (const auto& open : {std::function<void()>(byKey), std::function<void()>(byButton)}) {
        stockCardsOpened = 0;
        {
            const core::RightsScope refused([](const QString& r) { return r != "S_G"; });
            boxes->expectMessage(ui::Answer::Ok,
                                 {.title = QStringLiteral("YETKİNİZ YOK!"),
                                  .text = QStringLiteral("Stok Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz.")});
            open();
            EXPECT_EQ(stockCardsOpened, 0);
        }
        open();
        EXPECT_EQ(stockCardsOpened, 1);
        EXPECT_EQ(data().stok().fieldByName("AUTO_STOKNO").asFloat(), legs) << "on the part row's card";
    }
    screen.close();
}

TEST_F(ProductionScreen, TheShowSequenceStartsANewProductionOrShowsTheOneHandedOver)
{
    const double first = saveProduction({.product = product, .produced = 1, .parts = {{legs, 1, 10}}});
    const double second = saveProduction({.product = product, .produced = 2, .parts = {{top, 1, 10}}});
    struct Case {
        const char* name;
        bool ownSettings, newFromMenu;
        double handedOver;
        bool starts;
        double shown;
    };
    const Case cases[] = {
        {"the last one", false, false, 0, false, second},
        {"one setting is not enough", true, false, 0, false, second},
        {"both settings start a new one", true, true, 0, true, 0},
        {"the one handed over", false, false, first, false, first},
        {"the one handed over, whatever the settings", true, true, first, false, first},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setDefaults("LOGICAL9", c.ownSettings);
        setDefaults("LOGICAL11", c.newFromMenu);
        production::Tu_sts_F screen(data(), hooks(), {.production = int(c.handedOver)});
        showActive(screen);
        EXPECT_EQ(screen.editing(), c.starts);
        if (!c.starts) {
            EXPECT_EQ(data().uretim().fieldByName("AUTO_URNO").asFloat(), c.shown);
        }
        if (screen.editing())
            press(screen, Qt::Key_F3);
        if (c.handedOver != 0 && !c.ownSettings) {
            // What was handed over serves the first showing only: shown again, the screen stands
            // on the last production as when opened from the menu.
            screen.hide();
            showActive(screen);
            EXPECT_EQ(data().uretim().fieldByName("AUTO_URNO").asFloat(), second);
        }
        screen.close();
    }
}

TEST_F(ProductionScreen, TheOrderPickersRequestStartsAPartialProductionOfTheOrderHandedOverOnly)
{
    const double order =
        saveProduction({.product = product, .produced = 5, .hesap = "Sipariş", .parts = {{legs, 1, 10}}});
    db::Query number(database(), "UPDATE uretim SET UR_EVRAKNO = 'SP-7' WHERE AUTO_URNO = ?");
    number.addBindValue(order);
    number.exec();
    data().uretim().refresh();
    setDefaults("LOGICAL11", false);
    struct Case {
        const char* name;
        double handedOver;
        bool starts;
    };
    const Case cases[] = {
        {"the order handed over", order, true},
        {"an order that is gone: nothing starts", 9999, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        production::Tu_sts_F screen(data(), hooks(),
                                    {.production = int(c.handedOver), .partialProduction = true});
        showActive(screen);
        EXPECT_FALSE(screen.editing()) << "not before the screen is up";
        if (c.starts) {
            // The screen starts the partial production once it is up; its message ends it.
            boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Parçalı Üretim Yap")});
            EXPECT_TRUE(QTest::qWaitFor([&] { return boxes->pending() == 0; }, 5000));
        } else {
            QCoreApplication::processEvents(); // nothing was asked to start
        }
        EXPECT_EQ(screen.editing(), c.starts);
        if (c.starts) {
            EXPECT_EQ(data().u_tmp().fieldByName("UR_EVRAKNO").asString(), "SP-7");
            EXPECT_EQ(data().u_tmp().fieldByName("UR_STOKAUTONO").asFloat(), product);
            press(screen, Qt::Key_F3);
        }
        screen.close();
    }
}

TEST_F(ProductionScreen, TheListButtonSendsTheUserBackToTheListOnThisProduction)
{
    const double urno = saveProduction({.product = product, .produced = 2, .parts = {{legs, 1, 10}}});
    setDefaults("LOGICAL11", false);
    production::Tu_sts_F screen(data(), hooks());
    showActive(screen);
    ASSERT_FALSE(screen.editing());
    screen.button("SpeedButton_uretim_listesi")->click();
    EXPECT_EQ(screen.handOff().code, core::ProductionHandOff::ProductionList);
    EXPECT_EQ(screen.handOff().request.production, int(urno));
    EXPECT_FALSE(screen.isVisible());
}

TEST_F(ProductionScreen, ALabourPriceIsTakenOnlyOnceItIsANumber)
{
    struct Case {
        const char* typed;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"", std::nullopt},     {"1,", std::nullopt},  {"-", std::nullopt}, {"1.", std::nullopt},
        {"1,2,", std::nullopt}, {"abc", std::nullopt}, {"12", 12.0},        {"1,5", 1.5},
        {"1,50", 1.5},          {"-3", -3.0},          {"1.234,5", 1234.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(production::typedLabourPrice(QString::fromUtf8(c.typed)), c.value);
    }

    // Typed a key at a time on a subcontracted production: no box on "1,", the price follows each
    // whole number, and the text stays as typed.
    account = workshop;
    production::Tu_sts_F screen(data(), hooks(), {.subcontract = true}); // "Fason Üretim Yaptır"

    showActive(screen);
    ASSERT_TRUE(screen.editing());
    screen.pickSubcontractor();
    ASSERT_TRUE(data().u_tmp().fieldByName("FASON_URETIM").asBoolean());
    auto* edit = qobject_cast<QLineEdit*>(screen.control("KPB_ISCILIK_FIYAT"));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->isVisible()) << "the labour group shows for a subcontracted production";
    edit->setFocus();
    edit->selectAll();
    const std::pair<const char*, double> steps[] = {{"1", 1}, {",", 1}, {"5", 1.5}, {"0", 1.5}};
    QString typed;
    for (const auto& [key, price] : steps) {
        keys(edit, QString::fromUtf8(key));
        typed += QString::fromUtf8(key);
        EXPECT_EQ(edit->text(), typed);
        EXPECT_DOUBLE_EQ(data().u_tmp().fieldByName("KPB_ISCILIK_FIYAT").asFloat(), price) << typed.toStdString();
    }
    press(screen, Qt::Key_F3);
    screen.close();
}

// "Dvz.Kuru" names what is missing on the side that holds it; the picker shows the company's rate
// choice and takes the currency's rates of the production's moment (0 before its first rate).
TEST_F(ProductionScreen, TheRatePickerChecksTheCurrencyAndTakesTheRatesOfTheMoment)
{
    production::Tu_sts_F screen(data(), hooks());
    showActive(screen);
    ASSERT_TRUE(screen.editing());
    db::Table& h = data().u_tmp();
    struct Case {
        const char* name;
        const char* symbol;
        bool clearDate, clearTime;
        const char* message;
        bool special;
    };
    const Case cases[] = {
        {"no symbol", "", false, false, "Lütfen Önce Döviz Biriminizi Giriniz", true},
        {"unknown symbol", "XYZ", false, false, "Belittiğiniz Döviz Simgesi,Döviz Kayıtlarınızda Mevcut Değil! ", true},
        {"no date", "USD", true, false, "Üretim Tarihini Girmediniz! ", false},
        {"no time", "USD", false, true, "Üretim Saatini Girmediniz! ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.fieldByName("DVZ_FYTLNDRMS").setAsBoolean(true);
        h.fieldByName("DVZ_SIMGE").setAsString(QString::fromUtf8(c.symbol));
        h.fieldByName("UR_TARIHI").setAsDate(QDate(2026, 3, 2));
        h.fieldByName("UR_SAATI").setAsTime(QTime(10, 0));
        if (c.clearDate)
            h.fieldByName("UR_TARIHI").clear();
        if (c.clearTime)
            h.fieldByName("UR_SAATI").clear();
        boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Uyarı"), .text = QString::fromUtf8(c.message)});
        screen.openRates();
        EXPECT_EQ(screen.headerShowsGeneral(), !c.special);
    }

    h.fieldByName("UR_TARIHI").setAsDate(QDate(2026, 3, 2));
    h.fieldByName("UR_SAATI").setAsTime(QTime(10, 0));
    h.fieldByName("DVZ_SIMGE").setAsString("USD");
    production::Tu_kur_F rates(data(), {}, &screen);
    for (const auto& [choice, buying, selling] :
         {std::tuple{"SATIS", false, true}, std::tuple{"ALIS", true, false}, std::tuple{"", true, true}}) {
        SCOPED_TRACE(choice);
        setCompany("FATURADA_DOVIZ_KURU", QString::fromLatin1(choice));
        showActive(rates);
        EXPECT_EQ(rates.buyingEdit()->isVisible(), buying);
        EXPECT_EQ(rates.sellingEdit()->isVisible(), selling);
        rates.hide();
    }
    rates.takeRates(true);
    EXPECT_DOUBLE_EQ(h.fieldByName("DVZ_ALIS_KURU").asFloat(), 29);
    EXPECT_DOUBLE_EQ(h.fieldByName("DVZ_SATIS_KURU").asFloat(), 30);
    h.fieldByName("UR_TARIHI").setAsDate(QDate(2025, 12, 31)); // before the first rate
    rates.takeRates(true);
    EXPECT_DOUBLE_EQ(h.fieldByName("DVZ_ALIS_KURU").asFloat(), 0);
    EXPECT_DOUBLE_EQ(h.fieldByName("DVZ_SATIS_KURU").asFloat(), 0);
    press(screen, Qt::Key_F3);
    screen.close();
}

// "Üretim İçerik Planını Getir": the bill's quantities for one unit times the produced quantity,
// waste included (asked about first), the variant of the bill, the card's price in the production's
// VAT mode; the rows there are replaced after a question; an empty bill leaves none.
TEST_F(ProductionScreen, TheBillFillScalesTheBillByTheProducedQuantityWithWaste)
{
    setCompany("F_STANDARTKDV", 18);
    db::Query card(database(),
                   "UPDATE stok SET KPB_ALIS = 118, FIYATLARA_KDV_DHL_HRC = 1, BIRIM2 = 'Paket' WHERE AUTO_STOKNO = ?");
    card.addBindValue(legs);
    card.exec();
    db::Query bill(database(),
                   "INSERT INTO u_plani (URETILECEK_STOKNO, KULLANILACAK_STOKNO, KULLANILACAK_MIKTAR, "
                   "BIRIM2_MIKTARI, BIRIM2, DEPONO) VALUES (?, ?, 0.5, 0.25, 'Paket', 'Depo2')");
    bill.addBindValue(product);
    bill.addBindValue(legs);
    bill.exec();

    production::Tu_sts_F screen(data(), hooks());
    showActive(screen);
    ASSERT_TRUE(screen.editing());
    db::Table& h = data().u_tmp();
    db::Table& rows = data().uh_tmp();
    const QString replaceQuestion =
        QStringLiteral("Aşağıda görüntülenen üretim hareketleri (Üretime Girenler) Silinecek! Devam Edilsin Mi?");

    // Without a product the fill first asks for one.
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("Üretilecek Ürünü Seçiniz.."),
                          .text = QStringLiteral("Lütfen Öncelikle, Üretilen Ürünü Seçiniz..")});
    cards = {product};
    screen.button("oxButton_uretim")->click();
    EXPECT_EQ(h.fieldByName("UR_STOKAUTONO").asFloat(), product);
    ASSERT_EQ(rows.recordCount(), 1) << "filled once the product was picked";

    struct Case {
        const char* name;
        double produced, waste, wasteSecond;
        const char* vatMode;
        double quantity, price;
    };
    const Case cases[] = {
        {"no waste, no question", 4, 0, 0, "Dahil", 2, 118},
        {"waste inside the produced quantity", 10, 2, 0, "Dahil", 5, 118},
        {"waste in the second unit only", 3, 0, 1, "Hariç", 1.5, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.fieldByName("KDV_DHL_HRC").setAsString(QString::fromUtf8(c.vatMode));
        h.fieldByName("UR_STOKMIKTARI").setAsFloat(c.produced);
        h.fieldByName("UR_STOKFIRESI").setAsFloat(c.waste);
        h.fieldByName("BIRIM2_MIKTAR_FIRE").setAsFloat(c.wasteSecond);
        if (c.waste != 0 || c.wasteSecond != 0)
            boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Onayla"), .icon = ui::Icon::Question});
        boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Onayla"), .text = replaceQuestion});
        screen.button("oxButton_uretim")->click();
        ASSERT_EQ(rows.recordCount(), 1);
        rows.first();
        EXPECT_DOUBLE_EQ(rows.fieldByName("MIKTAR").asFloat(), c.quantity);
        EXPECT_DOUBLE_EQ(rows.fieldByName("BIRIM2_MIKTARI").asFloat(), 0.25 * c.produced);
        EXPECT_EQ(rows.fieldByName("BIRIM2").asString(), "Paket");
        EXPECT_EQ(rows.fieldByName("DEPONO").asString(), "Depo2");
        EXPECT_DOUBLE_EQ(rows.fieldByName("KDV_YUZDE").asFloat(), 18) << "the production's standard VAT";
        EXPECT_NEAR(rows.fieldByName("KPB_FIYATI").asFloat(), c.price, 1e-9);
    }

    // Declined questions change nothing.
    h.fieldByName("UR_STOKMIKTARI").setAsFloat(20);
    boxes->expectMessage(ui::Answer::No,
                         {.text = QStringLiteral("Fireler Dahil Toplam Üretilen : 20 Adet\r\r "
                                                 "Reçete içeriği getirilecek.\r\r Devam Edilsin Mi?")});
    screen.button("oxButton_uretim")->click();
    h.fieldByName("BIRIM2_MIKTAR_FIRE").setAsFloat(0);
    boxes->expectMessage(ui::Answer::Cancel, {.text = replaceQuestion});
    screen.button("oxButton_uretim")->click();
    rows.first();
    EXPECT_DOUBLE_EQ(rows.fieldByName("MIKTAR").asFloat(), 1.5);

    // A product without a bill: the rows go, none come.
    cards = {top};
    press(screen, Qt::Key_F9);
    boxes->expectMessage(ui::Answer::Yes, {.text = replaceQuestion});
    screen.button("oxButton_uretim")->click();
    EXPECT_EQ(rows.recordCount(), 0);
    press(screen, Qt::Key_F3);
    screen.close();
}

// A bill row that names no depot gives a part row on the production's own depot; a row that names
// one keeps it.
TEST_F(ProductionScreen, TheBillFillPutsADepotlessPartOnTheProductionsDepot)
{
    for (const char* depot : {"", "Depo2"}) {
        db::Query bill(database(),
                       "INSERT INTO u_plani (URETILECEK_STOKNO, KULLANILACAK_STOKNO, KULLANILACAK_MIKTAR, DEPONO) "
                       "VALUES (?, ?, 0.75, ?)");
        bill.addBindValue(product);
        bill.addBindValue(*depot ? top : legs);
        bill.addBindValue(*depot ? QVariant(QString::fromUtf8(depot)) : QVariant());
        bill.exec();
    }
    production::Tu_sts_F screen(data(), hooks());
    showActive(screen);
    ASSERT_TRUE(screen.editing());
    db::Table& h = data().u_tmp();
    db::Table& rows = data().uh_tmp();
    cards = {product};
    press(screen, Qt::Key_F9);
    h.fieldByName("DEPONO").setAsString(QStringLiteral("Depo1"));
    h.fieldByName("UR_STOKMIKTARI").setAsFloat(10);
    screen.button("oxButton_uretim")->click();
    ASSERT_EQ(rows.recordCount(), 2);
    QMap<double, QString> depots;
    for (rows.first(); !rows.eof(); rows.next())
        depots.insert(rows.fieldByName("STOKNO").asFloat(), rows.fieldByName("DEPONO").asString());
    EXPECT_EQ(depots.value(legs), QStringLiteral("Depo1"));
    EXPECT_EQ(depots.value(top), QStringLiteral("Depo2"));
    press(screen, Qt::Key_F3);
    screen.close();
}

// A part whose stock card is gone keeps the bill's own values (quantities not scaled, no price);
// a part whose card is found beside it is scaled.
TEST_F(ProductionScreen, TheBillFillLeavesAPartWithoutItsCardAtThePlansValues)
{
    const double gone = 987654;
    const struct {
        double stokno, quantity, second;
    } plan[] = {{legs, 0.5, 0.25}, {gone, 0.75, 0.5}};
    for (const auto& p : plan) {
        db::Query bill(database(),
                       "INSERT INTO u_plani (URETILECEK_STOKNO, KULLANILACAK_STOKNO, KULLANILACAK_MIKTAR, "
                       "BIRIM2_MIKTARI, BIRIM2) VALUES (?, ?, ?, ?, 'Paket')");
        bill.addBindValue(product);
        bill.addBindValue(p.stokno);
        bill.addBindValue(p.quantity);
        bill.addBindValue(p.second);
        bill.exec();
    }
    production::Tu_sts_F screen(data(), hooks());
    showActive(screen);
    ASSERT_TRUE(screen.editing());
    db::Table& h = data().u_tmp();
    db::Table& rows = data().uh_tmp();
    cards = {product};
    press(screen, Qt::Key_F9);
    h.fieldByName("UR_STOKMIKTARI").setAsFloat(4);
    screen.button("oxButton_uretim")->click();
    ASSERT_EQ(rows.recordCount(), 2);
    const struct {
        double stokno, quantity, second;
        bool named;
    } expected[] = {{legs, 2, 1, true}, {gone, 0.75, 0.5, false}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.stokno);
        ASSERT_TRUE(rows.locate("STOKNO", {e.stokno}));
        EXPECT_DOUBLE_EQ(rows.fieldByName("MIKTAR").asFloat(), e.quantity);
        EXPECT_DOUBLE_EQ(rows.fieldByName("BIRIM2_MIKTARI").asFloat(), e.second);
        EXPECT_EQ(rows.fieldByName("BIRIM2").asString(), "Paket");
        EXPECT_EQ(rows.fieldByName("CINSI").asString().isEmpty(), !e.named);
    }
    press(screen, Qt::Key_F3);
    screen.close();
}

// The bill-of-materials editor of a card: a part added by the finder with 1 and the part's second
// unit; the prices worked out from the cards (with the purchase VAT for a card without VAT) each
// time they are shown; the total; a removal after the table's question.
TEST_F(ProductionScreen, TheBillEditorAddsPartsAndWorksOutTheirPrices)
{
    db::Query card(database(),
                   "UPDATE stok SET KPB_ALIS = 100, FIYATLARA_KDV_DHL_HRC = 0, A_KDV = 18, "
                   "BIRIM2 = 'Paket' WHERE AUTO_STOKNO = ?");
    card.addBindValue(legs);
    card.exec();
    db::Query priced(database(), "UPDATE stok SET KPB_ALIS = 50, FIYATLARA_KDV_DHL_HRC = 1 WHERE AUTO_STOKNO = ?");
    priced.addBindValue(top);
    priced.exec();
    data().stok().refresh();
    ASSERT_TRUE(data().stok().locate("AUTO_STOKNO", {product}));

    production::Tur_plan_F::Hooks h;
    h.stockFinder = hooks().stockFinder;
    production::Tur_plan_F editor(data(), h);
    showActive(editor);
    EXPECT_EQ(editor.heading()->text(), "Masa   1  Adet   Üretebilmek İçin;");
    EXPECT_FALSE(editor.costTotal()->isVisible()) << "the prices start hidden";

    cards = {legs};
    press(editor, Qt::Key_F5);
    cards = {top};
    press(editor, Qt::Key_F5);
    EXPECT_EQ(count("SELECT COUNT(*) FROM u_plani WHERE URETILECEK_STOKNO = ?", {product}), 2);
    EXPECT_DOUBLE_EQ(scalar("SELECT KULLANILACAK_MIKTAR FROM u_plani WHERE KULLANILACAK_STOKNO = ?", {legs}), 1);
    EXPECT_DOUBLE_EQ(scalar("SELECT BIRIM2_MIKTARI FROM u_plani WHERE KULLANILACAK_STOKNO = ?", {legs}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM u_plani WHERE KULLANILACAK_STOKNO = ? AND BIRIM2 = 'Paket'", {legs}), 1);
    db::Query twice(database(), "UPDATE u_plani SET KULLANILACAK_MIKTAR = 2 WHERE KULLANILACAK_STOKNO = ?");
    twice.addBindValue(legs);
    twice.exec();
    data().ur_plan().refresh();

    editor.togglePrices();
    EXPECT_TRUE(editor.costTotal()->isVisible());
    EXPECT_DOUBLE_EQ(scalar("SELECT NUMBER1 FROM u_plani WHERE KULLANILACAK_STOKNO = ?", {legs}), 118);
    EXPECT_DOUBLE_EQ(scalar("SELECT NUMBER2 FROM u_plani WHERE KULLANILACAK_STOKNO = ?", {legs}), 236);
    EXPECT_DOUBLE_EQ(scalar("SELECT NUMBER1 FROM u_plani WHERE KULLANILACAK_STOKNO = ?", {top}), 50);
    EXPECT_EQ(editor.costTotal()->text(), "286,00");
    EXPECT_EQ(editor.button("Button_fiyat")->text(), "&Fiyat Bilgilerini Gizle");

    // Hidden, the card's price changed, shown again: worked out anew.
    editor.togglePrices();
    EXPECT_FALSE(editor.costTotal()->isVisible());
    db::Query dearer(database(), "UPDATE stok SET KPB_ALIS = 60 WHERE AUTO_STOKNO = ?");
    dearer.addBindValue(top);
    dearer.exec();
    data().stok_2().refresh();
    editor.togglePrices();
    EXPECT_EQ(editor.costTotal()->text(), "296,00");

    ASSERT_TRUE(data().ur_plan().locate("KULLANILACAK_STOKNO", {top}));
    boxes->expectMessage(ui::Answer::No, {.text = QStringLiteral("Kaydı Silmek İstediğinizden Emin Misiniz?")});
    press(editor, Qt::Key_F7);
    EXPECT_EQ(count("SELECT COUNT(*) FROM u_plani"), 2);
    boxes->expectMessage(ui::Answer::Yes, {.text = QStringLiteral("Kaydı Silmek İstediğinizden Emin Misiniz?")});
    press(editor, Qt::Key_F7);
    EXPECT_EQ(count("SELECT COUNT(*) FROM u_plani"), 1);
    EXPECT_EQ(editor.costTotal()->text(), "236,00");
    editor.close();
    EXPECT_FALSE(data().ur_plan().isActive()) << "the editor closes the views it opened";
}

// The editor's heading line, alone above the grid, shows "Üretebilmek İçin;" with the dots of its
// "Ü" (they were cut off by the line's own height, reading "Uretebilmek"), at the program's room
// for marks over capitals.
TEST_F(ProductionScreen, TheBillEditorsHeadingShowsTheMarksOverItsCapitals)
{
    ui::installRoomForMarks();
    ASSERT_TRUE(data().stok().locate("AUTO_STOKNO", {product}));
    production::Tur_plan_F editor(data(), {});
    showActive(editor);
    ASSERT_TRUE(editor.heading()->text().endsWith(QStringLiteral("Üretebilmek İçin;")));
    EXPECT_EQ(kvtest::cutOffText(*editor.heading()), "");
    editor.close();
}

// F5 in the bill-of-materials editor adds the picked part and puts the cursor on the new row's
// quantity, wherever the previous row was left (here on its "2.Birim Miktarı"): the digits typed
// next are the new row's quantity, 3, 4 and 5 typed in three rounds store 3, 4 and 5.
TEST_F(ProductionScreen, AfterAnF5InTheBillEditorTheDigitsTypedAreTheNewRowsQuantity)
{
    ASSERT_TRUE(data().stok().locate("AUTO_STOKNO", {product}));
    production::Tur_plan_F::Hooks h;
    h.stockFinder = hooks().stockFinder;
    production::Tur_plan_F editor(data(), h);
    showActive(editor);
    ui::DbGrid* grid = editor.grid();
    auto columnOf = [grid](const char* field) {
        for (int i = 0; i < int(grid->columns().size()); ++i)
            if (grid->columns()[std::size_t(i)].field == QLatin1String(field))
                return i;
        return -1;
    };
    const struct {
        double card;
        char digit;
    } rounds[] = {{legs, '3'}, {top, '4'}, {legs, '5'}};
    for (const auto& r : rounds) {
        SCOPED_TRACE(r.digit);
        cards = {r.card};
        press(editor, Qt::Key_F5);
        ASSERT_EQ(QApplication::focusWidget(), grid);
        EXPECT_EQ(grid->currentIndex().column(), columnOf("KULLANILACAK_MIKTAR"));
        EXPECT_EQ(grid->currentIndex().row(), grid->model()->rowCount() - 1) << "on the new row";
        QTest::keyClick(grid, r.digit);
        QWidget* cell = QApplication::focusWidget();
        ASSERT_NE(cell, grid) << "the digit opens the quantity's editor";
        QTest::keyClick(cell, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == grid; }));
        // On along the row, as the user goes to the second unit's quantity.
        grid->setCurrentIndex(grid->model()->index(grid->currentIndex().row(), columnOf("BIRIM2_MIKTARI")));
    }
    press(editor, Qt::Key_F2);
    db::Query stored(database(), "SELECT KULLANILACAK_MIKTAR FROM u_plani WHERE URETILECEK_STOKNO = ? "
                                 "ORDER BY AUTO_URETIM_NO");
    stored.addBindValue(product);
    stored.open();
    QList<double> quantities;
    for (; !stored.eof(); stored.next())
        quantities << stored.field(0).asFloat();
    EXPECT_EQ(quantities, (QList<double>{3, 4, 5}));
    editor.close();
}

// The barcode panel: an empty edit is refused; Enter on a scanned code adds its part through the
// scanner (not the finder) and empties the edit.
TEST_F(ProductionScreen, TheBarcodePanelAddsTheScannedPart)
{
    QStringList scanned;
    production::Tu_sts_F::Hooks h = hooks();
    h.stockScanner = [&](const QString& code) {
        scanned << code;
        return stock::StockPick{.chosen = data().stok_2().locate("AUTO_STOKNO", {legs})};
    };
    production::Tu_sts_F screen(data(), h);
    showActive(screen);
    ASSERT_TRUE(screen.editing());
    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = QStringLiteral("Uyarı"), .text = QStringLiteral("Bulunacak Barkod Numarasını Girmediniz..")});
    screen.addByBarcode();
    type(screen.barcodeEdit(), "8690001");
    QTest::keyClick(screen.barcodeEdit(), Qt::Key_Return);
    EXPECT_EQ(scanned, QStringList{"8690001"});
    EXPECT_EQ(data().uh_tmp().fieldByName("STOKNO").asFloat(), legs);
    EXPECT_TRUE(screen.barcodeEdit()->text().isEmpty());
    EXPECT_TRUE(screen.barcodeEdit()->hasFocus());
    press(screen, Qt::Key_F3);
    screen.close();
}

// "Aktif Satırı Clonla" adds a row like the current one, also on a saved production (which it
// opens); the copy takes no key of the row it came from.
TEST_F(ProductionScreen, ACloneAddsARowLikeTheCurrentOne)
{
    saveProduction({.product = product, .produced = 2, .parts = {{legs, 3, 10}}});
    setDefaults("LOGICAL11", false);
    production::Tu_sts_F screen(data(), hooks());
    showActive(screen);
    ASSERT_FALSE(screen.editing());
    screen.clonePart();
    ASSERT_TRUE(screen.editing()) << "the saved production is opened";
    db::Table& rows = data().uh_tmp();
    if (rows.isEditing())
        rows.post();
    ASSERT_EQ(rows.recordCount(), 2);
    rows.last();
    EXPECT_EQ(rows.fieldByName("STOKNO").asFloat(), legs);
    EXPECT_DOUBLE_EQ(rows.fieldByName("MIKTAR").asFloat(), 3);
    EXPECT_DOUBLE_EQ(rows.fieldByName("KPB_FIYATI").asFloat(), 10);
    EXPECT_TRUE(rows.fieldByName("AUTO_UHNO").isNull()) << "a new row";
    press(screen, Qt::Key_F2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM u_hrkt WHERE STOKNO = ?", {legs}), 2);
    EXPECT_EQ(disagreements(), 0);
    screen.close();
}

// "Parçalı Üretim Yap" on an order: refused without the order's number (shown and focused), then
// a new production with the order's product, number and variant.
TEST_F(ProductionScreen, APartialProductionStartsFromTheOrder)
{
    const double order = saveProduction(
        {.product = product, .produced = 10, .hesap = "Sipariş", .depot = "Depo2", .parts = {{legs, 1, 10}}});
    setDefaults("LOGICAL11", false);
    production::Tu_sts_F screen(data(), hooks());
    showActive(screen);
    ASSERT_FALSE(screen.editing());
    ASSERT_EQ(data().uretim().fieldByName("AUTO_URNO").asFloat(), order);
    QPushButton* partial = screen.button("oxButton_parcaliuretim");
    ASSERT_TRUE(partial->isVisible()) << "shown for an order";
    screen.toggleHeaderPanels(); // the special side open: the refusal shows the general one
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Uyarı"), .icon = ui::Icon::Information});
    screen.partialProduction();
    EXPECT_FALSE(screen.editing());
    EXPECT_TRUE(screen.headerShowsGeneral()) << "the order number's side";

    db::Query number(database(), "UPDATE uretim SET UR_EVRAKNO = 'S-17' WHERE AUTO_URNO = ?");
    number.addBindValue(order);
    number.exec();
    data().uretim().refresh();
    ASSERT_TRUE(data().uretim().locate("AUTO_URNO", {order}));
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Parçalı Üretim Yap")});
    partial->click();
    ASSERT_TRUE(screen.editing());
    db::Table& h = data().u_tmp();
    EXPECT_EQ(h.fieldByName("UR_STOKAUTONO").asFloat(), product);
    EXPECT_EQ(h.fieldByName("UR_EVRAKNO").asString(), "S-17");
    EXPECT_EQ(h.fieldByName("DEPONO").asString(), "Depo2");
    EXPECT_EQ(data().uh_tmp().recordCount(), 0);
    press(screen, Qt::Key_F3);
    screen.close();
}

// A group saved on the group screen is offered by the production screen; the list stays open for
// it while the production tables are open, and is closed with them closed.
TEST_F(ProductionScreen, AProductionGroupSavedOnItsScreenIsOfferedToProductions)
{
    for (const bool productionTablesOpen : {true, false}) {
        SCOPED_TRACE(productionTablesOpen ? "production tables open" : "production tables closed");
        if (!productionTablesOpen)
            core::uretim_tablolarini_kapat(data());
        production::Tu_grup_F groups(data());
        showActive(groups);
        EXPECT_TRUE(ui::isShown(production::u_grup_F_ekrani));
        const QString name = productionTablesOpen ? QStringLiteral("Montaj") : QStringLiteral("Boyahane");
        press(groups, Qt::Key_F4);
        type(groups.nameEdit(), name);
        press(groups, Qt::Key_F2);
        EXPECT_EQ(count("SELECT COUNT(*) FROM u_grup WHERE ADI = ?", {name}), 1);
        groups.close();
        EXPECT_FALSE(ui::isShown(production::u_grup_F_ekrani));
        EXPECT_EQ(data().u_grup().isActive(), productionTablesOpen);
    }
    core::uretim_tablolarini_ac(data());
    production::Tu_sts_F screen(data(), hooks());
    showActive(screen);
    auto* group = qobject_cast<ui::DbComboBox*>(screen.control("UR_GRUBU"));
    ASSERT_NE(group, nullptr);
    QStringList offered;
    for (int i = 0; i < group->count(); ++i)
        offered << group->itemText(i);
    EXPECT_EQ(offered, QStringList({"Boyahane", "Montaj"})) << "in the table's order";
    press(screen, Qt::Key_F3);
    screen.close();
}

// ---- prints, export, variants, the empty new production, the row clone ------------------------

// The PDF text of a print (pdftotext -layout), written into the program folder.
QString pdfText(ProductionTest& t, const std::function<void(const production::ReportOutput&)>& print)
{
    const QString path = QDir(t.program.programFolder()).filePath(QStringLiteral("uretim_baski.pdf"));
    QFile::remove(path);
    print([&](report::Report& r) { report::exportPdf(r, path); });
    const testsupport::ToolResult text = testsupport::pdfText(path);
    EXPECT_TRUE(text.ok()) << text.describe(QStringLiteral("pdftotext")).toStdString();
    return QString::fromUtf8(text.out);
}

// A line of the text that holds every given piece, in order (the columns of one printed row).
bool hasLine(const QString& text, const QStringList& pieces)
{
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        qsizetype at = 0;
        bool all = true;
        for (const QString& piece : pieces) {
            at = line.indexOf(piece, at);
            if (at < 0) {
                all = false;
                break;
            }
            at += piece.size();
        }
        if (all)
            return true;
    }
    return false;
}

class RecordingPreview : public report::PreviewRunner {
public:
    void run(report::PreviewDialog& dialog) override
    {
        ++runs;
        pages = dialog.pageCount();
    }
    int runs = 0;
    int pages = 0;
};

// The record form of a saved production: its number, product, quantity, date and time, each part
// with quantity, unit, prices and row totals, the costs and the product's recipe; the foreign
// columns and costs only for a currency-priced production.
TEST_F(ProductionScreen, TheRecordFormPrintsTheSavedProductionWithItsPartsAndCosts)
{
    db::Query recipe(database(), "UPDATE stok SET ACIKLAMA = 'Ayaklar tablaya vidalanır.' WHERE AUTO_STOKNO = ?");
    recipe.addBindValue(product);
    recipe.exec();
    const double urno = saveProduction({.product = product, .produced = 4, .parts = {{legs, 16, 25}, {top, 4, 150}}});
    editProduction(urno, [](db::Table& h, db::Table&) { h.fieldByName("UR_NO").setAsString("ÜR-0007"); });

    struct Case {
        const char* name;
        bool currency;
    };
    const Case cases[] = {{"own currency: no foreign columns", false}, {"currency-priced", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.currency)
            editProduction(urno, [](db::Table& h, db::Table&) {
                h.fieldByName("DVZ_FYTLNDRMS").setAsBoolean(true);
                h.fieldByName("DVZ_SIMGE").setAsString("USD");
            });
        ASSERT_TRUE(data().uretim().locate("AUTO_URNO", {urno}));
        const db::Table& h = data().uretim();
        ASSERT_EQ(h.fieldByName("DVZ_FYTLNDRMS").asBoolean(), c.currency);
        data().u_hrkt().first();
        const double current = data().u_hrkt().fieldByName("AUTO_UHNO").asFloat();
        const QString pdf = pdfText(*this, [&](const production::ReportOutput& out) {
            production::printProduction(data(), production::ProductionPrint::Record, out);
        });
        EXPECT_EQ(data().u_hrkt().fieldByName("AUTO_UHNO").asFloat(), current) << "the grid stays on its row";
        for (const char* expected :
             {"Üretim Kayıt Formu", "Üretim No :", "ÜR-0007", "Üretilen Ürün :", "Masa",
              "Üretim Tarihi :", "02.03.2026", "Üretim Saati :", "10:00", "Üretiminde Kullanılan Malzeme Adı",
              "Kpb.Satır Toplamı", "Ayaklar tablaya vidalanır."})
            EXPECT_TRUE(pdf.contains(QString::fromUtf8(expected))) << expected << "\n" << pdf.toStdString();
        EXPECT_TRUE(hasLine(pdf, {"Üretilen Miktar :", h.fieldByName("UR_STOKMIKTARI").displayText() + " Adet"}))
            << pdf.toStdString();
        EXPECT_TRUE(hasLine(pdf, {"TARİFİ :", "Ayaklar"}));
        const QString own = data().u_hrkt().fieldByName("KPB_FIYATI").displayText();
        db::Table& rows = data().u_hrkt();
        int printed = 0;
        for (rows.first(); !rows.eof(); rows.next(), ++printed) {
            QStringList line = {
                rows.fieldByName("CINSI").asString(),         rows.fieldByName("MIKTAR").displayText(),      "Adet",
                rows.fieldByName("KPB_FIYATI").displayText(), rows.fieldByName("KPB_STR_TOP").displayText(), "TL"};
            if (c.currency)
                line << rows.fieldByName("DVZ_FIYATI").displayText() << rows.fieldByName("DVZ_STR_TOP").displayText()
                     << "USD";
            EXPECT_TRUE(hasLine(pdf, line)) << line.join(" | ").toStdString() << "\n" << pdf.toStdString();
        }
        EXPECT_EQ(printed, 2);
        EXPECT_TRUE(
            hasLine(pdf, {"Üretim Birim Maliyeti :", h.fieldByName("UR_KPB_BIRIMMALIYET").displayText(), "TL"}));
        EXPECT_TRUE(
            hasLine(pdf, {"Üretim Genel Maliyeti :", h.fieldByName("UR_KPB_GENELMALIYET").displayText(), "TL"}));
        EXPECT_EQ(pdf.contains("Dvz.Fiyatı"), c.currency);
        EXPECT_EQ(pdf.contains("Dvz.Satır Toplamı"), c.currency);
        EXPECT_EQ(pdf.contains("USD"), c.currency);
        if (c.currency) {
            EXPECT_TRUE(
                hasLine(pdf, {"Üretim Genel Maliyeti :", h.fieldByName("UR_DVZ_GENELMALIYET").displayText(), "USD"}));
        }
    }
}

// The production order: no prices; a production without parts prints its header and summary; a
// product whose card is gone prints "TARİFİ :" without a text.
TEST_F(ProductionScreen, TheProductionOrderListsThePartsWithoutPrices)
{
    const double kept = addCard("Sehpa");
    db::Query recipes(database(), "UPDATE stok SET ACIKLAMA = 'Zımparala ve cilala.' WHERE AUTO_STOKNO IN (?, ?)");
    recipes.addBindValue(product);
    recipes.addBindValue(kept);
    recipes.exec();
    const double withParts = saveProduction({.product = product, .produced = 3, .parts = {{legs, 12, 25}}});
    const double empty = saveProduction({.product = kept, .produced = 2});
    ASSERT_TRUE(data().uretim().locate("AUTO_URNO", {withParts}));
    QString pdf = pdfText(*this, [&](const production::ReportOutput& out) {
        production::printProduction(data(), production::ProductionPrint::Order, out);
    });
    for (const char* expected : {"Üretim Emri", "Üretilecek Ürün :", "Masa", "Üretiminde Kullanılacak Malzeme Adı",
                                 "Kullanılacak Toplam Miktar", "Zımparala ve cilala."})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(expected))) << expected << "\n" << pdf.toStdString();
    EXPECT_TRUE(
        hasLine(pdf, {"Üretilecek Miktar :", data().uretim().fieldByName("UR_STOKMIKTARI").displayText() + " Adet"}));
    data().u_hrkt().first();
    EXPECT_TRUE(hasLine(pdf, {"Ayak", data().u_hrkt().fieldByName("MIKTAR").displayText(), "Adet"}))
        << pdf.toStdString();
    EXPECT_FALSE(pdf.contains("25")) << "no prices";
    EXPECT_FALSE(pdf.contains("Maliyeti"));

    // No parts: the header and the summary all the same.
    ASSERT_TRUE(data().uretim().locate("AUTO_URNO", {empty}));
    pdf = pdfText(*this, [&](const production::ReportOutput& out) {
        production::printProduction(data(), production::ProductionPrint::Order, out);
    });
    EXPECT_TRUE(pdf.contains("Sehpa"));
    EXPECT_TRUE(hasLine(pdf, {"TARİFİ :", "Zımparala ve cilala."}));
    EXPECT_FALSE(pdf.contains("Ayak"));

    // The product's card gone: the label stays, no recipe, and never another card's.
    db::Query gone(database(), "DELETE FROM stok WHERE AUTO_STOKNO = ?");
    gone.addBindValue(product);
    gone.exec();
    data().stok().refresh();
    ASSERT_TRUE(data().stok().locate("AUTO_STOKNO", {kept}));
    ASSERT_TRUE(data().uretim().locate("AUTO_URNO", {withParts}));
    for (const auto kind : {production::ProductionPrint::Order, production::ProductionPrint::Record}) {
        pdf = pdfText(*this,
                      [&](const production::ReportOutput& out) { production::printProduction(data(), kind, out); });
        EXPECT_TRUE(pdf.contains("TARİFİ :"));
        EXPECT_FALSE(pdf.contains("Zımparala")) << pdf.toStdString();
    }
}

// The material plan: each bill row per one unit and × the planned quantity (2,5 × 4 = 10).
TEST_F(ProductionScreen, TheMaterialPlanScalesTheBillByThePlannedQuantity)
{
    db::Query bill(database(),
                   "INSERT INTO u_plani (URETILECEK_STOKNO, KULLANILACAK_STOKNO, KULLANILACAK_MIKTAR) "
                   "VALUES (?, ?, 4), (?, ?, 0.5)");
    bill.addBindValue(product);
    bill.addBindValue(legs);
    bill.addBindValue(product);
    bill.addBindValue(top);
    bill.exec();
    db::Table& plan = data().ur_plan();
    if (!plan.isActive())
        plan.open();
    ASSERT_TRUE(data().stok().locate("AUTO_STOKNO", {product}));
    plan.refresh();
    const QString pdf =
        pdfText(*this, [&](const production::ReportOutput& out) { production::printMaterialPlan(data(), 2.5, out); });
    for (const char* expected : {"Üretim Malzeme Planlaması", "Tarih :", "Saat :", "Masa Ürününün Üretimi Aşamasında ;",
                                 "Kullanılacak Malzeme Adı / Cinsi", "( Kullanılacak Birim Miktar )",
                                 "( Kullanılacak Toplam Miktar )", "TARİFİ :"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(expected))) << expected << "\n" << pdf.toStdString();
    EXPECT_TRUE(hasLine(pdf, {"1 Adet İÇİN", "2,5 Adet İÇİN"})) << pdf.toStdString();
    EXPECT_TRUE(hasLine(pdf, {"Ayak", "4", "Adet", "10", "Adet"})) << pdf.toStdString();
    EXPECT_TRUE(hasLine(pdf, {"Tabla", "0,5", "Adet", "1,25", "Adet"})) << pdf.toStdString();
}

// The screen's print commands: refused while a production is being edited; the two production
// prints preview the saved one; the plan asks for the planned quantity (the produced quantity
// offered; an answer that is no number ends it silently), wants the product's card, and opens the
// bill's view only for the print. The bill editor prints the plan too.
TEST_F(ProductionScreen, ThePrintCommandsPreviewTheSavedProduction)
{
    db::Query bill(
        database(),
        "INSERT INTO u_plani (URETILECEK_STOKNO, KULLANILACAK_STOKNO, KULLANILACAK_MIKTAR) VALUES (?, ?, 4)");
    bill.addBindValue(product);
    bill.addBindValue(legs);
    bill.exec();
    saveProduction({.product = product, .produced = 6, .parts = {{legs, 24, 25}}});
    setDefaults("LOGICAL11", false);
    if (data().ur_plan().isActive())
        data().ur_plan().close();
    RecordingPreview preview;
    report::ScopedPreviewRunner runner(preview);
    production::Tu_sts_F screen(data(), hooks());
    showActive(screen);
    ASSERT_FALSE(screen.editing());
    const char* const prints[] = {"Button_kayit_yazdir", "Button_emir_yazdir", "Button_plan_yazdir"};
    for (const char* name : prints)
        ASSERT_TRUE(screen.button(QLatin1String(name))->isEnabled()) << name;

    screen.button("Button_kayit_yazdir")->click();
    screen.button("Button_emir_yazdir")->click();
    EXPECT_EQ(preview.runs, 2);
    EXPECT_EQ(preview.pages, 1);

    const QString unit = QStringLiteral("Üretilmesi Planlanan Adet");
    boxes->expectInput(QStringLiteral("iki"),
                       {.title = unit, .text = QStringLiteral("Lütfen Üretilmesi Planlanan Miktarı Giriniz..")});
    screen.button("Button_plan_yazdir")->click();
    EXPECT_EQ(preview.runs, 2) << "no number, no print, no message";
    EXPECT_EQ(boxes->asked().back().request.initial, "6") << "the produced quantity offered";
    boxes->expectInput(QStringLiteral("2,5"), {.title = unit});
    screen.button("Button_plan_yazdir")->click();
    EXPECT_EQ(preview.runs, 3);
    EXPECT_FALSE(data().ur_plan().isActive()) << "the bill's view is closed again";

    // While editing every print is refused.
    press(screen, Qt::Key_F4);
    ASSERT_TRUE(screen.editing());
    for (const char* name : prints) {
        boxes->expectMessage(ui::Answer::Ok,
                             {.title = QStringLiteral("Uyarı"),
                              .text = QStringLiteral("Üretim İşleminizi Tamamladıysanız,Önce İşleminizi Kaydedin.")});
        screen.button(QLatin1String(name))->click();
    }
    EXPECT_EQ(preview.runs, 3);
    press(screen, Qt::Key_F3);

    // The product's card gone: the plan has nothing to print.
    db::Query gone(database(), "DELETE FROM stok WHERE AUTO_STOKNO = ?");
    gone.addBindValue(product);
    gone.exec();
    data().stok().refresh();
    boxes->expectMessage(ui::Answer::Ok, {.text = QStringLiteral("Yazdırılacak Stok Bulunamadı..")});
    screen.button("Button_plan_yazdir")->click();
    EXPECT_EQ(preview.runs, 3);
    screen.close();

    // The bill editor of a card prints its plan for 1 unit unless told otherwise.
    ASSERT_TRUE(data().stok().locate("AUTO_STOKNO", {legs}));
    production::Tur_plan_F editor(data(), {});
    showActive(editor);
    ASSERT_TRUE(editor.button("Button_yazdir")->isEnabled());
    boxes->expectInput(QStringLiteral("3"), {.title = unit});
    editor.button("Button_yazdir")->click();
    EXPECT_EQ(boxes->asked().back().request.initial, "1");
    EXPECT_EQ(preview.runs, 4);
    editor.close();
}

// "E&xcele Gönder": the title, the production's header, the grid's titles (hidden columns too), one
// row per part row and the costs two rows under them; written where the user chose and opened.
TEST_F(ProductionScreen, TheExportWritesTheProductionAndItsPartsIntoASheet)
{
    const double urno = saveProduction({.product = product, .produced = 4, .parts = {{legs, 16, 25}, {top, 4, 150}}});
    setDefaults("LOGICAL11", false);
    production::Tu_sts_F screen(data(), hooks());
    showActive(screen);
    ASSERT_TRUE(data().uretim().locate("AUTO_URNO", {urno}));
    std::vector<production::SheetColumn> columns;
    for (const ui::GridColumn& c : screen.grid()->columns())
        columns.push_back({c.field, c.title});
    const platform::Sheet sheet = production::productionSheet(data(), columns);
    EXPECT_EQ(sheet.text(1, 1), "ÜRETİM KAYIT FORMU");
    EXPECT_TRUE(sheet.style(1, 1).bold && sheet.style(1, 1).underline);
    EXPECT_EQ(sheet.style(1, 1).fontColor, QColor(255, 0, 0));
    EXPECT_EQ(sheet.text(2, 2), "Üretilen Ürün");
    EXPECT_EQ(sheet.style(2, 2).fontColor, QColor(0, 0, 128));
    EXPECT_EQ(sheet.text(3, 2), "Masa");
    EXPECT_EQ(sheet.text(3, 3), data().uretim().fieldByName("UR_STOKMIKTARI").displayText() + " Adet");
    EXPECT_TRUE(std::holds_alternative<double>(sheet.value(3, 4))) << "the date as a date value";
    EXPECT_EQ(sheet.text(3, 4), "02.03.2026");
    ASSERT_EQ(sheet.usedColumns(5), int(columns.size())) << "every grid column, hidden ones too";
    EXPECT_EQ(sheet.text(5, 2), "Üretime Giren Mal Adı/Cinsi");
    EXPECT_EQ(sheet.text(6, 2), "Ayak");
    EXPECT_EQ(sheet.value(6, 3), platform::SheetValue(16.0));
    EXPECT_EQ(sheet.text(7, 2), "Tabla");
    EXPECT_EQ(sheet.value(8, 2), platform::SheetValue()) << "one blank row under the parts";
    const db::Table& h = data().uretim();
    EXPECT_EQ(sheet.text(9, 4), "Üretim Birim Maliyeti:");
    EXPECT_EQ(sheet.text(9, 5), h.fieldByName("UR_KPB_BIRIMMALIYET").displayText() + " TL");
    EXPECT_EQ(sheet.text(10, 4), "Genel Toplam Maliyeti:");
    EXPECT_EQ(sheet.text(10, 5), h.fieldByName("UR_KPB_GENELMALIYET").displayText() + " TL");

    RecordingOpener opener;
    platform::ScopedFileOpener use(opener);
    const QString path = QDir(program.programFolder()).filePath(QStringLiteral("uretim.xlsx"));
    boxes->expectSaveFile(path);
    ASSERT_TRUE(screen.button("Button_excel")->isEnabled());
    screen.button("Button_excel")->click();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(opener.opened.size(), 1u);
    screen.close();
}

// Closing a new production: nothing in it closes without the question; anything the user chose or
// typed is asked about.
TEST_F(ProductionScreen, ANewProductionHoldingNothingClosesWithoutTheQuestion)
{
    struct Case {
        const char* name;
        std::function<void(production::Tu_sts_F&)> fill;
        bool asked;
    };
    const Case cases[] = {
        {"nothing", [](production::Tu_sts_F&) {}, false},
        {"a part row begun and left empty", [this](production::Tu_sts_F&) { data().uh_tmp().append(); }, false},
        {"a product",
         [this](production::Tu_sts_F& s) {
             cards = {product};
             press(s, Qt::Key_F9);
         },
         true},
        {"a part",
         [this](production::Tu_sts_F& s) {
             cards = {legs};
             press(s, Qt::Key_F5);
         },
         true},
        {"a name", [this](production::Tu_sts_F&) { data().u_tmp().fieldByName("UR_ADI").setAsString("Deneme"); }, true},
        {"a subcontractor",
         [this](production::Tu_sts_F& s) {
             account = workshop;
             s.pickSubcontractor();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        production::Tu_sts_F screen(data(), hooks());
        showActive(screen);
        ASSERT_TRUE(screen.editing()) << "no production yet: a new one";
        c.fill(screen);
        if (c.asked)
            boxes->expectMessage(ui::Answer::No,
                                 {.text = QStringLiteral("Üretim Üzerindeki Değişiklikleri Kaydetmek İster Misiniz?")});
        screen.close();
        EXPECT_FALSE(screen.isVisible());
        EXPECT_FALSE(production::productionInBuffers(data()));
        EXPECT_EQ(count("SELECT COUNT(*) FROM uretim"), 0);
        account = 0;
    }
}

// The variant picker writes into the part row (a saved production is opened, the same row kept) or,
// after the produced stock is picked with automatic variants on, into the header.
TEST_F(ProductionScreen, TheVariantPickerWritesIntoThePartRowOrTheHeader)
{
    const double urno = saveProduction({.product = product, .produced = 2, .parts = {{legs, 1, 10}, {top, 2, 20}}});
    setDefaults("LOGICAL11", false);
    auto h = hooks();
    std::vector<double> pickedOn;
    const stock::Variant chosen{QStringLiteral("Depo2"), QStringLiteral("P-9"), QStringLiteral("Kırmızı"),
                                QStringLiteral("K1"), QStringLiteral("42")};
    std::vector<stock::ProductionRow> rowsAsked;
    h.variantPicker = [&](stock::ProductionRow row) {
        pickedOn.push_back(data().stok().fieldByName("AUTO_STOKNO").asFloat());
        rowsAsked.push_back(row);
        stock::deliverVariantToDocuments(data(), {.production = true, .productionRow = row}, chosen, true, 1,
                                         QStringLiteral("Adet"));
    };
    db::Query names(database(), "INSERT INTO c_grup (ALPHA2, ALPHA1) VALUES ('Kırmızı', '42')");
    names.exec();
    production::Tu_sts_F screen(data(), h);
    showActive(screen);
    ASSERT_TRUE(data().uretim().locate("AUTO_URNO", {urno}));
    data().u_hrkt().last();
    const double row = data().u_hrkt().fieldByName("AUTO_UHNO").asFloat();
    const double part = data().u_hrkt().fieldByName("STOKNO").asFloat();
    screen.button("SpeedButton_stokmiktargrublari")->click();
    ASSERT_TRUE(screen.editing());
    EXPECT_EQ(pickedOn, std::vector<double>({part})) << "on the row's card";
    db::Table& rows = data().uh_tmp();
    EXPECT_EQ(rows.fieldByName("AUTO_UHNO").asFloat(), row) << "the same row";
    EXPECT_EQ(rows.fieldByName("DEPONO").asString(), "Depo2");
    EXPECT_EQ(rows.fieldByName("RENK").asString(), "Kırmızı");
    EXPECT_EQ(rows.fieldByName("BEDENNO").asString(), "42");
    press(screen, Qt::Key_F2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM u_hrkt WHERE AUTO_UHNO = ? AND PARTINO = 'P-9'", {row}), 1);
    EXPECT_EQ(disagreements(), 0);

    // Automatic variants: picking a product that has variant rows opens the picker for the header.
    core::setProgramSwitch(&core::ProgramSwitches::showVariantsAutomatically, true);
    db::Query variantRow(database(), "INSERT INTO sh_bky (STOKNO, DEPONO) VALUES (?, 'Depo1')");
    variantRow.addBindValue(top);
    variantRow.exec();
    press(screen, Qt::Key_F4);
    cards = {top};
    press(screen, Qt::Key_F9);
    EXPECT_EQ(pickedOn.back(), top);
    EXPECT_EQ(data().u_tmp().fieldByName("PARTINO").asString(), "P-9") << "into the header";
    EXPECT_EQ(rowsAsked.back(), stock::ProductionRow::Header);
    // And a part with variant rows added by the finder: into its row, the header left alone.
    data().u_tmp().fieldByName("PARTINO").setAsString("H-1");
    cards = {top};
    press(screen, Qt::Key_F5);
    EXPECT_EQ(pickedOn.size(), 3u);
    EXPECT_EQ(rowsAsked.back(), stock::ProductionRow::Part) << "the header's pick is not asked again";
    EXPECT_EQ(data().uh_tmp().fieldByName("STOKNO").asFloat(), top);
    EXPECT_EQ(data().uh_tmp().fieldByName("PARTINO").asString(), "P-9");
    EXPECT_EQ(data().u_tmp().fieldByName("PARTINO").asString(), "H-1");
    // A card without variant rows opens nothing.
    cards = {addCard("Vida")};
    press(screen, Qt::Key_F5);
    EXPECT_EQ(pickedOn.size(), 3u);
    press(screen, Qt::Key_F3);
    screen.close();
}

// The row clone keeps its copy in memory only (no file in the program folder), and a copy is read
// back with its fields' types: keys and links never come from it, and a text where a price belongs
// adds no row.
TEST_F(ProductionScreen, TheRowCloneTakesNoKeysAndRefusesValuesOfAnotherKind)
{
    saveProduction({.product = product, .produced = 2, .parts = {{legs, 3, 10}}});
    setDefaults("LOGICAL11", false);
    production::Tu_sts_F screen(data(), hooks());
    showActive(screen);
    screen.clonePart();
    ASSERT_TRUE(screen.editing());
    EXPECT_FALSE(invoices::clipboardContent(invoices::kProductionLineClipboard).isEmpty());
    const QStringList files = QDir(program.programFolder()).entryList({QStringLiteral("*.xml")}, QDir::Files);
    EXPECT_TRUE(files.isEmpty()) << files.join(", ").toStdString();
    db::Table& rows = data().uh_tmp();
    if (rows.isEditing())
        rows.post();
    ASSERT_EQ(rows.recordCount(), 2);
    const double urtmp = rows.fieldByName("URNO").asFloat();

    struct Case {
        const char* name;
        const char* price;
        int added;
    };
    const Case cases[] = {{"keys and links of another production", "12,5", 1},
                          {"a text where the price belongs", "on iki", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = rows.recordCount();
        const QString copy = QStringLiteral("<xml_satis_u_hrkt_pano><row_uhrkt><auto_urhtmpno>900</auto_urhtmpno>"
                                            "<auto_uhno>901</auto_uhno><urno>902</urno><carino>903</carino>"
                                            "<stokno>%1</stokno><cinsi>Tabla</cinsi><miktar>2</miktar>"
                                            "<kpb_fiyati>%2</kpb_fiyati></row_uhrkt></xml_satis_u_hrkt_pano>")
                                 .arg(top)
                                 .arg(QString::fromUtf8(c.price));
        core::recordClipboard().put(invoices::kProductionLineClipboard, copy.toUtf8());
        if (c.added == 0) {
            // The field refuses the text (the screen swallows the refusal); nothing half-filled stays.
            EXPECT_ANY_THROW(invoices::uretim_satirini_xmlden_klonla(data(), invoices::kProductionLineClipboard));
            EXPECT_FALSE(rows.isEditing());
        } else {
            invoices::uretim_satirini_xmlden_klonla(data(), invoices::kProductionLineClipboard);
        }
        if (rows.isEditing())
            rows.post();
        EXPECT_EQ(rows.recordCount(), before + c.added);
        if (c.added) {
            rows.last();
            EXPECT_EQ(rows.fieldByName("STOKNO").asFloat(), top);
            EXPECT_DOUBLE_EQ(rows.fieldByName("KPB_FIYATI").asFloat(), 12.5);
            EXPECT_TRUE(rows.fieldByName("AUTO_UHNO").isNull());
            EXPECT_NE(rows.fieldByName("AUTO_URHTMPNO").asFloat(), 900);
            EXPECT_EQ(rows.fieldByName("URNO").asFloat(), urtmp) << "the production's own link";
        }
    }
    press(screen, Qt::Key_F3);
    screen.close();
}

// A scanned variant barcode names the new row's variant at once; the picker is not opened for it,
// even with automatic variants on.
TEST_F(ProductionScreen, AVariantBarcodeNamesThePartRowsVariant)
{
    db::Query names(database(), "INSERT INTO c_grup (ALPHA2, ALPHA1) VALUES ('Mavi', '40')");
    names.exec();
    db::Query variantRow(database(),
                         "INSERT INTO sh_bky (STOKNO, DEPONO, RENK, BEDENNO) VALUES (?, 'Depo2', 'Mavi', '40')");
    variantRow.addBindValue(top);
    variantRow.exec();
    core::setProgramSwitch(&core::ProgramSwitches::showVariantsAutomatically, true);
    production::Tu_sts_F::Hooks h = hooks();
    int pickers = 0;
    h.variantPicker = [&](stock::ProductionRow) { ++pickers; };
    h.stockScanner = [&](const QString&) {
        // As the scanner answers for a variant barcode.
        return stock::StockPick{.chosen = data().stok_2().locate("AUTO_STOKNO", {top}),
                                .variant = stock::Variant{.depono = "Depo2", .renk = "Mavi", .bedenno = "40"}};
    };
    production::Tu_sts_F screen(data(), h);
    showActive(screen);
    ASSERT_TRUE(screen.editing());
    type(screen.barcodeEdit(), "8690002");
    QTest::keyClick(screen.barcodeEdit(), Qt::Key_Return);
    db::Table& row = data().uh_tmp();
    EXPECT_EQ(row.fieldByName("STOKNO").asFloat(), top);
    EXPECT_EQ(row.fieldByName("DEPONO").asString(), "Depo2");
    EXPECT_EQ(row.fieldByName("RENK").asString(), "Mavi");
    EXPECT_EQ(row.fieldByName("BEDENNO").asString(), "40");
    EXPECT_EQ(pickers, 0);
    // Taken once: the next part picked through the finder has no variant of its own, so the
    // picker is offered for it.
    cards = {top};
    screen.addParts();
    EXPECT_EQ(row.fieldByName("STOKNO").asFloat(), top);
    EXPECT_EQ(row.fieldByName("DEPONO").asString(), "");
    EXPECT_EQ(row.fieldByName("RENK").asString(), "");
    EXPECT_EQ(row.fieldByName("BEDENNO").asString(), "");
    EXPECT_EQ(pickers, 1) << "taken once";
    press(screen, Qt::Key_F3);
    screen.close();
}

} // namespace
} // namespace kvtest
