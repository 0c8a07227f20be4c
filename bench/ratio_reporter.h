#pragma once

// A console reporter for benchmarks that come in pairs named <pair>_Layer and <pair>_Sql, with or
// without arguments ("Post_Layer/50000" pairs with "Post_Sql/50000"): prints the usual table, then
// for each pair and argument the time per iteration of both sides and layer / plain SQL. With
// repetitions the median of the runs is taken (the aggregate), else the single run, and beside the
// ratio its span when each side's median moves by one standard deviation of its repetitions (the
// slower layer over the faster plain side, and the other way round): a goal holds when the whole
// span is within it. User counters named "flushes" (per iteration) are printed beside the times.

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
            if (run.error_occurred || run.iterations == 0)
                continue;
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            if (aggregate && run.aggregate_name != "median" && run.aggregate_name != "stddev")
                continue;
            std::string name = run.run_name.function_name;
            const auto underscore = name.rfind('_');
            if (underscore == std::string::npos)
                continue;
            std::string pair = name.substr(0, underscore);
            if (!run.run_name.args.empty())
                pair += "/" + run.run_name.args;
            Side& side = times_[pair][name.substr(underscore + 1)];
            if (aggregate && run.aggregate_name == "stddev") {
                side.deviation = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                continue;
            }
            if (side.fromAggregate && !aggregate)
                continue; // the median of the repetitions stands for them
            side.fromAggregate = aggregate;
            side.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const auto flushes = run.counters.find("flushes");
            side.flushes = flushes == run.counters.end() ? -1 : flushes->second.value;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-28s %14s %14s %8s %16s %16s\n", "pair", "layer", "plain SQL", "ratio", "flushes L / S",
                    "ratio +/- 1 sd");
        for (const auto& [pair, sides] : times_) {
            const auto layer = sides.find("Layer");
            const auto sql = sides.find("Sql");
            if (layer == sides.end() || sql == sides.end() || sql->second.seconds <= 0)
                continue;
            char flushes[40] = "";
            if (layer->second.flushes >= 0 && sql->second.flushes >= 0)
                std::snprintf(flushes, sizeof flushes, "%.1f / %.1f", layer->second.flushes, sql->second.flushes);
            char span[40] = "";
            const Side& l = layer->second;
            const Side& q = sql->second;
            if (l.deviation >= 0 && q.deviation >= 0 && q.seconds > q.deviation)
                std::snprintf(span, sizeof span, "%.2f-%.2fx", (l.seconds - l.deviation) / (q.seconds + q.deviation),
                              (l.seconds + l.deviation) / (q.seconds - q.deviation));
            std::printf("%-28s %11.3f ms %11.3f ms %7.2fx %16s %16s\n", pair.c_str(), l.seconds * 1e3, q.seconds * 1e3,
                        l.seconds / q.seconds, flushes, span);
        }
    }

private:
    struct Side {
        double seconds = 0;
        double flushes = -1;
        double deviation = -1; // the standard deviation of the repetitions, when repeated
        bool fromAggregate = false;
    };
    std::map<std::string, std::map<std::string, Side>> times_;
};
