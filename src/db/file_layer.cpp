/*
 * Registers an SQLite VFS that hands its work to the default one and steps in only for
 * sub-journals. xOpen looks at the open flags: an ordinary file is opened by the default layer
 * directly in the library's buffer, and later calls on it bypass this code. A sub-journal gets a
 * SplitFile header whose methods forward to the default layer's file behind it, with xWrite
 * cutting large writes into pieces. fileLayerName() must have succeeded before the layer is used,
 * since it sets the pointer that the forwarding functions rely on.
 */
#include "db/file_layer.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>

namespace db::detail {

namespace {

constexpr const char* kName = "kv_files";
// The largest piece handed to the default layer in one write (below its 128 KB - 1 limit).
constexpr int kWritePiece = 64 * 1024;

// The default layer, set once by fileLayerName() before registration and only read afterwards. It
// is null until then, and the functions below use it without a test.
sqlite3_vfs* real = nullptr;
std::atomic<long long> spills{0};

// A spilled journal: our header, the default layer's file right behind it.
struct SplitFile {
    // Must stay the first member: the library sees only a sqlite3_file*, and inner() casts that
    // same address back to SplitFile.
    sqlite3_file base;
    sqlite3_file* file;
};

sqlite3_file* inner(sqlite3_file* f)
{
    return reinterpret_cast<SplitFile*>(f)->file;
}

// Closes the default layer's file and frees nothing, since header and file both lie in the buffer
// the library provided for the open.
int xClose(sqlite3_file* f)
{
    return inner(f)->pMethods->xClose(inner(f));
}
int xRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    return inner(f)->pMethods->xRead(inner(f), buffer, amount, offset);
}
// Writes the pieces in order, each at its own offset. A call with 150000 bytes becomes writes of
// 65536, 65536 and 18928 bytes. The first failing piece ends the loop and its code is returned,
// with the earlier pieces already written. An amount of 0 succeeds without reaching the default
// layer.
int xWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    const char* from = static_cast<const char*>(buffer);
    while (amount > 0) {
        const int piece = std::min(amount, kWritePiece);
        const int rc = inner(f)->pMethods->xWrite(inner(f), from, piece, offset);
        if (rc != SQLITE_OK)
            return rc;
        from += piece;
        offset += piece;
        amount -= piece;
    }
    return SQLITE_OK;
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return inner(f)->pMethods->xTruncate(inner(f), size);
}
int xSync(sqlite3_file* f, int flags)
{
    return inner(f)->pMethods->xSync(inner(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return inner(f)->pMethods->xFileSize(inner(f), size);
}
int xLock(sqlite3_file* f, int lock)
{
    return inner(f)->pMethods->xLock(inner(f), lock);
}
int xUnlock(sqlite3_file* f, int lock)
{
    return inner(f)->pMethods->xUnlock(inner(f), lock);
}
int xCheckReservedLock(sqlite3_file* f, int* out)
{
    return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg)
{
    return inner(f)->pMethods->xFileControl(inner(f), op, arg);
}
int xSectorSize(sqlite3_file* f)
{
    return inner(f)->pMethods->xSectorSize(inner(f));
}
int xDeviceCharacteristics(sqlite3_file* f)
{
    return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
}

// A journal file needs no shared memory nor memory mapping: version 1 of the methods.
const sqlite3_io_methods splitMethods = {1,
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
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr};

// Opens a file in the buffer of szOsFile bytes that the library passes in. For a sub-journal the
// front of that buffer becomes the header and the default layer's file starts right after it.
int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    // Every other file is the default layer's own, in the space the library gave us.
    if (!(flags & SQLITE_OPEN_SUBJOURNAL))
        return real->xOpen(real, name, file, flags, outFlags);
    auto* split = reinterpret_cast<SplitFile*>(file);
    split->file = reinterpret_cast<sqlite3_file*>(split + 1);
    // Cleared first, so that after a failed open a non-null value can only mean the default layer
    // set methods and the file still needs its close.
    split->file->pMethods = nullptr;
    const int rc = real->xOpen(real, name, split->file, flags, outFlags);
    // A file given methods is closed by the library even when the open failed: through ours.
    split->base.pMethods = split->file->pMethods ? &splitMethods : nullptr;
    // Only successful opens count as a spill.
    if (rc == SQLITE_OK)
        spills.fetch_add(1, std::memory_order_relaxed);
    return rc;
}

// From here on the calls concern the VFS and not an open file. They pass `real` in place of our
// own pointer, because the default layer expects to be given its own structure.
int xDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    return real->xDelete(real, name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return real->xAccess(real, name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return real->xFullPathname(real, name, size, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name)
{
    return real->xDlOpen(real, name);
}
void xDlError(sqlite3_vfs*, int size, char* out)
{
    real->xDlError(real, size, out);
}
void (*xDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void)
{
    return real->xDlSym(real, handle, symbol);
}
void xDlClose(sqlite3_vfs*, void* handle)
{
    real->xDlClose(real, handle);
}
int xRandomness(sqlite3_vfs*, int size, char* out)
{
    return real->xRandomness(real, size, out);
}
int xSleep(sqlite3_vfs*, int microseconds)
{
    return real->xSleep(real, microseconds);
}
int xCurrentTime(sqlite3_vfs*, double* now)
{
    return real->xCurrentTime(real, now);
}
int xGetLastError(sqlite3_vfs*, int size, char* out)
{
    return real->xGetLastError(real, size, out);
}
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now)
{
    return real->xCurrentTimeInt64(real, now);
}
// The system call functions exist only from version 3 of the VFS structure, so the version is
// tested before the member is read. Without them the answer is that of an unknown call.
int xSetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call)
{
    return real->iVersion >= 3 && real->xSetSystemCall ? real->xSetSystemCall(real, name, call) : SQLITE_NOTFOUND;
}
sqlite3_syscall_ptr xGetSystemCall(sqlite3_vfs*, const char* name)
{
    return real->iVersion >= 3 && real->xGetSystemCall ? real->xGetSystemCall(real, name) : nullptr;
}
const char* xNextSystemCall(sqlite3_vfs*, const char* name)
{
    return real->iVersion >= 3 && real->xNextSystemCall ? real->xNextSystemCall(real, name) : nullptr;
}

} // namespace

