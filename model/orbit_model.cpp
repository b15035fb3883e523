#include "orbit_model.h"

#include "number_format.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace rvfit {

namespace {

// Extended constants; the literals carry more digits than the 64-bit significand holds.
constexpr long double Pi = 3.14159265358979323846264338327950288L;
constexpr long double TwoPi = 6.283185307179586477L;
constexpr long double FourPiSquared = 39.478417604357434478L;
constexpr long double StopAngle = 18.849555921538759432L; // 6 pi: three full orbits
constexpr long double Gravitation = 6.6738e-11L;           // m^3 kg^-1 s^-2
constexpr long double AstronomicalUnit = 1.49598e11L;      // m
constexpr long double JupiterMass = 1.899e27L;             // kg
constexpr long double EarthMass = 5.97e24L;                // kg
constexpr long double SecondsPerThousandthDay = 86.4L;
constexpr long double Thousandth = 0.001L;
constexpr long double StepSeconds = 1000;
constexpr long double PlotWidth = 700;
constexpr std::int32_t ZeroLineY = 250;

// The two cosines of an integration step: cos(phi) for the step and cos(phi + omega) for the
// velocity, asked in the order CosPhi(phi), then CosPhiPlusOmega(phi + step).
class LibraryCosines {
public:
    LibraryCosines(long double omega, long double /*startPhi*/) : Omega(omega) {}
    long double CosOmega() const { return cosl(Omega); }
    long double CosPhi(long double phi) const { return cosl(phi); }
    long double CosPhiPlusOmega(long double phi) { return cosl(phi + Omega); }

private:
    long double Omega;
};

#if defined(__x86_64__) || defined(__i386__)
// One FSINCOS per step serves both cosines: cos(phi + omega) by the addition theorem, and the
// cosine of the new phi for the next step. FSINCOS agrees with cosl to within one unit in the
// last place here (arguments 0 to about 8 pi); the addition theorem adds an absolute error of a
// few 1e-19, far below anything that moves a pixel. It costs a fraction of two cosl calls.
class X87Cosines {
public:
    X87Cosines(long double omega, long double startPhi)
    {
        SinCos(omega, SinOmega, CosOmegaValue);
        long double unusedSin;
        SinCos(startPhi, unusedSin, NextCosPhi);
    }
    long double CosOmega() const { return CosOmegaValue; }
    long double CosPhi(long double /*phi*/) const { return NextCosPhi; }
    long double CosPhiPlusOmega(long double phi)
    {
        long double sinPhi;
        SinCos(phi, sinPhi, NextCosPhi);
        return NextCosPhi * CosOmegaValue - sinPhi * SinOmega;
    }

private:
    static void SinCos(long double x, long double& sine, long double& cosine)
    {
        asm("fsincos" : "=t"(cosine), "=u"(sine) : "0"(x));
    }

    long double SinOmega = 0;
    long double CosOmegaValue = 1;
    long double NextCosPhi = 1;
};
constexpr bool X87Cosine = true;
#else
using X87Cosines = LibraryCosines;
constexpr bool X87Cosine = false;
#endif

} // namespace

bool HasX87Cosine() { return X87Cosine; }

long double MassUnit(TPlanetId planet) { return IsEarthLike(planet) ? EarthMass : JupiterMass; }

std::int32_t TimeShiftFactor(TPlanetId planet)
{
    return planet == pidHD80606b || planet == pidCorot9b || planet == pidHD85512b ? 10 : 1;
}

long double VerticalScale(TPlanetId planet)
{
    switch (planet) {
    case pidXO3b: return 0.0625L;
    case pidCorot10b:
    case pidHD80606b: return 0.3125L;
    case pidHATP2b: return 0.125L;
    case pidCorot9b: return 3.125L;
    case pidProximaCenb:
    case pidGliese581c:
    case pidHD85512b: return 50;
    case pidGliese686b: return 26;
    case pidNone:
    case pidKepler5b:
    case pidHD17156b:
    case pidHATP14b: break;
    }
    return 0.625L;
}

TOrbitModel::TOrbitModel(std::string decimalSeparator)
    : Separator(std::move(decimalSeparator))
{
}

TParameterReadouts TOrbitModel::ReadParameters(const TScrollBarPositions& positions, TPlanetId planet)
{
    TOrbitState& s = OrbitState;
    s.Eccentricity = static_cast<long double>(positions.ScrollBar1) / 1000;
    s.PeriastronAngle = (positions.ScrollBar2 * Pi) / 1800;
    s.Period = positions.ScrollBar3 * SecondsPerThousandthDay;
    const long double massUnit = MassUnit(planet);
    s.PlanetMass = (positions.ScrollBar4 * Thousandth) * massUnit;
    s.TimeShift = positions.ScrollBar5 * TimeShiftFactor(planet) - Round(s.Period);

    return {
        FormatFixed(s.Eccentricity, 6, 3, Separator),
        FormatFixed((s.PeriastronAngle * 180) / Pi, 6, 1, Separator),
        FormatFixed(static_cast<long double>(positions.ScrollBar3) / 1000, 6, 3, Separator),
        FormatFixed(positions.ScrollBar4 * Thousandth, 7, 3, Separator),
    };
}

void TOrbitModel::ResetIntegration()
{
    OrbitState.IntegrationTime = 0;
    OrbitState.Phi = 0;
}

