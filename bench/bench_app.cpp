// The window's parameter road: one scroll-bar change to the new curve image, ready to be painted
// (goal: at most 5 ms at the worst case, ScrollBar3 at its maximum with HD 85512 b selected).
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "analysis_window.h"
#include "look.h"
#include "unit1.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace rvfit;

namespace {

std::unique_ptr<TForm1> FittingWindow()
{
    auto form = std::make_unique<TForm1>();
    form->show();
    form->Run(&TFormCore::Button12Click);
    form->RadioButton12->click();
    QApplication::processEvents();
    return form;
}

// Alternates between the maximum and one step below it, so that every set is a change.
void BM_ScrollBar3Change_HD85512b_Max(benchmark::State& state)
{
    const auto form = FittingWindow();
    const int top = form->ScrollBar3->maximum();
    int position = top;
    for (auto _ : state) {
        position = position == top ? top - 1 : top;
        form->ScrollBar3->setValue(position);
    }
    state.counters["goal_ms"] = 5;
}
BENCHMARK(BM_ScrollBar3Change_HD85512b_Max)->Unit(benchmark::kMillisecond);

// The same, with the paint box painted at once, as the screen shows it.
void BM_ScrollBar3ChangeAndPaint_HD85512b_Max(benchmark::State& state)
{
    const auto form = FittingWindow();
    const int top = form->ScrollBar3->maximum();
    int position = top;
    for (auto _ : state) {
        position = position == top ? top - 1 : top;
        form->ScrollBar3->setValue(position);
        form->PaintBox1->repaint();
    }
}
BENCHMARK(BM_ScrollBar3ChangeAndPaint_HD85512b_Max)->Unit(benchmark::kMillisecond);

// The same with "Auswertung" open on the page given by the argument (0 residuals, 1 valleys,
// 2 orbit and mass), its pictures painted too: beside the closed figure above, the cost of the
// open view (goal: at most 1.5 times the closed one).
void BM_ScrollBar3ChangeAndPaint_HD85512b_Max_AuswertungOpen(benchmark::State& state)
{
    const auto form = FittingWindow();
    form->Button15->click();
    form->AnalysisWindow->Tabs[static_cast<std::size_t>(state.range(0))]->click();
    QApplication::processEvents();
    const int top = form->ScrollBar3->maximum();
    int position = top;
    for (auto _ : state) {
        position = position == top ? top - 1 : top;
        form->ScrollBar3->setValue(position);
        form->PaintBox1->repaint();
        form->AnalysisWindow->repaint();
    }
}
BENCHMARK(BM_ScrollBar3ChangeAndPaint_HD85512b_Max_AuswertungOpen)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    ApplyLook(application);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
