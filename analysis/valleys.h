#pragma once
// Chi-squared valleys: for each of the five parameters, chi-squared of the exact Keplerian model
// (kepler.h, not rounded to pixel rows) along its scroll bar, in two kinds:
//   conditional: the other four held at their current positions, as a pupil finds by moving one
//     scroll bar alone;
//   profile: the others fitted anew at every point (Levenberg-Marquardt within the scroll bars'
//     ranges), the honest range where parameters trade off against each other. The period stays
//     at the pupil's value in every refit: the data sets are folded with it, so they carry no more
//     information about it, and the period has no refitted valley of its own.
// Each kind's range is where its chi-squared lies within 1 of its floor; the bounds are found to a
// small fraction of the half-width (between scroll-bar steps, too), searching outward until the
// chi-squared passes floor + 1 or the scroll bar ends (then that bound is missing). The angle's
// valley wraps round the circle. Where the data scatter more than their error bars, the refitted
// valleys are also crossed at floor + chi-squared / (N - 4): the scaled ranges. The work runs in
// small resumable steps so that a view never blocks (the web build has no threads). DESIGN.md
// describes the stages.

#include "catalogue.h"
#include "chi_square_chance.h"
#include "crossing_search.h"
#include "kepler_fit.h"
#include "orbit_model.h"
#include "parameters.h"
#include "repeated_records.h"

#include <array>
#include <cstdint>
#include <span>

namespace rvfit {

// Points of each drawn valley.
inline constexpr int ValleyCapacity = 31;

// A Delta chi-squared = 1 range in (fractional) scroll-bar positions; a missing side lies beyond
// the scroll bar's end. The angle's bounds may lie below 0 or beyond 3600 (read round the circle).
struct TValleyRange {
    bool HasLower = false;
    bool HasUpper = false;
    double Lower = 0;
    double Upper = 0;
    double Best = 0;  // the floor's position
    double Floor = 0; // chi-squared there
};

struct TValley {
    TParameter Parameter = TParameter::Period;
    double Current = 0;                              // the current position
    std::array<double, ValleyCapacity> Positions{};  // ascending; the angle's may pass 0 or 3600
    std::array<double, ValleyCapacity> ChiSquare{};  // conditional
    std::array<double, ValleyCapacity> Profile{};    // the others refitted (the period's: its conditional)
    std::int32_t Count = 0;                          // points laid out (0 until both ranges are found)
    std::int32_t First = 0;                          // the computed points are First .. First + Done - 1
    std::int32_t Done = 0;                           // how many: computed outward from the refitted floor
    bool HasConditional = false;
    bool HasProfile = false;
    bool Refittable = true; // false for the period: held in every refit, it has no refitted range
    bool HasScaled = false; // the scaled range was searched (only where the data scatter more)
    TValleyRange Conditional;
    TValleyRange Refitted;
    TValleyRange Scaled; // the refitted valley's crossings at floor + chi-squared / (N - 4)

    bool Complete() const { return Count > 0 && Done == Count; }
    std::int32_t End() const { return First + Done; }
    // Index of the lowest conditional chi-squared among those computed (the first on a tie); -1 before any.
    std::int32_t LowestIndex() const;
};

class TValleyScan {
public:
    TValleyScan();

    // Forgets any earlier scan and sets up a new one at `positions` (no work yet). The
    // measurements are copied (at most MaxMeasurements).
    void Start(const TScrollBarPositions& positions, TPlanetId planet, std::span<const TMeasurement> measurements);
    // Does up to `budget` (>= 1) units of work, each one or two chi-squared sums (with their
    // derivatives where a fit needs them); true while work remains.
    bool Step(int budget);
    void Cancel();

    bool Running() const { return Active && !Finished; }
    bool Complete() const { return Finished && Selected != pidNone; }
    double Progress() const; // 0..1
    const TValley& Valley(TParameter parameter) const { return Valleys[static_cast<std::size_t>(parameter)]; }
    const TScrollBarPositions& Positions() const { return Current; }
    TPlanetId Planet() const { return Selected; }

