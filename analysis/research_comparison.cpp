#include "research_comparison.h"

#include "catalogue.h"
#include "kepler.h"
#include "number_format.h"
#include "parameters.h"

#include <cmath>
#include <optional>

namespace rvfit {

namespace {

using enum TComparedQuantity;

constexpr double Pi = 3.14159265358979323846;
// Nominal Jupiter mass over nominal Earth mass (IAU 2015: 1.8982e27 kg / 5.9722e24 kg), to bring a
// published mass into the program's unit.
constexpr double EarthMassesPerJupiterMass = 317.83;
// Below this eccentricity, or where e = 0 lies in the range, an orbit has no periastron worth naming.
constexpr double RoundOrbitEccentricity = 0.05;
// The star or the inclination counts as a reason for a mass difference from this change of the mass on.
constexpr double StarMassEffect = 0.02;
constexpr double InclinationEffect = 0.01;

std::size_t Index(TComparedQuantity quantity) { return static_cast<std::size_t>(quantity); }

constexpr std::array<TComparedQuantity, ComparedQuantityCount> AllQuantities = {Period, Amplitude, Mass, Eccentricity,
                                                                                 Angle};

// The scroll bar of a quantity; K has none.
std::optional<TParameter> ParameterOf(TComparedQuantity quantity)
{
    switch (quantity) {
    case Period: return TParameter::Period;
    case Mass: return TParameter::Mass;
    case Eccentricity: return TParameter::Eccentricity;
    case Angle: return TParameter::Angle;
    case Amplitude: break;
    }
    return std::nullopt;
}

bool IsTransitPlanet(TPlanetId planet) { return !IsEarthLike(planet); }

double DegreesToRadians(double degrees) { return degrees * Pi / 180; }

TPublishedValue Scaled(TPublishedValue value, double factor, int decimalsChange)
{
    value.Value *= factor;
    value.Plus *= factor;
    value.Minus *= factor;
    value.Decimals = std::max(0, value.Decimals + decimalsChange);
    return value;
}

bool MassUnitDiffers(const TPublishedPlanet& row, TPlanetId planet)
{
    return (row.MassUnit == TPublishedMassUnit::Earth) != IsEarthLike(planet);
}

// The published mass the pupil's mass stands for: the true mass of a transit planet (m sin i / sin i
// where only m sin i was given), m sin i of the others, in the program's unit.
TPublishedValue PublishedMass(const TPublishedPlanet& row, TPlanetId planet)
{
    TPublishedValue mass = row.MinimumMass;
    if (IsTransitPlanet(planet)) {
        if (row.TrueMass.Known)
            mass = row.TrueMass;
        else if (mass.Known && row.Inclination.Known && row.Inclination.Kind == TValueKind::Measured)
            mass = Scaled(mass, 1 / std::sin(DegreesToRadians(row.Inclination.Value)), 0);
    }
    if (!mass.Known || !MassUnitDiffers(row, planet))
        return mass;
    return row.MassUnit == TPublishedMassUnit::Jupiter ? Scaled(mass, EarthMassesPerJupiterMass, -3)
                                                       : Scaled(mass, 1 / EarthMassesPerJupiterMass, 3);
}

TPublishedValue PublishedOf(const TPublishedPlanet& row, TComparedQuantity quantity, TPlanetId planet)
{
    switch (quantity) {
    case Period: return row.Period;
    case Amplitude: return row.Amplitude;
    case Mass: return PublishedMass(row, planet);
    case Eccentricity: return row.Eccentricity;
    case Angle: break;
    }
    return row.Angle;
}

double PupilValue(const TPupilFit& fit, TComparedQuantity quantity)
{
    if (quantity == Amplitude)
        return KeplerOrbit(KeplerSystem(fit.Planet), PositionVector(fit.Positions)).Amplitude;
    const TParameter parameter = *ParameterOf(quantity);
    const long double position = PositionOf(fit.Positions, parameter);
    if (parameter == TParameter::Angle)
        return static_cast<double>(fmodl(position, AngleRange.Max) / 10);
    return static_cast<double>(ParameterValue(parameter, position, fit.Planet));
}

// Places the difference against the green range: on the published value's side, from the floor
// to that side's bound. A side beyond the scroll bar's end holds every value out there, save for
// the angle, whose missing bound means the whole circle.
void Measure(TQuantityComparison& comparison, const TValleyRange& green, TParameter parameter, TPlanetId planet)
{
    comparison.Verdict = TVerdict::Undetermined;
    if (!green.HasLower && !green.HasUpper)
        return;
    const bool upward = comparison.Difference >= 0;
    const bool hasBound = upward ? green.HasUpper : green.HasLower;
    if (!hasBound) {
        if (parameter != TParameter::Angle)
            comparison.Verdict = TVerdict::Inside;
        return;
    }
    const double width = upward ? green.Upper - green.Best : green.Best - green.Lower;
    if (!(width > 0))
        return;
    comparison.HasUncertainties = true;
    comparison.Uncertainties =
        std::abs(comparison.Difference) / static_cast<double>(ParameterValue(parameter, width, planet));
    comparison.Verdict = comparison.Uncertainties <= 1 ? TVerdict::Inside : TVerdict::Outside;
}

void Judge(TQuantityComparison& comparison, const TPupilFit& fit)
{
    const TPublishedValue& published = comparison.Published;
    if (!published.Known) {
        comparison.Verdict = TVerdict::NotPublished;
        return;
    }
    comparison.Difference = published.Value - comparison.Pupil;
    if (comparison.Quantity == Angle)
        comparison.Difference = std::remainder(comparison.Difference, 360.0);
    if (published.Kind == TValueKind::UpperLimit) {
        comparison.Verdict = comparison.Pupil <= published.Value ? TVerdict::Inside : TVerdict::Outside;
        return;
    }
    const std::optional<TParameter> parameter = ParameterOf(comparison.Quantity);
    if (!parameter) {
        comparison.Verdict = TVerdict::Undetermined;
        return;
    }
    Measure(comparison, fit.Green[static_cast<std::size_t>(*parameter)], *parameter, fit.Planet);
}

bool Notable(const TQuantityComparison& comparison)
{
    return comparison.Verdict == TVerdict::Outside &&
           (!comparison.HasUncertainties || comparison.Uncertainties > NotableUncertainties);
}

bool NearlyRound(const TPupilFit& fit, const TPublishedPlanet& row)
{
    const TValleyRange& e = fit.Green[static_cast<std::size_t>(TParameter::Eccentricity)];
    const double pupil = static_cast<double>(ParameterValue(TParameter::Eccentricity, fit.Positions.Eccentricity, fit.Planet));
    const TPublishedValue& published = row.Eccentricity;
    const bool rangeReachesZero = e.HasUpper && !e.HasLower;
    const bool publishedRound =
        published.Known && (published.Value < RoundOrbitEccentricity ||
                            (published.Minus > 0 && published.Value <= 2 * published.Minus));
    return rangeReachesZero || pupil < RoundOrbitEccentricity || publishedRound;
}

double ProgramStarSolarMasses(TPlanetId planet)
{
    return static_cast<double>(PlanetCatalogue(planet).StarMass / CardSolarMassKg);
}

// How much the program's star and inclination change the fitted mass against the paper's.
double StarMassFactor(const TPublishedPlanet& row)
{
    if (!row.StarMass.Known)
        return 1;
    return std::pow(ProgramStarSolarMasses(row.Planet) / row.StarMass.Value, 2.0 / 3.0);
}

double InclinationFactor(const TPublishedPlanet& row)
{
    if (!IsTransitPlanet(row.Planet) || !row.Inclination.Known || row.Inclination.Kind != TValueKind::Measured)
        return 1;
    return std::sin(DegreesToRadians(row.Inclination.Value)) /
           std::sin(DegreesToRadians(static_cast<double>(PlanetCatalogue(row.Planet).InclinationDegrees)));
}

TDifferenceReason DataReason(const TQuantityComparison& comparison, const TPublishedPlanet& row)
{
    if (comparison.Published.Origin == TValueOrigin::Catalogue)
        return TDifferenceReason::CatalogueValue;
    switch (row.Relation) {
    case TDataRelation::PartOfData: return TDifferenceReason::PartOfData;
    case TDataRelation::OtherAnalysis: return TDifferenceReason::OtherAnalysis;
    case TDataRelation::SameData:
    case TDataRelation::Simulated: break;
    }
    return TDifferenceReason::Fit;
}

TDifferenceReason ChooseReason(const TQuantityComparison& comparison, const TPupilFit& fit, const TPublishedPlanet& row)
{
    const bool roundAngle = comparison.Quantity == Angle && comparison.Verdict != TVerdict::NotPublished &&
                            NearlyRound(fit, row);
    if (comparison.Quantity == Mass && comparison.Published.Known && MassUnitDiffers(row, fit.Planet))
        return TDifferenceReason::MassUnit;
    if (roundAngle && comparison.Verdict == TVerdict::Undetermined)
        return TDifferenceReason::NearlyCircular;
    if (!Notable(comparison))
        return TDifferenceReason::None;
    if (roundAngle)
        return TDifferenceReason::NearlyCircular;
    if (row.Relation == TDataRelation::Simulated)
        return TDifferenceReason::Simulated;
    if (comparison.Quantity == Mass && std::abs(StarMassFactor(row) - 1) > StarMassEffect)
        return TDifferenceReason::StarMass;
    if (comparison.Quantity == Mass && std::abs(InclinationFactor(row) - 1) > InclinationEffect)
        return TDifferenceReason::Inclination;
    return DataReason(comparison, row);
}

// --- Text -------------------------------------------------------------------------------------

std::string Number(double value, int decimals, std::string_view separator)
{
    return FormatFixed(value, 15, decimals, separator);
}

// The fewest decimals that write an uncertainty as it was published, at most the value's own
// (a converted value keeps the published places).
int PublishedDecimals(double uncertainty, int valueDecimals)
{
    for (int decimals = 0; decimals < valueDecimals; ++decimals) {
        const double scaled = uncertainty * std::pow(10.0, decimals);
        if (std::abs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled))
            return decimals;
    }
    return valueDecimals;
}

// "+0,005", "−1,1"; a difference that rounds to nothing has no sign.
std::string Signed(double value, int decimals, std::string_view separator)
{
    const std::string magnitude = Number(std::abs(value), decimals, separator);
    if (magnitude.find_first_not_of("0,.") == std::string::npos)
        return magnitude;
    return (value < 0 ? "−" : "+") + magnitude;
}

std::string_view QuantityName(TComparedQuantity quantity, TPlanetId planet)
{
    switch (quantity) {
    case Period: return "Umlaufzeit";
    case Amplitude: return "Geschwindigkeitsamplitude K";
    case Mass: return IsEarthLike(planet) ? "Mindestmasse m·sin i" : "Masse";
    case Eccentricity: return "Exzentrizität";
    case Angle: break;
    }
    return "Periastronwinkel ω";
}

// The unit after a number: "° " joins without a blank, the eccentricity has none.
std::string WithUnit(std::string number, TComparedQuantity quantity, TPlanetId planet)
{
    switch (quantity) {
    case Period: return number + " Tage";
    case Amplitude: return number + " m/s";
    case Mass: return number + " " + std::string(ParameterUnit(TParameter::Mass, planet));
    case Eccentricity: return number;
    case Angle: break;
    }
    return number + "°";
}

int PupilDecimals(const TQuantityComparison& comparison)
{
    const std::optional<TParameter> parameter = ParameterOf(comparison.Quantity);
    if (parameter)
        return ParameterDigits(*parameter);
    return std::abs(comparison.Pupil) < 10 ? 2 : 1;
}

std::string PublishedNumber(const TPublishedValue& value, std::string_view separator)
{
    const std::string number = Number(value.Value, value.Decimals, separator);
    switch (value.Kind) {
    case TValueKind::UpperLimit: return "< " + number;
    case TValueKind::LowerLimit: return "> " + number;
    case TValueKind::Approximate: return "≈ " + number;
    case TValueKind::Assumed:
    case TValueKind::Measured: break;
    }
    // Both sides with the same places: "+0,00070 −0,00067".
    const int decimals = std::max(PublishedDecimals(value.Plus, value.Decimals),
                                  PublishedDecimals(value.Minus, value.Decimals));
    if (value.Plus > 0 && value.Plus == value.Minus)
        return number + " ± " + Number(value.Plus, decimals, separator);
    std::string text = number;
    if (value.Plus > 0)
        text += " +" + Number(value.Plus, decimals, separator);
    if (value.Minus > 0)
        text += " −" + Number(value.Minus, decimals, separator);
    return text;
}

std::string OriginMark(const TPublishedValue& value)
{
    switch (value.Origin) {
    case TValueOrigin::Catalogue: return " (Katalog)";
    case TValueOrigin::Quoted: return " (zitiert)";
    case TValueOrigin::OtherPaper: return " (" + std::string(value.Source) + ")";
    case TValueOrigin::Paper: break;
    }
    return value.Kind == TValueKind::Assumed ? " (angenommen)" : "";
}

// "Umlaufzeit: 3,546 Tage; veröffentlicht 3,548460 ± 0,000032": the published value in the same
// unit, which is not repeated save for the degree sign.
std::string ValueLine(const TQuantityComparison& comparison, TPlanetId planet, std::string_view separator)
{
    std::string line(QuantityName(comparison.Quantity, planet));
    line += ": " + WithUnit(Number(comparison.Pupil, PupilDecimals(comparison), separator), comparison.Quantity, planet);
    if (!comparison.Published.Known)
        return line + "; nicht veröffentlicht gefunden";
    const TPublishedValue& published = comparison.Published;
    return line + "; veröffentlicht " + PublishedNumber(published, separator) +
           (comparison.Quantity == Angle ? "°" : "") + OriginMark(published);
}

// The unit stands in the line above; only the angle keeps its degree sign.
std::string DifferenceLine(const TQuantityComparison& comparison, std::string_view separator)
{
    if (comparison.Published.Kind == TValueKind::UpperLimit)
        return "   " + VerdictWords(comparison, separator); // a limit has no difference to give
    const std::string difference = Signed(comparison.Difference, PupilDecimals(comparison), separator);
    return "   Differenz " + difference + (comparison.Quantity == Angle ? "°" : "") + ": " +
           VerdictWords(comparison, separator);
}

std::string SourceLine(const TPublishedPlanet& row)
{
    std::string line = "Quelle: " + std::string(row.Authors) + " " + std::to_string(row.Year) + ", " +
                       std::string(row.Journal);
    return line + " (" + std::string(row.Address) + ")";
}

std::string CountLine(const TPublishedPlanet& row, TPlanetId planet)
{
    std::string line = "Messungen: " + std::to_string(PlanetCatalogue(planet).MeasurementCount) + " im Programm; ";
    if (!row.MeasurementCount.Known)
        return line + "Zahl in der Arbeit nicht veröffentlicht gefunden";
    line += "in der Arbeit " + std::to_string(static_cast<int>(row.MeasurementCount.Value));
    if (!row.CountNote.empty())
        line += " " + std::string(row.CountNote);
    return line;
}

std::string StarLine(const TPublishedPlanet& row, TPlanetId planet, std::string_view separator)
{
    std::string line = "Sternmasse: " + Number(ProgramStarSolarMasses(planet), 3, separator) +
                       " Sonnenmassen im Programm; ";
    if (!row.StarMass.Known)
        return line + "nicht veröffentlicht gefunden";
    return line + "veröffentlicht " + PublishedNumber(row.StarMass, separator) + OriginMark(row.StarMass);
}

bool HasMark(const TResearchComparison& comparison, const TPublishedPlanet& row, TValueOrigin origin)
{
    if (row.StarMass.Known && row.StarMass.Origin == origin)
        return true;
    for (const TQuantityComparison& quantity : comparison.Quantities)
        if (quantity.Published.Known && quantity.Published.Origin == origin)
            return true;
    return false;
}

std::string LegendLine(const TResearchComparison& comparison, const TPublishedPlanet& row)
{
    std::string line;
    if (HasMark(comparison, row, TValueOrigin::Catalogue))
        line += "(Katalog) = exoplanet.eu";
    if (HasMark(comparison, row, TValueOrigin::Quoted))
        line += std::string(line.empty() ? "" : "; ") + "(zitiert) = eine Seite, die die Arbeit nennt";
    return line;
}

void WriteLines(TResearchComparison& comparison, const TPublishedPlanet& row, std::string_view separator)
{
    const TPlanetId planet = comparison.Planet;
    std::vector<std::string>& lines = comparison.Lines;
    lines.push_back("Vergleich mit der Forschung: " + std::string(PlanetFullName(planet)));
    lines.push_back(SourceLine(row));
    if (row.Relation == TDataRelation::Simulated)
        lines.push_back("Achtung: Die Messungen 6 bis 180 sind aus der veröffentlichten Bahn simuliert.");
    lines.push_back(CountLine(row, planet));
    lines.push_back(StarLine(row, planet, separator));
    for (const TQuantityComparison& quantity : comparison.Quantities) {
        lines.push_back(ValueLine(quantity, planet, separator));
        if (quantity.Published.Known)
            lines.push_back(DifferenceLine(quantity, separator));
        if (quantity.Reason != TDifferenceReason::None)
            lines.push_back("   " + ReasonSentence(quantity.Reason, quantity, planet, separator));
    }
    const std::string legend = LegendLine(comparison, row);
    if (!legend.empty())
        lines.push_back(legend);
}

} // namespace

