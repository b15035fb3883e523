#include "valleys.h"

#include "number_format.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace rvfit {

namespace {

constexpr long double SecondsPerDay = 86400;
constexpr long double TwoPi = 6.283185307179586477L;
constexpr long double StepsPerStandardError = 3;
constexpr long double IntegrationStepDays = 1000 / SecondsPerDay;
constexpr long double Sqrt2 = 1.414213562373095049L;

// Expected standard errors, each in its parameter's scroll-bar units: the phase of the curve to
// a fraction Relative / 2 pi of an orbit, amplitude-like values (mass, eccentricity) to Relative
// times sqrt 2.
long double StandardError(TParameter parameter, const TScrollBarPositions& positions, TPlanetId planet,
                          const TDataPrecision& precision)
{
    const long double periodDays = positions.Period / 1000.0L;
    const long double phaseOrbits = precision.Relative / TwoPi;
    switch (parameter) {
    case TParameter::Period: // a period change dP moves the phase by dP lever / P^2
        return 1000 * phaseOrbits * periodDays * periodDays / precision.LeverDays;
    case TParameter::Offset: return phaseOrbits * periodDays * SecondsPerDay / TimeShiftFactor(planet);
    case TParameter::Angle: return 3600 * phaseOrbits;
    case TParameter::Eccentricity: return 1000 * Sqrt2 * precision.Relative;
    case TParameter::Mass: break;
    }
    return Sqrt2 * precision.Relative * positions.Mass;
}

// The change that moves the curve by one integration step (time-like parameters) or by one
// pixel (amplitude-like ones), in scroll-bar units.
long double CurveResolution(TParameter parameter, const TScrollBarPositions& positions, TPlanetId planet,
                            const TDataPrecision& precision)
{
    const long double periodDays = positions.Period / 1000.0L;
    const long double pixels = std::max(precision.AmplitudePixels, 1.0L);
    switch (parameter) {
    case TParameter::Period: return 1000 * IntegrationStepDays * periodDays / precision.LeverDays;
    case TParameter::Offset: return IntegrationStepDays * SecondsPerDay / TimeShiftFactor(planet);
    case TParameter::Angle: return 3600 * IntegrationStepDays / periodDays;
    case TParameter::Eccentricity: return 1000 / pixels;
    case TParameter::Mass: break;
    }
    return positions.Mass / pixels;
}

// At least one unit; at most so large that the window still spans the range once.
std::int32_t ValleyStep(TParameter parameter, const TScrollBarPositions& positions, TPlanetId planet,
                        const TDataPrecision& precision)
{
    const TScrollBarRange& range = ParameterRange(parameter);
    const long double widest = static_cast<long double>(range.Max - range.Min) / ValleyHalfWidth;
    const long double step = std::max(StandardError(parameter, positions, planet, precision) / StepsPerStandardError,
                                      CurveResolution(parameter, positions, planet, precision));
    return std::max(Round(std::min(step, widest)), 1);
}

} // namespace

std::int32_t TValley::LowestIndex() const
{
    if (Done == 0)
        return -1;
    return static_cast<std::int32_t>(std::min_element(ChiSquare.begin(), ChiSquare.begin() + Done) - ChiSquare.begin());
}

TDataPrecision EstimatePrecision(const TOrbitModel& model, TPlanetId planet, const TScrollBarPositions& positions,
                                 std::span<const TMeasurement> measurements)
{
    TDataPrecision precision;
    if (measurements.empty() || model.CurvePointCount == 0)
        return precision;
    const auto [lowest, highest] =
        std::minmax_element(model.Curve().begin(), model.Curve().end(),
                            [](const TCurvePoint& a, const TCurvePoint& b) { return a.Y < b.Y; });
    const long double amplitude = (highest->Y - lowest->Y) / (2 * VerticalScale(planet));
    long double squares = 0;
    long double lever = 1;
    const long double offsetDays = ParameterValue(TParameter::Offset, positions.Offset, planet);
    for (const TMeasurement& m : measurements) {
        squares += static_cast<long double>(m.Error) * m.Error;
        lever = std::max(lever, std::fabs(m.Time - offsetDays));
    }
    const auto count = static_cast<long double>(measurements.size());
    // A flat curve tells nothing: the windows then span their whole ranges.
    precision.Relative = amplitude > 0 ? sqrtl(squares / count) / (amplitude * sqrtl(count)) : 1e6L;
    precision.LeverDays = lever;
    precision.AmplitudePixels = amplitude * VerticalScale(planet);
    return precision;
}

TValley ValleyWindow(TParameter parameter, const TScrollBarPositions& positions, TPlanetId planet,
                     const TDataPrecision& precision)
{
    TValley valley;
    valley.Parameter = parameter;
    valley.StepSize = ValleyStep(parameter, positions, planet, precision);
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
    const auto below = [&](std::int32_t i) { return valley.ChiSquare[static_cast<std::size_t>(i)] < level; };
    std::int32_t first = 0;
    while (!below(first))
        ++first;
    std::int32_t last = valley.Count - 1;
    while (!below(last))
        --last;
    if (first > 0) {
        bounds.HasLower = true;
        bounds.Lower = Crossing(valley, first, first - 1, level);
    }
    if (last + 1 < valley.Count) {
        bounds.HasUpper = true;
        bounds.Upper = Crossing(valley, last, last + 1, level);
    }
    return bounds;
}

TValleyScan::TValleyScan(std::string decimalSeparator)
    : Model(std::make_unique<TOrbitModel>(std::move(decimalSeparator)))
{
}

void TValleyScan::Start(const TScrollBarPositions& positions, TPlanetId planet,
                        std::span<const TMeasurement> measurements)
{
    Catalogue.StorePlanetValues(planet, Model->OrbitState);
    const std::size_t count = std::min<std::size_t>(measurements.size(), MaxMeasurements);
    std::copy_n(measurements.begin(), count, Catalogue.Measurements.begin());
    Catalogue.MeasurementCount = static_cast<std::int32_t>(count);
    Current = positions;
    Selected = planet;
    PointsTotal = 0;
    PointsDone = 0;
    for (TParameter parameter : AllParameters)
        Valleys[static_cast<std::size_t>(parameter)] = {.Parameter = parameter};
    Active = planet != pidNone; // "keine Daten" has no score to scan
    if (!Active)
        return;
    // The offset valley's points all read this curve; it goes first (see NextValley).
    Model->Recompute(Current, Selected, ScanMeasurements());
    const TDataPrecision precision = EstimatePrecision(*Model, planet, positions, ScanMeasurements());
    for (TParameter parameter : AllParameters) {
        TValley& valley = Valleys[static_cast<std::size_t>(parameter)];
        valley = ValleyWindow(parameter, positions, planet, precision);
        PointsTotal += valley.Count;
    }
}

std::span<const TMeasurement> TValleyScan::ScanMeasurements() const { return Catalogue.ValidMeasurements(); }

// The offset valley goes first: the offset moves the curve in time only, so the integration of
// Start serves all its points, and nothing may integrate before them.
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
        // The curve of Start, its points, read with the offset's time shift: what a recompute gives.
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

double TValleyScan::Progress() const { return PointsTotal == 0 ? 0.0 : static_cast<double>(PointsDone) / PointsTotal; }

} // namespace rvfit
