#pragma once
// The orbit seen from above the orbital plane: the planet's ellipse and the star's small reflex
// ellipse around the common centre of mass, and where both are at a time cursor.
//
// Coordinates in metres, centre of mass at the origin; +Y points away from Earth, so Earth lies
// far out along -Y and a star moving towards +Y shows a positive (upward) velocity in the diagram.
// The orbit angle phi counts from periastron; the star stands at angle phi + omega from +X, the
// planet opposite.

#include "orbit_model.h"

#include <cstdint>

namespace rvfit {

struct TOrbitVector {
    long double X = 0;
    long double Y = 0;
};

struct TOrbitSizes {
    long double SemiMajorAxis = 0; // m, of the relative orbit, as the model computes it
    long double PlanetAxis = 0;    // m, planet around the centre of mass: a M / (M + m)
    long double StarAxis = 0;      // m, star around the centre of mass: a m / (M + m)
};
TOrbitSizes OrbitSizes(const TOrbitState& state);

// Positions at orbit angle phi; the state holds a computed curve's parameters.
TOrbitVector StarPosition(const TOrbitState& state, long double phi);
TOrbitVector PlanetPosition(const TOrbitState& state, long double phi);
// The star's velocity in the orbital plane (m/s) at orbit angle phi.
TOrbitVector StarVelocity(const TOrbitState& state, long double phi);

struct TOrbitCursor {
    std::int32_t CurvePoint = 0; // k, 1..CurvePointCount
    TCurvePoint Point;           // the curve point at the cursor
    long double Phi = 0;         // rad
    TOrbitVector Planet;
    TOrbitVector Star;
    long double RadialVelocity = 0; // m/s, the star's velocity away from Earth (sin i included)
    long double CurveVelocity = 0;  // m/s, what the curve point shows: (250 - Y) / scale
};

// The cursor at diagram time `diagramSeconds` (the diagram's time axis, 0 at its left edge);
// a time beyond either end of the curve is read at that end. Needs a computed curve.
TOrbitCursor OrbitAt(const TOrbitModel& model, TPlanetId planet, double diagramSeconds);

// Diagram time (s) of a picture column of the diagram (40..739) and back, for the shared cursor
// that the diagram shows as a vertical line.
double CursorSeconds(const TOrbitState& state, int diagramColumn);
int CursorColumn(const TOrbitState& state, double diagramSeconds);

} // namespace rvfit
