// The production screen driven from the keyboard: a production entered on an empty company (the
// product with F9, its quantity and depots typed, parts by the finder with F5 and their quantities
// typed into the grid, F2) and the stock balances it leaves; the close question; the stock card's
// see-right on F6 as on its button; a labour price typed a key at a time; the menu entry.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <deque>

#include "../support/screen_test_support.h"
#include "core/rights/rights.h"
#include "core/startup/globals.h"
#include "db/query.h"
#include "production/engine.h"
#include "core/data/table_groups.h"
#include "production/forms/Tu_grup_F.h"
#include "production/forms/Tu_kur_F.h"
#include "production/forms/Tu_sts_F.h"
#include "production/forms/Tur_plan_F.h"
#include "production/production_flags.h"
#include "production_fixture.h"
#include "ui/db_combo_box.h"
#include "ui/db_grid.h"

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
        QTest::qWait(1);  // the editor writes through a queued call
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
        return scalar("SELECT TOTAL(COALESCE(TOPGIREN, 0) - COALESCE(TOPCIKAN, 0)) FROM sh_bky WHERE STOKNO = ? AND DEPONO = ?",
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
        boxes->expectMessage(c.answer, {.text = QStringLiteral("Üretim Üzerindeki Değişiklikleri Kaydetmek İster Misiniz?")});
        screen.close();
        EXPECT_EQ(screen.isVisible(), !c.closes);
        EXPECT_EQ(count("SELECT COUNT(*) FROM uretim") - before, c.saved);
        if (!c.closes) {
            press(screen, Qt::Key_F3);  // dropped, then closed without a question
            EXPECT_FALSE(screen.editing());
            screen.close();
        }
        EXPECT_FALSE(production::productionInBuffers(data()));
        EXPECT_FALSE(platform::appState().flag(production::uretim_formu_acik));
    }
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
            boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("YETKİNİZ YOK!"),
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
        platform::appState().setValue(production::acilacak_uretim_no, int(c.handedOver));
        production::Tu_sts_F screen(data(), hooks());
        showActive(screen);
        EXPECT_EQ(screen.editing(), c.starts);
        if (!c.starts) {
            EXPECT_EQ(data().uretim().fieldByName("AUTO_URNO").asFloat(), c.shown);
        }
        EXPECT_EQ(platform::appState().value(production::acilacak_uretim_no), 0);
        if (screen.editing())
            press(screen, Qt::Key_F3);
        screen.close();
    }
}

TEST_F(ProductionScreen, TheOrderPickersRequestStartsAPartialProductionOfTheOrderHandedOverOnly)
{
    const double order = saveProduction({.product = product, .produced = 5, .hesap = "Sipariş", .parts = {{legs, 1, 10}}});
    db::Query number(database(), "UPDATE uretim SET UR_EVRAKNO = 'SP-7' WHERE AUTO_URNO = ?");
    number.addBindValue(order);
    number.exec();
    data().uretim().refresh();
    setDefaults("LOGICAL11", false);
    auto& state = platform::appState();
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
        state.setValue(production::acilacak_uretim_no, int(c.handedOver));
        state.setFlag(production::parcali_uretim_baslatilacak, true);
        production::Tu_sts_F screen(data(), hooks());
        showActive(screen);
        EXPECT_FALSE(state.flag(production::parcali_uretim_baslatilacak)) << "the request never outlives the showing";
        EXPECT_FALSE(screen.editing()) << "not before the screen is up";
        if (c.starts)
            boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Parçalı Üretim Yap")});
        QTest::qWait(450);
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
    auto& state = platform::appState();
    production::Tu_sts_F screen(data(), hooks());
    showActive(screen);
    ASSERT_FALSE(screen.editing());
    screen.button("SpeedButton_uretim_listesi")->click();
    EXPECT_EQ(state.value(core::acilacak_uretim_formu_no), 23);
    EXPECT_EQ(state.value(production::acilacak_uretim_no), int(urno));
    EXPECT_FALSE(screen.isVisible());
}

