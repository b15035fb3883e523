#pragma once
// Chi-squared valleys: for each of the five parameters, chi-squared at up to 61 scroll-bar
// positions around the current one with the other four held, computed in small resumable steps
// so that a view never blocks (the web build has no threads).
//
// Window: 30 steps either side of the current position, clipped to the scroll bar's range. The
// step follows what the data can tell: from the measurements' errors, their number and the
// curve's amplitude comes the expected standard error of each parameter (other four held), and
// a step is a third of it, so that the window shows about ten standard errors either side: the
// floor and both walls, for precise and for noisy data sets alike. A step is never finer than
// what moves the curve by one integration step (1000 s) or one pixel, since below that chi-squared
// shows only the curve's own rounding.

#include "catalogue.h"
#include "orbit_model.h"
#include "parameters.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace rvfit {

inline constexpr int ValleyHalfWidth = 30;
inline constexpr int ValleyCapacity = 2 * ValleyHalfWidth + 1;

struct TValley {
    TParameter Parameter = TParameter::Period;
    std::int32_t StepSize = 1;                            // scroll-bar units between neighbours
    std::array<std::int32_t, ValleyCapacity> Positions{}; // ascending
    std::array<double, ValleyCapacity> ChiSquare{};
    std::int32_t Count = 0;        // positions inside the range
    std::int32_t Done = 0;         // positions computed so far, from the first
    std::int32_t CurrentIndex = 0; // the current position's index

    bool Complete() const { return Count > 0 && Done == Count; }
    // Index of the lowest chi-squared among those computed (the first on a tie); -1 before any.
    std::int32_t LowestIndex() const;
};

// What the data set can tell about the curve at the current positions.
struct TDataPrecision {
    long double Relative = 1;        // rms error / (amplitude sqrt(N)): relative error of the amplitude
    long double LeverDays = 1;       // longest time from the curve's offset to a measurement (days)
    long double AmplitudePixels = 1; // the curve's amplitude in diagram pixels
};
// Needs the model's curve at `positions`; the amplitude is read from the curve's highest and
// lowest point.
TDataPrecision EstimatePrecision(const TOrbitModel& model, TPlanetId planet, const TScrollBarPositions& positions,
                                 std::span<const TMeasurement> measurements);

// The window of one parameter around `positions` (nothing computed yet).
TValley ValleyWindow(TParameter parameter, const TScrollBarPositions& positions, TPlanetId planet,
                     const TDataPrecision& precision);

// Where a complete valley rises by 1 above its floor, in (fractional) scroll-bar positions: the
// outermost crossings of floor + 1, interpolated linearly between neighbours, so that the small
// steps the pixel rounding puts into chi-squared do not cut the range short. A side whose wall
// stays below floor + 1 inside the window has no bound.
struct TValleyBounds {
    bool HasLower = false;
    bool HasUpper = false;
    long double Lower = 0;
    long double Upper = 0;
};
TValleyBounds RiseByOneBounds(const TValley& valley);

class TValleyScan {
public:
    // Allocates the scan's own orbit model (its curve buffer) once.
    explicit TValleyScan(std::string decimalSeparator = ",");

    // Forgets any earlier scan, computes the curve at `positions` (one integration) and lays out
    // the five windows from it. The measurements are copied (at most MaxMeasurements).
    void Start(const TScrollBarPositions& positions, TPlanetId planet, std::span<const TMeasurement> measurements);
    // Computes up to `budget` (>= 1) further points; true while points remain. One point at the
    // longest period costs one integration (a few ms natively).
    bool Step(int budget);
    // Stops the scan; what was computed stays readable.
    void Cancel();

    bool Running() const { return Active && PointsDone < PointsTotal; }
    bool Complete() const { return PointsTotal > 0 && PointsDone == PointsTotal; }
    double Progress() const; // 0..1
    const TValley& Valley(TParameter parameter) const { return Valleys[static_cast<std::size_t>(parameter)]; }
    const TScrollBarPositions& Positions() const { return Current; }
    TPlanetId Planet() const { return Selected; }

private:
    TValley& NextValley();
    void ComputePoint(TValley& valley);
    std::span<const TMeasurement> ScanMeasurements() const;

    std::unique_ptr<TOrbitModel> Model;
    TCatalogue Catalogue; // holds the copied measurements
    std::array<TValley, ParameterCount> Valleys{};
    TScrollBarPositions Current;
    TPlanetId Selected = pidNone;
    std::int32_t PointsTotal = 0;
    std::int32_t PointsDone = 0;
    bool Active = false;
};

} // namespace rvfit
