// The window's parameter road: one scroll-bar change to the new curve image, ready to be painted
// (goal: at most 5 ms at the worst case, ScrollBar3 at its maximum with HD 85512 b selected), the
// same with "Auswertung" open, and the cursor's sweep under "Abspielen".
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "analysis_window.h"
#include "look.h"
#include "unit1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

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

// Alternates ScrollBar3 between its maximum and one step below it, so that every set is a change,
// and after each set paints what `paint` paints.
template <class Paint>
void AlternateScrollBar3(benchmark::State& state, TForm1& form, Paint paint)
{
    const int top = form.ScrollBar3->maximum();
    int position = top;
    for (auto _ : state) {
        position = position == top ? top - 1 : top;
        form.ScrollBar3->setValue(position);
        paint();
    }
}

void BM_ScrollBar3Change_HD85512b_Max(benchmark::State& state)
{
    const auto form = FittingWindow();
    AlternateScrollBar3(state, *form, [] {});
    state.counters["goal_ms"] = 5;
}
BENCHMARK(BM_ScrollBar3Change_HD85512b_Max)->Unit(benchmark::kMillisecond);

// The same, with the paint box painted at once, as the screen shows it.
void BM_ScrollBar3ChangeAndPaint_HD85512b_Max(benchmark::State& state)
{
    const auto form = FittingWindow();
    AlternateScrollBar3(state, *form, [&form] { form->PaintBox1->repaint(); });
}
BENCHMARK(BM_ScrollBar3ChangeAndPaint_HD85512b_Max)->Unit(benchmark::kMillisecond);

// The buttons a pupil clicks to reach each page of the open view: its tab, or its parent's tab and
// the button that opens it.
const std::vector<std::vector<const char*>> PageClicks = {
    {"Tab1"}, {"Tab2"}, {"Tab3"}, {"Tab2", "ResearchButton"}, {"Tab4"}};

// The same with "Auswertung" open on the page given by the argument (0 residuals, 1 valleys,
// 2 orbit and mass, 3 the comparison, 4 "Abgabe"), its pictures painted too: beside the closed
// figure above, the cost of the open view (goal: at most 1.3 times the closed one).
void BM_ScrollBar3ChangeAndPaint_HD85512b_Max_AuswertungOpen(benchmark::State& state)
{
    const auto form = FittingWindow();
    form->Button15->click();
    for (const char* button : PageClicks[static_cast<std::size_t>(state.range(0))])
        form->AnalysisWindow->Part<QPushButton>(button)->click();
    QApplication::processEvents();
    AlternateScrollBar3(state, *form, [&form] {
        form->PaintBox1->repaint();
        form->AnalysisWindow->repaint();
    });
}
BENCHMARK(BM_ScrollBar3ChangeAndPaint_HD85512b_Max_AuswertungOpen)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// "Abspielen" on the orbit page, the event loop running for two seconds as in the program once the
// valleys are done: how
// many times a second the cursor moved on the diagram (goal: every frame, some 60) and the longest
// pause between two moves.
void BM_Abspielen_HD85512b_AuswertungOpen(benchmark::State& state)
{
    const auto form = FittingWindow();
    form->Button15->click();
    form->AnalysisWindow->Part<QPushButton>("Tab3")->click();
    form->AnalysisWindow->Part<QPushButton>("PlayButton")->click();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1000) // the valleys' slices are done by then
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    for (auto _ : state) {
        clock.start();
        int moves = 0;
        qint64 lastMove = 0;
        qint64 longestPause = 0;
        int column = form->MainWindowCore().State().TimeCursorColumn;
        while (clock.elapsed() < 2000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            if (form->MainWindowCore().State().TimeCursorColumn == column)
                continue;
            column = form->MainWindowCore().State().TimeCursorColumn;
            ++moves;
            longestPause = std::max(longestPause, clock.elapsed() - lastMove);
            lastMove = clock.elapsed();
        }
        state.counters["moves_per_s"] = moves / 2.0;
        state.counters["longest_pause_ms"] = static_cast<double>(longestPause);
    }
}
BENCHMARK(BM_Abspielen_HD85512b_AuswertungOpen)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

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
