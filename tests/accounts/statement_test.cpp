// The detailed statement Trc_hra_F: the carry-over to the start moment (a movement at exactly that
// moment is listed), the running balances per currency computed for the listing and never written
// into the movements, the general totals, the PDF in the chosen folder and the menu and card
// entries.

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "../support/external_tool.h"
#include "../support/read_back.h"
#include "../support/recording_opener.h"
#include "../support/xlsx_compare.h"
#include "accounts/forms/accounts_screens.h"
#include "accounts/forms/rc_bky_U.h"
#include "accounts/forms/rc_hra_U.h"
#include "accounts/forms/yc_hra_U.h"
#include "accounts/report_flags.h"
#include "accounts/statement_file.h"
#include "accounts/statement_balances.h"
#include "accounts/statement_layout.h"
#include "accounts/store.h"
#include "account_reports_fixture.h"
#include "core/data/table_walk.h"
#include "core/forms/Menu_U.h"
#include "ui/db_grid.h"
#include "core/startup/startup_services.h"
#include "core/rights/rights.h"
#include "db/query.h"
#include "db/table.h"
#include "report/output.h"
#include "report/layout_file.h"
#include "report/text_metrics.h"
#include "report/units.h"
#include "ui/report_subtotals.h"
#include "invoices/forms/invoices_screens.h"
#include "invoices/invoice_flags.h"
#include "maintenance/repair/automatic_repair.h"

namespace kvtest {
namespace {

class Statement : public ::testing::Test, public AccountReportsFixture {
protected:
    // The expected figures throughout the tests are worked out from these rows. In TL the debits
    // are 20 carried in, 100 and 10, the credits 30 and 50, giving 130 / 80; in USD one debit and
    // one credit of 40 cancel out. Changing an amount, a date or a time here moves expectations in
    // nearly the whole file.
    Statement()
    {
        carino = addAccount(QStringLiteral("Ayşe Ticaret"));
        // Carried into the year: 20 debit in own currency.
        accounts::execute(QStringLiteral("UPDATE bakiye SET DEVIR_BORC = 20 WHERE CARINO = ? AND PARASIMGE = 'TL'"),
                          {carino});
        // The keys are kept in the order of date and time, so m[i] is also the i-th row of an
        // unrestricted listing.
        m[0] = addDated({{2026, 3, 1}, {9, 0}, 100, true});
        // One second before the start moment used by most tests, so it falls on the carried side
        // there, while a listing from the date alone includes it. Its seconds also show that times
        // are cut to the minute for display: 09:59:59 appears as 09:59.
        m[1] = addDated({{2026, 3, 2}, {9, 59, 59}, 30, false});
        m[2] = addDated({{2026, 3, 2}, {10, 0}, 50, false}); // exactly at the start moment
        m[3] = addDated({{2026, 3, 2}, {11, 0}, 40, true, QStringLiteral("USD")});
        // The last value is the rate into the own currency: 40 USD at 30 makes 1200 TL. The USD
        // debit above has none, so the two USD rows part ways when the statement is switched to
        // own currency.
        m[4] = addDated({{2026, 3, 3}, {8, 0}, 40, false, QStringLiteral("USD"), 30});
        m[5] = addDated({{2026, 3, 3}, {9, 0}, 10, true});
    }

    // The hooks are moved into the screen and stand in for what it would otherwise open, such as
    // the folder picker. The caller owns the screen. It is shown but not listed yet, so a test
    // calls listFrom or showAll before reading rows.
    std::unique_ptr<Trc_hra_F> open(Trc_hra_F::Hooks hooks = {})
    {
        auto screen = std::make_unique<Trc_hra_F>(data(), std::move(hooks), carino);
        screen->show();
        return screen;
    }

    // Sets the start criteria and lists as the filter button would. An empty time leaves a start
    // date without a time of day. The end moment and the amount range are not touched, so a value
    // set earlier on the same screen still narrows this listing.
    void listFrom(Trc_hra_F& s, const QString& date, const QString& time)
    {
        s.edit(QStringLiteral("DateEdit_tarih1"))->setText(date);
        s.edit(QStringLiteral("MaskEdit_saat1"))->setText(time);
        s.filterClicked();
    }

    using Row = BalanceRow;

    // The running balance of each listed movement, in the order listed.
    std::vector<std::pair<double, QString>> running(Trc_hra_F& s)
    {
        std::vector<std::pair<double, QString>> out;
        db::Table& v = data().c_hrkt_4();
        // The walk moves the cursor of the shared table and leaves it past the last row, so a test
        // that needs a particular record has to locate it again afterwards.
        for (v.first(); !v.eof(); v.next()) {
            // The word is reached in two ways, through the screen's map by movement key and
            // through the calculated field of the row, and both have to agree. The key is stored
            // as a floating number and is turned into an integer for the lookup.
            EXPECT_EQ(
                s.runningBalances().value(qint64(v.fieldByName(QStringLiteral("AUTO_CHAREKETNO")).asFloat())).word,
                v.fieldByName(QStringLiteral("Calc_devir_turu")).asString());
            out.emplace_back(v.fieldByName(QStringLiteral("Calc_devir_tutari")).asFloat(),
                             v.fieldByName(QStringLiteral("Calc_devir_turu")).asString());
        }
        return out;
    }

