/*
 * Drives the invoice defaults screen on the tables of a program folder fixture, and checks the two
 * sample date functions behind its examples. Control runs both ways: tests write fields of the
 * settings row and expect the screen to follow, or click on the screen and look at the row. A
 * write leaves the row in edit until it is posted or cancelled, and closing the screen with such
 * an edit asks a question. Message boxes are therefore scripted before the action that shows them.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"
#include "core/rule_context.h"
#include "settings_rows.h"
#include "core/data/data_modules.h"
#include "core/forms/ia_fd1_U.h"
#include "core/settings/invoice_defaults_rules.h"
#include "core/settings/settings_globals.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/table.h"
#include "ui/db_check_box.h"
#include "ui/db_combo_box.h"

namespace {

using core::InvoiceSide;

using settingstest::field;
using settingstest::write;

// Runs a statement straight on the database, past the table objects; the tests use it to put in
// currency and account cards.
void exec(const db::Database& database, const QString& sql)
{
    db::Query(database, sql).exec();
}

// These texts stand at namespace scope because the refusal cases below keep pointers to them.
const QString kWarning = QStringLiteral("Uyarı");
const QString kNoSymbol = QStringLiteral("Kullanılan Döviz Birimini Belirtmediniz.");
const QString kUnknownSymbol = QStringLiteral("Belirttiğiniz Döviz Simgesi Döviz Kayıtlarınızda Mevcut Değil.");

// Calendar days are added, not months: 31 January 2025 plus 30 is 2 March, and in the leap year
// 2024 it is 1 March. An unchecked box or zero days gives an invalid date, which is what {} stands
// for.
TEST(InvoiceDefaultsSampleDates, DaysAreAddedToTheDateAndOnlyWhileTheBoxIsChecked)
{
    struct Case {
        QDate invoice;
        bool on;
        int days;
        QDate due;
    };
    for (const Case& c : {Case{{2025, 1, 31}, true, 30, {2025, 3, 2}}, Case{{2024, 1, 31}, true, 30, {2024, 3, 1}},
                          Case{{2025, 12, 20}, true, 15, {2026, 1, 4}}, Case{{2025, 1, 31}, true, 0, {}},
                          Case{{2025, 1, 31}, false, 30, {}}}) {
        SCOPED_TRACE((c.invoice.toString(Qt::ISODate) + QString::number(c.days)).toStdString());
        EXPECT_EQ(core::sampleDueDate(c.invoice, c.on, c.days), c.due);
    }
    EXPECT_EQ(core::sampleWaybillDate({2025, 5, 6}, true), QDate(2025, 5, 6));
    EXPECT_FALSE(core::sampleWaybillDate({2025, 5, 6}, false).isValid());
}

// The screen and the tests work on the same settings row, so a field written here is seen by the
// screen without a reload, and an edit begun by the screen shows in row().
struct InvoiceDefaultsScreenTest : ::testing::Test {
    kvtest::ProgramFolderFixture program;
    // What the replaced account picker returns; nullopt plays a user who leaves it without
    // choosing.
    std::optional<qint64> chosenAccount;
    int currencyCardsOpened = 0;

    db::Table& row() { return program.data().dty_ayar(); }
    db::Database company() { return program.data().dty_ayar().database(); }

    // Opens the screen with both outside dialogs replaced by hooks. The hooks capture this and the
    // screen uses the fixture's data, so the screen must not outlive the fixture; each test keeps
    // it in a local.
    std::unique_ptr<Tia_fd1_F> screen()
    {
        Tia_fd1_F::Hooks hooks;
        hooks.findAccount = [this] { return chosenAccount; };
        // Plays a user who enters one card: it counts the call and adds USD, so the screen finds a
        // currency when the hook returns.
        hooks.currencyCards = [this] {
            ++currencyCardsOpened;
            exec(company(), QStringLiteral("INSERT INTO dvz_brm (SIMGESI, ADI) VALUES ('USD', 'Dolar')"));
        };
        auto s = std::make_unique<Tia_fd1_F>(program.data(), hooks);
        s->show();
        return s;
    }
};

TEST_F(InvoiceDefaultsScreenTest, ShowSetsTheFlagSlidesBothBlocksToGeneralAndCloseClearsIt)
{
    // The currencies go in before the screen opens, as the lists are checked right after the show.
    exec(company(), QStringLiteral("INSERT INTO dvz_brm (SIMGESI, ADI) VALUES ('USD', 'Dolar'), ('EUR', 'Avro')"));
    auto s = screen();
    EXPECT_TRUE(core::ruleContext().invoiceDefaults);
    for (const InvoiceSide side : {InvoiceSide::Sales, InvoiceSide::Purchase}) {
        const Tia_fd1_F::Block& b = s->block(side);
        EXPECT_FALSE(s->showsSpecial(side));
        EXPECT_EQ(b.slide->toolTip(), QStringLiteral("Özel Bilgileri Göster(Ctrl+ ->)"));
        // A block that is slid away is not hidden: it stays as a disabled strip 20 wide, so its
        // enabled state and width are checked.
        EXPECT_FALSE(b.special->isEnabled());
        EXPECT_EQ(b.special->width(), 20);
        EXPECT_EQ(b.symbol->count(), 2);
        // USD was inserted first and is listed first, though EUR would lead by alphabet.
        EXPECT_EQ(b.symbol->itemText(0), "USD");
        EXPECT_EQ(b.invoiceDate->text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        // isVisibleTo asks whether the group would show once the screen does, so the answer does
        // not depend on the state of the window itself.
        EXPECT_FALSE(b.currencyGroup->isVisibleTo(s.get())) << "currency pricing is off";
    }
    // The same button slides both ways, and each side moves on its own: Sales must stay on its
    // general block.
    s->block(InvoiceSide::Purchase).slide->click();
    EXPECT_TRUE(s->showsSpecial(InvoiceSide::Purchase));
    EXPECT_EQ(s->block(InvoiceSide::Purchase).slide->toolTip(), QStringLiteral("Genel Bilgileri Göster(Ctrl+ <-)"));
    EXPECT_FALSE(s->block(InvoiceSide::Purchase).general->isEnabled());
    EXPECT_FALSE(s->showsSpecial(InvoiceSide::Sales));
    s->block(InvoiceSide::Purchase).slide->click();
    EXPECT_FALSE(s->showsSpecial(InvoiceSide::Purchase));

    // Nothing was edited, so the close asks no question and no box is scripted.
    s->reject();
    EXPECT_FALSE(s->isVisible());
    EXPECT_FALSE(core::ruleContext().invoiceDefaults);
}

// The check runs inside post() while the screen is open. A refusal shows its message, throws
// db::Abort, keeps the edit and brings the block of the faulty side into view.
TEST_F(InvoiceDefaultsScreenTest, CurrencyChecksRefuseThePostAndSlideTheSideIntoView)
{
    exec(company(), QStringLiteral("INSERT INTO dvz_brm (SIMGESI, ADI) VALUES ('USD', 'Dolar')"));
    struct Case {
        const char* label;
        InvoiceSide side;
        bool pricing;
        const char* symbol;
        const QString* refusal; // nullptr: posted
    };
    // The symbol counts only while pricing is on, so GBP, which has no card, is refused in the
    // second case and posted in the last. The cases share one row: the sales side posted with USD
    // in the third is still there in the fourth.
    for (const Case& c : {Case{"sales without symbol", InvoiceSide::Sales, true, "", &kNoSymbol},
                          Case{"purchase with unknown symbol", InvoiceSide::Purchase, true, "GBP", &kUnknownSymbol},
                          Case{"known symbol", InvoiceSide::Sales, true, "USD", nullptr},
                          Case{"pricing off", InvoiceSide::Purchase, false, "GBP", nullptr}}) {
        SCOPED_TRACE(c.label);
        auto s = screen();
        const core::InvoiceDefaultsFields& f = core::invoiceDefaultsFields(c.side);
        write(row(), f.currency, c.pricing);
        write(row(), f.symbol, QString::fromLatin1(c.symbol));
        kvtest::ScriptedMessagesScope boxes;
        if (c.refusal) {
            boxes->expectMessage(ui::Answer::Ok, {.title = kWarning, .text = *c.refusal});
            EXPECT_THROW(row().post(), db::Abort);
            EXPECT_TRUE(row().isEditing());
            EXPECT_TRUE(s->showsSpecial(c.side));
            EXPECT_FALSE(s->showsSpecial(c.side == InvoiceSide::Sales ? InvoiceSide::Purchase : InvoiceSide::Sales));
            // The refused edit has to be dropped, otherwise the close below would ask whether to
            // save it.
            row().cancel();
        } else {
            row().post();
            EXPECT_FALSE(row().isEditing());
        }
        // Closing clears the rule flag. The part after the loop depends on that: pricing without a
        // symbol, refused in the first case, is posted there.
        s->reject();
    }
    // Without the screen nothing is checked.
    write(row(), "LOGICAL3", true);
    write(row(), "ALPHA5", QString());
    row().post();
    EXPECT_TRUE(field(row(), "LOGICAL3").asBoolean());
}

// Turning pricing on with no currency card asks first. Even Yes leaves the box off: it opens the
// cards and refills the symbol list, and the user has to click again.
TEST_F(InvoiceDefaultsScreenTest, CurrencyPricingWithoutCurrencyCardsAsksAndStaysOff)
{
    struct Case {
        ui::Answer answer;
        int opened; // currency card screens opened so far
        int symbols;
    };
    auto s = screen();
    const Tia_fd1_F::Block& b = s->block(InvoiceSide::Sales);
    // Qt ignores click() on a disabled button, and a block that is slid away is disabled, so the
    // special block is brought into view first.
    s->showSpecial(InvoiceSide::Sales);
    // The cases build on each other: opened is a running total, and Yes must come last, because
    // the card it adds ends the question.
    for (const Case& c : {Case{ui::Answer::No, 0, 0}, Case{ui::Answer::Cancel, 0, 0}, Case{ui::Answer::Yes, 1, 1}}) {
        kvtest::ScriptedMessagesScope boxes;
        boxes->expectMessage(c.answer,
                             {.title = kWarning,
                              .text = QStringLiteral("Hiç Döviz Kaydınız Yok!\r\rDöviz Fiyatlandırmasını "
                                                     "Kullanabilmeniz İçin\rDöviz Kaydı Yapmalısınız.\r\r"
                                                     "Döviz Kaydını Şimdi Yapmak İster Misiniz?"),
                              .buttons = ui::Buttons::YesNoCancel});
        b.currency->click();
        EXPECT_FALSE(b.currency->isChecked());
        EXPECT_FALSE(field(row(), "LOGICAL3").asBoolean());
        EXPECT_FALSE(b.currencyGroup->isVisibleTo(s.get()));
        EXPECT_EQ(currencyCardsOpened, c.opened);
        EXPECT_EQ(b.symbol->count(), c.symbols);
    }
    // With a currency card the click counts and shows the currency group.
    b.currency->click();
    // One card exists now, so this click needs no scripted answer.
    EXPECT_TRUE(b.currency->isChecked());
    EXPECT_TRUE(b.currencyGroup->isVisibleTo(s.get()));
}

TEST_F(InvoiceDefaultsScreenTest, TheDefaultAccountShowsItsCardDataAndThePickerSetsIt)
{
    exec(company(),
         QStringLiteral("INSERT INTO cari (AUTO_CARINO, TICARIUNVANI, ADI, SOYADI, IS_ADRESI, VERGIDAIRESI, "
                        "VERGINO) VALUES (7, 'Işık Ticaret', 'Ayşe', 'Öztürk', 'Çarşı Cd. 3', 'Kadıköy', "
                        "'123')"));
    // NUMBER2 holds the purchase account and NUMBER1 the sales account. Posting before the screen
    // opens checks that the card is loaded on show, not only on a change.
    write(row(), "NUMBER2", 7);
    row().post();
    auto s = screen();
    // Joins the six account fields with five bars, so "|||||" means that all six are empty.
    auto shown = [&s](InvoiceSide side) {
        QStringList texts;
        for (const QLineEdit* e : s->block(side).accountData)
            texts << e->text();
        return texts.join('|');
    };
    EXPECT_EQ(shown(InvoiceSide::Sales), "|||||") << "no account";
    EXPECT_EQ(shown(InvoiceSide::Purchase), QStringLiteral("Işık Ticaret|Ayşe|Öztürk|Çarşı Cd. 3|Kadıköy|123"));

    // Leaving the picker without a choice must not even put the row into edit, or the user would
    // be asked to save nothing.
    chosenAccount = std::nullopt;
    s->block(InvoiceSide::Sales).find->click();
    EXPECT_FALSE(row().isEditing());
    chosenAccount = 7;
    // The choice goes into the row, and the shown card follows from there, which is why both sides
    // now read the same.
    s->block(InvoiceSide::Sales).find->click();
    EXPECT_EQ(field(row(), "NUMBER1").asInteger(), 7);
    EXPECT_EQ(shown(InvoiceSide::Sales), shown(InvoiceSide::Purchase));
    // A number typed or set elsewhere follows too; 0 and a missing card show nothing.
    for (const int number : {0, 99}) {
        write(row(), "NUMBER1", number);
        EXPECT_EQ(shown(InvoiceSide::Sales), "|||||") << number;
    }
    row().cancel();
}

TEST_F(InvoiceDefaultsScreenTest, SampleDatesAndTheDiscountExampleFollowTheirBoxes)
{
    auto s = screen();
    const Tia_fd1_F::Block& b = s->block(InvoiceSide::Sales);
    // The sample date is typed into the screen while the settings are written to the row; the
    // results must combine both: 31 January plus 30 days is 2 March.
    b.invoiceDate->setText(QStringLiteral("31.01.2025"));
    write(row(), "LOGICAL1", true);
    write(row(), "LOGICAL7", true);
    write(row(), "NUMBER3", 30);
    EXPECT_EQ(b.waybillDate->text(), "31.01.2025");
    EXPECT_EQ(b.dueDate->text(), "02.03.2025");
    write(row(), "LOGICAL7", false);
    EXPECT_EQ(b.dueDate->text(), "");
    row().cancel();

    // Both totals leave 90.000.000 before the example discount: a tenth of the full 100.000.000
    // gives 80.000.000, a tenth of the remaining 90.000.000 gives 81.000.000.
    for (const bool ignore : {true, false}) {
        write(program.data().i_ayar(), "LOGICAL3", ignore);
        EXPECT_EQ(s->exampleDiscount()->text(), ignore ? "10.000.000" : "9.000.000");
        EXPECT_EQ(s->exampleTotal()->text(), ignore ? "80.000.000" : "81.000.000");
    }
    // This setting lives in another table than row(), so it has a pending edit of its own to
    // cancel.
    program.data().i_ayar().cancel();
}

// Three closes of an edited row: Yes with a refused post keeps the screen open, No drops the edit
// and closes, Yes with a valid row posts and closes.
TEST_F(InvoiceDefaultsScreenTest, CloseAsksYesPostsARefusedPostKeepsTheScreenNoCancels)
{
    const QString question = QStringLiteral("Değişiklikleri Kaydetmek İster Misiniz?");
    auto s = screen();
    write(row(), "LOGICAL3", true); // sales pricing without a symbol: refused
    {
        kvtest::ScriptedMessagesScope boxes;
        // The question comes first and the warning second, because the post that raises the
        // warning runs only after Yes.
        boxes->expectMessage(ui::Answer::Yes,
                             {.title = QStringLiteral("Soru"), .text = question, .buttons = ui::Buttons::YesNo});
        boxes->expectMessage(ui::Answer::Ok, {.title = kWarning, .text = kNoSymbol});
        s->reject();
        EXPECT_TRUE(s->isVisible());
        EXPECT_TRUE(s->showsSpecial(InvoiceSide::Sales));
    }
    {
        kvtest::ScriptedMessagesScope boxes;
        boxes->expectMessage(ui::Answer::No,
                             {.title = QStringLiteral("Soru"), .text = question, .buttons = ui::Buttons::YesNo});
        // The edit survived the refused post, so the question comes again; No must bring the field
        // back to its stored value.
        s->reject();
        EXPECT_FALSE(s->isVisible());
        EXPECT_FALSE(field(row(), "LOGICAL3").asBoolean());
    }
    auto again = screen();
    // Writing the field is enough to put the row into edit. Pricing is off again after the cancel,
    // so this time the post meets no refusal.
    write(row(), "LOGICAL11", false);
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Yes,
                         {.title = QStringLiteral("Soru"), .text = question, .buttons = ui::Buttons::YesNo});
    again->reject();
    EXPECT_FALSE(again->isVisible());
    EXPECT_FALSE(row().isEditing());
    EXPECT_FALSE(field(row(), "LOGICAL11").asBoolean());
}

} // namespace
