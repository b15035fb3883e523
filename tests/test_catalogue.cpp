// The planet catalogue: every data set against its published summary, the velocity rules in
// extended precision, what a selection stores, and the suggested fits.

#include "catalogue.h"
#include "extended.h"
#include "number_format.h"
#include "orbit_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>

using namespace rvfit;

namespace {

#include "stored_velocities.inc"

struct TDataSetSummary {
    TPlanetId Planet;
    int Records;
    double TimeMin, TimeMax, VelocityMin, VelocityMax, ErrorMin, ErrorMax;
    TMeasurement First, Last;
    bool Ascending;
};

const TDataSetSummary Summaries[] = {
    {pidKepler5b, 8, 1.534447, 4.029185, -217.18, 219.6, 6.1, 7.54, {1.534447, 160.96, 6.1}, {4.029185, -192.95, 7.54}, true},
    {pidHD17156b, 43, 3.70031, 24.1033, -354.8, 170.1, 1.1, 5.2, {3.70031, 52.59, 1.6}, {24.1033, 40.82, 1.5}, true},
    {pidXO3b, 23, 0.31214, 3.87818, -1090.0, 1889.0, 19.0, 71.0, {0.31214, -201.0, 36.0}, {3.87818, 1109.0, 30.0}, true},
    {pidCorot10b, 19, 0.68068, 13.23901, -407.0, 215.0, 15.0, 49.0, {0.68068, 68.0, 32.0}, {13.23901, 177.0, 32.0}, true},
    {pidHATP14b, 14, 0.356339, 4.620577, -213.27, 200.73, 2.97, 4.34, {0.356339, -27.59, 4.34}, {4.620577, 90.31, 3.34}, true},
    {pidHATP2b, 47, 0.302811, 6.359961, -1581.5, 630.2, 5.6, 90.8, {0.77748, -304.0, 7.3}, {0.726488, -326.9, 16.1}, false},
    {pidHD80606b, 73, 0.89717, 105.44254, -260.25, 689.77, 0.77, 3.02, {0.89717, 39.83000000000001, 2.06}, {105.44254, 62.83000000000001, 1.63}, true},
    {pidCorot9b, 14, 3.509, 94.1094, -40.7, 59.2, 5.2, 14.7, {3.509, -23.1, 7.5}, {94.1094, -21.3, 7.7}, true},
    {pidProximaCenb, 52, 0.0, 11.017, -3.971, 3.341, 0.687, 1.585, {0.0, -1.47, 0.993}, {11.017, -1.126, 1.26}, true},
    {pidGliese581c, 49, 0.143, 12.128, -4.754, 4.945, 0.477, 1.508, {0.143, 0.115, 0.783}, {12.128, -2.774, 0.82}, false},
    {pidHD85512b, 185, 0.338529999926699, 58.1582600000315, -2.73867600000166, 3.76132399999918, 0.750266619276108,
     1.38924439894498, {0.338529999926699, 0.891323999999472, 0.816333265278342},
     {58.1582600000315, 1.63132399999988, 0.791770168672703}, true},
    {pidGliese686b, 84, 0.0, 15.46184, -7.729, 10.348, 0.48, 2.265, {0.0, 3.622, 0.708}, {15.46184, 1.447, 0.943}, true},
};

void PrintTo(const TDataSetSummary& summary, std::ostream* out) { *out << PlanetIdName(summary.Planet); }

void ExpectSameRecord(const TMeasurement& actual, const TMeasurement& expected, const char* which)
{
    EXPECT_EQ(actual.Time, expected.Time) << which;
    EXPECT_EQ(actual.Velocity, expected.Velocity) << which;
    EXPECT_EQ(actual.Error, expected.Error) << which;
}

} // namespace

class DataSetTest : public testing::TestWithParam<TDataSetSummary> {};