    // Account numbers and movement keys are doubles because the table layer hands them out that
    // way; they are whole numbers and are converted with qint64 where they are printed or used as
    // map keys.
    double carino = 0;
    double m[6] = {};
};

TEST_F(Statement, CarryOverBoundaryAndRunningBalancesInTwoCurrencies)
{
    using B = std::pair<double, QString>;
    // One screen is used for the whole test, so each block starts from the criteria and the
    // currency mode the previous one left. The order of the blocks is therefore part of the test.
    auto s = open();
    {
        SCOPED_TRACE("start date and time: the movement at that moment is listed");
        listFrom(*s, QStringLiteral("02.03.2026"), QStringLiteral("10:00:00"));
        // TL debit is the 20 carried into the year plus the 100 of 1 March, and the credit is the
        // 30 booked one second before the start, so 120 - 30 = 90. USD has no movement before the
        // start yet still gets a row of zeros.
        EXPECT_EQ(balanceRows(data().devir_ch_tmp()),
                  (std::vector<Row>{{QStringLiteral("TL"), 120, 30, 90, QStringLiteral("BORÇ")},
                                    {QStringLiteral("USD"), 0, 0, 0, QStringLiteral("SIFIR")}}));
        // The TL balance starts from the carried 120 / 30. The credit of 50 makes it 120 / 80, so
        // 40 B; the last debit of 10 makes it 130 / 80, so 50 B. The USD rows in between leave the
        // TL balance alone, and the letters are B for debit, A for credit and S for zero.
        EXPECT_EQ(running(*s),
                  (std::vector<B>{{40, QStringLiteral("B")},    // TL 120 / 80
                                  {40, QStringLiteral("B")},    // USD starts from itself
                                  {0, QStringLiteral("S")},     // USD 40 / 40
                                  {50, QStringLiteral("B")}})); // TL 130 / 80
        // The general totals include the carry-over: TL 120 + 10 = 130 debit and 30 + 50 = 80
        // credit. Their balances therefore equal the last running balance of the same currency.
        EXPECT_EQ(balanceRows(data().ch_tmp()),
                  (std::vector<Row>{{QStringLiteral("TL"), 130, 80, 50, QStringLiteral("BORÇ")},
                                    {QStringLiteral("USD"), 40, 40, 0, QStringLiteral("SIFIR")}}));
        EXPECT_EQ(s->listing().startTime, QStringLiteral("10:00:00"));
    }
    {
        SCOPED_TRACE("start date alone: that whole day is listed");
        listFrom(*s, QStringLiteral("02.03.2026"), QString());
        // Without a time the credit of 09:59:59 belongs to the listed day, so it leaves the
        // carry-over. That gives 120 / 0 here, and the first listed row brings the balance down to
        // 120 - 30 = 90.
        EXPECT_EQ(balanceRows(data().devir_ch_tmp()),
                  (std::vector<Row>{{QStringLiteral("TL"), 120, 0, 120, QStringLiteral("BORÇ")},
                                    {QStringLiteral("USD"), 0, 0, 0, QStringLiteral("SIFIR")}}));
        EXPECT_EQ(running(*s).front(), B(90, QStringLiteral("B")));
    }
    {
        SCOPED_TRACE("no start date: the year-opening balances only");
        s->showAll();
        // With no start moment there is nothing to carry but the year-opening 20. The first listed
        // movement, the debit of 100, then shows 120.
        EXPECT_EQ(balanceRows(data().devir_ch_tmp()),
                  (std::vector<Row>{{QStringLiteral("TL"), 20, 0, 20, QStringLiteral("BORÇ")},
                                    {QStringLiteral("USD"), 0, 0, 0, QStringLiteral("SIFIR")}}));
        EXPECT_EQ(running(*s).front(), B(120, QStringLiteral("B")));
        EXPECT_EQ(s->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 6"));
    }
    {
        SCOPED_TRACE("in own currency: the USD movement with an own amount goes to TL");
        s->findChild<QRadioButton*>(QStringLiteral("RadioButton_kpb"))->click();
        // The USD credit has a rate, so it counts as 40 x 30 = 1200 TL and the TL credit becomes
        // 80 + 1200 = 1280 against 130, a credit balance of 1150. The USD debit has no
        // own-currency amount and stays in USD, which now shows 40 / 0.
        EXPECT_EQ(balanceRows(data().ch_tmp()),
                  (std::vector<Row>{{QStringLiteral("TL"), 130, 1280, 1150, QStringLiteral("ALACAK")},
                                    {QStringLiteral("USD"), 40, 0, 40, QStringLiteral("BORÇ")}}));
    }
    // An end moment ends the list there: a later time of day on an earlier date stays listed.
    s->findChild<QRadioButton*>(QStringLiteral("RadioButton_orjinal"))->click();
    // Back in original currency, the end moment 03.03 08:00 includes the movement at exactly that
    // time and leaves out the one at 09:00. The USD debit of 02.03 11:00 has a later time of day
    // than 08:00 but an earlier date, so it is listed, making three rows. Comparing date and time
    // separately would lose it.
    s->edit(QStringLiteral("DateEdit_tarih2"))->setText(QStringLiteral("03.03.2026"));
    s->edit(QStringLiteral("MaskEdit_saat2"))->setText(QStringLiteral("08:00:00"));
    listFrom(*s, QStringLiteral("02.03.2026"), QStringLiteral("10:00:00"));
    EXPECT_EQ(s->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 3"));
    // The listing wrote nothing into the movements.
    EXPECT_FALSE(
        accounts::scalar(QStringLiteral("SELECT 1 FROM c_hrkt WHERE NUMBER1 IS NOT NULL OR ALPHA3 IS NOT NULL"))
            .isValid());
    // "TÜMÜ" keeps the account.
    EXPECT_EQ(s->edit(QStringLiteral("Edit_carino"))->text(), QString::number(qint64(carino)));
}

// An account entered with its trade name only shows that name on every row where the name is
// empty; an account with a name shows its name.
TEST_F(Statement, ATradeNameOnlyAccountShowsItsTradeNameOnEveryRow)
{
    // Creating the account also makes it the current record of the account table, so the edit
    // below fills in the name of this one and not of the fixture's first account.
    const double named = addAccount(QStringLiteral("Deniz Ltd."));
    cari().edit();
    cari().fieldByName(QStringLiteral("ADI")).setAsString(QStringLiteral("Deniz"));
    cari().fieldByName(QStringLiteral("SOYADI")).setAsString(QStringLiteral("Kaya"));
    cari().post();
    // The first account has a trade name and no personal name, the second has both, so the two
    // cases cover the fallback and the preference for the personal name.
    struct Case {
        double account;
        QString shown;
    };
    const Case cases[] = {{carino, QStringLiteral("Ayşe Ticaret")}, {named, QStringLiteral("Deniz Kaya")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        // The first account already has the fixture's six movements, but the second has none, and
        // an empty list would have no row to check. addDated books on the current account, so this
        // relies on the named one having been created last.
        if (c.account == named)
            addDated({{2026, 3, 4}, {9, 0}, 5, true}); // the named account is the current one
        auto s = std::make_unique<Trc_hra_F>(data(), Trc_hra_F::Hooks{}, c.account);
        s->show();
        s->showAll();
        ui::DbGrid* grid = s->grid();
        // The column is found by its field name, so the test does not depend on where the grid
        // places it. It stays at -1 when the field is missing, and the assertion below stops
        // before a bad index is used.
        int column = -1;
        for (int i = 0; i < int(grid->columns().size()); ++i)
            if (grid->columns()[std::size_t(i)].field == QLatin1String("CARIADISOYADI"))
                column = i;
        ASSERT_GE(column, 0);
        ASSERT_GT(grid->model()->rowCount(), 0);
        EXPECT_EQ(grid->currentIndex().column(), 0) << "the list opens on its first column";
        // The cell text is compared after trimming, since the shown name may carry blanks around
        // its two parts, as when one of them is empty.
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            EXPECT_EQ(grid->model()->index(r, column).data().toString().trimmed(), c.shown) << "row " << r;
        s->close();
    }
}

// From a start moment with nothing else narrowing the listing, the carry-over is the account's
// sums less the listed movements' (the carried movements are not read); any other listing sums
// the carried movements. Either way the carry-over, the running balances and the general totals
// are what summing the carried movements and walking the listing give.
TEST_F(Statement, CarryOverFromTheAccountsSumsAgreesWithSummingTheCarriedMovements)
{
    // Beside the fixture's: quarters and halves (exact in hundredths and in doubles), a carried EUR
    // debit and USD credit, and a late movement.
    addDated({{2026, 3, 1}, {8, 0}, 7.25, true, QStringLiteral("EUR"), 0});
    addDated({{2026, 3, 1}, {12, 0}, 3.5, false, QStringLiteral("USD"), 0});
    addDated({{2026, 3, 2}, {10, 0}, 12.75, true});
    // The key of this last movement is kept because the later steps change its amount and its date
    // to bring about the situations in which the account's sums cannot be used.
    const double late = addDated({{2026, 3, 9}, {17, 30}, 0.25, false});
    auto s = open();
    db::Table& v = data().c_hrkt_4();
    struct Case {
        const char* name;
        const char* from;
        const char* fromTime;
        const char* until;   // end date
        const char* minimum; // amount range
        // The expected choice of method is checked as well as the figures. Without it, a
        // carry-over that was summed from the movements in every case would pass too, as both
        // methods give the same result.
        bool fromSums;       // the carry-over taken from the account's sums
    };
    // Lists with the given criteria and compares the screen with an independent calculation: the
    // carry-over summed from the carried movements, then the running balances and totals found by
    // walking the listing. Both methods must agree to the last digit, which is why the amounts are
    // fractions that doubles hold exactly.
    auto check = [&](const Case& c) {
        SCOPED_TRACE(c.name);
        // Both narrowing criteria are written each time, empty ones included, so that nothing from
        // the previous case remains on the screen.
        s->edit(QStringLiteral("DateEdit_tarih2"))->setText(QLatin1String(c.until));
        s->edit(QStringLiteral("CurrencyEdit_tutar1"))->setText(QLatin1String(c.minimum));
        ui::ReportScreen::watchAmountEdit(s->edit(QStringLiteral("CurrencyEdit_tutar1")));
        listFrom(*s, QLatin1String(c.from), QLatin1String(c.fromTime));
        const QDate start = QDate::fromString(QLatin1String(c.from), QStringLiteral("dd.MM.yyyy"));
        const QTime time = QTime::fromString(QLatin1String(c.fromTime), QStringLiteral("HH:mm:ss"));
        // An empty text gives an invalid time, which is passed on as no time at all. Passing
        // midnight instead would not be the same case, as the expectations below distinguish a
        // start date alone from a date with a time.
        const std::optional<QTime> at = time.isValid() ? std::optional<QTime>(time) : std::nullopt;
        // An empty result means that the carry-over cannot be derived from the account's sums and
        // the carried movements have to be read. This is asked on the listing as it stands, so it
        // must follow listFrom.
        EXPECT_EQ(accounts::balancesFromMoment(v, carino, start, at, QStringLiteral("TL")).has_value(), c.fromSums);

        const accounts::CurrencyTotals carried =
            accounts::carryOverTotals(carino, start, at, QStringLiteral("TL"), false);
        // The walk adds the listed movements to the totals it is given. It therefore works on a
        // copy: the untouched original is still needed to compare the carry-over table, and the
        // changed copy is compared with the general totals.
        accounts::CurrencyTotals totals = carried;
        const accounts::RunningBalances running =
            accounts::runningBalances(v, totals, QStringLiteral("TL"), false);
        auto rows = [](const accounts::CurrencyTotals& t) {
            std::vector<Row> out;
            for (const accounts::CurrencyTotal& r : t) {
                // The tables hold an amount without a sign and a word for its side, so the plain
                // debit and credit sums are put into the same form before comparing.
                const ui::BalanceWord b = ui::balanceOf(r.debit, r.credit);
                out.emplace_back(r.symbol, r.debit, r.credit, b.amount, b.word);
            }
            return out;
        };
        EXPECT_EQ(balanceRows(data().devir_ch_tmp()), rows(carried));
        EXPECT_EQ(balanceRows(data().ch_tmp()), rows(totals));
        // A size check comes first, because the loop below looks up only the keys of the
        // calculated map and would not notice additional ones in the screen's. The assertion
        // leaves just this lambda, so the remaining cases still run.
        ASSERT_EQ(s->runningBalances().size(), running.size());
        for (auto r = running.begin(); r != running.end(); ++r) {
            // The default of -1 makes a missing key fail. A balance amount is never negative,
            // whereas a default of zero could be mistaken for a settled balance.
            const accounts::RunningBalance shown = s->runningBalances().value(r.key(), {-1, {}});
            EXPECT_EQ(std::make_pair(shown.amount, shown.word), std::make_pair(r->amount, r->word))
                << "movement " << r.key();
        }
    };
    // The first five cases have a start moment and no other criterion, so carried and listed
    // movements together make up the account. An end date or an amount range leaves out movements
    // that are not carried either, and subtracting the listed ones from the sums would then count
    // those as carried.
    const Case cases[] = {
        {"from a date", "02.03.2026", "", "", "", true},
        {"from a moment two movements are at", "02.03.2026", "10:00:00", "", "", true},
        {"from a moment no movement is at", "02.03.2026", "10:30:00", "", "", true},
        {"from before every movement", "01.01.2020", "", "", "", true},
        {"from after every movement: nothing listed", "01.01.2030", "", "", "", true},
        {"an end date", "02.03.2026", "", "03.03.2026", "", false},
        {"an amount range", "02.03.2026", "", "", "20", false},
    };
    for (const Case& c : cases)
        check(c);
    // A movement without a date is neither carried over nor listed; an amount finer than a kuruş
    // cannot be taken from the sums exactly.
    accounts::execute(QStringLiteral("UPDATE c_hrkt SET H_TUTAR = 0.125 WHERE AUTO_CHAREKETNO = ?"), {late});
    check({"an amount finer than a kuruş, listed", "02.03.2026", "", "", "", false});
    check({"an amount finer than a kuruş, carried", "01.01.2030", "", "", "", false});
    // The amount goes back to 0.25 in the same statement, so the missing date is the sole reason
    // for the next refusal.
    accounts::execute(QStringLiteral("UPDATE c_hrkt SET H_TUTAR = 0.25, ISL_TRH = NULL WHERE AUTO_CHAREKETNO = ?"),
                      {late});
    check({"a movement without a date", "02.03.2026", "", "", "", false});
    // Only the date was cleared, so restoring it brings back the complete moment. The check after
    // it shows that the account's sums are used again once the data allow it.
    accounts::execute(QStringLiteral("UPDATE c_hrkt SET ISL_TRH = '2026-03-09' WHERE AUTO_CHAREKETNO = ?"), {late});
    check({"the date back", "02.03.2026", "", "", "", true});

    // Criteria changed since the listing: from 02.03 10:00 without the movements under 20, the
    // start then moved past three listed movements, so that the counts agree by chance; the listed
    // movement before the new start tells.
    s->edit(QStringLiteral("CurrencyEdit_tutar1"))->setText(QStringLiteral("20"));
    ui::ReportScreen::watchAmountEdit(s->edit(QStringLiteral("CurrencyEdit_tutar1")));
    listFrom(*s, QStringLiteral("02.03.2026"), QStringLiteral("10:00:00"));
    // Seven of the account's ten movements lie before 02.03 11:30: the three of 1 March and the
    // four of 2 March. The listing holds the 50 TL and the two 40 USD movements, so 10 - 7 = 3
    // matches its row count.
    const qint64 carriedFromLater =
        accounts::scalar(QStringLiteral("SELECT COUNT(*) FROM c_hrkt WHERE CARINO = ? AND (ISL_TRH < '2026-03-02' OR "
                                        "(ISL_TRH = '2026-03-02' AND ISL_SAAT < '11:30:00'))"),
                         {carino})
            .toLongLong();
    const qint64 all = accounts::scalar(QStringLiteral("SELECT COUNT(*) FROM c_hrkt WHERE CARINO = ?"), {carino})
                           .toLongLong();
    // If the two counts differed, the refusal below could come from the count alone and the check
    // of the rows' own dates would go untested. A change to the fixture that breaks this agreement
    // has to be made good here.
    ASSERT_EQ(v.recordCount(), all - carriedFromLater) << "the counts agree";
    // The table still holds the listing from 10:00 while the start asked for is 11:30. The
    // movements at 10:00 and 11:00 are listed although they lie before it, so the sums less the
    // listed rows would not be the carry-over from 11:30.
    EXPECT_FALSE(accounts::balancesFromMoment(v, carino, {2026, 3, 2}, QTime(11, 30), QStringLiteral("TL")));

    // Foreign currencies without balance rows are carried over in the order of their first
    // movement: known without reading the carried ones only when that movement is not listed.
    accounts::execute(QStringLiteral("DELETE FROM bakiye WHERE CARINO = ? AND PARASIMGE <> 'TL'"), {carino});
    const Case withoutRows[] = {
        {"two carried currencies, the first movement of one listed", "02.03.2026", "", "", "", false},
        {"two carried currencies, with a start time", "01.01.2030", "10:00:00", "", "", false},
        {"two carried currencies, nothing listed", "01.01.2030", "", "", "", true},
    };
    for (const Case& c : withoutRows)
        check(c);
}

// The statement of one account from a start date reads its rows in date order straight from the
// index of (CARINO, ISL_TRH, ISL_SAAT); a company made before that index gets it from the repair.
// The running balances are computed as far as rows are read: a jump to the last row of a long
// listing, before any row between was read, shows the same balance as a walk from the first, and
// the general totals (grouped sums) agree with the last balance of each currency.
TEST_F(Statement, RunningBalanceFarDownAfterAJumpToTheEnd)
{
    using B = std::pair<double, QString>;
    // After the fixture's listed rows: TL 130 / 80, USD 40 / 40.
    double tl[2] = {130, 80};
    double usd[2] = {40, 40};
    std::vector<B> expected{
        {40, QStringLiteral("B")}, {40, QStringLiteral("B")}, {0, QStringLiteral("S")}, {50, QStringLiteral("B")}};
    auto word = [](const double* b) {
        return b[0] > b[1] ? QStringLiteral("B") : b[1] > b[0] ? QStringLiteral("A") : QStringLiteral("S");
    };
    const int added = 1300; // beyond several runs of the walk (256, then doubling)
    // Fifty movements a day, one minute apart from 08:00, so the order of entry is also the order
    // of date and time and expected[i] belongs to the i-th row. The first is a USD credit of 3,
    // giving 40 / 43 and so 3 A; the second is a TL debit of 4, giving 134 / 80 and so 54 B.
    for (int i = 0; i < added; ++i) {
        const bool foreign = i % 5 == 0;
        const bool debit = i % 3 != 0;
        // Whole amounts keep the sums exact in doubles, which lets the balances be compared for
        // equality even after 1300 additions.
        const double amount = (i % 7 + 1) * (foreign ? 3 : 2);
        addDated({QDate(2026, 4, 1).addDays(i / 50), QTime(8, 0).addSecs(i % 50 * 60), amount, debit,
                  foreign ? QStringLiteral("USD") : QString(), 0});
        double* b = foreign ? usd : tl;
        b[debit ? 0 : 1] += amount;
        expected.emplace_back(std::abs(b[0] - b[1]), word(b));
    }
    auto s = open();
    listFrom(*s, QStringLiteral("02.03.2026"), QStringLiteral("10:00:00"));
    db::Table& v = data().c_hrkt_4();
    // The jump comes before any row has been read by the test. Walking the list first would have
    // computed the balances on the way, and the far read would prove nothing.
    v.last();
    EXPECT_EQ(B(v.fieldByName(QStringLiteral("Calc_devir_tutari")).asFloat(),
                v.fieldByName(QStringLiteral("Calc_devir_turu")).asString()),
              expected.back());
    // One step back asks for a balance just before the one already reached, so an earlier row must
    // keep its own value and not show the latest sum.
    v.prior();
    EXPECT_EQ(B(v.fieldByName(QStringLiteral("Calc_devir_tutari")).asFloat(),
                v.fieldByName(QStringLiteral("Calc_devir_turu")).asString()),
              expected[expected.size() - 2]);
    EXPECT_EQ(balanceRows(data().ch_tmp()),
              (std::vector<Row>{{QStringLiteral("TL"), tl[0], tl[1], std::abs(tl[0] - tl[1]),
                                 tl[0] > tl[1] ? QStringLiteral("BORÇ") : QStringLiteral("ALACAK")},
                                {QStringLiteral("USD"), usd[0], usd[1], std::abs(usd[0] - usd[1]),
                                 usd[0] > usd[1] ? QStringLiteral("BORÇ") : QStringLiteral("ALACAK")}}));
    // The walk comes last for the same reason: it asks for the early rows after the far ones and
    // must still find the balance of each row as it stood there.
    EXPECT_EQ(running(*s), expected) << "every row, walked from the first after the jump";
}

TEST_F(Statement, OneAccountIsReadInDateOrderFromItsIndex)
{
    // Gives the steps SQLite reports for the query the table would run with this index and filter.
    // The condition and the order are taken from the table itself, so a change in how it writes
    // either one shows up here. The filter and the index name are reset afterwards, so the second
    // call starts from the same state.
    auto plan = [this] {
        db::Table& v = data().c_hrkt_4();
        v.setIndexName(QStringLiteral("i_islemtarihi"));
        v.setFilter(QStringLiteral("CARINO='") + QString::number(qint64(carino))
                    + QStringLiteral("' AND ISL_TRH>='02.03.2026'"));
        v.setFiltered(true);
        const db::SqlCondition where = v.filterCondition();
        db::Query q(program.companyDatabase(),
                    QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM c_hrkt WHERE ") + where.sql
                        + QStringLiteral(" ORDER BY ") + v.orderClause());
        // The filter's values are passed separately from its text and must be bound in the same
        // order, before the query is opened.
        for (const QVariant& value : where.binds)
            q.addBindValue(value);
        q.open();
        QStringList details;
        for (q.first(); !q.eof(); q.next())
            details << q.fieldByName(QStringLiteral("detail")).asString();
        v.setFiltered(false);
        v.setIndexName(QString());
        return details.join(QLatin1Char('|'));
    };
    if (!data().c_hrkt_4().isActive())
        data().c_hrkt_4().open();
    QString used = plan();
    EXPECT_TRUE(used.contains(QStringLiteral("c_hrkt__i_carino_islemtarihi"))) << used.toStdString();
    // SQLite names a temporary B-tree in its plan when it has to sort the rows itself. Its absence
    // shows that the index supplies the order as well as the selection of the account.
    EXPECT_FALSE(used.contains(QStringLiteral("TEMP B-TREE"))) << used.toStdString();

    // The tables are closed first, so that no open cursor uses the index while it is dropped and
    // the repair finds the database in the state of a company that lacks it.
    core::tum_tablolari_kapat(data(), program.data2());
    program.companyDatabase().dropIndex(QStringLiteral("c_hrkt"), QStringLiteral("i_carino_islemtarihi"));
    platform::appState().setFlag(maintenance::otomatik_duzeltme_sessiz, true);
    platform::appState().setFlag(maintenance::otomatik_duzeltme_tablolari_kapatma, true);
    const maintenance::RepairResult result = maintenance::OtomatikHataDzelt(data(), program.data2());
    // The repair reports the index by table and name, c_hrkt.i_carino_islemtarihi, while the plan
    // shows the name it has in the database, with two underscores in between. The list must hold
    // exactly this one, so nothing else was taken to be missing.
    EXPECT_EQ(result.madeIndexes, QStringList{QStringLiteral("c_hrkt.i_carino_islemtarihi")});
    EXPECT_EQ(accounts::scalar(QStringLiteral("SELECT COUNT(*) FROM c_hrkt")).toInt(), 6) << "the rows stay";
    if (!data().c_hrkt_4().isActive())
        data().c_hrkt_4().open();
    used = plan();
    EXPECT_TRUE(used.contains(QStringLiteral("c_hrkt__i_carino_islemtarihi"))) << used.toStdString();
}

// The spreadsheet: the title over A1:J1; with a start date the carry-over heading in the merged
// A2:C2, the carry-over block from row 3, "DEVİR SONRASI  HAREKETLER;" two rows below it, then the
// statement (its time to the minute, as the grid shows it) and the totals; without one the
// statement from row 3.
TEST_F(Statement, SpreadsheetCarryOverBlockAndTimesToTheMinute)
{
    auto s = open();
    listFrom(*s, QStringLiteral("02.03.2026"), QStringLiteral("10:00:00"));
    platform::Sheet sheet = s->exportSheet();
    EXPECT_EQ(sheet.text(1, 1), QStringLiteral("AYRINTILI HESAP EXTRESİ"));
    ASSERT_TRUE(sheet.mergeAt(1, 10).has_value());
    EXPECT_EQ(sheet.mergeAt(1, 10)->lastRow, 1);
    EXPECT_EQ(sheet.text(2, 1), QStringLiteral("02.03.2026 TARİHİNE ; Saat 10:00:00 İTİBARIYLA DEVREDEN;"));
    ASSERT_TRUE(sheet.mergeAt(2, 3).has_value());
    EXPECT_EQ(sheet.mergeAt(2, 3)->firstColumn, 1);
    // Two currencies are carried, so the carry-over block takes rows 3 to 5 and the second heading
    // falls on row 7. The statement has its headings in row 8 and the four movements in rows 9 to
    // 12; after an empty row the totals begin in row 14. One more currency moves the rows below it
    // down by one.
    const std::vector<std::pair<int, QString>> cells = {
        {3, QStringLiteral(" Hesap")},         {4, QStringLiteral("TL")},         {5, QStringLiteral("USD")},
        {8, QStringLiteral(" İşlem Tarihi ")}, {9, QStringLiteral("02.03.2026")}, {12, QStringLiteral("03.03.2026")},
        {14, QStringLiteral(" Hesap")},        {15, QStringLiteral("TL")},
    };
    for (const auto& [row, text] : cells)
        EXPECT_EQ(sheet.text(row, 1), text) << "row " << row;
    EXPECT_EQ(sheet.text(7, 2), QStringLiteral("DEVİR SONRASI "));
    EXPECT_EQ(sheet.text(7, 3), QStringLiteral(" HAREKETLER;"));
    EXPECT_EQ(sheet.text(9, 2), QStringLiteral("10:00"));
    // "Excele Gönder" streams the same sheet.
    const auto streamed = [&] {
        const testsupport::XlsxComparison same =
            testsupport::compareWithWhole(sheet, [&](const QString& path) { s->writeExport(path); });
        ASSERT_TRUE(same.ran) << same.report.toStdString();
        EXPECT_TRUE(same.same) << same.report.toStdString();
    };
    streamed();

    listFrom(*s, QStringLiteral("02.03.2026"), QString());
    db::Table& v = data().c_hrkt_4();
    // This movement is at 09:59:59 and is absent from a listing that starts at 10:00, so the
    // listing from the date alone has to come first. The expected 09:59 shows that seconds are cut
    // off and not rounded up to 10:00.
    ASSERT_TRUE(v.locate(QStringLiteral("AUTO_CHAREKETNO"), {m[1]}));
    EXPECT_EQ(v.fieldByName(QStringLiteral("ISL_SAAT")).displayText(), QStringLiteral("09:59"));
    EXPECT_EQ(s->exportSheet().text(2, 1), QStringLiteral("02.03.2026 TARİHİNE DEVREDEN;"));

    s->showAll();
    sheet = s->exportSheet();
    // Without a start date there is no carry-over heading. Row 2 stays empty, and the statement's
    // headings move up to row 3 with the first movement in row 4.
    EXPECT_EQ(sheet.text(2, 1), QString());
    EXPECT_EQ(sheet.text(3, 1), QStringLiteral(" İşlem Tarihi "));
    EXPECT_EQ(sheet.text(4, 1), QStringLiteral("01.03.2026"));
    streamed();
}

// The print and the sheet of a statement in TL, USD and EUR from a start moment, with the amount in
// one column and with debit and credit apart: the carry-over per currency, each movement's amount
// beside its currency with its running balance, the totals per currency, each under its headings.
TEST_F(Statement, PrintAndSheetGiveEachAmountItsCurrencyAndEachTotalItsHeadings)
{
    // Both EUR movements lie after the start moment, so EUR enters the carry-over with zeros. The
    // credit of 25 gives 25 A, and the debit turns it to 1234.50 - 25 = 1209.50 B. The four-digit
    // amount also shows the thousands point in print.
    addDated({{2026, 3, 4}, {9, 0}, 25, false, QStringLiteral("EUR"), 35});
    addDated({{2026, 3, 4}, {10, 0}, 1234.5, true, QStringLiteral("EUR"), 0});

    // One expected movement, once as it reads on paper and once as the sheet stores it. The amount
    // and apart members are regular expressions, so the points in them are escaped and the gap
    // between columns may be of any width.
    struct Movement {
        const char* date;
        const char* time;
        const char* symbol;
        const char* side;
        const char* amount;  // printed in one column, with its side
        const char* apart;   // printed as debit and credit
        const char* running; // the running balance and its word, as printed
        double value, runningValue;
        const char* word;
    };
    const Movement movements[] = {
        {"02.03.2026", "10:00", "TL", "Alacak", R"(50,00 TL\s+Alacak)", R"(0,00\s+50,00 TL)", R"(40,00 B)", 50, 40,
         "B"},
        {"02.03.2026", "11:00", "USD", "Borç", R"(40,00 USD\s+Borç)", R"(40,00\s+0,00 USD)", R"(40,00 B)", 40, 40, "B"},
        {"03.03.2026", "08:00", "USD", "Alacak", R"(40,00 USD\s+Alacak)", R"(0,00\s+40,00 USD)", R"(0,00 S)", 40, 0,
         "S"},
        {"03.03.2026", "09:00", "TL", "Borç", R"(10,00 TL\s+Borç)", R"(10,00\s+0,00 TL)", R"(50,00 B)", 10, 50, "B"},
        {"04.03.2026", "09:00", "EUR", "Alacak", R"(25,00 EUR\s+Alacak)", R"(0,00\s+25,00 EUR)", R"(25,00 A)", 25, 25,
         "A"},
        {"04.03.2026", "10:00", "EUR", "Borç", R"(1\.234,50 EUR\s+Borç)", R"(1\.234,50\s+0,00 EUR)", R"(1\.209,50 B)",
         1234.5, 1209.5, "B"},
    };
    // The same balance has two wordings: the print shows BORÇLU where the table and the sheet keep
    // BORÇ. Both are held so that either output can be checked against its own.
    struct Total {
        const char* symbol;
        const char* balance; // as printed
        const char* word;    // as printed
        double debit, credit, balanceValue;
        const char* storedWord;
    };
    const Total carried[] = {
        {"TL", "90,00", "BORÇLU", 120, 30, 90, "BORÇ"},
        {"USD", "0,00", "SIFIR", 0, 0, 0, "SIFIR"},
        {"EUR", "0,00", "SIFIR", 0, 0, 0, "SIFIR"},
    };
    const Total totals[] = {
        {"TL", "50,00", "BORÇLU", 130, 80, 50, "BORÇ"},
        {"USD", "0,00", "SIFIR", 40, 40, 0, "SIFIR"},
        {"EUR", "1.209,50", "BORÇLU", 1234.5, 25, 1209.5, "BORÇ"},
    };
    const QStringList totalHeadings = {QStringLiteral(" Hesap"), QStringLiteral(" Toplam Borç"),
                                       QStringLiteral(" Toplam Alacak"), QStringLiteral(" Toplam Bakiye"),
                                       QStringLiteral(" Bakiye Türü")};
    // The blanks at the edges and the doubled ones inside are part of the stored captions and are
    // compared exactly. There are 19 fixed columns; what follows them depends on the company
    // setting.
    const QStringList headings = {
        QStringLiteral(" İşlem Tarihi "),
        QStringLiteral(" İşlem Saati"),
        QStringLiteral(" Cari Adı - Soyadı"),
        QStringLiteral("İşlem Tutarı "),
        QStringLiteral("P.Birimi"),
        QStringLiteral(" Tutar Türü"),
        QStringLiteral("Devir Tutarı"),
        QStringLiteral("D.T"),
        QStringLiteral(" İşlem  Türü"),
        QStringLiteral(" Evrak No"),
        QStringLiteral(" Açıklama"),
        QStringLiteral(" Vade Tarihi"),
        QStringLiteral(" Özel  Kodu"),
        QStringLiteral(" Cari Kodu"),
        QStringLiteral(" Cari Grubu"),
        QStringLiteral(" Cari Özel Kod 1"),
        QStringLiteral(" Cari Özel Kod 2"),
        QStringLiteral("Ticari Ünvanı"),
        QStringLiteral("CH.Kodu"),
    };

    for (const bool apart : {false, true}) {
        SCOPED_TRACE(apart ? "debit and credit apart" : "the amount in one column");
        // The setting is saved before the screen is opened, as it decides both the columns of the
        // list and the layout used for printing.
        db::Table& settings = data().i_ayar();
        settings.edit();
        settings.fieldByName(QStringLiteral("LOGICAL13")).setAsBoolean(apart);
        settings.post();
        auto s = open();
        listFrom(*s, QStringLiteral("02.03.2026"), QStringLiteral("10:00:00"));

        // The print, as "Yazdır" and the PDF button lay it out, without the invoice lines.
        const QString pdf = layouts.filePath(QStringLiteral("extre.pdf"));
        {
            Tyc_hra_F print(data(), s->listing(), Tyc_hra_F::Engine::LayoutFile, false);
            ASSERT_TRUE(print.ready());
            report::exportPdf(print.report(), pdf);
        }
        const testsupport::PrintedLines printed = testsupport::printedLines(pdf);
        ASSERT_TRUE(printed.error.isEmpty()) << printed.error.toStdString();
        const qsizetype caption =
            printed.find({QStringLiteral("02.03.2026 Tarihine ; Saat 10:00:00 İtibarıyla ;"), QStringLiteral("Hesap"),
                          QStringLiteral("Devreden Miktar"), QStringLiteral("Bakiye Türü")});
        ASSERT_GE(caption, 0) << printed.dump();
        // The search resumes behind the line found last, so the currencies must be printed in the
        // expected order and below the caption. The same amounts appear again in the totals
        // further down, and a search from the top could not tell the two places apart.
        qsizetype at = caption;
        for (const Total& t : carried) {
            SCOPED_TRACE(std::string("carried ") + t.symbol);
            at = printed.find({QLatin1String(t.symbol), QString::fromUtf8(t.balance), QString::fromUtf8(t.word)},
                              at + 1);
            EXPECT_GT(at, caption) << printed.dump();
        }
        QStringList heads = {QStringLiteral("İşlem Tarihi"), QStringLiteral("Saati"), QStringLiteral("İşlem Türü"),
                             QStringLiteral("Devir Tutarı")};
        if (apart)
            heads << QStringLiteral("Borç") << QStringLiteral("Alacak");
        const qsizetype headLine = printed.find(heads, caption);
        ASSERT_GT(headLine, caption) << printed.dump();
        at = headLine;
        for (const Movement& m : movements) {
            SCOPED_TRACE(std::string(m.date) + " " + m.time);
            // The pattern starts from date, time and amount and is anchored at the line's end by
            // the running balance. A balance printed beside the wrong movement therefore does not
            // match, while the texts in between may be anything.
            const QRegularExpression row(QStringLiteral("%1\\s+%2\\s+%3.*\\s%4$")
                                             .arg(QLatin1String(m.date), QLatin1String(m.time),
                                                  QString::fromUtf8(apart ? m.apart : m.amount),
                                                  QLatin1String(m.running)));
            qsizetype found = -1;
            for (qsizetype i = at + 1; i < printed.lines.size() && found < 0; ++i)
                if (printed.lines[i].trimmed().contains(row))
                    found = i;
            EXPECT_GT(found, at) << row.pattern().toStdString() << "\n" << printed.dump();
            // A movement that is not found gives -1, and taking the larger value keeps the
            // position. One missing row then reports itself without making the following ones
            // match lines from before it.
            at = std::max(at, found);
        }
        const qsizetype summary =
            printed.find({QStringLiteral("Hesap"), QStringLiteral("Genel Toplam"), QStringLiteral("Bky.Türü")}, at + 1);
        ASSERT_GT(summary, at) << printed.dump();
        at = summary;
        for (const Total& t : totals) {
            SCOPED_TRACE(std::string("total ") + t.symbol);
            at = printed.find({QLatin1String(t.symbol), QString::fromUtf8(t.balance), QString::fromUtf8(t.word)},
                              at + 1);
            EXPECT_GT(at, summary) << printed.dump();
        }

        // The sheet: the carry-over block, the statement, its totals.
        RecordingOpener opener;
        // The export opens the finished file. The recording opener takes its place for the rest of
        // this pass, so no spreadsheet program starts and the number of opened files can be
        // checked.
        platform::ScopedFileOpener useOpener(opener);
        const QString path = layouts.filePath(QStringLiteral("extre.xlsx"));
        boxes->expectSaveFile(path, {.title = QStringLiteral("Excel Dosyasını Kaydet")});
        s->exportList();
        ASSERT_EQ(opener.opened.size(), 1u);
        const testsupport::SheetCells sheet = testsupport::sheetCells(path, 24, 24);
        ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
        EXPECT_EQ(sheet.text(1, 1), QStringLiteral("AYRINTILI HESAP EXTRESİ"));
        EXPECT_EQ(sheet.text(2, 1), QStringLiteral("02.03.2026 TARİHİNE ; Saat 10:00:00 İTİBARIYLA DEVREDEN;"));
        // Checks a block of totals whose headings stand in captionRow and whose currencies follow
        // in the rows below. The carry-over and the general totals share this form, so one check
        // serves both.
        const auto expectTotals = [&](int captionRow, const auto& rows) {
            for (int c = 1; c <= totalHeadings.size(); ++c)
                EXPECT_EQ(sheet.text(captionRow, c), totalHeadings.at(c - 1))
                    << "row " << captionRow << " column " << c;
            int row = captionRow + 1;
            for (const Total& t : rows) {
                SCOPED_TRACE(t.symbol);
                EXPECT_EQ(sheet.text(row, 1), QLatin1String(t.symbol));
                EXPECT_DOUBLE_EQ(sheet.at(row, 2).toDouble(), t.debit);
                EXPECT_DOUBLE_EQ(sheet.at(row, 3).toDouble(), t.credit);
                EXPECT_DOUBLE_EQ(sheet.at(row, 4).toDouble(), t.balanceValue);
                EXPECT_EQ(sheet.text(row, 5), QString::fromUtf8(t.storedWord));
                ++row;
            }
        };
        // Three currencies are carried here, so the block fills rows 3 to 6, the second heading is
        // in row 8, the column headings in row 9 and the movements start in row 10.
        expectTotals(3, carried);
        EXPECT_EQ(sheet.text(8, 2), QStringLiteral("DEVİR SONRASI "));
        EXPECT_EQ(sheet.text(8, 3), QStringLiteral(" HAREKETLER;"));
        // Debit and credit have columns of their own only with the company setting.
        QStringList shown = headings;
        if (apart)
            shown << QStringLiteral("Borç") << QStringLiteral("Alacak");
        // The movement number comes last in both forms: it is column 20 with the amount in one
        // column and column 22 when debit and credit take 20 and 21.
        shown << QStringLiteral("CH.No");
        for (int c = 1; c <= shown.size(); ++c)
            EXPECT_EQ(sheet.text(9, c), shown.at(c - 1)) << "column " << c;
        // The cell behind the last heading must be empty, which catches debit and credit columns
        // that are exported although the setting is off.
        EXPECT_TRUE(sheet.at(9, shown.size() + 1).isNull());
        for (int i = 0; i < int(std::size(movements)); ++i) {
            const Movement& m = movements[i];
            SCOPED_TRACE(std::string(m.date) + " " + m.time);
            const int row = 10 + i;
            EXPECT_DOUBLE_EQ(sheet.at(row, 4).toDouble(), m.value);
            EXPECT_EQ(sheet.text(row, 5), QLatin1String(m.symbol));
            EXPECT_EQ(sheet.text(row, 6), QString::fromUtf8(m.side));
            EXPECT_DOUBLE_EQ(sheet.at(row, 7).toDouble(), m.runningValue);
            EXPECT_EQ(sheet.text(row, 8), QLatin1String(m.word));
            // Each movement fills one side and puts zero on the other. The 50 TL credit, for
            // example, has 0 in column 20 and 50 in column 21.
            if (apart) {
                const bool debit = QString::fromUtf8(m.side) == QStringLiteral("Borç");
                EXPECT_DOUBLE_EQ(sheet.at(row, 20).toDouble(), debit ? m.value : 0);
                EXPECT_DOUBLE_EQ(sheet.at(row, 21).toDouble(), debit ? 0 : m.value);
            }
        }
        // Six movements from row 10 end in row 15, row 16 stays empty and the totals' headings are
        // in row 17.
        const int captionRow = 10 + int(std::size(movements)) + 1;
        EXPECT_TRUE(sheet.at(captionRow - 1, 1).isNull());
        expectTotals(captionRow, totals);
        s->close();
    }
}

TEST_F(Statement, PrintedWordsAndCarryOverCaption)
{
    struct Case {
        QString word, printed;
    };
    // The lower-case case shows that the stored word is recognised without regard to its case. The
    // word for zero has no longer form and is printed as it stands.
    for (const Case& c : {Case{QStringLiteral("BORÇ"), QStringLiteral("BORÇLU")},
                          Case{QStringLiteral("ALACAK"), QStringLiteral("ALACAKLI")},
                          Case{QStringLiteral("alacak"), QStringLiteral("ALACAKLI")},
                          Case{QStringLiteral("SIFIR"), QStringLiteral("SIFIR")}})
        EXPECT_EQ(printedBalanceWord(c.word), c.printed) << c.word.toStdString();
    EXPECT_EQ(carryOverCaption(QStringLiteral("02.03.2026"), QStringLiteral("10:00:00")),
              QStringLiteral("02.03.2026 Tarihine ; Saat 10:00:00 İtibarıyla ;"));
    // Without a time the part about the hour is dropped and the date's part stays. Without a date
    // the caption is empty, as nothing was carried to a start moment.
    EXPECT_EQ(carryOverCaption(QStringLiteral("02.03.2026"), {}), QStringLiteral("02.03.2026 Tarihine ;"));
    EXPECT_TRUE(carryOverCaption({}, {}).isEmpty());
}

TEST_F(Statement, PdfFileNamesStayInTheirFolder)
{
    struct Case {
        QString name, file;
    };
    // Characters that separate folders or are not allowed in Windows file names become underscores
    // one for one, and dots at the start are removed. So ../x first loses its dots and then turns
    // / into _, giving _x.pdf. A name with nothing left falls back to fatura.pdf, while dots
    // further inside are kept.
    const Case cases[] = {
        {QStringLiteral("extre_Ayşe Ticaret"), QStringLiteral("extre_Ayşe Ticaret.pdf")},
        {QStringLiteral("extre_A/B ../../etc"), QStringLiteral("extre_A_B .._.._etc.pdf")},
        {QStringLiteral("../x"), QStringLiteral("_x.pdf")},
        {QStringLiteral(".."), QStringLiteral("fatura.pdf")},
        {QStringLiteral("a\\b:c*?\"<>|"), QStringLiteral("a_b_c______.pdf")},
        {QString(), QStringLiteral("fatura.pdf")},
    };
    QTemporaryDir dir;
    // Neither level of this folder exists yet. canonicalFilePath gives an empty text for a missing
    // folder, so the comparison below also shows that pdfPathIn has created it.
    const QString folder = dir.filePath(QStringLiteral("yeni/klasör"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(accounts::pdfFileName(c.name), c.file);
        const QString path = accounts::pdfPathIn(folder, c.name);
        EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(folder).canonicalFilePath());
    }
}

TEST_F(Statement, ThePdfGoesToTheChosenFolderAndReadsBack)
{
    cari().edit();
    // The account's title becomes part of the file name, so separators in it could lead to another
    // folder. They turn into underscores, and the file is expected directly inside the chosen one.
    cari().fieldByName(QStringLiteral("TICARIUNVANI")).setAsString(QStringLiteral("Ayşe/../Ticaret"));
    cari().post();
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pdf"));
    auto s = open({.accountCard = {},
                   .movementForm = {},
                   .newMovement = {},
                   .invoice = {},
                   .finder = {},
                   .pickFolder = [&](const QString&) { return folder; },
                   .printDirect = {}});
    listFrom(*s, QStringLiteral("02.03.2026"), QStringLiteral("10:00:00"));
    boxes->expectMessage(ui::Answer::No, {.title = QStringLiteral("Soru")}); // without the invoice lines
    const QString path = s->writePdf();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(folder).canonicalFilePath());
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("extre_Ayşe_.._Ticaret.pdf"));
    // The text is read back from the finished PDF, so the test covers what a reader sees. The date
    // of the first movement must be missing because its amount is contained in the carry-over.
    const testsupport::ToolResult text = testsupport::pdfText(path);
    ASSERT_TRUE(text.ok()) << text.describe(QStringLiteral("pdftotext")).toStdString();
    const QString out = QString::fromUtf8(text.out);
    EXPECT_TRUE(out.contains(QStringLiteral("AYRINTILI HESAP EXTRESİ")));
    EXPECT_TRUE(out.contains(QStringLiteral("02.03.2026 Tarihine ; Saat 10:00:00 İtibarıyla ;")));
    EXPECT_TRUE(out.contains(QStringLiteral("BORÇLU")));
    EXPECT_TRUE(out.contains(QStringLiteral("03.03.2026")));
    EXPECT_FALSE(out.contains(QStringLiteral("01.03.2026")));

    // The same file again: asked, and kept on No.
    boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Soru")});
    boxes->expectMessage(ui::Answer::No, {.title = QStringLiteral("Soru")});
    EXPECT_TRUE(s->writePdf().isEmpty());
}

// The preview and the PDF read the company's copy of the statement's layout: made from the master
// in the template folder at the first print, then kept, so that a company may change its own.
TEST_F(Statement, ThePdfIsPrintedThroughTheCompanysCopyOfTheLayout)
{
    QTemporaryDir dir;
    auto s = open({.accountCard = {},
                   .movementForm = {},
                   .newMovement = {},
                   .invoice = {},
                   .finder = {},
                   .pickFolder = [&](const QString&) { return dir.path(); },
                   .printDirect = {}});
    listFrom(*s, QStringLiteral("02.03.2026"), QStringLiteral("10:00:00"));
    const QString working = QDir(program.companyFolder()).filePath(QStringLiteral("fr3_ayrintili_hesap_extresi.fr3"));
    // The copy must not exist beforehand, otherwise its presence after the print would not show
    // that the print made it.
    ASSERT_FALSE(QFile::exists(working));

    boxes->expectMessage(ui::Answer::No, {.title = QStringLiteral("Soru")});
    QString path = s->writePdf();
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(QFile::exists(working)) << "the working copy comes from the template folder";
    testsupport::ToolResult text = testsupport::pdfText(path);
    ASSERT_TRUE(text.ok()) << text.describe(QStringLiteral("pdftotext")).toStdString();
    QString out = QString::fromUtf8(text.out);
    // The heading, the company, the account, the carry-over caption and its rows, the columns,
    // every listed movement, the general totals per currency.
    for (const QString& expected :
         {QStringLiteral("AYRINTILI HESAP EXTRESİ"), QStringLiteral("Ayşe Ticaret"), QStringLiteral("Deneme İşyeri"),
          QStringLiteral("02.03.2026 Tarihine ; Saat 10:00:00 İtibarıyla ;"), QStringLiteral("Devreden Miktar"),
          QStringLiteral("İşlem Tarihi"), QStringLiteral("İşlem Tutarı"), QStringLiteral("Genel Toplam"),
          QStringLiteral("BORÇLU"), QStringLiteral("USD"), QStringLiteral("03.03.2026")})
        EXPECT_TRUE(out.contains(expected)) << expected.toStdString() << "\n" << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("01.03.2026"))) << "before the start moment: carried over";
    // The general totals are still in the table after the print, so their display text, with the
    // same number format, can be looked up in the PDF. Counting the rows guards against a loop
    // that ran over an empty table.
    db::Table& totals = data().ch_tmp();
    int currencies = 0;
    for (totals.first(); !totals.eof(); totals.next(), ++currencies)
        EXPECT_TRUE(out.contains(totals.fieldByName(QStringLiteral("TOPLAMBAKIYE")).displayText()));
    EXPECT_EQ(currencies, 2);

