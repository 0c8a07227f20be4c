/*
 * Exercises a named lock file that admits one holder at a time. The tests build
 * platform::SingleInstance objects for one name and folder and check that acquire() succeeds for
 * the first, fails for a rival while the first lives, and works again once it is destroyed.
 * Leftover files must not block, and without a folder argument the lock goes to the user's runtime
 * location.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/single_instance.h"

TEST(SingleInstance, SecondHolderIsRefusedUntilTheFirstEnds)
{
    // Declared before the holders, so it is destroyed after them and the folder outlives their
    // locks.
    QTemporaryDir tmp;
    auto first = std::make_unique<platform::SingleInstance>(QStringLiteral("QX1"), tmp.path());
    ASSERT_TRUE(first->acquire());
    EXPECT_TRUE(QFile::exists(first->lockFilePath()));

    platform::SingleInstance second(QStringLiteral("QX1"), tmp.path());
    EXPECT_FALSE(second.acquire());

    // Destruction alone gives the lock up; the object refused above then succeeds on a retry.
    first.reset();
    EXPECT_TRUE(second.acquire());
}

TEST(SingleInstance, AnEmptyOrUnreadableLockFileLeftBehindDoesNotBlock)
{
    for (const bool unreadable : {false, true}) {
        SCOPED_TRACE(unreadable ? "unreadable" : "empty");
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("QX1.lock"));
        {
            QFile leftover(path);
            ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
            if (unreadable)
                leftover.write("\xff\xfe garbage");
            leftover.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
        }
        // With no permission bits an ordinary user cannot open the leftover; root still could.
        if (unreadable)
            QFile::setPermissions(path, QFileDevice::Permissions());
        platform::SingleInstance instance(QStringLiteral("QX1"), tmp.path());
        EXPECT_TRUE(instance.acquire());
        // and it really holds the lock now
        platform::SingleInstance second(QStringLiteral("QX1"), tmp.path());
        EXPECT_FALSE(second.acquire());
    }
}

TEST(SingleInstance, TheLockLivesInTheUsersRuntimeFolder)
{
    platform::SingleInstance instance(QStringLiteral("kalveros-test-lock"));
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    ASSERT_FALSE(runtime.isEmpty());
    // Both sides go through absolutePath(), so a different spelling of the same folder does not
    // matter.
    EXPECT_EQ(QFileInfo(instance.lockFilePath()).absolutePath(), QDir(runtime).absolutePath());
}