TEST_P(DataSetTest, MatchesItsSummary)
{
    const TDataSetSummary& summary = GetParam();
    TCatalogue catalogue;
    TOrbitState state;
    catalogue.SelectPlanet(summary.Planet, state);
    ASSERT_EQ(catalogue.MeasurementCount, summary.Records);
    const auto records = catalogue.ValidMeasurements();
    ExpectSameRecord(records.front(), summary.First, "first record");
    ExpectSameRecord(records.back(), summary.Last, "last record");

    // Classic algorithms: the web build's C++ library has no std::ranges ones.
    const auto byField = [](double TMeasurement::*field) {
        return [field](const TMeasurement& a, const TMeasurement& b) { return a.*field < b.*field; };
    };
    const auto [timeMin, timeMax] = std::minmax_element(records.begin(), records.end(), byField(&TMeasurement::Time));
    const auto [velocityMin, velocityMax] =
        std::minmax_element(records.begin(), records.end(), byField(&TMeasurement::Velocity));
    const auto [errorMin, errorMax] = std::minmax_element(records.begin(), records.end(), byField(&TMeasurement::Error));
    EXPECT_EQ(timeMin->Time, summary.TimeMin);
    EXPECT_EQ(timeMax->Time, summary.TimeMax);
    EXPECT_EQ(velocityMin->Velocity, summary.VelocityMin);
    EXPECT_EQ(velocityMax->Velocity, summary.VelocityMax);
    EXPECT_EQ(errorMin->Error, summary.ErrorMin);
    EXPECT_EQ(errorMax->Error, summary.ErrorMax);
    EXPECT_LT(timeMax->Time * 86400, state.DiagramTimeSpan) << "every time lies inside the diagram";
    EXPECT_EQ(std::is_sorted(records.begin(), records.end(), byField(&TMeasurement::Time)), summary.Ascending);
}

INSTANTIATE_TEST_SUITE_P(Planets, DataSetTest, testing::ValuesIn(Summaries),
                         [](const auto& c) { return std::string(PlanetIdName(c.param.Planet)); });

struct TRuleCase {
    TPlanetId Planet;
    std::span<const double> Stored;
};

class VelocityRuleTest : public testing::TestWithParam<TRuleCase> {};

// The listed value and the offset are added in extended precision and rounded once to double,
// which differs from the double sum in the last unit for some records.
TEST_P(VelocityRuleTest, EveryStoredVelocity)
{
    TCatalogue catalogue;
    TOrbitState state;
    catalogue.SelectPlanet(GetParam().Planet, state);
    const auto records = catalogue.ValidMeasurements();
    ASSERT_EQ(records.size(), GetParam().Stored.size());
    for (std::size_t k = 0; k < records.size(); ++k)
        EXPECT_EQ(records[k].Velocity, GetParam().Stored[k]) << "record " << k + 1;
}

INSTANTIATE_TEST_SUITE_P(Rules, VelocityRuleTest,
                         testing::Values(TRuleCase{pidKepler5b, Kepler5bStoredVelocities},
                                         TRuleCase{pidCorot10b, Corot10bStoredVelocities},
                                         TRuleCase{pidHD80606b, HD80606bStoredVelocities}),
                         [](const auto& c) { return std::string(PlanetIdName(c.param.Planet)); });

TEST(VelocityRule, WorkedRecords)
{
    TCatalogue catalogue;
    TOrbitState state;
    catalogue.SelectPlanet(pidKepler5b, state);
    EXPECT_EQ(catalogue.Measurements[2].Velocity, 213.89000000000001);
    catalogue.SelectPlanet(pidHD80606b, state);
    EXPECT_EQ(catalogue.Measurements[7].Velocity, 2.0800000000000125);
    EXPECT_EQ(catalogue.Measurements[1].Velocity, 33.720000000000006);
    catalogue.SelectPlanet(pidCorot10b, state);
    EXPECT_EQ(catalogue.Measurements[3].Velocity, -8.0);
}

TEST(Selection, NoDataLoadsKeplerFive)
{
    TCatalogue catalogue;
    TOrbitState state;
    catalogue.SelectPlanet(pidNone, state);
    EXPECT_EQ(catalogue.MeasurementCount, 8);
    EXPECT_EQ(catalogue.Measurements[2].Velocity, 213.89000000000001);
    EXPECT_EQ(state.StarMass, RoundToExtended(2.745252e30L)) << "the literal as an x87 value";
    EXPECT_EQ(state.DiagramTimeSpan, 432000.0);
    EXPECT_EQ(sinl(state.Inclination), 1.0L);
}

TEST(Selection, SmallerDataSetLeavesTheRestOfTheBufferAlone)
{
    TCatalogue catalogue;
    TOrbitState state;
    catalogue.SelectPlanet(pidHD85512b, state);
    const TMeasurement record9 = catalogue.Measurements[8];
    const TMeasurement record185 = catalogue.Measurements[184];
    catalogue.SelectPlanet(pidKepler5b, state);
    EXPECT_EQ(catalogue.MeasurementCount, 8);
    EXPECT_EQ(catalogue.ValidMeasurements().size(), 8u);
    ExpectSameRecord(catalogue.Measurements[8], record9, "record 9");
    ExpectSameRecord(catalogue.Measurements[184], record185, "record 185");
}

