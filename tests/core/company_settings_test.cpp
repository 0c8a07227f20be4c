/*
 * Checks the single settings row of a company: its defaults, the card codes it offers, the
 * currency checks at its post and the typed readers over it. A code block joins a prefix, a
 * zero-padded number and a suffix into an offered code; the engine copies that code into a new
 * record and then raises the number, which produces the next code. The checks at post depend on a
 * flag in the shared rule context, which the tests set through ScopedValue so that it is restored
 * when the block ends. Edits go through write() and stay pending until the row is posted.
 */
#include <gtest/gtest.h>

#include <optional>

#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"
#include "core/rule_context.h"
#include "platform/scoped_value.h"
#include "settings_rows.h"
#include "core/settings/auto_code_engine.h"
#include "core/settings/company_settings.h"
#include "core/settings/company_settings_rules.h"
#include "core/settings/invoice_side_defaults.h"
#include "core/settings/settings_globals.h"
#include "db/errors.h"

namespace {

using settingstest::field;
using settingstest::write;

TEST(CompanySettings, NewCompanyRowHasItsDefaultsAndOffersTheFirstCodes)
{
    kvtest::ProgramFolderFixture program;
    db::Table& s = program.data().i_ayar();
    ASSERT_EQ(s.recordCount(), 1);
    EXPECT_EQ(field(s, "C_VERILECEKKOD").asString(), "C00001");
    EXPECT_EQ(field(s, "S_VERILECEKKOD").asString(), "S00001");
    EXPECT_EQ(field(s, "F_VERILECEKKOD").asString(), "F00001");
    EXPECT_EQ(field(s, "ALPHA9").asString(), "T00001");
    // Not every block starts with a code: CH is still empty in a new company, while C, S and F
    // already offer their first one.
    EXPECT_TRUE(field(s, "CH_VERILECEKKOD").isNull());
    EXPECT_FALSE(field(s, "SH_KODUNUOTOMATIKVER").asBoolean());
    EXPECT_EQ(field(s, "NUMBER12").asFloat(), 2);
    EXPECT_EQ(field(s, "NUMBER13").asFloat(), 2);
    EXPECT_EQ(field(s, "NUMBER11").asFloat(), 1);      // the divisor 0/empty is stored as 1
    EXPECT_EQ(field(s, "F_STANDARTKDV").asFloat(), 0); // stored as 0, not blank
    EXPECT_FALSE(field(s, "F_STANDARTKDV").isNull());
    for (const char* on : {"LOGICAL4", "LOGICAL6", "LOGICAL10", "LOGICAL11", "LOGICAL14", "LOGICAL1"})
        EXPECT_TRUE(field(s, on).asBoolean()) << on;
    EXPECT_FALSE(field(s, "FOTO/LOGO_TRANSPARENT").isNull());

    // Opening again keeps the one row.
    s.close();
    s.open();
    EXPECT_EQ(s.recordCount(), 1);
}

TEST(CompanySettings, OwnCurrencySymbolIsReadFromThePostedRow)
{
    kvtest::ProgramFolderFixture program;
    db::Table& s = program.data().i_ayar();
    EXPECT_EQ(core::ownCurrencySettings(s).symbol, "");
    write(s, "KPBSIMGE", QStringLiteral("TL"));
    s.post();
    EXPECT_EQ(core::ownCurrencySettings(s).symbol, "TL");
}

// One row of the table below. The parts are QVariant so that a case can leave a field null, which
// is different from 0 or an empty text, or give a number with decimals.
struct CodeCase {
    const char* label;
    core::CodeBlock block;
    QVariant prefix, number, width, suffix;
    const char* expected;
};

TEST(CompanySettings, OfferedCodeFollowsEveryFieldOfItsBlock)
{
    using core::CodeBlock;
    const QVariant none;
    // Zeros fill the number up to the width but never shorten it: 12 at width 5 gives 00012, while
    // 123456 stays whole. An empty number counts as 0, and 2.5 becomes 2,5, which already fills
    // width 3. The T and F cases are cut at 20 characters: TTTTT leaves room for 15 digits, so the
    // final 1 and the suffix are lost.
    const CodeCase cases[] = {
        {"padded with suffix", CodeBlock::S, "S", 12, 5, "-A", "S00012-A"},
        {"never cut", CodeBlock::S, "S", 123456, 5, none, "S123456"},
        {"width equal", CodeBlock::C, "C", 12345, 5, none, "C12345"},
        {"empty width", CodeBlock::S, "S", 12, none, none, "S12"},
        {"empty number", CodeBlock::SH, "S", none, 5, "-A", "S00000-A"},
        {"decimal number", CodeBlock::CH, "K", 2.5, 3, none, "K2,5"},
        {"T cut to 20", CodeBlock::T, "TTTTT", 1, 20, "X", "TTTTT000000000000000"},
        {"TH", CodeBlock::TH, "AB", 7, 3, "XYZ", "AB007XYZ"},
        {"FH without prefix", CodeBlock::FH, none, 9, 2, none, "09"},
        {"F twenty wide", CodeBlock::F, "FFFFF", 1, 16, "ZZZZZ", "FFFFF000000000000000"},
    };
    kvtest::ProgramFolderFixture program;
    db::Table& s = program.data().i_ayar();
    for (const CodeCase& c : cases) {
        // Gives the column names of the block, so one loop serves all blocks. Every case writes
        // all four parts, null ones included, so nothing remains from an earlier case of the same
        // block.
        const core::CodeBlockFields& f = core::codeBlockFields(c.block);
        // Each of the five fields recomputes: set them in a different order each time.
        write(s, f.width, c.width);
        write(s, f.suffix, c.suffix);
        write(s, f.nextNumber, c.number);
        write(s, f.prefix, c.prefix);
        s.post();
        EXPECT_EQ(field(s, f.offeredCode).asString(), c.expected) << c.label;
        // The on/off flag does not clear the code.
        write(s, f.onOff, false);
        s.post();
        EXPECT_EQ(field(s, f.offeredCode).asString(), c.expected) << c.label << " (off)";
    }
}

TEST(CompanySettings, EngineCopiesAndRaisesOnlyWhenItShould)
{
    using core::CodeBlock;
    kvtest::ProgramFolderFixture program;
    db::Table& s = program.data().i_ayar();
    db::Table& stok = program.data().stok_2(); // a view without the card rules: the engine alone
    // The reference stays in use through every append and cancel below, and reads whichever record
    // is current at that moment.
    db::Field& code = field(stok, "STOKKODU");

    // On: the new record takes S00001, its post raises the number and posts the settings.
    stok.append();
    // Taking only copies the offered code. The number rises in a separate call, so a record that
    // is begun and then dropped need not use up a number.
    EXPECT_TRUE(core::takeOfferedCode(s, CodeBlock::S, code));
    EXPECT_EQ(code.asString(), "S00001");
    code.setAsString(QStringLiteral("KENDI")); // the number rises whatever code was kept
    EXPECT_TRUE(core::raiseCodeNumber(s, CodeBlock::S));
    stok.cancel();
    // raiseCodeNumber() has already posted the settings row, so cancelling the stock record does
    // not take the new number back.
    EXPECT_FALSE(s.isEditing());
    EXPECT_EQ(field(s, "S_VERILMEYEHAZIRNO").asFloat(), 2);
    EXPECT_EQ(field(s, "S_VERILECEKKOD").asString(), "S00002");
    s.close();
    s.open();
    EXPECT_EQ(field(s, "S_VERILECEKKOD").asString(), "S00002"); // stored

    // During a branch transfer nothing is taken or raised.
    {
        // Restored at the end of the block, so the cases after it run outside a transfer again.
        const platform::ScopedValue transfer(core::ruleContext().branchTransfer, true);
        stok.append();
        EXPECT_FALSE(core::takeOfferedCode(s, CodeBlock::S, code));
        EXPECT_TRUE(code.isNull());
        EXPECT_FALSE(core::raiseCodeNumber(s, CodeBlock::S));
        stok.cancel();
        EXPECT_EQ(field(s, "S_VERILMEYEHAZIRNO").asFloat(), 2);
    }

    // An empty number: the code is offered (prefix and zeros) but nothing rises.
    write(s, "S_VERILMEYEHAZIRNO", QVariant());
    s.post();
    stok.append();
    EXPECT_TRUE(core::takeOfferedCode(s, CodeBlock::S, code));
    EXPECT_EQ(code.asString(), "S00000");
    // The null number is not turned into 1, so the same S00000 would be offered to the next record
    // too.
    EXPECT_FALSE(core::raiseCodeNumber(s, CodeBlock::S));
    stok.cancel();
    EXPECT_TRUE(field(s, "S_VERILMEYEHAZIRNO").isNull());

    // Off: no copy, no rise, the code is kept.
    write(s, "C_KODUNUOTOMATIKVER", false);
    s.post();
    stok.append();
    // The engine needs only a block and a target field, so block C can be tried on the stock code
    // field. Its number is still 1 afterwards, which shows that a refused call leaves the settings
    // alone.
    EXPECT_FALSE(core::takeOfferedCode(s, CodeBlock::C, code));
    EXPECT_FALSE(core::raiseCodeNumber(s, CodeBlock::C));
    stok.cancel();
    EXPECT_EQ(field(s, "C_VERILMEYEHAZIRNO").asFloat(), 1);
    EXPECT_EQ(field(s, "C_VERILECEKKOD").asString(), "C00001");
}

TEST(CompanySettings, InvoiceLineTakesAndRaisesAtItsPostOnlyWithoutACodeOfItsOwn)
{
    using core::CodeBlock;
    kvtest::ProgramFolderFixture program;
    db::Table& s = program.data().i_ayar();
    // Prefix FH, number 7 and width 4 make the offered code FH0007.
    write(s, "FH_KODUNUOTOMATIKVER", true);
    write(s, "FH_BASAEKLE", QStringLiteral("FH"));
    write(s, "FH_VERILMEYEHAZIRNO", 7);
    write(s, "FH_BASAMAGATAMAMLA", 4);
    s.post();
    db::Table& line = program.data().stok_2();
    db::Field& code = field(line, "STOKKODU");

    line.append();
    code.setAsString(QStringLiteral("ELLE"));
    // A code typed by hand wins: nothing is copied and the number stays at 7, so the series gets
    // no gap.
    EXPECT_FALSE(core::takeCodeAtPost(s, CodeBlock::FH, code));
    EXPECT_EQ(code.asString(), "ELLE");
    EXPECT_EQ(field(s, "FH_VERILMEYEHAZIRNO").asFloat(), 7);
    line.cancel();

    line.append();
    // Here taking and raising happen in one call: the line gets FH0007 and the settings already
    // offer FH0008. Cancelling the line afterwards does not give the number back.
    EXPECT_TRUE(core::takeCodeAtPost(s, CodeBlock::FH, code));
    EXPECT_EQ(code.asString(), "FH0007");
    EXPECT_EQ(field(s, "FH_VERILECEKKOD").asString(), "FH0008");
    line.cancel();
}

// The field name serves twice: as the column that receives the bad value and as the name expected
// by the focus callback.
struct RefusalCase {
    const char* field;
    QVariant value;
    const char* message;
};

TEST(CompanySettings, PostChecksTheCurrencyOnlyWhileTheScreenShows)
{
    // The two decimal counts are tried just outside the range 0 to 4, one above it with 5 and one
    // below it with -1.
    const RefusalCase cases[] = {
        {"KPBSIMGE", QVariant(), "Kendi Para Biriminizin Simgesini Girmediniz!"},
        {"ALPHA5", QVariant(), "Kendi Para Biriminizin Küçük Simgesini Girmediniz!"},
        {"NUMBER12", 5, "Lütfen, virgülden sonra  basamak sayısını 0-4 arası bir değer giriniz!"},
        {"NUMBER13", -1, "Lütfen, virgülden sonra  basamak sayısını 0-4 arası bir değer giriniz!"},
    };
    kvtest::ProgramFolderFixture program;
    db::Table& s = program.data().i_ayar();
    // Starts from a row that passes every check, so each case below breaks exactly one rule and
    // gets that rule's message.
    write(s, "KPBSIMGE", QStringLiteral("TL"));
    write(s, "ALPHA5", QStringLiteral("kr"));
    s.post();
    QString focused;
    // The callback writes to a local variable, so it is removed again at the end of the test.
    core::setSettingsRefusalFocus([&](const QString& f) { focused = f; });
    for (const RefusalCase& c : cases) {
        // Kept because the bad value really is saved further down, once the screen flag is off.
        const QVariant before = field(s, c.field).value();
        {
            const platform::ScopedValue shown(core::ruleContext().companySettings, true);
            kvtest::ScriptedMessagesScope boxes;
            boxes->expectMessage(
                ui::Answer::Ok,
                {.title = QStringLiteral("Uyarı"), .text = QString::fromUtf8(c.message), .icon = ui::Icon::Warning});
            write(s, c.field, c.value);
            // The refusal is thrown out of post() as db::Abort and leaves the row in edit state
            // with the bad value still in it, so the user can correct it.
            EXPECT_THROW(s.post(), db::Abort) << c.field;
            EXPECT_TRUE(s.isEditing());
            EXPECT_EQ(focused, QString::fromLatin1(c.field));
        }
        // Without the screen the same row is kept.
        EXPECT_NO_THROW(s.post()) << c.field;
        // Puts the good value back; otherwise the next case could be refused because of this one.
        write(s, c.field, before);
        s.post();
    }
    // 4.4 decimals are taken as 4.
    {
        const platform::ScopedValue shown(core::ruleContext().companySettings, true);
        write(s, "NUMBER12", 4.4);
        EXPECT_NO_THROW(s.post());
    }
    core::setSettingsRefusalFocus({});
}

} // namespace

