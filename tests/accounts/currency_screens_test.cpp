// The name-list screen and the currency screens: the list a menu entry shows and the flag it
// leaves, the rights of the lists, a renamed currency followed by its rates, and a rate entered on
// the rate form taken by a later movement.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "../support/screen_test_support.h"
#include "accounts/account_flags.h"
#include "accounts/currency_display.h"
#include "accounts/forms/accounts_screens.h"
#include "accounts/forms/c_grup_U.h"
#include "accounts/forms/c_hkur_U.h"
#include "accounts/forms/d_brm_U.h"
#include "accounts/forms/d_bul_U.h"
#include "accounts/forms/d_kur_U.h"
#include "accounts/rule_context.h"
#include "accounts_fixture.h"
#include "core/forms/Menu_U.h"
#include "core/rights/rights.h"
#include "core/startup/startup_services.h"
#include "db/table.h"
#include "ui/db_grid.h"

namespace kvtest {
namespace {

using platform::appState;

// Joins the accounts fixture with two helpers for screens. One reads the database past the open
// tables, the other acts on a modal screen while the command that opened it is still blocked in
// its event loop.
class CurrencyScreens : public ::testing::Test, public AccountsFixture {
protected:
    // Returns the first field of the first row, or an empty string when the query finds nothing.
    // It runs a fresh query, so a check made with it sees what was really written and not what a
    // form or table still holds.
    QString text(const QString& sql)
    {
        db::Query q(program.companyDatabase(), sql);
        q.open();
        return q.isEmpty() ? QString() : q.field(0).asString();
    }
    // Runs `check` on the modal screen the next command opens, then closes it.
    void onNextModal(std::function<void(QWidget*)> check)
    {
        // The timer fires once an event loop runs, which is the modal screen's own loop, so this
        // has to be called before the command. The check may receive null if no modal screen came
        // up. Closing the screen afterwards lets the blocked command return, even when an
        // assertion left the check early.
        QTimer::singleShot(0, [check] {
            QWidget* modal = QApplication::activeModalWidget();
            check(modal);
            if (modal)
                modal->close();
        });
    }
};

TEST_F(CurrencyScreens, EachNameListMenuEntryShowsItsListAndLeavesNoModeSet)
{
    // The name lists share the table c_grup, and the filled column decides which list a row
    // belongs to. ALPHA3 serves two lists, told apart by LOGICAL5: 0 for 'Ana Depo' and 1 for
    // 'FR-1'. The six rows thus split into 1 group, 2 sizes, 1 colour, 1 depot and 1 scrap depot,
    // with nothing for the banks.
    db::Query(program.companyDatabase(),
              "INSERT INTO c_grup (GRUPADI, ALPHA1, ALPHA2, ALPHA3, LOGICAL5) VALUES "
              "('Toptan', NULL, NULL, NULL, NULL), (NULL, 'XL', NULL, NULL, NULL), (NULL, 'M', NULL, NULL, NULL), "
              "(NULL, NULL, 'Kırmızı', NULL, NULL), (NULL, NULL, NULL, 'Ana Depo', 0), (NULL, NULL, NULL, 'FR-1', 1)")
        .exec();
    core::StartupServices services;
    Tmenu_F menu(services);
    accounts::installAccountScreens(menu);
    struct Case {
        const char* item;
        QString title;
        int rows;
    };
    const Case cases[] = {{"BedenAd1", "BEDEN ADLARI", 2}, {"RenkAd1", "RENK ADLARI", 1},
                          {"Depo1", "DEPO ADLARI", 1},     {"FireDepoAd1", "FİRE DEPOSU ADLARI", 1},
                          {"BankaAd1", "BANKA ADLARI", 0}, {"CariGrupKayd1", "CARİ GRUPLARI", 1}};
    for (const Case& c : cases) {
        QString title;
        // Starts at -1 so that a screen that did not open cannot pass for the empty bank list,
        // whose expected count is 0.
        int rows = -1;
        onNextModal([&](QWidget* modal) {
            auto* form = qobject_cast<Tc_grup_F*>(modal);
            ASSERT_TRUE(form);
            title = form->title();
            rows = data().c_grup().recordCount();
        });
        menu.runItem(QLatin1String(c.item));
        EXPECT_EQ(title, c.title) << c.item;
        EXPECT_EQ(rows, c.rows) << c.item;
        // Groups is the mode reported when no list flag is on. A flag left behind by one entry
        // would make the next name-list screen open on the wrong list.
        EXPECT_FALSE(Tc_grup_F::modeOfFlags() != Tc_grup_F::Mode::Groups) << c.item;
        EXPECT_FALSE(data().c_grup().isFiltered());
        EXPECT_FALSE(accounts::ruleContext().nameListForm);
    }
}

TEST_F(CurrencyScreens, TheListsTestTheAccountRightsAtTheWrite)
{
    // The form takes its list from the flags, so the flag is set before the form is built; typed
    // names then land in ALPHA1.
    const platform::FlagGuard sizes(accounts::beden_adi_listesi);
    Tc_grup_F form(data());
    showActive(form);
    EXPECT_EQ(QApplication::focusWidget(), form.nameEdit());
    press(form, Qt::Key_F4);
    keys(form.nameEdit(), "XXL");
    press(form, Qt::Key_F2);
    EXPECT_EQ(text("SELECT ALPHA1 FROM c_grup"), QStringLiteral("XXL"));
    EXPECT_EQ(form.countLabel()->text(), QStringLiteral("Listelenen Kayıt Sayısı=1"));
    {
        // Grants everything except the two rights for adding and deleting. The block ends this
        // scope before the stricter one further down begins.
        core::RightsScope rights(
            [](const QString& right) { return right != QStringLiteral("C_E") && right != QStringLiteral("C_S"); });
        boxes->expectMessage(ui::Answer::Ok,
                             {.title = "YETKİNİZ YOK!", .text = "Cari Ekleme İşlemi İçin Yetkilendirilmemişsiniz."});
        press(form, Qt::Key_F4);
        // The refused F4 must not leave a half-started row behind, since the delete key is tried
        // next on the same table.
        EXPECT_EQ(data().c_grup().state(), db::DataSetState::Browse);
        boxes->expectMessage(ui::Answer::Ok,
                             {.title = "YETKİNİZ YOK!", .text = "Cari Silme İşlemi İçin Yetkilendirilmemişsiniz."});
        press(form, Qt::Key_F3, Qt::ControlModifier);
        EXPECT_EQ(text("SELECT COUNT(*) FROM c_grup"), QStringLiteral("1"));
    }
    form.reject();
    // Names added by other screens after their own question are the program's writes.
    core::RightsScope none([](const QString&) { return false; });
    // The same table accepts a row with no right granted once the form is closed, so the rights
    // test belongs to the user's actions on the form and not to the table's own append and post.
    data().c_grup().append();
    data().c_grup().fieldByName("ALPHA1").setAsString("S");
    data().c_grup().post();
    EXPECT_EQ(text("SELECT COUNT(*) FROM c_grup"), QStringLiteral("2"));
}

// A new scrap depot begins with "FR-" and the typing goes on after it, also when F4 is pressed
// while the name edit has the focus.
TEST_F(CurrencyScreens, ANewScrapDepotIsTypedAfterItsPrefix)
{
    const platform::FlagGuard scrap(accounts::fire_deposu_adi_listesi);
    Tc_grup_F form(data());
    showActive(form);
    // The second round starts from a table that already holds a saved scrap depot, which shows
    // that the prefix is set up anew for a further row.
    for (const char* name : {"Depo1", "Arka"}) {
        form.nameEdit()->setFocus();
        press(form, Qt::Key_F4);
        ASSERT_EQ(data().c_grup().state(), db::DataSetState::Insert);
        auto* edit = qobject_cast<QLineEdit*>(form.nameEdit());
        ASSERT_TRUE(edit);
        EXPECT_EQ(QApplication::focusWidget(), edit);
        EXPECT_EQ(edit->text(), QStringLiteral("FR-"));
        // Position 3 is just behind "FR-" with nothing selected to its right, so the typed letters
        // extend the prefix: "FR-" and "Depo1" become "FR-Depo1".
        EXPECT_EQ(edit->cursorPosition(), 3);
        keys(edit, QLatin1String(name));
        press(form, Qt::Key_F2);
    }
    // The inner query sorts the names, which puts FR-Arka first although it was saved second.
    EXPECT_EQ(text("SELECT GROUP_CONCAT(ALPHA3, ',') FROM (SELECT ALPHA3 FROM c_grup ORDER BY ALPHA3)"),
              QStringLiteral("FR-Arka,FR-Depo1"));
    form.reject();
}

TEST_F(CurrencyScreens, ARenamedCurrencyKeepsItsRatesUnderItsNewSymbol)
{
    // The rate is set one hour back so that it is already in force now. Its date comes from the
    // shifted moment as well: at 00:30 the rate belongs to 23:30 of the day before, and today's
    // date would put it in the future.
    const QDateTime earlier = QDateTime::currentDateTime().addSecs(-3600);
    addRate("USD", earlier.date(), QTime(earlier.time().hour(), earlier.time().minute()), 32.5, 32.75);
    ASSERT_TRUE(data().dvz_brm().locate("SIMGESI", {"USD"}));
    Td_brm_F card(data());
    showActive(card);
    EXPECT_TRUE(ui::isShown(accounts::d_brm_F_ekrani));
    EXPECT_EQ(card.buyingLabel()->text(), QStringLiteral("32,500"));
    EXPECT_EQ(card.sellingLabel()->text(), QStringLiteral("32,750"));

    card.control("SIMGESI")->setFocus();
    // Selecting the old symbol makes the typed letters replace it; otherwise they would be added
    // to USD.
    qobject_cast<QLineEdit*>(card.control("SIMGESI"))->selectAll();
    keys(card.control("SIMGESI"), "DLR");
    press(card, Qt::Key_F2);
    ASSERT_EQ(data().dvz_brm().state(), db::DataSetState::Browse);
    // The row is found by its name, which the rename leaves alone. The rates have to follow to
    // DLR, so that a lookup under USD finds nothing and returns 0.
    EXPECT_EQ(text("SELECT SIMGESI FROM dvz_brm WHERE ADI = 'Amerikan Doları'"), QStringLiteral("DLR"));
    EXPECT_EQ(text("SELECT GROUP_CONCAT(SIMGESI) FROM dvz_dty"), QStringLiteral("DLR"));
    EXPECT_EQ(accounts::ratesAt("DLR").buying, 32.5);
    EXPECT_EQ(accounts::ratesAt("USD").buying, 0.0);
    EXPECT_EQ(card.buyingLabel()->text(), QStringLiteral("32,500"));

    // The own symbol, typed in lower case, is refused.
    press(card, Qt::Key_F4);
    // Typing goes to whatever has the focus, so the refusal below also proves that F4 puts the
    // cursor into the symbol field of the new row.
    keys(QApplication::focusWidget(), "tl");
    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = "Uyarı", .text = "Kendi Para Birimi Simgenizi , Döviz Simgesi Olarak Tanımlayamazsınız.  "});
    press(card, Qt::Key_F2);
    EXPECT_EQ(data().dvz_brm().state(), db::DataSetState::Insert);
    // The refused row is still open in the shared table, so it is dropped before the card closes.
    data().dvz_brm().cancel();
    card.reject();
    EXPECT_FALSE(ui::isShown(accounts::d_brm_F_ekrani));
}

