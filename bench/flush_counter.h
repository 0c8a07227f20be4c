#pragma once

// Counts the flushes (xSync calls) SQLite makes on the calling thread, by a file layer (VFS) put in front of the default
// one. Install it before any database is opened; read flushCount() before and after the work, or
// let a PerIteration count a benchmark's run.

#include <atomic>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>

#include "db/database.h"

namespace flushcount {

// The flushes made on the calling thread: the ones a user waits for (the folder's checkpointer
// flushes on a thread of its own, off the user's path).
inline thread_local long long syncs = 0;
inline long long flushCount()
{
    return syncs;
}

namespace detail {

inline sqlite3_vfs* real = nullptr;

struct File {
    sqlite3_file base;
    sqlite3_file* inner;
};

inline sqlite3_file* in(sqlite3_file* f)
{
    return reinterpret_cast<File*>(f)->inner;
}

inline int xClose(sqlite3_file* f)
{
    return in(f)->pMethods->xClose(in(f));
}
inline int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o)
{
    return in(f)->pMethods->xRead(in(f), b, n, o);
}
inline int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    return in(f)->pMethods->xWrite(in(f), b, n, o);
}
inline int xTruncate(sqlite3_file* f, sqlite3_int64 s)
{
    return in(f)->pMethods->xTruncate(in(f), s);
}
inline int xSync(sqlite3_file* f, int flags)
{
    ++syncs;
    return in(f)->pMethods->xSync(in(f), flags);
}
inline int xFileSize(sqlite3_file* f, sqlite3_int64* s)
{
    return in(f)->pMethods->xFileSize(in(f), s);
}
inline int xLock(sqlite3_file* f, int l)
{
    return in(f)->pMethods->xLock(in(f), l);
}
inline int xUnlock(sqlite3_file* f, int l)
{
    return in(f)->pMethods->xUnlock(in(f), l);
}
inline int xCheckReservedLock(sqlite3_file* f, int* r)
{
    return in(f)->pMethods->xCheckReservedLock(in(f), r);
}
inline int xFileControl(sqlite3_file* f, int op, void* a)
{
    return in(f)->pMethods->xFileControl(in(f), op, a);
}
inline int xSectorSize(sqlite3_file* f)
{
    return in(f)->pMethods->xSectorSize(in(f));
}
inline int xDeviceCharacteristics(sqlite3_file* f)
{
    return in(f)->pMethods->xDeviceCharacteristics(in(f));
}
inline int xShmMap(sqlite3_file* f, int i, int s, int e, void volatile** p)
{
    return in(f)->pMethods->xShmMap(in(f), i, s, e, p);
}
inline int xShmLock(sqlite3_file* f, int o, int n, int fl)
{
    return in(f)->pMethods->xShmLock(in(f), o, n, fl);
}
inline void xShmBarrier(sqlite3_file* f)
{
    in(f)->pMethods->xShmBarrier(in(f));
}
inline int xShmUnmap(sqlite3_file* f, int d)
{
    return in(f)->pMethods->xShmUnmap(in(f), d);
}
inline int xFetch(sqlite3_file* f, sqlite3_int64 o, int a, void** p)
{
    return in(f)->pMethods->xFetch(in(f), o, a, p);
}
inline int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p)
{
    return in(f)->pMethods->xUnfetch(in(f), o, p);
}

inline const sqlite3_io_methods methods = {3,
                                           xClose,
                                           xRead,
                                           xWrite,
                                           xTruncate,
                                           xSync,
                                           xFileSize,
                                           xLock,
                                           xUnlock,
                                           xCheckReservedLock,
                                           xFileControl,
                                           xSectorSize,
                                           xDeviceCharacteristics,
                                           xShmMap,
                                           xShmLock,
                                           xShmBarrier,
                                           xShmUnmap,
                                           xFetch,
                                           xUnfetch};

inline int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* file = reinterpret_cast<File*>(f);
    file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = real->xOpen(real, name, file->inner, flags, outFlags);
    f->pMethods = rc == SQLITE_OK && file->inner->pMethods ? &methods : nullptr;
    return rc;
}
inline int xDelete(sqlite3_vfs*, const char* n, int s)
{
    return real->xDelete(real, n, s);
}
inline int xAccess(sqlite3_vfs*, const char* n, int fl, int* r)
{
    return real->xAccess(real, n, fl, r);
}
inline int xFullPathname(sqlite3_vfs*, const char* n, int s, char* o)
{
    return real->xFullPathname(real, n, s, o);
}
inline void* xDlOpen(sqlite3_vfs*, const char* n)
{
    return real->xDlOpen(real, n);
}
inline void xDlError(sqlite3_vfs*, int n, char* m)
{
    real->xDlError(real, n, m);
}
inline void (*xDlSym(sqlite3_vfs*, void* h, const char* s))(void)
{
    return real->xDlSym(real, h, s);
}
inline void xDlClose(sqlite3_vfs*, void* h)
{
    real->xDlClose(real, h);
}
inline int xRandomness(sqlite3_vfs*, int n, char* o)
{
    return real->xRandomness(real, n, o);
}
inline int xSleep(sqlite3_vfs*, int us)
{
    return real->xSleep(real, us);
}
inline int xCurrentTime(sqlite3_vfs*, double* t)
{
    return real->xCurrentTime(real, t);
}
inline int xGetLastError(sqlite3_vfs*, int n, char* m)
{
    return real->xGetLastError(real, n, m);
}
inline int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t)
{
    return real->xCurrentTimeInt64(real, t);
}

} // namespace detail

// Puts the counting layer in front of the default file layer, once.
inline void install()
{
    static sqlite3_vfs vfs;
    if (detail::real)
        return;
    // Registering a file layer starts the library: its settings must be taken before.
    if (!db::Database::configureLibrary())
        std::abort();
    detail::real = sqlite3_vfs_find(nullptr);
    vfs = {2,
           int(sizeof(detail::File)) + detail::real->szOsFile,
           detail::real->mxPathname,
           nullptr,
           "kv_flush_count",
           nullptr,
           detail::xOpen,
           detail::xDelete,
           detail::xAccess,
           detail::xFullPathname,
           detail::xDlOpen,
           detail::xDlError,
           detail::xDlSym,
           detail::xDlClose,
           detail::xRandomness,
           detail::xSleep,
           detail::xCurrentTime,
           detail::xGetLastError,
           detail::xCurrentTimeInt64,
           nullptr,
           nullptr,
           nullptr};
    sqlite3_vfs_register(&vfs, 1);
}

// The flushes from its making to its end, per iteration of the benchmark, as the counter "flushes"
// (the ratio reporter prints it beside the times). Made before the timed loop, ended after it.
class PerIteration {
public:
    explicit PerIteration(benchmark::State& state) : state_(state), before_(flushCount()) { }
    PerIteration(const PerIteration&) = delete;
    PerIteration& operator=(const PerIteration&) = delete;
    ~PerIteration() { state_.counters["flushes"] = double(flushCount() - before_) / double(state_.iterations()); }

private:
    benchmark::State& state_;
    long long before_;
};

} // namespace flushcount
