#pragma once

// A console reporter for benchmarks that come in pairs named <pair>_Layer and <pair>_Sql (an
// argument after "/" is ignored): prints the usual table, then for each pair the time per
// iteration of both sides and layer / plain SQL.

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0 || run.run_type != Run::RT_Iteration)
                continue;
            std::string name = run.benchmark_name();
            name = name.substr(0, name.find('/'));
            const auto underscore = name.rfind('_');
            if (underscore == std::string::npos)
                continue;
            const double perIteration = run.real_accumulated_time / double(run.iterations);
            times_[name.substr(0, underscore)][name.substr(underscore + 1)] = perIteration;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-14s %14s %14s %8s\n", "pair", "layer", "plain SQL", "ratio");
        for (const auto& [pair, sides] : times_) {
            const auto layer = sides.find("Layer");
            const auto sql = sides.find("Sql");
            if (layer == sides.end() || sql == sides.end() || sql->second <= 0)
                continue;
            std::printf("%-14s %11.3f ms %11.3f ms %7.2fx\n", pair.c_str(), layer->second * 1e3, sql->second * 1e3,
                        layer->second / sql->second);
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> times_;
};