TEST_F(CurrencyScreens, ARateEnteredOnTheRateFormIsTakenByALaterMovement)
{
    ASSERT_TRUE(data().dvz_brm().locate("SIMGESI", {"EUR"}));
    // From the card, "&Yeni Kur Girişi" opens the rate form on a new rate of the card's currency.
    bool startedNew = false;
    // The hook stands in for the program's way of opening the rate form. Clicking the card's
    // button calls it, and it blocks in exec until the timer below has filled in, saved and closed
    // the form.
    Td_brm_F::Hooks hooks;
    hooks.rateForm = [&](bool) {
        Td_kur_F form(data(), {}, QApplication::activeModalWidget());
        // Queued before exec, because nothing after exec runs until the form is closed. The steps
        // inside therefore run in the form's own event loop.
        QTimer::singleShot(0, [&] {
            showActive(form);
            startedNew = data().dvz_dty().state() == db::DataSetState::Insert;
            EXPECT_EQ(form.pages()->currentIndex(), Td_kur_F::RecordPage);
            EXPECT_EQ(QApplication::focusWidget(), form.control("ALISKURU"));
            keys(form.control("ALISKURU"), "35,25");
            type(form.control("SATISKURU"), "35,5");
            // A new rate row starts on the current date, so date and time are fixed here to give
            // the movements below a known moment to compare with.
            data().dvz_dty().fieldByName("TARIH").setAsDate(QDate(2026, 3, 1));
            data().dvz_dty().fieldByName("SAAT").setAsTime(QTime(10, 0));
            press(form, Qt::Key_F2);
            form.reject();
        });
        form.exec();
    };
    Td_brm_F card(data(), hooks);
    showActive(card);
    QTest::mouseClick(card.button("ToolButtonYENIHAREKET"), Qt::LeftButton);
    EXPECT_TRUE(startedNew);
    // The hook has dealt with the request, so the card does not report it to its caller. A card
    // built without the hook does report it, which the currencyCard hook further down relies on.
    EXPECT_FALSE(card.newRateAsked());
    // The rate was typed with a decimal comma and must be stored as the number 35.25.
    EXPECT_EQ(text("SELECT SIMGESI || ' ' || ALISKURU || ' ' || TARIH || ' ' || SAAT FROM dvz_dty"),
              QStringLiteral("EUR 35.25 2026-03-01 10:00:00"));
    card.reject();

    // A movement of that afternoon takes the rate; one of the morning before it does not.
    addAccount("Kur Ticaret");
    // Posts a movement of 100 EUR on 1 March at the given time and returns the rate it took with
    // the own amount derived from it. Date and time are set before the currency, so the rate is
    // looked up for that moment.
    const auto movementAt = [this](const QTime& time) {
        db::Table& t = c_hrkt();
        db::WritePermit mayAdd(t, db::Write::Insert);
        t.append();
        t.fieldByName("ISL_TRH").setAsDate(QDate(2026, 3, 1));
        t.fieldByName("ISL_SAAT").setAsTime(time);
        t.fieldByName("ISLEM").setAsBoolean(false);
        t.fieldByName("DOVIZ_SIMGE").setAsString("EUR");
        t.fieldByName("DOVIZ_TUTAR").setAsFloat(100);
        t.post();
        return std::pair{t.fieldByName("DVZ_ALIS").asFloat(), t.fieldByName("KPB_TUTAR").asFloat()};
    };
    // 14:30 lies after the rate of 10:00, so 100 * 35.25 = 3525. At 9:00 no rate exists yet, and
    // both values are 0 rather than those of the later rate.
    EXPECT_EQ(movementAt(QTime(14, 30)), std::pair(35.25, 3525.0));
    EXPECT_EQ(movementAt(QTime(9, 0)), std::pair(0.0, 0.0));
}

