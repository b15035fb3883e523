#include "valleys.h"

#include <algorithm>
#include <cmath>

namespace rvfit {

namespace {

constexpr double HalfCircle = 1800; // angle units
constexpr double FullCircle = 3600;
constexpr int GlobalFitIterations = 60;
constexpr int ProfileFitIterations = 30;
constexpr int SearchSteps = 60;
constexpr int MaxRestarts = 3;
constexpr double Deeper = 1e-6;
// The bounds are found to a fiftieth of their distance from the floor: well within the tenth the
// view needs, also where the valley is not a parabola.
constexpr double BoundPrecision = 0.02;
// The first step is a little under the expected half-width, so that the second usually brackets.
constexpr double FirstStepShare = 0.7;
// Units of work a whole scan takes about: the fit of all five, then per valley its conditional
// range, two searches of a few fits each and the drawn points.
constexpr double ExpectedUnits = 10 + ParameterCount * (1 + 2 * 8 + ValleyCapacity);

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

TValleyRange FinishRange(double best, double floor, const TCrossingSearch& lower, const TCrossingSearch& upper)
{
    TValleyRange range;
    range.Best = best;
    range.Floor = floor;
    range.HasLower = lower.Found();
    range.HasUpper = upper.Found();
    range.Lower = lower.Found() ? lower.Crossing() : best;
    range.Upper = upper.Found() ? upper.Crossing() : best;
    return range;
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
    return static_cast<std::int32_t>(std::min_element(ChiSquare.begin(), ChiSquare.begin() + Done) - ChiSquare.begin());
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
    for (TParameter parameter : AllParameters)
    {
        Valleys[At(parameter)] = TValley{};
        Valleys[At(parameter)].Parameter = parameter;
        Valleys[At(parameter)].Current = PositionOf(positions, parameter);
    }
    Units = 0;
    Active = planet != pidNone && count > 0; // "keine Daten" has no score to scan
    Finished = !Active;
    if (!Active)
        return;
    System = KeplerSystem(planet);
    Fit = TKeplerFit(System, ScanMeasurements());
    Here = PositionVector(positions);
    Stage = TStage::GlobalFit;
    FitIterations = -1;
    Restarts = 0;
}

double TValleyScan::ConditionalAt(TParameter parameter, double position) const
{
    TPositionVector positions = Here;
    positions[At(parameter)] = position;
    return ExactChiSquare(System, positions, ScanMeasurements());
}

double TValleyScan::ProfileAt(TParameter parameter, double position, TPositionVector& warm)
{
    TPositionVector start = warm;
    start[At(parameter)] = position;
    Fit.Run(start, AllBut(parameter), ProfileFitIterations);
    warm = Fit.Positions();
    if (Fit.ChiSquare() < LowestChiSquare) {
        LowestChiSquare = Fit.ChiSquare();
        LowestPositions = Fit.Positions();
    }
    return Fit.ChiSquare();
}

TCrossingSearch TValleyScan::ProfileSearch(const TValley& valley, int direction) const
{
    const TParameter parameter = valley.Parameter;
    const double origin = valley.Refitted.Best;
    const double step = SearchStep(parameter, ProfileHalfWidth(GlobalCurvature, parameter));
    return {origin, valley.Refitted.Floor + 1, direction, step, SearchLimit(parameter, origin, direction), BoundPrecision};
}

// The conditional range at once: a fit of this parameter alone for the floor, then both searches.
void TValleyScan::BeginValley()
{
    TValley& valley = Valleys[static_cast<std::size_t>(ValleyIndex)];
    const TParameter parameter = valley.Parameter;
    TParameterMask alone{};
    alone[At(parameter)] = true;
    Fit.Run(Here, alone, GlobalFitIterations);
    const double best = Fit.Positions()[At(parameter)];
    const double floor = Fit.ChiSquare();
    const double step = SearchStep(parameter, ConditionalHalfWidth(Fit.Curvature(Fit.Positions()), parameter));
    std::array<TCrossingSearch, 2> searches;
    for (int side = 0; side < 2; ++side) {
        const int direction = side == 0 ? -1 : 1;
        TCrossingSearch& search = searches[static_cast<std::size_t>(side)];
        search = {best, floor + 1, direction, step, SearchLimit(parameter, best, direction), BoundPrecision};
        while (!search.Done())
            search.Feed(ConditionalAt(parameter, search.Next()));
    }
    valley.Conditional = FinishRange(best, floor, searches[0], searches[1]);
    valley.HasConditional = true;
    valley.Refitted.Best = Global[At(parameter)];
    valley.Refitted.Floor = GlobalChiSquare;
    Search = ProfileSearch(valley, -1);
    Warm = Global;
}

// The window holds the current position and both kinds of range, with a quarter of its width to
// spare on either side, within the scroll bar (the angle at most once round the circle).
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
    valley.Done = 0;
    for (int i = 0; i < ValleyCapacity; ++i)
        valley.Positions[static_cast<std::size_t>(i)] = low + (high - low) * i / (ValleyCapacity - 1);
    Warm = Global;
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
        valley.Done = 0;
        valley.HasConditional = false;
        valley.HasProfile = false;
    }
    ValleyIndex = 0;
    Stage = TStage::Conditional;
}

