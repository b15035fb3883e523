// The analysis's refits against calculations written out here: the period held where the pupil
// set it, every refit no worse than the held point nor (for the angle) than the best circular
// orbit, repeated records counted once, the scaled ranges at their crossings, the chance of a
// chi-squared this large, and the school notation's rounding.

#include "catalogue.h"
#include "chi_square_chance.h"
#include "kepler.h"
#include "kepler_fit.h"
#include "orbit_model.h"
#include "school_notation.h"
#include "valleys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace rvfit;

namespace {

std::size_t At(TParameter parameter) { return static_cast<std::size_t>(parameter); }

struct TScanned {
    TPlanetId Planet;
    TScrollBarPositions Positions;
    TCatalogue Catalogue;
    std::unique_ptr<TValleyScan> Scan = std::make_unique<TValleyScan>();

    explicit TScanned(TPlanetId planet) : Planet(planet), Positions(FitSuggestions(planet).Positions())
    {
        TOrbitState state;
        Catalogue.SelectPlanet(planet, state);
        Scan->Start(Positions, planet, Catalogue.ValidMeasurements());
        while (Scan->Step(64)) {
        }
    }

    // The records without the rows given (table rows, from 1).
    std::vector<TMeasurement> Without(const std::vector<int>& rows) const
    {
        std::vector<TMeasurement> kept;
        const auto records = Catalogue.ValidMeasurements();
        for (std::size_t i = 0; i < records.size(); ++i)
            if (std::find(rows.begin(), rows.end(), static_cast<int>(i + 1)) == rows.end())
                kept.push_back(records[i]);
        return kept;
    }
};

// The best circular orbit at period `days`: v = a cos(2 pi t / P) + b sin(2 pi t / P) by linear
// least squares; its chi-squared.
double CircularChiSquare(const std::vector<TMeasurement>& data, double days)
{
    const double w = 2 * M_PI / days;
    double cc = 0, cs = 0, ss = 0, vc = 0, vs = 0, vv = 0;
    for (const TMeasurement& d : data) {
        const double c = std::cos(w * d.Time) / d.Error, s = std::sin(w * d.Time) / d.Error, v = d.Velocity / d.Error;
        cc += c * c, cs += c * s, ss += s * s, vc += v * c, vs += v * s, vv += v * v;
    }
    const double det = cc * ss - cs * cs;
    const double a = (vc * ss - vs * cs) / det, b = (vs * cc - vc * cs) / det;
    return vv - a * vc - b * vs;
}

// The records the issue found repeated one fold period later (row, the row it repeats).
std::vector<std::pair<int, int>> KnownRepeats(TPlanetId planet)
{
    if (planet == pidXO3b)
        return {{22, 2}, {23, 4}};
    if (planet == pidHATP2b)
        return {{45, 14}, {46, 15}, {47, 40}};
    return {};
}

class RefitTable : public testing::TestWithParam<TPlanetId> {};

} // namespace