// Both currencies are flagged and lack a rate for today. The user declines USD and accepts EUR,
// enters the rate by way of the card, and is then asked again about what is still missing, which
// is USD alone. The second refusal ends the prompt.
TEST_F(CurrencyScreens, TheDailyRatePromptGoesFromTheCardToANewRateAndAsksTheOthersAgainAfterIt)
{
    db::Table& currencies = data().dvz_brm();
    for (const char* symbol : {"USD", "EUR"}) {
        ASSERT_TRUE(currencies.locate("SIMGESI", {symbol}));
        currencies.edit();
        currencies.fieldByName("GUNLUKKURGIRISUYARISI").setAsBoolean(true);
        currencies.post();
    }
    core::StartupServices services;
    Tmenu_F menu(services);
    accounts::installAccountScreens(menu);
    const auto asked = [](const char* name, const char* symbol) {
        return ui::Expect{.title = QStringLiteral("SORU"),
                          .text = QString::fromUtf8(name) + "(" + symbol
                              + ") Dövizinin Bugünkü Kurunu Şimdi Girmek İster Misiniz?",
                          .icon = ui::Icon::Question,
                          .buttons = ui::Buttons::YesNo};
    };
    // The three answers are queued before the prompt starts, since it runs through questions and
    // screens without returning to the test. USD appears twice because the questions start over
    // after the EUR rate is saved.
    boxes->expectMessage(ui::Answer::No, asked("Amerikan Doları", "USD"));
    boxes->expectMessage(ui::Answer::Yes, asked("Avro", "EUR"));
    boxes->expectMessage(ui::Answer::No, asked("Amerikan Doları", "USD"));

    // The rate form is saved with a rate; the card closes once its rate form has been seen (or
    // after a while, so a card that never goes on still ends the test).
    QStringList screens;
    int cardTicks = 0;
    bool rateSeen = false;
    QTimer closer;
    // Drives the modal screens from inside their own event loops. A tick looks at the topmost
    // modal screen: a rate form is filled in and closed, a card is closed once its rate form has
    // been seen, and anything else is noted and closed. One timer can therefore follow the prompt
    // through several nested screens.
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (qobject_cast<Td_kur_F*>(modal)) {
            rateSeen = true;
            db::Table& rate = data().dvz_dty();
            screens << QStringLiteral("Td_kur_F ") + data().dvz_brm().fieldByName("SIMGESI").asString()
                    + (rate.state() == db::DataSetState::Insert ? QStringLiteral(" new") : QString());
            // Saving the rate is what takes EUR off the list of missing rates; without it the next
            // round would ask about EUR again.
            if (rate.isEditing()) {
                rate.fieldByName("ALISKURU").setAsFloat(35);
                rate.fieldByName("SATISKURU").setAsFloat(35.5);
                rate.post();
            }
            modal->close();
        } else if (qobject_cast<Td_brm_F*>(modal)) {
            if (cardTicks++ == 0)
                screens << QStringLiteral("Td_brm_F");
            // The limit is reached on the 101st tick, roughly half a second at 5 ms a tick. Both
            // values are reset at closing because the same timer drives a second card further
            // down, which a leftover rateSeen would close at its first tick.
            if (rateSeen || cardTicks > 100) {
                cardTicks = 0;
                rateSeen = false;
                modal->close();
            }
        } else if (modal) {
            // An unexpected screen is recorded by its class name, so it fails the comparison by
            // name instead of blocking the test.
            screens << QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        }
    });
    closer.start();
    const auto& prompt = menu.startup().services().dailyRatePrompt;
    // An empty std::function would throw when called, so the test stops here if the screens did
    // not install the prompt.
    ASSERT_TRUE(bool(prompt));
    prompt();
    closer.stop();
    screens.sort(); // the card may go on to its rate form before the closer has seen it
    EXPECT_EQ(screens.join(" | ").toStdString(), "Td_brm_F | Td_kur_F EUR new");
    // The join goes through DVZ_BRMNO, so this checks the link between rate and currency and not
    // just the symbol copied into the rate row.
    EXPECT_EQ(text("SELECT b.SIMGESI FROM dvz_dty d JOIN dvz_brm b ON b.AUTO_DVZ_BRMNO = d.DVZ_BRMNO WHERE d.TARIH = '"
                   + QDate::currentDate().toString("yyyy-MM-dd") + "'"),
              QStringLiteral("EUR"));

    // The prompt ended with its card: the card the menu opens afterwards does not go on to a rate.
    screens.clear();
    int driven = 0;
    // Processing the waiting events while the card is up gives a leftover request for a new rate
    // the chance to open its form, which the closer would then record. No rate form is expected,
    // so the tick limit closes the card.
    whenShown<Td_brm_F>([](Td_brm_F&) { QCoreApplication::processEvents(); }, driven);
    closer.start();
    menu.runItem(QStringLiteral("DvizKayd1"));
    closer.stop();
    EXPECT_EQ(driven, 1);
    EXPECT_FALSE(screens.join(" | ").contains("Td_kur_F")) << screens.join(" | ").toStdString();
}