TEST(Selection, StoresTheStarValuesOfEveryPlanet)
{
    for (TPlanetId planet : AllPlanetIds) {
        TCatalogue catalogue;
        TOrbitState state;
        catalogue.StorePlanetValues(planet, state);
        const TPlanetEntry& entry = PlanetCatalogue(planet);
        EXPECT_EQ(state.StarMass, RoundToExtended(entry.StarMass)) << PlanetIdName(planet);
        EXPECT_EQ(state.DiagramTimeSpan, entry.DiagramTimeSpan) << PlanetIdName(planet);
        EXPECT_EQ(catalogue.MeasurementCount, entry.MeasurementCount) << PlanetIdName(planet);
        EXPECT_NEAR(static_cast<double>(state.Inclination), static_cast<double>(entry.InclinationDegrees) * M_PI / 180,
                    1e-15);
        EXPECT_EQ(catalogue.HD80606OffsetA, planet == pidHD80606b ? 184.58 : 0.0) << PlanetIdName(planet);
        EXPECT_EQ(catalogue.HD80606OffsetB, planet == pidHD80606b ? 182.46 : 0.0) << PlanetIdName(planet);
        if (IsEarthLike(planet) || planet == pidNone) {
            EXPECT_EQ(sinl(state.Inclination), 1.0L) << PlanetIdName(planet);
        }
    }
}

TEST(TransitLines, KeplerFiveCard)
{
    const TTransitLines lines = TransitLines(pidKepler5b);
    EXPECT_EQ(lines.Line1, "\"Kepler 5b\" ist ein Transitplanet.     ");
    EXPECT_EQ(lines.Line1.size(), 39u);
    EXPECT_EQ(lines.Line2, "Daher ist seine Umlaufzeit bekannt:");
    EXPECT_EQ(lines.Line3, "              T = 3,546 Tage");
    EXPECT_EQ(TransitLines(pidHD80606b).Line3, "              T = 111,43 Tage");
    EXPECT_TRUE(TransitLines(pidProximaCenb).Line1.empty());
}

struct TSuggestionCase {
    TPlanetId Planet;
    std::int32_t TimeShift;
};

class FitSuggestionTest : public testing::TestWithParam<TSuggestionCase> {};

TEST_P(FitSuggestionTest, TimeShiftAndEveryMeasurementInsideTheCurve)
{
    const TPlanetId planet = GetParam().Planet;
    auto model = std::make_unique<TOrbitModel>(",");
    TCatalogue catalogue;
    catalogue.SelectPlanet(planet, model->OrbitState);
    model->Recompute(FitSuggestions(planet).Positions(), planet, catalogue.ValidMeasurements());
    EXPECT_EQ(model->OrbitState.TimeShift, GetParam().TimeShift);
    for (const TMeasurement& m : catalogue.ValidMeasurements()) {
        const std::int32_t k = Round(86.4L * m.Time - static_cast<long double>(model->OrbitState.TimeShift) / 1000);
        EXPECT_GE(k, 1) << "time " << m.Time;
        EXPECT_LE(k, model->CurvePointCount) << "time " << m.Time;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Planets, FitSuggestionTest,
    testing::Values(TSuggestionCase{pidNone, -345600}, TSuggestionCase{pidKepler5b, -445804},
                    TSuggestionCase{pidHD17156b, -2471448}, TSuggestionCase{pidXO3b, -195065},
                    TSuggestionCase{pidCorot10b, -573802}, TSuggestionCase{pidHATP14b, -373464},
                    TSuggestionCase{pidHATP2b, -359143}, TSuggestionCase{pidHD80606b, -12542132},
                    TSuggestionCase{pidCorot9b, -5046634}, TSuggestionCase{pidProximaCenb, -555648},
                    TSuggestionCase{pidGliese581c, -1118287}, TSuggestionCase{pidHD85512b, -3489692},
                    TSuggestionCase{pidGliese686b, -1503286}),
    [](const auto& c) { return std::string(PlanetIdName(c.param.Planet)); });

TEST(FitSuggestions, EveryPositionInsideItsScrollBar)
{
    for (TPlanetId planet : AllPlanetIds) {
        const TScrollBarPositions p = FitSuggestions(planet).Positions();
        const auto inside = [](std::int32_t v, const TScrollBarRange& r) { return v >= r.Min && v <= r.Max; };
        EXPECT_TRUE(inside(p.Eccentricity, EccentricityRange) && inside(p.Angle, AngleRange) &&
                    inside(p.Period, PeriodRange) && inside(p.Mass, MassRange) &&
                    inside(p.Offset, OffsetRange))
            << PlanetIdName(planet);
    }
    EXPECT_EQ(FitSuggestions(pidNone).Positions(), TScrollBarPositions{});
}
