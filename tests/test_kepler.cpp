// The exact Keplerian model against the program's integrated curve, its derivatives against
// differences, and a circular orbit's ranges against the analytic Delta chi-squared = 1 widths.

#include "catalogue.h"
#include "kepler_fit.h"
#include "orbit_model.h"
#include "valleys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace rvfit;

namespace {

// Largest distance (in pixel rows) between the curve's rows and the exact velocity at each curve
// point's time, over the points where the curve changes slowly (away from a steep periastron, where
// the 1000 s steps of the integration themselves stray).
double LargestRowDistance(TPlanetId planet, const TScrollBarPositions& positions)
{
    auto model = std::make_unique<TOrbitModel>(",");
    TCatalogue catalogue;
    catalogue.SelectPlanet(planet, model->OrbitState);
    model->Recompute(positions, planet, catalogue.ValidMeasurements());
    const TKeplerSystem system = KeplerSystem(planet);
    const TKeplerOrbit orbit = KeplerOrbit(system, PositionVector(positions));
    const double scale = static_cast<double>(VerticalScale(planet));
    double largest = 0;
    const std::span<const TCurvePoint> curve = model->Curve();
    for (std::size_t k = 1; k <= curve.size(); ++k) {
        const double seconds = model->OrbitState.TimeShift + 1000.0 * static_cast<double>(k);
        const double rows = scale * KeplerVelocity(orbit, seconds);
        const double slope = std::fabs(scale * (KeplerVelocity(orbit, seconds + 500) - KeplerVelocity(orbit, seconds - 500)));
        if (slope > 1)
            continue;
        largest = std::max(largest, std::fabs((250 - curve[k - 1].Y) - rows));
    }
    return largest;
}

} // namespace

class KeplerAgainstCurve : public testing::TestWithParam<TPlanetId> { };

TEST_P(KeplerAgainstCurve, AgreesWithTheIntegratedCurveWithinItsRows)
{
    const TPlanetId planet = GetParam();
    EXPECT_LT(LargestRowDistance(planet, FitSuggestions(planet).Positions()), 1.5) << "suggestion";
    std::mt19937 random(19);
    for (int i = 0; i < 4; ++i) {
        TScrollBarPositions p;
        p.Eccentricity = std::uniform_int_distribution(0, 600)(random);
        p.Angle = std::uniform_int_distribution(0, 3600)(random);
        p.Period = std::uniform_int_distribution(1000, 20000)(random);
        p.Mass = std::uniform_int_distribution(100, 15000)(random);
        p.Offset = std::uniform_int_distribution(-90000, 60000)(random);
        EXPECT_LT(LargestRowDistance(planet, p), 1.5) << p.Eccentricity << ' ' << p.Angle << ' ' << p.Period;
    }
}

INSTANTIATE_TEST_SUITE_P(Planets, KeplerAgainstCurve,
                         testing::Values(pidKepler5b, pidHD17156b, pidXO3b, pidCorot10b, pidHATP14b, pidHATP2b,
                                         pidHD80606b, pidCorot9b, pidProximaCenb, pidGliese581c, pidHD85512b,
                                         pidGliese686b),
                         [](const auto& c) { return std::string(PlanetIdName(c.param)).substr(3); });

TEST(Kepler, GradientMatchesDifferences)
{
    const TKeplerSystem system = KeplerSystem(pidHD80606b);
    const TPositionVector x = PositionVector(FitSuggestions(pidHD80606b).Positions());
    const TKeplerOrbit orbit = KeplerOrbit(system, x);
    for (double t : {1e5, 2.3e6, 5e6}) {
        const TVelocityGradient g = KeplerVelocityGradient(system, orbit, t);
        for (std::size_t i = 0; i < ParameterCount; ++i) {
            const double h = 1e-3;
            TPositionVector up = x, down = x;
            up[i] += h;
            down[i] -= h;
            const double numeric =
                (KeplerVelocity(KeplerOrbit(system, up), t) - KeplerVelocity(KeplerOrbit(system, down), t)) / (2 * h);
            EXPECT_NEAR(g.Derivatives[i], numeric, 1e-4 * (1 + std::fabs(numeric))) << "parameter " << i << " t " << t;
        }
    }
}

// A circular orbit sampled evenly over one period without noise: v = K cos(theta_j), chi-squared of
// a time shift d is 2 N K^2 sin^2(n d / 2) / sigma^2, so Delta chi-squared = 1 at
// d = (2 / n) asin(sigma / (K sqrt(2 N))); of the mass, K moves by sigma / sqrt(N / 2).
TEST(Kepler, CircularOrbitRangesMatchTheAnalyticWidths)
{
    const TPlanetId planet = pidGliese581c; // sin i = 1, offset in seconds
    const TScrollBarPositions positions{.Period = 10000 /* 10 days */, .Mass = 5000, .Eccentricity = 0, .Angle = 0,
                                        .Offset = 0};
    const TKeplerSystem system = KeplerSystem(planet);
    // K from the textbook form (2 pi G / P)^(1/3) m / (M + m)^(2/3), written here on its own.
    const double P = 10 * 86400.0, m = 5 * 5.97e24, M = system.StarMass;
    const double K = std::cbrt(2 * M_PI * 6.6738e-11 / P) * m / std::pow(M + m, 2.0 / 3.0);
    const int N = 40;
    const double sigma = 0.05;
    std::vector<TMeasurement> data;
    for (int j = 0; j < N; ++j) {
        const double t = P * j / N; // periastron (phase 0) at offset - P
        data.push_back({t / 86400, K * std::cos(2 * M_PI * t / P), sigma});
    }
    TValleyScan scan;
    scan.Start(positions, planet, data);
    while (scan.Step(50)) { }
    EXPECT_NEAR(scan.ChiSquareHere(), 0, 1e-12);
    const TValleyRange& offset = scan.Valley(TParameter::Offset).Conditional;
    const double d = 2 / (2 * M_PI / P) * std::asin(sigma / (K * std::sqrt(2.0 * N)));
    ASSERT_TRUE(offset.HasLower && offset.HasUpper);
    EXPECT_NEAR(offset.Upper - offset.Best, d, 0.05 * d);
    EXPECT_NEAR(offset.Best - offset.Lower, d, 0.05 * d);
    // Mass: K is nearly proportional to m (m << M); the width in K is sigma / sqrt(N / 2).
    const TValleyRange& mass = scan.Valley(TParameter::Mass).Conditional;
    const double dK = sigma / std::sqrt(N / 2.0);
    const double dm = dK / K * 5000 / (1 - 2.0 / 3.0 * m / (M + m));
    EXPECT_NEAR(mass.Upper - mass.Best, dm, 0.05 * dm);
    // Period and offset trade off when the data lie far from the periastron reference: here they do
    // not, but the angle and the offset of a circular orbit are the same thing, so the refitted
    // offset range is wider than the held one.
    const TValleyRange& refitted = scan.Valley(TParameter::Offset).Refitted;
    EXPECT_GT((refitted.HasUpper ? refitted.Upper : 1e9) - refitted.Best, 5 * d);
}
