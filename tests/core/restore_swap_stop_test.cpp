// A restore's swap stopped by a kill at any of its steps: the next start finishes it, the one after
// starts as usual, and the data root holds the restored data whole in every company (the data
// replaced whole beside it) with no message at all. The kill is real: a child process (this test
// program running the disabled test below) runs the swap and sends itself SIGKILL at the step.
// A restore copy stopped before the restore was made ready is removed at the next start.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>

#include "../support/folder_files.h"
#include "../support/program_folder_fixture.h"
#include "../support/recording_startup_view.h"
#include "../support/scripted_messages_scope.h"
#include "core/data/table_walk.h"
#include "core/startup/restore_swap.h"
#include "core/startup/startup.h"
#include "db/query.h"
#include "db/read_only_file.h"

namespace {

const char* const kFolderVariable = "KALVEROS_SWAP_PROGRAM_FOLDER";
const char* const kStepVariable = "KALVEROS_SWAP_STOP_STEP";
const QString kRestored = QStringLiteral("DATA_YEDEKTEN_20261224_101500");
const QString kOldData = QStringLiteral("DATA_ONCEKI_20261224_101500");
const QStringList kCompanies{QStringLiteral("FIRMA1"), QStringLiteral("FIRMA2")};

QString databaseIn(const QString& folder)
{
    return QDir(folder).filePath(QLatin1String(db::Database::kFileName));
}

// Every company's marker card (CINSI of "ISARET") and the company names of the root, as one list:
// whole old data read "eski" everywhere, whole restored data "yeni".
QStringList markers(const QString& root)
{
    QStringList found = db::ReadOnlyFile(databaseIn(root)).firstColumn("SELECT ADI FROM isyeri ORDER BY KODU");
    for (const QString& code : kCompanies)
        found += db::ReadOnlyFile(databaseIn(QDir(root).filePath(code)))
                     .firstColumn("SELECT CINSI FROM stok WHERE STOKKODU = 'ISARET'");
    return found;
}

const QStringList kOldMarkers{QStringLiteral("eski"), QStringLiteral("eski"), QStringLiteral("eski"),
                              QStringLiteral("eski")};
const QStringList kNewMarkers{QStringLiteral("yeni"), QStringLiteral("yeni"), QStringLiteral("yeni"),
                              QStringLiteral("yeni")};

void mark(const QString& root, const QString& word)
{
    db::Database rootDb = db::Database::open(root);
    db::Query(rootDb, QStringLiteral("UPDATE isyeri SET ADI = '%1'").arg(word)).exec();
    for (const QString& code : kCompanies) {
        db::Database company = db::Database::open(QDir(root).filePath(code));
        db::Query(company, QStringLiteral("DELETE FROM stok WHERE STOKKODU = 'ISARET'")).exec();
        db::Query(company, QStringLiteral("INSERT INTO stok (STOKKODU, CINSI) VALUES ('ISARET', '%1')").arg(word))
            .exec();
    }
}

// Two companies marked "eski", a restored copy of them marked "yeni" beside the data root, and the
// swap file naming it; every table closed, as the program leaves them when it ends for the restore.
void prepareSwap(kvtest::ProgramFolderFixture& program)
{
    program.addCompany(kCompanies[1], QStringLiteral("İkinci"), false);
    core::tum_tablolari_kapat(program.data(), program.data2());
    mark(program.dataRoot(), QStringLiteral("eski"));
    const QDir folder(program.programFolder());
    ASSERT_TRUE(kvtest::copyFolderTree(program.dataRoot(), folder.filePath(kRestored)));
    mark(folder.filePath(kRestored), QStringLiteral("yeni"));
    ASSERT_TRUE(kvtest::writeFileBytes(folder.filePath(QStringLiteral("yedektenal.txt")),
                                       (kRestored + QLatin1Char('\n') + kOldData + QLatin1Char('\n')).toUtf8()));
}

// One start as the program makes it: the create step (the swap) and the show steps.
void start(kvtest::ProgramFolderFixture& program)
{
    core::tum_tablolari_kapat(program.data(), program.data2());
    kvtest::RecordingStartupView view;
    core::Startup startup({}, view);
    startup.formCreate(program.programFolder());
    EXPECT_EQ(startup.formShow(), core::ShowEnd::Completed);
}

struct StopCase {
    const char* name;
    core::SwapStep step;
};

void PrintTo(const StopCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoppedSwap : public ::testing::TestWithParam<StopCase> { };

} // namespace

TEST(StoppedSwapChild, DISABLED_RunsTheSwapUntilItsStep)
{
    const QString folder = qEnvironmentVariable(kFolderVariable);
    const int stop = qEnvironmentVariableIntValue(kStepVariable);
    ASSERT_FALSE(folder.isEmpty());
    core::runPendingRestoreSwap(folder, QStringLiteral("DATA"), [stop](core::SwapStep step) {
        if (static_cast<int>(step) == stop)
            std::raise(SIGKILL); // no destructor, no flush of ours runs
    });
    ADD_FAILURE() << "the swap never reached its stop";
}

TEST_P(StoppedSwap, TheNextStartFinishesItAndTheDataRootIsWholeInEveryCompany)
{
    kvtest::ProgramFolderFixture program;
    prepareSwap(program);
    const QDir folder(program.programFolder());

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kFolderVariable), program.programFolder());
    env.insert(QString::fromLatin1(kStepVariable), QString::number(static_cast<int>(GetParam().step)));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=StoppedSwapChild.DISABLED_RunsTheSwapUntilItsStep"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardOutput().toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("yedektenal_adim.txt"))))
        << "the step was written down before it was taken";

    kvtest::ScriptedMessagesScope noMessage; // any message would be a false one
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        start(program);
        EXPECT_EQ(markers(program.dataRoot()), kNewMarkers);
        EXPECT_EQ(markers(folder.filePath(kOldData)), kOldMarkers);
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(kRestored)));
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("yedektenal.txt"))));
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("yedektenal_adim.txt"))));
    }
    EXPECT_TRUE(noMessage->shown().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StoppedSwap,
    ::testing::Values(StopCase{"BeforeTheFirstRename", core::SwapStep::MoveDataAside},
                      StopCase{"BetweenTheRenames", core::SwapStep::MoveRestoredIn},
                      StopCase{"BeforeTheSwapFileIsRemoved", core::SwapStep::Finish},
                      StopCase{"BeforeTheJournalIsCleared", core::SwapStep::ClearJournal}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// The restored folder lost while the swap was stopped between its renames: the old data go back
// whole, the user is told the data did not change, and no empty data root is made in their place.
TEST(StoppedSwapState, RestoredFolderGoneBetweenTheRenamesPutsTheOldDataBack)
{
    kvtest::ProgramFolderFixture program;
    prepareSwap(program);
    const QDir folder(program.programFolder());
    ASSERT_TRUE(QDir().rename(program.dataRoot(), folder.filePath(kOldData)));
    ASSERT_TRUE(kvtest::writeFileBytes(folder.filePath(QStringLiteral("yedektenal_adim.txt")),
                                       (QStringLiteral("YEDEK_YERINE\n") + kRestored + QLatin1Char('\n') + kOldData + QLatin1Char('\n')).toUtf8()));
    ASSERT_TRUE(QDir(folder.filePath(kRestored)).removeRecursively());

    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Ok, {.text = QStringLiteral("yine değişmedi")});
    start(program);
    EXPECT_EQ(markers(program.dataRoot()), kOldMarkers);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(kOldData)));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("yedektenal_adim.txt"))));
}

