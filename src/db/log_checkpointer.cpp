#include "db/log_checkpointer.h"

#include <sqlite3.h>

namespace db::detail {

LogCheckpointer::LogCheckpointer(QString databasePath, const char* fileLayer)
    : databasePath_(std::move(databasePath)), fileLayer_(fileLayer)
{
}

LogCheckpointer::~LogCheckpointer()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
    // Closed while the folder's own connection is still open: the log stays for that connection,
    // which checkpoints it into the file when it closes.
    if (handle_)
        sqlite3_close_v2(handle_);
}

void LogCheckpointer::logGrew(int pages)
{
    if (pages < kThresholdPages)
        return;
    std::lock_guard lock(mutex_);
    if (stopping_ || wanted_ || running_)
        return;
    wanted_ = true;
    if (!thread_.joinable())
        thread_ = std::thread([this] { work(); });
    wake_.notify_one();
}

void LogCheckpointer::waitIdle()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !wanted_ && !running_; });
}

void LogCheckpointer::work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return wanted_ || stopping_; });
        if (stopping_)
            break;
        wanted_ = false;
        running_ = true;
        lock.unlock();
        checkpointOnce();
        lock.lock();
        running_ = false;
        if (!wanted_)
            idle_.notify_all();
    }
    wanted_ = false;
    idle_.notify_all();
}

bool LogCheckpointer::checkpointOnce()
{
    if (!handle_) {
        const QByteArray path = databasePath_.toUtf8();
        if (sqlite3_open_v2(path.constData(), &handle_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, fileLayer_)
            != SQLITE_OK) {
            // Nothing is lost: the log stays in use and the folder's close checkpoints it.
            sqlite3_close_v2(handle_);
            handle_ = nullptr;
            return false;
        }
    }
    // The statement rather than sqlite3_wal_checkpoint_v2: a connection that has not read the file
    // yet does not know it is in WAL mode, and the function would do nothing; the statement reads
    // the file's header first. Its row: busy, the log's frames, the frames copied.
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(handle_, "PRAGMA main.wal_checkpoint(PASSIVE)", -1, &statement, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const int logFrames = sqlite3_column_int(statement, 1);
        if (sqlite3_column_int(statement, 0) == 0 && logFrames >= 0 && sqlite3_column_int(statement, 2) == logFrames)
            complete_.fetch_add(1, std::memory_order_relaxed);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    runs_.fetch_add(1, std::memory_order_relaxed);
    return rc == SQLITE_OK;
}

} // namespace db::detail
