// The analysis view's valleys at the worst case (HD 85512 b, 185 measurements, the suggestion and
// the period at its maximum), driven as the views drive them: slices of StepValleys(1) until
// ValleySliceMilliseconds have passed, each slice's pictures drawn. Timed without Google Benchmark
// so that it runs under Node as well. Prints, per case, the longest single step, the longest
// slice (what blocks input), the computing time of the whole scan and the number of slices: the
// run with the smallest of each (the machine is shared, and another process may take the processor
// in the middle of a step), then the largest.
//
//   valley_timing [RUNS]

#include "analysis_core.h"
#include "form_core.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

using namespace rvfit;
using TClock = std::chrono::steady_clock;

double Since(TClock::time_point start) { return std::chrono::duration<double, std::milli>(TClock::now() - start).count(); }

// Processor time in ms: on a shared machine another process may take the processor in the middle
// of a step, which the clock on the wall counts and this does not.
double ProcessorMilliseconds()
{
#ifdef __EMSCRIPTEN__
    return EM_ASM_DOUBLE({
        const u = process.cpuUsage();
        return (u.user + u.system) / 1000;
    });
#else
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
#endif
}

struct TTiming {
    double LongestStepProcessor = 0; // the longest step in processor time
    double LongestStep = 0;
    double LongestSlice = 0;
    double Total = 0;
    int Slices = 0;
};

TTiming Scan(TFormCore& form, TAnalysisCore& analysis)
{
    analysis.Follow(form);
    TTiming timing;
    bool more = true;
    while (more) {
        const auto slice = TClock::now();
        while (more && Since(slice) < ValleySliceMilliseconds) {
            const auto step = TClock::now();
            const double processor = ProcessorMilliseconds();
            more = analysis.StepValleys(1);
            timing.LongestStepProcessor = std::max(timing.LongestStepProcessor, ProcessorMilliseconds() - processor);
            timing.LongestStep = std::max(timing.LongestStep, Since(step));
        }
        const double took = Since(slice);
        timing.LongestSlice = std::max(timing.LongestSlice, took);
        timing.Total += took;
        ++timing.Slices;
    }
    return timing;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    auto form = std::make_unique<TFormCore>(",");
    form->FormCreate();
    form->Button12Click();
    form->RadioButton12Click(); // HD 85512 b
    form->Button14Click();
    form->Button7Click();       // its suggestion
    auto analysis = std::make_unique<TAnalysisCore>(",");
    const std::int32_t suggested = form->State().Positions.Period;
    for (const auto& [name, period] : {std::pair{"suggestion", suggested}, std::pair{"longest period", PeriodRange.Max}}) {
        TTiming worst;
        TTiming best{1e9, 1e9, 1e9, 1e9, 1 << 30};
        for (int run = -1; run < runs; ++run) { // one untimed run first: Node compiles hot code anew
            form->ScrollBar3Change(period == suggested ? period + (run & 1) : period - (run & 1));
            const TTiming t = Scan(*form, *analysis);
            if (run < 0)
                continue;
            worst.LongestStepProcessor = std::max(worst.LongestStepProcessor, t.LongestStepProcessor);
            worst.LongestStep = std::max(worst.LongestStep, t.LongestStep);
            worst.LongestSlice = std::max(worst.LongestSlice, t.LongestSlice);
            worst.Total = std::max(worst.Total, t.Total);
            worst.Slices = std::max(worst.Slices, t.Slices);
            best.LongestStepProcessor = std::min(best.LongestStepProcessor, t.LongestStepProcessor);
            best.LongestStep = std::min(best.LongestStep, t.LongestStep);
            best.LongestSlice = std::min(best.LongestSlice, t.LongestSlice);
            best.Total = std::min(best.Total, t.Total);
            best.Slices = std::min(best.Slices, t.Slices);
        }
        for (const auto& [kind, t] : {std::pair{"least", best}, std::pair{"most", worst}})
            std::printf("%-15s %-5s longest step %6.2f ms (processor %5.2f ms), longest slice %6.2f ms, scan %7.1f ms "
                        "in %d slices\n",
                        name, kind, t.LongestStep, t.LongestStepProcessor, t.LongestSlice, t.Total, t.Slices);
    }
    return 0;
}