std::string VerdictWords(const TQuantityComparison& comparison, std::string_view separator)
{
    const bool limit = comparison.Published.Kind == TValueKind::UpperLimit;
    switch (comparison.Verdict) {
    case TVerdict::NotPublished: return "nicht veröffentlicht gefunden";
    case TVerdict::Undetermined:
        if (comparison.Quantity == Period)
            return PeriodHeldWords;
        return comparison.Quantity == Amplitude ? "kein grüner Bereich (K folgt aus den Reglern)"
                                                : "Unsicherheit nicht bestimmbar";
    case TVerdict::Inside:
        if (limit)
            return "unter der veröffentlichten Grenze";
        if (!comparison.HasUncertainties)
            return "innerhalb der Unsicherheit";
        return Number(comparison.Uncertainties, 1, separator) + " Unsicherheiten daneben: stimmt überein";
    case TVerdict::Outside: break;
    }
    if (limit || !comparison.HasUncertainties)
        return "über der veröffentlichten Grenze";
    const std::string count = Number(comparison.Uncertainties, 1, separator) + " Unsicherheiten daneben";
    return Notable(comparison) ? count + ": deutlich verschieden" : count;
}

std::string ReasonSentence(TDifferenceReason reason, const TQuantityComparison& comparison, TPlanetId planet,
                           std::string_view separator)
{
    const TPublishedPlanet* row = PublishedValues(planet);
    switch (reason) {
    case TDifferenceReason::None: return "";
    case TDifferenceReason::Simulated:
        return "Die Messungen sind aus dieser Bahn simuliert: der Unterschied kommt von der Anpassung.";
    case TDifferenceReason::NearlyCircular:
        return "Die Bahn ist fast kreisförmig: ohne deutliches Periastron sagt der Winkel wenig.";
    case TDifferenceReason::MassUnit: {
        const bool jupiter = row->MassUnit == TPublishedMassUnit::Jupiter;
        const TPublishedValue& original = IsTransitPlanet(planet) && row->TrueMass.Known ? row->TrueMass : row->MinimumMass;
        return std::string("Veröffentlicht: ") + Number(original.Value, original.Decimals, separator) +
               (jupiter ? " Jupitermassen" : " Erdmassen") + "; 1 Jupitermasse = " +
               Number(EarthMassesPerJupiterMass, 1, separator) + " Erdmassen.";
    }
    case TDifferenceReason::StarMass:
        return "Der Stern hat im Programm " + Number(ProgramStarSolarMasses(planet), 3, separator) + " statt " +
               Number(row->StarMass.Value, row->StarMass.Decimals, separator) +
               " Sonnenmassen; die Masse folgt M^(2/3).";
    case TDifferenceReason::Inclination:
        return "Das Programm nimmt i = " +
               Number(static_cast<double>(PlanetCatalogue(planet).InclinationDegrees), 2, separator) + "° statt " +
               Number(row->Inclination.Value, row->Inclination.Decimals, separator) + "° an; die Masse folgt 1/sin i.";
    case TDifferenceReason::CatalogueValue:
        return "Ein Katalogwert (" + std::string(comparison.Published.Source) +
               "), vielleicht aus einer späteren Neuauswertung.";
    case TDifferenceReason::PartOfData: return "Das Programm enthält nur einen Teil der veröffentlichten Messungen.";
    case TDifferenceReason::OtherAnalysis:
        return "Die Messungen des Programms stammen aus einer anderen Arbeit als diese Werte.";
    case TDifferenceReason::Fit: break;
    }
    return "Vielleicht liegt die Anpassung noch nicht am tiefsten Punkt des Tals.";
}

