#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>

#include "../support/folder_files.h"
#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"
#include "app/program/program.h"
#include "core/data/table_walk.h"
#include "core/forms/Menu_U.h"
#include "core/startup/startup.h"
#include "maintenance/backup/disk_fullness.h"
#include "program_start.h"

// A start on a data root whose disk has less than 1 MB free warns before the first save, while
// nothing of the data has been written yet; the start then goes on.

namespace {

struct Snapshot {
    QStringList entries;
    // Shows a write into the database file that is already there.
    QDateTime rootChanged;
};

Snapshot snapshotOf(const kvtest::ProgramFolderFixture& folder)
{
    const QString root = QDir(folder.dataRoot()).filePath(QLatin1String(db::Database::kFileName));
    return {kvtest::folderContents(folder.dataRoot()), QFileInfo(root).lastModified()};
}

} // namespace

TEST(LowRoomStart, TheStartWarnsBeforeItsFirstSave)
{
    kvtest::ProgramFolderFixture folder;
    kvtest::settingsSaved(folder);
    core::tum_tablolari_kapat(folder.data(), folder.data2());
    const Snapshot before = snapshotOf(folder);

    std::optional<Snapshot> atFirstMeasure;
    maintenance::ScopedDriveMeter meter([&](const QString&) {
        // Only the first measurement counts: a later one could come after the start has begun
        // saving and would overwrite the state to compare.
        if (!atFirstMeasure)
            atFirstMeasure = snapshotOf(folder);
        // 300 * 1024 is 307200 bytes, under the 1 MB limit, and the warning shows it as "300 KB";
        // the LL keeps 100 << 30 from overflowing an int.
        return std::optional<maintenance::DriveSpace>(
            maintenance::DriveSpace{QStringLiteral("/"), 100LL << 30, 300 * 1024});
    });
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Uyarı"), .icon = ui::Icon::Warning});
    app::Program program(folder.programFolder());
    EXPECT_EQ(program.mainForm().runStartup(), core::ShowEnd::Completed) << "the start goes on after the warning";
    ASSERT_EQ(boxes->shown().size(), 1U);
    const QString text = boxes->shown()[0].message.text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Verilerinizin Bulunduğu Diskte Boş Yer Kalmadı! Yapacağınız "
                                               "Kayıtlar Kaydedilemeyebilir.\r\rDisk: /   Boş Yer: 300 KB\r\r")))
        << text.toStdString();
    // Stops here if the start never measured the disk, since the lines below dereference the
    // snapshot.
    ASSERT_TRUE(atFirstMeasure.has_value());
    EXPECT_EQ(atFirstMeasure->entries, before.entries) << "nothing made in the data root before the warning";
    EXPECT_EQ(atFirstMeasure->rootChanged, before.rootChanged) << "nothing written to its database";
}
