// The worst scroll-bar change, timed without Google Benchmark so that it runs under Node as well:
// HD 85512 b with the period at its maximum (31104 points), circular (the start positions) and
// eccentric; the whole recompute (read, reset, curve, score) per integration. Prints the median
// and the fastest of the runs in ms.
//
//   recompute_timing [RUNS]

#include "catalogue.h"
#include "orbit_model.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace rvfit;

struct TTiming {
    double Median;
    double Fastest; // the machine is shared: the fastest run shows the cost without others' load
};

TTiming Milliseconds(CosineMethod method, const TScrollBarPositions& positions, int runs)
{
    auto model = std::make_unique<TOrbitModel>(",");
    TCatalogue catalogue;
    catalogue.SelectPlanet(pidHD85512b, model->OrbitState);
    std::vector<double> times;
    for (int run = -2; run < runs; ++run) { // two untimed runs first: Node compiles hot code anew
        const auto start = std::chrono::steady_clock::now();
        model->ReadParameters(positions, pidHD85512b);
        model->ResetIntegration();
        model->ComputeCurve(pidHD85512b, method);
        model->ComputeFitSum(pidHD85512b, catalogue.ValidMeasurements());
        if (run >= 0)
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return {times[static_cast<std::size_t>(runs / 2)], times.front()};
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
    const struct {
        const char* Name;
        CosineMethod Method;
    } methods[] = {{"Fast", CosineMethod::Fast}, {"Double", CosineMethod::Double}, {"Library", CosineMethod::Library}};
    const struct {
        const char* Name;
        TScrollBarPositions Positions;
    } cases[] = {{"circular", {.Period = PeriodRange.Max, .Mass = 1000, .Eccentricity = 0, .Angle = 0, .Offset = 0}},
                 {"e = 0.5", {.Period = PeriodRange.Max, .Mass = 1000, .Eccentricity = 500, .Angle = 900, .Offset = 0}}};
    for (const auto& c : cases)
        for (const auto& m : methods) {
            const TTiming t = Milliseconds(m.Method, c.Positions, runs);
            std::printf("HD85512b period max, %-8s, recompute with %-7s: median %8.3f ms, fastest %8.3f ms (%d runs)\n",
                        c.Name, m.Name, t.Median, t.Fastest, runs);
        }
    return 0;
}
