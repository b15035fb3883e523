#pragma once
// The planet catalogue: per-planet star values, the measurement data sets, what a selection
// stores for the model, and the suggested fits. Pure C++, no Qt.

#include "measurement.h"
#include "orbit_model.h"
#include "planet_id.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace rvfit {

inline constexpr int MaxMeasurements = 190;

// How a data set's listed velocities become the stored ones.
enum class TVelocityRule {
    Listed,      // stored as listed
    Plus46_7,    // + 46.7 m/s still to be added (Kepler-5)
    Minus15330,  // absolute velocities, minus 15330 m/s (CoRoT-10)
    GroupOffset, // + HD80606OffsetA or + HD80606OffsetB by instrument group (HD 80606)
};

// The solar mass the star masses below are given in; their source lists them in solar masses.
inline constexpr long double CardSolarMassKg = 1.998e30L;

struct TPlanetEntry {
    // Model values stored by the selection.
    long double StarMass;            // kg: solar masses times CardSolarMassKg
    long double InclinationDegrees;  // 90 where unknown (sin i = 1: the fit gives m sin i)
    std::int32_t MeasurementCount;   // records of the data set (8 for "keine Daten": Kepler-5's)
    double DiagramTimeSpan;          // s covered by the plot width
    TVelocityRule VelocityRule;

    // What the window shows.
    std::string_view RadioCaption;
    std::string_view StarTitle;      // diagram title, one blank at each end
    int StarCardImage;               // number of the star card picture (Image2..Image14), 0: none
    std::string_view TransitName;    // name on the information card; empty for non-transit planets
    int BlanksAfterTransitLine;      // trailing blanks of the card's first line
    std::string_view TransitPeriodLine;
};

const TPlanetEntry& PlanetCatalogue(TPlanetId planet);

// The planet's name as astronomers write it ("HD 80606 b", "Proxima Centauri b"); "keine Daten" for none.
std::string_view PlanetFullName(TPlanetId planet);

// Inclination in radians, the degrees times pi / 180 in extended precision.
long double InclinationRadians(TPlanetId planet);

// The three lines of a transit planet's information card (empty strings for the others).
struct TTransitLines {
    std::string Line1, Line2, Line3;
};
TTransitLines TransitLines(TPlanetId planet);

// A suggested fit, in scroll-bar positions, in the order period, mass, e, omega, offset.
struct TFitSuggestion {
    std::int32_t Period, Mass, Eccentricity, Angle, Offset;
    TScrollBarPositions Positions() const { return {Period, Mass, Eccentricity, Angle, Offset}; }
};
const TFitSuggestion& FitSuggestions(TPlanetId planet);

inline constexpr double HD80606OffsetAValue = 184.58; // m/s, group A zero point
inline constexpr double HD80606OffsetBValue = 182.46; // m/s, group B zero point

// The measurement buffer of the selected planet and what a selection stores. One instance lives
// as long as the program; nothing in it grows.
class TCatalogue {
public:
    std::array<TMeasurement, MaxMeasurements> Measurements{}; // record k is element k - 1
    std::int32_t MeasurementCount = 0;
    double HD80606OffsetA = 0;
    double HD80606OffsetB = 0;

    // The model values of a selection, in this order: Inclination, StarMass, MeasurementCount,
    // the HD 80606 offsets (for that planet only), then DiagramTimeSpan.
    void StorePlanetValues(TPlanetId planet, TOrbitState& state);

    // Writes the data set's records 1..N into the buffer by its velocity rule; records beyond N
    // and MeasurementCount stay as they are. "keine Daten" loads Kepler-5's data set.
    void LoadDataSet(TPlanetId planet);

    // Both of the above, as a selection does them, for use without a window.
    void SelectPlanet(TPlanetId planet, TOrbitState& state);

    // Records 1..MeasurementCount.
    std::span<const TMeasurement> ValidMeasurements() const;
};

} // namespace rvfit
