/*
 * Opens the settings windows on a temporary company and checks what closing them does to the
 * tables, the loaded program options and the hooks. Most values are written straight into the row
 * a screen has in edit, then reject() plays the user's exit. ScriptedMessagesScope holds the
 * message boxes expected during that call together with their answers, so it has to be filled
 * before reject(). Yes posts and loads the options, No cancels the edits, and a refused value
 * keeps the window open.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>

#include <optional>

#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"
#include "../support/screen_test_support.h"
#include "core/rule_context.h"
#include "settings_rows.h"
#include "core/forms/i_ayar_U.h"
#include "core/forms/ia_fd2_U.h"
#include "core/forms/ia_sd1_U.h"
#include "core/settings/option_loader.h"
#include "core/settings/program_options.h"
#include "core/settings/settings_globals.h"
#include "core/startup/globals.h"
#include "ui/db_check_box.h"
#include "ui/db_line_edit.h"
#include "ui/page_focus.h"

namespace {

using settingstest::field;
using settingstest::write;

// Hooks that do nothing, for tests that do not watch them. invoiceDefaults stays unset; a test
// that cares about it adds its own.
Ti_ayar_F::Hooks quietHooks()
{
    Ti_ayar_F::Hooks hooks;
    hooks.quickBar = [](bool) {};
    hooks.applyDecimalFormats = [] {};
    return hooks;
}

const QString kQuestion = QStringLiteral("Değişiklikleri Kaydetmek İster Misiniz?");

// A company whose settings screen was already used once: symbols set, options loaded.
struct SettingsScreenTest : ::testing::Test {
    // The screens refer to this folder's tables. As a fixture member it outlives the screen a test
    // body holds.
    kvtest::ProgramFolderFixture program;
    // Counts the calls of the applyDecimalFormats hook over all screens of a test, so a test that
    // opens several has to reset it.
    int formatsApplied = 0;
    // Empty until the hook is called, so "never called" differs from "called with false".
    std::optional<bool> quickBar;

    // The symbols are posted, not just written, so that answering No falls back to a row with a
    // currency symbol. With an empty symbol the screen would refuse to close.
    void SetUp() override
    {
        db::Table& s = program.data().i_ayar();
        write(s, "KPBSIMGE", QStringLiteral("TL"));
        write(s, "ALPHA5", QStringLiteral("kr"));
        s.post();
        core::prg_ayar_tablosunu_degiskenlerine_ata_ve_kapat(program.data2());
    }
    // The hooks capture the fixture, so the returned screen must not outlive it. It is already
    // shown, which is what opens the options table.
    std::unique_ptr<Ti_ayar_F> screen()
    {
        Ti_ayar_F::Hooks hooks;
        hooks.applyDecimalFormats = [this] { ++formatsApplied; };
        hooks.quickBar = [this](bool shown) { quickBar = shown; };
        auto s = std::make_unique<Ti_ayar_F>(program.data(), program.data2(), hooks);
        s->show();
        return s;
    }
    db::Table& settings() { return program.data().i_ayar(); }
    db::Table& options() { return program.data2().prg_ayar(); }
};

TEST_F(SettingsScreenTest, ShowOpensTheOptionsAndShowsTheBlocksByTheirSwitches)
{
    auto s = screen();
    // The rule context is shared by the program: the flag is on while the screen is open and must
    // be off again after it closes, as checked below.
    EXPECT_TRUE(core::ruleContext().companySettings);
    EXPECT_TRUE(options().isActive());
    EXPECT_EQ(s->tabs()->currentIndex(), Ti_ayar_F::StockTab);
    // isVisibleTo looks at hiding up to the screen itself, so the answer does not depend on the
    // window really being on display.
    EXPECT_FALSE(s->blockGroup(QStringLiteral("SH_KODUNUOTOMATIKVER"))->isVisibleTo(s.get()));
    EXPECT_TRUE(s->blockGroup(QStringLiteral("S_KODUNUOTOMATIKVER"))->isVisibleTo(s.get()));
    EXPECT_TRUE(s->quantityDecimalsBox()->isVisibleTo(s.get()));
    // Clicking a block's switch shows its group.
    static_cast<QCheckBox*>(s->control(QStringLiteral("SH_KODUNUOTOMATIKVER")))->click();
    EXPECT_TRUE(s->blockGroup(QStringLiteral("SH_KODUNUOTOMATIKVER"))->isVisibleTo(s.get()));
    // This switch starts on, so the click turns it off and the box goes away, the opposite of the
    // click above.
    static_cast<QCheckBox*>(s->control(QStringLiteral("LOGICAL6")))->click();
    EXPECT_FALSE(s->quantityDecimalsBox()->isVisibleTo(s.get()));

    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::No, {.title = QStringLiteral("Soru"), .text = kQuestion});
    s->reject();
    EXPECT_FALSE(s->isVisible());
    EXPECT_FALSE(field(settings(), "SH_KODUNUOTOMATIKVER").asBoolean()); // No cancelled it
    EXPECT_FALSE(options().isActive());
    EXPECT_FALSE(core::ruleContext().companySettings);
    EXPECT_EQ(formatsApplied, 0);
    // An optional that was never filled is not equal to true, so this also fails if the hook did
    // not run.
    EXPECT_EQ(quickBar, true);
}

// The screen opens in the first box of its page that takes text ("Başa Ekle"), so that what is typed
// at once is kept, and every page opened later starts on its own first field.
TEST_F(SettingsScreenTest, TheScreenOpensInItsFirstBoxAndEachPageOnItsFirstField)
{
    auto s = screen();
    // Focus checks need an active window; without one focusWidget() can be null.
    kvtest::showActive(*s);
    QWidget* first = ui::firstTypingField(s->tabs()->currentWidget());
    // ASSERT, because the lines below dereference the widget.
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(qobject_cast<QLineEdit*>(first)) << first->metaObject()->className();
    EXPECT_EQ(QApplication::focusWidget(), first)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
    kvtest::keys(QApplication::focusWidget(), QStringLiteral("7"));
    EXPECT_TRUE(static_cast<QLineEdit*>(first)->text().endsWith(QStringLiteral("7"))) << "the digit is kept";
    const int pages = s->tabs()->count();
    for (int page = 0; page < pages; ++page) {
        SCOPED_TRACE(s->tabs()->tabText(page).toStdString());
        // Goes to another page first, so that the switch back below is a real change: setting the
        // index that is already current does nothing, and page 0 is current at the start. The
        // remainder wraps the last page round; with four pages, page 3 goes by way of page 0.
        s->tabs()->setCurrentIndex((page + 1) % pages);
        first->setFocus();
        s->tabs()->setCurrentIndex(page);
        // A page without a field that can take the focus has nothing to compare and is passed
        // over.
        if (QWidget* own = ui::firstField(s->tabs()->widget(page)))
            EXPECT_EQ(QApplication::focusWidget(), own);
    }
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::No, {.title = QStringLiteral("Soru"), .text = kQuestion});
    s->reject();
}

TEST_F(SettingsScreenTest, YesPostsBothAndLoadsTheOptions)
{
    auto s = screen();
    write(settings(), "NUMBER12", 3);
    write(options(), "INTEGER9", 4);
    write(options(), "ALPHA5", QStringLiteral("Ambar"));
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Soru"), .text = kQuestion});
    s->reject();
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(field(settings(), "NUMBER12").asFloat(), 3);
    EXPECT_FALSE(options().isActive());
    // The options table is closed by now, so these values prove that the options were loaded from
    // it before it closed.
    EXPECT_EQ(core::programOptions().quantityDecimals, 4);
    EXPECT_EQ(core::programOptions().captions.depot, "Ambar");
    // Quantity decimals changed, and the own-currency decimals: applied once for each.
    EXPECT_EQ(formatsApplied, 2);
}

// The formats are applied once for each changed group: the quantities, the own currency and the
// foreign currency. The second case changes one field in each of two groups and expects 2.
TEST_F(SettingsScreenTest, DecimalsChangesReapplyTheFormatsOncePerGroup)
{
    struct Case {
        const char* label;
        std::vector<std::pair<const char*, QVariant>> changes;
        int applied;
    };
    // All cases work on one company, and Yes posts their values, so a later case starts from what
    // the earlier ones left. NUMBER12 is already 3 in the second case and adds nothing to its
    // count. A new case must write values that differ from those before it.
    const Case cases[] = {
        {"own decimals only", {{"NUMBER12", 3}}, 1},
        {"decimal quantities and foreign decimals", {{"LOGICAL6", false}, {"NUMBER13", 1}}, 2},
        {"nothing of the formats", {{"LOGICAL7", true}}, 0},
    };
    for (const Case& c : cases) {
        formatsApplied = 0;
        auto s = screen();
        for (const auto& [name, value] : c.changes)
            write(settings(), name, value);
        kvtest::ScriptedMessagesScope boxes;
        boxes->expectMessage(ui::Answer::Yes, {.text = kQuestion});
        s->reject();
        EXPECT_FALSE(s->isVisible()) << c.label;
        EXPECT_EQ(formatsApplied, c.applied) << c.label;
    }
}

TEST_F(SettingsScreenTest, RefusedDecimalsKeepTheScreenOpen)
{
    auto s = screen();
    // 5 is the first value above the permitted range of 0 to 4; the correction below uses the
    // upper limit itself.
    write(settings(), "NUMBER12", 5);
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Yes, {.text = kQuestion});
    // The refusal comes after the question: Yes is answered first, then the value is checked and
    // nothing is posted.
    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = QStringLiteral("Uyarı"),
         .text = QStringLiteral("Lütfen, virgülden sonra  basamak sayısını 0-4 arası bir değer giriniz!")});
    s->reject();
    EXPECT_TRUE(s->isVisible());
    // The row must stay in edit, so that the user can correct the typed value instead of losing
    // it.
    EXPECT_TRUE(settings().isEditing());
    EXPECT_EQ(s->tabs()->currentIndex(), Ti_ayar_F::FinancialTab);
    // Corrected, it closes.
    write(settings(), "NUMBER12", 4);
    boxes->expectMessage(ui::Answer::Yes, {.text = kQuestion});
    s->reject();
    EXPECT_FALSE(s->isVisible());
}

TEST(SettingsScreen, NewCompanyGetsItsCurrencyAndNoRestoresTheEmptySymbolWhichRefusesToClose)
{
    kvtest::ProgramFolderFixture program;
    Ti_ayar_F s(program.data(), program.data2(), quietHooks());
    s.show();
    db::Table& settings = program.data().i_ayar();
    // Opening the screen put these values into the row without posting them. That is why a later
    // No takes the symbol back to null.
    EXPECT_EQ(field(settings, "KPBADI").asString(), "TÜRK LİRASI");
    EXPECT_EQ(field(settings, "KPBSIMGE").asString(), "TL");
    EXPECT_EQ(field(settings, "ALPHA5").asString(), "kr");
    EXPECT_FALSE(static_cast<ui::DbLineEdit*>(s.control(QStringLiteral("KPBSIMGE")))->isReadOnly());
    // A change in the second table, to show that No cancels there too: the value is 2 again
    // afterwards.
    write(program.data2().prg_ayar(), "INTEGER9", 0);

    kvtest::ScriptedMessagesScope boxes;
    // No cancels the filled-in currency, which leaves the symbol empty, and the empty symbol then
    // blocks the exit. Two boxes therefore come from one reject().
    boxes->expectMessage(ui::Answer::No, {.text = kQuestion});
    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = QStringLiteral("Uyarı"), .text = QStringLiteral("Kendi Para Biriminizin Simgesini Girmediniz!")});
    s.reject();
    EXPECT_TRUE(s.isVisible());
    EXPECT_TRUE(field(settings, "KPBSIMGE").isNull());
    EXPECT_EQ(s.tabs()->currentIndex(), Ti_ayar_F::FinancialTab);
    EXPECT_TRUE(program.data2().prg_ayar().isActive());                      // shown again for the open screen
    EXPECT_EQ(field(program.data2().prg_ayar(), "INTEGER9").asInteger(), 2); // No cancelled it

    // An empty symbol typed away is refused before any question.
    boxes->expectMessage(ui::Answer::Ok, {.text = QStringLiteral("Kendi Para Biriminizin Simgesini Girmelisiniz!")});
    s.reject();
    EXPECT_TRUE(s.isVisible());

    // The symbol has to be entered again, since the No above took it away; only then does the exit
    // get as far as its question.
    write(settings, "KPBSIMGE", QStringLiteral("TL"));
    write(settings, "ALPHA5", QStringLiteral("kr"));
    boxes->expectMessage(ui::Answer::Yes, {.text = kQuestion});
    s.reject();
    EXPECT_FALSE(s.isVisible());
}

TEST(SettingsScreen, FirstSetupPostsWithoutAQuestionAndClearsItsFlag)
{
    kvtest::ProgramFolderFixture program;
    // Set before the screen is built, so that it opens in its first setup form with the extra
    // buttons and boxes hidden. The flag belongs to the whole program and would reach later tests
    // if closing did not clear it.
    platform::appState().setFlag(core::isyeri_ayarlari_zorunlu, true);
    Ti_ayar_F::Hooks hooks = quietHooks();
    // Fails the test if the hook is called, so this also checks that first setup leaves the
    // invoice defaults alone.
    hooks.invoiceDefaults = [] { FAIL() << "the invoice defaults need the company's tables"; };
    Ti_ayar_F s(program.data(), program.data2(), hooks);
    s.show();
    EXPECT_FALSE(s.specialSettingsButton()->isVisibleTo(&s));
    EXPECT_FALSE(s.invoiceDefaultsButton()->isVisibleTo(&s));
    EXPECT_FALSE(s.quantityDecimalsBox()->isVisibleTo(&s));
    EXPECT_FALSE(s.spreadsheetDecimalsBox()->isVisibleTo(&s));
    {
        kvtest::ScriptedMessagesScope boxes; // no question at all
        s.reject();
    }
    EXPECT_FALSE(s.isVisible());
    db::Table& settings = program.data().i_ayar();
    EXPECT_FALSE(settings.isEditing());
    // Closing and reopening reads the stored row, so the symbol below comes from what was posted
    // and not from a row still held in memory.
    settings.close();
    settings.open();
    EXPECT_EQ(field(settings, "KPBSIMGE").asString(), "TL");
    EXPECT_FALSE(platform::appState().flag(core::isyeri_ayarlari_zorunlu));
}

struct BarcodeCase {
    const char* label;
    std::vector<std::pair<const char*, QVariant>> values;
    const char* message; // nullptr: closes
};

// Each pass opens a new screen on the same settings row. Leaving it either closes silently or
// shows one warning and stays open.
TEST(WeighedBarcodeScreen, ExitChecksTheLayoutWhileQuantitiesAreRead)
{
    const QVariant none;
    // The cases build on each other, because the row stays in edit from one pass to the next. Each
    // supplies what the warning before it asked for, so the next gap is reported: NUMBER7 is
    // filled and the end of the number is asked for, then the start of the quantity. They cannot
    // be reordered or run alone.
    const BarcodeCase cases[] = {
        {"switch off", {{"LOGICAL8", false}}, nullptr},
        {"prefix missing",
         {{"LOGICAL8", true}, {"LOGICAL9", false}, {"ALPHA6", none}},
         "Hangi kodla başlayan barkodlarınızın farklı olduğu ktriterini belirtmediniz.."},
        {"number start", {{"LOGICAL8", true}, {"LOGICAL9", true}}, "Barkod Numarası Başlangıç Hanesini Belirtmediniz."},
        {"number end", {{"NUMBER7", 1}}, "Barkod Numarası Bitiş Hanesini Belirtmediniz."},
        {"quantity start", {{"NUMBER8", 7}}, "Ürün Miktarı Başlangıç Hanesini Belirtmediniz."},
        {"quantity end", {{"NUMBER9", 8}}, "Ürün Miktarı Bitiş Hanesini Belirtmediniz."},
        {"no choice",
         {{"NUMBER10", 12}, {"LOGICAL9", none}},
         "İşletmede Kullanılan Barkodlama Sisteminin Hangi Barkodlarda Farklı Olduğunu Seçmediniz."},
        {"complete", {{"LOGICAL9", false}, {"ALPHA6", "27"}}, nullptr},
    };
    kvtest::ProgramFolderFixture program;
    db::Table& settings = program.data().i_ayar();
    for (const BarcodeCase& c : cases) {
        Tia_sd1_F s(program.data());
        s.show();
        for (const auto& [name, value] : c.values)
            write(settings, name, value);
        kvtest::ScriptedMessagesScope boxes;
        // Where the screen should close nothing is scripted, as no box is expected.
        if (c.message)
            boxes->expectMessage(ui::Answer::Ok,
                                 {.title = QStringLiteral("Uyarı"), .text = QString::fromUtf8(c.message)});
        s.reject();
        EXPECT_EQ(s.isVisible(), c.message != nullptr) << c.label;
        EXPECT_TRUE(settings.isEditing()) << c.label; // stays pending for the settings screen
    }
}

// One option is changed by a click and one by writing to the table; both must arrive in the
// program switches after Yes, although the table is closed by then.
TEST(InvoiceSpecialSettingsScreen, CloseAsksLoadsTheOptionsAndClosesTheTable)
{
    kvtest::ProgramFolderFixture program;
    Tia_fd2_F s(program.data(), program.data2());
    s.show();
    db::Table& options = program.data2().prg_ayar();
    EXPECT_TRUE(options.isActive());
    EXPECT_TRUE(s.purchasePriceBox()->isVisibleTo(&s));
    // The click turns on the average price, which leaves no use for the purchase price choice, so
    // its box is hidden.
    s.averagePriceBox()->click();
    EXPECT_FALSE(s.purchasePriceBox()->isVisibleTo(&s));
    write(options, "LOGICAL1", true);

    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Yes,
                         {.title = QStringLiteral("Soru"), .text = kQuestion, .buttons = ui::Buttons::YesNo});
    s.reject();
    EXPECT_FALSE(s.isVisible());
    EXPECT_FALSE(options.isActive());
    EXPECT_TRUE(core::programSwitches().lastAccountPrice);
    EXPECT_TRUE(core::programSwitches().averagePurchasePrice);
}

} // namespace
