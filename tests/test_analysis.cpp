// The analysis view's computations against independent calculations: residuals and shares
// against a direct sum over the curve, valleys against a fresh recompute per position, the orbit's
// velocity against the curve, the mass against the inclination formula, and the CSV's layout.

#include "catalogue.h"
#include "csv_export.h"
#include "mass_view.h"
#include "number_format.h"
#include "orbit_view.h"
#include "residuals.h"
#include "valleys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace rvfit;
using testing::HasSubstr;

namespace {

// A planet selected and fitted as the window holds it.
struct TFitted {
    std::unique_ptr<TOrbitModel> Model;
    TCatalogue Catalogue;
    TPlanetId Planet;
    TScrollBarPositions Positions;
    TReadouts Readouts;

    TFitted(TPlanetId planet, TScrollBarPositions positions, const char* separator = ",")
        : Model(std::make_unique<TOrbitModel>(separator)), Planet(planet), Positions(positions)
    {
        Catalogue.SelectPlanet(planet, Model->OrbitState);
        Readouts = Model->Recompute(positions, planet, Catalogue.ValidMeasurements());
    }
    explicit TFitted(TPlanetId planet) : TFitted(planet, FitSuggestions(planet).Positions()) { }
};

// The curve's velocity at a measurement, found without the model's index rule: the curve point
// whose time (k steps of 1000 s after the time shift) lies nearest the measurement, else an end.
double DirectModelled(const TFitted& fit, const TMeasurement& m)
{
    const std::span<const TCurvePoint> curve = fit.Model->Curve();
    const double seconds = m.Time * 86400.0 - fit.Model->OrbitState.TimeShift;
    const double k = std::clamp(std::nearbyint(seconds / 1000.0), 1.0, static_cast<double>(curve.size()));
    const int y = curve[static_cast<std::size_t>(k) - 1].Y;
    return (250 - y) / static_cast<double>(VerticalScale(fit.Planet));
}

TScrollBarPositions WithOffset(TScrollBarPositions positions, std::int32_t offset)
{
    positions.Offset = offset;
    return positions;
}

} // namespace

// --- Residuals -----------------------------------------------------------------------------

struct TResidualCase {
    const char* Name;
    TPlanetId Planet;
    std::int32_t Offset; // ScrollBar5; the suggestion's own where it is kMaxOffset + 1
};
constexpr std::int32_t SuggestedOffset = OffsetRange.Max + 1;

class ResidualsTest : public testing::TestWithParam<TResidualCase> {
protected:
    TFitted Fit() const
    {
        const TResidualCase& c = GetParam();
        const TScrollBarPositions suggested = FitSuggestions(c.Planet).Positions();
        return {c.Planet, c.Offset == SuggestedOffset ? suggested : WithOffset(suggested, c.Offset)};
    }
};

TEST_P(ResidualsTest, SharesAreTheDirectTermsAndAddUpToTheScore)
{
    const TFitted fit = Fit();
    const TResidualTable table = ComputeResiduals(*fit.Model, fit.Planet, fit.Catalogue.ValidMeasurements());
    ASSERT_EQ(table.Count, fit.Catalogue.MeasurementCount);
    double sum = 0;
    for (const TResidual& r : table.Residuals()) {
        const TMeasurement& m = fit.Catalogue.Measurements[static_cast<std::size_t>(r.Row - 1)];
        const double modelled = DirectModelled(fit, m);
        const double share = std::pow((m.Velocity - modelled) / m.Error, 2);
        EXPECT_NEAR(r.Modelled, modelled, 1e-9) << "row " << r.Row;
        EXPECT_NEAR(r.Residual, m.Velocity - modelled, 1e-9) << "row " << r.Row;
        EXPECT_NEAR(r.Share, share, 1e-9 * std::max(1.0, share)) << "row " << r.Row;
        sum += r.Share;
    }
    EXPECT_NEAR(sum, fit.Model->FitSum, 1e-12 * fit.Model->FitSum);
    EXPECT_EQ(table.ChiSquare, fit.Model->FitSum);
    EXPECT_EQ(FormatFixed(sum, 6, 2, ","), fit.Readouts.FitSum);
}

