// The rate report Trd_kur_F: its criteria over every currency's rates, the hand-over to the rate
// form (and back to it when opened from there), the menu entry and its print.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "../support/external_tool.h"
#include "accounts/account_flags.h"
#include "accounts/forms/accounts_screens.h"
#include "accounts/forms/d_kur_U.h"
#include "accounts/forms/rd_kur_U.h"
#include "accounts/forms/yd_kur_U.h"
#include "accounts_fixture.h"
#include "core/forms/Menu_U.h"
#include "core/startup/startup_services.h"
#include "db/table.h"
#include "report/output.h"

namespace kvtest {
namespace {

// Five rates under three symbols, loaded before each test: USD and EUR twice, USZ once. The report
// screen, the rate tables and the print all work on the one data() module, so a test filters on
// the screen and then reads the outcome from the tables or the printed text.
class RateReport : public ::testing::Test, public AccountsFixture {
protected:
    RateReport()
    {
        // Sends user-scope INI settings to the temporary directory, so a test neither reads nor
        // changes the real ones. The path applies to the whole process and only to QSettings
        // objects made afterwards, so it has to be set before a screen opens.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path());
        // Shares its first letter with USD, so the prefix "U" has to match two currencies.
        addCurrency(QStringLiteral("USZ"), QStringLiteral("Uzak Doları"));
        addRate(QStringLiteral("USD"), {2024, 3, 1}, {9, 0}, 30.1, 30.3);
        addRate(QStringLiteral("USD"), {2024, 3, 2}, {14, 30}, 31.1, 31.3);
        addRate(QStringLiteral("EUR"), {2024, 3, 2}, {9, 15}, 33.5, 33.9);
        addRate(QStringLiteral("USZ"), {2024, 3, 5}, {16, 0}, 2.5, 2.6);
        addRate(QStringLiteral("EUR"), {2024, 3, 6}, {10, 45}, 34.0, 34.4);
    }

    std::unique_ptr<Trd_kur_F> open(Trd_kur_F::Hooks hooks = {})
    {
        auto screen = std::make_unique<Trd_kur_F>(data(), std::move(hooks));
        screen->show();
        return screen;
    }