    // The company's own copy is what prints next time.
    report::layout::LayoutFile own = report::layout::readLayoutFile(working);
    ASSERT_NE(own.findObject(QStringLiteral("Memo_baslik")), nullptr);
    own.findObject(QStringLiteral("Memo_baslik"))->text = QStringLiteral("ŞUBE HESAP DÖKÜMÜ");
    report::layout::writeLayoutFile(own, working);
    boxes->expectMessage(ui::Answer::No, {.title = QStringLiteral("Soru")});
    boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Soru")}); // the same file again
    path = s->writePdf();
    ASSERT_FALSE(path.isEmpty());
    out = QString::fromUtf8(testsupport::pdfText(path).out);
    EXPECT_TRUE(out.contains(QStringLiteral("ŞUBE HESAP DÖKÜMÜ"))) << out.toStdString();

    // Debit and credit apart: the other template, its own working copy.
    db::Table& settings = data().i_ayar();
    settings.edit();
    settings.fieldByName(QStringLiteral("LOGICAL13")).setAsBoolean(true);
    settings.post();
    boxes->expectMessage(ui::Answer::No, {.title = QStringLiteral("Soru")});
    boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Soru")});
    path = s->writePdf();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(QFile::exists(
        QDir(program.companyFolder()).filePath(QStringLiteral("fr3_ayrintili_hesap_extresi_borcalacak.fr3"))));
    out = QString::fromUtf8(testsupport::pdfText(path).out);
    EXPECT_TRUE(out.contains(QStringLiteral("Alacak"))) << out.toStdString();
    // The heading of the single amount column is missing from this layout, which shows that the
    // other template was used, while the file name of the PDF is the same as before.
    EXPECT_FALSE(out.contains(QStringLiteral("İşlem Tutarı")));
}

// Under an invoice movement the invoice's lines print in the account's currency: under a USD
// account row the line's USD price and total with "USD", under an own-currency row the TL ones with
// "TL"; a line's discount or surcharge (−10 %) prints, and the serial layout gives the second unit.
// Read back from the PDF of both layouts.
TEST_F(Statement, InvoiceLinesPrintInTheAccountsCurrencyWithTheirDiscountAndSecondUnit)
{
    // A movement leads to its invoice through the invoice number, here 77 and 78, which links it
    // to the lines inserted below. One belongs to a USD row and the other to a TL row, so a single
    // print covers both currencies.
    accounts::execute(QStringLiteral("UPDATE c_hrkt SET ISLENDIGI_YER = 'F', ISL_TUR = 'Fatura', "
                                     "FATURAYSA_AUTO_FATNO = ? WHERE AUTO_CHAREKETNO = ?"),
                      {77, m[3]}); // 40 USD, the account held in USD
    accounts::execute(QStringLiteral("UPDATE c_hrkt SET ISLENDIGI_YER = 'F', ISL_TUR = 'Fatura', "
                                     "FATURAYSA_AUTO_FATNO = ? WHERE AUTO_CHAREKETNO = ?"),
                      {78, m[5]}); // 10 TL
    // A foreign price above zero makes the line a foreign one: it gets USD as its symbol, and the
    // movement total and currency are taken from the foreign side. Otherwise the foreign symbol
    // stays null and the TL figures are used.
    const auto line = [](int invoice, const char* code, double ownPrice, double foreignPrice, double ownTotal,
                         double foreignTotal, double discount) {
        accounts::execute(
            QStringLiteral("INSERT INTO f_hrkt (FATNO, S_KODU, CINSI, MIKTAR, BIRIM, KPB_FIYATI, DVZ_FIYATI, DVZ_SMG, "
                           "KPB_STR_TOP, DVZ_STR_TOP, HRKT_STR_TOP, HRKT_PARASIMGE, ISK_YUZDE, KDV_YUZDE, "
                           "KDV_DHL_HRC, BIRIM2_MIKTARI, BIRIM2) VALUES (?, ?, 'Çay Bardağı', 2, 'Adet', ?, ?, "
                           "?, ?, ?, ?, ?, ?, 20, 0, 4, 'Koli')"),
            {invoice, QString::fromLatin1(code), ownPrice, foreignPrice,
             foreignPrice > 0 ? QVariant(QStringLiteral("USD")) : QVariant(), ownTotal, foreignTotal,
             foreignPrice > 0 ? foreignTotal : ownTotal,
             foreignPrice > 0 ? QStringLiteral("USD") : QStringLiteral("TL"), discount});
    };
    // The own-currency figures 330 and 726 differ from the foreign 11 and 22, so finding them in
    // the print would mean that the wrong currency was chosen for the USD account row.
    line(77, "DVZ-1", 330, 11, 726, 22, -10);
    line(78, "KPB-1", 4.25, 0, 8.5, 0, 15);
    struct Case {
        const char* what;
        Tyc_hra_F::Engine engine;
        QStringList rows; // patterns the PDF holds
        QStringList absent;
    };
    // A dot in these patterns does not match a line break, so the parts of a pattern have to stand
    // on one printed line. The serial layout is also checked for the product code and the second
    // unit, the layout file for prices, totals and the discount.
    const Case cases[] = {
        {"serial layout",
         Tyc_hra_F::Engine::BuiltIn,
         {QStringLiteral(R"(DVZ-1.*11,00\s+USD.*22,00\s+USD\s+-10)"), QStringLiteral(R"(DVZ-1.*\s4\s+Koli)"),
          QStringLiteral(R"(KPB-1.*4,25\s+TL.*8,50\s+TL\s+15)"), QStringLiteral(R"(Ür\.İsk%.*Kdv%\(Hrç\).*2\.Birimi)")},
         {QStringLiteral("330,00"), QStringLiteral("726,00")}},
        {"layout file",
         Tyc_hra_F::Engine::LayoutFile,
         {QStringLiteral(R"(11,00.*22,00\s+USD)"), QStringLiteral(R"(-10)"), QStringLiteral(R"(4,25.*8,50\s+TL)")},
         {QStringLiteral("330,00"), QStringLiteral("726,00")}},
    };
    auto s = open();
    listFrom(*s, QStringLiteral("02.03.2026"), QStringLiteral("10:00:00"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString pdf = layouts.filePath(QStringLiteral("extre.pdf"));
        {
            // The last argument asks for the invoice lines. It is given directly here, where
            // writePdf would ask the user.
            Tyc_hra_F print(data(), s->listing(), c.engine, true);
            ASSERT_TRUE(print.ready());
            report::exportPdf(print.report(), pdf);
        }
        const testsupport::ToolResult text = testsupport::pdfText(pdf);
        ASSERT_TRUE(text.ok()) << text.describe(QStringLiteral("pdftotext")).toStdString();
        const QString out = QString::fromUtf8(text.out);
        for (const QString& row : c.rows)
            EXPECT_TRUE(out.contains(QRegularExpression(row))) << row.toStdString() << "\n" << out.toStdString();
        for (const QString& text : c.absent)
            EXPECT_FALSE(out.contains(text)) << text.toStdString();
    }
}

TEST_F(Statement, WithoutItsLayoutTheStatementSaysSoAndPrintsNothing)
{
    QTemporaryDir dir;
    auto s = open({.accountCard = {},
                   .movementForm = {},
                   .newMovement = {},
                   .invoice = {},
                   .finder = {},
                   .pickFolder = [&](const QString&) { return dir.path(); },
                   .printDirect = {}});
    listFrom(*s, QStringLiteral("02.03.2026"), QStringLiteral("10:00:00"));
    const QString name = QStringLiteral("fr3_ayrintili_hesap_extresi.fr3");
    const QString master = QDir(program.templateFolder()).filePath(name);
    const QString working = QDir(program.companyFolder()).filePath(name);

    // Something in the working copy's place that the master cannot be copied over.
    ASSERT_TRUE(QDir().mkpath(working + QStringLiteral("/icerik")));
    boxes->expectMessage(ui::Answer::No, {.title = QStringLiteral("Soru")});
    boxes->expectMessage(ui::Answer::Ok, {.text = QStringLiteral("kaynaktan hedefe dosya kopyalarken hata oluştu.")});
    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = QStringLiteral("Bilgi"),
         .text = QDir::toNativeSeparators(working) + QStringLiteral(" fr3 dosyası bulunamadı.. İşlem İptal Edildi. ")});
    EXPECT_TRUE(s->writePdf().isEmpty());

