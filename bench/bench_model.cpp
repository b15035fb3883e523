// The recompute runs on every step of a dragged thumb: these measure the integration at the
// longest period for every planet, the start-up state, and a whole recompute with the fit score.
// The fast (x87 fcos), the double (the web build's) and the library (glibc cosl) integrations
// run side by side.

#include "catalogue.h"
#include "orbit_model.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace rvfit;

struct TBenchState {
    std::unique_ptr<TOrbitModel> Model = std::make_unique<TOrbitModel>(",");
    TCatalogue Catalogue;

    TBenchState(TPlanetId planet, TScrollBarPositions positions)
    {
        Catalogue.SelectPlanet(planet, Model->OrbitState);
        Model->ReadParameters(positions, planet);
    }
};

TScrollBarPositions LongestPeriod()
{
    TScrollBarPositions positions;
    positions.Period = PeriodRange.Max;
    return positions;
}

void ComputeCurveAt(benchmark::State& state, TPlanetId planet, TScrollBarPositions positions, CosineMethod cosine)
{
    TBenchState bench(planet, positions);
    for (auto _ : state) {
        bench.Model->ResetIntegration();
        benchmark::DoNotOptimize(bench.Model->ComputeCurve(planet, cosine));
    }
    state.counters["points"] = bench.Model->CurvePointCount;
}

void BM_ComputeCurve_LongestPeriod(benchmark::State& state)
{
    ComputeCurveAt(state, static_cast<TPlanetId>(state.range(0)), LongestPeriod(), CosineMethod::Fast);
}
BENCHMARK(BM_ComputeCurve_LongestPeriod)->DenseRange(0, PlanetIdCount - 1)->Unit(benchmark::kMillisecond);

void BM_ComputeCurve_LongestPeriod_LibraryCosine(benchmark::State& state)
{
    ComputeCurveAt(state, pidHD85512b, LongestPeriod(), CosineMethod::Library);
}
BENCHMARK(BM_ComputeCurve_LongestPeriod_LibraryCosine)->Unit(benchmark::kMillisecond);

void BM_ComputeCurve_LongestPeriod_FastCosine(benchmark::State& state)
{
    ComputeCurveAt(state, pidHD85512b, LongestPeriod(), CosineMethod::Fast);
}
BENCHMARK(BM_ComputeCurve_LongestPeriod_FastCosine)->Unit(benchmark::kMillisecond);

// What the web build integrates with: double and double-double, exact to the x87 pixels.
void BM_ComputeCurve_LongestPeriod_DoublePath(benchmark::State& state)
{
    ComputeCurveAt(state, pidHD85512b, LongestPeriod(), CosineMethod::Double);
}
BENCHMARK(BM_ComputeCurve_LongestPeriod_DoublePath)->Unit(benchmark::kMillisecond);

void BM_ComputeCurve_StartUp(benchmark::State& state)
{
    ComputeCurveAt(state, pidNone, TScrollBarPositions{}, CosineMethod::Fast);
}
BENCHMARK(BM_ComputeCurve_StartUp)->Unit(benchmark::kMicrosecond);

void BM_Recompute_HD85512b(benchmark::State& state)
{
    TBenchState bench(pidHD85512b, FitSuggestions(pidHD85512b).Positions());
    auto positions = FitSuggestions(pidHD85512b).Positions();
    positions.Period = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            bench.Model->Recompute(positions, pidHD85512b, bench.Catalogue.ValidMeasurements()));
}
BENCHMARK(BM_Recompute_HD85512b)->Arg(58430)->Arg(PeriodRange.Max)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
