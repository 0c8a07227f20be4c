#pragma once

// Registers the two sides of a pair the RatioReporter compares, <stem>_Layer and <stem>_Sql, with
// the same settings, in that order, under the names a BENCHMARK line of each would give them:
//
//   BENCHMARK_PAIR(BM_ListFirstRows)->Unit(benchmark::kMillisecond)->Iterations(3);
//
// stands for
//
//   BENCHMARK(BM_ListFirstRows_Layer)->Unit(benchmark::kMillisecond)->Iterations(3);
//   BENCHMARK(BM_ListFirstRows_Sql)->Unit(benchmark::kMillisecond)->Iterations(3);

#include <benchmark/benchmark.h>
#include <string>

class BenchmarkPair {
public:
    using Function = void (*)(benchmark::State&);

    BenchmarkPair(const std::string& stem, Function layer, Function sql)
        : layer_(benchmark::RegisterBenchmark((stem + "_Layer").c_str(), layer)),
          sql_(benchmark::RegisterBenchmark((stem + "_Sql").c_str(), sql))
    {
    }

    BenchmarkPair* Unit(benchmark::TimeUnit unit)
    {
        return both([unit](benchmark::internal::Benchmark* side) { side->Unit(unit); });
    }
    BenchmarkPair* Arg(int64_t value)
    {
        return both([value](benchmark::internal::Benchmark* side) { side->Arg(value); });
    }
    BenchmarkPair* Iterations(benchmark::IterationCount count)
    {
        return both([count](benchmark::internal::Benchmark* side) { side->Iterations(count); });
    }
    BenchmarkPair* MinTime(double seconds)
    {
        return both([seconds](benchmark::internal::Benchmark* side) { side->MinTime(seconds); });
    }
    // Repetitions whose median the ratio reporter compares; run them in turns
    // (--benchmark_enable_random_interleaving=true) so that a slow phase of the machine falls on
    // both sides.
    BenchmarkPair* Repetitions(int count)
    {
        return both(
            [count](benchmark::internal::Benchmark* side) { side->Repetitions(count)->ReportAggregatesOnly(true); });
    }
    BenchmarkPair* UseManualTime()
    {
        return both([](benchmark::internal::Benchmark* side) { side->UseManualTime(); });
    }

private:
    template <class Setting> BenchmarkPair* both(Setting setting)
    {
        setting(layer_);
        setting(sql_);
        return this;
    }

    benchmark::internal::Benchmark* layer_;
    benchmark::internal::Benchmark* sql_;
};

#define BENCHMARK_PAIR_NAME2(stem, line) stem##_pair_##line
#define BENCHMARK_PAIR_NAME(stem, line) BENCHMARK_PAIR_NAME2(stem, line)
#define BENCHMARK_PAIR(stem)                                                                                           \
    [[maybe_unused]] static BenchmarkPair* BENCHMARK_PAIR_NAME(stem, __LINE__) =                                       \
        (new BenchmarkPair(#stem, stem##_Layer, stem##_Sql))
