#include "valleys.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rvfit {

namespace {

constexpr double HalfCircle = 1800; // angle units
constexpr double FullCircle = 3600;
// Steps of the fits: of the four beside the period from the current positions, of one parameter
// alone, and of the others at each point of a valley, started from the neighbouring point's result.
constexpr int FloorFitIterations = 200;
constexpr int ConditionalFitIterations = 60;
constexpr int ProfileFitIterations = 40;
// A refit deeper than the floor by this much starts the ranges again from there (once or twice);
// less moves a bound by under a fortieth of its half-width.
constexpr int MaxRestarts = 2;
constexpr double Deeper = 0.05;
// The bounds are found to a fiftieth of their distance from the floor: well within the tenth the
// view needs, also where the valley is not a parabola.
constexpr double BoundPrecision = 0.02;
// The first step is a little under the expected half-width, so that the second usually brackets.
constexpr double FirstStepShare = 0.7;
// Shares of the work, for the progress shown while it runs: the floor's fit of the whole, the
// conditional range and the profile's searches of each valley's.
constexpr double FloorShare = 0.05;
constexpr double ConditionalShare = 0.1;
constexpr double ProfileShare = 0.3;

std::size_t At(TParameter parameter) { return static_cast<std::size_t>(parameter); }

// The parameters a refit frees: all but the one held and the period, which the fold fixed.
TParameterMask RefitMask(TParameter held)
{
    TParameterMask mask = AllBut(held);
    mask[At(TParameter::Period)] = false;
    return mask;
}

// The offset (in its bar's units) that keeps the curve of `orbit` made circular where it is when its
// angle moves to `toAngle`: a later periastron by the angle's share of a period, moved by whole
// periods to lie as near the original offset as the scroll bar allows.
double CircularOffset(const TKeplerSystem& system, const TPositionVector& orbit, double toAngle)
{
    constexpr double SecondsPerPeriodUnit = 86.4; // the period bar counts thousandths of a day
    const double periodUnits = orbit[At(TParameter::Period)] * SecondsPerPeriodUnit / system.OffsetSeconds;
    const double turns = (toAngle - orbit[At(TParameter::Angle)]) / FullCircle;
    double offset = orbit[At(TParameter::Offset)] + turns * periodUnits;
    offset -= periodUnits * std::round(turns);
    const auto min = static_cast<double>(OffsetRange.Min), max = static_cast<double>(OffsetRange.Max);
    if (periodUnits > 0 && offset < min)
        offset += periodUnits * std::ceil((min - offset) / periodUnits);
    if (periodUnits > 0 && offset > max)
        offset -= periodUnits * std::ceil((offset - max) / periodUnits);
    return std::clamp(offset, min, max);
}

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

// The period the planet's data set was folded with: its suggested one.
double FoldDays(TPlanetId planet)
{
    return planet == pidNone
               ? 0.0
               : static_cast<double>(ParameterValue(TParameter::Period, FitSuggestions(planet).Period, planet));
}

// Moves the grid point nearest `position` onto it unless it is an end or `taken`; its index.
std::int32_t SnapToFloor(TValley& valley, double position, std::int32_t taken)
{
    const auto nearest = std::min_element(valley.Positions.begin(), valley.Positions.end(), [&](double a, double b) {
        return std::fabs(a - position) < std::fabs(b - position);
    });
    const auto index = static_cast<std::int32_t>(nearest - valley.Positions.begin());
    if (index > 0 && index < ValleyCapacity - 1 && index != taken)
        *nearest = position;
    return index;
}

} // namespace

std::int32_t TValley::LowestIndex() const
{
    if (Done == 0)
        return -1;
    return static_cast<std::int32_t>(std::min_element(ChiSquare.begin() + First, ChiSquare.begin() + End()) -
                                     ChiSquare.begin());
}

// --- Scan ------------------------------------------------------------------------------------------

TValleyScan::TValleyScan() = default;

