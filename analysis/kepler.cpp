#include "kepler.h"

#include "catalogue.h"

#include <cmath>

namespace rvfit {

namespace {

// The model's constants (orbit_model.cpp), in double.
constexpr double Pi = 3.14159265358979323846;
constexpr double TwoPi = 2 * Pi;
constexpr double Gravitation = 6.6738e-11;
constexpr double SecondsPerPeriodUnit = 86.4; // a thousandth of a day
constexpr double SecondsPerDay = 86400;
constexpr double RadiansPerAngleUnit = Pi / 1800;

std::size_t Index(TParameter parameter) { return static_cast<std::size_t>(parameter); }

// True anomaly from the eccentric anomaly: cos and sin.
struct TAnomaly {
    double Cos = 1, Sin = 0;
};
TAnomaly TrueAnomaly(double meanAnomaly, double e)
{
    const double E = SolveKepler(meanAnomaly, e);
    const double cosE = std::cos(E);
    const double denominator = 1 - e * cosE;
    return {(cosE - e) / denominator, std::sqrt(1 - e * e) * std::sin(E) / denominator};
}

double MeanAnomaly(const TKeplerOrbit& orbit, double seconds)
{
    return TwoPi * (seconds - orbit.Periastron) / orbit.Period;
}

} // namespace

TPositionVector PositionVector(const TScrollBarPositions& positions)
{
    TPositionVector vector{};
    for (TParameter parameter : AllParameters)
        vector[Index(parameter)] = PositionOf(positions, parameter);
    return vector;
}

TKeplerSystem KeplerSystem(TPlanetId planet)
{
    TOrbitState state;
    TCatalogue catalogue;
    catalogue.StorePlanetValues(planet, state);
    return {static_cast<double>(state.StarMass), static_cast<double>(sinl(state.Inclination)),
            static_cast<double>(MassUnit(planet)), static_cast<double>(TimeShiftFactor(planet))};
}

TKeplerOrbit KeplerOrbit(const TKeplerSystem& system, const TPositionVector& positions)
{
    TKeplerOrbit orbit;
    orbit.Eccentricity = positions[Index(TParameter::Eccentricity)] / 1000;
    const double omega = positions[Index(TParameter::Angle)] * RadiansPerAngleUnit;
    orbit.CosOmega = std::cos(omega);
    orbit.SinOmega = std::sin(omega);
    orbit.Period = positions[Index(TParameter::Period)] * SecondsPerPeriodUnit;
    orbit.PlanetMass = positions[Index(TParameter::Mass)] / 1000 * system.MassUnit;
    orbit.StarMass = system.StarMass;
    orbit.Periastron = positions[Index(TParameter::Offset)] * system.OffsetSeconds - orbit.Period;
    const double total = orbit.StarMass + orbit.PlanetMass;
    const double a = std::cbrt(total * Gravitation * orbit.Period * orbit.Period / (4 * Pi * Pi));
    const double e = orbit.Eccentricity;
    orbit.Amplitude = system.SinInclination * TwoPi * orbit.PlanetMass * a / (std::sqrt(1 - e * e) * total * orbit.Period);
    return orbit;
}

// Danby's start E = M + 0.85 e sign(sin M) converges for every e < 1.
double SolveKepler(double meanAnomaly, double e)
{
    const double M = std::remainder(meanAnomaly, TwoPi); // -pi..pi
    double E = M + 0.85 * e * (std::sin(M) < 0 ? -1 : 1);
    for (int i = 0; i < 50; ++i) {
        const double step = (E - e * std::sin(E) - M) / (1 - e * std::cos(E));
        E -= step;
        if (std::fabs(step) < 1e-14)
            break;
    }
    return E;
}

double KeplerVelocity(const TKeplerOrbit& orbit, double seconds)
{
    const double e = orbit.Eccentricity;
    const TAnomaly nu = TrueAnomaly(MeanAnomaly(orbit, seconds), e);
    const double cosNuOmega = nu.Cos * orbit.CosOmega - nu.Sin * orbit.SinOmega;
    return orbit.Amplitude * (cosNuOmega + e * orbit.CosOmega);
}

// v = K (cos(nu + omega) + e cos omega), K proportional to m (M + m)^(-2/3) P^(-1/3) / sqrt(1 - e^2);
// nu follows the mean anomaly at d nu / d M = (1 + e cos nu)^2 / (1 - e^2)^(3/2) and e at fixed M
// at sin nu (2 + e cos nu) / (1 - e^2).
TVelocityGradient KeplerVelocityGradient(const TKeplerSystem& system, const TKeplerOrbit& orbit, double seconds)
{
    const double e = orbit.Eccentricity;
    const double K = orbit.Amplitude;
    const double meanAnomaly = MeanAnomaly(orbit, seconds);
    const TAnomaly nu = TrueAnomaly(meanAnomaly, e);
    const double cosNuOmega = nu.Cos * orbit.CosOmega - nu.Sin * orbit.SinOmega;
    const double sinNuOmega = nu.Sin * orbit.CosOmega + nu.Cos * orbit.SinOmega;
    const double oneMinusE2 = 1 - e * e;
    const double v = K * (cosNuOmega + e * orbit.CosOmega);
    const double byNu = -K * sinNuOmega;
    const double onePlus = 1 + e * nu.Cos;
    const double nuByMean = onePlus * onePlus / (oneMinusE2 * std::sqrt(oneMinusE2));
    const double nuByE = nu.Sin * (2 + e * nu.Cos) / oneMinusE2;
    const double P = orbit.Period;
    const double m = orbit.PlanetMass;

    TVelocityGradient gradient;
    gradient.Velocity = v;
    auto& d = gradient.Derivatives;
    // Period: the mean anomaly 2 pi (t - t0) / P with t0 = offset - P, and K.
    const double meanByPeriod = (TwoPi - meanAnomaly) / P;
    d[Index(TParameter::Period)] = SecondsPerPeriodUnit * (byNu * nuByMean * meanByPeriod - v / (3 * P));
    d[Index(TParameter::Mass)] =
        system.MassUnit / 1000 * v * (1 / m - 2.0 / 3.0 / (orbit.StarMass + m));
    d[Index(TParameter::Eccentricity)] = (K * orbit.CosOmega + v * e / oneMinusE2 + byNu * nuByE) / 1000;
    d[Index(TParameter::Angle)] = -K * (sinNuOmega + e * orbit.SinOmega) * RadiansPerAngleUnit;
    d[Index(TParameter::Offset)] = system.OffsetSeconds * byNu * nuByMean * (-TwoPi / P);
    return gradient;
}

double ExactChiSquare(const TKeplerSystem& system, const TPositionVector& positions,
                      std::span<const TMeasurement> measurements)
{
    const TKeplerOrbit orbit = KeplerOrbit(system, positions);
    double sum = 0;
    for (const TMeasurement& m : measurements) {
        const double d = (m.Velocity - KeplerVelocity(orbit, m.Time * SecondsPerDay)) / m.Error;
        sum += d * d;
    }
    return sum;
}

} // namespace rvfit
