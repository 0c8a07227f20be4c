#pragma once

// The peak memory one run of a benchmark adds: the process's peak resident set is reset to the
// present before the run and read after it ("peak_MB": the peak less the resident set at the
// reset).

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace bench {

inline qint64 statusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Resets the peak to the present and returns the resident set (memory freed by earlier runs given
// back first, so that a run does not live on what its predecessor left in the allocator).
inline qint64 resetPeak()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    return statusKb("VmRSS:");
}

inline void reportPeak(benchmark::State& state, qint64 baseKb)
{
    // The kernel brings the peak up to date lazily: the resident set now may stand above it.
    const qint64 peak = std::max(statusKb("VmHWM:"), statusKb("VmRSS:"));
    state.counters["peak_MB"] = double(peak - baseKb) / 1024.0;
}

} // namespace bench