TEST_F(ProductionScreen, ALabourPriceIsTakenOnlyOnceItIsANumber)
{
    struct Case {
        const char* typed;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"", std::nullopt},     {"1,", std::nullopt},  {"-", std::nullopt},     {"1.", std::nullopt},
        {"1,2,", std::nullopt}, {"abc", std::nullopt}, {"12", 12.0},            {"1,5", 1.5},
        {"1,50", 1.5},          {"-3", -3.0},          {"1.234,5", 1234.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(production::typedLabourPrice(QString::fromUtf8(c.typed)), c.value);
    }

    // Typed a key at a time on a subcontracted production: no box on "1,", the price follows each
    // whole number, and the text stays as typed.
    account = workshop;
    const platform::FlagGuard subcontract(production::fason_uretim_modu);  // "Fason Üretim Yaptır"
    production::Tu_sts_F screen(data(), hooks());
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
        EXPECT_EQ(rates.buyingBox()->isVisible(), buying);
        EXPECT_EQ(rates.sellingBox()->isVisible(), selling);
        rates.hide();
    }
    rates.takeRates(true);
    EXPECT_DOUBLE_EQ(h.fieldByName("DVZ_ALIS_KURU").asFloat(), 29);
    EXPECT_DOUBLE_EQ(h.fieldByName("DVZ_SATIS_KURU").asFloat(), 30);
    h.fieldByName("UR_TARIHI").setAsDate(QDate(2025, 12, 31));  // before the first rate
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
    db::Query card(database(), "UPDATE stok SET KPB_ALIS = 118, FIYATLARA_KDV_DHL_HRC = 1, BIRIM2 = 'Paket' WHERE AUTO_STOKNO = ?");
    card.addBindValue(legs);
    card.exec();
    db::Query bill(database(), "INSERT INTO u_plani (URETILECEK_STOKNO, KULLANILACAK_STOKNO, KULLANILACAK_MIKTAR, "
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
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Üretilecek Ürünü Seçiniz.."),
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
    boxes->expectMessage(ui::Answer::No, {.text = QStringLiteral("Fireler Dahil Toplam Üretilen : 20 Adet\r\r "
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

// The bill-of-materials editor of a card: a part added by the finder with 1 and the part's second
// unit; the prices worked out from the cards (with the purchase VAT for a card without VAT) each
// time they are shown; the total; a removal after the table's question.
TEST_F(ProductionScreen, TheBillEditorAddsPartsAndWorksOutTheirPrices)
{
    db::Query card(database(), "UPDATE stok SET KPB_ALIS = 100, FIYATLARA_KDV_DHL_HRC = 0, A_KDV = 18, "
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
    EXPECT_TRUE(platform::appState().flag(production::ur_plan_F_acik));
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
    EXPECT_FALSE(platform::appState().flag(production::ur_plan_F_acik));
}

// The barcode panel: an empty edit is refused; Enter on a scanned code adds its part through the
// scanner (not the finder) and empties the edit.
TEST_F(ProductionScreen, TheBarcodePanelAddsTheScannedPart)
{
    QStringList scanned;
    production::Tu_sts_F::Hooks h = hooks();
    h.stockScanner = [&](const QString& code) {
        scanned << code;
        return data().stok_2().locate("AUTO_STOKNO", {legs});
    };
    production::Tu_sts_F screen(data(), h);
    showActive(screen);
    ASSERT_TRUE(screen.editing());
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Uyarı"),
                                           .text = QStringLiteral("Bulunacak Barkod Numarasını Girmediniz..")});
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
    const double order = saveProduction({.product = product, .produced = 10, .hesap = "Sipariş", .depot = "Depo2",
                                         .parts = {{legs, 1, 10}}});
    setDefaults("LOGICAL11", false);
    production::Tu_sts_F screen(data(), hooks());
    showActive(screen);
    ASSERT_FALSE(screen.editing());
    ASSERT_EQ(data().uretim().fieldByName("AUTO_URNO").asFloat(), order);
    QPushButton* partial = screen.button("oxButton_parcaliuretim");
    ASSERT_TRUE(partial->isVisible()) << "shown for an order";
    screen.toggleHeaderPanels();  // the special side open: the refusal shows the general one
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
        EXPECT_TRUE(platform::appState().flag(production::u_grup_F_acik));
        const QString name = productionTablesOpen ? QStringLiteral("Montaj") : QStringLiteral("Boyahane");
        press(groups, Qt::Key_F4);
        type(groups.nameEdit(), name);
        press(groups, Qt::Key_F2);
        EXPECT_EQ(count("SELECT COUNT(*) FROM u_grup WHERE ADI = ?", {name}), 1);
        groups.close();
        EXPECT_FALSE(platform::appState().flag(production::u_grup_F_acik));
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

} // namespace
} // namespace kvtest