    // No master either.
    ASSERT_TRUE(QDir(working).removeRecursively());
    ASSERT_TRUE(QFile::remove(master));
    boxes->expectMessage(ui::Answer::No, {.title = QStringLiteral("Soru")});
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("Hata Bilgi"),
                          .text = QStringLiteral("kaynak dosya (") + QDir::toNativeSeparators(master)
                              + QStringLiteral(") bulunamadı. Programı yeniden yüklemeniz gerekebilir..")});
    EXPECT_TRUE(s->writePdf().isEmpty());
    // The file is looked for in the folder the user chose: neither attempt may leave an empty or
    // half-written PDF behind.
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::Files)) << "no PDF written";
}

TEST_F(Statement, TheMenuAndTheCardOpenTheStatement)
{
    core::StartupServices services;
    Tmenu_F menu(services);
    accounts::installAccountScreens(menu);
    QString title;
    double account = 0;
    // openStatement returns only after the statement is closed. The timer's function runs inside
    // the dialog's own event loop, reads what is needed and closes it; if it did not close the
    // dialog, the test would wait there.
    QTimer::singleShot(0, [&] {
        if (auto* statement = qobject_cast<Trc_hra_F*>(QApplication::activeModalWidget())) {
            title = statement->title();
            account = statement->account();
            statement->close();
        }
    });
    accounts::openStatement();
    EXPECT_EQ(title, QStringLiteral("AYRINTILI HESAP EXTRESİ"));
    // The account is not passed to openStatement. The statement takes the current record of the
    // account table, which is the one the fixture created.
    EXPECT_EQ(account, carino);
    EXPECT_FALSE(ui::isShown(accounts::rc_hra_F_ekrani));
    // Closing the statement also releases what it used: the account list is not left showing and
    // the movement table is closed again.
    EXPECT_FALSE(data().c_hrkt_4().isActive());
}