TEST_F(CurrencyScreens, TheCurrencyFinderConfirmsOnlyAChoice)
{
    Td_bul_F finder(data());
    showActive(finder);
    // The finder works on its own table dvz_brm_2. Moving to the last row first makes the
    // confirmed EUR a deliberate choice and not just the row it opened on.
    data().dvz_brm_2().last();
    QTest::keyClick(finder.grid(), Qt::Key_Return);
    EXPECT_EQ(finder.result(), QDialog::Accepted);
    EXPECT_TRUE(finder.chosen());
    EXPECT_EQ(data().dvz_brm_2().fieldByName("SIMGESI").asString(), QStringLiteral("EUR"));

    // Shown again, the finder has no choice until one is confirmed.
    showActive(finder);
    EXPECT_FALSE(finder.chosen());
    QTest::keyClick(finder.grid(), Qt::Key_Escape);
    EXPECT_EQ(finder.result(), QDialog::Rejected);
    // The earlier confirmation must not linger: a caller that trusted a stale choice would go on
    // with EUR after the user pressed Escape.
    EXPECT_FALSE(finder.chosen());
}

// "Yeni Kur Girişi" by the number of currencies: none sends the user to the currency card after
// its message, one opens its rate form at once, more ask the finder first (nothing without a
// choice).
TEST_F(CurrencyScreens, NewRateEntryGoesByTheNumberOfCurrencies)
{
    core::StartupServices services;
    Tmenu_F menu(services);
    accounts::installAccountScreens(menu);
    struct Case {
        const char* name;
        QStringList keep;    // the currencies left
        bool choose;         // the finder takes its last row
        QStringList screens; // the screens opened, a rate form with its currency
        bool message;
    };
    // The cases share one database and removed currencies are not put back, so they have to run
    // from two currencies down to none.
    const Case cases[] = {
        {"two, chosen", {"USD", "EUR"}, true, {"Td_bul_F", "Td_kur_F EUR"}, false},
        {"two, not chosen", {"USD", "EUR"}, false, {"Td_bul_F"}, false},
        {"one", {"EUR"}, false, {"Td_kur_F EUR"}, false},
        {"none", {}, false, {"Td_brm_F"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::Table& currencies = data().dvz_brm();
        // The loop moves on just for a kept row. After a removal the table stands on another row
        // already, and a further step could skip it.
        for (currencies.first(); !currencies.eof();) {
            if (c.keep.contains(currencies.fieldByName("SIMGESI").asString())) {
                currencies.next();
            } else {
                boxes->expectMessage(ui::Answer::Yes,
                                     {.text = QStringLiteral("Kaydı Silmek İstediğinizden Emin Misiniz?")});
                currencies.remove();
            }
        }
        QStringList screens;
        // A copy that is used up by the first choice, so Enter is sent once. With it off, the
        // finder falls to the branch that notes and closes it.
        bool choose = c.choose;
        QTimer closer;
        closer.setInterval(5);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            const QString type = QString::fromLatin1(modal->metaObject()->className());
            if (auto* finder = qobject_cast<Td_bul_F*>(modal); finder && choose) {
                screens << type;
                choose = false;
                data().dvz_brm_2().last();
                QTest::keyClick(finder->grid(), Qt::Key_Return);
                return;
            }
            if (qobject_cast<Td_kur_F*>(modal)) {
                // The symbol is read from dvz_brm and not from the finder's table, which shows
                // that the choice was carried over to the currency the rate form works on.
                screens << type + QStringLiteral(" ") + data().dvz_brm().fieldByName("SIMGESI").asString();
                // The rate row is dropped before the form closes. A saved EUR rate would make the
                // later case with no currencies fail, because a currency with rate rows cannot be
                // deleted.
                data().dvz_dty().cancel();
            } else {
                screens << type;
            }
            modal->close();
        });
        closer.start();
        if (c.message)
            boxes->expectMessage(
                ui::Answer::Ok,
                {.title = QStringLiteral("Bilgi"),
                 .text = QStringLiteral("Hiç Döviz Kaydınız Yok! Lütfen Önce Döviz Kaydınızı Yapınız."),
                 .icon = ui::Icon::Warning});
        menu.runItem(QStringLiteral("YeniKurGirii1"));
        closer.stop();
        // A screen that is still closing can be seen by more than one tick, so repeated entries
        // are merged before the comparison.
        screens.removeDuplicates();
        EXPECT_EQ(screens, c.screens);
    }
}

