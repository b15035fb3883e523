#include "valleys.h"

#include "number_format.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace rvfit {

namespace {

constexpr long double SecondsPerDay = 86400;
constexpr long double StepsPerOrbit = 200; // period and offset: half a percent of an orbit per step

long double MeasurementBaselineDays(std::span<const TMeasurement> measurements)
{
    if (measurements.empty())
        return 0;
    const auto [first, last] = std::minmax_element(measurements.begin(), measurements.end(),
                                                   [](const TMeasurement& a, const TMeasurement& b) { return a.Time < b.Time; });
    return last->Time - first->Time;
}

std::int32_t ValleyStep(TParameter parameter, const TScrollBarPositions& positions, TPlanetId planet,
                        std::span<const TMeasurement> measurements)
{
    const long double periodDays = positions.ScrollBar3 / 1000.0L;
    long double step = 1;
    switch (parameter) {
    case TParameter::Period: {
        // Over N = baseline / P orbits a period change dP shifts the last point by N dP.
        const long double baseline = MeasurementBaselineDays(measurements);
        if (baseline > 0)
            step = 1000 * periodDays * periodDays / (StepsPerOrbit * baseline);
        break;
    }
    case TParameter::Offset:
        step = periodDays * SecondsPerDay / (StepsPerOrbit * TimeShiftFactor(planet));
        break;
    case TParameter::Angle: step = 18; break;
    case TParameter::Eccentricity: step = 5; break;
    case TParameter::Mass: step = positions.ScrollBar4 / 100.0L; break;
    }
    return std::max(Round(step), 1);
}

} // namespace

std::int32_t TValley::LowestIndex() const
{
    if (Done == 0)
        return -1;
    return static_cast<std::int32_t>(std::min_element(ChiSquare.begin(), ChiSquare.begin() + Done) - ChiSquare.begin());
}

TValley ValleyWindow(TParameter parameter, const TScrollBarPositions& positions, TPlanetId planet,
                     std::span<const TMeasurement> measurements)
{
    TValley valley;
    valley.Parameter = parameter;
    valley.StepSize = ValleyStep(parameter, positions, planet, measurements);
    const TScrollBarRange& range = ParameterRange(parameter);
    const std::int32_t current = PositionOf(positions, parameter);
    for (std::int32_t i = -ValleyHalfWidth; i <= ValleyHalfWidth; ++i) {
        const long long position = current + static_cast<long long>(i) * valley.StepSize;
        if (position < range.Min || position > range.Max)
            continue;
        if (i == 0)
            valley.CurrentIndex = valley.Count;
        valley.Positions[static_cast<std::size_t>(valley.Count++)] = static_cast<std::int32_t>(position);
    }
    return valley;
}

namespace {

// Position where chi-squared crosses `level` between neighbours i and j.
long double Crossing(const TValley& valley, std::int32_t i, std::int32_t j, double level)
{
    const double ci = valley.ChiSquare[static_cast<std::size_t>(i)];
    const double cj = valley.ChiSquare[static_cast<std::size_t>(j)];
    const long double pi = valley.Positions[static_cast<std::size_t>(i)];
    const long double pj = valley.Positions[static_cast<std::size_t>(j)];
    return pi + (pj - pi) * (level - ci) / (cj - ci);
}

} // namespace

TValleyBounds RiseByOneBounds(const TValley& valley)
{
    TValleyBounds bounds;
    const std::int32_t lowest = valley.LowestIndex();
    if (!valley.Complete() || lowest < 0)
        return bounds;
    const double level = valley.ChiSquare[static_cast<std::size_t>(lowest)] + 1;
    for (std::int32_t i = lowest; i > 0 && !bounds.HasLower; --i)
        if (valley.ChiSquare[static_cast<std::size_t>(i - 1)] >= level) {
            bounds.HasLower = true;
            bounds.Lower = Crossing(valley, i, i - 1, level);
        }
    for (std::int32_t i = lowest; i + 1 < valley.Count && !bounds.HasUpper; ++i)
        if (valley.ChiSquare[static_cast<std::size_t>(i + 1)] >= level) {
            bounds.HasUpper = true;
            bounds.Upper = Crossing(valley, i, i + 1, level);
        }
    return bounds;
}

TValleyScan::TValleyScan(std::string decimalSeparator)
    : Model(std::make_unique<TOrbitModel>(std::move(decimalSeparator)))
{
}

void TValleyScan::Start(const TScrollBarPositions& positions, TPlanetId planet, std::span<const TMeasurement> measurements)
{
    Catalogue.StorePlanetValues(planet, Model->OrbitState);
    const std::size_t count = std::min<std::size_t>(measurements.size(), MaxMeasurements);
    std::copy_n(measurements.begin(), count, Catalogue.Measurements.begin());
    Catalogue.MeasurementCount = static_cast<std::int32_t>(count);
    Current = positions;
    Selected = planet;
    PointsTotal = 0;
    PointsDone = 0;
    Valleys = {};
    Active = planet != pidNone; // "keine Daten" has no score to scan
    if (!Active)
        return;
    for (TParameter parameter : AllParameters) {
        TValley& valley = Valleys[static_cast<std::size_t>(parameter)];
        valley = ValleyWindow(parameter, positions, planet, ScanMeasurements());
        PointsTotal += valley.Count;
    }
}

std::span<const TMeasurement> TValleyScan::ScanMeasurements() const { return Catalogue.ValidMeasurements(); }

// The offset valley goes first: the offset moves the curve in time only, so one integration at
// the current positions serves all its points, and nothing may integrate between them.
TValley& TValleyScan::NextValley()
{
    constexpr std::array<TParameter, ParameterCount> Order = {TParameter::Offset, TParameter::Period, TParameter::Mass,
                                                              TParameter::Eccentricity, TParameter::Angle};
    for (TParameter parameter : Order) {
        TValley& valley = Valleys[static_cast<std::size_t>(parameter)];
        if (valley.Done < valley.Count)
            return valley;
    }
    return Valleys[0]; // not reached while points remain
}

void TValleyScan::ComputePoint(TValley& valley)
{
    TScrollBarPositions positions = Current;
    PositionOf(positions, valley.Parameter) = valley.Positions[static_cast<std::size_t>(valley.Done)];
    if (valley.Parameter == TParameter::Offset) {
        if (valley.Done == 0)
            Model->Recompute(Current, Selected, ScanMeasurements());
        // The same curve points, read with the offset's time shift: what a recompute gives.
        Model->ReadParameters(positions, Selected);
        Model->ComputeFitSum(Selected, ScanMeasurements());
    } else {
        Model->Recompute(positions, Selected, ScanMeasurements());
    }
    valley.ChiSquare[static_cast<std::size_t>(valley.Done++)] = Model->FitSum;
    ++PointsDone;
}

bool TValleyScan::Step(int budget)
{
    for (int i = 0; i < std::max(budget, 1) && Running(); ++i)
        ComputePoint(NextValley());
    return Running();
}

void TValleyScan::Cancel() { Active = false; }

double TValleyScan::Progress() const
{
    return PointsTotal == 0 ? 0.0 : static_cast<double>(PointsDone) / PointsTotal;
}

} // namespace rvfit
