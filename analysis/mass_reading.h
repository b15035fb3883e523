#pragma once
// The fitted planet mass in Jupiter and Earth masses, and what the inclination does to it. For
// the transit planets the inclination is known from the transit, so the fit gives the true mass;
// for the four Earth-like planets the fit gives only m sin(i), and the true mass m sin(i) / sin(i)
// depends on the unknown inclination i.

#include "orbit_model.h"
#include "planet_id.h"

#include <string>
#include <string_view>

namespace rvfit {

inline constexpr long double JupiterMassKg = 1.899e27L; // as the model's mass unit
inline constexpr long double EarthMassKg = 5.97e24L;

struct TMassReading {
    bool InclinationKnown = false;       // a transit planet
    long double InclinationDegrees = 90; // the catalogue's (90 where unknown)
    long double FittedMass = 0;          // kg: the true mass, or m sin(i) where the inclination is unknown
    long double MinimumMass = 0;         // kg, m sin(i)
    double JupiterMasses = 0;            // FittedMass in Jupiter masses
    double EarthMasses = 0;              // FittedMass in Earth masses
};
TMassReading ReadMass(const TOrbitState& state, TPlanetId planet);

// The true mass for an inclination (degrees, 0 < i <= 90) from m sin(i).
long double TrueMass(long double minimumMass, long double inclinationDegrees);
// For an orbit oriented at random (cos i uniform), the probability that the inclination exceeds
// i0 degrees: cos(i0). The same as the probability that the true mass is at most m sin(i) / sin(i0).
long double InclinationAboveProbability(long double inclinationDegrees);

// The limits the view's mass picture spans: inclination from 90° down to 10°.
inline constexpr int MassCurveHighestInclination = 90;
inline constexpr int MassCurveLowestInclination = 10;

// One German sentence on the current fit's mass: for a transit planet that it is the true mass;
// for an Earth-like planet how likely the true mass is at most twice m sin(i).
std::string MassSentence(const TMassReading& mass, std::string_view separator);

} // namespace rvfit