TCurveReadouts TOrbitModel::ComputeCurve(TPlanetId planet, CosineMethod cosine)
{
    TOrbitState& s = OrbitState;
    const long double m = s.PlanetMass;
    const long double M = s.StarMass;
    const long double T = s.Period;
    const long double e = s.Eccentricity;

    // Kepler's third law: a = cbrt(G (m + M) T^2 / 4 pi^2), the root taken as exp(ln B / 3).
    const long double b = ((((m + M) * Gravitation) * T) * T) / FourPiSquared;
    constexpr long double OneThird = 1.0L / 3;
    s.SemiMajorAxis = expl(logl(b) * OneThird);
    const long double a = s.SemiMajorAxis;

    TCurveReadouts readouts;
    readouts.Edit6 = FormatFixed(a / AstronomicalUnit, 6, 4, Separator);

    const long double root = sqrtl(1 - e * e);
    const long double rateFactor = (TwoPi / T) / (root * root * root);
    const long double amplitude = (sinl(s.Inclination) * (TwoPi * m) * a) / (sqrtl(1 - e * e) * ((M + m) * T));
    readouts.Edit5 = FormatFixed(amplitude, 8, 2, Separator);

    const long double scale = VerticalScale(planet);
    if (cosine == CosineMethod::Fast)
        Integrate<X87Cosines>(rateFactor, amplitude, scale);
    else
        Integrate<LibraryCosines>(rateFactor, amplitude, scale);
    return readouts;
}

// One explicit Euler step of d(phi)/dt = (2 pi / T) (1 + e cos phi)^2 / sqrt(1 - e^2)^3 per
// 1000 s, until phi passes three orbits; every step becomes one curve point. The state lives in
// locals during the loop so that it stays in registers, and is written back at the end.
template <typename Cosines>
void TOrbitModel::Integrate(long double rateFactor, long double amplitude, long double scale)
{
    TOrbitState& s = OrbitState;
    Cosines cosines(s.PeriastronAngle, s.Phi);
    const long double e = s.Eccentricity;
    const long double eCosOmega = e * cosines.CosOmega();
    const long double timeShift = s.TimeShift;
    const long double span = s.DiagramTimeSpan;

    long double phi = s.Phi;
    long double phiStep = 0;
    long double velocity = 0;
    long double time = s.IntegrationTime;
    std::int32_t steps = 0;
    std::int32_t stored = 0;
    do {
        ++steps;
        const long double t = cosines.CosPhi(phi) * e + 1;
        phiStep = ((t * t) * rateFactor) * StepSeconds;
        phi = phi + phiStep;
        velocity = amplitude * (cosines.CosPhiPlusOmega(phi) + eCosOmega);
        time = time + StepSeconds;
        const std::int32_t x = Round(((timeShift + time) * PlotWidth) / span);
        const std::int32_t y = ZeroLineY - Round(scale * velocity);
        if (stored == CurveCapacity)
            break; // the buffer is full: the curve ends here rather than overrun
        CurvePhi[static_cast<std::size_t>(stored)] = static_cast<double>(phi);
        CurvePoints[static_cast<std::size_t>(stored++)] = {x, y};
    } while (!(phi > StopAngle));

    s.Phi = phi;
    s.PhiStep = phiStep;
    s.ModelVelocity = velocity;
    s.IntegrationTime = time;
    s.StepCount = steps;
    CurvePointCount = stored;
}

std::int32_t TOrbitModel::CurvePointAt(long double diagramSteps) const
{
    const long double shiftSteps = static_cast<long double>(OrbitState.TimeShift) / 1000;
    const std::int32_t k = Round(diagramSteps - shiftSteps);
    // A time beyond either end of the curve is read at that end, so that moving the curve away
    // from the data never looks like a better fit.
    return std::clamp(k, 1, std::max(CurvePointCount, 1));
}

TFitTerm TOrbitModel::FitTerm(TPlanetId planet, const TMeasurement& measurement) const
{
    const double scale = static_cast<double>(VerticalScale(planet));
    const std::int32_t k = CurvePointAt(SecondsPerThousandthDay * measurement.Time);
    const std::int32_t y = CurvePoints[static_cast<std::size_t>(k - 1)].Y;
    const long double modelled = static_cast<long double>(ZeroLineY - y) / scale;
    const long double d = (measurement.Velocity - modelled) / measurement.Error;
    return {modelled, d * d};
}

std::string TOrbitModel::ComputeFitSum(TPlanetId planet, std::span<const TMeasurement> measurements)
{
    FitSum = 0;
    for (const TMeasurement& m : measurements)
        FitSum = static_cast<double>(FitSum + FitTerm(planet, m).Term);
    return FormatFixed(FitSum, 6, 2, Separator);
}

std::string TOrbitModel::ScoreText(TPlanetId planet, std::span<const TMeasurement> measurements)
{
    if (planet == pidNone)
        return NoScoreText;
    return ComputeFitSum(planet, measurements);
}

TReadouts TOrbitModel::Recompute(const TScrollBarPositions& positions, TPlanetId planet,
                                 std::span<const TMeasurement> measurements)
{
    TReadouts readouts;
    readouts.Parameters = ReadParameters(positions, planet);
    ResetIntegration();
    readouts.Curve = ComputeCurve(planet);
    readouts.Edit7 = ScoreText(planet, measurements);
    return readouts;
}

std::span<const TCurvePoint> TOrbitModel::Curve() const
{
    return {CurvePoints.data(), static_cast<std::size_t>(CurvePointCount)};
}

} // namespace rvfit
