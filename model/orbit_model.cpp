#include "orbit_model.h"

#include "extended.h"
#include "number_format.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <utility>

namespace rvfit {

namespace {

// Extended constants; the literals carry more digits than the 64-bit significand holds.
constexpr TExtended Pi = 3.14159265358979323846264338327950288L;
constexpr TExtended TwoPi = 6.283185307179586477L;
constexpr TExtended FourPiSquared = 39.478417604357434478L;
constexpr TExtended StopAngle = 18.849555921538759432L; // 6 pi: three full orbits
constexpr TExtended Gravitation = 6.6738e-11L;           // m^3 kg^-1 s^-2
constexpr TExtended AstronomicalUnit = 1.49598e11L;      // m
constexpr TExtended JupiterMass = 1.899e27L;             // kg
constexpr TExtended EarthMass = 5.97e24L;                // kg
constexpr TExtended SecondsPerThousandthDay = 86.4L;
constexpr TExtended Thousandth = 0.001L;
constexpr TExtended StepSeconds = 1000;
constexpr TExtended PlotWidth = 700;
// StepSeconds and PlotWidth for the integer arithmetic of the double path.
constexpr std::int64_t WholeStepSeconds = 1000;
constexpr std::int64_t PlotWidthPixels = 700;
constexpr std::int32_t ZeroLineY = 250;

// The two cosines of an integration step: cos(phi) for the step and cos(phi + omega) for the
// velocity, asked in the order CosPhi(phi), then CosPhiPlusOmega(phi + step).
class LibraryCosines {
public:
    LibraryCosines(TExtended omega, TExtended /*startPhi*/) : Omega(omega) {}
    TExtended CosOmega() const { return ExtendedCos(Omega); }
    TExtended CosPhi(TExtended phi) const { return ExtendedCos(phi); }
    TExtended CosPhiPlusOmega(TExtended phi) { return ExtendedCos(phi + Omega); }

private:
    TExtended Omega;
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

constexpr bool X87LongDouble = LDBL_MANT_DIG == 64;

// ---- The double-precision integration, for targets whose long double is not the x87 type ----

// Every unrounded value of the double path carries a bound on its distance from the x87 value;
// a pixel or the end test closer than Safety times that bound to a rounding boundary sends the
// curve to the long double loop. Measured against the x87 loop over 3900 seeded curves (all
// thirteen choices, the range corners among them; 51 million points) the real deviation of phi
// reached 0.31 of its bound, that of a pixel row 0.17; so the margins are at least 3000 times
// the largest deviation seen. About one curve in 700 falls back (18 of 13000).
constexpr double Safety = 1000;
constexpr double StepRounding = 1e-15;  // relative rounding of a double step, cosines included
constexpr double X87PhiRounding = 2e-18; // half an x87 unit of phi below 8 pi, with room
constexpr double CosineRounding = 2e-15; // cos and sin of phi + omega in double, relative
constexpr double PixelRounding = 1e-12;  // absolute, for the products of a pixel row
constexpr double LargestCheckedPixel = 1e9;

struct TDoubleDouble {
    double Hi = 0;
    double Lo = 0;
};

// Exact for a value with a 64-bit significand; the head and tail of a wider one.
TDoubleDouble Split(long double value)
{
    const double hi = static_cast<double>(value);
    return {hi, static_cast<double>(value - hi)};
}

// a + b with the rounding error of the heads kept (Knuth's two-sum), renormalised.
TDoubleDouble Plus(TDoubleDouble a, double b)
{
    const double sum = a.Hi + b;
    const double bPart = sum - a.Hi;
    const double lo = ((a.Hi - (sum - bPart)) + (b - bPart)) + a.Lo;
    const double hi = sum + lo;
    return {hi, lo - (hi - sum)};
}

// a - b; its sign is exact when both are exact double-doubles.
double Minus(TDoubleDouble a, TDoubleDouble b) { return (a.Hi - b.Hi) + (a.Lo - b.Lo); }

// Phi of an eccentric orbit: steps computed in double from double cosines, summed in
// double-double. It strays from the x87 phi through the cosines' last bits only.
class TDoubleDoubleAngle {
public:
    TDoubleDoubleAngle(long double startPhi, long double rateFactor, double e)
        : Phi(Split(startPhi)), Factor(Split(rateFactor * static_cast<long double>(StepSeconds))), E(e)
    {
    }
    double Advance(double cosPhi, double sinPhi)
    {
        const double t = cosPhi * E + 1;
        const double tSquared = t * t;
        const double step = tSquared * Factor.Hi + tSquared * Factor.Lo;
        Phi = Plus(Phi, step);
        // An error in phi passes to the next phi times 1 + d step / d phi. The errors made at
        // step j reach step k times Gain_k / Gain_j, so the bound is |Gain_k| times the sum of
        // |local error_j / Gain_j|: the growth and shrinking around an orbit cancel as they do.
        Gain *= 1 - 2 * t * E * sinPhi * Factor.Hi;
        const double local = StepRounding * (step + t * E * Factor.Hi) + X87PhiRounding;
        WeightedErrors += local / std::fabs(Gain);
        return step;
    }
    TDoubleDouble Value() const { return Phi; }
    double Beyond() const { return Minus(Phi, Stop); } // rad past 6 pi
    double Uncertainty() const { return std::fabs(Gain) * WeightedErrors; } // rad, bound on |phi - x87 phi|

private:
    TDoubleDouble Phi;
    TDoubleDouble Factor; // rateFactor * 1000
    TDoubleDouble Stop = Split(static_cast<long double>(StopAngle));
    double E;
    double Gain = 1;
    double WeightedErrors = 0;
};

// 128-bit integers: a GCC and Clang extension, on every target we build for.
__extension__ typedef unsigned __int128 Wide;

// Phi of a circular orbit from 0: every x87 step adds the same rounded increment, and the sums,
// each rounded to 64 significant bits, are replayed exactly in integer units of the increment's
// last bit. So the end of the curve is exact, however close to 6 pi the last step lands (as it
// does whenever 3 T / 1000 s is whole, the longest period among them).
class TCircularAngle {
public:
    static std::optional<TCircularAngle> Make(long double rateFactor)
    {
        const long double step = static_cast<long double>(TExtended(rateFactor) * StepSeconds);
        int exponent = 0;
        const long double significand = frexpl(step, &exponent); // step = significand 2^exponent
        const int stopExponent = 5;                               // 6 pi lies in [2^4, 2^5)
        // The sums stay below 2^(64 + 5 - exponent) units, and Value() needs fewer than 2^80:
        // steps from 2^-11 (the longest period's is about 2^-10.7) up to 6 pi.
        if (!(step > 0) || exponent > stopExponent || exponent < stopExponent - 16)
            return std::nullopt;
        TCircularAngle angle;
        angle.Increment = static_cast<std::uint64_t>(ldexpl(significand, 64));
        angle.Unit = std::ldexp(1.0, exponent - 64);
        int unused = 0;
        const auto stopSignificand = static_cast<std::uint64_t>(
            ldexpl(frexpl(static_cast<long double>(StopAngle), &unused), 64));
        angle.Stop = static_cast<Wide>(stopSignificand) << (stopExponent - exponent);
        angle.StepValue = static_cast<double>(step);
        return angle;
    }
    double Uncertainty() const { return 0; }
    double Advance(double /*cosPhi*/, double /*sinPhi*/)
    {
        Sum = RoundTo64Bits(Sum + Increment);
        return StepValue;
    }
    // Exact: the sum has fewer than 2^80 units, and its 16 + 32 upper bits and its 32 lower bits
    // are each a double.
    TDoubleDouble Value() const
    {
        const auto high = static_cast<std::uint64_t>(Sum >> 64);
        const auto low = static_cast<std::uint64_t>(Sum);
        const double upper = static_cast<double>(high) * 0x1p64 + static_cast<double>(low >> 32) * 0x1p32;
        return {upper * Unit, static_cast<double>(low & 0xffffffffU) * Unit};
    }
    // Only the sign matters: the circular sums are exact.
    double Beyond() const { return Sum > Stop ? 1 : Sum == Stop ? 0 : -1; }

private:
    static Wide RoundTo64Bits(Wide value)
    {
        const auto high = static_cast<std::uint64_t>(value >> 64);
        if (high == 0)
            return value;
        const int dropped = 64 - __builtin_clzll(high); // bits above the 64 kept ones
        const Wide one = 1;
        const Wide rest = value & ((one << dropped) - 1);
        const Wide half = one << (dropped - 1);
        value -= rest;
        if (rest > half || (rest == half && ((value >> dropped) & 1)))
            value += one << dropped;
        return value;
    }