TPupilFit PupilFitFromScan(const TValleyScan& scan)
{
    TPupilFit fit{scan.Planet(), scan.Positions(), {}};
    for (TParameter parameter : AllParameters) {
        const TValley& valley = scan.Valley(parameter);
        if (valley.HasProfile)
            fit.Green[static_cast<std::size_t>(parameter)] = valley.Refitted;
    }
    return fit;
}

TResearchComparison CompareWithResearch(const TPupilFit& fit, std::string_view separator)
{
    TResearchComparison comparison;
    comparison.Planet = fit.Planet;
    const TPublishedPlanet* row = PublishedValues(fit.Planet);
    if (row == nullptr) {
        comparison.Lines = {"Vergleich mit der Forschung: keine Daten",
                            "Ohne Planet gibt es keine veröffentlichten Werte zum Vergleich."};
        for (TComparedQuantity quantity : AllQuantities)
            comparison.Quantities[Index(quantity)].Quantity = quantity;
        return comparison;
    }
    for (TComparedQuantity quantity : AllQuantities) {
        TQuantityComparison& entry = comparison.Quantities[Index(quantity)];
        entry.Quantity = quantity;
        entry.Pupil = PupilValue(fit, quantity);
        entry.Published = PublishedOf(*row, quantity, fit.Planet);
        Judge(entry, fit);
        entry.Reason = ChooseReason(entry, fit, *row);
    }
    WriteLines(comparison, *row, separator);
    return comparison;
}

} // namespace rvfit
