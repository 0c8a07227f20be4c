// The layout file's reminder and update: the decision by the design's stamps, the question before
// an existing file is replaced, the backup of the day (one a day, the file as it was before the
// day's last update), a backup folder that is missing (made) or cannot be made (the user decides).

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../support/scripted_messages_scope.h"
#include "designs/layout_update.h"

namespace kvtest {
namespace {

using designs::Reminder;
using designs::Stamp;

TEST(LayoutFileReminder, TheFileIsStaleWhenTheDesignChangedAfterItWasMade)
{
    const QDate d1(2026, 3, 4), d2(2026, 3, 5);
    const QTime t1(10, 0, 0), t2(10, 0, 1);
    const struct {
        bool engine;
        bool exists;
        Stamp changed;
        Stamp generated;
        Reminder expected;
    } cases[] = {
        {false, true, {d2, t1}, {d1, t1}, Reminder::Nothing}, // run-time layout: no file
        {false, false, {d2, t1}, {}, Reminder::Nothing},
        {true, false, {d1, t1}, {d2, t2}, Reminder::UpdateWithoutAsking}, // missing: made at once
        {true, true, {d2, t1}, {d1, t2}, Reminder::AskToUpdate},          // changed a day later
        {true, true, {d1, t2}, {d1, t1}, Reminder::AskToUpdate},          // the same day, a second later
        {true, true, {d1, t1}, {d1, t1}, Reminder::Nothing},              // made at the very moment
        {true, true, {d1, t1}, {d1, t2}, Reminder::Nothing},
        {true, true, {d1, t2}, {d2, t1}, Reminder::Nothing}, // a later day, an earlier hour
        {true, true, {d1, t1}, {}, Reminder::AskToUpdate},   // never stamped as made
        {true, true, {}, {d1, t1}, Reminder::Nothing},       // never stamped as changed
        {true, true, {}, {}, Reminder::AskToUpdate},         // never stamped as made
    };
    int i = 0;
    for (const auto& c : cases)
        EXPECT_EQ(designs::reminderFor(c.engine, c.exists, c.changed, c.generated), c.expected) << "case " << i++;
}

class LayoutUpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        paths.templateFile = dir.filePath(QStringLiteral("fr3_fatura.fr3"));
        paths.target = dir.filePath(QStringLiteral("fr3_fatura_7.fr3"));
        paths.backupFolders = {dir.filePath(QStringLiteral("yedek/help")),
                               dir.filePath(QStringLiteral("kullanici/help"))};
        write(paths.templateFile, "template");
    }
    static void write(const QString& path, const QByteArray& content)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The update with a generator that appends the design to the fresh copy.
    designs::UpdateOutcome update(bool confirmed, const QDate& day, const QByteArray& design)
    {
        return designs::updateLayoutFile(paths, confirmed, day, [&] {
            ++generated;
            QFile f(paths.target);
            if (!f.open(QIODevice::Append))
                return false;
            f.write("+" + design);
            return true;
        });
    }
    QTemporaryDir dir;
    designs::LayoutUpdatePaths paths;
    ScriptedMessagesScope boxes;
    int generated = 0;
};

TEST_F(LayoutUpdateTest, TwoUpdatesOfADayLeaveOneBackupHoldingTheFileAsItWasBeforeTheSecond)
{
    const QDate day(2026, 12, 16);
    EXPECT_EQ(update(false, day, "a"), designs::UpdateOutcome::Updated) << "no file yet: no question";
    EXPECT_EQ(read(paths.target), QByteArray("template+a"));
    EXPECT_FALSE(QDir(paths.backupFolders[0]).exists()) << "nothing to back up";

    write(paths.target, "template+a, edited by hand");
    boxes->expectMessage(ui::Answer::Yes, {.title = "Onayla"});
    EXPECT_EQ(update(false, day, "b"), designs::UpdateOutcome::Updated);
    const QString backup = QDir(paths.backupFolders[0]).filePath(QStringLiteral("fr3_fatura_7.fr3__20261216"));
    EXPECT_EQ(read(backup), QByteArray("template+a, edited by hand")) << "the missing folder was made";
    EXPECT_EQ(read(paths.target), QByteArray("template+b")) << "always from the template, never the old file";

    EXPECT_EQ(update(true, day, "c"), designs::UpdateOutcome::Updated)
        << "after the reminder's Yes: no second question";
    EXPECT_EQ(read(backup), QByteArray("template+b"));
    EXPECT_EQ(QDir(paths.backupFolders[0]).entryList(QDir::Files).size(), 1);

    EXPECT_EQ(update(true, day.addDays(1), "d"), designs::UpdateOutcome::Updated);
    EXPECT_EQ(QDir(paths.backupFolders[0]).entryList(QDir::Files).size(), 2) << "one a day";
    EXPECT_EQ(generated, 4);
}

TEST_F(LayoutUpdateTest, AFileIsNeverReplacedWithoutItsBackupUnlessTheUserSaysSo)
{
    write(paths.target, "edited by hand");
    // Where the first backup folder should be lies a file: the next folder takes the backup.
    write(dir.filePath(QStringLiteral("yedek")), "in the way");
    EXPECT_EQ(update(true, QDate(2026, 1, 1), "x"), designs::UpdateOutcome::Updated);
    EXPECT_EQ(read(QDir(paths.backupFolders[1]).filePath(QStringLiteral("fr3_fatura_7.fr3__20260101"))),
              QByteArray("edited by hand"));

    // No folder can take it: the user decides.
    write(paths.target, "edited by hand again");
    ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("kullanici"))).removeRecursively());
    write(dir.filePath(QStringLiteral("kullanici")), "in the way too");
    const QString backupFailed =
        QStringLiteral("hedef dosya yedeklenirken hata oluştu.\r\rDosya yedeklenmeden güncellensin mi?");
    boxes->expectMessage(ui::Answer::No, {.text = backupFailed});
    EXPECT_EQ(update(true, QDate(2026, 1, 2), "y"), designs::UpdateOutcome::BackupRefused);
    EXPECT_EQ(read(paths.target), QByteArray("edited by hand again"));
    EXPECT_EQ(generated, 1);

    boxes->expectMessage(ui::Answer::Yes, {.text = backupFailed});
    EXPECT_EQ(update(true, QDate(2026, 1, 2), "y"), designs::UpdateOutcome::Updated);
    EXPECT_EQ(read(paths.target), QByteArray("template+y"));
}

TEST_F(LayoutUpdateTest, AMissingTemplateOrAnAnswerOtherThanYesChangesNothing)
{
    write(paths.target, "old");
    boxes->expectMessage(ui::Answer::No, {.title = "Onayla"});
    EXPECT_EQ(update(false, QDate(2026, 1, 1), "x"), designs::UpdateOutcome::Declined);
    boxes->expectMessage(ui::Answer::Cancel, {.title = "Onayla"});
    EXPECT_EQ(update(false, QDate(2026, 1, 1), "x"), designs::UpdateOutcome::Declined);
    QFile::remove(paths.templateFile);
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Hata Bilgi",
                          .text = QStringLiteral("kaynak dosya (") + QDir::toNativeSeparators(paths.templateFile)
                              + QStringLiteral(") bulunamadı.")});
    EXPECT_EQ(update(true, QDate(2026, 1, 1), "x"), designs::UpdateOutcome::NoTemplate);
    EXPECT_EQ(read(paths.target), QByteArray("old"));
    EXPECT_FALSE(QDir(paths.backupFolders[0]).exists());
    EXPECT_EQ(generated, 0);
}

} // namespace
} // namespace kvtest
