#include "csv_export.h"

#include "analysis_pictures.h"
#include "catalogue.h"
#include "diagram.h"
#include "number_format.h"
#include "outside_text.h"
#include "parameters.h"

#include <initializer_list>
#include <tuple>
#include <utility>
#include <string_view>

namespace rvfit {

namespace {

void AddLine(std::string& text, std::initializer_list<std::string_view> fields)
{
    bool first = true;
    for (std::string_view field : fields) {
        if (!first)
            text += CsvSeparator;
        text += field;
        first = false;
    }
    text += CsvLineEnd;
}

constexpr int RangeDigits = 6;

std::string Bound(TParameter parameter, bool has, double position, TPlanetId planet, std::string_view separator)
{
    return has ? ValueText(parameter, position, planet, RangeDigits, separator) : std::string();
}

// "22 = 2;23 = 4": the records counted once and the ones they repeat, one field each.
void AddRepeats(std::string& text, const TRepeatedRecords& repeats)
{
    std::vector<std::string> fields = {"Einmal gezählt: Wiederholung = Messwert Nr."};
    for (const TRepeatedRecord& repeat : repeats.Repeats())
        fields.push_back(std::to_string(repeat.Row) + " = " + std::to_string(repeat.Original));
    std::string line;
    for (const std::string& field : fields)
        line.append(line.empty() ? "" : ";").append(field);
    AddLine(text, {line});
}

void AddRanges(std::string& text, TPlanetId planet, const TValleyScan& scan, std::string_view separator)
{
    const std::int32_t n = scan.MeasurementCount();
    AddLine(text, {"Anzahl der Messwerte N", std::to_string(n)});
    AddLine(text, {"χ² der exakten Kepler-Bahn (nicht auf Pixelzeilen gerundet)",
                   FormatFixed(scan.ChiSquareHere(), 15, 4, separator)});
    AddLine(text, {"Kleinstes χ² (Umlaufzeit fest)", FormatFixed(scan.BestChiSquare(), 15, 4, separator)});
    const auto reduced = ReducedChiSquare(scan.BestChiSquare(), n);
    AddLine(text, {"χ²/(N − 4)", reduced ? FormatFixed(*reduced, 15, 4, separator) : ""});
    AddRepeats(text, scan.Repeats());
    const TPlanetEntry& entry = PlanetCatalogue(planet);
    AddLine(text, {"Sternmasse (Sonnenmassen)", FormatFixed(entry.StarMass / CardSolarMassKg, 8, 3, separator)});
    AddLine(text, {"Bahnneigung (°)", FormatFixed(entry.InclinationDegrees, 6, 2, separator)});
    for (TParameter parameter : AllParameters) {
        const TValley& valley = scan.Valley(parameter);
        const std::string caption = ParameterCaption(parameter, planet);
        AddLine(text, {caption + ": Ergebnis", ValleyResult(scan, parameter, separator)});
        // Every line is written, empty where a range does not apply, so that each stays in its row.
        for (const auto& [range, kind, shown] :
             {std::tuple{&valley.Conditional, ": Bereich Δχ² = 1 bei festen anderen Werten", true},
              std::tuple{&valley.Refitted, ": Bereich Δχ² = 1 mit angepassten anderen Werten", valley.Refittable},
              std::tuple{&valley.Scaled, ": skalierter Bereich Δχ² = χ²/(N − 4) mit angepassten anderen Werten",
                         valley.HasScaled}})
            AddLine(text, {caption + kind, Bound(parameter, shown && range->HasLower, range->Lower, planet, separator),
                           Bound(parameter, shown && range->HasUpper, range->Upper, planet, separator)});
    }
}

void AddSummary(std::string& text, TPlanetId planet, const TScrollBarPositions& positions, const TReadouts& readouts,
                std::string_view separator)
{
    AddLine(text, {"Name", "Wert"});
    AddLine(text, {"Planet", PlanetFullName(planet)});
    for (TParameter parameter : AllParameters)
        AddLine(text, {ParameterCaption(parameter, planet),
                       FormatParameter(parameter, PositionOf(positions, parameter), planet, separator)});
    AddLine(text, {"χ² des Hauptfensters (Summe der Abweichungsquadrate)", readouts.FitSum});
    AddLine(text, {"Große Halbachse (AE)", readouts.Curve.SemiMajorAxis});
    AddLine(text, {"Amplitude (m/s)", readouts.Curve.Amplitude});
}

void AddMeasurements(std::string& text, TPlanetId planet, const TResidualTable& residuals, std::string_view separator)
{
    AddLine(text, {"Nr.", "Zeit (Tage)", "Geschwindigkeit (m/s)", "Fehler (m/s)", "Modell (m/s)", "Abweichung (m/s)",
                   "Anteil an χ² des Hauptfensters"});
    for (const TResidual& r : residuals.Residuals())
        AddLine(text, {std::to_string(r.Row), FormatGeneral(r.Time, separator), TableVelocityCell(planet, r.Velocity, separator),
                       FormatGeneral(r.Error, separator), FormatFixed(r.Modelled, 12, 3, separator),
                       FormatFixed(r.Residual, 12, 3, separator), FormatFixed(r.Share, 12, 4, separator)});
}

// A spreadsheet that trims leading blanks (ASCII or Unicode) on import still reads what follows
// them as a formula; folding makes the minus sign U+2212 and the full-width forms plain ASCII.
bool LooksLikeFormula(std::string_view text)
{
    const std::string folded = FoldTypedVariants(text);
    const std::size_t first = folded.find_first_not_of(" \t");
    return first != std::string::npos && std::string_view("=+-@").find(folded[first]) != std::string_view::npos;
}

} // namespace

std::string CsvTextCell(std::string_view text)
{
    std::string cell;
    for (const char c : WithoutBidiControls(ValidUtf8(text)))
        cell += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
    const bool formula = LooksLikeFormula(cell);
    if (!formula && cell.find_first_of(";\"") == std::string::npos)
        return cell;
    std::string quoted = formula ? "\"'" : "\"";
    for (const char c : cell)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + '"';
}

std::vector<std::uint8_t> AnalysisCsv(TPlanetId planet, const TScrollBarPositions& positions, const TReadouts& readouts,
                                      const TResidualTable& residuals, const TValleyScan& scan,
                                      std::string_view separator)
{
    std::string text(CsvByteOrderMark);
    AddSummary(text, planet, positions, readouts, separator);
    if (scan.Complete())
        AddRanges(text, planet, scan, separator);
    text += CsvLineEnd;
    AddMeasurements(text, planet, residuals, separator);
    return {text.begin(), text.end()};
}

} // namespace rvfit
