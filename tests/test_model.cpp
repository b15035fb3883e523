// The orbit model against the worked values of its design: readouts, the time-shift rule, the
// curve's point counts and pixels, the fit score, and the number formats.

#include "catalogue.h"
#include "extended.h"
#include "number_format.h"
#include "orbit_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

using namespace rvfit;

namespace {

std::unique_ptr<TOrbitModel> NewModel(const char* separator = ",")
{
    return std::make_unique<TOrbitModel>(separator);
}

// Model and catalogue after selecting `planet`, as the window holds them.
struct TSelectedModel {
    std::unique_ptr<TOrbitModel> Model = NewModel();
    TCatalogue Catalogue;

    explicit TSelectedModel(TPlanetId planet) : Planet(planet) { Catalogue.SelectPlanet(planet, Model->OrbitState); }

    TReadouts Recompute(const TScrollBarPositions& positions)
    {
        return Model->Recompute(positions, Planet, Catalogue.ValidMeasurements());
    }

    TPlanetId Planet;
};

TScrollBarPositions WithPeriodAndEccentricity(std::int32_t period, std::int32_t eccentricity)
{
    TScrollBarPositions positions;
    positions.Period = period;
    positions.Eccentricity = eccentricity;
    return positions;
}

} // namespace

TEST(Round, HalvesGoToTheEvenNeighbour)
{
    EXPECT_EQ(Round(2.5L), 2);
    EXPECT_EQ(Round(7.5L), 8);
    EXPECT_EQ(Round(-2.5L), -2);
    EXPECT_EQ(Round(0.5L), 0);
    EXPECT_EQ(Round(62.5L), 62);
    EXPECT_EQ(Round(187.5L), 188);
    EXPECT_EQ(Round(1117324.8L), 1117325);
    EXPECT_EQ(Round(-3.4999L), -3);
}

struct TFixedCase {
    const char* Name;
    long double Value;
    int Precision;
    int Digits;
    const char* Text;
};

class FormatFixedTest : public testing::TestWithParam<TFixedCase> {};

TEST_P(FormatFixedTest, WritesTheRoundedValue)
{
    const TFixedCase& c = GetParam();
    EXPECT_EQ(FormatFixed(c.Value, c.Precision, c.Digits, ","), c.Text) << "value " << static_cast<double>(c.Value);
}

INSTANTIATE_TEST_SUITE_P(
    Readouts, FormatFixedTest,
    testing::Values(TFixedCase{"HalfUpAtTheSecondDecimal", 36.4651L, 6, 2, "36,47"},
                    TFixedCase{"SignificantDigitsWinOverDecimals", 12345.678L, 6, 2, "12345,70"},
                    TFixedCase{"SixDigitsBeforeThePoint", 123456.78L, 6, 2, "123457,00"},
                    TFixedCase{"ScientificBeyondThePrecision", 26123456.78L, 6, 2, "2,61235E07"},
                    TFixedCase{"RoundingUpIntoScientific", 999999.996L, 6, 2, "1E06"},
                    TFixedCase{"ZeroKeepsItsDecimals", 0.0L, 6, 3, "0,000"},
                    TFixedCase{"SmallValueBelowOne", 0.054920L, 6, 4, "0,0549"},
                    TFixedCase{"HalfUpInMagnitudeWhenNegative", -0.125L, 6, 2, "-0,13"},
                    TFixedCase{"NegativeTableVelocity", -260.25L, 7, 2, "-260,25"},
                    TFixedCase{"TrailingZerosKept", 287.1L, 7, 2, "287,10"},
                    TFixedCase{"LastUnitNoiseDisappears", 2.0800000000000125L, 7, 2, "2,08"},
                    TFixedCase{"NegativeRoundingToZeroHasNoSign", -0.001L, 6, 2, "0,00"},
                    TFixedCase{"OneDecimal", 360.0L, 6, 1, "360,0"}),
    [](const auto& c) { return std::string(c.param.Name); });

TEST(FormatFixed, UsesTheGivenSeparator)
{
    EXPECT_EQ(FormatFixed(36.4651L, 6, 2, "."), "36.47");
    EXPECT_EQ(FormatFixed(26123456.78L, 6, 2, "."), "2.61235E07");
}

