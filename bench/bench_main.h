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
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <type_traits>

#include "app/program/program.h"
#include "bench_fixture.h"
#include "ratio_reporter.h"
#include "ui/messages.h"
#include "ui/qt_messages.h"

enum class UnknownArguments { Ignored, Refused };

namespace bench::detail {

// No one answers a box in a benchmark: a message the program would show (a refused save, a failed
// check) ends the run with its text instead of waiting offscreen for ever. A program that answers
// its own boxes installs its answers before runBenchmarks.
class NoBoxes : public ui::Messages {
public:
    ui::Answer show(const ui::Message& message) override
    {
        fail("message", message.title + QStringLiteral(": ") + ui::messageText(message.text));
    }
    std::optional<QString> input(const ui::InputRequest& request) override
    {
        fail("input box", request.title + QStringLiteral(": ") + request.prompt);
    }
    std::optional<QString> saveFile(const ui::SaveFileRequest& request) override
    {
        fail("save-file dialog", request.title + QStringLiteral(": ") + request.suggestedPath);
    }

private:
    [[noreturn]] static void fail(const char* what, const QString& text)
    {
        std::fprintf(stderr, "benchmark stopped: the program showed a %s (%s)\n", what, qPrintable(text));
        std::fflush(stderr);
        std::abort();
    }
};

template <class Application>
int run(int argc, char** argv, const std::function<void()>& build, const std::function<void()>& drop,
        UnknownArguments unknown)
{
    if constexpr (std::is_base_of_v<QGuiApplication, Application>)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    app::installSubsystems(); // the program's table rules, as the program has them
    benchmark::Initialize(&argc, argv);
    if (unknown == UnknownArguments::Refused && benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    NoBoxes noBoxes;
    std::optional<ui::MessagesInstaller> boxes;
    if (dynamic_cast<ui::QtMessages*>(&ui::messages()))
        boxes.emplace(noBoxes);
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
int runBenchmarksOn(int argc, char** argv, LazyFixture<T>& fixture,
                    UnknownArguments unknown = UnknownArguments::Ignored)
{
    return bench::detail::run<Application>(
        argc, argv, [&fixture] { fixture(); }, [&fixture] { fixture.reset(); }, unknown);
}
