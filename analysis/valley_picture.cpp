#include "analysis_pictures.h"

#include "number_format.h"
#include "picture_kit.h"
#include "school_notation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

namespace rvfit {

namespace {

constexpr int ValleyLeft = 30;
constexpr int ValleyRight = ValleyPictureWidth - 8;
constexpr int ValleyTop = 16;
constexpr int ValleyBottom = ValleyPictureHeight - 20;
// Delta chi-squared from 0 to ZoomTop fills the lower ZoomShare of the plot, linearly, so that the
// level 1 is plainly above the floor; the rest of the scan goes above it on a logarithmic scale.
constexpr double ZoomTop = 10;
constexpr int ZoomRow = ValleyBottom - (ValleyBottom - ValleyTop) * 3 / 4;
constexpr TColor clProfileGreen = Rgb(0, 128, 0);
// The caption's row: no tick label reaches up into it.
constexpr int TitleHeight = 15;

std::size_t At(std::int32_t i) { return static_cast<std::size_t>(i); }

TAxisMap Columns(const TValley& valley)
{
    const double first = valley.Positions[0];
    const double last = valley.Count > 1 ? valley.Positions[At(valley.Count - 1)] : first + 1;
    return {first, last, ValleyLeft, ValleyRight};
}

// The row of a rise above the floor: linear to ZoomTop, logarithmic above up to `highest`.
int RiseRow(double rise, double highest)
{
    if (rise <= ZoomTop)
        return TAxisMap{0, ZoomTop, ValleyBottom, ZoomRow}.Pixel(std::max(rise, 0.0));
    const double top = std::max(highest, ZoomTop * 10);
    return TAxisMap{std::log(ZoomTop), std::log(top), ZoomRow, ValleyTop}.Pixel(std::log(std::min(rise, top)));
}

// "100", "1000", then "10⁴" and on, so that the label stays within the margin.
std::string DecadeText(int exponent)
{
    static constexpr std::array<std::string_view, 10> Superscripts{"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    if (exponent <= 3)
        return std::to_string(static_cast<int>(std::lround(std::pow(10.0, exponent))));
    std::string digits;
    for (const char digit : std::to_string(exponent))
        digits += Superscripts[static_cast<std::size_t>(digit - '0')];
    return "10" + digits;
}

double Highest(const TValley& valley, const std::array<double, ValleyCapacity>& chi)
{
    return *std::max_element(chi.begin() + valley.First, chi.begin() + std::max(valley.End(), valley.First + 1));
}

// One floor and one scale for both curves, so that where green lies below red it is drawn below.
struct TValleyScale {
    double Floor = 0;   // the lower of both curves' floors
    double Highest = 0; // the highest rise above it
};

TValleyScale Scale(const TValley& valley)
{
    double floor = std::min(valley.Conditional.Floor, valley.ChiSquare[At(valley.LowestIndex())]);
    double highest = Highest(valley, valley.ChiSquare);
    if (valley.Refittable) {
        floor = std::min({floor, valley.Refitted.Floor,
                          *std::min_element(valley.Profile.begin() + valley.First, valley.Profile.begin() + valley.End())});
        highest = std::max(highest, Highest(valley, valley.Profile));
    }
    return {floor, highest - floor};
}

void DrawCurve(TRaster& picture, const TValley& valley, const std::array<double, ValleyCapacity>& chi,
               const TValleyScale& scale, const TAxisMap& columns, TColor colour)
{
    const double floor = scale.Floor;
    const double highest = scale.Highest;
    picture.SetPen(colour, 2);
    for (std::int32_t i = valley.First; i < valley.End(); ++i) {
        const int x = columns.Pixel(valley.Positions[At(i)]);
        const int y = RiseRow(chi[At(i)] - floor, highest);
        if (i == valley.First)
            picture.MoveTo(x, y);
        else
            picture.LineTo(x, y);
    }
}

// The range as a bar at its own floor + 1 (a side beyond the window's end runs to the frame) and
// the floor as a dot at the valley's bottom.
void DrawRange(TRaster& picture, const TValleyRange& range, const TAxisMap& columns, const TValleyScale& scale,
               TColor colour)
{
    const int y = RiseRow(range.Floor + 1 - scale.Floor, scale.Highest);
    const int x0 = range.HasLower ? std::max(columns.Pixel(range.Lower), ValleyLeft + 1) : ValleyLeft + 1;
    const int x1 = range.HasUpper ? std::min(columns.Pixel(range.Upper), ValleyRight - 1) : ValleyRight - 1;
    Line(picture, x0, y, x1, y, colour, 3);
    Disc(picture, std::clamp(columns.Pixel(range.Best), ValleyLeft, ValleyRight),
         RiseRow(range.Floor - scale.Floor, scale.Highest), 3, colour, colour);
}

// A tick on the left edge at `row`, labelled where its text keeps clear of the last label and of the
// title row; the row of the label drawn, else `lastLabel`.
int RiseTick(TRaster& picture, int row, std::string_view text, int lastLabel)
{
    Line(picture, ValleyLeft, row, ValleyLeft + 3, row, clBlack);
    picture.SetFont(Font8pt, false);
    const int height = picture.TextHeight();
    const bool clear = std::abs(lastLabel - row) >= height && row - height / 2 >= TitleHeight &&
                       picture.TextWidth(text) <= ValleyLeft - 3;
    if (!clear)
        return lastLabel;
    LabelMiddle(picture, ValleyLeft - 3, row, text, TAlign::Right);
    return row;
}

// Ticks up the left edge: every 1 of the linear part, labelled at 0, 2, ... 10; every decade of the
// logarithmic part above it up to `highest`, labelled where there is room.
void DrawRiseTicks(TRaster& picture, double highest)
{
    int lastLabel = ValleyBottom + ValleyPictureHeight; // none yet
    for (int rise = 0; rise <= static_cast<int>(ZoomTop); ++rise) {
        const int row = RiseRow(rise, highest);
        if (rise % 2 == 0)
            lastLabel = RiseTick(picture, row, std::to_string(rise), lastLabel);
        else
            Line(picture, ValleyLeft, row, ValleyLeft + 2, row, clBlack);
    }
    const double top = std::max(highest, ZoomTop * 10);
    int exponent = 2;
    for (double decade = ZoomTop * 10; decade <= top * (1 + 1e-9); decade *= 10, ++exponent)
        lastLabel = RiseTick(picture, RiseRow(decade, highest), DecadeText(exponent), lastLabel);
}

// Ticks along the bottom at 1, 2 or 5 times a power of ten, labelled (the angle round the circle).
void DrawPositionTicks(TRaster& picture, const TValley& valley, TPlanetId planet, const TAxisMap& columns,
                       std::string_view separator)
{
    const TParameter parameter = valley.Parameter;
    const double perUnit =
        static_cast<double>(ParameterValue(parameter, 1, planet) - ParameterValue(parameter, 0, planet));
    const double first = valley.Positions[0] * perUnit;
    const double last = valley.Positions[At(valley.Count - 1)] * perUnit;
    constexpr int MaxTicks = 3;
    const double step = NiceStep(last - first, MaxTicks);
    for (double value = std::ceil(first / step) * step; value <= last + step * 1e-9; value += step) {
        const int x = columns.Pixel(value / perUnit);
        Line(picture, x, ValleyBottom - 3, x, ValleyBottom, clBlack);
        const double shown = parameter == TParameter::Angle ? std::fmod(std::fmod(value, 360.0) + 360.0, 360.0) : value;
        const std::string text = FormatTick(shown, step, separator);
        picture.SetFont(Font8pt, false);
        const int half = picture.TextWidth(text) / 2 + 1;
        // A label cut at the picture's edge, or reaching under the floor's "0" on the left, is left out.
        if (x - half >= ValleyLeft - 1 && x + half <= ValleyPictureWidth)
            Label(picture, x, ValleyBottom + 3, text, TAlign::Centre);
    }
}

// Decimals that resolve a tenth of the range's half-width, at least the parameter's own.
int RangeDigits(TParameter parameter, const TValleyRange& range, TPlanetId planet)
{
    const int digits = ParameterDigits(parameter);
    const double low = range.HasLower ? range.Lower : range.Best;
    const double high = range.HasUpper ? range.Upper : range.Best;
    const double halfWidth =
        static_cast<double>(ParameterValue(parameter, high, planet) - ParameterValue(parameter, low, planet)) / 2;
    if (!(halfWidth > 0))
        return digits;
    const int needed = static_cast<int>(std::ceil(-std::log10(halfWidth / 10)));
    return std::clamp(needed, digits, digits + 4);
}

// A range that says something: a bound on at least one side, on both for the angle (whose search
// gives up half a circle from the floor).
bool Determined(TParameter parameter, const TValleyRange& range)
{
    return parameter == TParameter::Angle ? range.HasLower && range.HasUpper : range.HasLower || range.HasUpper;
}

// A range's bounds as a line of the reading writes them: "3,545 bis 3,548", "261,7° bis 268,3°",
// "ab 0,012" or "bis 5,3" where the other bound lies beyond the scroll bar's end, "0 bis 0,004"
// for an eccentricity down to the bar's start.
std::string BoundsText(TParameter parameter, const TValleyRange& range, TPlanetId planet, std::string_view separator)
{
    const bool angle = parameter == TParameter::Angle;
    if (!Determined(parameter, range))
        return "nicht bestimmbar";
    const int digits = RangeDigits(parameter, range, planet);
    const std::string degree = angle ? "°" : "";
    const auto value = [&](double position) {
        return ValueText(parameter, position, planet, digits, separator) + degree;
    };
    std::string text;
    if (!range.HasLower)
        text = parameter == TParameter::Eccentricity ? "0 bis " : "bis ";
    else if (!range.HasUpper)
        text = "ab ";
    else
        text = value(range.Lower) + " bis ";
    return text.append(value(range.HasUpper ? range.Upper : range.Lower));
}

// "Bereich 3,545 bis 3,548 Tage" for the accessible descriptions.
std::string RangeText(TParameter parameter, const TValleyRange& range, TPlanetId planet, std::string_view separator)
{
    const std::string_view unit = ParameterUnit(parameter, planet);
    std::string text = "Bereich " + BoundsText(parameter, range, planet, separator);
    if (parameter != TParameter::Angle && !unit.empty() && (range.HasLower || range.HasUpper))
        text.append(" ").append(unit);
    return text;
}

// Why a parameter has no range: the angle of a nearly circular orbit (and the offset, the time of
// its periastron), or a valley shallower than 1 over the whole scroll bar.
std::string UndeterminedText(TParameter parameter)
{
    return parameter == TParameter::Angle || parameter == TParameter::Offset
               ? "nicht bestimmbar: Bei fast kreisförmiger Bahn gibt es kein deutliches Periastron."
               : "nicht bestimmbar: χ² ändert sich auf dem ganzen Regler um weniger als 1.";
}

// The symbol a report writes before "=": "m", "m·sin i", "e"; none for the angle and the offset.
std::string Symbol(TParameter parameter, TPlanetId planet)
{
    switch (parameter) {
    case TParameter::Period: return "T";
    case TParameter::Mass: return IsEarthLike(planet) ? "m·sin i" : "m";
    case TParameter::Eccentricity: return "e";
    case TParameter::Angle:
    case TParameter::Offset: return "";
    }
    return "";
}

double ValueAt(TParameter parameter, double position, TPlanetId planet)
{
    return static_cast<double>(ParameterValue(parameter, ClampPosition(parameter, position), planet));
}

// The uncertainties of a range in the parameter's unit, below and above its floor.
std::pair<double, double> Uncertainties(TParameter parameter, const TValleyRange& range, TPlanetId planet)
{
    const double step = static_cast<double>(ParameterValue(parameter, 1, planet) - ParameterValue(parameter, 0, planet));
    return {(range.Best - range.Lower) * step, (range.Upper - range.Best) * step};
}

// The range as a report writes it, without symbol or unit: "(2,17 ± 0,03)", "< 0,20", "> 1,5".
std::string ReportNumber(TParameter parameter, const TValleyRange& range, TPlanetId planet, std::string_view separator)
{
    if (!range.HasLower)
        return OneSided(ValueAt(parameter, range.Upper, planet), true, separator);
    if (!range.HasUpper)
        return OneSided(ValueAt(parameter, range.Lower, planet), false, separator);
    const auto [below, above] = Uncertainties(parameter, range, planet);
    return WithUncertainty(ValueAt(parameter, range.Best, planet), below, above, separator);
}

// "m = (2,17 ± 0,03) Jupitermassen", "e < 0,20", "(261 ± 3)°".
std::string ReportResult(TParameter parameter, const TValleyRange& range, TPlanetId planet, std::string_view separator)
{
    const std::string symbol = Symbol(parameter, planet);
    const std::string_view unit = ParameterUnit(parameter, planet);
    std::string text = symbol.empty() ? std::string() : symbol + (range.HasLower && range.HasUpper ? " = " : " ");
    text += ReportNumber(parameter, range, planet, separator);
    if (!unit.empty())
        text.append(parameter == TParameter::Angle ? "" : " ").append(unit);
    return text;
}

// The scaled uncertainty in parentheses: "(skaliert ± 0,09)", "(skaliert < 0,31)".
std::string ScaledText(TParameter parameter, const TValleyRange& scaled, TPlanetId planet, std::string_view separator)
{
    if (!Determined(parameter, scaled))
        return "(skaliert nicht bestimmbar)";
    if (!scaled.HasLower || !scaled.HasUpper)
        return "(skaliert " + ReportNumber(parameter, scaled, planet, separator) + ")";
    const auto [below, above] = Uncertainties(parameter, scaled, planet);
    return "(skaliert " + UncertaintyText(below, above, separator) + ")";
}

bool Inside(const TValleyRange& range, double position)
{
    return (!range.HasLower || position >= range.Lower) && (!range.HasUpper || position <= range.Upper);
}

// The result part of a parameter's line: "m = (2,17 ± 0,03) Jupitermassen (skaliert ± 0,09)"; the
// period held: "T = 3,546 Tage (fest: …)".
std::string ResultText(const TValley& valley, TPlanetId planet, bool scaled, std::string_view separator)
{
    const TParameter parameter = valley.Parameter;
    if (!valley.Refittable)
        return "T = " + FormatParameter(parameter, valley.Current, planet, separator) + " " +
               std::string(ParameterUnit(parameter, planet)) +
               " (fest: die Messwerte sind damit gefaltet)";
    if (!Determined(parameter, valley.Refitted))
        return UndeterminedText(parameter);
    std::string text = ReportResult(parameter, valley.Refitted, planet, separator);
    if (scaled && valley.HasScaled)
        text.append(" ").append(ScaledText(parameter, valley.Scaled, planet, separator));
    return text;
}

// One parameter's line: "Masse: m = (2,17 ± 0,03) Jupitermassen (skaliert ± 0,09), Regler 2,300;
// rot 2,165 bis 2,175", the slider's value only where it lies outside the green range.
std::string RangeLine(const TValley& valley, TPlanetId planet, bool scaled, std::string_view separator)
{
    const TParameter parameter = valley.Parameter;
    std::string line = (parameter == TParameter::Mass && IsEarthLike(planet) ? std::string("Mindestmasse")
                                                                            : std::string(ParameterName(parameter))) +
                       ": " + ResultText(valley, planet, scaled, separator);
    if (valley.Refittable && Determined(parameter, valley.Refitted) && !Inside(valley.Refitted, valley.Current))
        line += ", Regler " + ValueText(parameter, valley.Current, planet, ParameterDigits(parameter), separator) +
                (parameter == TParameter::Angle ? "°" : "");
    // A sentence of its own (the reasons end with a full stop) is followed by a new one.
    return line + (line.back() == '.' ? " Rot " : "; rot ") + BoundsText(parameter, valley.Conditional, planet, separator);
}

// Scaled ranges count where the data scatter more than their error bars and the period is set
// (elsewhere the period is off first).
bool ShowsScaled(const TValleyScan& scan)
{
    return !scan.PeriodOff() && ScattersMoreThanErrors(scan.BestChiSquare(), scan.MeasurementCount());
}

// The records counted once: "Nr. 22 und 23 wiederholen Nr. 2 und 4 eine Umlaufzeit später und
// zählen hier einmal."
std::string RepeatsText(const TRepeatedRecords& repeated)
{
    const auto list = [&](bool originals) {
        std::string text;
        for (std::int32_t i = 0; i < repeated.Count; ++i) {
            const TRepeatedRecord& record = repeated.Rows[static_cast<std::size_t>(i)];
            text += (i == 0 ? "" : i + 1 == repeated.Count ? " und " : ", ") +
                    std::to_string(originals ? record.Original : record.Row);
        }
        return text;
    };
    const bool one = repeated.Count == 1;
    return "Nr. " + list(false) + (one ? " wiederholt Nr. " : " wiederholen Nr. ") + list(true) +
           " eine Umlaufzeit später und " + (one ? "zählt" : "zählen") + " hier einmal.";
}

std::string Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string ChiText(double value, std::string_view separator) { return FormatFixed(value, 12, 1, separator); }

} // namespace

void DrawValleyPicture(TRaster& picture, const TValley& valley, TPlanetId planet, std::string_view separator)
{
    Clear(picture);
    Label(picture, 2, 1, ParameterCaption(valley.Parameter, planet));
    if (valley.Count == 0)
        return;
    const TAxisMap columns = Columns(valley);
    const int current = columns.Pixel(valley.Current);
    if (current > ValleyLeft && current < ValleyRight)
        DashedLine(picture, current, ValleyTop + 1, current, ValleyBottom - 1, clBlack);
    const int levelRow = RiseRow(1, ZoomTop);
    DashedLine(picture, ValleyLeft + 1, levelRow, ValleyRight - 1, levelRow, clGridGrey);
    DashedLine(picture, ValleyLeft + 1, ZoomRow, ValleyRight - 1, ZoomRow, clGridGrey);
    if (valley.Done > 0) {
        const TValleyScale scale = Scale(valley);
        if (valley.Refittable)
            DrawCurve(picture, valley, valley.Profile, scale, columns, clProfileGreen);
        DrawCurve(picture, valley, valley.ChiSquare, scale, columns, clCurveRed);
        if (valley.Complete()) {
            if (valley.Refittable)
                DrawRange(picture, valley.Refitted, columns, scale, clProfileGreen);
            DrawRange(picture, valley.Conditional, columns, scale, clCurveRed);
        }
    }
    Frame(picture, ValleyLeft, ValleyTop, ValleyRight, ValleyBottom);
    Label(picture, ValleyRight, 1, "Δχ²", TAlign::Right);
    DrawRiseTicks(picture, valley.Done > 0 ? Scale(valley).Highest : 0);
    DrawPositionTicks(picture, valley, planet, columns, separator);
}

std::int32_t ValleyPositionAtPixel(const TValley& valley, int x)
{
    const TAxisMap columns = Columns(valley);
    const double position = std::clamp(columns.Value(x), std::min(columns.Value0, columns.Value1),
                                       std::max(columns.Value0, columns.Value1));
    return static_cast<std::int32_t>(std::lround(ClampPosition(valley.Parameter, position)));
}

std::string DescribeValleyPicture(const TValley& valley, TPlanetId planet, std::string_view separator)
{
    const std::string_view unit = ParameterUnitDative(valley.Parameter, planet);
    const int digits = ParameterDigits(valley.Parameter);
    std::string text = "χ²-Tal für " + ParameterObject(valley.Parameter, planet) +
                       (unit.empty() ? "" : " in " + std::string(unit)) + ", " + std::to_string(valley.Done) + " von " +
                       std::to_string(valley.Count) + " Punkten berechnet";
    text += "; der Regler steht bei " + ValueWithUnit(valley.Parameter, valley.Current, planet, digits, separator);
    if (valley.HasConditional)
        text += "; rot, bei festen anderen Werten: tiefster Punkt χ² = " + ChiText(valley.Conditional.Floor, separator) +
                " bei " + ValueWithUnit(valley.Parameter, valley.Conditional.Best, planet, digits, separator) + ", " +
                RangeText(valley.Parameter, valley.Conditional, planet, separator);
    if (valley.HasProfile)
        text += "; grün, mit den anderen Reglern neu angepasst (die Umlaufzeit fest): tiefster Punkt χ² = " +
                ChiText(valley.Refitted.Floor, separator) + " bei " +
                ValueWithUnit(valley.Parameter, valley.Refitted.Best, planet, digits, separator) + ", " +
                RangeText(valley.Parameter, valley.Refitted, planet, separator);
    text += valley.Done > 0 ? "; Punkte (Wert: χ² fest, χ² angepasst):" : ".";
    for (std::int32_t i = valley.First; i < valley.End(); ++i)
        text.append(" ")
            .append(ValueText(valley.Parameter, valley.Positions[At(i)], planet, digits, separator))
            .append(": ")
            .append(ChiText(valley.ChiSquare[At(i)], separator))
            .append(", ")
            .append(ChiText(valley.Profile[At(i)], separator))
            .append(i + 1 < valley.End() ? ";" : ".");
    return text;
}

std::string ValleyReadingSentence(const TValleyScan& scan, std::string_view programChiSquare,
                                  std::string_view separator)
{
    if (!scan.Complete())
        return "Die χ²-Täler werden berechnet: " + FormatFixed(100 * scan.Progress(), 3, 0, separator) + " %.";
    const std::int32_t n = scan.MeasurementCount();
    const std::string shown = Trimmed(programChiSquare);
    const TValley& period = scan.Valley(TParameter::Period);
    const TPlanetId planet = scan.Planet();
    std::string text;
    if (scan.PeriodOff())
        text += "Zuerst die Umlaufzeit einstellen: Mit T = " +
                ValueWithUnit(TParameter::Period, period.Current, planet, 3, separator) +
                " passen die gefalteten Messwerte nicht zusammen.\n";
    text += "Exakte Kepler-Bahn, nicht auf Bildpunkte gerundet: χ² = " +
            FormatFixed(scan.ChiSquareHere(), 12, 2, separator) +
            (shown.empty() ? "" : " (Hauptfenster: " + shown + ")") + "\nN = " + std::to_string(n) +
            " Messwerte, bei T = " + ValueWithUnit(TParameter::Period, period.Current, planet, 3, separator) +
            " kleinstes χ² = " + FormatFixed(scan.BestChiSquare(), 12, 2, separator);
    const double reduced = ReducedChi2(scan.BestChiSquare(), n);
    if (n > FittedParameterCount)
        text += ", χ²/(N − 4) = " + FormatFixed(reduced, 12, 2, separator);
    text += ".";
    if (scan.Repeats().Count > 0)
        text.append("\n").append(RepeatsText(scan.Repeats()));
    const bool scaled = ShowsScaled(scan);
    for (TParameter parameter : AllParameters)
        text.append("\n").append(RangeLine(scan.Valley(parameter), planet, scaled, separator));
    text += "\nGrün, Unsicherheitsbereiche (etwa 68 %): Die anderen Regler werden jedes Mal neu angepasst: der ehrliche "
            "Bereich.\nRot: nur dieser Regler bewegt.";
    if (scaled)
        text += "\nDie Messwerte streuen stärker als ihre Fehlerbalken (Fehler unterschätzt oder Modell unvollständig)."
                "\nIn Klammern: die grünen Bereiche bei Δχ² = " +
                FormatFixed(reduced, 12, 2, separator) + " statt 1, etwa " +
                FormatFixed(std::sqrt(reduced), 12, 1, separator) + "-mal so breit.";
    return text;
}

std::string ValleyResult(const TValleyScan& scan, TParameter parameter, std::string_view separator)
{
    return ResultText(scan.Valley(parameter), scan.Planet(), ShowsScaled(scan), separator);
}

} // namespace rvfit