// At every grid point the green curve lies at or below the red (a refit starts from the held point
// itself), the angle's also at or below the best circular orbit at the pupil's period (which every
// angle reaches); the period stays exactly where the pupil set it; repeated records count once.
TEST_P(RefitTable, RefitsNeverLoseAndKeepThePeriod)
{
    const TScanned scanned(GetParam());
    const TValleyScan& scan = *scanned.Scan;
    ASSERT_TRUE(scan.Complete());

    std::vector<int> repeatedRows;
    for (const auto& [row, original] : KnownRepeats(GetParam()))
        repeatedRows.push_back(row);
    ASSERT_EQ(scan.Repeats().Count, static_cast<int>(repeatedRows.size()));
    for (std::size_t i = 0; i < repeatedRows.size(); ++i) {
        EXPECT_EQ(scan.Repeats().Rows[i].Row, KnownRepeats(GetParam())[i].first);
        EXPECT_EQ(scan.Repeats().Rows[i].Original, KnownRepeats(GetParam())[i].second);
    }
    const std::vector<TMeasurement> data = scanned.Without(repeatedRows);
    EXPECT_EQ(scan.MeasurementCount(), static_cast<int>(data.size()));
    const TKeplerSystem system = KeplerSystem(GetParam());
    EXPECT_NEAR(scan.ChiSquareHere(), ExactChiSquare(system, PositionVector(scanned.Positions), data),
                1e-9 * scan.ChiSquareHere());

    const double period = scanned.Positions.Period;
    EXPECT_EQ(scan.BestPositions()[At(TParameter::Period)], period);
    EXPECT_NEAR(scan.BestChiSquare(), ExactChiSquare(system, scan.BestPositions(), data), 1e-9 * scan.BestChiSquare());
    EXPECT_FALSE(scan.Valley(TParameter::Period).Refitted.HasLower || scan.Valley(TParameter::Period).Refitted.HasUpper);

    const double circular = CircularChiSquare(data, period / 1000);
    for (TParameter parameter : {TParameter::Mass, TParameter::Eccentricity, TParameter::Angle, TParameter::Offset}) {
        const TValley& valley = scan.Valley(parameter);
        ASSERT_TRUE(valley.Complete()) << ParameterName(parameter);
        for (std::int32_t i = 0; i < valley.Count; ++i) {
            const std::size_t j = static_cast<std::size_t>(i);
            EXPECT_LE(valley.Profile[j], valley.ChiSquare[j] + 1e-9 * valley.ChiSquare[j])
                << ParameterName(parameter) << " at " << valley.Positions[j];
            if (parameter == TParameter::Angle) {
                EXPECT_LE(valley.Profile[j], circular + 1e-3 * circular) << "angle " << valley.Positions[j] / 10;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPlanet, RefitTable,
                         testing::Values(pidKepler5b, pidHD17156b, pidXO3b, pidCorot10b, pidHATP14b, pidHATP2b,
                                         pidHD80606b, pidCorot9b, pidProximaCenb, pidGliese581c, pidHD85512b,
                                         pidGliese686b),
                         [](const auto& testCase) { return std::string(PlanetIdName(testCase.param)).substr(3); });

// Kepler-5 b scatters more than its error bars: the scaled mass range lies where the refitted chi-squared
// reaches floor + chi-squared / (N - 4). The crossing found here by bisection on refits of the three
// free parameters (started from the floor and from the held point; the lower kept).
TEST(ScaledRanges, LieAtTheCrossingsOfTheReducedChiSquare)
{
    const TScanned scanned(pidKepler5b);
    const TValleyScan& scan = *scanned.Scan;
    const std::vector<TMeasurement> data = scanned.Without({});
    const TKeplerSystem system = KeplerSystem(pidKepler5b);
    const TValley& valley = scan.Valley(TParameter::Mass);
    ASSERT_TRUE(ScattersMoreThanErrors(scan.BestChiSquare(), scan.MeasurementCount()));
    ASSERT_TRUE(valley.HasScaled && valley.Scaled.HasLower && valley.Scaled.HasUpper);
    const double level = scan.BestChiSquare() + scan.BestChiSquare() / (static_cast<double>(data.size()) - 4);
    TKeplerFit fit(system, data);
    const auto refitted = [&](double mass) {
        TParameterMask free = {false, false, true, true, true};
        double best = 1e300;
        for (TPositionVector start : {scan.BestPositions(), PositionVector(scanned.Positions)}) {
            start[At(TParameter::Mass)] = mass;
            fit.Run(start, free, 400);
            best = std::min(best, fit.ChiSquare());
        }
        return best;
    };
    const double floor = valley.Refitted.Best;
    for (const double side : {-1.0, 1.0}) {
        double inside = floor, outside = floor + side * 10;
        for (int i = 0; i < 20 && refitted(outside) < level; ++i)
            outside += side * std::fabs(outside - floor);
        ASSERT_GE(refitted(outside), level) << outside;
        for (int i = 0; i < 50; ++i) {
            const double middle = (inside + outside) / 2;
            (refitted(middle) < level ? inside : outside) = middle;
        }
        const double found = side < 0 ? valley.Scaled.Lower : valley.Scaled.Upper;
        EXPECT_NEAR(found, inside, 0.05 * std::fabs(inside - floor)) << (side < 0 ? "lower" : "upper");
        const double unscaled = side < 0 ? valley.Refitted.Lower : valley.Refitted.Upper;
        EXPECT_GT(std::fabs(found - floor), 2 * std::fabs(unscaled - floor)) << "sqrt(9.9) times as wide, roughly";
    }
}

namespace {

// The chi-squared distribution's upper tail by Simpson's rule over its density.
double TailChance(double chiSquare, int degrees)
{
    const double k = degrees / 2.0;
    const auto density = [&](double x) {
        return std::exp((k - 1) * std::log(x) - x / 2 - k * std::log(2.0) - std::lgamma(k));
    };
    // Over the upper tail, far beyond which nothing is left (and away from the density's pole at 0).
    const double end = chiSquare + 200 + 40 * std::sqrt(2.0 * degrees);
    const int steps = 200000;
    const double h = (end - chiSquare) / steps;
    double sum = density(chiSquare) + density(end);
    for (int i = 1; i < steps; ++i)
        sum += density(chiSquare + i * h) * (i % 2 ? 4 : 2);
    return sum * h / 3;
}

} // namespace

// A borderline case: chi-squared / (N - 5) = 1.10 with N = 185 is about one sigma from 1, a chance of
// about 17 %: no sentence about the error bars. Against the density integrated here.
TEST(ChiSquareChance, MatchesTheIntegratedDistribution)
{
    for (const auto& [chiSquare, degrees] : std::vector<std::pair<double, int>>{
             {1.10 * 180, 181}, {39.52, 4}, {3.84, 1}, {2.0, 2}, {30.0, 10}, {250.0, 181}, {0.5, 3}})
        EXPECT_NEAR(ChiSquareChance(chiSquare, degrees), TailChance(chiSquare, degrees), 1e-6)
            << chiSquare << " with " << degrees;
    EXPECT_NEAR(ChiSquareChance(1.10 * 180, 181), 0.17, 0.03);
    EXPECT_FALSE(ScattersMoreThanErrors(1.10 * 180, 185));
    EXPECT_TRUE(ScattersMoreThanErrors(39.52, 8));
    EXPECT_FALSE(ScattersMoreThanErrors(39.52, 4)) << "nothing left to judge by";
    EXPECT_EQ(ReducedChi2(39.52, 8), 39.52 / 4);
    EXPECT_EQ(ReducedChi2(3, 4), 0);
}

// The uncertainty to one significant digit (two where it begins with 1 or 2), the value to the
// same place; "±" where both sides agree once rounded.
TEST(SchoolNotation, RoundsAsALabReport)
{
    struct TCase {
        double Value, Below, Above;
        const char* Expected;
    };
    for (const TCase& c : std::vector<TCase>{
             {2.1712, 0.031, 0.033, "(2,17 ± 0,03)"},
             {2.1712, 0.034, 0.036, "2,17 +0,04 −0,03"},
             {3.54631, 0.0016, 0.0016, "(3,5463 ± 0,0016)"},
             {261.7, 3.4, 3.4, "(262 ± 3)"},
             {0.1234, 0.05, 0.02, "0,123 +0,020 −0,050"},
             {1234.0, 350, 350, "(1200 ± 400)"},
             {5.0, 0.96, 0.96, "(5,0 ± 1,0)"},
             {-1.6212, 0.0104, 0.0104, "(-1,621 ± 0,010)"},
             {0.004, 0.012, 0.012, "(0,004 ± 0,012)"},
         })
        EXPECT_EQ(WithUncertainty(c.Value, c.Below, c.Above, ","), c.Expected) << c.Value;
    EXPECT_EQ(WithUncertainty(2.1712, 0.031, 0.033, "."), "(2.17 ± 0.03)");
    EXPECT_EQ(OneSided(0.2017, true, ","), "< 0,20");
    EXPECT_EQ(OneSided(0.0158, true, ","), "< 0,016");
    EXPECT_EQ(OneSided(0.94, false, ","), "> 0,9");
    EXPECT_EQ(OneSided(-1.6212, true, ","), "< -1,6") << "a negative bound keeps its digits";
    EXPECT_EQ(UncertaintyText(0.02, 0.05, ","), "+0,050 −0,020");
}