    Wide Sum = 0;
    Wide Increment = 0;
    Wide Stop = 0;
    double Unit = 0;
    double StepValue = 0;
};

struct TDoubleInputs {
    double E = 0;
    double CosOmega = 1;
    double SinOmega = 0;
    double ECosOmega = 0;
    double PixelScale = 0;  // scale * amplitude: pixels per unit of cos(phi + omega) + e cos(omega)
    std::int64_t TimeShift = 0;
    std::int64_t StartTime = 0;
    std::int64_t Span = 0;
};

bool IsWhole(long double value, long double limit) { return value == truncl(value) && fabsl(value) < limit; }

// The double path needs whole times and spans (the catalogue's are), so that each X comes from an
// exact integer division.
std::optional<TDoubleInputs> DoubleInputs(const TOrbitState& s, long double amplitude, long double scale)
{
    constexpr long double Limit = 1e12L;
    if (!IsWhole(s.DiagramTimeSpan, Limit) || !(s.DiagramTimeSpan > 0) || !IsWhole(s.IntegrationTime, Limit))
        return std::nullopt;
    TDoubleInputs in;
    in.E = static_cast<double>(s.Eccentricity);
    const TExtended omega = s.PeriastronAngle;
    in.CosOmega = static_cast<double>(ExtendedCos(omega));
    in.SinOmega = static_cast<double>(ExtendedSin(omega));
    in.ECosOmega = static_cast<double>(TExtended(s.Eccentricity) * ExtendedCos(omega));
    in.PixelScale = static_cast<double>(scale * amplitude);
    in.TimeShift = s.TimeShift;
    in.StartTime = static_cast<std::int64_t>(s.IntegrationTime);
    in.Span = static_cast<std::int64_t>(s.DiagramTimeSpan);
    return in;
}

// numerator / denominator (> 0) to the nearest integer, halves to even, exactly.
std::int32_t RoundedQuotient(std::int64_t numerator, std::int64_t denominator)
{
    std::int64_t quotient = numerator / denominator;
    std::int64_t remainder = numerator % denominator;
    if (remainder < 0) {
        remainder += denominator;
        --quotient;
    }
    const std::int64_t twice = 2 * remainder;
    if (twice > denominator || (twice == denominator && (quotient & 1) != 0))
        ++quotient;
    return static_cast<std::int32_t>(quotient);
}

struct TDoubleCurve {
    bool Certain = false;
    std::int32_t Steps = 0;
    std::int32_t Stored = 0;
    TDoubleDouble Phi;
    double PhiStep = 0;
    double Velocity = 0;
    std::int64_t Time = 0;
};

// The loop of TOrbitModel::Integrate in double. sin and cos come from phi's head and are carried
// to first order by its tail, which keeps them within a few 1e-16 of the exact values.
template <typename Angle>
TDoubleCurve IntegrateDouble(Angle angle, const TDoubleInputs& in, std::span<TCurvePoint> points, std::span<double> phis)
{
    TDoubleCurve curve;
    curve.Time = in.StartTime;
    const auto cosineOf = [](TDoubleDouble phi, double& sine) {
        const double c = std::cos(phi.Hi);
        const double s = std::sin(phi.Hi);
        sine = s + c * phi.Lo;
        return c - s * phi.Lo;
    };
    double sinPhi = 0;
    double cosPhi = cosineOf(angle.Value(), sinPhi);
    double beyond = 0;
    do {
        ++curve.Steps;
        curve.PhiStep = angle.Advance(cosPhi, sinPhi);
        curve.Phi = angle.Value();
        const double phiError = angle.Uncertainty();
        beyond = angle.Beyond();
        if (std::fabs(beyond) <= Safety * phiError && phiError > 0)
            return curve; // too close to 6 pi to know whether this is the last step
        cosPhi = cosineOf(curve.Phi, sinPhi);
        const double orbitTerm = (cosPhi * in.CosOmega - sinPhi * in.SinOmega) + in.ECosOmega;
        const double pixel = in.PixelScale * orbitTerm;
        if (!(std::fabs(pixel) < LargestCheckedPixel))
            return curve; // not finite, or beyond what a 32-bit row holds: the x87 loop decides
        const double rounded = std::nearbyint(pixel);
        const double pixelError = std::fabs(in.PixelScale) * (phiError + CosineRounding * (1 + in.E)) + PixelRounding;
        if (std::fabs(std::fabs(pixel - rounded) - 0.5) <= Safety * pixelError)
            return curve; // too close to a half to know the x87 rounding
        curve.Velocity = pixel;
        curve.Time += WholeStepSeconds;
        const std::int32_t x = RoundedQuotient((in.TimeShift + curve.Time) * PlotWidthPixels, in.Span);
        const std::int32_t y = ZeroLineY - static_cast<std::int32_t>(rounded);
        if (curve.Stored == static_cast<std::int32_t>(points.size()))
            break;
        phis[static_cast<std::size_t>(curve.Stored)] = curve.Phi.Hi + curve.Phi.Lo;
        points[static_cast<std::size_t>(curve.Stored++)] = {x, y};
    } while (!(beyond > 0));
    curve.Certain = true;
    return curve;
}

} // namespace

bool HasX87Cosine() { return X87Cosine; }

long double MassUnit(TPlanetId planet)
{
    return static_cast<long double>(IsEarthLike(planet) ? EarthMass : JupiterMass);
}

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
    const TExtended eccentricity = TExtended(positions.Eccentricity) / 1000;
    const TExtended angle = (positions.Angle * Pi) / 1800;
    const TExtended period = positions.Period * SecondsPerThousandthDay;
    const TExtended massFactor = positions.Mass * Thousandth;
    s.Eccentricity = static_cast<long double>(eccentricity);
    s.PeriastronAngle = static_cast<long double>(angle);
    s.Period = static_cast<long double>(period);
    s.PlanetMass = static_cast<long double>(massFactor * MassUnit(planet));
    s.TimeShift = positions.Offset * TimeShiftFactor(planet) - Round(s.Period);