// "Seri Cari Extresi" of the balances list: the statement in serial mode prints, after its two
// questions, one statement per listed account with the criteria as they stand; cancelling the
// first question prints nothing; the single-statement commands are off meanwhile.
TEST_F(Statement, SerialStatementsForTheListedAccounts)
{
    // The second account has one movement on each side of the start date and the third has none,
    // so the expected counts differ and an account without movements must still get its statement.
    const double bora = addAccount(QStringLiteral("Bora Gıda"));
    addDated({{2026, 3, 1}, {9, 0}, 70, true});
    addDated({{2026, 3, 5}, {9, 0}, 15, false});
    const double cem = addAccount(QStringLiteral("Cem Yapı"));

    std::vector<std::pair<double, int>> printed;
    std::vector<bool> buttons;
    Trc_bky_F::Hooks listHooks;
    listHooks.statement = [&](bool serial) {
        EXPECT_TRUE(serial);
        Trc_hra_F::Hooks hooks;
        hooks.accountCard = [] {};
        // The print hook needs the statement, but the statement takes its hooks when it is
        // constructed. The pointer is therefore captured by reference and set right after
        // construction, before anything can print.
        const Trc_hra_F* shown = nullptr;
        hooks.printDirect = [&](report::Report&) {
            // Recorded at the moment of printing, when the movement table holds the listing of the
            // account whose turn it is. This also shows that the account in the listing and the
            // rows in the table change together.
            printed.emplace_back(shown->listing().account, data().c_hrkt_4().recordCount());
        };
        Trc_hra_F statement(data(), hooks, cari().fieldByName(QStringLiteral("AUTO_CARINO")).asFloat(),
                            serial ? Trc_hra_F::Mode::Serial : Trc_hra_F::Mode::Single);
        shown = &statement;
        statement.show();
        // The serial button should be on and the account card, movement card and print buttons
        // off, since those act on a single account. The account card button stays off although a
        // handler was given for it above.
        for (const char* name : {"SpeedButton_seri_extre", "oxButton_carikartini_ac", "oxButton_hrktkartini_ac"})
            buttons.push_back(statement.button(QLatin1String(name))->isEnabled());
        buttons.push_back(statement.printButton()->isEnabled());
        statement.edit(QStringLiteral("DateEdit_tarih1"))->setText(QStringLiteral("02.03.2026"));
        boxes->expectMessage(
            ui::Answer::Cancel,
            {.title = QStringLiteral("Soru"),
             .text = QStringLiteral("Toplam : 3 Adet Carinize Ait Ayrıntılı Hesap Extresi Yazdırılacaktır.\r\r"
                                    "Devam Etmek İstediğinizden Emin Misiniz ?")});
        statement.serialPrint();
        EXPECT_TRUE(printed.empty());
        boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Soru")});
        boxes->expectMessage(ui::Answer::No, {.title = QStringLiteral("Soru")}); // without the invoice lines
        statement.serialPrint();
    };
    Trc_bky_F list(data(), listHooks);
    list.show();
    ASSERT_TRUE(list.serialStatementButton()->isEnabled());
    list.serialStatementButton()->click();
    EXPECT_EQ(buttons, (std::vector<bool>{true, false, false, false}));
    // The order in which the list hands out the accounts is not part of this test. Sorting by
    // account number gives a fixed order, with the accounts in the order of their creation.
    std::sort(printed.begin(), printed.end());
    // From 02.03.2026 on: five movements of Ayşe, one of Bora, none of Cem.
    EXPECT_EQ(printed, (std::vector<std::pair<double, int>>{{carino, 5}, {bora, 1}, {cem, 0}}));

    // Outside serial mode the serial button stays off.
    auto single = open();
    EXPECT_FALSE(single->button(QStringLiteral("SpeedButton_seri_extre"))->isEnabled());
    EXPECT_TRUE(single->printButton()->isEnabled());
}

