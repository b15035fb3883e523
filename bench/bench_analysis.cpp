// The analysis view's chi-squared valleys at the worst case (HD 85512 b at the longest period:
// 31104 curve points per integration): a whole scan of the five valleys, which should stay under
// half a second natively, and one step of one point, which the views fit into 50 ms slices.

#include "catalogue.h"
#include "valleys.h"

#include <benchmark/benchmark.h>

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
        Positions.ScrollBar3 = ScrollBar3Range.Max;
    }
    void Start() { Scan->Start(Positions, pidHD85512b, Catalogue.ValidMeasurements()); }
    int Points() const
    {
        int points = 0;
        for (TParameter parameter : AllParameters)
            points += Scan->Valley(parameter).Count;
        return points;
    }
};

void BM_ValleyScan_Full_WorstCase(benchmark::State& state)
{
    TWorstCase bench;
    for (auto _ : state) {
        bench.Start();
        while (bench.Scan->Step(ValleyCapacity)) { }
    }
    // The period window is clipped at the range's end: 31 of its 61 positions exist.
    state.counters["points"] = bench.Points();
}
BENCHMARK(BM_ValleyScan_Full_WorstCase)->Unit(benchmark::kMillisecond)->UseRealTime();

// One point of the mass valley at the longest period: a whole integration and fit sum.
void BM_ValleyScan_OneStepOnePoint_WorstCase(benchmark::State& state)
{
    TWorstCase bench;
    for (auto _ : state) {
        state.PauseTiming();
        bench.Start();
        // The offset valley (one shared integration) and the period valley (shorter periods) first.
        bench.Scan->Step(bench.Scan->Valley(TParameter::Offset).Count + bench.Scan->Valley(TParameter::Period).Count);
        state.ResumeTiming();
        bench.Scan->Step(1);
    }
}
BENCHMARK(BM_ValleyScan_OneStepOnePoint_WorstCase)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