TEST_P(ResidualsTest, NamesTheThreeLargestShares)
{
    const TFitted fit = Fit();
    const TResidualTable table = ComputeResiduals(*fit.Model, fit.Planet, fit.Catalogue.ValidMeasurements());
    std::vector<std::pair<double, int>> byShare;
    for (const TResidual& r : table.Residuals())
        byShare.emplace_back(-r.Share, r.Row);
    std::sort(byShare.begin(), byShare.end());
    for (int i = 0; i < LargestShareCount; ++i)
        EXPECT_EQ(table.LargestRows[static_cast<std::size_t>(i)], byShare[static_cast<std::size_t>(i)].second) << i;
    EXPECT_EQ(table.LargestShare, -byShare[0].first);
}

// The far offsets put the measurements beyond the curve's ends: they are scored against the end.
INSTANTIATE_TEST_SUITE_P(Fits, ResidualsTest,
                         testing::Values(TResidualCase{"Kepler5bSuggested", pidKepler5b, SuggestedOffset},
                                         TResidualCase{"Gliese581cSuggested", pidGliese581c, SuggestedOffset},
                                         TResidualCase{"HD80606bSuggested", pidHD80606b, SuggestedOffset},
                                         TResidualCase{"Kepler5bCurveAfterTheData", pidKepler5b, OffsetRange.Max},
                                         TResidualCase{"Kepler5bCurveBeforeTheData", pidKepler5b, OffsetRange.Min}),
                         [](const auto& testCase) { return std::string(testCase.param.Name); });

TEST(Residuals, FewerThanThreeMeasurementsLeaveTheOtherRanksEmpty)
{
    const TFitted fit(pidKepler5b);
    const TResidualTable table = ComputeResiduals(*fit.Model, fit.Planet, fit.Catalogue.ValidMeasurements().first(2));
    EXPECT_EQ(table.Count, 2);
    EXPECT_NE(table.LargestRows[0], 0);
    EXPECT_NE(table.LargestRows[1], 0);
    EXPECT_EQ(table.LargestRows[2], 0);
}

// --- Valleys -------------------------------------------------------------------------------

class ValleyScanTest : public testing::TestWithParam<TPlanetId> { };

