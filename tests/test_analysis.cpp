// The analysis view's computations against independent calculations: residuals and shares
// against a direct sum over the curve, valleys against a fresh recompute per position, the orbit's
// velocity against the curve, the mass against the inclination formula, and the CSV's layout.

#include "catalogue.h"
#include "csv_export.h"
#include "kepler.h"
#include "mass_reading.h"
#include "number_format.h"
#include "orbit_geometry.h"
#include "residuals.h"
#include "valleys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <utility>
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

// Every drawn point is chi-squared of the exact model (an independent sum here) with the other four
// at their positions; the current position's is ChiSquareHere.
TEST_P(ValleyScanTest, EveryPointIsTheExactChiSquare)
{
    const TPlanetId planet = GetParam();
    const TFitted fit(planet);
    TValleyScan scan;
    scan.Start(fit.Positions, planet, fit.Catalogue.ValidMeasurements());
    while (scan.Step(7)) { }
    ASSERT_TRUE(scan.Complete());
    const TKeplerSystem system = KeplerSystem(planet);
    EXPECT_DOUBLE_EQ(scan.ChiSquareHere(),
                     ExactChiSquare(system, PositionVector(fit.Positions), fit.Catalogue.ValidMeasurements()));
    EXPECT_LE(scan.BestChiSquare(), scan.ChiSquareHere());
    for (TParameter parameter : AllParameters) {
        const TValley& valley = scan.Valley(parameter);
        ASSERT_EQ(valley.Count, ValleyCapacity) << ParameterName(parameter);
        for (std::int32_t i = 0; i < valley.Count; ++i) {
            TPositionVector positions = PositionVector(fit.Positions);
            positions[static_cast<std::size_t>(parameter)] = valley.Positions[static_cast<std::size_t>(i)];
            EXPECT_NEAR(valley.ChiSquare[static_cast<std::size_t>(i)],
                        ExactChiSquare(system, positions, fit.Catalogue.ValidMeasurements()), 1e-9)
                << ParameterName(parameter) << " at " << valley.Positions[static_cast<std::size_t>(i)];
            // A refit lies below the best of the four by less than the depth that starts the ranges
            // again (0.05, which moves a bound by under a fortieth of its half-width); the period,
            // held in every refit, has only its red curve.
            if (valley.Refittable)
                EXPECT_GE(valley.Profile[static_cast<std::size_t>(i)], scan.BestChiSquare() - 0.05);
            else
                EXPECT_EQ(valley.Profile[static_cast<std::size_t>(i)], valley.ChiSquare[static_cast<std::size_t>(i)]);
        }
    }
}

// Both ranges are found: each bound lies where its valley is floor + 1, within a tenth of the
// half-width, and the window holds the floor and both bounds (or the scroll bar's end).
TEST_P(ValleyScanTest, BoundsLieAtFloorPlusOneAndInsideTheWindow)
{
    const TFitted fit(GetParam());
    TValleyScan scan;
    scan.Start(fit.Positions, fit.Planet, fit.Catalogue.ValidMeasurements());
    while (scan.Step(61)) { }
    const TKeplerSystem system = KeplerSystem(fit.Planet);
    for (TParameter parameter : AllParameters) {
        const TValley& valley = scan.Valley(parameter);
        const TValleyRange& range = valley.Conditional;
        const double halfWidth = (range.Upper - range.Lower) / 2;
        for (const auto& [has, bound] : {std::pair{range.HasLower, range.Lower}, std::pair{range.HasUpper, range.Upper}}) {
            if (!has) {
                EXPECT_EQ(parameter, TParameter::Eccentricity) << "only e = 0 ends a valley at these fits";
                continue;
            }
            EXPECT_GT(halfWidth, 0) << ParameterName(parameter);
            TPositionVector at = PositionVector(fit.Positions);
            for (const double shift : {-0.1 * halfWidth, 0.1 * halfWidth}) {
                at[static_cast<std::size_t>(parameter)] = bound + shift;
                const double rise = ExactChiSquare(system, at, fit.Catalogue.ValidMeasurements()) - range.Floor;
                // Inside the range a tenth of the half-width from the bound is below floor + 1, outside above.
                const bool inside = std::fabs(bound + shift - range.Best) < std::fabs(bound - range.Best);
                EXPECT_EQ(rise < 1, inside) << ParameterName(parameter) << " bound " << bound << " shift " << shift;
            }
        }
        if (valley.Positions[ValleyCapacity - 1] - valley.Positions[0] >= 3600 - 1e-6)
            continue; // the angle's window goes once round the circle at most
        EXPECT_LE(valley.Positions[0], std::min(range.Lower, valley.Refitted.Lower)) << ParameterName(parameter);
        EXPECT_GE(valley.Positions[ValleyCapacity - 1], std::max(range.Upper, valley.Refitted.Upper))
            << ParameterName(parameter);
    }
}

