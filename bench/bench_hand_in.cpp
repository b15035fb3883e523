// "Abgabe": one hand-in saved (the A4 page drawn, encoded and its chunks added), and a class of 30
// hand-ins read into the class table: names, values, chi-squared and N (goal: 1 s), then the ranges
// as they are computed row by row.

#include "catalogue.h"
#include "hand_in.h"
#include "png_text.h"
#include "raster.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace rvfit;

namespace {

constexpr THandInTime Saved{2026, 12, 17, 15, 30};
constexpr int ClassSize = 30;

std::unique_ptr<TProgramCore> ProgramShowing(const TFitText& fit)
{
    auto program = std::make_unique<TProgramCore>(",");
    program->Run(&TFormCore::FormCreate);
    program->OpenFit(fit);
    program->FinishValleys();
    return program;
}

TFitText PupilFit(int pupil)
{
    TFitText fit;
    fit.Planet = AllPlanetIds[1 + static_cast<std::size_t>(pupil) % (AllPlanetIds.size() - 1)];
    fit.Positions = FitSuggestions(fit.Planet).Positions();
    fit.Positions.Mass += pupil; // every pupil a little off
    fit.AnalysisOpen = true;
    return fit;
}

// 30 files of a real page's size: one drawn page, each with its pupil's code, name and date.
std::vector<THandInFile> Class()
{
    const std::vector<std::uint8_t> page = EncodePng(DrawHandIn(*ProgramShowing(PupilFit(6)), "Jonas Müller", Saved));
    std::vector<THandInFile> files;
    for (int pupil = 0; pupil < ClassSize; ++pupil) {
        const std::vector<TPngText> texts = {{HandInCodeKeyword, FitCode(PupilFit(pupil)), false},
                                             {HandInNameKeyword, "Schüler " + std::to_string(pupil), true},
                                             {HandInDateKeyword, IsoDateTime(Saved), false}};
        files.push_back({"abgabe" + std::to_string(pupil) + ".png", AddPngTexts(page, texts)});
    }
    return files;
}

void BM_HandInSave_HD80606b(benchmark::State& state)
{
    const auto program = ProgramShowing(PupilFit(6));
    for (auto _ : state)
        benchmark::DoNotOptimize(HandInPng(*program, "Jonas Müller", Saved).data());
}
BENCHMARK(BM_HandInSave_HD80606b)->Unit(benchmark::kMillisecond);

void BM_ClassTable30_Values(benchmark::State& state)
{
    const std::vector<THandInFile> files = Class();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadClassTable(files, ",").Rows.data());
    state.counters["goal_ms"] = 1000;
}
BENCHMARK(BM_ClassTable30_Values)->Unit(benchmark::kMillisecond);

void BM_ClassTable30_WithRanges(benchmark::State& state)
{
    const std::vector<THandInFile> files = Class();
    for (auto _ : state) {
        TClassTable table = ReadClassTable(files, ",");
        while (ComputeNextRanges(table)) {
        }
        benchmark::DoNotOptimize(table.Rows.data());
    }
}
BENCHMARK(BM_ClassTable30_WithRanges)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