void TValleyScan::Work()
{
    ++Units;
    switch (Stage) {
    case TStage::GlobalFit:
        if (FitIterations < 0) {
            HereChiSquare = ExactChiSquare(System, Here, ScanMeasurements());
            Fit.Begin(Here, AllFree);
            FitIterations = 0;
            return;
        }
        if (Fit.Iterate() && ++FitIterations < GlobalFitIterations)
            return;
        AdoptBest(Fit.Positions(), Fit.ChiSquare());
        return;
    case TStage::Conditional:
        BeginValley();
        Stage = TStage::ProfileLower;
        return;
    case TStage::ProfileLower:
    case TStage::ProfileUpper: {
        TValley& valley = Valleys[static_cast<std::size_t>(ValleyIndex)];
        if (!Search.Done())
            Search.Feed(ProfileAt(valley.Parameter, Search.Next(), Warm));
        if (!Search.Done())
            return;
        if (Stage == TStage::ProfileLower) {
            valley.Refitted.HasLower = Search.Found();
            valley.Refitted.Lower = Search.Found() ? Search.Crossing() : valley.Refitted.Best;
            Search = ProfileSearch(valley, 1);
            Warm = Global;
            Stage = TStage::ProfileUpper;
        } else {
            valley.Refitted.HasUpper = Search.Found();
            valley.Refitted.Upper = Search.Found() ? Search.Crossing() : valley.Refitted.Best;
            valley.HasProfile = true;
            LayOutGrid(valley);
            Stage = TStage::Grid;
        }
        return;
    }
    case TStage::Grid: {
        TValley& valley = Valleys[static_cast<std::size_t>(ValleyIndex)];
        const auto i = static_cast<std::size_t>(valley.Done);
        valley.ChiSquare[i] = ConditionalAt(valley.Parameter, valley.Positions[i]);
        valley.Profile[i] = ProfileAt(valley.Parameter, valley.Positions[i], Warm);
        if (++valley.Done < valley.Count)
            return;
        // A refit that found a deeper floor than the fit of all five: the ranges start again from there.
        if (LowestChiSquare < GlobalChiSquare - Deeper && Restarts < MaxRestarts) {
            ++Restarts;
            AdoptBest(LowestPositions, LowestChiSquare);
            return;
        }
        if (++ValleyIndex < ParameterCount) {
            Stage = TStage::Conditional;
            return;
        }
        Stage = TStage::Finished;
        Finished = true;
        return;
    }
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
    return std::min(Units / ExpectedUnits, 0.99);
}

} // namespace rvfit