    // Chi-squared of the exact model at the current positions, the number of measurements (each
    // counted once), and the lowest chi-squared the fit of the four found with the period held
    // (valid once the first unit has run).
    double ChiSquareHere() const { return HereChiSquare; }
    std::int32_t MeasurementCount() const { return Catalogue.MeasurementCount; }
    // True where the pupil's period lies farther from the one the data set was folded with than the
    // half-width of its red range: the folded records do not fit together there, and no range
    // means much until the period is set (valid once complete).
    bool PeriodOff() const;
    // The records left out because they repeat an earlier one.
    const TRepeatedRecords& Repeats() const { return Repeated; }
    double BestChiSquare() const { return GlobalChiSquare; }
    const TPositionVector& BestPositions() const { return Global; }

private:
    enum class TStage {
        Here, FloorFit, ConditionalFit, ConditionalLower, ConditionalUpper, ProfileLower, ProfileUpper, ScaledLower,
        ScaledUpper, Grid, Finished
    };
    // Where a refit starts: from the neighbouring refit, from the held point itself, and for the
    // angle from the circular orbit through the floor (which every angle reaches).
    enum class TProbeStart { Neighbour, Held, Circular, Done };
    void Work();
    void AdoptBest(const TPositionVector& positions, double chiSquare);
    void BeginValley();
    void FinishValley();
    void LayOutGrid(TValley& valley);
    void BeginProbe(TParameter parameter, double position);
    bool ProbeDone(); // one more step of the probe's refits; true when the last has settled
    bool BeginNextStart(); // the next start that begins lower than the refits so far; false if none
    TPositionVector StartPoint(TProbeStart start) const;
    bool SearchSettled(const TValley& valley);
    void FinishProfile(TValley& valley);
    void BeginScaledSearch(TValley& valley, int direction);
    void NextGridPoint();
    double ConditionalAt(TParameter parameter, double position) const;
    TCrossingSearch ProfileSearch(const TValley& valley, int direction) const;
    TCrossingSearch ScaledSearch(const TValley& valley, int direction, double rise) const;
    std::span<const TMeasurement> ScanMeasurements() const { return Catalogue.ValidMeasurements(); }
    TValley& ThisValley() { return Valleys[static_cast<std::size_t>(ValleyIndex)]; }

    TCatalogue Catalogue; // holds the copied measurements, each once
    TRepeatedRecords Repeated;
    TKeplerSystem System;
    TKeplerFit Fit{System, {}};
    std::array<TValley, ParameterCount> Valleys{};
    TScrollBarPositions Current;
    TPositionVector Here{};
    TPositionVector Global{};
    TCurvature GlobalCurvature{};
    double HereChiSquare = 0;
    double GlobalChiSquare = 0;
    double LowestChiSquare = 0; // the lowest any refit found, and where
    TPositionVector LowestPositions{};
    int Restarts = 0;
    TPlanetId Selected = pidNone;
    TStage Stage = TStage::Finished;
    int ValleyIndex = 0;
    TCrossingSearch Search;
    TPositionVector Warm{};       // where the next refit starts: the last one's result nearby
    TParameter ProbeParameter = TParameter::Mass;
    double ProbePosition = 0;
    TProbeStart ProbeStart = TProbeStart::Done;
    TPositionVector ProbePositions{}; // the lowest of the probe's refits so far
    double ProbeChiSquare = 0;
    TPositionVector CentreWarm{}; // the refit at the grid's first point, for the way down
    TPositionVector LowerBoundWarm{}, UpperBoundWarm{}; // the refits at the refitted bounds
    std::int32_t Centre = 0;      // the grid's first point, nearest the refitted floor
    bool GridDown = false;
    bool Active = false;
    bool Finished = true;
};

} // namespace rvfit