// "&Faturasını Aç" on an invoice movement: a debit row opens the sales invoice screen, a credit row
// the purchase screen, through their menu items (with the items' rights) and on that invoice; the
// statement then asks whether to recompute. A row of no invoice leaves the button disabled.
TEST_F(Statement, AnInvoiceMovementOpensItsInvoiceThroughTheMenu)
{
    // The debit m[0] gets invoice 7 and the credit m[1] invoice 8, so the number passed on shows
    // which of the two movements was opened as well as which screen.
    accounts::execute(
        QStringLiteral("UPDATE c_hrkt SET ISLENDIGI_YER = 'F', ISL_TUR = 'Fatura', FATURAYSA_AUTO_FATNO = "
                       "CASE WHEN TUTAR_TUR THEN 7 ELSE 8 END WHERE AUTO_CHAREKETNO IN (?, ?)"),
        {m[0], m[1]});
    // Marked as coming from an invoice, but with the number 0. This must count as no invoice, so
    // the mark alone does not enable the button.
    accounts::execute(
        QStringLiteral("UPDATE c_hrkt SET ISLENDIGI_YER = 'F', FATURAYSA_AUTO_FATNO = 0 WHERE AUTO_CHAREKETNO = ?"),
        {m[2]});
    core::StartupServices services;
    Tmenu_F menu(services);
    accounts::installAccountScreens(menu);
    invoices::installInvoiceScreens(menu);
    QStringList opened;
    // The two menu items get commands that only record the request, so no invoice screen opens.
    // The item name is captured by value because the loop variable changes, while the list is
    // shared by reference.
    for (const char* item : {"SatFaturas1", "AlFaturas1"})
        menu.setCommand(QLatin1String(item), [&opened, item](const core::OpenRequest& request) {
            opened << QLatin1String(item) + QLatin1Char(' ') + QString::number(request.invoice);
        });
    std::vector<bool> enabled;
    bool refused = false;
    QTimer::singleShot(0, [&] {
        auto* statement = qobject_cast<Trc_hra_F*>(QApplication::activeModalWidget());
        if (!statement)
            return;
        QPushButton* invoice = statement->button(QStringLiteral("oxButton_faturasini_ac"));
        db::Table& v = data().c_hrkt_4();
        // Moving the cursor is what updates the button. The rows are a debit and a credit with an
        // invoice, one with the number 0 and one with no invoice, hence two clicks and two
        // refusals.
        for (double key : {m[0], m[1], m[2], m[5]}) {
            v.locate(QStringLiteral("AUTO_CHAREKETNO"), {key});
            enabled.push_back(invoice->isEnabled());
            if (!invoice->isEnabled())
                continue;
            // The answer has to be prepared before the click, because the question comes up while
            // click is still running.
            boxes->expectMessage(
                ui::Answer::No, {.title = QStringLiteral("Soru"), .text = QStringLiteral("Alt Toplam Yenilensin Mi?")});
            invoice->click();
        }
        // Without the right to the sales invoice nothing opens.
        core::RightsScope rights([](const QString& right) { return right != QStringLiteral("satis_faturasi"); });
        v.locate(QStringLiteral("AUTO_CHAREKETNO"), {m[0]});
        boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("YETKİNİZ YOK!")});
        boxes->expectMessage(ui::Answer::No, {.title = QStringLiteral("Soru")});
        const qsizetype before = opened.size();
        invoice->click();
        refused = opened.size() == before;
        statement->close();
    });
    accounts::openStatement();
    EXPECT_EQ(enabled, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(opened, (QStringList{QStringLiteral("SatFaturas1 7"), QStringLiteral("AlFaturas1 8")}));
    EXPECT_TRUE(refused);
    // The opener is set through a free function and so outlasts this test, whereas the menu it
    // goes through ends here. Clearing it keeps later tests from calling into a menu that is gone.
    accounts::setStatementInvoiceOpener({});
}

