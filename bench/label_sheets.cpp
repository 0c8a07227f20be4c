// A list of 1,000 labels (EAN 13 symbols and five texts each, cut frames on) on sheets of 3 × 8,
// laid out and written to a PDF: the goal is under 2 s with a peak memory under 200 MB. The peak
// resident size of the whole program is reported beside the time (counter "peak_MB").

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <sys/resource.h>

#include "bench_main.h"
#include "labels/sheet_builder.h"
#include "report/output.h"
#include "report/report.h"

namespace {

constexpr int kLabels = 1000;

std::vector<labels::LabelRecord> records()
{
    std::vector<labels::LabelRecord> list;
    for (int i = 0; i < kLabels / 2; ++i) {
        labels::LabelRecord r;
        const QString body = QStringLiteral("869%1").arg(i, 9, 10, QLatin1Char('0'));
        r.number = body;
        r.symbology = QStringLiteral("EAN 13");
        r.texts[0] = QStringLiteral("Deneme İşyeri Ltd. Şti.");
        r.texts[1] = QStringLiteral("Çelik vida M%1 × %2 mm galvanizli").arg(i % 12 + 3).arg(i % 90 + 10);
        r.texts[2] = QStringLiteral("%1,50 TL").arg(i % 700);
        r.texts[3] = QStringLiteral("%1,90 TL").arg(i % 900);
        r.texts[4] = QStringLiteral("STK-%1").arg(i, 6, 10, QLatin1Char('0'));
        r.copies = 2;
        list.push_back(std::move(r));
    }
    return list;
}

labels::Design design()
{
    labels::Design d;
    d.paper = QStringLiteral("A4");
    for (int n = 0; n < 5; ++n) {
        d.items[static_cast<size_t>(n)].printed = true;
        d.items[static_cast<size_t>(n)].left = n < 2 ? 5 : 21 + (n - 2) * 12;
        d.items[static_cast<size_t>(n)].top = n < 2 ? 3 + 4 * n : 20 + n % 2 * 5;
        d.items[static_cast<size_t>(n)].font = report::FontSpec{QStringLiteral("Arial"), 7, true};
    }
    return d;
}

void BM_LabelListPdf(benchmark::State& state)
{
    const std::vector<labels::LabelRecord> list = records();
    const labels::Design d = design();
    QTemporaryDir dir;
    for (auto _ : state) {
        labels::PrintRun run = labels::listRun(list, 1, d.grid.capacity());
        auto r = labels::buildSheets(d, run);
        report::exportPdf(*r, dir.filePath(QStringLiteral("etiketler.pdf")));
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_LabelListPdf)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
