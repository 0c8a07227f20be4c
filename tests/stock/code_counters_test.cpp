// The automatic code counters of stock cards (S), stock movements (SH), account cards (C) and
// account movements (CH) as one engine drives them, and the one branch-transfer flag that holds
// them all.

#include <gtest/gtest.h>

#include "accounts/account_flags.h"
#include "core/rule_context.h"
#include "core/settings/settings_globals.h"
#include "db/query.h"
#include "platform/app_state.h"
#include "platform/scoped_value.h"
#include "stock_test_support.h"

namespace kvtest {
namespace {

// Drives the automatic code counters through the same tables the program writes to. The
// constructor turns numbering on for four kinds of record and sets their next number to 7;
// addOneOfEach then adds one record of each kind and notes the code it was given, and counters
// reads back what the settings row holds afterwards. The test runs that pair twice, first with the
// branch-transfer flag on and then with it off, so the second run also shows that the first one
// used up no number.
class CodeCounters : public StockTest {
protected:
    CodeCounters()
    {
        // The settings are written by SQL, past the i_ayar table object, so the refresh below has
        // to come before the first insert.
        db::Query settings(database(),
                           "UPDATE i_ayar SET KPBSIMGE = 'TL', "
                           "S_KODUNUOTOMATIKVER = 1, S_VERILMEYEHAZIRNO = 7, S_VERILECEKKOD = 'S7', "
                           "SH_KODUNUOTOMATIKVER = 1, SH_VERILMEYEHAZIRNO = 7, SH_VERILECEKKOD = 'SH7', "
                           "C_KODUNUOTOMATIKVER = 1, C_VERILMEYEHAZIRNO = 7, C_VERILECEKKOD = 'C7', "
                           "CH_KODUNUOTOMATIKVER = 1, CH_VERILMEYEHAZIRNO = 7, CH_VERILECEKKOD = 'CH7'");
        settings.exec();
        data().i_ayar().refresh();
    }

    // One record of each kind, as their writers add them; the codes each new record took.
    struct Codes {
        QString card, movement, account, accountMovement;
    };
    Codes addOneOfEach()
    {
        Codes codes;
        db::Table& card = data().stok();
        card.insert();
        // The code is read between insert and post, so it is the one given when the new row is
        // opened.
        codes.card = card.fieldByName("STOKKODU").asString();
        card.fieldByName("CINSI").setAsString("Pul");
        card.fieldByName("BIRIMI").setAsString("Adet");
        card.post();

        db::Table& movement = data().s_hrkt();
        movement.insert();
        codes.movement = movement.fieldByName("HRKT_KODU").asString();
        movement.fieldByName("MIKTAR").setAsFloat(1);
        movement.post();

        db::Table& account = data().cari();
        account.append();
        codes.account = account.fieldByName("CARIKODU").asString();
        account.fieldByName("TICARIUNVANI").setAsString("Kaya Ltd");
        account.post();

        db::Table& accountMovement = data().c_hrkt();
        // Of the four tables only c_hrkt gets a write permit here; it must be alive before append
        // is called.
        db::WritePermit mayAdd(accountMovement, db::Write::Insert);
        accountMovement.append();
        codes.accountMovement = accountMovement.fieldByName("HRKT_KODU").asString();
        accountMovement.fieldByName("KPB_TUTAR").setAsFloat(10);
        accountMovement.post();
        return codes;
    }

    std::vector<double> counters()
    {
        // Read by SQL rather than from the i_ayar object, so the numbers compared are the stored
        // ones.
        return {scalar("SELECT S_VERILMEYEHAZIRNO FROM i_ayar"), scalar("SELECT SH_VERILMEYEHAZIRNO FROM i_ayar"),
                scalar("SELECT C_VERILMEYEHAZIRNO FROM i_ayar"), scalar("SELECT CH_VERILMEYEHAZIRNO FROM i_ayar")};
    }
};

TEST_F(CodeCounters, OneBranchTransferFlagHoldsEveryCounter)
{
    {
        // The flag goes back to its earlier value when this block ends, which is what lets the
        // second addOneOfEach number its records.
        const platform::ScopedValue transfer(core::ruleContext().branchTransfer, true);
        const Codes codes = addOneOfEach();
        EXPECT_EQ(counters(), (std::vector<double>{7, 7, 7, 7})) << "records from another branch raise no counter";
        EXPECT_EQ(codes.card, "");
        EXPECT_EQ(codes.movement, "");
        EXPECT_EQ(codes.account, "");
        EXPECT_EQ(codes.accountMovement, "");
    }
    const Codes codes = addOneOfEach();
    // A record takes the number as it stood and the counter then moves on: the card gets S7 and
    // its counter reads 8.
    EXPECT_EQ(counters(), (std::vector<double>{8, 8, 8, 8}));
    EXPECT_EQ(codes.card, "S7");
    EXPECT_EQ(codes.movement, "SH7");
    EXPECT_EQ(codes.account, "C7");
    EXPECT_EQ(codes.accountMovement, "CH7");
}

} // namespace
} // namespace kvtest