TEST_P(ValleyScanTest, EveryPointEqualsAFreshRecompute)
{
    const TPlanetId planet = GetParam();
    const TFitted fit(planet);
    TValleyScan scan;
    scan.Start(fit.Positions, planet, fit.Catalogue.ValidMeasurements());
    while (scan.Step(7)) { }
    ASSERT_TRUE(scan.Complete());
    for (TParameter parameter : AllParameters) {
        const TValley& valley = scan.Valley(parameter);
        ASSERT_GT(valley.Count, 1) << ParameterName(parameter);
        EXPECT_EQ(valley.Positions[static_cast<std::size_t>(valley.CurrentIndex)],
                  PositionOf(fit.Positions, parameter));
        EXPECT_EQ(valley.ChiSquare[static_cast<std::size_t>(valley.CurrentIndex)], fit.Model->FitSum);
        for (std::int32_t i = 0; i < valley.Count; ++i) {
            TScrollBarPositions positions = fit.Positions;
            PositionOf(positions, parameter) = valley.Positions[static_cast<std::size_t>(i)];
            const TFitted fresh(planet, positions);
            EXPECT_EQ(valley.ChiSquare[static_cast<std::size_t>(i)], fresh.Model->FitSum)
                << ParameterName(parameter) << " at " << valley.Positions[static_cast<std::size_t>(i)];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Suggestions, ValleyScanTest, testing::Values(pidKepler5b, pidGliese581c, pidHD80606b),
                         [](const auto& testCase) { return std::string(PlanetIdName(testCase.param)).substr(3); });

// The windows follow the data's precision: at a good fit every valley shows its floor and both
// walls, for the precise Kepler-5 data and the noisy Gliese 581 data alike (where the range allows).
TEST_P(ValleyScanTest, WindowShowsTheFloorAndBothWalls)
{
    const TFitted fit(GetParam());
    TValleyScan scan;
    scan.Start(fit.Positions, fit.Planet, fit.Catalogue.ValidMeasurements());
    while (scan.Step(61)) { }
    for (TParameter parameter : AllParameters) {
        const TValley& valley = scan.Valley(parameter);
        const TValleyBounds bounds = RiseByOneBounds(valley);
        const bool atLowerEnd = valley.Positions[0] == ParameterRange(parameter).Min;
        EXPECT_TRUE(bounds.HasLower || atLowerEnd) << ParameterName(parameter);
        EXPECT_TRUE(bounds.HasUpper) << ParameterName(parameter);
        const std::int32_t lowest = valley.LowestIndex();
        EXPECT_TRUE(lowest > 0 || atLowerEnd) << ParameterName(parameter);
        EXPECT_LT(lowest, valley.Count - 1) << ParameterName(parameter);
    }
}

TEST(ValleyWindow, IsClippedToTheScrollBarRange)
{
    const TFitted fit(pidKepler5b); // eccentricity 0: at the lower end
    const TValley valley =
        ValleyWindow(TParameter::Eccentricity, fit.Positions, fit.Planet, TDataPrecision{0.01L, 5, 100});
    EXPECT_EQ(valley.CurrentIndex, 0);
    EXPECT_EQ(valley.Count, ValleyHalfWidth + 1);
    EXPECT_EQ(valley.Positions[0], 0);
    EXPECT_EQ(valley.Positions[static_cast<std::size_t>(valley.Count - 1)], ValleyHalfWidth * valley.StepSize);
}

TEST(ValleyScan, StepsResumeCancelAndRestart)
{
    const TFitted fit(pidGliese581c);
    TValleyScan scan;
    scan.Start(fit.Positions, fit.Planet, fit.Catalogue.ValidMeasurements());
    EXPECT_TRUE(scan.Running());
    EXPECT_EQ(scan.Progress(), 0.0);
    scan.Step(1);
    EXPECT_EQ(scan.Valley(TParameter::Offset).Done, 1);
    EXPECT_GT(scan.Progress(), 0.0);
    scan.Cancel();
    EXPECT_FALSE(scan.Running());
    EXPECT_FALSE(scan.Step(5));
    EXPECT_EQ(scan.Valley(TParameter::Offset).Done, 1); // a cancelled scan computes nothing more
    scan.Start(fit.Positions, fit.Planet, fit.Catalogue.ValidMeasurements());
    EXPECT_EQ(scan.Valley(TParameter::Offset).Done, 0);
    while (scan.Step(1000)) { }
    EXPECT_TRUE(scan.Complete());
    EXPECT_EQ(scan.Progress(), 1.0);
}

TEST(ValleyScan, NoDataHasNothingToScan)
{
    const TFitted fit(pidNone);
    TValleyScan scan;
    scan.Start(fit.Positions, pidNone, fit.Catalogue.ValidMeasurements());
    EXPECT_FALSE(scan.Running());
    EXPECT_FALSE(scan.Step(1));
    for (TParameter parameter : AllParameters) {
        EXPECT_EQ(scan.Valley(parameter).Count, 0);
        EXPECT_EQ(scan.Valley(parameter).Parameter, parameter);
    }
}

// A V-shaped valley 2 per step deep is crossed by floor + 1 exactly half a step from its floor.
TEST(RiseByOneBounds, InterpolatesBetweenNeighboursAndMissesAnOpenWall)
{
    TValley valley;
    valley.Count = 7;
    valley.Done = 7;
    for (std::int32_t i = 0; i < 7; ++i) {
        valley.Positions[static_cast<std::size_t>(i)] = 100 + 10 * i;
        valley.ChiSquare[static_cast<std::size_t>(i)] = 5 + 2.0 * std::abs(i - 2);
    }
    TValleyBounds bounds = RiseByOneBounds(valley);
    ASSERT_TRUE(bounds.HasLower && bounds.HasUpper);
    EXPECT_DOUBLE_EQ(static_cast<double>(bounds.Lower), 115);
    EXPECT_DOUBLE_EQ(static_cast<double>(bounds.Upper), 125);

    valley.ChiSquare[3] = 6.5; // a step in the floor above floor + 1 does not cut the range short
    valley.ChiSquare[4] = 5.5;
    bounds = RiseByOneBounds(valley);
    EXPECT_DOUBLE_EQ(static_cast<double>(bounds.Upper), 140 + 10 * 0.5 / 5.5);

    valley.ChiSquare[0] = 5.5; // the left wall never reaches floor + 1
    valley.ChiSquare[1] = 5.2;
    bounds = RiseByOneBounds(valley);
    EXPECT_FALSE(bounds.HasLower);
    EXPECT_TRUE(bounds.HasUpper);
}

// --- Orbit ---------------------------------------------------------------------------------

struct TCursorCase {
    const char* Name;
    TPlanetId Planet;
};

class OrbitCursorTest : public testing::TestWithParam<TCursorCase> { };

// Over the whole diagram width: the star's velocity from its orbit is the curve's value, to
// within half a pixel of the curve's rounding; the centre of mass stays at the origin.
TEST_P(OrbitCursorTest, StarVelocityIsTheCurvesValue)
{
    const TFitted fit(GetParam().Planet);
    const TOrbitState& state = fit.Model->OrbitState;
    const long double halfPixel = 0.5L / VerticalScale(fit.Planet);
    for (int column = 40; column < 740; column += 7) {
        ASSERT_EQ(CursorColumn(state, CursorSeconds(state, column)), column);
        const TOrbitCursor cursor = OrbitAt(*fit.Model, fit.Planet, CursorSeconds(state, column));
        EXPECT_NEAR(static_cast<double>(cursor.RadialVelocity), static_cast<double>(cursor.CurveVelocity),
                    static_cast<double>(halfPixel * 1.000001L))
            << "column " << column << ", curve point " << cursor.CurvePoint;
        const long double balance = cursor.Star.X * state.StarMass + cursor.Planet.X * state.PlanetMass;
        EXPECT_NEAR(static_cast<double>(balance / (state.StarMass * OrbitSizes(state).StarAxis)), 0, 1e-12);
    }
}

// The velocity also follows from the star's positions one step either side (1000 s apart).
TEST_P(OrbitCursorTest, VelocityIsTheRateOfChangeOfThePosition)
{
    const TFitted fit(GetParam().Planet);
    const TOrbitState& state = fit.Model->OrbitState;
    for (std::int32_t k = 2; k < fit.Model->CurvePointCount; k += 97) {
        const auto i = static_cast<std::size_t>(k - 1);
        const long double dy =
            StarPosition(state, fit.Model->CurvePhi[i + 1]).Y - StarPosition(state, fit.Model->CurvePhi[i - 1]).Y;
        const long double v = StarVelocity(state, fit.Model->CurvePhi[i]).Y;
        EXPECT_NEAR(static_cast<double>(dy / 2000), static_cast<double>(v),
                    0.02 * std::fabs(static_cast<double>(OrbitSizes(state).StarAxis) / 1e4) +
                        0.01 * std::fabs(static_cast<double>(v)))
            << "point " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Suggestions, OrbitCursorTest,
                         testing::Values(TCursorCase{"Kepler5b", pidKepler5b}, TCursorCase{"Gliese581c", pidGliese581c},
                                         TCursorCase{"HD80606bEccentric", pidHD80606b},
                                         TCursorCase{"HD17156bEccentric", pidHD17156b}),
                         [](const auto& testCase) { return std::string(testCase.param.Name); });

// --- Mass and inclination ------------------------------------------------------------------

TEST(MassInclination, TrueMassAndProbabilityFollowTheFormula)
{
    for (int degrees = MassCurveLowestInclination; degrees <= MassCurveHighestInclination; degrees += 10) {
        const double radians = degrees * std::acos(-1.0) / 180;
        EXPECT_NEAR(static_cast<double>(TrueMass(3.7L, degrees)), 3.7 / std::sin(radians), 1e-12) << degrees;
        EXPECT_NEAR(static_cast<double>(InclinationAboveProbability(degrees)), std::cos(radians), 1e-12) << degrees;
    }
}

TEST(MassInclination, EarthLikePlanetGivesOnlyTheMinimumMass)
{
    const TFitted fit(pidGliese581c); // 5,030 Earth masses
    const TMassReading mass = ReadMass(fit.Model->OrbitState, fit.Planet);
    EXPECT_FALSE(mass.InclinationKnown);
    EXPECT_NEAR(mass.EarthMasses, 5.03, 1e-9);
    EXPECT_NEAR(mass.JupiterMasses, 5.03 * 5.97e24 / 1.899e27, 1e-12);
    EXPECT_EQ(MassSentence(mass, ","), "Mit 87 % Wahrscheinlichkeit ist die wahre Masse höchstens doppelt so groß wie "
                                       "m·sin(i) = 5,0 Erdmassen, also höchstens 10,1 Erdmassen.");
}

TEST(MassInclination, TransitPlanetHasItsTrueMass)
{
    const TFitted fit(pidKepler5b); // 2,120 Jupiter masses at i = 86,3°
    const TMassReading mass = ReadMass(fit.Model->OrbitState, fit.Planet);
    EXPECT_TRUE(mass.InclinationKnown);
    EXPECT_NEAR(mass.JupiterMasses, 2.12, 1e-9);
    EXPECT_NEAR(static_cast<double>(mass.MinimumMass / mass.FittedMass), std::sin(86.3 * std::acos(-1.0) / 180), 1e-12);
    EXPECT_EQ(MassSentence(mass, ","),
              "Die Bahnneigung i = 86,30° ist aus dem Transit bekannt, deshalb ist die angepasste "
              "Masse von 2,12 Jupitermassen (674,4 Erdmassen) die wahre Masse des Planeten.");
}

// --- CSV -----------------------------------------------------------------------------------

namespace {

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "text after the last CRLF";
    return lines;
}

std::string CsvText(const TFitted& fit, const char* separator)
{
    const TResidualTable table = ComputeResiduals(*fit.Model, fit.Planet, fit.Catalogue.ValidMeasurements());
    const std::vector<std::uint8_t> bytes = AnalysisCsv(fit.Planet, fit.Positions, fit.Readouts, table, separator);
    return {bytes.begin(), bytes.end()};
}

} // namespace

TEST(AnalysisCsv, SummaryThenOneRowOfSevenFieldsPerMeasurement)
{
    const TFitted fit(pidKepler5b);
    const std::string text = CsvText(fit, ",");
    ASSERT_TRUE(text.starts_with("\xEF\xBB\xBF")) << "byte-order mark";
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r'));
    const std::vector<std::string> lines = SplitLines(text.substr(3));
    ASSERT_EQ(lines.size(), 1u + 1 + 5 + 3 + 1 + 1 + 8);
    EXPECT_EQ(lines[0], "Name;Wert");
    EXPECT_EQ(lines[1], "Planet;Kepler 5b");
    EXPECT_EQ(lines[2], "Umlaufzeit (Tage);3,546");
    EXPECT_EQ(lines[3], "Masse (Jupitermassen);2,120");
    EXPECT_EQ(lines[7], "χ² (Summe der Abweichungsquadrate);36,47");
    EXPECT_EQ(lines[9], "Amplitude (m/s);227,29");
    EXPECT_EQ(lines[10], "");
    EXPECT_THAT(lines[11], HasSubstr("Nr.;Zeit (Tage);Geschwindigkeit (m/s)"));
    for (std::size_t i = 12; i < lines.size(); ++i) {
        EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), ';'), 6) << lines[i];
        EXPECT_EQ(lines[i].find('.'), std::string::npos) << lines[i];
    }
    EXPECT_TRUE(lines[12].starts_with("1;")) << lines[12];
}

