// The behaviour core alone: the worst scroll-bar change (HD 85512 b, period at its maximum, the
// longest curve) recomputed, the curve drawn and the diagram as on view composed. Goal: 2 ms.

#include "form_core.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace rvfit;

namespace {

// Alternates between the maximum and one step below it, so that every change recomputes.
void BM_CoreScrollBar3Change_HD85512b_Max(benchmark::State& state)
{
    auto form = std::make_unique<TFormCore>(",");
    form->FormCreate();
    form->Button12Click();
    form->RadioButton12Click();
    const std::int32_t top = PeriodRange.Max;
    std::int32_t position = top;
    for (auto _ : state) {
        position = position == top ? top - 1 : top;
        form->ScrollBar3Change(position);
        benchmark::DoNotOptimize(form->DiagramOnView().Pixels().data());
    }
    state.counters["goal_ms"] = 2;
}
BENCHMARK(BM_CoreScrollBar3Change_HD85512b_Max)->Unit(benchmark::kMillisecond);

// A planet selection: the picture restored, axes, 185 measurements and the table rows.
void BM_CoreSelect_HD85512b(benchmark::State& state)
{
    auto form = std::make_unique<TFormCore>(",");
    form->FormCreate();
    form->Button12Click();
    for (auto _ : state) {
        form->RadioButton12Click();
        form->RadioButton1Click();
    }
}
BENCHMARK(BM_CoreSelect_HD85512b)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
