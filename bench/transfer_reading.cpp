// The reading of a received transfer file (decoding, checks and parsing, as the merge reads
// son_alinan.xml before it checks and writes anything) at 1, 9 and 90 MB of account records whose
// names are full of "&" and "<" ("Şahin & Oğulları <Tic.> & Ortakları"), written as a partner
// writes them. Counters: the file's size ("file_MB"), the time per megabyte ("ms_per_MB", flat
// when the reading is linear), the peak resident size during the reading ("peak_MB": the kernel's
// high-water mark is reset before each reading) and that peak over the size of the file
// ("peak_per_file_MB").
//   bench_transfer_reading --benchmark_filter='/90/'

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "bench_main.h"
#include "platform/xml_received.h"

namespace {

// The peak resident size of this process (VmHWM) in megabytes.
double peakMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Starts the peak anew from the present resident size (Linux: "5" into clear_refs).
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The file of about `megabytes` MB, written once per size in pieces (never whole in memory).
const QString& fileOf(int megabytes)
{
    static QTemporaryDir folder;
    static std::map<int, QString> files;
    auto it = files.find(megabytes);
    if (it != files.end())
        return it->second;
    const QString path = folder.filePath(QStringLiteral("son_alinan_%1.xml").arg(megabytes));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("<son_gon>");
    const qint64 target = qint64(megabytes) * 1024 * 1024;
    QByteArray piece;
    for (qint64 i = 1; file.size() + piece.size() < target; ++i) {
        piece += "<row_cari><carikodu>120.01." + QByteArray::number(i)
            + "</carikodu><adi>Şahin &amp; Oğulları &lt;Tic.&gt; &amp; Ortakları</adi><soyadi/>"
              "<ticariunvani>Şahin &amp; Oğulları İnşaat &amp; Gıda San. ve Tic. Ltd. Şti.</ticariunvani>"
              "<is_adresi>Atatürk Cad. No: 5 &lt;B Blok&gt; Çankaya &amp; Ankara</is_adresi>"
              "<vergidairesi>Çankaya</vergidairesi><vergino>1234567890</vergino><tutar>1.234,56</tutar>"
              "<date1>17.12.2026</date1><logical1>True</logical1></row_cari>\n";
        if (piece.size() > 1024 * 1024) {
            file.write(piece);
            piece.clear();
        }
    }
    file.write(piece);
    file.write("</son_gon>");
    file.close();
    return files.emplace(megabytes, path).first->second;
}

void BM_ReadTransferFile(benchmark::State& state)
{
    const int megabytes = int(state.range(0));
    const QString path = fileOf(megabytes);
    const double size = double(QFile(path).size()) / (1024.0 * 1024.0);
    double seconds = 0;
    double peak = 0;
    qint64 readings = 0;
    for (auto _ : state) {
        auto document = std::make_unique<pugi::xml_document>();
        resetPeak();
        QElapsedTimer timer;
        timer.start();
        platform::xml::loadReceivedFile(*document, path, QStringLiteral("son_alinan.xml"), [] { return false; });
        seconds += double(timer.nsecsElapsed()) / 1e9;
        peak = std::max(peak, peakMegabytes());
        benchmark::DoNotOptimize(document->document_element());
        ++readings;
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["file_MB"] = size;
    state.counters["ms_per_MB"] = seconds * 1000.0 / double(readings) / size;
    state.counters["peak_MB"] = peak;
    state.counters["peak_per_file_MB"] = peak / size;
    state.SetBytesProcessed(qint64(double(readings) * size * 1024 * 1024));
}
BENCHMARK(BM_ReadTransferFile)->Arg(1)->Arg(9)->Arg(90)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
