#include "valleys.h"

#include <algorithm>
#include <cmath>

namespace rvfit {

namespace {

constexpr double HalfCircle = 1800; // angle units
constexpr double FullCircle = 3600;
// Steps of the fits: of all five from the current positions, of one parameter alone, and of the
// other four at each point of a valley, started from the neighbouring point's result.
constexpr int FloorFitIterations = 200;
constexpr int ConditionalFitIterations = 60;
constexpr int ProfileFitIterations = 40;
constexpr int SearchSteps = 60;
// A refit deeper than the floor by this much starts the ranges again from there (once or twice);
// less moves a bound by under a fortieth of its half-width.
constexpr int MaxRestarts = 2;
constexpr double Deeper = 0.05;
// The bounds are found to a fiftieth of their distance from the floor: well within the tenth the
// view needs, also where the valley is not a parabola.
constexpr double BoundPrecision = 0.02;
// The first step is a little under the expected half-width, so that the second usually brackets.
constexpr double FirstStepShare = 0.7;
// Shares of the work, for the progress shown while it runs: the fit of all five of the whole, the
// conditional range and the profile's searches of each valley's.
constexpr double FloorShare = 0.05;
constexpr double ConditionalShare = 0.1;
constexpr double ProfileShare = 0.3;

std::size_t At(TParameter parameter) { return static_cast<std::size_t>(parameter); }

// How far a search may go: the scroll bar's end, or half a circle for the angle.
double SearchLimit(TParameter parameter, double origin, int direction)
{
    if (parameter == TParameter::Angle)
        return origin + direction * HalfCircle;
    const TScrollBarRange& range = ParameterRange(parameter);
    return direction < 0 ? range.Min : range.Max;
}

// A step for the searches where the curvature says nothing (a flat valley): a hundredth of the range.
double SearchStep(TParameter parameter, double halfWidth)
{
    const TScrollBarRange& range = ParameterRange(parameter);
    const double fallback = (range.Max - range.Min) / 100.0;
    return halfWidth > 0 && std::isfinite(halfWidth) ? std::min(FirstStepShare * halfWidth, fallback * 25) : fallback;
}

// The side's end of the window: the bound, or the scroll bar's end where there is none.
double RangeEnd(TParameter parameter, const TValleyRange& range, int direction)
{
    if (direction < 0)
        return range.HasLower ? range.Lower : SearchLimit(parameter, range.Best, -1);
    return range.HasUpper ? range.Upper : SearchLimit(parameter, range.Best, 1);
}

} // namespace

std::int32_t TValley::LowestIndex() const
{
    if (Done == 0)
        return -1;
    return static_cast<std::int32_t>(std::min_element(ChiSquare.begin() + First, ChiSquare.begin() + End()) -
                                     ChiSquare.begin());
}

// --- Crossing search ------------------------------------------------------------------------------

TCrossingSearch::TCrossingSearch(double origin, double level, int direction, double step, double limit,
                                 double precision)
    : Origin(origin), Level(level), Step(step), Limit(limit), Precision(precision), Direction(direction),
      Below(origin), LowestSeen(level - 1), Finished(false)
{
    Trial = Direction > 0 ? std::min(origin + step, limit) : std::max(origin - step, limit);
    if (Trial == origin)
        Finished = true; // already at the end
}

void TCrossingSearch::Feed(double chiSquare)
{
    if (Finished)
        return;
    LowestSeen = std::min(LowestSeen, chiSquare);
    if (!Bisecting) {
        if (chiSquare >= Level) {
            Above = Trial;
            AboveValue = chiSquare;
            Bisecting = true;
        } else {
            Below = Trial;
            BelowValue = chiSquare;
            if (Trial == Limit || ++Expansions >= SearchSteps) {
                Finished = true;
                return;
            }
            Step *= 2;
            Trial = Direction > 0 ? std::min(Origin + Step, Limit) : std::max(Origin - Step, Limit);
            return;
        }
    } else if (chiSquare >= Level) {
        Above = Trial;
        AboveValue = chiSquare;
    } else {
        Below = Trial;
        BelowValue = chiSquare;
    }
    const double width = std::fabs(Above - Below);
    if (width <= Precision * std::fabs(Below - Origin) || width <= 1e-9 * (1 + std::fabs(Origin))) {
        // Linear between the bracket's ends: the crossing lies much closer than the bracket.
        const double share = Above == Below || AboveValue == BelowValue
                                 ? 0.5
                                 : std::clamp((Level - BelowValue) / (AboveValue - BelowValue), 0.0, 1.0);
        Result = Below + (Above - Below) * share;
        Crossed = true;
        Finished = true;
        return;
    }
    Trial = (Above + Below) / 2;
}

// --- Scan ------------------------------------------------------------------------------------------

TValleyScan::TValleyScan() = default;

void TValleyScan::Start(const TScrollBarPositions& positions, TPlanetId planet,
                        std::span<const TMeasurement> measurements)
{
    TOrbitState state;
    Catalogue.StorePlanetValues(planet, state);
    const std::size_t count = std::min<std::size_t>(measurements.size(), MaxMeasurements);
    std::copy_n(measurements.begin(), count, Catalogue.Measurements.begin());
    Catalogue.MeasurementCount = static_cast<std::int32_t>(count);
    Current = positions;
    Selected = planet;
    for (TParameter parameter : AllParameters) {
        Valleys[At(parameter)] = TValley{};
        Valleys[At(parameter)].Parameter = parameter;
        Valleys[At(parameter)].Current = PositionOf(positions, parameter);
    }
    Active = planet != pidNone && count > 0; // "keine Daten" has no score to scan
    Finished = !Active;
    ValleyIndex = 0;
    if (!Active)
        return;
    System = KeplerSystem(planet);
    Fit = TKeplerFit(System, ScanMeasurements());
    Here = PositionVector(positions);
    Stage = TStage::Here;
    Restarts = 0;
}

double TValleyScan::ConditionalAt(TParameter parameter, double position) const
{
    TPositionVector positions = Here;
    positions[At(parameter)] = position;
    return ExactChiSquare(System, positions, ScanMeasurements());
}

// A refit of the other four with `parameter` held at `position`, started from the last refit
// nearby, so that the profile follows its valley from the floor outward.
void TValleyScan::BeginProbe(TParameter parameter, double position)
{
    TPositionVector start = Warm;
    start[At(parameter)] = position;
    Fit.Begin(start, AllBut(parameter));
}

bool TValleyScan::ProbeDone()
{
    if (Fit.Iterate() && Fit.IterationCount() < ProfileFitIterations)
        return false;
    Warm = Fit.Positions();
    if (Fit.ChiSquare() < LowestChiSquare) {
        LowestChiSquare = Fit.ChiSquare();
        LowestPositions = Fit.Positions();
    }
    return true;
}

TCrossingSearch TValleyScan::ProfileSearch(const TValley& valley, int direction) const
{
    const TParameter parameter = valley.Parameter;
    const double origin = valley.Refitted.Best;
    const double step = SearchStep(parameter, ProfileHalfWidth(GlobalCurvature, parameter));
    return {origin, valley.Refitted.Floor + 1, direction, step, SearchLimit(parameter, origin, direction), BoundPrecision};
}

// The conditional floor: this parameter alone fitted from the current positions.
void TValleyScan::BeginValley()
{
    TParameterMask alone{};
    alone[At(ThisValley().Parameter)] = true;
    Fit.Begin(Here, alone);
    Stage = TStage::ConditionalFit;
}

void TValleyScan::FinishValley()
{
    // A refit that found a deeper floor nearby than the fit of all five: the ranges start again from there.
    if (LowestChiSquare < GlobalChiSquare - Deeper && Restarts < MaxRestarts) {
        ++Restarts;
        AdoptBest(LowestPositions, LowestChiSquare);
        return;
    }
    if (++ValleyIndex < ParameterCount) {
        BeginValley();
        return;
    }
    Stage = TStage::Finished;
    Finished = true;
}

// The window holds the current position and both kinds of range, with a quarter of its width to
// spare on either side, within the scroll bar (the angle at most once round the circle). Its points
// are computed from the one nearest the refitted floor outward: up to the window's end, then down.
void TValleyScan::LayOutGrid(TValley& valley)
{
    const TParameter parameter = valley.Parameter;
    double low = valley.Current;
    double high = valley.Current;
    for (const TValleyRange* range : {&valley.Conditional, &valley.Refitted}) {
        low = std::min({low, range->Best, RangeEnd(parameter, *range, -1)});
        high = std::max({high, range->Best, RangeEnd(parameter, *range, 1)});
    }
    const double margin = std::max((high - low) / 4, 0.5);
    low -= margin;
    high += margin;
    if (parameter == TParameter::Angle) {
        if (high - low > FullCircle) {
            const double middle = (low + high) / 2;
            low = middle - HalfCircle;
            high = middle + HalfCircle;
        }
    } else {
        const TScrollBarRange& range = ParameterRange(parameter);
        low = std::max(low, static_cast<double>(range.Min));
        high = std::min(high, static_cast<double>(range.Max));
    }
    valley.Count = ValleyCapacity;
    for (int i = 0; i < ValleyCapacity; ++i)
        valley.Positions[static_cast<std::size_t>(i)] = low + (high - low) * i / (ValleyCapacity - 1);
    double best = valley.Refitted.Best;
    if (parameter == TParameter::Angle) // the floor's turn of the circle that lies in the window
        best += FullCircle * std::round(((low + high) / 2 - best) / FullCircle);
    const double share = high > low ? (best - low) / (high - low) : 0;
    Centre = static_cast<std::int32_t>(std::clamp(std::lround(share * (ValleyCapacity - 1)), 0L,
                                                  static_cast<long>(ValleyCapacity - 1)));
    valley.First = Centre;
    valley.Done = 0;
    GridDown = false;
    Warm = Global;
    BeginProbe(parameter, valley.Positions[static_cast<std::size_t>(Centre)]);
}

void TValleyScan::NextGridPoint()
{
    TValley& valley = ThisValley();
    const std::int32_t i = GridDown ? valley.First - 1 : valley.End();
    const auto at = static_cast<std::size_t>(i);
    valley.ChiSquare[at] = ConditionalAt(valley.Parameter, valley.Positions[at]);
    valley.Profile[at] = Fit.ChiSquare();
    if (GridDown)
        valley.First = i;
    ++valley.Done;
    if (i == Centre)
        CentreWarm = Warm;
    if (!GridDown && valley.End() == valley.Count) {
        GridDown = true;
        Warm = CentreWarm;
    }
    if (valley.Complete()) {
        FinishValley();
        return;
    }
    BeginProbe(valley.Parameter, valley.Positions[static_cast<std::size_t>(GridDown ? valley.First - 1 : valley.End())]);
}

void TValleyScan::AdoptBest(const TPositionVector& positions, double chiSquare)
{
    Global = positions;
    GlobalChiSquare = chiSquare;
    LowestChiSquare = chiSquare;
    LowestPositions = positions;
    GlobalCurvature = Fit.Curvature(Global);
    for (TValley& valley : Valleys) {
        valley.Count = 0;
        valley.First = 0;
        valley.Done = 0;
        valley.HasConditional = false;
        valley.HasProfile = false;
    }
    ValleyIndex = 0;
    BeginValley();
}

// One unit: one chi-squared sum, with the derivatives where a fit steps.
void TValleyScan::Work()
{
    switch (Stage) {
    case TStage::Here:
        HereChiSquare = ExactChiSquare(System, Here, ScanMeasurements());
        Fit.Begin(Here, AllFree);
        Stage = TStage::FloorFit;
        return;
    case TStage::FloorFit:
        if (Fit.Iterate() && Fit.IterationCount() < FloorFitIterations)
            return;
        AdoptBest(Fit.Positions(), Fit.ChiSquare());
        return;
    case TStage::ConditionalFit: {
        if (Fit.Iterate() && Fit.IterationCount() < ConditionalFitIterations)
            return;
        TValley& valley = ThisValley();
        const TParameter parameter = valley.Parameter;
        valley.Conditional.Best = Fit.Positions()[At(parameter)];
        valley.Conditional.Floor = Fit.ChiSquare();
        const double step = SearchStep(parameter, ConditionalHalfWidth(GlobalCurvature, parameter));
        const double best = valley.Conditional.Best;
        Search = {best, Fit.ChiSquare() + 1, -1, step, SearchLimit(parameter, best, -1), BoundPrecision};
        Stage = TStage::ConditionalLower;
        return;
    }
    case TStage::ConditionalLower:
    case TStage::ConditionalUpper: {
        TValley& valley = ThisValley();
        if (!Search.Done())
            Search.Feed(ConditionalAt(valley.Parameter, Search.Next()));
        if (!Search.Done())
            return;
        const TParameter parameter = valley.Parameter;
        TValleyRange& range = valley.Conditional;
        if (Stage == TStage::ConditionalLower) {
            range.HasLower = Search.Found();
            range.Lower = Search.Found() ? Search.Crossing() : range.Best;
            const double step = SearchStep(parameter, ConditionalHalfWidth(GlobalCurvature, parameter));
            Search = {range.Best, range.Floor + 1, 1, step, SearchLimit(parameter, range.Best, 1), BoundPrecision};
            Stage = TStage::ConditionalUpper;
            return;
        }
        range.HasUpper = Search.Found();
        range.Upper = Search.Found() ? Search.Crossing() : range.Best;
        valley.HasConditional = true;
        valley.Refitted.Best = Global[At(parameter)];
        valley.Refitted.Floor = GlobalChiSquare;
        Search = ProfileSearch(valley, -1);
        Warm = Global;
        Stage = TStage::ProfileLower;
        if (!Search.Done())
            BeginProbe(parameter, Search.Next());
        return;
    }
    case TStage::ProfileLower:
    case TStage::ProfileUpper: {
        TValley& valley = ThisValley();
        if (!Search.Done()) {
            if (!ProbeDone())
                return;
            Search.Feed(Fit.ChiSquare());
            if (!Search.Done()) {
                BeginProbe(valley.Parameter, Search.Next());
                return;
            }
        }
        if (Stage == TStage::ProfileLower) {
            valley.Refitted.HasLower = Search.Found();
            valley.Refitted.Lower = Search.Found() ? Search.Crossing() : valley.Refitted.Best;
            Search = ProfileSearch(valley, 1);
            Warm = Global;
            Stage = TStage::ProfileUpper;
            if (!Search.Done())
                BeginProbe(valley.Parameter, Search.Next());
            return;
        }
        valley.Refitted.HasUpper = Search.Found();
        valley.Refitted.Upper = Search.Found() ? Search.Crossing() : valley.Refitted.Best;
        valley.HasProfile = true;
        LayOutGrid(valley);
        Stage = TStage::Grid;
        return;
    }
    case TStage::Grid:
        if (ProbeDone())
            NextGridPoint();
        return;
    case TStage::Finished: Finished = true; return;
    }
}

bool TValleyScan::Step(int budget)
{
    for (int i = 0; i < std::max(budget, 1) && Running(); ++i)
        Work();
    return Running();
}

void TValleyScan::Cancel() { Active = false; }

double TValleyScan::Progress() const
{
    if (Finished)
        return Selected == pidNone ? 0.0 : 1.0;
    double within = 0;
    switch (Stage) {
    case TStage::Here: return 0;
    case TStage::FloorFit: return FloorShare * (1 + Fit.IterationCount()) / (1 + FloorFitIterations);
    case TStage::ConditionalFit: break;
    case TStage::ConditionalLower:
    case TStage::ConditionalUpper: within = ConditionalShare / 2; break;
    case TStage::ProfileLower: within = ConditionalShare; break;
    case TStage::ProfileUpper: within = ConditionalShare + ProfileShare / 2; break;
    case TStage::Grid: {
        const TValley& valley = Valleys[static_cast<std::size_t>(ValleyIndex)];
        within = ConditionalShare + ProfileShare + (1 - ConditionalShare - ProfileShare) * valley.Done / ValleyCapacity;
        break;
    }
    case TStage::Finished: within = 1; break;
    }
    return std::min(FloorShare + (1 - FloorShare) * (ValleyIndex + within) / ParameterCount, 0.99);
}

} // namespace rvfit