// Returns the name to open connections with, or null when there is no default layer or the
// registration failed.
const char* fileLayerName()
{
    // A function-local static runs its initializer once even when several threads arrive together.
    // A failure is remembered as well: later calls return null without trying again.
    static const bool registered = [] {
        real = sqlite3_vfs_find(nullptr);
        if (!real)
            return false;
        // Static because SQLite keeps the pointer after registration and does not copy the
        // structure.
        static sqlite3_vfs layer{};
        // Never claims more than the default layer offers, nor more than version 3, the last whose
        // members are filled in below.
        layer.iVersion = std::min(real->iVersion, 3);
        // The library allocates this many bytes per file, so it has to cover the header plus the
        // default layer's own file for the split case.
        layer.szOsFile = int(sizeof(SplitFile)) + real->szOsFile;
        layer.mxPathname = real->mxPathname;
        layer.zName = kName;
        layer.xOpen = xOpen;
        layer.xDelete = xDelete;
        layer.xAccess = xAccess;
        layer.xFullPathname = xFullPathname;
        layer.xDlOpen = xDlOpen;
        layer.xDlError = xDlError;
        layer.xDlSym = xDlSym;
        layer.xDlClose = xDlClose;
        layer.xRandomness = xRandomness;
        layer.xSleep = xSleep;
        layer.xCurrentTime = xCurrentTime;
        layer.xGetLastError = xGetLastError;
        layer.xCurrentTimeInt64 = xCurrentTimeInt64;
        layer.xSetSystemCall = xSetSystemCall;
        layer.xGetSystemCall = xGetSystemCall;
        layer.xNextSystemCall = xNextSystemCall;
        // The 0 registers the layer without making it the default, so it is used only when asked
        // for by name.
        return sqlite3_vfs_register(&layer, 0) == SQLITE_OK;
    }();
    return registered ? kName : nullptr;
}

long long subJournalSpills()
{
    return spills.load(std::memory_order_relaxed);
}

} // namespace db::detail
