#include "orbit_geometry.h"

#include "diagram.h"
#include "number_format.h"

#include <cmath>

namespace rvfit {

namespace {

constexpr long double TwoPi = 6.283185307179586477L;

// Distance of the planet from the star, r = a (1 - e^2) / (1 + e cos phi).
long double Separation(const TOrbitState& state, long double phi)
{
    const long double e = state.Eccentricity;
    return state.SemiMajorAxis * (1 - e * e) / (1 + e * cosl(phi));
}

long double StarFraction(const TOrbitState& state) { return state.PlanetMass / (state.StarMass + state.PlanetMass); }

} // namespace

TOrbitSizes OrbitSizes(const TOrbitState& state)
{
    const long double a = state.SemiMajorAxis;
    return {a, a * (1 - StarFraction(state)), a * StarFraction(state)};
}

TOrbitVector StarPosition(const TOrbitState& state, long double phi)
{
    const long double r = Separation(state, phi) * StarFraction(state);
    const long double angle = phi + state.PeriastronAngle;
    return {r * cosl(angle), r * sinl(angle)};
}

TOrbitVector PlanetPosition(const TOrbitState& state, long double phi)
{
    const long double r = Separation(state, phi) * (1 - StarFraction(state));
    const long double angle = phi + state.PeriastronAngle;
    return {-r * cosl(angle), -r * sinl(angle)};
}

// Kepler motion: v = sqrt(mu / p) (-(sin theta + e sin omega), cos theta + e cos omega) with
// theta = phi + omega, mu / p = (2 pi a / T)^2 / (1 - e^2); the star takes the share m / (M + m).
TOrbitVector StarVelocity(const TOrbitState& state, long double phi)
{
    const long double e = state.Eccentricity;
    const long double omega = state.PeriastronAngle;
    const long double theta = phi + omega;
    const long double speed = TwoPi * state.SemiMajorAxis / (state.Period * sqrtl(1 - e * e)) * StarFraction(state);
    return {-speed * (sinl(theta) + e * sinl(omega)), speed * (cosl(theta) + e * cosl(omega))};
}

TOrbitCursor OrbitAt(const TOrbitModel& model, TPlanetId planet, double diagramSeconds)
{
    TOrbitCursor cursor;
    const TOrbitState& state = model.OrbitState;
    cursor.CurvePoint = model.CurvePointAt(static_cast<long double>(diagramSeconds) / 1000);
    const auto index = static_cast<std::size_t>(cursor.CurvePoint - 1);
    cursor.Point = model.CurvePointCount > 0 ? model.CurvePoints[index] : TCurvePoint{};
    cursor.Phi = model.CurvePointCount > 0 ? model.CurvePhi[index] : 0;
    cursor.Planet = PlanetPosition(state, cursor.Phi);
    cursor.Star = StarPosition(state, cursor.Phi);
    cursor.RadialVelocity = StarVelocity(state, cursor.Phi).Y * sinl(state.Inclination);
    cursor.CurveVelocity = (ZeroLineY - cursor.Point.Y) / VerticalScale(planet);
    return cursor;
}

double CursorSeconds(const TOrbitState& state, int diagramColumn)
{
    return (diagramColumn - PlotLeft) * state.DiagramTimeSpan / PlotWidth;
}

int CursorColumn(const TOrbitState& state, double diagramSeconds)
{
    const long double columns = static_cast<long double>(diagramSeconds) * PlotWidth / state.DiagramTimeSpan;
    return PlotLeft + Round(columns);
}

} // namespace rvfit
