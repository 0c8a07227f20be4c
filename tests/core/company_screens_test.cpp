/*
 * Runs the company chooser, the company card with its logo menu, and the progress window, and
 * checks what they leave in the tables, the global flags, the secret store and on disk. The
 * company tests build a ProgramFolderFixture, queue the message boxes they expect before the
 * action that raises them, then act and read the tables back. Dialog callbacks and the startup
 * loop come in through ChooserEnvironment, StartupServices and the card's hooks, so a test can
 * replace a modal screen with a lambda. Tests that begin with no company must call
 * openRootTables() before they touch isyeri, because their fixture leaves the tables closed.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QLineEdit>
#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <QTest>

#include "../support/program_folder_fixture.h"
#include "../support/recording_startup_view.h"
#include "../support/scripted_messages_scope.h"
#include "core/company/company_chooser.h"
#include "core/company/company_logo.h"
#include "core/company/company_rules.h"
#include "core/company/integrator_password.h"
#include "core/rule_context.h"
#include "platform/file_secret_store.h"
#include "core/data/active_company.h"
#include "core/data/table_walk.h"
#include "core/forms/islem_U.h"
#include "core/forms/isyeri_U.h"
#include "ui/db_line_edit.h"
#include "core/forms/secim_U.h"
#include "core/startup/globals.h"
#include "core/startup/startup.h"
#include "db/errors.h"

using core::UpgradeStep;

namespace {

// Returns the table's own field object, so a setter called on the result writes to the current
// row. It neither starts an edit nor posts; the caller must already have the table in insert or
// edit state before writing.
db::Field& field(db::Table& table, const char* name)
{
    return table.fieldByName(QLatin1String(name));
}

// Saves one field at once. An insert or edit already in progress is kept, not restarted, so the
// post also saves whatever else was pending in that row.
void setField(db::Table& table, const char* name, const QVariant& value)
{
    if (!table.isEditing())
        table.edit();
    table.fieldByName(QLatin1String(name)).setValue(value);
    table.post();
}

// Switches off both the ready-made company and the opening of tables, which gives the state of a
// first start. The fixture built from it is of no use for isyeri until openRootTables() has run.
kvtest::ProgramFolderFixture::Options withoutCompanies()
{
    kvtest::ProgramFolderFixture::Options options;
    options.company = false;
    options.openTables = false;
    return options;
}

// Binds the three tables that live beside the company folders, not inside one, to the root
// database. Each is closed before it is moved, so that open() reads the rows of the root folder
// and not those of an earlier binding.
void openRootTables(kvtest::ProgramFolderFixture& program)
{
    const db::Database root = program.rootDatabase();
    for (db::Table* table : {&program.data().aktif(), &program.data().isyeri(), &program.data().g_ayar()}) {
        table->close();
        table->setDatabase(root);
        table->open();
    }
}

// Fixes the computer name, so that a company code derived from it does not depend on the machine
// running the test. The lambda holds its own copy of the name and stays valid after the argument
// is gone.
Tisyeri_F::Hooks computerNamed(const QString& name)
{
    Tisyeri_F::Hooks hooks;
    hooks.computerName = [name] { return name; };
    return hooks;
}

} // namespace

TEST(CompanyChooser, ACompanyWhoseFolderIsMissingIsRefusedAndNothingChanges)
{
    kvtest::ProgramFolderFixture program;
    program.addCompany(QStringLiteral("KAYIP"), QStringLiteral("Kayıp İşyeri"), false);
    // The row stays in isyeri while its folder goes, which is the mismatch the chooser has to
    // notice.
    ASSERT_TRUE(QDir(program.companyFolder(QStringLiteral("KAYIP"))).removeRecursively());
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("Hata"),
                          .text = QStringLiteral("İşyeri Bilgileri İçin Gerekli ")
                              + QDir::toNativeSeparators(program.companyFolder(QStringLiteral("KAYIP")))
                              + QStringLiteral(" Dizini Bulunamıyor!"),
                          .icon = ui::Icon::Error});
    // Counts the runs of the startup loop. Staying at 0 shows that the folder is checked before
    // the loop is entered.
    int loops = 0;
    core::ChooserEnvironment environment;
    environment.runLoop = [&] {
        ++loops;
        return core::LoopResult{};
    };
    ASSERT_TRUE(program.data().isyeri().locate(QStringLiteral("KODU"), {QStringLiteral("KAYIP")}));
    const core::ChoiceResult result = core::chooseHighlightedCompany(program.data(), program.data2(), environment);
    EXPECT_EQ(result.end, core::ChoiceEnd::FolderMissing);
    EXPECT_EQ(loops, 0);
    // FIRMA1 was active before the attempt. The refusal must leave both the active row and the
    // open tables on it; moving only one of them would show one company's name over another's
    // data.
    EXPECT_EQ(field(program.data().aktif(), "KODU").asString(), QStringLiteral("FIRMA1"));
    EXPECT_TRUE(program.data().stok().isActive());
    EXPECT_EQ(program.data().stok().database().folder(), program.companyDatabase().folder());
}

TEST(CompanyChooser, ChoosingACompanyMakesItActiveAndOpensItsTables)
{
    kvtest::ProgramFolderFixture program;
    program.addCompany(QStringLiteral("IKINCI"), QStringLiteral("İkinci"), false);
    kvtest::ScriptedMessagesScope boxes;
    kvtest::RecordingStartupView view;
    core::Startup startup({}, view);
    int settingsOpened = 0;
    core::ChooserEnvironment environment;
    environment.view = &view;
    // Hands over to the real Startup, so the loop part of the result is what the loop itself
    // reports and not a prepared value.
    environment.runLoop = [&] { return startup.runLoop(core::LoopKind::Chooser); };
    // The flag is checked inside the callback because it is set only around the settings screen:
    // true here, and false again once the choice has returned.
    environment.companySettings = [&] {
        ++settingsOpened;
        EXPECT_TRUE(platform::appState().flag(core::isyeri_ayarlari_zorunlu));
    };
    ASSERT_TRUE(program.data().isyeri().locate(QStringLiteral("KODU"), {QStringLiteral("IKINCI")}));
    const core::ChoiceResult result = core::chooseHighlightedCompany(program.data(), program.data2(), environment);
    EXPECT_EQ(result.end, core::ChoiceEnd::Chosen);
    EXPECT_EQ(result.loop.end, core::LoopEnd::Opened);
    EXPECT_EQ(field(program.data().aktif(), "KODU").asString(), QStringLiteral("IKINCI"));
    EXPECT_EQ(program.data().stok().database().folder(), program.companyDatabase(QStringLiteral("IKINCI")).folder());
    // A new company has no currency symbols yet: its settings open in first-setup mode.
    EXPECT_EQ(settingsOpened, 1);
    EXPECT_FALSE(platform::appState().flag(core::isyeri_ayarlari_zorunlu));
    EXPECT_TRUE(QFileInfo::exists(QDir(program.dataRoot()).filePath(QStringLiteral("fatstate.ini"))));
}

TEST(CompanyChooser, ACompanyThatNeedsTheAccountUpgradeOnEveryPassShowsItsCodeOnTheFifthPass)
{
    kvtest::ProgramFolderFixture program;
    program.addCompany(QStringLiteral("ESKI"), QStringLiteral("Eski"), false);
    // Without this column in cari the company counts as needing the account upgrade.
    kvtest::ProgramFolderFixture::removeColumn(program.companyDatabase(QStringLiteral("ESKI")), QStringLiteral("cari"),
                                               QStringLiteral("E_ULKE"));
    kvtest::ScriptedMessagesScope boxes;
    // Every pass raises one box before the upgrade and one after it, so five passes take ten
    // boxes, and the box with the code is the eleventh.
    for (int pass = 0; pass < 5; ++pass) {
        boxes->expectMessage(ui::Answer::Ok,
                             {.title = QStringLiteral("YENİ ALANLAR EKLENECEK"), .icon = ui::Icon::Information});
        boxes->expectMessage(
            ui::Answer::Ok,
            {.title = QStringLiteral("Çalışılan İşyerine Yeni Alanlar EKLENDİ"), .icon = ui::Icon::Information});
    }
    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = QString(),
         .text = QStringLiteral("HATA KODU:6648 - Güncellemeye devam etmek için; PROGRAMI KAPATIP AÇINIZ..")});
    std::vector<UpgradeStep> steps;
    core::StartupServices services;
    // The step is only recorded and the column is never added, so each pass finds the same column
    // missing and asks for the same step again. That is what drives the loop to its fifth pass.
    services.upgradeStep = [&](UpgradeStep step) { steps.push_back(step); };
    kvtest::RecordingStartupView view;
    core::Startup startup(services, view);
    core::ChooserEnvironment environment;
    environment.runLoop = [&] { return startup.runLoop(core::LoopKind::Chooser); };
    ASSERT_TRUE(program.data().isyeri().locate(QStringLiteral("KODU"), {QStringLiteral("ESKI")}));
    const core::ChoiceResult result = core::chooseHighlightedCompany(program.data(), program.data2(), environment);
    // The choice and the loop report separately: the company counts as chosen although the loop
    // ended by showing a code. A caller that looks at result.end alone would miss that.
    EXPECT_EQ(result.end, core::ChoiceEnd::Chosen);
    EXPECT_EQ(result.loop.end, core::LoopEnd::CodeShown);
    EXPECT_EQ(result.loop.passes, 5);
    EXPECT_EQ(result.loop.code, 6648);
    EXPECT_EQ(steps, std::vector<UpgradeStep>(5, UpgradeStep::EIslemCalIsyeri1_309));
}

TEST(CompanyChooser, CannotBeLeftWithoutAChosenCompany)
{
    kvtest::ProgramFolderFixture program;
    core::ChooserEnvironment environment;
    {
        // Nothing is queued here, since closing with an active company is expected to ask nothing.
        kvtest::ScriptedMessagesScope boxes;
        EXPECT_TRUE(core::chooserMayClose(program.data(), program.data2(), environment));
    }
    // This is the only change between the two halves of the test, so the refusal below comes from
    // the missing active company and from nothing else.
    core::aktif_isyerini_temizle(program.data());
    {
        kvtest::ScriptedMessagesScope boxes;
        boxes->expectMessage(
            ui::Answer::Ok,
            {.title = QStringLiteral("Uyarı"), .text = QStringLiteral("İşyeri Seçiminizi Yapmadınız!")});
        EXPECT_FALSE(core::chooserMayClose(program.data(), program.data2(), environment));
    }
}

TEST(CompanyChooser, WithoutCompaniesTheCardOpensAndTheOneSavedBecomesActive)
{
    kvtest::ProgramFolderFixture program(withoutCompanies());
    openRootTables(program);
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("Bilgi"),
                          .text = QStringLiteral("İşyeri Kaydınız Yok.Lütfen İşyeri Kaydınızı Yapınız!")});
    core::ChooserEnvironment environment;
    // Takes the place of the card dialog. The row is already in insert state when the callback
    // runs, so it has only to fill in the code and name and post; starting another insert here
    // would be wrong.
    environment.companyCard = [&] {
        db::Table& isyeri = program.data().isyeri();
        EXPECT_EQ(isyeri.state(), db::DataSetState::Insert);
        field(isyeri, "KODU").setAsString(QStringLiteral("ILK"));
        field(isyeri, "ADI").setAsString(QStringLiteral("İlk"));
        isyeri.post();
    };
    // Saving the card is enough: the new row becomes the active company and the tables move to its
    // folder with no further choice by the user.
    EXPECT_TRUE(core::chooserMayClose(program.data(), program.data2(), environment));
    EXPECT_EQ(field(program.data().aktif(), "KODU").asString(), QStringLiteral("ILK"));
    EXPECT_EQ(program.data().stok().database().folder(), program.companyDatabase(QStringLiteral("ILK")).folder());
}

TEST(CompanyCard, ClosingWithoutRowsInsertsOneAndStaysUntilACompanyIsSaved)
{
    kvtest::ProgramFolderFixture program(withoutCompanies());
    openRootTables(program);
    kvtest::ScriptedMessagesScope boxes;
    Tisyeri_F card(program.data(), computerNamed(QStringLiteral("büro.pc-ŞUBE")));
    card.show();
    db::Table& isyeri = program.data().isyeri();
    // The rule context follows the card's visibility: the flag is on after show() and off again
    // after hide() at the end of the test.
    EXPECT_TRUE(core::ruleContext().companyCard);
    EXPECT_FALSE(card.pages()->isTabVisible(Tisyeri_F::BanksPage));

    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("Uyarı"),
                          .text = QStringLiteral("Hiç İşyeri Kaydınız Yok! Lütfen İşyeri Kaydınızı Yapınız.")});
    // With no row at all, mayClose() itself starts the insert after its warning, so the user is
    // left on a row ready to be filled in.
    EXPECT_FALSE(card.mayClose());
    EXPECT_EQ(isyeri.state(), db::DataSetState::Insert);

    // Inserting: the close posts the row, whose checks keep the card open.
    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = QStringLiteral("Uyarı"),
         .text =
             QStringLiteral("İşyeri Verilerinin Tutulacağı ve Sonradan Değiştirilemeyecek Klasör Adını Girmediniz!")});
    // This row was begun after the card was shown, and its code is still missing. The test that
    // inserts first and shows the card afterwards finds a code made from the computer name
    // instead.
    EXPECT_FALSE(card.mayClose());
    EXPECT_EQ(isyeri.state(), db::DataSetState::Insert);

    field(isyeri, "KODU").setAsString(QStringLiteral("BURO"));
    // Leaves the first page on purpose: the refusal for the missing name must bring GeneralPage
    // back, which could not be seen if that page were already in front.
    card.pages()->setCurrentIndex(Tisyeri_F::EDocumentsPage);
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("Uyarı"), .text = QStringLiteral("İşyerinizin Adını Girmediniz!")});
    EXPECT_FALSE(card.mayClose());
    EXPECT_EQ(card.pages()->currentIndex(), Tisyeri_F::GeneralPage);

    field(isyeri, "ADI").setAsString(QStringLiteral("Büro"));
    // The checks report one problem at a time, the code first and then the name. With both filled
    // in, the post inside mayClose() succeeds, leaving one row and a folder named after the code.
    EXPECT_TRUE(card.mayClose());
    EXPECT_EQ(isyeri.recordCount(), 1);
    EXPECT_TRUE(QFileInfo::exists(program.companyFolder(QStringLiteral("BURO"))));
    card.hide();
    EXPECT_FALSE(core::ruleContext().companyCard);
}

TEST(CompanyCard, AtTheFirstStartTheCardCanBeLeftAfterTheExitQuestion)
{
    kvtest::ProgramFolderFixture program(withoutCompanies());
    openRootTables(program);
    kvtest::ScriptedMessagesScope boxes;
    // While this flag is held, leaving the card leads to the exit question. In the test above,
    // where it is not set, closing without a company is simply refused.
    platform::FlagGuard starting(core::acilis_devam_ediyor);
    db::Table& isyeri = program.data().isyeri();
    isyeri.insert();
    Tisyeri_F card(program.data(), computerNamed(QStringLiteral("buro")));
    card.show();
    field(isyeri, "ADI").clear(); // nothing typed: no "İşyerinizin Adını Girmediniz!" for ever
    const ui::Expect exitQuestion{.title = QStringLiteral("Onayla"),
                                  .text = QStringLiteral("Programdan Çıkmak İstiyor Musunuz?")};
    // Answering No must change nothing: the card stays visible and the row stays in insert state,
    // so nothing typed is lost.
    boxes->expectMessage(ui::Answer::No, exitQuestion);
    card.reject();
    EXPECT_TRUE(card.isVisible());
    EXPECT_EQ(isyeri.state(), db::DataSetState::Insert);
    // Answering Yes cancels the unfinished row instead of posting it, so the missing name raises
    // no warning and no company is left behind. The confirmed exit remains readable in the flag
    // after the card has gone.
    boxes->expectMessage(ui::Answer::Yes, exitQuestion);
    card.reject();
    EXPECT_FALSE(card.isVisible());
    EXPECT_EQ(isyeri.recordCount(), 0);
    EXPECT_FALSE(isyeri.isEditing());
    EXPECT_TRUE(platform::appState().flag(core::programdan_cikis_onaylandi));
}

TEST(CompanyCard, TheFirstCompanyIsOfferedASafeCodeFromTheComputerName)
{
    kvtest::ProgramFolderFixture program(withoutCompanies());
    openRootTables(program);
    kvtest::ScriptedMessagesScope boxes;
    // The insert has to come before show(), because the code is offered for a row that is already
    // being inserted when the card appears.
    program.data().isyeri().insert();
    Tisyeri_F card(program.data(), computerNamed(QStringLiteral("büro.pc-ŞUBE")));
    card.show();
    // The ü becomes u, the dot is dropped and Ş becomes S, which gives buropc-SUBE; the first
    // eight characters of that are buropc-S. The hyphen is kept and the case of the letters does
    // not change.
    EXPECT_EQ(field(program.data().isyeri(), "KODU").asString(), QStringLiteral("buropc-S"));
    program.data().isyeri().cancel();
}

TEST(CompanyCard, TheCodeTakesPlainLatinLettersAndRefusesALongOne)
{
    kvtest::ProgramFolderFixture program;
    openRootTables(program);
    kvtest::ScriptedMessagesScope boxes;
    Tisyeri_F card(program.data());
    card.show();
    // Only a new row lets its code be typed. The edit is writable now and turns read-only again
    // after the cancel below, when the table is back on a saved company.
    program.data().isyeri().append();
    auto* code = qobject_cast<QLineEdit*>(card.control(QStringLiteral("KODU")));
    ASSERT_TRUE(code);
    EXPECT_FALSE(code->isReadOnly());
    code->setFocus();
    // The characters are sent as the text of key events, since the Turkish letters have no simple
    // key code to press. Each is replaced as it arrives: Ş to S, İ to I, ç to c and ğ to g, while
    // the underscore and the digit pass unchanged.
    for (const QChar c : QStringLiteral("Şİçğ_1")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(code, &press);
    }
    EXPECT_EQ(code->text(), QStringLiteral("SIcg_1"));

    // A code longer than a folder name, typed or pasted, is refused, not cut to eight.
    code->selectAll();
    QTest::keyClicks(code, QStringLiteral("ABCDEFGHI"));
    EXPECT_EQ(code->text(), QStringLiteral("ABCDEFGHI"));
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Uyarı"), .icon = ui::Icon::Warning});
    // The length is judged at the commit, not while typing: all nine letters stand in the edit
    // until commitValue() warns and returns false. KODU has not been written, so reloading the
    // edit from the field empties it.
    EXPECT_FALSE(static_cast<ui::DbLineEdit*>(code)->commitValue());
    EXPECT_TRUE(field(program.data().isyeri(), "KODU").isNull());
    EXPECT_EQ(code->text(), QString()) << "the field's value is shown again";

    program.data().isyeri().cancel();
    EXPECT_TRUE(code->isReadOnly()); // back on a saved company: its code cannot change
    card.hide();
}

TEST(CompanyCard, ThePasswordFieldNeverShowsTheStoredPassword)
{
    kvtest::ProgramFolderFixture program;
    openRootTables(program);
    QTemporaryDir secretsFolder;
    platform::FileSecretStore store(QDir(secretsFolder.path()).filePath(QStringLiteral("secrets.json")));
    // The lambda refers to the local store, so the registration must not outlive this test; it is
    // cleared in the last line.
    core::setIntegratorSecretStore([&store] { return &store; });
    ASSERT_TRUE(core::locateActiveCompany(program.data()));
    kvtest::ScriptedMessagesScope boxes;
    {
        Tisyeri_F card(program.data());
        card.show();
        card.pages()->setCurrentIndex(Tisyeri_F::EDocumentsPage); // writes and saves the defaults
        QLineEdit* password = card.passwordEdit();
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(password->placeholderText().isEmpty());
        // Typing puts the company row into edit state although the password is not kept in that
        // row. Without this, a changed password alone would give the user nothing to post.
        for (const QChar c : QStringLiteral("s3cr")) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(password, &press);
        }
        EXPECT_EQ(program.data().isyeri().state(), db::DataSetState::Edit);
        // The post is the moment the password moves to the secret store. Afterwards the edit is
        // empty, the placeholder tells that a password exists, and E_MMS in the row is still
        // empty.
        program.data().isyeri().post();
        EXPECT_TRUE(password->text().isEmpty());
        EXPECT_FALSE(password->placeholderText().isEmpty()); // one is stored
        EXPECT_TRUE(field(program.data().isyeri(), "E_MMS").asString().isEmpty());
        card.hide();
    }
    // The secret is filed under the service name and the company's code, so each company code has
    // an entry of its own.
    const platform::SecretReadResult read =
        store.read(QString::fromLatin1(core::kIntegratorSecretService), QStringLiteral("FIRMA1"));
    EXPECT_EQ(read.status, platform::SecretStatus::Ok);
    EXPECT_EQ(read.secret, QStringLiteral("s3cr"));
    core::setIntegratorSecretStore({});
}

TEST(CompanyCard, LogoMenuWithALogoFileThatWasDeleted)
{
    kvtest::ProgramFolderFixture program;
    openRootTables(program);
    const QString logoFile = QDir(program.programFolder()).filePath(QStringLiteral("logo.png"));
    QImage(4, 4, QImage::Format_RGB32).save(logoFile);
    ASSERT_TRUE(core::locateActiveCompany(program.data()));
    kvtest::ScriptedMessagesScope boxes;
    setField(program.data().isyeri(), "LOGO_YOLU", logoFile);
    setField(program.data().isyeri(), "LOGO_TRANSPARENT", true);
    // Choice 3 means toggling transparency when the logo is clicked.
    setField(program.data().g_ayar(), "LOGOVEYAFOTOYA_TIKLANINCA", QStringLiteral("3"));

    Tisyeri_F card(program.data());
    card.show();
    card.updateLogoMenu();
    EXPECT_TRUE(card.logoAction(QStringLiteral("LogoyuKaldr1"))->isEnabled());
    EXPECT_TRUE(card.logoAction(QStringLiteral("Transparent1"))->isChecked());
    EXPECT_TRUE(card.logoAction(QStringLiteral("Ortala1"))->isChecked());
    // Transparent1 shows the logo's own setting from LOGO_TRANSPARENT, while Transparent2 marks
    // the saved click choice 3. The two are checked for different reasons and must not be merged.
    EXPECT_TRUE(card.logoAction(QStringLiteral("Transparent2"))->isChecked());
    EXPECT_TRUE(card.logoPanelCaption()->text().isEmpty());

    // LOGO_YOLU still holds the path after this, so the menu has to look at the disk and not just
    // at whether a path is stored.
    ASSERT_TRUE(QFile::remove(logoFile));
    card.updateLogoMenu();
    EXPECT_TRUE(card.logoAction(QStringLiteral("LogoYkle1"))->isEnabled());
    // These actions need a logo that can be shown. Loading one and choosing what a click does
    // remain possible without it.
    for (const char* name : {"Ortala1", "Uzat1", "Transparent1", "LogoYolu1", "LogoyuKaldr1"})
        EXPECT_FALSE(card.logoAction(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_TRUE(card.logoAction(QStringLiteral("LogoUzerineTiklaninca1"))->isEnabled());
    EXPECT_EQ(core::logoDisplayOf(program.data()).empty, true);

    // The sub-menu is not usable without an active company; it then shows "Logo Yükle".
    core::aktif_isyerini_temizle(program.data());
    const core::LogoMenuState state = core::logoMenuState(program.data());
    EXPECT_FALSE(state.clickMenuEnabled);
    EXPECT_EQ(state.clickChoice, QStringLiteral("1"));
    EXPECT_EQ(core::logoClickAction(program.data()), core::LogoAction::Load);
    card.hide();
}

TEST(CompanyCard, ChoosingWhatALogoClickDoes)
{
    kvtest::ProgramFolderFixture program;
    openRootTables(program);
    ASSERT_TRUE(core::locateActiveCompany(program.data()));
    // Pairs each stored choice number with its action. Choice 6 is a valid setting that does
    // nothing, so None can also be the user's own wish.
    const std::vector<std::pair<int, core::LogoAction>> cases = {
        {1, core::LogoAction::Load},          {2, core::LogoAction::Remove},   {3, core::LogoAction::ToggleTransparent},
        {4, core::LogoAction::ToggleStretch}, {5, core::LogoAction::ShowPath}, {6, core::LogoAction::None}};
    for (const auto& [choice, action] : cases) {
        core::setLogoClickChoice(program.data(), choice);
        EXPECT_EQ(core::logoClickAction(program.data()), action) << choice;
    }
}

TEST(ProgressWindow, TheWatchdogHidesAFinishedRunAndTheDelayedHideWaitsForItsTimer)
{
    Tislem_F window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("İşlem Yapılıyor.. Lütfen Bekleyin!"));
    // A new window has its watchdog running while the hide timer waits for hideLater(). The test
    // calls the tick methods directly, so it never has to wait the 3000 or 600 milliseconds.
    EXPECT_FALSE(window.hideTimer()->isActive());
    EXPECT_TRUE(window.watchdog()->isActive());
    EXPECT_EQ(window.watchdog()->interval(), 3000);

    window.setMaximum(10);
    window.setPosition(8);
    window.show();
    EXPECT_TRUE(window.shownMark());
    window.watchdogTick();
    EXPECT_TRUE(window.isShown()); // still running
    // A run counts as finished one step short of the maximum: with a maximum of 10, position 8
    // keeps the window and position 9 lets the watchdog hide it.
    window.setPosition(9);
    window.watchdogTick();
    EXPECT_FALSE(window.isShown());
    EXPECT_FALSE(window.shownMark());

    // Position 1 of 10 is far from finished, so only the hide timer can be what closes the window
    // in this half.
    window.setPosition(1);
    window.show();
    ui::Progress& progress = window;
    progress.hideLater(600);
    EXPECT_TRUE(window.hideTimer()->isActive());
    EXPECT_EQ(window.hideTimer()->interval(), 600);
    window.setHideTimerTag(2); // Tag 2: the tick keeps the window
    window.hideTimerTick();
    EXPECT_TRUE(window.isShown());
    // With tag 1 the tick hides the window and also stops the timer, so it does not fire again on
    // a hidden window.
    window.setHideTimerTag(1);
    window.hideTimerTick();
    EXPECT_FALSE(window.isShown());
    EXPECT_FALSE(window.hideTimer()->isActive());
}

TEST(CompanyChooser, TheMenuCommandLoadsTheOptionsAndSeedsTheChosenCompany)
{
    kvtest::ProgramFolderFixture program;
    program.addCompany(QStringLiteral("IKINCI"), QStringLiteral("İkinci"), false);
    kvtest::ScriptedMessagesScope boxes;
    kvtest::RecordingStartupView view;
    int optionsLoaded = 0;
    core::StartupServices services;
    // Does the chooser's work without its dialog: activate the company first, then open the
    // tables, which follow the active company. A failing ASSERT_TRUE here leaves only the lambda,
    // and the test body goes on.
    services.companyChooser = [&] {
        ASSERT_TRUE(program.data().isyeri().locate(QStringLiteral("KODU"), {QStringLiteral("IKINCI")}));
        core::isyerini_aktif_yap(program.data());
        core::tablolari_isyerine_gore_ac(program.data(), program.data2());
    };
    services.loadProgramOptions = [&] { ++optionsLoaded; };
    core::Startup startup(services, view);
    // Once the chooser returns, chooseCompany() loads the options, passes the company name to the
    // view and fills the new company's lists with their starting rows.
    startup.chooseCompany();
    EXPECT_EQ(optionsLoaded, 1);
    EXPECT_EQ(view.companyName, QStringLiteral("İkinci"));
    EXPECT_EQ(program.data().c_grup().database().folder(), program.companyDatabase(QStringLiteral("IKINCI")).folder());
    // The company was added just above, so the three groups here and the nineteen units below are
    // seeded rows.
    EXPECT_EQ(program.data().c_grup().recordCount(), 3);
    db::Table& units = program.data().s_birim();
    units.open();
    EXPECT_EQ(units.recordCount(), 19);
}

TEST(CompanyChooser, TheScreenStaysOpenUntilACompanyIsChosen)
{
    kvtest::ProgramFolderFixture program;
    program.addCompany(QStringLiteral("IKINCI"), QStringLiteral("İkinci"), false);
    core::aktif_isyerini_temizle(program.data());
    kvtest::ScriptedMessagesScope boxes;
    core::ChooserEnvironment environment;
    environment.runLoop = [] { return core::LoopResult{}; };
    Tsecim_F chooser(program.data(), program.data2(), environment);
    chooser.show();
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("Uyarı"), .text = QStringLiteral("İşyeri Seçiminizi Yapmadınız!")});
    // With no active company the dialog refuses to close even through reject(), which is also the
    // path of the Escape key in a QDialog.
    chooser.reject();
    EXPECT_TRUE(chooser.isVisible());

    ASSERT_TRUE(program.data().isyeri().locate(QStringLiteral("KODU"), {QStringLiteral("IKINCI")}));
    // The highlighted isyeri row, set by locate() above, is what gets chosen. Success closes the
    // dialog as accepted, without the question that reject() led to.
    EXPECT_EQ(chooser.tamamClick().end, core::ChoiceEnd::Chosen);
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_EQ(field(program.data().aktif(), "KODU").asString(), QStringLiteral("IKINCI"));
}