// A swap stopped by a start that kept no journal is read from the folders: stopped between its
// renames (the data root gone, the old data aside) it is finished; stopped before the swap file
// went (the restored folder already the data root) only the swap file goes. Both without a
// message, the restored data whole in place, twice.
TEST(StoppedSwapState, ASwapStoppedWithoutAJournalIsReadFromTheFolders)
{
    for (const bool secondRenameDone : {false, true}) {
        SCOPED_TRACE(secondRenameDone ? "before the swap file went" : "between the renames");
        kvtest::ProgramFolderFixture program;
        prepareSwap(program);
        const QDir folder(program.programFolder());
        ASSERT_TRUE(QDir().rename(program.dataRoot(), folder.filePath(kOldData)));
        if (secondRenameDone)
            ASSERT_TRUE(QDir().rename(folder.filePath(kRestored), program.dataRoot()));

        kvtest::ScriptedMessagesScope noMessage;
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            start(program);
            EXPECT_EQ(markers(program.dataRoot()), kNewMarkers);
            EXPECT_EQ(markers(folder.filePath(kOldData)), kOldMarkers);
            EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("yedektenal.txt"))));
        }
        EXPECT_TRUE(noMessage->shown().empty());
    }
}

// The data aside and the data root's name taken by a file: the swap can neither finish nor undo,
// so the start says where the data are and stops; it makes no empty data root.
TEST(StoppedSwapState, DataThatCannotGoBackAreNeverReplacedByAnEmptyDataRoot)
{
    kvtest::ProgramFolderFixture program;
    prepareSwap(program);
    const QDir folder(program.programFolder());
    ASSERT_TRUE(QDir().rename(program.dataRoot(), folder.filePath(kOldData)));
    ASSERT_TRUE(kvtest::writeFileBytes(folder.filePath(QStringLiteral("yedektenal_adim.txt")),
                                       (QStringLiteral("YEDEK_YERINE\n") + kRestored + QLatin1Char('\n') + kOldData + QLatin1Char('\n')).toUtf8()));
    ASSERT_TRUE(QDir(folder.filePath(kRestored)).removeRecursively());
    ASSERT_TRUE(kvtest::writeFileBytes(program.dataRoot(), "bir dosya"));

    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Hata")});
    core::tum_tablolari_kapat(program.data(), program.data2());
    kvtest::RecordingStartupView view;
    core::Startup startup({}, view);
    startup.formCreate(program.programFolder());
    EXPECT_EQ(startup.formShow(), core::ShowEnd::FolderMissing);
    ASSERT_EQ(boxes->shown().size(), 1U);
    EXPECT_TRUE(boxes->shown()[0].message.text.contains(kOldData));
    EXPECT_EQ(markers(folder.filePath(kOldData)), kOldMarkers);
    EXPECT_TRUE(QFileInfo(program.dataRoot()).isFile()) << "no data root was made in its place";
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("yedektenal_adim.txt"))))
        << "the next start tries again";

    // The file moved away as the message says, the next start puts the data back.
    ASSERT_TRUE(QFile::remove(program.dataRoot()));
    boxes->reset();
    boxes->expectMessage(ui::Answer::Ok, {.text = QStringLiteral("yine değişmedi")});
    start(program);
    EXPECT_EQ(markers(program.dataRoot()), kOldMarkers);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("yedektenal_adim.txt"))));
}

