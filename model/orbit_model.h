#pragma once
// The orbit model: scroll-bar positions in, physical parameters, the sampled radial-velocity
// curve in diagram pixels and the fit score out. Pure C++; the window only binds controls to it.
//
// Units inside the model are seconds, kilograms, metres and radians; all reals are the x87
// 80-bit extended type (long double on x86-64), as the pixel results depend on its rounding.

#include "measurement.h"
#include "planet_id.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace rvfit {

// The five fit parameters as the scroll bars hold them, in their own scaled integer units, in the
// order of the fit suggestions (which control shows which one is the form's business).
struct TScrollBarPositions {
    std::int32_t Period = 4000;     // thousandths of a day (100..120000)
    std::int32_t Mass = 1000;       // thousandths of the planet's mass unit (100..15000)
    std::int32_t Eccentricity = 0;  // thousandths (0..950)
    std::int32_t Angle = 0;         // periastron angle, tenths of a degree (0..3600)
    std::int32_t Offset = 0;        // time offset, seconds or tens of seconds (-900000..600000)
    bool operator==(const TScrollBarPositions&) const = default;
};

struct TScrollBarRange {
    std::int32_t Min, Max, Start, SmallChange, LargeChange;
};
inline constexpr TScrollBarRange EccentricityRange{0, 950, 0, 1, 10};
inline constexpr TScrollBarRange AngleRange{0, 3600, 0, 1, 10};
inline constexpr TScrollBarRange PeriodRange{100, 120000, 4000, 1, 100};
inline constexpr TScrollBarRange MassRange{100, 15000, 1000, 1, 10};
inline constexpr TScrollBarRange OffsetRange{-900000, 600000, 0, 200, 1000};

// The single record of the orbit model. Every field is zero until the first planet selection.
struct TOrbitState {
    long double PlanetMass = 0;      // kg
    long double Period = 0;          // s
    long double Eccentricity = 0;    // 0..0.95
    long double PeriastronAngle = 0; // rad, 0..2 pi
    long double ModelVelocity = 0;   // m/s at the latest integration step
    long double Phi = 0;             // rad, orbit angle, 0 at periastron
    long double PhiStep = 0;         // rad, increment of the latest step
    long double IntegrationTime = 0; // s since the start of the integration
    long double SemiMajorAxis = 0;   // m
    long double StarMass = 0;        // kg, set by the planet selection
    long double Inclination = 0;     // rad, set by the planet selection
    std::int32_t StepCount = 0;
    std::int32_t TimeShift = 0;      // s, diagram time of integration time 0
    double DiagramTimeSpan = 0;      // s covered by the 700-pixel plot width
};

// One sampled curve point: X is the pixel offset from diagram time 0 (picture column X + 40),
// Y the picture row (250 is velocity zero; positive velocities lie above it, at smaller rows).
struct TCurvePoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    bool operator==(const TCurvePoint&) const = default;
};

inline constexpr int CurveCapacity = 50000;

// One measurement against the current curve: the modelled velocity (m/s) read from the curve
// point at the measurement's time, and the measurement's term ((v - model) / sigma)^2 of the fit sum.
struct TFitTerm {
    long double Modelled = 0;
    long double Term = 0;
};

// The texts of the readouts, each with the locale's decimal separator.
struct TParameterReadouts {
    std::string Eccentricity;
    std::string Angle;  // periastron angle in degrees
    std::string Period; // days
    std::string Mass;   // planet mass in mass units
};

struct TCurveReadouts {
    std::string Amplitude;     // velocity amplitude in m/s
    std::string SemiMajorAxis; // AU
};

struct TReadouts {
    TParameterReadouts Parameters;
    TCurveReadouts Curve;
    std::string FitSum; // chi-squared, or eleven blanks without data
};

// The fit sum's readout without data. Two texts, as the program has always shown them: a curve
// computed with "keine Daten" writes eleven blanks, choosing "keine Daten" writes ten at once.
inline constexpr const char* NoScoreText = "           ";
inline constexpr const char* NoDataSelectedScoreText = "          ";

// Per-planet model constants.
long double MassUnit(TPlanetId planet);        // kg: Earth mass for the four Earth-like planets, else Jupiter mass
std::int32_t TimeShiftFactor(TPlanetId planet); // seconds per step of the offset: 10 for three planets, else 1
long double VerticalScale(TPlanetId planet);   // pixels per m/s of the diagram

// How the integration runs. Fast is the x87 FSINCOS instruction where long double is the x87
// type, and Double elsewhere (WebAssembly). Library is the C library's cosl throughout, the
// reference the others are checked against. Double integrates in double and double-double and
// hands a curve to the long double loop when a pixel or the end lies too close to a rounding
// boundary to be sure of the x87 result.
enum class CosineMethod { Fast, Library, Double };

class TOrbitModel {
public:
    // `decimalSeparator` is the locale's separator used in every readout.
    explicit TOrbitModel(std::string decimalSeparator = ",");

    TOrbitState OrbitState;
    std::array<TCurvePoint, CurveCapacity> CurvePoints{}; // point k is element k - 1
    // Orbit angle phi (rad) of each curve point, element k - 1 for point k, so that a view can
    // place planet and star at a curve point. Double is plenty for a position on a picture.
    std::array<double, CurveCapacity> CurvePhi{};
    std::int32_t CurvePointCount = 0;
    double FitSum = 0;
    std::int32_t ExactFallbackCount = 0; // curves that Double handed to the long double loop

    // Converts the positions into OrbitState's parameters and returns their readouts.
    TParameterReadouts ReadParameters(const TScrollBarPositions& positions, TPlanetId planet);
    // IntegrationTime := 0 and Phi := 0; ComputeCurve requires it.
    void ResetIntegration();
    // Semi-major axis, amplitude and the three-orbit curve; returns their readouts.
    TCurveReadouts ComputeCurve(TPlanetId planet, CosineMethod cosine = CosineMethod::Fast);
    // Number k (1..CurvePointCount) of the curve point at a diagram time given in steps of
    // 1000 s; a time beyond either end of the curve gives that end. Needs a computed curve.
    std::int32_t CurvePointAt(long double diagramSteps) const;
    // The fit sum's view of one measurement; the sum is made of exactly these terms.
    TFitTerm FitTerm(TPlanetId planet, const TMeasurement& measurement) const;
    // Chi-squared of the measurements against the current curve; returns its readout.
    std::string ComputeFitSum(TPlanetId planet, std::span<const TMeasurement> measurements);
    // The fit sum's readout after a curve: the score, or blanks for "keine Daten".
    std::string ScoreText(TPlanetId planet, std::span<const TMeasurement> measurements);

    // The computing steps of a recompute: read, reset, curve, score.
    TReadouts Recompute(const TScrollBarPositions& positions, TPlanetId planet,
                        std::span<const TMeasurement> measurements);

    std::span<const TCurvePoint> Curve() const;
    const std::string& DecimalSeparator() const { return Separator; }

private:
    void IntegrateWith(CosineMethod cosine, long double rateFactor, long double amplitude, long double scale);
    template <typename Cosines> void Integrate(long double rateFactor, long double amplitude, long double scale);
    // False where the double path cannot be sure of every point; it has then written only
    // points that the long double curve has too.
    bool IntegrateInDouble(long double rateFactor, long double amplitude, long double scale);

    std::string Separator;
};

// True where the fast cosines really come from the x87 instruction (else from cosl).
bool HasX87Cosine();

} // namespace rvfit