namespace {

// The typed readers read the row as it stands, each member from its own field; a closed table
// reads as empty.
TEST(CompanySettings, TypedReadersFollowTheRowAsItStands)
{
    kvtest::ProgramFolderFixture program;
    db::Table& s = program.data().i_ayar();
    namespace fields = core::company_fields;
    write(s, fields::kSmallCurrencySymbol, QStringLiteral("kr"));
    write(s, fields::kForeignDecimals, 3);
    write(s, fields::kNextWaybillNumber, 41);
    write(s, fields::kInfoSlipAutoPrint, true);
    write(s, fields::kPurchaseKeepsCardPrice, false);
    write(s, fields::kReportsOpenEmpty, true);
    write(s, fields::kSidePicture, QStringLiteral("yan.bmp"));
    // Unposted edits are read too: the screens keep their edits pending in the row.
    EXPECT_EQ(core::ownCurrencySettings(s).smallSymbol, "kr");
    // Numbers are read as optional, so a missing value can be told apart from a stored 0.
    EXPECT_EQ(core::ownCurrencySettings(s).foreignDecimals, std::optional<double>(3));
    EXPECT_EQ(core::invoiceSettings(s).nextWaybillNumber, std::optional<double>(41));
    EXPECT_TRUE(core::invoiceSettings(s).infoSlipAutoPrint);
    EXPECT_FALSE(core::invoiceSettings(s).purchaseKeepsCardPrice);
    // This one was not written above. Reading false beside the true infoSlipAutoPrint shows that
    // the two members do not share a field.
    EXPECT_FALSE(core::invoiceSettings(s).infoSlipPreview);
    EXPECT_TRUE(core::appearanceSettings(s).reportsOpenEmpty);
    EXPECT_TRUE(core::appearanceSettings(s).mainFormMaximised); // a new row's default
    EXPECT_EQ(core::appearanceSettings(s).sidePicture, "yan.bmp");
    s.post();
    write(s, fields::kInfoSlipAutoPrint, false);
    EXPECT_FALSE(core::invoiceSettings(s).infoSlipAutoPrint);
    // The cancel brings back the posted true, so the false read after close() can only come from
    // the table being closed.
    s.cancel();
    s.close();
    EXPECT_FALSE(core::invoiceSettings(s).infoSlipAutoPrint);
    EXPECT_FALSE(core::ownCurrencySettings(s).foreignDecimals.has_value());
    EXPECT_TRUE(core::appearanceSettings(s).sidePicture.isEmpty());
}

// Each side of the invoice defaults reads its own fields: one side filled leaves the other empty.
TEST(CompanySettings, EachInvoiceSideReadsItsOwnDefaults)
{
    kvtest::ProgramFolderFixture program;
    db::Table& d = program.data().dty_ayar();
    // Runs both ways round, so the second pass also has to clear what the first one filled in.
    for (const core::InvoiceSide filled : {core::InvoiceSide::Sales, core::InvoiceSide::Purchase}) {
        const core::InvoiceSide other =
            filled == core::InvoiceSide::Sales ? core::InvoiceSide::Purchase : core::InvoiceSide::Sales;
        // Both sides are written into the same row before it is posted, so a reader that used a
        // column of the wrong side would return a value from the other one.
        for (const core::InvoiceSide side : {filled, other}) {
            const core::InvoiceDefaultsFields& f = core::invoiceDefaultsFields(side);
            const bool on = side == filled;
            for (const char* flag : {f.on, f.waybill, f.due, f.currency, f.accountCurrency, f.openNew})
                write(d, flag, on);
            // A null account is read back as 0 below, as are the null due days.
            write(d, f.account, on ? QVariant(7) : QVariant());
            write(d, f.state, on ? QStringLiteral("Kapalı") : QString());
            write(d, f.vat, on ? QStringLiteral("Dahil") : QString());
            write(d, f.dueDays, on ? QVariant(30) : QVariant());
            write(d, f.symbol, on ? QStringLiteral("USD") : QString());
        }
        d.post();
        const core::InvoiceSideDefaults got = core::invoiceSideDefaults(d, filled);
        EXPECT_TRUE(got.on && got.waybillDate && got.dueDate && got.currencyPricing && got.accountCurrency
                    && got.openNew);
        EXPECT_EQ(got.account, 7);
        EXPECT_EQ(got.state, "Kapalı");
        EXPECT_EQ(got.vat, "Dahil");
        EXPECT_EQ(got.dueDays, 30);
        EXPECT_EQ(got.currency, "USD");
        const core::InvoiceSideDefaults empty = core::invoiceSideDefaults(d, other);
        EXPECT_FALSE(empty.on || empty.waybillDate || empty.dueDate || empty.currencyPricing || empty.accountCurrency
                     || empty.openNew);
        EXPECT_EQ(empty.account, 0);
        EXPECT_TRUE(empty.state.isEmpty() && empty.vat.isEmpty() && empty.currency.isEmpty());
        EXPECT_EQ(empty.dueDays, 0);
    }
    d.close();
    // The side is given as a bool here, not as an InvoiceSide. A closed table must read as
    // switched off and not fail.
    EXPECT_FALSE(core::invoiceSideDefaults(d, true).on);
}

} // namespace