// A restore stopped while it copied the backup leaves a copy no swap file names: the next start
// removes it, says so, and leaves the data root as it was; a copy the swap file names stays.
TEST(StoppedRestoreCopy, IsRemovedAtTheNextStartAndTheDataStay)
{
    kvtest::ProgramFolderFixture program;
    program.addCompany(kCompanies[1], QStringLiteral("İkinci"), false);
    core::tum_tablolari_kapat(program.data(), program.data2());
    mark(program.dataRoot(), QStringLiteral("eski"));
    const QDir folder(program.programFolder());
    const QString stopped = QStringLiteral("DATA_YEDEKTEN_20261224_090000");
    ASSERT_TRUE(folder.mkpath(stopped + QStringLiteral("/FIRMA1")));
    ASSERT_TRUE(kvtest::writeFileBytes(databaseIn(folder.filePath(stopped)), QByteArray(4096, 'x')));
    // Folders of the user's own with a like name are no copies of the restore.
    ASSERT_TRUE(folder.mkdir(QStringLiteral("DATA_YEDEKTEN_eski")));

    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Ok,
                         {.text = QStringLiteral("Yarıda Kalan Bir Geri Yükleme Kopyası (") + stopped
                              + QStringLiteral(") Silindi. Verileriniz Değiştirilmedi; Geri Yüklemeyi Yeniden "
                                               "Yapabilirsiniz.")});
    start(program);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(stopped)));
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("DATA_YEDEKTEN_eski"))).isDir());
    EXPECT_EQ(markers(program.dataRoot()), kOldMarkers);
    EXPECT_EQ(boxes->pending(), 0U);

    // The next start has nothing to say.
    boxes->reset();
    start(program);
    EXPECT_TRUE(boxes->shown().empty());
}
