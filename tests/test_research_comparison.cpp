// The published values against physics (K from P, m sin i, e and the star's mass, computed here),
// HAT-P-2 b's periastron angle in the program's own convention, and the comparison's numbers and
// words for a table of differences, each worked out here by hand.

#include "catalogue.h"
#include "kepler_fit.h"
#include "published_values.h"
#include "research_comparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

using namespace rvfit;

namespace {

// Constants of this test, independent of the program's: CODATA 2018 G, the nominal solar mass the
// issue names, IAU 2015 nominal Jupiter and Earth masses.
constexpr double G = 6.67430e-11;
constexpr double SolarMass = 1.989e30;
constexpr double JupiterMass = 1.8982e27;
constexpr double EarthMass = 5.9722e24;
constexpr double Day = 86400;

constexpr std::array<TPlanetId, 12> Planets = {pidKepler5b, pidHD17156b, pidXO3b,        pidCorot10b,
                                               pidHATP14b,  pidHATP2b,   pidHD80606b,    pidCorot9b,
                                               pidProximaCenb, pidGliese581c, pidHD85512b, pidGliese686b};

std::string PlanetName(const testing::TestParamInfo<TPlanetId>& info) { return std::string(PlanetIdName(info.param)); }

bool Usable(const TPublishedValue& value)
{
    return value.Known && (value.Kind == TValueKind::Measured || value.Kind == TValueKind::Assumed);
}

double Sin(double degrees) { return std::sin(degrees * std::numbers::pi / 180); }

// m sin i in kg from the row: as published, or the true mass times sin i.
std::optional<double> MinimumMassKg(const TPublishedPlanet& row)
{
    const double unit = row.MassUnit == TPublishedMassUnit::Jupiter ? JupiterMass : EarthMass;
    if (Usable(row.MinimumMass))
        return row.MinimumMass.Value * unit;
    if (Usable(row.TrueMass) && Usable(row.Inclination))
        return row.TrueMass.Value * Sin(row.Inclination.Value) * unit;
    return std::nullopt;
}

// K = (2 pi G / P)^(1/3) m sin i / ((M + m)^(2/3) sqrt(1 - e^2)); m sin i stands for m in M + m,
// which changes K by far less than any published uncertainty here.
std::optional<double> AmplitudeFromPhysics(const TPublishedPlanet& row)
{
    const std::optional<double> m = MinimumMassKg(row);
    if (!m || !Usable(row.Period) || !Usable(row.Eccentricity) || !Usable(row.StarMass))
        return std::nullopt;
    const double P = row.Period.Value * Day;
    const double M = row.StarMass.Value * SolarMass;
    const double e = row.Eccentricity.Value;
    return std::cbrt(2 * std::numbers::pi * G / P) * *m / (std::pow(M + *m, 2.0 / 3.0) * std::sqrt(1 - e * e));
}

class PublishedRow : public testing::TestWithParam<TPlanetId> {};

TEST_P(PublishedRow, AmplitudeFollowsFromTheOtherValuesOrTheRowSaysWhyNot)
{
    const TPublishedPlanet* row = PublishedValues(GetParam());
    ASSERT_NE(row, nullptr);
    const std::optional<double> computed = AmplitudeFromPhysics(*row);
    const TPublishedValue& K = row->Amplitude;
    if (!K.Known) {
        EXPECT_TRUE(row->AmplitudeNote.empty()) << "nothing to explain without K";
        return;
    }
    const bool agrees = computed && Usable(K) && std::abs(*computed - K.Value) <= std::max(K.Plus, K.Minus);
    if (row->AmplitudeNote.empty())
        EXPECT_TRUE(agrees) << "published K " << K.Value << " m/s, from P, m sin i, e and M: "
                            << (computed ? std::to_string(*computed) : std::string("not computable"));
    else
        EXPECT_FALSE(agrees) << "the note says K does not follow, yet it does: " << row->AmplitudeNote;
}

TEST_P(PublishedRow, EveryValueNamesWhereItWasReadAndIsWellFormed)
{
    const TPublishedPlanet& row = *PublishedValues(GetParam());
    EXPECT_EQ(row.Planet, GetParam());
    EXPECT_FALSE(row.Authors.empty());
    EXPECT_GE(row.Year, 1995);
    EXPECT_FALSE(row.Journal.empty());
    EXPECT_FALSE(row.Address.empty());
    for (const TPublishedValue* value : {&row.Period, &row.Amplitude, &row.Eccentricity, &row.Angle, &row.MinimumMass,
                                         &row.TrueMass, &row.Inclination, &row.StarMass, &row.MeasurementCount}) {
        if (!value->Known)
            continue;
        EXPECT_EQ(value->Source.empty(), value->Origin == TValueOrigin::Paper) << value->Value;
        EXPECT_GE(value->Plus, 0);
        EXPECT_GE(value->Minus, 0);
        EXPECT_GE(value->Decimals, 0);
    }
    EXPECT_TRUE(!row.Eccentricity.Known || (row.Eccentricity.Value >= 0 && row.Eccentricity.Value < 1));
    EXPECT_TRUE(!row.Angle.Known || (row.Angle.Value >= 0 && row.Angle.Value < 360));
    EXPECT_GT(row.Period.Value, 0);
}

INSTANTIATE_TEST_SUITE_P(Planets, PublishedRow, testing::ValuesIn(Planets), PlanetName);

TEST(PublishedValues, NoneForNoData) { EXPECT_EQ(PublishedValues(pidNone), nullptr); }

// Where one paper gives m sin i, the true mass and the inclination, m sin i = M sin i.
TEST(PublishedValues, TrueMassAndMinimumMassAgreeThroughTheInclination)
{
    int checked = 0;
    for (TPlanetId planet : Planets) {
        const TPublishedPlanet& row = *PublishedValues(planet);
        const auto fromPaper = [](const TPublishedValue& v) { return Usable(v) && v.Origin == TValueOrigin::Paper; };
        if (!fromPaper(row.MinimumMass) || !fromPaper(row.TrueMass) || !fromPaper(row.Inclination))
            continue;
        EXPECT_NEAR(row.TrueMass.Value * Sin(row.Inclination.Value), row.MinimumMass.Value, row.MinimumMass.Plus)
            << PlanetIdName(planet);
        ++checked;
    }
    EXPECT_GE(checked, 1); // XO-3 b
}

// --- HAT-P-2 b: the program's periastron angle is the published omega itself ---------------------

// With v = K (cos(nu + omega) + e cos omega), the deepest and highest velocities are K (-1 + e cos omega)
// and K (1 + e cos omega): for e = 0.5171 and omega = 185.22 degrees the trough is three times as deep
// as the crest is high; omega + 180 degrees would turn that round.
TEST(HATP2bAngle, TheDataShowTheTroughThePublishedAngleMeans)
{
    const double e = 0.5171;
    const double ecosw = e * std::cos(185.22 * std::numbers::pi / 180);
    const double expectedRatio = (1 - ecosw) / (1 + ecosw); // |trough| / crest
    TCatalogue catalogue;
    TOrbitState state;
    catalogue.SelectPlanet(pidHATP2b, state);
    double lowest = 0, highest = 0;
    for (const TMeasurement& m : catalogue.ValidMeasurements()) {
        lowest = std::min(lowest, m.Velocity);
        highest = std::max(highest, m.Velocity);
    }
    const double ratio = -lowest / highest;
    EXPECT_GT(ratio, 2) << "trough " << lowest << ", crest " << highest << ", expected ratio " << expectedRatio;
    EXPECT_GT(expectedRatio, 2);
}

TEST(HATP2bAngle, TheProgramsFitLandsOnThePublishedAngle)
{
    TCatalogue catalogue;
    TOrbitState state;
    catalogue.SelectPlanet(pidHATP2b, state);
    const std::span<const TMeasurement> data = catalogue.ValidMeasurements();
    TKeplerFit fit(KeplerSystem(pidHATP2b), data);
    fit.Run(PositionVector(FitSuggestions(pidHATP2b).Positions()), AllFree, 100);
    const double degrees = fit.Positions()[static_cast<std::size_t>(TParameter::Angle)] / 10;
    EXPECT_NEAR(std::remainder(degrees - 185.22, 360.0), 0, 3 * 0.95) << degrees;

    TPupilFit pupil{pidHATP2b, FitSuggestions(pidHATP2b).Positions(), {}};
    const TResearchComparison comparison = CompareWithResearch(pupil, ",");
    const TQuantityComparison& angle = comparison.Quantities[static_cast<std::size_t>(TComparedQuantity::Angle)];
    EXPECT_DOUBLE_EQ(angle.Published.Value, 185.22);
    EXPECT_NEAR(angle.Difference, 185.22 - FitSuggestions(pidHATP2b).Angle / 10.0, 1e-9);
}

// --- The comparison's numbers and words -----------------------------------------------------------

TValleyRange Range(double lower, double best, double upper)
{
    return {.HasLower = true, .HasUpper = true, .Lower = lower, .Upper = upper, .Best = best, .Floor = 0};
}

// XO-3 b at the suggestion (3,191 d, 11,990 MJ, e 0,276, 346,9°), with green ranges set per case.
struct TDifferenceCase {
    const char* Name;
    TComparedQuantity Quantity;
    TValleyRange Green;
    TVerdict Verdict;
    double Uncertainties; // worked out by hand; 0 where none
    const char* Words;
    int PupilAngle = -1; // tenths of a degree, where the case moves the pupil's angle
};

TPupilFit XO3Fit()
{
    TPupilFit fit{pidXO3b, FitSuggestions(pidXO3b).Positions(), {}};
    return fit;
}

TParameter ParameterOfQuantity(TComparedQuantity quantity)
{
    switch (quantity) {
    case TComparedQuantity::Period: return TParameter::Period;
    case TComparedQuantity::Mass: return TParameter::Mass;
    case TComparedQuantity::Eccentricity: return TParameter::Eccentricity;
    default: return TParameter::Angle;
    }
}

class DifferenceWords : public testing::TestWithParam<TDifferenceCase> {};

TEST_P(DifferenceWords, NumberAndWordsFollowTheGreenRange)
{
    const TDifferenceCase& c = GetParam();
    TPupilFit fit = XO3Fit();
    fit.Green[static_cast<std::size_t>(ParameterOfQuantity(c.Quantity))] = c.Green;
    if (c.PupilAngle >= 0)
        fit.Positions.Angle = c.PupilAngle;
    const TResearchComparison comparison = CompareWithResearch(fit, ",");
    const TQuantityComparison& q = comparison.Quantities[static_cast<std::size_t>(c.Quantity)];
    EXPECT_EQ(q.Verdict, c.Verdict);
    EXPECT_NEAR(q.Uncertainties, c.Uncertainties, 0.005);
    EXPECT_EQ(VerdictWords(q, ","), c.Words);
    const bool shown = std::any_of(comparison.Lines.begin(), comparison.Lines.end(),
                                   [&](const std::string& line) { return line.find(c.Words) != std::string::npos; });
    EXPECT_TRUE(shown);
}

// Published: T = 3,1915426 d (pupil 3,191: +0,0005426), e = 0,260 (pupil 0,276: -0,016),
// m = 13,25 MJ (pupil 11,990: +1,26), omega 345,8° (pupil 346,9°: -1,1°).
const TDifferenceCase DifferenceCases[] = {
    // upward: width 3193 - 3191.5 = 1.5 thousandths of a day -> 0.5426 / 1.5
    {"PeriodInside", TComparedQuantity::Period, Range(3190, 3191.5, 3193), TVerdict::Inside, 0.3617,
     "0,4 Unsicherheiten daneben: stimmt überein"},
    // downward: width 276 - 270 = 6 thousandths -> 16 / 6
    {"EccentricityOutside", TComparedQuantity::Eccentricity, Range(270, 276, 290), TVerdict::Outside, 2.6667,
     "2,7 Unsicherheiten daneben: deutlich verschieden"},
    // upward: 1.26 MJ over 12.5 - 11.6 = 0.9 MJ
    {"MassOutside", TComparedQuantity::Mass, Range(11400, 11600, 12500), TVerdict::Outside, 1.4,
     "1,4 Unsicherheiten daneben"},
    // the valleys hold the period where the fold put it: no green range, and no failure either
    {"PeriodHeldByTheFold", TComparedQuantity::Period, TValleyRange{}, TVerdict::Undetermined, 0,
     "durch die Faltung der Daten festgelegt"},
    {"MassUndetermined", TComparedQuantity::Mass, TValleyRange{}, TVerdict::Undetermined, 0,
     "Unsicherheit nicht bestimmbar"},
    // downward from 346,9° by 1,1° over 346,9° - 342,0°
    {"AngleDownward", TComparedQuantity::Angle, Range(3420, 3469, 3480), TVerdict::Inside, 0.2245,
     "0,2 Unsicherheiten daneben: stimmt überein"},
    // the pupil at 0,5°: 345,8° lies 14,7° below it round the circle, over a lower side of 10,5°
    {"AngleRoundTheCircle", TComparedQuantity::Angle, Range(-100, 5, 100), TVerdict::Outside, 1.4,
     "1,4 Unsicherheiten daneben", 5},
    {"AngleOneSidedIsUndetermined", TComparedQuantity::Angle,
     TValleyRange{.HasLower = false, .HasUpper = true, .Lower = 0, .Upper = 3500, .Best = 3469, .Floor = 0},
     TVerdict::Undetermined, 0, "Unsicherheit nicht bestimmbar"},
    // e's range reaches the bar's end at 0 below the pupil's value: every smaller e lies in it
    {"RangeToTheBarsEnd", TComparedQuantity::Eccentricity,
     TValleyRange{.HasLower = false, .HasUpper = true, .Lower = 0, .Upper = 300, .Best = 276, .Floor = 0},
     TVerdict::Inside, 0, "innerhalb der Unsicherheit"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DifferenceWords, testing::ValuesIn(DifferenceCases),
                         [](const testing::TestParamInfo<TDifferenceCase>& c) { return std::string(c.param.Name); });

TEST(ResearchComparison, MissingValuesAndLimitsAreSaidSo)
{
    TQuantityComparison missing;
    EXPECT_EQ(VerdictWords(missing, ","), "nicht veröffentlicht gefunden");

    // Proxima Cen b: e < 0,35 published; the suggestion's 0,068 lies under it.
    const TResearchComparison proxima = CompareWithResearch({pidProximaCenb, FitSuggestions(pidProximaCenb).Positions(), {}}, ",");
    const TQuantityComparison& e = proxima.Quantities[static_cast<std::size_t>(TComparedQuantity::Eccentricity)];
    EXPECT_EQ(e.Verdict, TVerdict::Inside);
    EXPECT_EQ(VerdictWords(e, ","), "unter der veröffentlichten Grenze");
    const TQuantityComparison& angle = proxima.Quantities[static_cast<std::size_t>(TComparedQuantity::Angle)];
    EXPECT_EQ(angle.Verdict, TVerdict::NotPublished);
    const std::string joined = [&] {
        std::string all;
        for (const std::string& line : proxima.Lines)
            all += line + "\n";
        return all;
    }();
    EXPECT_NE(joined.find("Periastronwinkel ω: 310,3°; nicht veröffentlicht gefunden"), std::string::npos) << joined;
}

TEST(ResearchComparison, NotableMassDifferenceNamesTheProgramsStarNotItsSolarMass)
{
    // XO-3 b: the program's star is the card's 1,213 solar masses, the paper's 1,41; the mass
    // follows M^(2/3): 11,99 * (1,41 / 1,213)^(2/3) = 13,26, right where the paper is.
    TPupilFit fit = XO3Fit();
    fit.Green[static_cast<std::size_t>(TParameter::Mass)] = Range(11900, 11990, 12100);
    const TResearchComparison comparison = CompareWithResearch(fit, ",");
    const TQuantityComparison& mass = comparison.Quantities[static_cast<std::size_t>(TComparedQuantity::Mass)];
    EXPECT_NEAR(mass.Uncertainties, (13.25 - 11.99) / 0.11, 0.01);
    EXPECT_EQ(mass.Reason, TDifferenceReason::StarMass);
    EXPECT_NEAR(11.99 * std::pow(1.41 / 1.213, 2.0 / 3.0), 13.25, 0.05);
    const std::string sentence = ReasonSentence(mass.Reason, mass, pidXO3b, ",");
    EXPECT_NE(sentence.find("1,213 statt 1,41"), std::string::npos) << sentence;
}

TEST(ResearchComparison, EarthMassesFromJupiterMassesAreConvertedAndSaidSo)
{
    // Gliese 686 b: exoplanet.eu gives m sin i = 0,02029 MJ = 0,02029 * 1,8982e27 / 5,9722e24 ME.
    const TResearchComparison comparison = CompareWithResearch({pidGliese686b, FitSuggestions(pidGliese686b).Positions(), {}}, ",");
    const TQuantityComparison& mass = comparison.Quantities[static_cast<std::size_t>(TComparedQuantity::Mass)];
    EXPECT_NEAR(mass.Published.Value, 0.02029 * JupiterMass / EarthMass, 0.01);
    EXPECT_EQ(mass.Reason, TDifferenceReason::MassUnit);
    EXPECT_EQ(mass.Published.Origin, TValueOrigin::Catalogue);
}

TEST(ResearchComparison, HD85512bSaysItsRecordsWereSimulatedAndBlamesTheFitForBigDifferences)
{
    TPupilFit fit{pidHD85512b, FitSuggestions(pidHD85512b).Positions(), {}};
    fit.Positions.Period = 50000; // far from the 58,43 days the records were simulated with
    fit.Green[static_cast<std::size_t>(TParameter::Period)] = Range(49000, 50000, 51000);
    const double angle = PositionOf(fit.Positions, TParameter::Angle);
    fit.Green[static_cast<std::size_t>(TParameter::Angle)] = Range(angle - 5, angle, angle + 5);
    const TResearchComparison comparison = CompareWithResearch(fit, ",");
    EXPECT_NE(std::find(comparison.Lines.begin(), comparison.Lines.end(),
                        "Achtung: Die Messungen 6 bis 180 sind aus der veröffentlichten Bahn simuliert."),
              comparison.Lines.end());
    EXPECT_EQ(comparison.Quantities[0].Reason, TDifferenceReason::Simulated);
    // e = 0,11 ± 0,10 is round within its error: that, not the simulation, explains the angle.
    EXPECT_EQ(comparison.Quantities[static_cast<std::size_t>(TComparedQuantity::Angle)].Reason,
              TDifferenceReason::NearlyCircular);
}

// The real scan's refitted ranges feed the comparison: Kepler-5 b at its suggestion.
TEST(ResearchComparison, TakesTheScansRefittedRanges)
{
    TCatalogue catalogue;
    TOrbitState state;
    catalogue.SelectPlanet(pidKepler5b, state);
    TValleyScan scan;
    const TScrollBarPositions positions = FitSuggestions(pidKepler5b).Positions();
    scan.Start(positions, pidKepler5b, catalogue.ValidMeasurements());
    while (scan.Step(1000)) {
    }
    ASSERT_TRUE(scan.Complete());
    const TResearchComparison comparison = CompareWithResearch(PupilFitFromScan(scan), ",");
    const TValleyRange& green = scan.Valley(TParameter::Mass).Refitted;
    ASSERT_TRUE(green.HasLower && green.HasUpper);
    // Published 2,114 M_J below the pupil's 2,120: measured by the lower side, in thousandths.
    const TQuantityComparison& mass = comparison.Quantities[static_cast<std::size_t>(TComparedQuantity::Mass)];
    EXPECT_NEAR(mass.Difference, 2.114 - 2.120, 1e-12);
    EXPECT_NEAR(mass.Uncertainties, 0.006 / ((green.Best - green.Lower) / 1000), 1e-9);
    // The scan holds the period: its line says the fold set it.
    const TQuantityComparison& period = comparison.Quantities[static_cast<std::size_t>(TComparedQuantity::Period)];
    EXPECT_EQ(VerdictWords(period, ","), PeriodHeldWords);
}

// Every choice at its suggestion and with ranges everywhere: short lines, no word about the
// program's solar mass, and nothing for "keine Daten" but a line saying so.
TEST(ResearchComparison, LinesFitTheViewAndNeverBlameTheSolarMass)
{
    for (TPlanetId planet : AllPlanetIds) {
        TPupilFit fit{planet, FitSuggestions(planet).Positions(), {}};
        for (TParameter parameter : AllParameters) {
            const double here = PositionOf(fit.Positions, parameter);
            fit.Green[static_cast<std::size_t>(parameter)] = Range(here - 2, here, here + 2);
        }
        const TResearchComparison comparison = CompareWithResearch(fit, ",");
        ASSERT_GE(comparison.Lines.size(), 2u);
        EXPECT_LE(comparison.Lines.size(), 22u) << PlanetIdName(planet);
        for (const std::string& line : comparison.Lines) {
            std::size_t characters = 0;
            for (unsigned char byte : line)
                characters += (byte & 0xC0) != 0x80;
            EXPECT_LE(characters, 90u) << line;
            EXPECT_EQ(line.find("1,998"), std::string::npos) << line;
            EXPECT_EQ(line.find("0,3 %"), std::string::npos) << line;
        }
    }
}

} // namespace
