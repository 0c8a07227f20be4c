/*
 * Damages a company's balance table on purpose and checks that the bulk refresh repairs it exactly
 * as recomputing account by account does. Every test starts from the same three damaged accounts:
 * the first compares the repaired rows as text, the second passes one account number and checks
 * that the others keep their damage. The third goes through the interactive entry point, which
 * works from the cursor and the carry-over setting and puts a question, a progress display and a
 * closing message around the repair. The order matters: accounts and movements first, then the
 * damage, then the refresh.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "accounts/account_flags.h"
#include "accounts/balance_recompute.h"
#include "accounts/balance_refresh.h"
#include "accounts/rule_context.h"
#include "accounts/store.h"
#include "accounts_fixture.h"
#include "db/query.h"
#include "platform/scoped_value.h"
#include "ui/progress.h"

using kvtest::AccountsFixture;

namespace {

// Three accounts with own and dollar movements, and balance rows gone wrong behind the rules: a
// stale sum, a spare own row, a bare euro row, a euro row that keeps a limit, a missing own row.
std::vector<double> damagedCompany(AccountsFixture& f)
{
    std::vector<double> accounts;
    for (const char* title : {"Ali Ticaret", "Veli Ltd", "Ayşe Gıda"}) {
        // addMovement names no account, so the movements have to follow the addAccount of the
        // account they belong to.
        accounts.push_back(f.addAccount(QString::fromUtf8(title)));
        f.addMovement({.amount = 100, .debit = true});
        f.addMovement({.amount = 35, .debit = false});
        f.addMovement({.amount = 12,
                       .debit = true,
                       .symbol = "USD",
                       .inOwn = false,
                       .countsInForeign = true,
                       .buying = 30,
                       .selling = 30});
    }
    // Without a WHERE clause this hits the TL and the dollar rows alike. It runs before the raw
    // inserts, so those keep their movement columns unset.
    accounts::execute(QStringLiteral("UPDATE bakiye SET HAREKET_BORC = 999, TOPLAM_BAKIYE = 0"));
    const auto raw = [](double carino, const char* symbol, bool limit) {
        accounts::execute(
            QStringLiteral("INSERT INTO bakiye (CARINO, PARASIMGE, DEVIR_BORC, DEVIR_ALACAK, LIMIT_KULLAN) "
                           "VALUES (?, ?, 0, 0, ?)"),
            {carino, QString::fromLatin1(symbol), limit});
    };
    // The first account now has two TL rows. The two euro rows have no movements behind them, and
    // the limit flag alone decides whether the refresh keeps them.
    raw(accounts[0], "TL", false);
    raw(accounts[1], "EUR", false);
    raw(accounts[2], "EUR", true);
    accounts::execute(QStringLiteral("DELETE FROM bakiye WHERE CARINO = ? AND PARASIMGE = 'TL'"), {accounts[2]});
    return accounts;
}

// Rows as text in a fixed order, so that two runs can be compared whole. A limit flag of NULL
// reads as 0, and the loop's 15 has to match the number of selected columns.
QStringList balanceTable()
{
    QStringList rows;
    db::Query q(accounts::companyDatabase(),
                QStringLiteral("SELECT CARINO, PARASIMGE, DEVIR_BORC, DEVIR_ALACAK, DEVIR_BAKIYE, DEVIR_BAKIYETUR, "
                               "HAREKET_BORC, HAREKET_ALACAK, HAREKET_BAKIYE, HAREKET_BAKIYETUR, TOPLAM_BORC, "
                               "TOPLAM_ALACAK, TOPLAM_BAKIYE, TOPLAM_BAKIYETUR, COALESCE(LIMIT_KULLAN, 0) "
                               "FROM bakiye ORDER BY CARINO, PARASIMGE"));
    q.open();
    for (; !q.eof(); q.next()) {
        QStringList fields;
        for (int i = 0; i < 15; ++i)
            fields << q.field(i).asString();
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

TEST(BalanceRefresh, TheSetBasedRefreshLeavesWhatTheSingleRecomputeLeaves)
{
    QStringList oneByOne;
    {
        // The inner scope ends the first fixture before the second is built. The comparison
        // includes CARINO, so both runs must hand out the same account numbers.
        AccountsFixture f;
        for (double carino : damagedCompany(f))
            accounts::recomputeAccountBalances(carino);
        oneByOne = balanceTable();
    }
    AccountsFixture f;
    const std::vector<double> accounts = damagedCompany(f);
    int steps = 0;
    accounts::refreshBalances(accounts, [&steps] { ++steps; });
    EXPECT_EQ(balanceTable(), oneByOne);
    EXPECT_EQ(steps, 3);
    // Own row for everybody, the dollar rows, the euro row only where the limit keeps it.
    EXPECT_EQ(oneByOne.size(), 7);
    EXPECT_EQ(f.balanceRow(accounts[0], "TL").rows, 1);
    // The 999 gives way to the 100 debited in TL, and the deleted own row comes back as 100 - 35 =
    // 65; the 12 dollars enter neither.
    EXPECT_DOUBLE_EQ(f.balanceRow(accounts[0], "TL").hareketBorc, 100);
    EXPECT_DOUBLE_EQ(f.balanceRow(accounts[2], "TL").toplamBakiye, 65);
    EXPECT_EQ(f.balanceRow(accounts[1], "EUR").rows, 0);
    EXPECT_EQ(f.balanceRow(accounts[2], "EUR").rows, 1);
}

TEST(BalanceRefresh, OnlyTheAccountsGivenAreTouched)
{
    AccountsFixture f;
    const std::vector<double> accounts = damagedCompany(f);
    accounts::refreshBalances({accounts[1]});
    // 999 is the damage still in place; the third account's deleted own row is likewise not
    // recreated.
    EXPECT_DOUBLE_EQ(f.balanceRow(accounts[0], "USD").hareketBorc, 999);
    EXPECT_DOUBLE_EQ(f.balanceRow(accounts[1], "USD").hareketBorc, 12);
    EXPECT_EQ(f.balanceRow(accounts[2], "TL").rows, 0);
}

TEST(BalanceRefresh, TheQuestionTheProgressTheFlagAndTheClosingMessage)
{
    const QString question = QStringLiteral("Bu İşlemi Yapmanız Önerilir. Devam Edilsin Mi?");
    const QString done = QStringLiteral("Cari Bakiye Güncelleme İşlemi Tamamlandı.");
    struct Case {
        bool carryOver;
        bool currentOnly;
        std::optional<ui::Answer> answer; // to the question; none: not asked
        bool refreshes;
        bool closingMessage;
    };
    const std::vector<Case> cases = {
        {false, false, ui::Answer::No, false, false},
        {false, false, ui::Answer::Yes, true, true},
        {false, true, std::nullopt, true, true},
        {true, false, std::nullopt, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.carryOver) + std::to_string(c.currentOnly));
        AccountsFixture f;
        const std::vector<double> accounts = damagedCompany(f);
        // With currentOnly set, the account under the cursor is the one refreshed, so the cursor
        // is put on the second account first.
        ASSERT_TRUE(f.cari().locate(QStringLiteral("AUTO_CARINO"), {accounts[1]}));
        const platform::ScopedValue carryOver(accounts::ruleContext().carryOver, c.carryOver);
        if (c.answer)
            f.boxes->expectMessage(*c.answer,
                                   {.title = QString(), .icon = ui::Icon::Question, .buttons = ui::Buttons::YesNo});
        if (c.closingMessage)
            f.boxes->expectMessage(ui::Answer::Ok, {QStringLiteral("Bilgi"), done});
        ui::ProgressRecorder recorder;
        ui::ProgressInstaller installed(recorder);
        bool flagWhileRunning = false;
        // The callback runs inside the refresh. After a No it is not reached and flagWhileRunning
        // stays false, so one comparison covers both outcomes.
        accounts::GrntlenenKaytlardaBakiyeleriGncelle(c.currentOnly, [&] {
            flagWhileRunning = platform::appState().flag(accounts::bakiye_guncellemesi_suruyor);
        });
        EXPECT_FALSE(platform::appState().flag(accounts::bakiye_guncellemesi_suruyor));
        if (c.answer) {
            EXPECT_TRUE(f.boxes->shown().front().message.text.endsWith(question));
        }
        EXPECT_EQ(flagWhileRunning, c.refreshes);
        EXPECT_EQ(f.balanceRow(accounts[1], "USD").hareketBorc == 12, c.refreshes);
        EXPECT_EQ(f.balanceRow(accounts[0], "USD").hareketBorc == 12, c.refreshes && !c.currentOnly);
        // The cursor stays on the account it was on.
        EXPECT_EQ(f.cari().fieldByName(QStringLiteral("AUTO_CARINO")).asFloat(), accounts[1]);
        if (c.refreshes) {
            ASSERT_FALSE(recorder.events().empty());
            EXPECT_EQ(recorder.events().front().text, QStringLiteral("Cari Bakiyeleri Güncelleniyor.."));
            EXPECT_EQ(recorder.maximum(), c.currentOnly ? 1 : 3);
            EXPECT_FALSE(recorder.isShown());
        }
    }
}
