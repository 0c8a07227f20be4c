// A large list print: eight label rows of N copies each (N up to the most a row takes, 100,000:
// 800,000 labels on 33,334 sheets of 3 × 8). The run is set up as the list print sets it up and
// its first sheets are built and sent one at a time, each to a PDF, as the many-sheet printer
// sends them to the printer. The peak resident size of the whole program is reported (counter
// "peak_MB"); run each size in a process of its own to compare them, e.g.
//   bench_label_run_memory --benchmark_filter='/1000/'  and  --benchmark_filter='/100000/'
// Bounded memory: the peak stays the same whatever N is.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <algorithm>
#include <sys/resource.h>

#include "bench_main.h"
#include "labels/sheet_builder.h"
#include "report/output.h"
#include "report/report.h"

namespace {

constexpr int kRows = 8;
constexpr int kSheetsSent = 20;

std::vector<labels::LabelRecord> rows(int copies)
{
    std::vector<labels::LabelRecord> list;
    for (int i = 0; i < kRows; ++i) {
        labels::LabelRecord r;
        r.number = QStringLiteral("869%1").arg(i, 9, 10, QLatin1Char('0'));
        r.symbology = QStringLiteral("EAN 13");
        r.texts[0] = QStringLiteral("Deneme İşyeri Ltd. Şti.");
        r.texts[1] = QStringLiteral("Çelik vida M%1 galvanizli").arg(i + 3);
        r.texts[2] = QStringLiteral("%1,50 TL").arg(i * 7);
        r.copies = copies;
        list.push_back(std::move(r));
    }
    return list;
}

void BM_LargeLabelRunSheetBySheet(benchmark::State& state)
{
    const std::vector<labels::LabelRecord> list = rows(int(state.range(0)));
    labels::Design d;
    d.paper = QStringLiteral("A4");
    for (int n = 0; n < 3; ++n) {
        d.items[static_cast<size_t>(n)].printed = true;
        d.items[static_cast<size_t>(n)].left = 5;
        d.items[static_cast<size_t>(n)].top = 3 + 4 * n;
    }
    QTemporaryDir dir;
    qint64 sheets = 0;
    for (auto _ : state) {
        const labels::PrintRun run = labels::listRun(list, 1, d.grid.capacity());
        sheets = run.sheetCount();
        for (qint64 k = 0; k < std::min<qint64>(kSheetsSent, sheets); ++k) {
            auto sheet = labels::buildSheets(d, labels::sheetOf(run, k));
            report::exportPdf(*sheet, dir.filePath(QStringLiteral("sayfa.pdf")));
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["sheets"] = double(sheets);
}
BENCHMARK(BM_LargeLabelRunSheetBySheet)->Arg(1000)->Arg(labels::kMaxCopies)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
