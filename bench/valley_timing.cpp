// The analysis view's valleys at the worst case (HD 85512 b, 185 measurements, the suggestion and
// the period at its maximum), driven as the views drive them: slices of StepValleys(1) until
// ValleySliceMilliseconds have passed, each slice's pictures drawn. Timed without Google Benchmark
// so that it runs under Node as well. Prints, per case, the longest single step, the longest
// slice (what blocks input), the computing time of the whole scan and the number of slices.
//
//   valley_timing [RUNS]

#include "analysis_core.h"
#include "form_core.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace rvfit;
using TClock = std::chrono::steady_clock;

double Since(TClock::time_point start) { return std::chrono::duration<double, std::milli>(TClock::now() - start).count(); }

struct TTiming {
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
            more = analysis.StepValleys(1);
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
        double fastest = 1e9;
        for (int run = -1; run < runs; ++run) { // one untimed run first: Node compiles hot code anew
            form->ScrollBar3Change(period == suggested ? period + (run & 1) : period - (run & 1));
            const TTiming t = Scan(*form, *analysis);
            if (run < 0)
                continue;
            worst.LongestStep = std::max(worst.LongestStep, t.LongestStep);
            worst.LongestSlice = std::max(worst.LongestSlice, t.LongestSlice);
            worst.Total = std::max(worst.Total, t.Total);
            worst.Slices = std::max(worst.Slices, t.Slices);
            fastest = std::min(fastest, t.Total);
        }
        std::printf("%-15s longest step %6.2f ms, longest slice %6.2f ms, scan %7.1f ms (fastest %7.1f ms) in %d slices\n",
                    name, worst.LongestStep, worst.LongestSlice, worst.Total, fastest, worst.Slices);
    }
    return 0;
}