    return {
        FormatFixed(s.Eccentricity, 6, 3, Separator),
        FormatFixed(static_cast<long double>((angle * 180) / Pi), 6, 1, Separator),
        FormatFixed(static_cast<long double>(TExtended(positions.Period) / 1000), 6, 3, Separator),
        FormatFixed(static_cast<long double>(massFactor), 7, 3, Separator),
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
    const TExtended m = s.PlanetMass;
    const TExtended M = s.StarMass;
    const TExtended T = s.Period;
    const TExtended e = s.Eccentricity;

    // Kepler's third law: a = cbrt(G (m + M) T^2 / 4 pi^2), the root taken as exp(ln B / 3).
    const TExtended b = ((((m + M) * Gravitation) * T) * T) / FourPiSquared;
    constexpr TExtended OneThird = 1.0L / 3;
    const TExtended a = ExtendedExp(ExtendedLog(b) * OneThird);
    s.SemiMajorAxis = static_cast<long double>(a);

    TCurveReadouts readouts;
    readouts.SemiMajorAxis = FormatFixed(static_cast<long double>(a / AstronomicalUnit), 6, 4, Separator);

    const TExtended root = ExtendedSqrt(1 - e * e);
    const TExtended rateFactor = (TwoPi / T) / (root * root * root);
    const TExtended amplitude = (ExtendedSin(s.Inclination) * (TwoPi * m) * a) / (ExtendedSqrt(1 - e * e) * ((M + m) * T));
    readouts.Amplitude = FormatFixed(static_cast<long double>(amplitude), 8, 2, Separator);

    const long double scale = VerticalScale(planet);
    IntegrateWith(cosine, static_cast<long double>(rateFactor), static_cast<long double>(amplitude), scale);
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
    const TExtended e = s.Eccentricity;
    const TExtended eCosOmega = e * cosines.CosOmega();
    const TExtended timeShift = s.TimeShift;
    const TExtended span = s.DiagramTimeSpan;

    TExtended phi = s.Phi;
    TExtended phiStep = 0;
    TExtended velocity = 0;
    TExtended time = s.IntegrationTime;
    std::int32_t steps = 0;
    std::int32_t stored = 0;
    do {
        ++steps;
        const TExtended t = cosines.CosPhi(phi) * e + 1;
        phiStep = ((t * t) * rateFactor) * StepSeconds;
        phi = phi + phiStep;
        velocity = amplitude * (cosines.CosPhiPlusOmega(phi) + eCosOmega);
        time = time + StepSeconds;
        const std::int32_t x = Round(static_cast<long double>(((timeShift + time) * PlotWidth) / span));
        const std::int32_t y = ZeroLineY - Round(static_cast<long double>(scale * velocity));
        if (stored == CurveCapacity)
            break; // the buffer is full: the curve ends here rather than overrun
        CurvePhi[static_cast<std::size_t>(stored)] = static_cast<double>(phi);
        CurvePoints[static_cast<std::size_t>(stored++)] = {x, y};
    } while (!(phi > StopAngle));

    s.Phi = static_cast<long double>(phi);
    s.PhiStep = static_cast<long double>(phiStep);
    s.ModelVelocity = static_cast<long double>(velocity);
    s.IntegrationTime = static_cast<long double>(time);
    s.StepCount = steps;
    CurvePointCount = stored;
}

void TOrbitModel::IntegrateWith(CosineMethod cosine, long double rateFactor, long double amplitude, long double scale)
{
    const bool inDouble = cosine == CosineMethod::Double || (cosine == CosineMethod::Fast && !X87LongDouble);
    if (inDouble) {
        if (IntegrateInDouble(rateFactor, amplitude, scale))
            return;
        ++ExactFallbackCount;
    }
    if (cosine == CosineMethod::Library)
        Integrate<LibraryCosines>(rateFactor, amplitude, scale);
    else
        Integrate<X87Cosines>(rateFactor, amplitude, scale);
}

bool TOrbitModel::IntegrateInDouble(long double rateFactor, long double amplitude, long double scale)
{
    TOrbitState& s = OrbitState;
    const auto inputs = DoubleInputs(s, amplitude, scale);
    if (!inputs)
        return false;
    TDoubleCurve curve;
    const auto circular = s.Eccentricity == 0 && s.Phi == 0 ? TCircularAngle::Make(rateFactor) : std::nullopt;
    if (circular)
        curve = IntegrateDouble(*circular, *inputs, CurvePoints, CurvePhi);
    else
        curve = IntegrateDouble(TDoubleDoubleAngle(s.Phi, rateFactor, inputs->E), *inputs, CurvePoints, CurvePhi);
    if (!curve.Certain)
        return false;
    s.Phi = static_cast<long double>(curve.Phi.Hi) + curve.Phi.Lo;
    s.PhiStep = curve.PhiStep;
    s.ModelVelocity = curve.Velocity / scale;
    s.IntegrationTime = static_cast<long double>(curve.Time);
    s.StepCount = curve.Steps;
    CurvePointCount = curve.Stored;
    return true;
}

std::int32_t TOrbitModel::CurvePointAt(long double diagramSteps) const
{
    const TExtended shiftSteps = TExtended(OrbitState.TimeShift) / 1000;
    const std::int32_t k = Round(static_cast<long double>(TExtended(diagramSteps) - shiftSteps));
    // A time beyond either end of the curve is read at that end, so that moving the curve away
    // from the data never looks like a better fit.
    return std::clamp(k, 1, std::max(CurvePointCount, 1));
}

TFitTerm TOrbitModel::FitTerm(TPlanetId planet, const TMeasurement& measurement) const
{
    const double scale = static_cast<double>(VerticalScale(planet));
    const std::int32_t k = CurvePointAt(static_cast<long double>(SecondsPerThousandthDay * measurement.Time));
    const std::int32_t y = CurvePoints[static_cast<std::size_t>(k - 1)].Y;
    const TExtended modelled = TExtended(ZeroLineY - y) / scale;
    const TExtended d = (measurement.Velocity - modelled) / measurement.Error;
    return {static_cast<long double>(modelled), static_cast<long double>(d * d)};
}

std::string TOrbitModel::ComputeFitSum(TPlanetId planet, std::span<const TMeasurement> measurements)
{
    FitSum = 0;
    for (const TMeasurement& m : measurements)
        FitSum = static_cast<double>(FitSum + TExtended(FitTerm(planet, m).Term));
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
    readouts.FitSum = ScoreText(planet, measurements);
    return readouts;
}

std::span<const TCurvePoint> TOrbitModel::Curve() const
{
    return {CurvePoints.data(), static_cast<std::size_t>(CurvePointCount)};
}

} // namespace rvfit
