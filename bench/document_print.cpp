// Printing an invoice through its design: the default invoice design, a sales invoice of N lines,
// the report built from the design and written as PDF, or laid out up to its first page (what the
// preview shows first). Peak memory of the whole program is reported (ru_maxrss) after each run.
//
//   DocumentPdf/50      a 50-line invoice to PDF (goal: under 300 ms)
//   DocumentPdf/2000    a 2,000-line invoice to PDF: pages stream, memory stays flat (goal: peak < 150 MB)
//   DocumentFirstPage/2000  the first page of a 2,000-line invoice laid out (goal: under 500 ms)
//   DocumentPdfFromLayoutFile/50  the same invoice design made into a layout file once, then each
//                           time the file read, filled and written as PDF (as a design printed
//                           through its layout file)

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "bench_main.h"
#include "designs/default_designs.h"
#include "designs/design_kinds.h"
#include "designs/document_renderer.h"
#include "report/layout_file.h"
#include "designs/layout_generation.h"
#include "report/layout.h"
#include "report/output.h"
#include "trade_company.h"

namespace {

using namespace trade_bench;

struct Printing {
    explicit Printing(int lines) : company(0, TradeCompany::Analyze::AfterFill)
    {
        double fatno = 0;
        SalesInvoice invoice(lines);
        invoice.number = &fatno;
        writeSalesInvoice(company.data(), company.database(), invoice,
                          [](int line) { return double(line % kStocks + 1); });
        company.data().fatura().locate(QStringLiteral("AUTO_FATNO"), {fatno});
        designs::ensureDefaultDocumentDesign(company.data(), designs::kInvoice);
    }
    TradeCompany company;
};

SizedFixture<Printing> printing;

double peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_DocumentPdf(benchmark::State& state)
{
    Printing& p = printing(int(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fatura.pdf"));
    core::TData& data = p.company.data();
    for (auto _ : state) {
        designs::KindSelection selection(data.f_dzyn(), designs::kInvoice);
        data.f_dzyn().locate(QStringLiteral("AUTO_F_DZYNNO"), {designs::activeDesign(data, designs::kInvoice)});
        std::unique_ptr<designs::DocumentReport> doc = designs::buildDocumentReport(data);
        report::exportPdf(doc->report, path);
    }
    state.counters["lines"] = data.f_hrkt().recordCount();
    state.counters["peak_MB"] = peakMb();
}
BENCHMARK(BM_DocumentPdf)->Arg(50)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_DocumentFirstPage(benchmark::State& state)
{
    Printing& p = printing(int(state.range(0)));
    core::TData& data = p.company.data();
    for (auto _ : state) {
        designs::KindSelection selection(data.f_dzyn(), designs::kInvoice);
        data.f_dzyn().locate(QStringLiteral("AUTO_F_DZYNNO"), {designs::activeDesign(data, designs::kInvoice)});
        std::unique_ptr<designs::DocumentReport> doc = designs::buildDocumentReport(data);
        report::PageLayouter layouter(doc->report);
        benchmark::DoNotOptimize(layouter.layOutNextPage());
    }
    {
        designs::KindSelection selection(data.f_dzyn(), designs::kInvoice);
        data.f_dzyn().locate(QStringLiteral("AUTO_F_DZYNNO"), {designs::activeDesign(data, designs::kInvoice)});
        std::unique_ptr<designs::DocumentReport> doc = designs::buildDocumentReport(data);
        report::PageLayouter layouter(doc->report);
        layouter.finish();
        state.counters["pages"] = layouter.pages().pageCount();
    }
    state.counters["peak_MB"] = peakMb();
}
BENCHMARK(BM_DocumentFirstPage)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_DocumentPdfFromLayoutFile(benchmark::State& state)
{
    Printing& p = printing(int(state.range(0)));
    QTemporaryDir dir;
    const QString layoutPath = dir.filePath(QStringLiteral("fr3_fatura_1.fr3"));
    const QString path = dir.filePath(QStringLiteral("fatura.pdf"));
    core::TData& data = p.company.data();
    designs::KindSelection selection(data.f_dzyn(), designs::kInvoice);
    data.f_dzyn().locate(QStringLiteral("AUTO_F_DZYNNO"), {designs::activeDesign(data, designs::kInvoice)});
    report::layout::LayoutFile made = designs::kindTemplate(designs::kInvoice);
    designs::addDesignToLayout(data, made);
    report::layout::writeLayoutFile(made, layoutPath);
    for (auto _ : state) {
        const report::layout::LayoutFile file = report::layout::readLayoutFile(layoutPath);
        std::unique_ptr<designs::DocumentReport> doc = designs::documentReportFrom(data, file);
        report::exportPdf(doc->report, path);
    }
    state.counters["lines"] = data.f_hrkt().recordCount();
    state.counters["peak_MB"] = peakMb();
}
BENCHMARK(BM_DocumentPdfFromLayoutFile)->Arg(50)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [] { printing.reset(); });
}