// A window toolkit switches the C library to the user's locale at start; the texts must not
// pick up its radix character.
TEST(NumberFormats, DoNotDependOnTheCLibrarysLocale)
{
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    bool switched = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            switched = true;
            break;
        }
    if (!switched)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    EXPECT_EQ(FormatFixed(3.546L, 6, 3, ","), "3,546");
    EXPECT_EQ(FormatFixed(26123456.78L, 6, 2, ","), "2,61235E07");
    EXPECT_EQ(FormatGeneral(1.534447, ","), "1,534447");
    EXPECT_EQ(FormatGeneral(1e15, ","), "1E15");
    std::setlocale(LC_NUMERIC, previous.c_str());
}

struct TGeneralCase {
    const char* Name;
    double Value;
    const char* Text;
};

class FormatGeneralTest : public testing::TestWithParam<TGeneralCase> {};

TEST_P(FormatGeneralTest, WritesFifteenSignificantDigitsWithoutTrailingZeros)
{
    EXPECT_EQ(FormatGeneral(GetParam().Value, ","), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(
    TableCells, FormatGeneralTest,
    testing::Values(TGeneralCase{"PlainTime", 1.534447, "1,534447"}, TGeneralCase{"OneDecimal", 6.1, "6,1"},
                    TGeneralCase{"LastUnitAboveTheDecimal", 213.89000000000001, "213,89"},
                    TGeneralCase{"Zero", 0.0, "0"}, TGeneralCase{"NegativeWhole", -1090.0, "-1090"},
                    TGeneralCase{"FifteenDigits", 0.338529999926699, "0,338529999926699"},
                    TGeneralCase{"NoiseInTheFifteenthDigit", 2.0800000000000125, "2,08000000000001"},
                    TGeneralCase{"SmallestFixed", 0.0001, "0,0001"},
                    TGeneralCase{"BelowFixedRange", 0.00001, "1E-5"},
                    TGeneralCase{"FifteenIntegerDigits", 123456789012345.0, "123456789012345"},
                    TGeneralCase{"SixteenIntegerDigits", 1e15, "1E15"}),
    [](const auto& c) { return std::string(c.param.Name); });

TEST(ReadParameters, StartPositionsUnderGermanSettings)
{
    auto model = NewModel();
    const TParameterReadouts r = model->ReadParameters(TScrollBarPositions{}, pidNone);
    EXPECT_EQ(r.Eccentricity, "0,000");
    EXPECT_EQ(r.Angle, "0,0");
    EXPECT_EQ(r.Period, "4,000");
    EXPECT_EQ(r.Mass, "1,000");
    EXPECT_EQ(model->OrbitState.Period, 345600.0L);
    EXPECT_EQ(model->OrbitState.TimeShift, -345600);
}

TEST(ReadParameters, ScrollBarExtremes)
{
    auto model = NewModel();
    TScrollBarPositions positions{.Period = 100, .Mass = 15000, .Eccentricity = 950, .Angle = 3600, .Offset = 0};
    TParameterReadouts r = model->ReadParameters(positions, pidGliese581c);
    EXPECT_EQ(r.Eccentricity, "0,950");
    EXPECT_EQ(r.Angle, "360,0");
    EXPECT_EQ(r.Period, "0,100");
    EXPECT_EQ(r.Mass, "15,000");
    EXPECT_NEAR(static_cast<double>(model->OrbitState.Period), 8640.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(model->OrbitState.PlanetMass), 8.955e25, 1e12);

    r = model->ReadParameters(positions, pidKepler5b);
    EXPECT_EQ(r.Mass, "15,000") << "the readout shows the position whatever the mass unit";
    EXPECT_NEAR(static_cast<double>(model->OrbitState.PlanetMass), 2.8485e28, 1e15);
}

struct TShiftCase {
    const char* Name;
    TPlanetId Planet;
    std::int32_t Offset;
    std::int32_t Period;
    std::int32_t TimeShift;
};

class TimeShiftTest : public testing::TestWithParam<TShiftCase> {};

TEST_P(TimeShiftTest, OffsetTimesFactorMinusRoundedPeriod)
{
    const TShiftCase& c = GetParam();
    auto model = NewModel();
    TScrollBarPositions positions;
    positions.Offset = c.Offset;
    positions.Period = c.Period;
    model->ReadParameters(positions, c.Planet);
    EXPECT_EQ(model->OrbitState.TimeShift, c.TimeShift);
}

INSTANTIATE_TEST_SUITE_P(
    Planets, TimeShiftTest,
    testing::Values(TShiftCase{"TensOfSeconds_HD85512b", pidHD85512b, 155866, 58430, -3489692},
                    TShiftCase{"RoundsThePeriod_Gliese581c", pidGliese581c, -962, 12932, -1118287},
                    TShiftCase{"Extremes", pidHD80606b, -900000, 120000, -19368000},
                    TShiftCase{"ExtremesOtherWay", pidNone, 600000, 100, 591360}),
    [](const auto& c) { return std::string(c.param.Name); });

TEST(ComputeCurve, StartUpState)
{
    TSelectedModel s(pidNone);
    const TReadouts r = s.Recompute(TScrollBarPositions{});
    EXPECT_EQ(r.Curve.SemiMajorAxis, "0,0549");
    EXPECT_EQ(r.Curve.Amplitude, "103,26");
    EXPECT_EQ(r.FitSum, "           ");
    ASSERT_EQ(s.Model->CurvePointCount, 1037);
    EXPECT_EQ(s.Model->CurvePoints[0], (TCurvePoint{-558, 185}));
    EXPECT_EQ(s.Model->CurvePoints[1036], (TCurvePoint{1120, 185}));
}

struct TSuggestedReadouts {
    TPlanetId Planet;
    const char* Amplitude;
    const char* SemiMajorAxis;
};

class SuggestedCurveTest : public testing::TestWithParam<TSuggestedReadouts> {};

TEST_P(SuggestedCurveTest, AmplitudeAndSemiMajorAxis)
{
    TSelectedModel s(GetParam().Planet);
    const TReadouts r = s.Recompute(FitSuggestions(GetParam().Planet).Positions());
    EXPECT_EQ(r.Curve.Amplitude, GetParam().Amplitude);
    EXPECT_EQ(r.Curve.SemiMajorAxis, GetParam().SemiMajorAxis);
}

INSTANTIATE_TEST_SUITE_P(Planets, SuggestedCurveTest,
                         testing::Values(TSuggestedReadouts{pidKepler5b, "227,29", "0,0507"},
                                         TSuggestedReadouts{pidHD80606b, "474,70", "0,4619"}),
                         [](const auto& c) { return std::string(PlanetIdName(c.param.Planet)); });

TEST(ComputeCurve, ShortPeriodWithLargeEccentricityIsOnePoint)
{
    TSelectedModel s(pidNone);
    s.Recompute(WithPeriodAndEccentricity(PeriodRange.Min, EccentricityRange.Max));
    EXPECT_EQ(s.Model->CurvePointCount, 1);
    EXPECT_GT(s.Model->OrbitState.Phi, 18.849555921538759432L);
}

TEST(ComputeCurve, CircularOrbitAdvancesEvenlyAndSwingsSymmetrically)
{
    TSelectedModel s(pidKepler5b);
    const TReadouts r = s.Recompute(WithPeriodAndEccentricity(4000, 0));
    EXPECT_EQ(s.Model->CurvePointCount, 1037) << "3T/1000 points, plus one landing on 6 pi";
    int top = 250;
    int bottom = 250;
    for (const TCurvePoint& p : s.Model->Curve()) {
        top = std::min(top, p.Y);
        bottom = std::max(bottom, p.Y);
    }
    std::string amplitude = r.Curve.Amplitude;
    std::replace(amplitude.begin(), amplitude.end(), ',', '.');
    const int swing = Round(std::stold(amplitude) * 0.625L);
    EXPECT_EQ(250 - top, swing);
    EXPECT_EQ(bottom - 250, swing);
}

TEST(ComputeCurve, LongestPeriodGives31104Or31105PointsForEveryEccentricity)
{
    TSelectedModel s(pidHD80606b);
    for (std::int32_t e = EccentricityRange.Min; e <= EccentricityRange.Max; e += 25) {
        s.Recompute(WithPeriodAndEccentricity(PeriodRange.Max, e));
        EXPECT_TRUE(s.Model->CurvePointCount == 31104 || s.Model->CurvePointCount == 31105)
            << "e position " << e << ": " << s.Model->CurvePointCount;
    }
}

TEST(ComputeCurve, PointCountStaysWithinThreeOrbitsAndXNeverDecreases)
{
    TSelectedModel s(pidCorot10b);
    for (std::int32_t period : {100, 101, 137, 500, 999, 3546, 4000, 11186, 58430, 99999, 120000})
        for (std::int32_t e : {0, 1, 100, 500, 900, 949, 950}) {
            s.Recompute(WithPeriodAndEccentricity(period, e));
            const long double limit = 3 * s.Model->OrbitState.Period / 1000 + 1;
            EXPECT_LE(s.Model->CurvePointCount, limit) << "period " << period << ", e " << e;
            const auto curve = s.Model->Curve();
            for (std::size_t k = 1; k < curve.size(); ++k)
                ASSERT_LE(curve[k - 1].X, curve[k].X) << "period " << period << ", e " << e << ", point " << k + 1;
        }
}

TEST(ComputeCurve, LongSpanPutsAboutFifteenPointsInEachColumn)
{
    TSelectedModel s(pidHD80606b);
    s.Recompute(WithPeriodAndEccentricity(PeriodRange.Max, 0));
    const auto curve = s.Model->Curve();
    const int columns = curve.back().X - curve.front().X + 1;
    EXPECT_NEAR(static_cast<double>(curve.size()) / columns, 14.8, 0.1);
}

TEST(ComputeCurve, StopsStoringAtTheCapacity)
{
    // No scroll-bar position reaches this period; the buffer must still never overrun.
    TSelectedModel s(pidNone);
    s.Model->ReadParameters(TScrollBarPositions{}, pidNone);
    s.Model->OrbitState.Period = 2.0e7L;
    s.Model->ResetIntegration();
    s.Model->ComputeCurve(pidNone);
    EXPECT_EQ(s.Model->CurvePointCount, CurveCapacity);
}

TEST(ComputeCurve, ReadoutsDoNotChangeWithTheSelectionAlone)
{
    TSelectedModel s(pidKepler5b);
    const TReadouts before = s.Recompute(FitSuggestions(pidKepler5b).Positions());
    s.Catalogue.SelectPlanet(pidGliese686b, s.Model->OrbitState);
    const TReadouts after = s.Model->Recompute(FitSuggestions(pidKepler5b).Positions(), pidGliese686b,
                                               s.Catalogue.ValidMeasurements());
    EXPECT_NE(before.Curve.Amplitude, after.Curve.Amplitude) << "the next recompute uses the new star and mass unit";
    EXPECT_EQ(before.Parameters.Mass, after.Parameters.Mass);
}

namespace {

// Curve of `method` for `positions` of `planet`, computed on a freshly selected model.
std::unique_ptr<TOrbitModel> CurveBy(CosineMethod method, TPlanetId planet, const TScrollBarPositions& positions)
{
    auto model = NewModel();
    TCatalogue catalogue;
    catalogue.StorePlanetValues(planet, model->OrbitState);
    model->ReadParameters(positions, planet);
    model->ResetIntegration();
    model->ComputeCurve(planet, method);
    return model;
}

testing::AssertionResult SameCurve(const TOrbitModel& actual, const TOrbitModel& reference)
{
    if (actual.CurvePointCount != reference.CurvePointCount)
        return testing::AssertionFailure() << actual.CurvePointCount << " points instead of " << reference.CurvePointCount;
    for (std::size_t k = 0; k < static_cast<std::size_t>(actual.CurvePointCount); ++k)
        if (actual.CurvePoints[k] != reference.CurvePoints[k])
            return testing::AssertionFailure() << "point " << k + 1 << " is (" << actual.CurvePoints[k].X << ", "
                                               << actual.CurvePoints[k].Y << "), not (" << reference.CurvePoints[k].X
                                               << ", " << reference.CurvePoints[k].Y << ")";
    return testing::AssertionSuccess();
}

} // namespace

// Every integration must give exactly the curve of the plain cosl loop.
class IntegrationMethod : public testing::TestWithParam<CosineMethod> {};

TEST_P(IntegrationMethod, GivesTheLibraryCurveOverARandomCorpus)
{
    if (GetParam() == CosineMethod::Fast && !HasX87Cosine())
        GTEST_SKIP() << "without the x87 type Fast is Double, the case below";
    std::mt19937 random(20261215);
    const auto uniform = [&](const TScrollBarRange& range) {
        return std::uniform_int_distribution<std::int32_t>(range.Min, range.Max)(random);
    };
    for (int run = 0; run < 600; ++run) {
        const TPlanetId planet = AllPlanetIds[static_cast<std::size_t>(run % PlanetIdCount)];
        TScrollBarPositions positions;
        positions.Eccentricity = uniform(EccentricityRange);
        positions.Angle = uniform(AngleRange);
        positions.Period = uniform(PeriodRange);
        positions.Mass = uniform(MassRange);
        positions.Offset = uniform(OffsetRange);
        if (run % 5 == 0)
            positions.Period = std::uniform_int_distribution<std::int32_t>(100, 6000)(random);
        ASSERT_TRUE(SameCurve(*CurveBy(GetParam(), planet, positions), *CurveBy(CosineMethod::Library, planet, positions)))
            << "run " << run << ", planet " << PlanetIdName(planet);
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, IntegrationMethod, testing::Values(CosineMethod::Fast, CosineMethod::Double),
                         [](const auto& c) { return std::string(c.param == CosineMethod::Fast ? "Fast" : "Double"); });

struct TDoubleCase {
    const char* Name;
    TPlanetId Planet;
    TScrollBarPositions Positions;
};

// The longest curves, and circular orbits whose last step lands on 6 pi (3 T / 1000 s whole): the
// double path must keep them without the slow long double loop, and exactly.
class DoublePathWithoutFallback : public testing::TestWithParam<TDoubleCase> {};

TEST_P(DoublePathWithoutFallback, GivesTheLibraryCurve)
{
    const TDoubleCase& c = GetParam();
    const auto model = CurveBy(CosineMethod::Double, c.Planet, c.Positions);
    EXPECT_EQ(model->ExactFallbackCount, 0);
    EXPECT_TRUE(SameCurve(*model, *CurveBy(CosineMethod::Library, c.Planet, c.Positions)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DoublePathWithoutFallback,
    testing::Values(TDoubleCase{"CircularLongestPeriod_HD85512b", pidHD85512b,
                                {.Period = 120000, .Mass = 1000, .Eccentricity = 0, .Angle = 0, .Offset = 0}},
                    TDoubleCase{"CircularShortPeriodEndingOnSixPi", pidKepler5b,
                                {.Period = 625, .Mass = 15000, .Eccentricity = 0, .Angle = 900, .Offset = -1000}},
                    TDoubleCase{"EccentricLongestPeriod_HD85512b", pidHD85512b,
                                {.Period = 120000, .Mass = 3480, .Eccentricity = 110, .Angle = 1620, .Offset = 155866}},
                    TDoubleCase{"MostEccentricLongestPeriod_HD80606b", pidHD80606b,
                                {.Period = 120000, .Mass = 4000, .Eccentricity = 950, .Angle = 3000, .Offset = 0}}),
    [](const auto& c) { return std::string(c.param.Name); });

TEST(DoublePath, HandsACurveNearARoundingBoundaryToTheLongDoubleLoop)
{
    // Found by rvfit-corpus: a pixel row of this curve lies within the margin of a half.
    const TScrollBarPositions positions{.Period = 73750, .Mass = 1765, .Eccentricity = 3, .Angle = 1534, .Offset = -741019};
    const auto model = CurveBy(CosineMethod::Double, pidCorot9b, positions);
    EXPECT_EQ(model->ExactFallbackCount, 1);
    EXPECT_TRUE(SameCurve(*model, *CurveBy(CosineMethod::Library, pidCorot9b, positions)));
}

struct TRoundingCase {
    const char* Name;
    long double Value;
    long double Extended;
};

class ExtendedRounding : public testing::TestWithParam<TRoundingCase> {};

// Natively the literals are x87 values already; where long double is wider this checks the
// rounding itself.
TEST_P(ExtendedRounding, KeepsSixtyFourSignificantBitsTiesToEven)
{
    EXPECT_EQ(RoundToExtended(GetParam().Value), GetParam().Extended);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtendedRounding,
    testing::Values(TRoundingCase{"TieDownToEven", 1 + 0x1p-64L, 1},
                    TRoundingCase{"TieUpToEven", 1 + 0x3p-64L, 1 + 0x1p-62L},
                    TRoundingCase{"AboveTheTie", 0x1.0000000000000001000000001p0L, 1 + 0x1p-63L},
                    TRoundingCase{"CarryIntoTheExponent", 2 - 0x1p-65L, 2},
                    TRoundingCase{"NegativeTieToEven", -(1 + 0x3p-64L), -(1 + 0x1p-62L)},
                    TRoundingCase{"OneThird", 1.0L / 3, 0xa.aaaaaaaaaaaaaabp-5L},
                    TRoundingCase{"ExactStaysExact", 1117324.8125L, 1117324.8125L}),
    [](const auto& c) { return std::string(c.param.Name); });

TEST(ExtendedRounding, EveryOperationRoundsLikeTheX87)
{
    EXPECT_EQ(static_cast<long double>(TExtended(1) / 3), 0xa.aaaaaaaaaaaaaabp-5L);
    EXPECT_EQ(static_cast<long double>(TExtended(1) + 0x1p-64L), 1.0L);
    EXPECT_EQ(static_cast<long double>(TExtended(86.4L) * 120000), 0x9.e34p+20L) << "the longest period in s";
}

TEST(ComputeFitSum, NoDataGivesBlanks)
{
    TSelectedModel s(pidNone);
    EXPECT_EQ(s.Recompute(FitSuggestions(pidKepler5b).Positions()).FitSum, "           ");
}

TEST(ComputeFitSum, ScoresThePixelRowsOfTheNearestPoints)
{
    TSelectedModel s(pidKepler5b);
    const TReadouts r = s.Recompute(FitSuggestions(pidKepler5b).Positions());
    EXPECT_EQ(r.FitSum, "36,47");
    EXPECT_DOUBLE_EQ(s.Model->FitSum, 36.465327195551254);
}

TEST(ComputeFitSum, MeasurementHalfWayBetweenTwoPointsTakesTheEvenOne)
{
    auto model = NewModel();
    model->CurvePointCount = 4;
    model->CurvePoints[1] = {0, 250}; // point 2: velocity 0
    model->CurvePoints[2] = {0, 240}; // point 3: 16 m/s at scale 0.625
    model->OrbitState.TimeShift = -500; // point number of time 0 is 0.5; of 1/86.4 day it is 1.5
    const TMeasurement m{1.0 / 86.4 + 1.0 / 86.4, 0.0, 1.0}; // point number 2.5 -> 2
    model->ComputeFitSum(pidKepler5b, std::span(&m, 1));
    EXPECT_EQ(model->FitSum, 0.0);
}

TEST(ComputeFitSum, MeasurementsBeyondTheCurveAreScoredAgainstItsEnds)
{
    auto model = NewModel();
    model->CurvePointCount = 2;
    model->CurvePoints[0] = {0, 250 - 16}; // 25.6 m/s at scale 0.625
    model->CurvePoints[1] = {1, 250};
    model->CurvePoints[2] = {2, 0}; // left over from a longer curve: never read
    model->OrbitState.TimeShift = 0;
    const TMeasurement before{-10.0, 25.6, 1.0};
    const TMeasurement after{10.0, 0.0, 1.0};
    model->ComputeFitSum(pidKepler5b, std::span(&before, 1));
    EXPECT_NEAR(model->FitSum, 0.0, 1e-12);
    model->ComputeFitSum(pidKepler5b, std::span(&after, 1));
    EXPECT_EQ(model->FitSum, 0.0);
}

TEST(ComputeFitSum, EmptyDataSetScoresZero)
{
    auto model = NewModel();
    model->CurvePointCount = 1;
    EXPECT_EQ(model->ComputeFitSum(pidKepler5b, {}), "0,00");
}
