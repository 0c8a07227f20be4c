/*
 * Brings a program under test to a started, settled state. Settings go into the company database
 * first, then the program is built on the same folder, its start-up run and the backup window
 * waited out. Drive measurements are replaced for the whole test run by fixed figures, independent
 * of the machine's disks.
 */
#include "program_start.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "core/forms/Menu_U.h"
#include "db/database.h"
#include "db/query.h"
#include "maintenance/backup/disk_fullness.h"

namespace kvtest {

namespace {

class RoomyDisks : public ::testing::Environment {
public:
    void SetUp() override
    {
        meter_ = std::make_unique<maintenance::ScopedDriveMeter>([](const QString&) {
            return std::optional<maintenance::DriveSpace>(
                maintenance::DriveSpace{QStringLiteral("/"), 100LL << 30, 50LL << 30});
        });
    }
    void TearDown() override { meter_.reset(); }

private:
    std::unique_ptr<maintenance::ScopedDriveMeter> meter_;
};
// Initialising this pointer registers the environment before the tests run; GoogleTest owns and
// deletes it.
[[maybe_unused]] ::testing::Environment* const roomyDisks = ::testing::AddGlobalTestEnvironment(new RoomyDisks);

} // namespace

void settingsSaved(const ProgramFolderFixture& folder)
{
    db::Database company = folder.companyDatabase();
    // Emptying the table first leaves one row however often this is called.
    db::Query(company, QStringLiteral("DELETE FROM i_ayar")).exec();
    db::Query insert(company, QStringLiteral("INSERT INTO i_ayar (KPBSIMGE, ALPHA5) VALUES (?, ?)"));
    insert.addBindValue(QStringLiteral("TL"));
    insert.addBindValue(QStringLiteral("Kuruş"));
    insert.exec();
}

void automaticBackupEnded()
{
    QElapsedTimer waited;
    waited.start();
    const auto running = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("oto_ydk_F"))
                return true;
        return false;
    };
    // The window comes once the events waiting at the end of the start-up are handled.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    // Gives up silently after 60 s, so returning does not prove the window is gone.
    while (running() && waited.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // Outside a running event loop processEvents leaves deleteLater objects alive, and such a
        // window would still be found by name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void StartedProgram::SetUp()
{
    settingsSaved(folder);
    program = std::make_unique<app::Program>(folder.programFolder());
    ASSERT_EQ(program->mainForm().runStartup(), core::ShowEnd::Completed);
    automaticBackupEnded();
}

} // namespace kvtest