INSTANTIATE_TEST_SUITE_P(Suggestions, ValleyScanTest, testing::Values(pidKepler5b, pidGliese581c, pidHD80606b),
                         [](const auto& testCase) { return std::string(PlanetIdName(testCase.param)).substr(3); });

TEST(ValleyScan, StepsResumeCancelAndRestart)
{
    const TFitted fit(pidGliese581c);
    TValleyScan scan;
    scan.Start(fit.Positions, fit.Planet, fit.Catalogue.ValidMeasurements());
    EXPECT_TRUE(scan.Running());
    EXPECT_EQ(scan.Progress(), 0.0);
    scan.Step(1);
    EXPECT_GT(scan.Progress(), 0.0);
    scan.Cancel();
    EXPECT_FALSE(scan.Running());
    EXPECT_FALSE(scan.Step(5));
    scan.Start(fit.Positions, fit.Planet, fit.Catalogue.ValidMeasurements());
    EXPECT_EQ(scan.Progress(), 0.0);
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

// A V-shaped chi-squared 2 per unit deep from 5 at 120 crosses 6 half a unit from the floor; a
// wall that stays below the level up to the limit has no crossing.
TEST(CrossingSearch, BisectsToTheCrossingOrStopsAtTheLimit)
{
    const auto v = [](double x) { return 5 + 2 * std::fabs(x - 120); };
    for (const int direction : {-1, 1}) {
        TCrossingSearch search(120, 6, direction, 0.1, direction < 0 ? 100 : 140, 0.01);
        while (!search.Done())
            search.Feed(v(search.Next()));
        ASSERT_TRUE(search.Found());
        EXPECT_NEAR(search.Crossing(), 120 + 0.5 * direction, 0.005);
    }
    TCrossingSearch open(120, 6, 1, 0.1, 120.3, 0.01);
    while (!open.Done())
        open.Feed(v(open.Next()));
    EXPECT_FALSE(open.Found());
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
    EXPECT_EQ(MassSentence(mass, ","), "Bei zufällig ausgerichteter Bahn ist die wahre Masse mit 87 % Wahrscheinlichkeit höchstens doppelt so "
              "groß wie die Mindestmasse m·sin i = 5,03 Erdmassen, also höchstens 10,06 Erdmassen.");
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
    TValleyScan scan;
    scan.Start(fit.Positions, fit.Planet, fit.Catalogue.ValidMeasurements());
    while (scan.Step(100)) { }
    const std::vector<std::uint8_t> bytes = AnalysisCsv(fit.Planet, fit.Positions, fit.Readouts, table, scan, separator);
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
    ASSERT_EQ(lines.size(), 1u + 1 + 5 + 3 + 7 + 20 + 1 + 1 + 8);
    EXPECT_EQ(lines[0], "Name;Wert");
    EXPECT_EQ(lines[1], "Planet;Kepler-5 b");
    EXPECT_EQ(lines[2], "Umlaufzeit (Tage);3,546");
    EXPECT_EQ(lines[3], "Masse (Jupitermassen);2,120");
    EXPECT_EQ(lines[7], "χ² (Summe der Abweichungsquadrate);36,47");
    EXPECT_EQ(lines[9], "Amplitude (m/s);227,29");
    EXPECT_EQ(lines[10], "Anzahl der Messwerte N;8");
    EXPECT_THAT(lines[11], testing::StartsWith("χ² der exakten Kepler-Bahn (nicht auf Pixelzeilen gerundet);39,"));
    EXPECT_THAT(lines[12], testing::StartsWith("Kleinstes χ² (Umlaufzeit fest);39,5"));
    // Four parameters fitted, the period held: 39.52 / (8 - 4).
    EXPECT_THAT(lines[13], testing::MatchesRegex("χ²/\\(N − 4\\);9,8[78][0-9]*"));
    EXPECT_EQ(lines[14], "Einmal gezählt: Wiederholung = Messwert Nr.");
    EXPECT_EQ(lines[15], "Sternmasse (Sonnenmassen);1,374");
    EXPECT_EQ(lines[16], "Bahnneigung (°);86,30");
    EXPECT_EQ(lines[17], "Umlaufzeit (Tage): Ergebnis;T = 3,546 Tage (fest: die Messwerte sind damit gefaltet)");
    EXPECT_THAT(lines[18], testing::MatchesRegex("Umlaufzeit \\(Tage\\): Bereich Δχ² = 1 bei festen anderen Werten;"
                                                 "3,5[0-9]+;3,5[0-9]+"));
    EXPECT_EQ(lines[19], "Umlaufzeit (Tage): Bereich Δχ² = 1 mit angepassten anderen Werten;;");
    EXPECT_EQ(lines[20], "Umlaufzeit (Tage): skalierter Bereich Δχ² = χ²/(N − 4) mit angepassten anderen Werten;;");
    EXPECT_THAT(lines[21], testing::MatchesRegex("Masse \\(Jupitermassen\\): Ergebnis;m = \\(2,1[0-9]+ ± 0,0[0-9]+\\) "
                                                 "Jupitermassen \\(skaliert ± 0,[0-9]+\\)"));
    EXPECT_THAT(lines[24], testing::MatchesRegex("Masse \\(Jupitermassen\\): skalierter Bereich.*;2,[0-9]+;2,[0-9]+"));
    // The eccentricity's lower bound lies beyond the scroll bar's end at 0: an empty field.
    EXPECT_THAT(lines[25], testing::MatchesRegex("Exzentrizität: Ergebnis;e < 0,0[0-9]+ \\(skaliert < 0,[0-9]+\\)"));
    EXPECT_THAT(lines[26], testing::MatchesRegex("Exzentrizität: Bereich Δχ² = 1 bei festen anderen Werten;;0,0[0-9]+"));
    EXPECT_EQ(lines[37], "");
    EXPECT_THAT(lines[38], HasSubstr("Nr.;Zeit (Tage);Geschwindigkeit (m/s)"));
    for (std::size_t i = 39; i < lines.size(); ++i) {
        EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), ';'), 6) << lines[i];
        EXPECT_EQ(lines[i].find('.'), std::string::npos) << lines[i];
    }
    EXPECT_TRUE(lines[39].starts_with("1;")) << lines[39];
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
    ASSERT_EQ(lines.size(), 39u + static_cast<std::size_t>(table.Count));
    for (const TResidual& r : table.Residuals()) {
        const std::vector<double> f = Fields(lines[38 + static_cast<std::size_t>(r.Row)]);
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

// The measurement table's own cells: HD 80606 b's velocities with two decimals, no float noise.
TEST(AnalysisCsv, MeasurementsAreWrittenAsTheTableShowsThem)
{
    const TFitted fit(pidHD80606b);
    const std::vector<std::string> lines = SplitLines(CsvText(fit, ",").substr(3));
    EXPECT_EQ(lines[1], "Planet;HD 80606 b");
    for (std::size_t i = 39; i < lines.size(); ++i) {
        EXPECT_THAT(lines[i], testing::Not(HasSubstr("0000000"))) << lines[i];
    }
    const std::size_t row = 39 + 4;
    const TMeasurement& m = fit.Catalogue.ValidMeasurements()[4];
    EXPECT_THAT(lines[row], testing::StartsWith("5;" + FormatGeneral(m.Time, ",") + ";" + FormatFixed(m.Velocity, 7, 2, ",") + ";"));
}

TEST(AnalysisCsv, NamesThePlanetsInFull)
{
    EXPECT_EQ(PlanetFullName(pidProximaCenb), "Proxima Centauri b");
    EXPECT_EQ(SplitLines(CsvText(TFitted(pidProximaCenb), ",").substr(3))[1], "Planet;Proxima Centauri b");
}

TEST(AnalysisCsv, TakesTheModelsDecimalSeparator)
{
    const TFitted fit(pidGliese581c, FitSuggestions(pidGliese581c).Positions(), ".");
    const std::string text = CsvText(fit, ".");
    EXPECT_THAT(text, HasSubstr("\r\nUmlaufzeit (Tage);12.932\r\n"));
    EXPECT_THAT(text, HasSubstr("\r\nMindestmasse m·sin i (Erdmassen);5.030\r\n"));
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