// EUR gets one saved rate first, so the form has something to show and no need to start a new row
// by itself. A new row then comes from being opened for one or from the card's request.
TEST_F(CurrencyScreens, TheRateFormStartsANewRateOfACurrencyWithRatesOnlyWhenAskedTo)
{
    ASSERT_TRUE(data().dvz_brm().locate("SIMGESI", {"EUR"}));
    db::Table& rates = data().dvz_dty();
    rates.insert();
    rates.fieldByName("ALISKURU").setAsFloat(35);
    rates.fieldByName("SATISKURU").setAsFloat(35.5);
    rates.post();
    struct Case {
        const char* name;
        Td_kur_F::Start start;
        bool viaCard; // "&Döviz Kartı", then the card's "&Yeni Kur Girişi" back to the form
        bool startsNew;
    };
    const Case cases[] = {
        {"as needed", Td_kur_F::Start::AsNeeded, false, false},
        {"opened for a new rate", Td_kur_F::Start::NewRate, false, true},
        {"the card asks on its way back", Td_kur_F::Start::AsNeeded, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool cardResult = false;
        Td_kur_F::Hooks hooks;
        // Built without a rateForm hook, the card answers the click by closing and reporting the
        // request through newRateAsked. The hook passes that on as its result, and the rate form
        // starts a new row for it.
        hooks.currencyCard = [&] {
            Td_brm_F card(data(), {}, QApplication::activeModalWidget());
            QTimer::singleShot(0, [&] {
                showActive(card);
                QTest::mouseClick(card.button("ToolButtonYENIHAREKET"), Qt::LeftButton);
            });
            card.exec();
            cardResult = card.newRateAsked();
            return cardResult;
        };
        Td_kur_F form(data(), hooks, nullptr, c.start);
        showActive(form);
        if (c.viaCard) {
            EXPECT_EQ(rates.state(), db::DataSetState::Browse);
            QTest::mouseClick(form.button("ToolButtonDOVIZKARTI"), Qt::LeftButton);
            EXPECT_TRUE(cardResult);
            // The new row may begin after the click has returned, so QTRY_COMPARE keeps the event
            // loop running until the state changes or its time runs out.
            QTRY_COMPARE(rates.state(), db::DataSetState::Insert);
        }
        EXPECT_EQ(rates.state() == db::DataSetState::Insert, c.startsNew);
        // Dropping the started row keeps the stored count at 1 for the next case and for the check
        // after the loop.
        rates.cancel();
        form.reject();
    }
    EXPECT_EQ(text("SELECT COUNT(*) FROM dvz_dty"), QStringLiteral("1"));
}

// The movement is at 12:00, between the rates of 10:00 and 14:00, and carries a buying rate typed
// by hand. The window has to replace it with the rate in force at noon, so the own amount goes
// from 10 * 99 = 990 to 10 * 30 = 300.
TEST_F(CurrencyScreens, TheMovementRateWindowCopiesTheRateOfTheMovementsMoment)
{
    addRate("USD", QDate(2026, 3, 1), QTime(10, 0), 30, 30.5);
    addRate("USD", QDate(2026, 3, 1), QTime(14, 0), 31, 31.5);
    addAccount("Kur Ticaret");
    {
        // This permit covers the insert and ends with the block; the window's change further down
        // runs under a permit of its own for editing.
        db::Table& t = c_hrkt();
        db::WritePermit mayAdd(t, db::Write::Insert);
        t.append();
        t.fieldByName("ISL_TRH").setAsDate(QDate(2026, 3, 1));
        t.fieldByName("ISL_SAAT").setAsTime(QTime(12, 0));
        t.fieldByName("ISLEM").setAsBoolean(false);
        t.fieldByName("DOVIZ_SIMGE").setAsString("USD");
        t.fieldByName("DOVIZ_TUTAR").setAsFloat(10);
        t.fieldByName("DVZ_ALIS").setAsFloat(99); // typed by hand
        t.post();
    }
    EXPECT_EQ(c_hrkt().fieldByName("KPB_TUTAR").asFloat(), 990.0);
    Tc_hkur_F window(data(), {});
    showActive(window);
    EXPECT_FALSE(window.button("Button_yeni_kur")->isEnabled());
    const db::WritePermit mayEdit(c_hrkt(), db::Write::Edit);
    // The action is triggered on a row in browse state and has to open it for editing itself. Both
    // rates are replaced, and the own amount follows before anything is saved.
    window.transferMenu()->findChild<QAction*>("IslemAnindakiKuruAktar1")->trigger();
    EXPECT_EQ(c_hrkt().state(), db::DataSetState::Edit);
    EXPECT_EQ(c_hrkt().fieldByName("DVZ_ALIS").asFloat(), 30.0);
    EXPECT_EQ(c_hrkt().fieldByName("DVZ_SATIS").asFloat(), 30.5);
    EXPECT_EQ(c_hrkt().fieldByName("KPB_TUTAR").asFloat(), 300.0);
    press(window, Qt::Key_F2);
    EXPECT_EQ(c_hrkt().state(), db::DataSetState::Browse);
    // Read from the database, because the checks above would pass on an unsaved row as well.
    EXPECT_EQ(text("SELECT KPB_TUTAR FROM c_hrkt"), QStringLiteral("300"));
    window.reject();
}

} // namespace
} // namespace kvtest
