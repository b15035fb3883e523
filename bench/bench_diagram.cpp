// Drawing runs after every recompute (the curve) and on every planet selection (axes, markers
// and table rows); both must stay far inside one frame. Goal: DrawCurve at most 0.5 ms.

#include "diagram.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace rvfit;

class TNoTable final : public TMeasurementTable {
public:
    int RowCount() const override { return 186; }
    void ClearRow(int) override {}
    void SetCell(int, int, const std::string& text) override { benchmark::DoNotOptimize(text.data()); }
    void SetTopRow(int) override {}
};

// The most points the model makes: the longest period on a 120-day diagram.
void DrawCurveWorstCase(benchmark::State& state)
{
    auto model = std::make_unique<TOrbitModel>(",");
    auto catalogue = std::make_unique<TCatalogue>();
    auto diagram = std::make_unique<TDiagram>();
    TNoTable table;
    ShowSelection(pidCorot9b, *catalogue, model->OrbitState, *diagram, table, ",");
    TScrollBarPositions positions = FitSuggestions(pidCorot9b).Positions();
    positions.Period = PeriodRange.Max;
    model->Recompute(positions, pidCorot9b, catalogue->ValidMeasurements());
    state.counters["points"] = model->CurvePointCount;
    for (auto _ : state) {
        diagram->DrawCurve(model->Curve());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(DrawCurveWorstCase)->Unit(benchmark::kMicrosecond);

// The largest data set: 185 bars, markers and table rows.
void SelectHD85512b(benchmark::State& state)
{
    auto model = std::make_unique<TOrbitModel>(",");
    auto catalogue = std::make_unique<TCatalogue>();
    auto diagram = std::make_unique<TDiagram>();
    TNoTable table;
    for (auto _ : state) {
        ShowSelection(pidHD85512b, *catalogue, model->OrbitState, *diagram, table, ",");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(SelectHD85512b)->Unit(benchmark::kMicrosecond);

// One velocity number as DrawAxes writes it: the cell and three bold 15-pixel glyphs.
void TextOutAxisNumber(benchmark::State& state)
{
    TRaster picture(DiagramWidth, DiagramHeight, clDiagramGrey);
    picture.SetBrush(clDiagramGrey);
    picture.SetFont(Font11pt, true);
    for (auto _ : state) {
        picture.TextOut(48, 180, "1000");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(TextOutAxisNumber)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
