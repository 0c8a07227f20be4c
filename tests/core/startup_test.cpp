/*
 * Exercises program start-up and main-window activation against throwaway program folders, from an
 * empty folder to damaged, outdated or read-only company data. A test typically prepares a fixture
 * folder, closes the tables so that start-up has to open them itself, fills StartupServices with
 * lambdas that stand in for the user or an upgrade, and then runs formShow. The returned ShowEnd,
 * the loop result, the table states and the recorded calls are then compared. formActivate is
 * tested after formShow, because it does its work once a start has completed. Core data,
 * application flags and program options are process-wide, so several tests set or reset them
 * first.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../support/program_folder_fixture.h"
#include "../support/read_only_folder.h"
#include "../support/recording_startup_view.h"
#include "../support/scripted_messages_scope.h"
#include "core/catalogue/catalogue.h"
#include "core/data/active_company.h"
#include "core/data/table_walk.h"
#include "core/data/template_folder.h"
#include "core/helpers/report_settings.h"
#include "core/settings/program_options.h"
#include "core/settings/option_loader.h"
#include "core/settings/state_words_global.h"
#include "core/startup/automatic_backup.h"
#include "core/startup/globals.h"
#include "core/startup/startup.h"
#include "db/errors.h"
#include "maintenance/repair/automatic_repair.h"
#include "ui/destructive_question.h"

using core::UpgradeStep;
namespace tag = core::catalogue::DatasetTag;

namespace {

// Leaves out both the data root and the company, so start-up has to make them itself. Tests that
// need a ready company use the fixture's default options instead.
kvtest::ProgramFolderFixture::Options emptyProgramFolder()
{
    kvtest::ProgramFolderFixture::Options options;
    options.dataRoot = false;
    options.company = false;
    return options;
}

// The company card as a user fills it: code and name, saved (the post makes its folder from the
// template).
std::function<void(bool)> cardThatSaves(const QString& code)
{
    // The card relies on start-up having put isyeri into Insert state before calling it; the state
    // is checked because the fields could otherwise land in an existing row. The bool argument
    // plays no part here.
    return [code](bool) {
        db::Table& isyeri = core::Data().isyeri();
        EXPECT_EQ(isyeri.state(), db::DataSetState::Insert);
        isyeri.fieldByName(QStringLiteral("KODU")).setAsString(code);
        isyeri.fieldByName(QStringLiteral("ADI")).setAsString(QStringLiteral("İlk İşyeri"));
        isyeri.post();
    };
}

// Checks both directions at once: a table tagged RootOpen or CompanyOpen must be active, and a
// table with another tag must be closed. A table left open by mistake therefore fails as surely as
// one that was not opened.
void expectEveryTableOpenByItsTag(kvtest::ProgramFolderFixture& program)
{
    // The casts give both modules the common base type, which the braced list needs to hold two
    // different classes.
    for (core::DataModule* module :
         {static_cast<core::DataModule*>(&program.data()), static_cast<core::DataModule*>(&program.data2())})
        for (const db::Table* view : module->tables())
            EXPECT_EQ(view->isActive(), view->tag() == tag::RootOpen || view->tag() == tag::CompanyOpen)
                << view->name().toStdString();
}

// Changes one field of the current row and posts it at once, so the table must be open and
// positioned on the row to change.
void setField(db::Table& table, const char* field, const QVariant& value)
{
    // A table already in edit or insert state keeps its pending changes; they are posted together
    // with this field.
    if (!table.isEditing())
        table.edit();
    table.fieldByName(QLatin1String(field)).setValue(value);
    table.post();
}

// Fetches the catalogue's own definition of a column, so a test can put a removed column back
// exactly as the program expects it. Both names must exist in the catalogue, since the lookup
// results are dereferenced directly.
db::ColumnDef catalogueColumn(const char* table, const char* column)
{
    return *core::catalogue::findColumn(*core::catalogue::findTable(QLatin1String(table)), QLatin1String(column));
}

} // namespace

// Follows a first start from nothing to a usable company: formCreate, then formShow with the card
// saved as FIRMA1, then the first formActivate, and finally a reload of the options as a later
// start would do it.
TEST(Startup, FirstStartOnAnEmptyProgramFolderMakesTheDataRootAndTheFirstCompany)
{
    kvtest::ProgramFolderFixture program(emptyProgramFolder());
    kvtest::ScriptedMessagesScope boxes;
    kvtest::RecordingStartupView view;
    int settingsOpened = 0;
    core::StartupServices services;
    services.companyCard = cardThatSaves(QStringLiteral("FIRMA1"));
    services.companySettings = [&](core::InvoiceSettingsPage) {
        // The flag has to be on while the settings page is open during start-up; further down the
        // test checks that it is off again once formShow has returned.
        EXPECT_TRUE(platform::appState().flag(core::isyeri_ayarlari_zorunlu));
        ++settingsOpened;
    };
    // The program options of the new company are loaded in this run (as a restart would load them),
    // not only after the next start.
    QStringList optionsLoadedFrom;
    // Notes which folder the options come from before running the real loader, because the note
    // alone could not show that the right company was read.
    services.loadProgramOptions = [&] {
        optionsLoadedFrom << core::Data2().prg_ayar().database().folder();
        core::prg_ayar_tablosunu_degiskenlerine_ata_ve_kapat();
    };
    // Program options outlive a single test, so they are blanked here. Without this, values loaded
    // by an earlier test could make the decimal note look right even if this start loaded nothing.
    core::ProgramOptions unloaded = core::programOptions();
    unloaded.spreadsheet.decimals = 0;
    unloaded.spreadsheet.separator.clear();
    core::setProgramOptions(unloaded);
    core::Startup startup(services, view);
    startup.formCreate(program.programFolder());

    EXPECT_EQ(startup.formShow(), core::ShowEnd::Completed);
    ASSERT_FALSE(optionsLoadedFrom.isEmpty());
    // The first load must already read the new company's folder; a load before the company became
    // active would show another folder here.
    EXPECT_EQ(optionsLoadedFrom.front(), program.companyDatabase(QStringLiteral("FIRMA1")).folder());
    const std::optional<QString> noteOfThisRun = core::reportSheetOptions(QStringLiteral("x")).decimalNote;
    // An empty separator and 0 decimals are the blanked values set above, so a note equal to this
    // one would mean that the options were not loaded in this run.
    EXPECT_NE(noteOfThisRun, std::optional<QString>(ui::decimalNoteText(QString(), 0)));

    // The data root holds the root tables only, the company folder the company tables only.
    const QStringList rootTables = program.rootDatabase().tables();
    // The exact count catches a company table that slips into the data root, even one the name
    // checks below do not mention.
    EXPECT_EQ(rootTables.size(), 7) << rootTables.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(rootTables.contains(QStringLiteral("isyeri")));
    EXPECT_FALSE(rootTables.contains(QStringLiteral("stok")));
    const QStringList companyTables = program.companyDatabase(QStringLiteral("FIRMA1")).tables();
    EXPECT_TRUE(companyTables.contains(QStringLiteral("stok")));
    EXPECT_FALSE(companyTables.contains(QStringLiteral("isyeri")));

    // The one company became active; every table is open by its folder rule.
    EXPECT_EQ(core::activeCompanyCode(program.data()), QStringLiteral("FIRMA1"));
    // Being open is not enough: the table must be bound to the company's folder, since a table
    // opened from the wrong folder would also be active.
    EXPECT_EQ(program.data().i_ayar().database().folder(), program.companyDatabase(QStringLiteral("FIRMA1")).folder());
    expectEveryTableOpenByItsTag(program);
    EXPECT_EQ(startup.loopResult().end, core::LoopEnd::Opened);
    // One pass means the tables made from the template opened straight away, with no upgrade step
    // in between.
    EXPECT_EQ(startup.loopResult().passes, 1);

    // First-setup company settings, then once more by the repair while the symbols are empty.
    EXPECT_EQ(settingsOpened, 2);
    EXPECT_FALSE(platform::appState().flag(core::isyeri_ayarlari_zorunlu));
    EXPECT_TRUE(QFileInfo::exists(QDir(program.dataRoot()).filePath(QStringLiteral("fatstate.ini"))));
    EXPECT_EQ(core::hesap_kelimeleri().word(1), QStringLiteral("Açık"));
    EXPECT_EQ(view.caption, QStringLiteral(" VORKANTIS KALVEROS PROGRAMI v5.01"));
    EXPECT_EQ(view.companyName, QStringLiteral("İlk İşyeri"));
    EXPECT_EQ(platform::appState().value(core::calisilan_isyeri_adi), QStringLiteral("İlk İşyeri"));
    EXPECT_FALSE(platform::appState().flag(core::acilis_devam_ediyor));
    EXPECT_TRUE(startup.started());

    // The first activation makes the settings row and seeds the code lists.
    startup.formActivate();
    // The row read here exists because of the formActivate call just above; the assertion on
    // isEmpty guards the field checks that follow.
    db::Table& settings = program.data().g_ayar();
    ASSERT_FALSE(settings.isEmpty());
    const QString backups = QDir(program.programFolder()).filePath(QStringLiteral("backups"));
    // The stored path uses the platform's separators, so the expected path is converted before
    // comparing.
    EXPECT_EQ(settings.fieldByName(QStringLiteral("YEDEKLENECEKDIZIN")).asString(), QDir::toNativeSeparators(backups));
    EXPECT_TRUE(QFileInfo(backups).isDir());
    EXPECT_TRUE(settings.fieldByName(QStringLiteral("OTOMATIKYEDEKLEME_AKTIF")).asBoolean());
    EXPECT_EQ(settings.fieldByName(QStringLiteral("YEDEKLEMEARALIGI")).asInteger(), 1);
    EXPECT_TRUE(settings.fieldByName(QStringLiteral("AYNITARIHLIYEDEKTEUYAR")).asBoolean());
    EXPECT_TRUE(settings.fieldByName(QStringLiteral("TUMUNUYEDEKLE")).asBoolean());
    EXPECT_EQ(settings.fieldByName(QStringLiteral("ALPHA2")).asString(), QStringLiteral("v5.01"));
    EXPECT_EQ(program.data().c_grup().recordCount(), 3);
    // The unit list is opened by the test itself before its rows are counted, unlike c_grup, which
    // is read as activation left it.
    program.data().s_birim().open();
    EXPECT_EQ(program.data().s_birim().recordCount(), 19);
    // This is the mark that the code lists have been seeded for the company; while it is on, later
    // activations leave the lists alone.
    EXPECT_TRUE(program.data().i_ayar().fieldByName(QStringLiteral("LOGICAL35")).asBoolean());

    // What the next start reads gives the same note.
    core::Data2().prg_ayar().close();
    core::prg_ayar_tablosunu_degiskenlerine_ata_ve_kapat();
    EXPECT_EQ(noteOfThisRun, core::reportSheetOptions(QStringLiteral("x")).decimalNote);
}

// Covers a user who closes the first company card without saving: start-up ends with NoCompany and
// must leave neither a half-made company row nor an open company table.
TEST(Startup, WithoutASavedFirstCompanyNoCompanyTableIsOpened)
{
    kvtest::ProgramFolderFixture program(emptyProgramFolder());
    kvtest::ScriptedMessagesScope boxes;
    kvtest::RecordingStartupView view;
    core::StartupServices services;
    services.companyCard = [](bool) {}; // closed without saving
    core::Startup startup(services, view);
    startup.formCreate(program.programFolder());

    EXPECT_EQ(startup.formShow(), core::ShowEnd::NoCompany);
    // The insert that was prepared for the card must be abandoned; a row still pending could be
    // posted by later code and create a company without a code.
    EXPECT_FALSE(program.data().isyeri().isEditing());
    EXPECT_EQ(program.data().isyeri().recordCount(), 0);
    EXPECT_FALSE(program.data().i_ayar().isActive());
    EXPECT_FALSE(program.data().stok().isActive());
    EXPECT_FALSE(startup.started());
    startup.formActivate(); // nothing to do before a completed start
    EXPECT_FALSE(program.data().g_ayar().isActive());
}

// A company exists but none is marked active. Start-up must ask the chooser, or stop if there is
// none, and must not fall back to opening company tables in the data root.
TEST(Startup, CompaniesWithoutAnActiveOneGoThroughTheChooserNeverTheDataRoot)
{
    kvtest::ProgramFolderFixture program;
    // An empty KODU in aktif means that no company is active. It is written while the table is
    // still open, before the tables are closed for the start.
    setField(program.data().aktif(), "KODU", QString());
    core::tum_tablolari_kapat(program.data(), program.data2());
    kvtest::ScriptedMessagesScope boxes;
    kvtest::RecordingStartupView view;

    {
        // Empty services give no chooser, so this start has to stop. The block ends the object
        // before a second Startup runs on the same folder.
        core::Startup withoutChooser({}, view);
        EXPECT_EQ(withoutChooser.formShow(), core::ShowEnd::NoCompany);
        EXPECT_FALSE(program.data().i_ayar().isActive());
        // The table need not be open for this check: what counts is that its database was not
        // pointed at the data root.
        EXPECT_NE(program.data2().prg_ayar().database().folder(), program.rootDatabase().folder());
    }

    int chosen = 0;
    core::StartupServices services;
    // Does what a user does in the chooser: first move isyeri to the wanted row, then make the
    // current row the active company. The order matters, because the activation is given the
    // module and no code.
    services.companyChooser = [&] {
        ++chosen;
        ASSERT_TRUE(program.data().isyeri().locate(QStringLiteral("KODU"), {QStringLiteral("FIRMA1")}));
        core::isyerini_aktif_yap(program.data());
    };
    core::Startup startup(services, view);
    EXPECT_EQ(startup.formShow(), core::ShowEnd::Completed);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(program.data().stok().database().folder(), program.companyDatabase().folder());
}

// Two tables lack a column. Each failed opening asks for one upgrade step, and the opening loop
// then starts another pass.
TEST(Startup, AnOlderCompanyIsUpgradedStepByStepUntilItsTablesOpen)
{
    kvtest::ProgramFolderFixture program;
    const db::Database company = program.companyDatabase();
    kvtest::ProgramFolderFixture::removeColumn(company, QStringLiteral("c_hrkt"), QStringLiteral("CEKSENETNO"));
    kvtest::ProgramFolderFixture::removeColumn(company, QStringLiteral("stok"), QStringLiteral("BIRIM2"));
    core::tum_tablolari_kapat(program.data(), program.data2());

    kvtest::ScriptedMessagesScope boxes;
    kvtest::RecordingStartupView view;
    std::vector<UpgradeStep> steps;
    core::StartupServices services;
    // Each step restores just the column it stands for, so the next pass gets past that table and
    // stops at the following one.
    services.upgradeStep = [&](UpgradeStep step) {
        steps.push_back(step);
        // addColumn needs a non-const object, and company is const, hence the local copy.
        db::Database target = company;
        if (step == UpgradeStep::Stok305) {
            // The table must be closed before its step runs, because the step changes the
            // structure of that table.
            EXPECT_FALSE(program.data().stok().isActive());
            target.addColumn(QStringLiteral("stok"), catalogueColumn("stok", "BIRIM2"));
        } else if (step == UpgradeStep::CHrkt305) {
            EXPECT_FALSE(program.data().c_hrkt().isActive());
            target.addColumn(QStringLiteral("c_hrkt"), catalogueColumn("c_hrkt", "CEKSENETNO"));
        }
    };
    core::Startup startup(services, view);
    EXPECT_EQ(startup.formShow(), core::ShowEnd::Completed);
    // The columns were removed from c_hrkt first and stok second, yet the steps come the other way
    // round: the order follows the opening of the tables, not the order of the damage.
    EXPECT_EQ(steps, (std::vector<UpgradeStep>{UpgradeStep::Stok305, UpgradeStep::CHrkt305}));
    // Pass 1 stops at stok, pass 2 at c_hrkt, and pass 3 opens everything: two steps plus the
    // final clean pass make 3.
    EXPECT_EQ(startup.loopResult().passes, 3);
    EXPECT_FALSE(startup.loopResult().code);
    expectEveryTableOpenByItsTag(program);
}

// Guards against an endless loop when an upgrade step changes nothing. The loop gives up with a
// code and a message, but the start still counts as completed.
TEST(Startup, AStepThatNeverHelpsEndsWithItsCodeAfterNinePassesAndStartUpGoesOn)
{
    kvtest::ProgramFolderFixture program;
    kvtest::ProgramFolderFixture::removeColumn(program.companyDatabase(), QStringLiteral("c_hrkt"),
                                               QStringLiteral("CEKSENETNO"));
    core::tum_tablolari_kapat(program.data(), program.data2());

    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = QString(),
         .text = QStringLiteral("HATA KODU:6543 - Güncellemeye devam etmek için; PROGRAMI KAPATIP AÇINIZ..")});
    kvtest::RecordingStartupView view;
    std::vector<UpgradeStep> steps;
    core::StartupServices services;
    // Records the request and repairs nothing, so every pass meets the same missing column.
    services.upgradeStep = [&](UpgradeStep step) { steps.push_back(step); };
    core::Startup startup(services, view);
    EXPECT_EQ(startup.formShow(), core::ShowEnd::Completed);
    // Nine equal entries show both the limit and that the loop stays with the table that fails
    // instead of moving on to others.
    EXPECT_EQ(steps, std::vector<UpgradeStep>(9, UpgradeStep::CHrkt305));
    EXPECT_EQ(startup.loopResult().code, 6543);
    EXPECT_TRUE(startup.started());
    EXPECT_TRUE(program.data().stok().isActive()); // before the failing view
    EXPECT_FALSE(program.data().c_hrkt().isActive());
}

// The upgrade hook is left unset, so the need for a step becomes an exception that is handed to
// applicationError, and formShow ends with Failed.
TEST(Startup, WithoutAnUpgradeRunnerAFolderThatNeedsOneStopsTheStartUp)
{
    kvtest::ProgramFolderFixture program;
    kvtest::ProgramFolderFixture::removeColumn(program.companyDatabase(), QStringLiteral("stok"),
                                               QStringLiteral("BIRIM2"));
    core::tum_tablolari_kapat(program.data(), program.data2());
    kvtest::ScriptedMessagesScope boxes;
    kvtest::RecordingStartupView view;
    QStringList errors;
    core::StartupServices services;
    services.applicationError = [&](const std::exception& e) { errors << QString::fromUtf8(e.what()); };
    core::Startup startup(services, view);
    EXPECT_EQ(startup.formShow(), core::ShowEnd::Failed);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_FALSE(startup.started());
    // After a completed start this flag is off; a failed start leaves it on, so code that looks at
    // it still sees start-up as unfinished.
    EXPECT_TRUE(platform::appState().flag(core::acilis_devam_ediyor));
}

// Without the template folder no table is made or opened: the start-up stops at once at the
// database-error form (the default hook: one error box), which names the folder; no other box
// (no repair message, no "Operation aborted").
TEST(Startup, AMissingTemplateStopsTheStartUpAtTheDatabaseErrorForm)
{
    kvtest::ProgramFolderFixture program;
    ASSERT_TRUE(QDir(program.templateFolder()).removeRecursively());
    core::tum_tablolari_kapat(program.data(), program.data2());
    kvtest::ScriptedMessagesScope boxes;
    // Title and icon are fixed here; the text is checked below by the folder it contains, so its
    // wording may change without breaking the test.
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("VERİTABANINIZ AÇILIRKEN HATA OLUŞTU"), .icon = ui::Icon::Error});
    kvtest::RecordingStartupView view;
    core::Startup startup({}, view);
    EXPECT_EQ(startup.formShow(), core::ShowEnd::TemplateMissing);
    // An assertion rather than an expectation, because the next check reads element 0 and needs it
    // to exist.
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_TRUE(boxes->shown()[0].message.text.contains(QDir::toNativeSeparators(program.templateFolder())))
        << boxes->shown()[0].message.text.toStdString();
    EXPECT_FALSE(program.data().aktif().isActive());
    EXPECT_FALSE(program.data().stok().isActive());
    EXPECT_FALSE(startup.started());
    // A start that stops this early must not leave automatic repair in its quiet mode, since the
    // flag is shared by the whole application.
    EXPECT_FALSE(platform::appState().flag(maintenance::otomatik_duzeltme_sessiz));
}

// The company is still listed and active while its folder is gone. Start-up must name the folder
// and stop, rather than make an empty one in its place.
TEST(Startup, AMissingCompanyFolderIsReportedAndStopsTheStartUp)
{
    kvtest::ProgramFolderFixture program;
    // The tables are closed before the folder is removed, so that the start has to open them from
    // disk again.
    core::tum_tablolari_kapat(program.data(), program.data2());
    ASSERT_TRUE(QDir(program.companyFolder()).removeRecursively());
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("Hata"),
                          .text = QStringLiteral("Programın Çalışması İçin Gerekli ")
                              + QDir::toNativeSeparators(program.companyFolder())
                              + QStringLiteral(" Dizini Bulunamıyor!"),
                          .icon = ui::Icon::Error});
    kvtest::RecordingStartupView view;
    core::Startup startup({}, view);
    EXPECT_EQ(startup.formShow(), core::ShowEnd::FolderMissing);
    EXPECT_FALSE(program.data().stok().isActive());
}

// A folder that can be read but not written must be noticed before the company tables open, and
// the message must tell the user which folder it is.
TEST(Startup, AReadOnlyCompanyFolderStopsTheStartUpWithAClearMessage)
{
    kvtest::ProgramFolderFixture program;
    core::tum_tablolari_kapat(program.data(), program.data2());
    // Made after the fixture has finished writing the company, and kept in scope until the start
    // has been checked. As the later local, it is destroyed before the fixture.
    kvtest::ReadOnlyFolder readOnly(program.companyFolder());
    // Not every machine can make such a folder; skipping keeps this from looking like a failure of
    // the start-up code.
    if (!readOnly.ok())
        GTEST_SKIP() << "no read-only mount on this machine";
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("Hata"),
                          .text = QStringLiteral("Verilerinizin Bulunduğu ")
                              + QDir::toNativeSeparators(program.companyFolder())
                              + QStringLiteral(" Klasörüne Yazılamıyor!\r\rKlasör ya da içindeki veri "
                                               "tabanı salt okunur, yazma izniniz yok ya da disk "
                                               "yalnızca okunabilir durumda. Programı kullanabilmek "
                                               "için bu klasöre yazma izni veriniz ya da verilerinizi "
                                               "yazılabilir bir yere taşıyınız."),
                          .icon = ui::Icon::Error});
    kvtest::RecordingStartupView view;
    core::Startup startup({}, view);
    EXPECT_EQ(startup.formShow(), core::ShowEnd::FolderReadOnly);
    EXPECT_FALSE(program.data().stok().isActive());
    EXPECT_FALSE(startup.started());
}

namespace {

// Answers every box with one answer and notes whether "Hayır" was its default button.
class QuestionRecorder : public ui::Messages {
public:
    // While the object lives it takes the place of the message handler, so a test can limit it to
    // one block and answer the boxes of that block alone.
    explicit QuestionRecorder(ui::Answer answer) : answer_(answer), installer_(*this) { }
    ui::Answer show(const ui::Message& message) override
    {
        titles << message.title;
        // The state is read inside show because it describes the box being shown at this moment;
        // asked after the answer, it would no longer belong to this box.
        defaultNo << ui::destructiveQuestionShowing();
        return answer_;
    }
    // Requests for text or a file name get no value, as if the user had cancelled them.
    std::optional<QString> input(const ui::InputRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const ui::SaveFileRequest&) override { return std::nullopt; }
    QStringList titles;
    // Filled in step with titles, so the same index in both lists refers to the same box.
    QList<bool> defaultNo;

private:
    ui::Answer answer_;
    // Declared last on purpose: the constructor hands over *this, and by then the lists and the
    // answer are already built. Members are destroyed in reverse order, so the installer goes
    // before the data that show uses.
    ui::MessagesInstaller installer_;
};

} // namespace

// After a normal start, the active company is deleted from the card. The program must close that
// company's tables, ask for another company and load its options, all within the one companyCard
// call.
TEST(Startup, DeletingTheActiveCompanyLeavesNothingOnItAndOpensTheChooserAtOnce)
{
    kvtest::ProgramFolderFixture program;
    program.addCompany(QStringLiteral("IKINCI"), QStringLiteral("İkinci"), false);
    core::tum_tablolari_kapat(program.data(), program.data2());
    kvtest::ScriptedMessagesScope boxes;
    kvtest::RecordingStartupView view;
    QStringList calls;
    bool deletionDefaultedToNo = false;
    core::StartupServices services;
    // An exception reported during the switch fails the test, even if the end state looks right.
    services.applicationError = [&](const std::exception& e) { ADD_FAILURE() << e.what(); };
    services.companyCard = [&](bool) {
        // The user deletes the active company on the card and answers Yes.
        calls << QStringLiteral("card");
        ASSERT_TRUE(core::locateActiveCompany(core::Data()));
        // Lives until the card lambda returns, so the Yes answer applies to the deletion and not
        // to boxes shown later by the chooser or start-up.
        QuestionRecorder yes(ui::Answer::Yes);
        core::Data().isyeri().remove();
        ASSERT_EQ(yes.titles, QStringList{QStringLiteral("Dikkat")});
        // value(0) gives false on an empty list, so a question that was not recorded ends as a
        // failed check instead of an invalid access.
        deletionDefaultedToNo = yes.defaultNo.value(0); // the question defaults to "Hayır"
    };
    services.companyChooser = [&] {
        calls << QStringLiteral("chooser");
        // Checked inside the chooser because this is the critical moment: the old company is gone
        // and the new one is not chosen yet.
        EXPECT_FALSE(core::Data().stok().isActive()) << "no company table is left open on the deleted company";
        EXPECT_TRUE(core::Data().isyeri().isActive());
        ASSERT_TRUE(core::Data().isyeri().locate(QStringLiteral("KODU"), {QStringLiteral("IKINCI")}));
        core::isyerini_aktif_yap(core::Data());
    };
    services.loadProgramOptions = [&] { calls << QStringLiteral("options"); };
    core::Startup startup(services, view);
    ASSERT_EQ(startup.formShow(), core::ShowEnd::Completed);
    // formShow already uses some of the same hooks; clearing the list leaves just the calls caused
    // by companyCard.
    calls.clear();
    startup.companyCard();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("card"), QStringLiteral("chooser"), QStringLiteral("options")}));
    EXPECT_EQ(core::activeCompanyCode(program.data()), QStringLiteral("IKINCI"));
    EXPECT_TRUE(deletionDefaultedToNo);
}

// Runs formActivate repeatedly on one started program and changes settings in between, comparing
// which hooks are called and in what order.
TEST(Startup, ActivationStepsRunInTheirOrderAtEveryActivation)
{
    kvtest::ProgramFolderFixture program;
    core::tum_tablolari_kapat(program.data(), program.data2());
    kvtest::ScriptedMessagesScope boxes;
    kvtest::RecordingStartupView view;
    QStringList calls;
    core::StartupServices services;
    services.automaticBackup = [&] { calls << QStringLiteral("backup"); };
    services.dailyRatePrompt = [&] { calls << QStringLiteral("rates"); };
    services.login = [&] {
        calls << QStringLiteral("login");
        // The exception must neither leave formActivate nor reach applicationError, whose hook
        // below would fail the test.
        throw db::Error(QStringLiteral("login failed")); // swallowed
    };
    services.applicationError = [&](const std::exception& e) { ADD_FAILURE() << e.what(); };
    core::Startup startup(services, view);
    // A fixed date keeps the backup interval independent of the day on which the test runs.
    startup.setToday([] { return QDate(2025, 3, 10); });
    ASSERT_EQ(startup.formShow(), core::ShowEnd::Completed);
    db::Table& settings = program.data().g_ayar();
    startup.formActivate(); // makes the settings row: backup on, every day, never taken yet
    EXPECT_EQ(calls, (QStringList{QStringLiteral("backup"), QStringLiteral("rates")}));

    // "Program açılışında" (0): once in the run, not at every activation.
    calls.clear();
    // With interval 0 the backup is due once per run. The first activation above has already
    // offered it, so the two activations that follow bring up just the rate prompt.
    setField(settings, "YEDEKLEMEARALIGI", 0);
    startup.formActivate();
    startup.formActivate();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("rates"), QStringLiteral("rates")}));

    // Login at start on, nobody logged in: no rate prompt, the login (its failure swallowed).
    calls.clear();
    setField(settings, "PWD", QStringLiteral("yonetici-parolasi")); // login needs a password
    setField(settings, "ACILISTA_SIFRELEMEAKTIF", true);
    setField(program.data().i_ayar(), "LOGICAL4", true);
    const int maximisedBefore = view.maximised; // a new settings row has LOGICAL4 on already
    startup.formActivate();
    EXPECT_EQ(calls, QStringList{QStringLiteral("login")});
    // Compared with the earlier count, because former activations may already have maximised the
    // window; the current one must add exactly 1.
    EXPECT_EQ(view.maximised, maximisedBefore + 1);
    view.loggedIn = true;
    calls.clear();
    startup.formActivate();
    // With a user logged in, neither the login nor the rate prompt appears at this activation.
    EXPECT_TRUE(calls.isEmpty());

    // An older version stamp is replaced.
    setField(settings, "ALPHA2", QStringLiteral("v5.00"));
    startup.formActivate();
    EXPECT_EQ(settings.fieldByName(QStringLiteral("ALPHA2")).asString(), QStringLiteral("v5.01"));
}

// A backup that did not store its date stays due, but the activation that closing its own window
// causes does not open the window again; the next one does.
TEST(Startup, TheBackupWindowsOwnClosingDoesNotStartAnotherBackup)
{
    kvtest::ProgramFolderFixture program;
    core::tum_tablolari_kapat(program.data(), program.data2());
    kvtest::ScriptedMessagesScope boxes;
    kvtest::RecordingStartupView view;
    int backups = 0;
    core::StartupServices services;
    // Counts the call and stores no date, so the settings still say that no backup has been taken
    // and it remains due.
    services.automaticBackup = [&] { ++backups; }; // the backup fails: no date stored
    core::Startup startup(services, view);
    startup.setToday([] { return QDate(2025, 3, 10); });
    ASSERT_EQ(startup.formShow(), core::ShowEnd::Completed);
    startup.formActivate();
    EXPECT_EQ(backups, 1);
    startup.formActivate(); // the window closed
    EXPECT_EQ(backups, 1);
    startup.formActivate(); // another screen closed later
    EXPECT_EQ(backups, 2);
}

// Seeding depends on two things: the company's LOGICAL35 mark and whether the single list is
// empty. The first half tests the mark, the second half the check for each list.
TEST(Startup, DefaultCodeListsAreSeededOncePerCompany)
{
    kvtest::ProgramFolderFixture program;
    // Set while i_ayar is still open; the start then finds a company marked as seeded although its
    // lists are empty.
    setField(program.data().i_ayar(), "LOGICAL35", true);
    core::tum_tablolari_kapat(program.data(), program.data2());
    kvtest::ScriptedMessagesScope boxes;
    kvtest::RecordingStartupView view;
    core::Startup startup({}, view);
    ASSERT_EQ(startup.formShow(), core::ShowEnd::Completed);
    startup.formActivate();
    EXPECT_EQ(program.data().c_grup().recordCount(), 0);

    // Taking the mark away lets the next activation seed again. c_grup then holds the user's one
    // row and stays at 1, while the empty s_birim receives its 19 rows.
    setField(program.data().i_ayar(), "LOGICAL35", false);
    db::Table& groups = program.data().c_grup();
    groups.append();
    groups.fieldByName(QStringLiteral("GRUPADI")).setAsString(QStringLiteral("BAYİ"));
    groups.post();
    startup.formActivate();
    EXPECT_EQ(groups.recordCount(), 1); // a table with rows gets nothing
    program.data().s_birim().open();
    EXPECT_EQ(program.data().s_birim().recordCount(), 19);
    // Moves to the first row explicitly, so the code read below does not depend on where seeding
    // or opening left the cursor.
    program.data().s_birim().first();
    EXPECT_EQ(program.data().s_birim().fieldByName(QStringLiteral("ALPHA3")).asString(), QStringLiteral("C62"));
    EXPECT_TRUE(program.data().i_ayar().fieldByName(QStringLiteral("LOGICAL35")).asBoolean());
}

TEST(Startup, AutomaticBackupIsDueByItsInterval)
{
    const QDate today(2025, 3, 10);
    // One row of the table: the backup switch, the last backup date, the interval in days, whether
    // a backup was already offered in this run, and the expected answer.
    struct Case {
        bool on;
        QDate last;
        int interval;
        bool offered;
        bool due;
    };
    // With interval 7, a backup 6 days old is not due and one 7 days old is, even if already
    // offered. A missing date is due at once, and a date 2 days ahead is not. Interval 0 ignores
    // the date and looks at the offer instead.
    const std::vector<Case> cases = {
        {false, {}, 1, false, false},
        {true, {}, 1, false, true},
        {true, today, 1, false, false},
        {true, today.addDays(-1), 1, false, true},
        {true, today.addDays(-6), 7, false, false},
        {true, today.addDays(-7), 7, true, true},
        {true, today, 0, false, true}, // at program start ...
        {true, today, 0, true, false}, // ... once in the run
        {true, today.addDays(2), 1, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::automaticBackupDue(c.on, c.last, c.interval, today, c.offered), c.due)
            << c.interval << " " << c.last.toString().toStdString();
}

// Two files left in the program folder are dealt with by the next start: a restore request that
// cannot be carried out, and a new updater program.
TEST(Startup, PendingRestoreAndUpdaterFileAreHandledAtStart)
{
    kvtest::ProgramFolderFixture program;
    core::tum_tablolari_kapat(program.data(), program.data2());
    const QDir folder(program.programFolder());
    {
        // The inner block closes both files at its end, so their contents are written out before
        // start-up reads or moves them.
        QFile swap(folder.filePath(QStringLiteral("yedektenal.txt")));
        ASSERT_TRUE(swap.open(QIODevice::WriteOnly));
        // The first name leads out of the program folder. The test expects one message and an
        // unchanged data root, not a swap.
        swap.write("../baska\nDATA_eski\n");
        QFile updater(folder.filePath(QStringLiteral("exe_guncelle.exe")));
        ASSERT_TRUE(updater.open(QIODevice::WriteOnly));
        updater.write("yeni");
    }
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Ok, {.title = QString(), .text = QStringLiteral("data yine değişmedi")});
    kvtest::RecordingStartupView view;
    core::Startup startup({}, view);
    startup.formCreate(program.programFolder());
    // Both the folder the program works with and the folder on disk are checked, since either
    // could have changed without the other.
    EXPECT_EQ(core::programFolders().data_klasoru, program.dataRoot());
    EXPECT_TRUE(QFileInfo(program.dataRoot()).isDir());
    ASSERT_EQ(startup.formShow(), core::ShowEnd::Completed);
    // The pair of checks shows a move: the file is gone from the program folder and present under
    // Help.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("exe_guncelle.exe"))));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("Help/exe_guncelle.exe"))));
}
