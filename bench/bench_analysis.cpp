// The analysis view's chi-squared valleys at the worst case (HD 85512 b at the longest period:
// 185 measurements): a whole scan of the five valleys with their refitted ranges, which must stay
// well under half a second, and the longest single step, which a 16 ms slice must absorb.

#include "catalogue.h"
#include "valleys.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

using namespace rvfit;

struct TWorstCase {
    std::unique_ptr<TValleyScan> Scan = std::make_unique<TValleyScan>();
    TCatalogue Catalogue;
    TScrollBarPositions Positions = FitSuggestions(pidHD85512b).Positions();

    TWorstCase()
    {
        TOrbitState state;
        Catalogue.SelectPlanet(pidHD85512b, state);
        Positions.Period = PeriodRange.Max;
    }
    void Start() { Scan->Start(Positions, pidHD85512b, Catalogue.ValidMeasurements()); }

};

void BM_ValleyScan_Full_WorstCase(benchmark::State& state)
{
    TWorstCase bench;
    for (auto _ : state) {
        bench.Start();
        while (bench.Scan->Step(ValleyCapacity)) { }
    }

}
BENCHMARK(BM_ValleyScan_Full_WorstCase)->Unit(benchmark::kMillisecond)->UseRealTime();

// The longest single step of a whole scan: what one slice may overrun its time by.
void BM_ValleyScan_LongestStep_WorstCase(benchmark::State& state)
{
    TWorstCase bench;
    double longest = 0;
    for (auto _ : state) {
        bench.Start();
        bool more = true;
        while (more) {
            const auto start = std::chrono::steady_clock::now();
            more = bench.Scan->Step(1);
            longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    state.counters["longest_step_ms"] = longest;
}
BENCHMARK(BM_ValleyScan_LongestStep_WorstCase)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