// Checks the layout template by measurement, without printing: in both forms the headings of the
// invoice lines must fit into their boxes and keep half a millimetre between their letters.
TEST(StatementLayout, TheInvoiceDetailHeadingsFitTheirBoxesAndStandApart)
{
    for (const bool separate : {true, false}) {
        SCOPED_TRACE(separate ? "debit-credit" : "single column");
        report::layout::LayoutFile file = accounts::statementTemplate(separate);
        const report::layout::Band* head = file.findBand(QStringLiteral("GroupHeader1"));
        ASSERT_NE(head, nullptr);
        // Each heading's ink, placed in its box by its alignment, in millimetres.
        std::vector<std::pair<QString, QRectF>> inks;
        for (const report::layout::Object& o : head->objects) {
            if (o.kind != report::layout::Object::Kind::Text || o.text.trimmed().isEmpty())
                continue;
            const double box = report::px(o.rect.width());
            const double width = report::metrics::widthMm(o.font, o.text.trimmed());
            EXPECT_LE(width, box) << o.text.toStdString() << " is cut";
            // The box holds the caption with its blanks; only the letters are ink.
            const double full = report::metrics::widthMm(o.font, o.text);
            qsizetype firstLetter = 0;
            while (firstLetter < o.text.size() && o.text.at(firstLetter).isSpace())
                ++firstLetter;
            // Begins behind the leading blanks and is then moved by the alignment. In a box of 20
            // mm, for example, a caption of 12 mm with its blanks shifts by 8 mm when aligned
            // right and by 4 mm when centred.
            double left = report::px(o.rect.left()) + report::metrics::widthMm(o.font, o.text.left(firstLetter));
            if (o.alignment == report::Alignment::Right)
                left += box - full;
            else if (o.alignment == report::Alignment::Center)
                left += (box - full) / 2;
            inks.emplace_back(o.text.trimmed(),
                              QRectF(left, report::px(o.rect.top()), width, report::px(o.rect.height())));
        }
        // With no headings found the loops below would pass without comparing anything, so a
        // minimum number is required first.
        ASSERT_GE(inks.size(), 8u);
        for (std::size_t i = 0; i < inks.size(); ++i)
            for (std::size_t j = i + 1; j < inks.size(); ++j) {
                // The right edge is widened by half a millimetre, and both directions are tried
                // because the pairs are not sorted from left to right. Rectangles intersect only
                // if they also overlap in height, so headings on different lines may share the
                // same horizontal range.
                const QRectF a = inks[i].second.adjusted(0, 0, 0.5, 0); // at least half a millimetre apart
                EXPECT_FALSE(a.intersects(inks[j].second) || inks[j].second.adjusted(0, 0, 0.5, 0).intersects(a))
                    << inks[i].first.toStdString() << " and " << inks[j].first.toStdString();
            }
    }
}

} // namespace
} // namespace kvtest
