#pragma once

// The main of a benchmark program: the application (an offscreen QApplication by default: screens
// and Qt's text classes need one), the benchmarks run with the RatioReporter (layer / plain SQL per
// pair), and `dropFixtures` called afterwards so that what the benchmarks built goes before the
// application.
//
//   int main(int argc, char** argv) { return runBenchmarks(argc, argv, [] { theCompany.reset(); }); }
//
// A program whose benchmarks share one fixture (a LazyFixture) that it builds before the first
// benchmark runs and drops after the last, on the application class it names, and that may refuse
// the arguments the library does not know (exit 1):
//
//   LazyFixture<Fixture> fixture;
//   int main(int argc, char** argv)
//   {
//       return runBenchmarksOn<QCoreApplication>(argc, argv, fixture, UnknownArguments::Refused);
//   }

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <functional>
#include <type_traits>

#include "bench_fixture.h"
#include "ratio_reporter.h"

enum class UnknownArguments { Ignored, Refused };

namespace bench::detail {

template <class Application>
int run(int argc, char** argv, const std::function<void()>& build, const std::function<void()>& drop,
        UnknownArguments unknown)
{
    if constexpr (std::is_base_of_v<QGuiApplication, Application>)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (unknown == UnknownArguments::Refused && benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (build)
        build();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (drop)
        drop();
    return 0;
}

} // namespace bench::detail

inline int runBenchmarks(int argc, char** argv, const std::function<void()>& dropFixtures = {})
{
    return bench::detail::run<QApplication>(argc, argv, {}, dropFixtures, UnknownArguments::Ignored);
}

template <class Application, class T>
int runBenchmarksOn(int argc, char** argv, LazyFixture<T>& fixture, UnknownArguments unknown = UnknownArguments::Ignored)
{
    return bench::detail::run<Application>(argc, argv, [&fixture] { fixture(); }, [&fixture] { fixture.reset(); }, unknown);
}
