#pragma once

// The main of a benchmark program: an offscreen QApplication (screens and Qt's text classes need
// one), the benchmarks run with the RatioReporter (layer / plain SQL per pair), and `dropFixtures`
// called afterwards so that what the benchmarks built goes before the application.
//
//   int main(int argc, char** argv) { return runBenchmarks(argc, argv, [] { theCompany.reset(); }); }

#include <QApplication>
#include <benchmark/benchmark.h>
#include <functional>

#include "ratio_reporter.h"

inline int runBenchmarks(int argc, char** argv, const std::function<void()>& dropFixtures = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (dropFixtures)
        dropFixtures();
    return 0;
}