namespace {

std::vector<double> Fields(std::string line)
{
    std::replace(line.begin(), line.end(), ',', '.');
    std::vector<double> fields;
    std::size_t start = 0;
    for (std::size_t end = 0; end != std::string::npos; start = end + 1) {
        end = line.find(';', start);
        fields.push_back(std::stod(line.substr(start, end - start)));
    }
    return fields;
}

} // namespace

// Number, time, velocity, error, model, residual, share: read back, they are the table's values.
TEST(AnalysisCsv, MeasurementRowsCarryTheResidualTableInOrder)
{
    const TFitted fit(pidGliese581c);
    const TResidualTable table = ComputeResiduals(*fit.Model, fit.Planet, fit.Catalogue.ValidMeasurements());
    const std::vector<std::string> lines = SplitLines(CsvText(fit, ",").substr(3));
    ASSERT_EQ(lines.size(), 12u + static_cast<std::size_t>(table.Count));
    for (const TResidual& r : table.Residuals()) {
        const std::vector<double> f = Fields(lines[11 + static_cast<std::size_t>(r.Row)]);
        ASSERT_EQ(f.size(), 7u);
        EXPECT_EQ(f[0], r.Row);
        EXPECT_DOUBLE_EQ(f[1], r.Time);
        EXPECT_DOUBLE_EQ(f[2], r.Velocity);
        EXPECT_DOUBLE_EQ(f[3], r.Error);
        EXPECT_NEAR(f[4], r.Modelled, 0.0005);
        EXPECT_NEAR(f[5], r.Residual, 0.0005);
        EXPECT_NEAR(f[6], r.Share, 0.00005);
    }
}