void TValleyScan::Start(const TScrollBarPositions& positions, TPlanetId planet,
                        std::span<const TMeasurement> measurements)
{
    TOrbitState state;
    Catalogue.StorePlanetValues(planet, state);
    const std::int32_t count = KeepEachMeasurementOnce(measurements, FoldDays(planet), Catalogue.Measurements, Repeated);
    Catalogue.MeasurementCount = count;
    Current = positions;
    Selected = planet;
    for (TParameter parameter : AllParameters) {
        Valleys[At(parameter)] = TValley{};
        Valleys[At(parameter)].Parameter = parameter;
        Valleys[At(parameter)].Current = PositionOf(positions, parameter);
        Valleys[At(parameter)].Refittable = parameter != TParameter::Period;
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

// A refit of the others with `parameter` held at `position`, started first from the last refit
// nearby (so that the profile follows its valley from the floor outward), then from each start that
// lies lower than the refits so far: so a refit never ends above the held point, nor the angle's
// above the circular orbit.
void TValleyScan::BeginProbe(TParameter parameter, double position)
{
    ProbeParameter = parameter;
    ProbePosition = position;
    ProbeStart = TProbeStart::Neighbour;
    ProbeChiSquare = std::numeric_limits<double>::infinity();
    Fit.Begin(StartPoint(ProbeStart), RefitMask(parameter));
}

TPositionVector TValleyScan::StartPoint(TProbeStart start) const
{
    TPositionVector point = start == TProbeStart::Neighbour ? Warm : start == TProbeStart::Held ? Here : Global;
    point[At(ProbeParameter)] = ProbePosition;
    if (start == TProbeStart::Circular) {
        point[At(TParameter::Eccentricity)] = 0;
        point[At(TParameter::Offset)] = CircularOffset(System, Global, ProbePosition);
    }
    return point;
}

bool TValleyScan::BeginNextStart()
{
    while (ProbeStart != TProbeStart::Done) {
        ProbeStart = static_cast<TProbeStart>(static_cast<int>(ProbeStart) + 1);
        if (ProbeStart == TProbeStart::Done || (ProbeStart == TProbeStart::Circular && ProbeParameter != TParameter::Angle))
            continue;
        const TPositionVector start = StartPoint(ProbeStart);
        if (ExactChiSquare(System, start, ScanMeasurements()) < ProbeChiSquare) {
            Fit.Begin(start, RefitMask(ProbeParameter));
            return true;
        }
    }
    return false;
}

bool TValleyScan::ProbeDone()
{
    if (Fit.Iterate() && Fit.IterationCount() < ProfileFitIterations)
        return false;
    if (Fit.ChiSquare() < ProbeChiSquare) {
        ProbeChiSquare = Fit.ChiSquare();
        ProbePositions = Fit.Positions();
    }
    if (BeginNextStart())
        return false;
    Warm = ProbePositions;
    if (ProbeChiSquare < LowestChiSquare) {
        LowestChiSquare = ProbeChiSquare;
        LowestPositions = ProbePositions;
    }
    return true;
}

// The refitted valley's crossing of floor + 1.
TCrossingSearch TValleyScan::ProfileSearch(const TValley& valley, int direction) const
{
    const TParameter parameter = valley.Parameter;
    const double origin = valley.Refitted.Best;
    const double step = SearchStep(parameter, ProfileHalfWidth(GlobalCurvature, parameter));
    return {origin, valley.Refitted.Floor + 1, direction, step, SearchLimit(parameter, origin, direction),
            BoundPrecision};
}

// The scaled range's crossing of floor + `rise` (> 1) lies beyond the refitted bound on its side:
// the search starts there, with a step from that side's measured half-width, and none where the
// refitted search found no bound before the scroll bar's end. Its precision stays relative to
// the floor, as the refitted bounds' is.
TCrossingSearch TValleyScan::ScaledSearch(const TValley& valley, int direction, double rise) const
{
    const TValleyRange& refitted = valley.Refitted;
    if (!(direction < 0 ? refitted.HasLower : refitted.HasUpper))
        return {};
    const TParameter parameter = valley.Parameter;
    const double bound = direction < 0 ? refitted.Lower : refitted.Upper;
    const double beyond = std::fabs(bound - refitted.Best) * (std::sqrt(rise) - 1);
    return {bound,         refitted.Floor + rise, direction, SearchStep(parameter, beyond),
            SearchLimit(parameter, refitted.Best, direction), BoundPrecision, refitted.Best};
}

// One more step of a refitted valley's crossing search; true once it has ended.
bool TValleyScan::SearchSettled(const TValley& valley)
{
    if (Search.Done())
        return true;
    if (!ProbeDone())
        return false;
    Search.Feed(ProbeChiSquare);
    if (Search.Done())
        return true;
    BeginProbe(valley.Parameter, Search.Next());
    return false;
}

// The refitted range is found: next its scaled range where the data scatter more than their error
// bars, else the grid.
void TValleyScan::FinishProfile(TValley& valley)
{
    valley.HasProfile = valley.Refittable;
    const std::int32_t n = MeasurementCount();
    if (valley.Refittable && ScattersMoreThanErrors(GlobalChiSquare, n)) {
        valley.Scaled = valley.Refitted;
        BeginScaledSearch(valley, -1);
        return;
    }
    LayOutGrid(valley);
    Stage = TStage::Grid;
}

void TValleyScan::BeginScaledSearch(TValley& valley, int direction)
{
    Search = ScaledSearch(valley, direction, ReducedChi2(GlobalChiSquare, MeasurementCount()));
    Warm = direction < 0 ? LowerBoundWarm : UpperBoundWarm;
    Stage = direction < 0 ? TStage::ScaledLower : TStage::ScaledUpper;
    if (!Search.Done())
        BeginProbe(valley.Parameter, Search.Next());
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
    // A refit that found a deeper floor nearby than the floor's fit: the ranges start again from there.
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
        if (range == &valley.Refitted && !valley.Refittable)
            continue;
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
    // The floor's turn of the circle that lies in the window.
    const auto inWindow = [&](double position) {
        return parameter == TParameter::Angle ? position + FullCircle * std::round(((low + high) / 2 - position) / FullCircle)
                                              : position;
    };
    // A valley narrower than the grid's step would be drawn floating above its floor: the points
    // nearest both floors move onto them (each stays between its neighbours).
    const std::int32_t held = SnapToFloor(valley, inWindow(valley.Conditional.Best), -1);
    if (valley.Refittable)
        SnapToFloor(valley, inWindow(valley.Refitted.Best), held);
    const double best = inWindow(valley.Refitted.Best);
    const double share = high > low ? (best - low) / (high - low) : 0;
    Centre = static_cast<std::int32_t>(std::clamp(std::lround(share * (ValleyCapacity - 1)), 0L,
                                                  static_cast<long>(ValleyCapacity - 1)));
    valley.First = Centre;
    valley.Done = 0;
    GridDown = false;
    Warm = Global;
    if (valley.Refittable)
        BeginProbe(parameter, valley.Positions[static_cast<std::size_t>(Centre)]);
}

void TValleyScan::NextGridPoint()
{
    TValley& valley = ThisValley();
    const std::int32_t i = GridDown ? valley.First - 1 : valley.End();
    const auto at = static_cast<std::size_t>(i);
    valley.ChiSquare[at] = ConditionalAt(valley.Parameter, valley.Positions[at]);
    valley.Profile[at] = valley.Refittable ? ProbeChiSquare : valley.ChiSquare[at];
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
    if (valley.Refittable)
        BeginProbe(valley.Parameter,
                   valley.Positions[static_cast<std::size_t>(GridDown ? valley.First - 1 : valley.End())]);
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
        valley.HasScaled = false;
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
        Fit.Begin(Here, AllBut(TParameter::Period));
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
        const double best = Global[At(parameter)];
        valley.Refitted = {.Lower = best, .Upper = best, .Best = best, .Floor = GlobalChiSquare};
        if (!valley.Refittable) {
            FinishProfile(valley);
            return;
        }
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
        if (!SearchSettled(valley))
            return;
        if (Stage == TStage::ProfileLower) {
            valley.Refitted.HasLower = Search.Found();
            valley.Refitted.Lower = Search.Found() ? Search.Crossing() : valley.Refitted.Best;
            LowerBoundWarm = Warm;
            Search = ProfileSearch(valley, 1);
            Warm = Global;
            Stage = TStage::ProfileUpper;
            if (!Search.Done())
                BeginProbe(valley.Parameter, Search.Next());
            return;
        }
        valley.Refitted.HasUpper = Search.Found();
        valley.Refitted.Upper = Search.Found() ? Search.Crossing() : valley.Refitted.Best;
        UpperBoundWarm = Warm;
        FinishProfile(valley);
        return;
    }
    case TStage::ScaledLower:
    case TStage::ScaledUpper: {
        TValley& valley = ThisValley();
        if (!SearchSettled(valley))
            return;
        const bool lower = Stage == TStage::ScaledLower;
        (lower ? valley.Scaled.HasLower : valley.Scaled.HasUpper) = Search.Found();
        (lower ? valley.Scaled.Lower : valley.Scaled.Upper) = Search.Found() ? Search.Crossing() : valley.Scaled.Best;
        if (lower) {
            BeginScaledSearch(valley, 1);
            return;
        }
        valley.HasScaled = true;
        LayOutGrid(valley);
        Stage = TStage::Grid;
        return;
    }
    case TStage::Grid:
        if (!ThisValley().Refittable || ProbeDone())
            NextGridPoint();
        return;
    case TStage::Finished: Finished = true; return;
    }
}

bool TValleyScan::PeriodOff() const
{
    const TValleyRange& red = Valley(TParameter::Period).Conditional;
    if (!red.HasLower && !red.HasUpper)
        return false;
    const double halfWidth = red.HasLower && red.HasUpper ? (red.Upper - red.Lower) / 2
                             : red.HasLower               ? red.Best - red.Lower
                                                          : red.Upper - red.Best;
    return std::fabs(Current.Period - FitSuggestions(Selected).Period) > halfWidth;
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
    case TStage::ScaledLower:
    case TStage::ScaledUpper: within = ConditionalShare + ProfileShare; break;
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
