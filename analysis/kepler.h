#pragma once
// The exact Keplerian radial velocity that the program's integration approximates, and chi-squared
// against it without rounding to the diagram's pixel rows. The analysis's valleys and ranges use it;
// the readout Edit7 keeps the program's own sum over the curve's rows.
//
// Conventions are the model's (TOrbitModel::ReadParameters, ComputeCurve): positions are scroll-bar
// units, but real-valued here so that a valley can be read between two steps.
//   e = eccentricity / 1000, omega = angle / 10 degrees, P = period * 86.4 s,
//   m = mass / 1000 mass units (Jupiter or Earth masses), the star's mass and inclination of the
//   selected planet; the orbit passes periastron (phi = 0) at diagram time offset * TimeShiftFactor - P
//   seconds (the model rounds P to whole seconds there: at most half a second apart);
//   v = K (cos(phi + omega) + e cos omega) with K = sin i 2 pi m a / (sqrt(1 - e^2) (M + m) P) and
//   a^3 = G (M + m) P^2 / 4 pi^2; positive v plots upward (away from Earth).
// Unlike the integrated curve, which covers three orbits and is read at its ends beyond them, the
// exact orbit repeats for ever. Computed in double: the same on every target to a few units in the
// last place, far below anything shown.

#include "measurement.h"
#include "parameters.h"
#include "planet_id.h"

#include <array>
#include <span>

namespace rvfit {

// Positions indexed by TParameter (Period, Mass, Eccentricity, Angle, Offset).
using TPositionVector = std::array<double, ParameterCount>;
TPositionVector PositionVector(const TScrollBarPositions& positions);

// What the selected planet fixes: the star and the units of the mass and offset bars.
struct TKeplerSystem {
    double StarMass = 0;       // kg
    double SinInclination = 1; // the catalogue's inclination
    double MassUnit = 0;       // kg per mass unit
    double OffsetSeconds = 1;  // seconds per offset unit
};
TKeplerSystem KeplerSystem(TPlanetId planet);

// One orbit, ready to be evaluated at many times.
struct TKeplerOrbit {
    double Amplitude = 0;   // K, m/s
    double Eccentricity = 0;
    double CosOmega = 1, SinOmega = 0;
    double Period = 1;      // s
    double Periastron = 0;  // diagram time of a periastron passage, s
    double PlanetMass = 0;  // kg
    double StarMass = 0;    // kg
};
TKeplerOrbit KeplerOrbit(const TKeplerSystem& system, const TPositionVector& positions);

// Eccentric anomaly E with E - e sin E = meanAnomaly (0 <= e < 1), Newton's method.
double SolveKepler(double meanAnomaly, double e);

// The star's velocity (m/s) at diagram time `seconds`, and its derivatives by the five positions.
double KeplerVelocity(const TKeplerOrbit& orbit, double seconds);
struct TVelocityGradient {
    double Velocity = 0;
    TPositionVector Derivatives{}; // m/s per scroll-bar unit
};
TVelocityGradient KeplerVelocityGradient(const TKeplerSystem& system, const TKeplerOrbit& orbit, double seconds);

// Sum of ((v - model) / sigma)^2 over the measurements (times in days).
double ExactChiSquare(const TKeplerSystem& system, const TPositionVector& positions,
                      std::span<const TMeasurement> measurements);

} // namespace rvfit