TEST(AnalysisCsv, TakesTheModelsDecimalSeparator)
{
    const TFitted fit(pidGliese581c, FitSuggestions(pidGliese581c).Positions(), ".");
    const std::string text = CsvText(fit, ".");
    EXPECT_THAT(text, HasSubstr("\r\nUmlaufzeit (Tage);12.932\r\n"));
    EXPECT_THAT(text, HasSubstr("\r\nMasse (Erdmassen);5.030\r\n"));
    EXPECT_EQ(text.find(','), std::string::npos);
}

TEST(AnalysisCsv, SavesTheBytesOrTellsTheViewInGerman)
{
    const std::vector<std::uint8_t> bytes = {0xEF, 0xBB, 0xBF, 'N', ';', 'W', '\r', '\n'};
    const std::string path = testing::TempDir() + "rvfit_analysis.csv";
    EXPECT_EQ(SaveAnalysisCsv(path, bytes), "");
    std::ifstream file(path, std::ios::binary);
    EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()), bytes);

    const std::string unwritable = "/nonexistent-rvfit-folder/Auswertung.csv";
    EXPECT_EQ(SaveAnalysisCsv(unwritable, bytes), CsvWriteFailedText(unwritable));
    EXPECT_THAT(CsvWriteFailedText(unwritable),
                HasSubstr("„/nonexistent-rvfit-folder/Auswertung.csv“ konnte nicht gespeichert werden"));
}