    QTemporaryDir layouts;
};

TEST_F(RateReport, CriteriaNarrowTheRatesOfEveryCurrency)
{
    // One row of criteria with the row count it must give; an empty string leaves that criterion
    // out.
    struct Case {
        const char* what;
        QString symbol, name, dateFrom, dateTo, timeFrom, timeTo;
        int rows;
    };
    // The bounds are inclusive: 02.03 to 05.03 takes both rates of 02.03 and the one of 05.03, and
    // the time range takes 09:00, 09:15 and 10:45 from three different days.
    const Case cases[] = {
        {"all", {}, {}, {}, {}, {}, {}, 5},
        {"symbol prefix U", QStringLiteral("U"), {}, {}, {}, {}, {}, 3},
        {"symbol in lower case", QStringLiteral("eur"), {}, {}, {}, {}, {}, 2},
        {"name prefix", {}, QStringLiteral("Uzak"), {}, {}, {}, {}, 1},
        {"a start date alone", {}, {}, QStringLiteral("02.03.2024"), {}, {}, {}, 4},
        {"a date range", {}, {}, QStringLiteral("02.03.2024"), QStringLiteral("05.03.2024"), {}, {}, 3},
        {"a time range alone, any day", {}, {}, {}, {}, QStringLiteral("09:00:00"), QStringLiteral("11:00:00"), 3},
        {"a quote is a value", QStringLiteral("U'"), {}, {}, {}, {}, {}, 0},
    };
    auto s = open();
    EXPECT_EQ(data().dvz_dty_2().indexName(), QStringLiteral("i_tarih")); // "Tarih" is chosen when shown
    EXPECT_EQ(s->symbolCombo()->count(), 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass then sets all six criteria, the empty ones too, so nothing carries over from
        // the case before.
        s->showAll();
        s->symbolCombo()->setEditText(c.symbol);
        s->edit(QStringLiteral("Edit_adi"))->setText(c.name);
        s->edit(QStringLiteral("DateEdit_tarih1"))->setText(c.dateFrom);
        s->edit(QStringLiteral("DateEdit_tarih2"))->setText(c.dateTo);
        s->edit(QStringLiteral("MaskEdit_saat1"))->setText(c.timeFrom);
        s->edit(QStringLiteral("MaskEdit_saat2"))->setText(c.timeTo);
        s->filterClicked();
        EXPECT_EQ(s->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = %1").arg(c.rows));
        // With no row listed there is no rate to open, which the quote case with its 0 rows
        // checks.
        EXPECT_EQ(s->cardButton()->isEnabled(), c.rows > 0);
    }
    s->close();
    // The table outlives the screen, so closing must take the index off again for whoever uses the
    // table next.
    EXPECT_TRUE(data().dvz_dty_2().indexName().isEmpty());
}

// Typed into the symbol box as a user types it, "U" stays "U" (nothing completes it to "USD")
// and Enter lists the rates of every currency whose symbol begins with U.
TEST_F(RateReport, TheSymbolTypedIsThePrefixFiltered)
{
    auto s = open();
    // A widget gets the keyboard focus only inside the active window, so this comes before
    // setFocus.
    QApplication::setActiveWindow(s.get());
    QComboBox* symbol = s->symbolCombo();
    symbol->setFocus();
    QTest::keyClick(symbol, 'U');
    EXPECT_EQ(symbol->currentText(), QStringLiteral("U"));
    QTest::keyClick(symbol, Qt::Key_Return);
    EXPECT_EQ(symbol->currentText(), QStringLiteral("U"));
    // Two USD rates and one USZ rate; a box completed to "USD" would list only 2.
    EXPECT_EQ(s->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 3"));
    s->close();
}

// The hook takes the place of the rate form and reads both tables at the moment it is called, so
// the currency and its rate must already be positioned by then. The locals it writes to are
// declared before the screen and outlive it.
TEST_F(RateReport, TheCardButtonOpensTheRateFormOnTheRowsRate)
{
    int opened = 0;
    QString symbolSeen;
    double buyingSeen = 0;
    auto s = open({.rateForm = [&] {
        ++opened;
        symbolSeen = data().dvz_brm().fieldByName(QStringLiteral("SIMGESI")).asString();
        buyingSeen = data().dvz_dty().fieldByName(QStringLiteral("ALISKURU")).asFloat();
    }});
    s->symbolCombo()->setEditText(QStringLiteral("EUR"));
    s->filterClicked();
    // The later of the two EUR rates, 06.03.2024 at 34.0; a hand-over that ignored the chosen row
    // could stop at 33.5.
    data().dvz_dty_2().last();
    s->openRate();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(symbolSeen, QStringLiteral("EUR"));
    EXPECT_DOUBLE_EQ(buyingSeen, 34.0);
    EXPECT_TRUE(s->isVisible());
}

TEST_F(RateReport, OpenedFromTheRateFormItClosesBackOnTheChosenRate)
{
    // Marks the rate form as already on screen. In that state openRate positions the tables and
    // closes the report instead of calling the hook, which would open the form a second time.
    const ui::ShownScreen rateForm(accounts::d_kur_F_ekrani);
    int opened = 0;
    auto s = open({.rateForm = [&] { ++opened; }});
    s->symbolCombo()->setEditText(QStringLiteral("USD"));
    s->filterClicked();
    data().dvz_dty_2().first(); // 01.03.2024
    s->openRate();
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(data().dvz_brm().fieldByName(QStringLiteral("SIMGESI")).asString(), QStringLiteral("USD"));
    EXPECT_EQ(data().dvz_dty().fieldByName(QStringLiteral("TARIH")).asDate(), QDate(2024, 3, 1));
}

TEST_F(RateReport, TheMenuEntryOpensTheReportAndTheRateFormReachesIt)
{
    core::StartupServices services;
    Tmenu_F menu(services);
    accounts::installAccountScreens(menu);
    QString title;
    // Queued before runItem because the report runs modally and runItem returns only once it is
    // closed. The timer fires inside that modal loop, notes the title and closes the report; the
    // title stays empty if the active modal window is not a Trd_kur_F.
    QTimer::singleShot(0, [&title] {
        if (auto* report = qobject_cast<Trd_kur_F*>(QApplication::activeModalWidget())) {
            title = report->windowTitle();
            report->close();
        }
    });
    menu.runItem(QStringLiteral("DvizKurRaporu1"));
    EXPECT_FALSE(title.isEmpty());
    EXPECT_FALSE(ui::isShown(accounts::rd_kur_F_ekrani));

    // The rate form's "Kur &Raporu" opens the same report on top of it.
    bool reached = false;
    // Only the report hook is filled in, so this part checks that the form calls it, not what the
    // report then shows.
    Td_kur_F form(data(), {.currencyCard = {}, .rateReport = [&reached] { reached = true; }, .finder = {}});
    form.show();
    form.openRateReport();
    EXPECT_TRUE(reached);
}

// The layout is given nothing but data(), so the filter set on the screen reaches the print
// through the shared tables.
TEST_F(RateReport, ThePrintListsTheFilteredRates)
{
    auto s = open();
    s->symbolCombo()->setEditText(QStringLiteral("EUR"));
    s->filterClicked();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("kur.pdf"));
    {
        Tyd_kur_F layout(data());
        report::exportPdf(layout.report(), pdf);
    }
    const testsupport::ToolResult text = testsupport::pdfText(pdf);
    // Stops here on failure, since the check for an absent date would also pass on empty text.
    ASSERT_TRUE(text.ok()) << text.describe(QStringLiteral("pdftotext")).toStdString();
    const QString out = QString::fromUtf8(text.out);
    EXPECT_TRUE(out.contains(QStringLiteral("DÖVİZ KUR RAPORU")));
    EXPECT_TRUE(out.contains(QStringLiteral("06.03.2024")));
    // Only a USD rate has this date, so its absence shows that the EUR filter held in the print.
    EXPECT_FALSE(out.contains(QStringLiteral("01.03.2024")));
}

} // namespace
} // namespace kvtest
