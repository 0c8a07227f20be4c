#pragma once

// Moves a folder's write-ahead log into its database file on a thread of its own, so that a commit
// made by the program pays only its own flush: SQLite's automatic checkpoint would run on the
// committing thread, and about one commit in eight (at the default 1,000 pages) would pay the
// checkpoint's flushes of the log and the file too.
//
// The folder's connection reports the log's size after each commit (`logGrew`); once it reaches the
// threshold the checkpointer is woken and copies what it can with a PASSIVE checkpoint on a
// connection of its own (it never waits for readers or the writer, and never blocks them). The log
// is reused from its start by the next commit after a checkpoint that copied all of it. The thread
// and its connection are made at the first checkpoint, so a folder that writes little costs none.

#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

struct sqlite3;

namespace db::detail {

class LogCheckpointer {
public:
    // The log's size in pages that wakes a checkpoint (SQLite's own automatic threshold).
    static constexpr int kThresholdPages = 1000;

    LogCheckpointer(QString databasePath, const char* fileLayer);
    ~LogCheckpointer(); // stops the thread after the checkpoint it runs, closes its connection
    LogCheckpointer(const LogCheckpointer&) = delete;
    LogCheckpointer& operator=(const LogCheckpointer&) = delete;

    // Called on the committing thread with the log's size in pages after a commit.
    void logGrew(int pages);
    // Waits until no checkpoint is asked for or running (a close, a backup, tests).
    void waitIdle();
    // Checkpoints run since the folder opened; how many copied the whole log.
    long long checkpointsRun() const { return runs_.load(std::memory_order_relaxed); }
    long long completeCheckpoints() const { return complete_.load(std::memory_order_relaxed); }

private:
    void work();
    bool checkpointOnce();

    const QString databasePath_;
    const char* const fileLayer_;
    sqlite3* handle_ = nullptr; // used by the thread only
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool wanted_ = false;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
    std::atomic<long long> runs_{0};
    std::atomic<long long> complete_{0};
};

} // namespace db::detail
