// The write-ahead log is moved into the file by the checkpointer's thread: commits leave it bounded,
// nothing is lost, and a closed folder is one file again.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <sqlite3.h>

#include "db/connection.h"
#include "db/database.h"
#include "../support/temp_database.h"

namespace {

void run(sqlite3* handle, const char* sql)
{
    char* message = nullptr;
    ASSERT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
}

qint64 count(sqlite3* handle)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, "SELECT count(*) FROM t", -1, &statement, nullptr);
    sqlite3_step(statement);
    const qint64 rows = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return rows;
}

constexpr int kPage = 4096;
// About 100 pages a commit: 40 commits write four times the threshold.
constexpr const char* kCommit = "INSERT INTO t SELECT randomblob(400000)";
constexpr int kCommits = 40;

TEST(LogCheckpoint, CommitsPastTheThresholdAreCheckpointedAndTheLogIsReused)
{
    QString walPath;
    QString folder;
    {
        testsupport::TempDatabase temp;
        folder = temp.folder();
        auto connection = temp.database().connection();
        sqlite3* handle = connection->handle();
        walPath = connection->filePath() + "-wal";
        run(handle, "CREATE TABLE t(x BLOB)");
        auto& checkpointer = connection->logCheckpointer();
        qint64 largestLog = 0;
        for (int i = 0; i < kCommits; ++i) {
            run(handle, kCommit);
            checkpointer.waitIdle(); // the program between two user actions
            largestLog = std::max(largestLog, QFileInfo(walPath).size());
        }
        EXPECT_GE(checkpointer.checkpointsRun(), 3);
        EXPECT_GE(checkpointer.completeCheckpoints(), 3);
        // Without checkpoints the log would hold all 4,000 pages; reused, it stays near the threshold.
        EXPECT_LT(largestLog, qint64(db::detail::LogCheckpointer::kThresholdPages + 250) * kPage);
        EXPECT_EQ(count(handle), kCommits);
    }
    EXPECT_FALSE(QFileInfo::exists(walPath)) << "a closed folder is one self-contained file";
}

TEST(LogCheckpoint, ClosingWhileTheCheckpointerWorksLosesNothing)
{
    QTemporaryDir dir;
    QString path;
    {
        // Closed at once after commits that woke the checkpointer, which may still be copying.
        db::Database database = db::Database::create(dir.path());
        path = database.filePath();
        sqlite3* handle = database.connection()->handle();
        run(handle, "CREATE TABLE t(x BLOB)");
        for (int i = 0; i < 15; ++i)
            run(handle, kCommit);
    }
    EXPECT_FALSE(QFileInfo::exists(path + "-wal"));
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(count(reader), 15);
    sqlite3_close_v2(reader);
}

} // namespace
