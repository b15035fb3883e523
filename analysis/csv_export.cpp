#include "csv_export.h"

#include "catalogue.h"
#include "number_format.h"
#include "parameters.h"

#include <initializer_list>
#include <string_view>

namespace rvfit {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view LineEnd = "\r\n";

void AddLine(std::string& text, std::initializer_list<std::string_view> fields)
{
    bool first = true;
    for (std::string_view field : fields) {
        if (!first)
            text += ';';
        text += field;
        first = false;
    }
    text += LineEnd;
}

void AddSummary(std::string& text, TPlanetId planet, const TScrollBarPositions& positions, const TReadouts& readouts,
                std::string_view separator)
{
    AddLine(text, {"Name", "Wert"});
    AddLine(text, {"Planet", PlanetCatalogue(planet).RadioCaption});
    for (TParameter parameter : AllParameters)
        AddLine(text, {ParameterCaption(parameter, planet),
                       FormatParameter(parameter, PositionOf(positions, parameter), planet, separator)});
    AddLine(text, {"χ² (Summe der Abweichungsquadrate)", readouts.FitSum});
    AddLine(text, {"Große Halbachse (AE)", readouts.Curve.SemiMajorAxis});
    AddLine(text, {"Amplitude (m/s)", readouts.Curve.Amplitude});
}

void AddMeasurements(std::string& text, const TResidualTable& residuals, std::string_view separator)
{
    AddLine(text, {"Nr.", "Zeit (Tage)", "Geschwindigkeit (m/s)", "Fehler (m/s)", "Modell (m/s)", "Residuum (m/s)",
                   "Anteil an χ²"});
    for (const TResidual& r : residuals.Residuals())
        AddLine(text, {std::to_string(r.Row), FormatGeneral(r.Time, separator), FormatGeneral(r.Velocity, separator),
                       FormatGeneral(r.Error, separator), FormatFixed(r.Modelled, 12, 3, separator),
                       FormatFixed(r.Residual, 12, 3, separator), FormatFixed(r.Share, 12, 4, separator)});
}

} // namespace

std::vector<std::uint8_t> AnalysisCsv(TPlanetId planet, const TScrollBarPositions& positions, const TReadouts& readouts,
                                      const TResidualTable& residuals, std::string_view separator)
{
    std::string text(ByteOrderMark);
    AddSummary(text, planet, positions, readouts, separator);
    text += LineEnd;
    AddMeasurements(text, residuals, separator);
    return {text.begin(), text.end()};
}

} // namespace rvfit
