// The exact Keplerian model against the program's integrated curve, its derivatives against
// differences, a circular orbit's ranges against the analytic Delta chi-squared = 1 widths, and a
// strongly correlated pair whose profile is wider than its held range.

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
    // The engine's numbers are the same in every standard library, a distribution's are not: the
    // draws are mapped by hand so that the web build checks the same orbits.
    std::mt19937 random(19);
    const auto draw = [&](std::int32_t low, std::int32_t high) {
        return low + static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(high - low + 1));
    };
    for (int i = 0; i < 4; ++i) {
        TScrollBarPositions p;
        p.Eccentricity = draw(0, 600);
        p.Angle = draw(0, 3600);
        p.Period = draw(1000, 20000);
        p.Mass = draw(100, 15000);
        p.Offset = draw(-90000, 60000);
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

namespace {

// A circular orbit of 10 days seen for three days, a hundred days after the periastron reference:
// a longer period shifts the phase at the data by as much as a later offset takes back, so period
// and offset trade off strongly.
struct TCorrelatedPair {
    static constexpr TPlanetId Planet = pidGliese581c; // sin i = 1, offset in seconds
    static constexpr double Period = 10 * 86400.0;    // s
    static constexpr double Sigma = 0.05;             // m/s
    TScrollBarPositions Positions{.Period = 10000, .Mass = 5000, .Eccentricity = 0, .Angle = 0, .Offset = 0};
    double K = 0;
    std::vector<TMeasurement> Data;

    TCorrelatedPair()
    {
        const double m = 5 * 5.97e24, M = KeplerSystem(Planet).StarMass;
        K = std::cbrt(2 * M_PI * 6.6738e-11 / Period) * m / std::pow(M + m, 2.0 / 3.0);
        for (int j = 0; j < 30; ++j) {
            const double t = (100 + 3.0 * j / 29) * 86400; // periastron at offset - P = -P
            Data.push_back({t / 86400, K * std::cos(2 * M_PI * (t + Period) / Period), Sigma});
        }
    }

    // Chi-squared along the period with the rest held: the orbit written out on its own.
    double Held(double periodDays) const
    {
        const double P = periodDays * 86400;
        const double Km = K * std::cbrt(Period / P); // K goes as P^(-1/3)
        double sum = 0;
        for (const TMeasurement& d : Data) {
            const double r = (d.Velocity - Km * std::cos(2 * M_PI * (d.Time * 86400 + P) / P)) / d.Error;
            sum += r * r;
        }
        return sum;
    }

    // With the amplitude and the phase refitted (the orbit kept circular): linear least squares in
    // a cos(2 pi t / P) + b sin(2 pi t / P).
    double Refitted(double periodDays) const
    {
        const double w = 2 * M_PI / (periodDays * 86400);
        double cc = 0, cs = 0, ss = 0, vc = 0, vs = 0, vv = 0;
        for (const TMeasurement& d : Data) {
            const double c = std::cos(w * d.Time * 86400) / d.Error, s = std::sin(w * d.Time * 86400) / d.Error;
            const double v = d.Velocity / d.Error;
            cc += c * c, cs += c * s, ss += s * s, vc += v * c, vs += v * s, vv += v * v;
        }
        const double det = cc * ss - cs * cs;
        const double a = (vc * ss - vs * cs) / det, b = (vs * cc - vc * cs) / det;
        return vv - a * vc - b * vs;
    }

    // Where `chi` (0 at 10 days) first reaches 1 going from 10 days in `direction`, by a fine scan.
    template <typename F>
    static double Crossing(F chi, int direction, double step)
    {
        double x = 10;
        while (chi(x + direction * step) < 1)
            x += direction * step;
        const double a = chi(x), b = chi(x + direction * step);
        return x + direction * step * (1 - a) / (b - a);
    }
};

} // namespace

// The held range against the sum written out here; the period itself is never refitted (the data
// sets are folded with it), even where it trades off strongly against the phase.
TEST(Kepler, CorrelatedPairHoldsThePeriodInEveryRefit)
{
    const TCorrelatedPair pair;
    TValleyScan scan;
    scan.Start(pair.Positions, TCorrelatedPair::Planet, pair.Data);
    while (scan.Step(50)) { }
    ASSERT_TRUE(scan.Complete());
    EXPECT_NEAR(scan.ChiSquareHere(), 0, 1e-9);
    const TValley& valley = scan.Valley(TParameter::Period);

    const auto held = [&](double days) { return pair.Held(days); };
    const double heldLow = TCorrelatedPair::Crossing(held, -1, 1e-7), heldHigh = TCorrelatedPair::Crossing(held, 1, 1e-7);
    const double heldHalf = (heldHigh - heldLow) / 2;
    ASSERT_TRUE(valley.Conditional.HasLower && valley.Conditional.HasUpper);
    EXPECT_NEAR(valley.Conditional.Lower / 1000, heldLow, 0.1 * heldHalf);
    EXPECT_NEAR(valley.Conditional.Upper / 1000, heldHigh, 0.1 * heldHalf);

    const auto refitted = [&](double days) { return pair.Refitted(days); };
    const double low = TCorrelatedPair::Crossing(refitted, -1, 1e-5), high = TCorrelatedPair::Crossing(refitted, 1, 1e-5);
    ASSERT_GT((high - low) / 2, 5 * heldHalf) << "the fixture trades period against phase";
    EXPECT_FALSE(valley.Refittable);
    EXPECT_FALSE(valley.Refitted.HasLower || valley.Refitted.HasUpper) << "no refitted range for the period";
    EXPECT_EQ(scan.BestPositions()[static_cast<std::size_t>(TParameter::Period)], pair.Positions.Period);
    for (TParameter parameter : {TParameter::Mass, TParameter::Offset})
        EXPECT_EQ(scan.Valley(parameter).Refitted.Best, parameter == TParameter::Mass ? scan.BestPositions()[1]
                                                                                      : scan.BestPositions()[4]);
}

// Twenty orbits of 10 days: chi-squared along the period has side valleys half a day apart. A pupil
// in the side valley next to the true period sees the ranges of that valley: the period stays
// where she set it, so every refit lies at her period, never in the deeper valley. The side
// valley's walls come from the circular orbit's refitted sums written out here.
TEST(Kepler, RefitsStayInTheValleyOfTheCurrentPosition)
{
    TCorrelatedPair pair;
    pair.Data.clear();
    for (int j = 0; j < 40; ++j) {
        const double t = (200.0 * j / 39 + 0.4 * std::sin(3.7 * j)) * 86400;
        pair.Data.push_back({t / 86400, pair.K * std::cos(2 * M_PI * (t + TCorrelatedPair::Period) / TCorrelatedPair::Period),
                             TCorrelatedPair::Sigma});
    }
    // The side valley's floor and the ridges either side of it, by a fine scan from 10.5 days.
    const auto profile = [&](double days) { return pair.Refitted(days); };
    const double step = 1e-4;
    double floor = 10.5;
    while (profile(floor - step) < profile(floor))
        floor -= step;
    while (profile(floor + step) < profile(floor))
        floor += step;
    double lowRidge = floor, highRidge = floor;
    while (profile(lowRidge - step) > profile(lowRidge))
        lowRidge -= step;
    while (profile(highRidge + step) > profile(highRidge))
        highRidge += step;
    ASSERT_GT(profile(floor), 100) << "a side valley, well above the true one's 0";
    ASSERT_LT(highRidge - lowRidge, 1) << "narrow enough to leave by one careless step";

    TScrollBarPositions start = pair.Positions;
    start.Period = static_cast<std::int32_t>(std::lround(floor * 1000));
    TValleyScan scan;
    scan.Start(start, TCorrelatedPair::Planet, pair.Data);
    while (scan.Step(50)) { }
    ASSERT_TRUE(scan.Complete());
    const double held = profile(start.Period / 1000.0);
    EXPECT_GT(scan.BestChiSquare(), held - 50) << "no leap to the true valley's 0";
    // The circular orbit at her period is one the refit may reach (it also frees e): no higher.
    EXPECT_LE(scan.BestChiSquare(), held + 1e-3 * held);
    for (TParameter parameter : AllParameters) {
        const TValley& valley = scan.Valley(parameter);
        EXPECT_EQ(valley.Refitted.Best == start.Period, parameter == TParameter::Period);
        for (std::int32_t i = valley.First; parameter != TParameter::Period && i < valley.End(); ++i)
            EXPECT_GT(valley.Profile[static_cast<std::size_t>(i)], held - 50) << ParameterName(parameter);
    }
    const TValleyRange& red = scan.Valley(TParameter::Period).Conditional;
    EXPECT_GT(red.Lower / 1000, lowRidge);
    EXPECT_LT(red.Upper / 1000, highRidge);
}
