#include "analysis_pictures.h"

#include "number_format.h"
#include "picture_kit.h"

#include <algorithm>
#include <cmath>

namespace rvfit {

namespace {

constexpr int ValleyLeft = 46;
constexpr int ValleyRight = ValleyPictureWidth - 8;
constexpr int ValleyTop = 18;
constexpr int ValleyBottom = ValleyPictureHeight - 20;

std::size_t At(std::int32_t i) { return static_cast<std::size_t>(i); }

TAxisMap Columns(const TValley& valley)
{
    const double first = valley.Positions[0];
    const double last = valley.Count > 1 ? valley.Positions[At(valley.Count - 1)] : first + 1;
    return {first, last, ValleyLeft, ValleyRight};
}

// From the floor to the highest point computed, and at least to floor + 2 so that the level
// floor + 1 shows.
TAxisMap Rows(const TValley& valley)
{
    const double floor = valley.ChiSquare[At(std::max(valley.LowestIndex(), 0))];
    const double highest =
        *std::max_element(valley.ChiSquare.begin(), valley.ChiSquare.begin() + std::max(valley.Done, 1));
    return {floor, std::max(highest, floor + 2), ValleyBottom, ValleyTop};
}

// One decimal below 1000, none above, so that the axis numbers fit the margin.
std::string ChiSquareText(double value, std::string_view separator)
{
    return FormatFixed(value, 9, value < 1000 ? 1 : 0, separator);
}

std::string ValueText(const TValley& valley, long double position, TPlanetId planet, std::string_view separator)
{
    return FormatParameter(valley.Parameter, position, planet, separator);
}

void DrawRiseByOne(TRaster& picture, const TValley& valley, const TAxisMap& columns, const TAxisMap& rows)
{
    const double level = valley.ChiSquare[At(valley.LowestIndex())] + 1;
    const int y = rows.Pixel(level);
    DashedLine(picture, ValleyLeft + 1, y, ValleyRight - 1, y, clBlack);
    const TValleyBounds bounds = RiseByOneBounds(valley);
    const int x0 = bounds.HasLower ? columns.Pixel(static_cast<double>(bounds.Lower)) : ValleyLeft + 1;
    const int x1 = bounds.HasUpper ? columns.Pixel(static_cast<double>(bounds.Upper)) : ValleyRight - 1;
    Line(picture, x0, y, x1, y, clBlue, 3);
}

void DrawValleyCurve(TRaster& picture, const TValley& valley, const TAxisMap& columns, const TAxisMap& rows)
{
    picture.SetPen(clCurveRed, 2);
    for (std::int32_t i = 0; i < valley.Done; ++i) {
        const int x = columns.Pixel(valley.Positions[At(i)]);
        const int y = rows.Pixel(valley.ChiSquare[At(i)]);
        if (i == 0)
            picture.MoveTo(x, y);
        else
            picture.LineTo(x, y);
    }
    const std::int32_t lowest = valley.LowestIndex();
    Disc(picture, columns.Pixel(valley.Positions[At(lowest)]), rows.Pixel(valley.ChiSquare[At(lowest)]), 3, clCurveRed,
         clCurveRed);
}

} // namespace

void DrawValleyPicture(TRaster& picture, const TValley& valley, TPlanetId planet, std::string_view separator)
{
    Clear(picture);
    Label(picture, 2, 1, ParameterCaption(valley.Parameter, planet));
    if (valley.Count == 0)
        return;
    const TAxisMap columns = Columns(valley);
    const int current = columns.Pixel(valley.Positions[At(valley.CurrentIndex)]);
    Line(picture, current, ValleyTop + 1, current, ValleyBottom - 1, clBlue);
    if (valley.Done > 0) {
        const TAxisMap rows = Rows(valley);
        if (valley.Complete())
            DrawRiseByOne(picture, valley, columns, rows);
        DrawValleyCurve(picture, valley, columns, rows);
        Label(picture, ValleyLeft - 3, ValleyBottom - 12, ChiSquareText(rows.Value0, separator), TAlign::Right);
        Label(picture, ValleyLeft - 3, ValleyTop, ChiSquareText(rows.Value1, separator), TAlign::Right);
    }
    Frame(picture, ValleyLeft, ValleyTop, ValleyRight, ValleyBottom);
    Label(picture, ValleyLeft, ValleyBottom + 3, ValueText(valley, valley.Positions[0], planet, separator));
    Label(picture, ValleyRight, ValleyBottom + 3,
          ValueText(valley, valley.Positions[At(valley.Count - 1)], planet, separator), TAlign::Right);
    LabelMiddle(picture, ValleyLeft - 3, (ValleyTop + ValleyBottom) / 2, "χ²", TAlign::Right);
}

std::int32_t ValleyPositionAtPixel(const TValley& valley, int x)
{
    const TAxisMap columns = Columns(valley);
    const double position = columns.Value(x);
    const double steps = std::nearbyint((position - valley.Positions[0]) / valley.StepSize);
    const auto index = static_cast<std::int32_t>(std::clamp(steps, 0.0, static_cast<double>(valley.Count - 1)));
    return valley.Positions[At(index)];
}

std::string DescribeValleyPicture(const TValley& valley, TPlanetId planet, std::string_view separator)
{
    const std::string unit(ParameterUnit(valley.Parameter, planet));
    std::string text = "χ²-Tal für " + std::string(ParameterName(valley.Parameter)) +
                       (unit.empty() ? "" : " in " + unit) + ", " + std::to_string(valley.Done) + " von " +
                       std::to_string(valley.Count) + " Punkten berechnet";
    if (valley.Count > 0)
        text += "; aktueller Wert " + ValueText(valley, valley.Positions[At(valley.CurrentIndex)], planet, separator);
    if (valley.Done > 0) {
        const std::int32_t lowest = valley.LowestIndex();
        text += "; tiefster Punkt χ² = " + ChiSquareText(valley.ChiSquare[At(lowest)], separator) + " bei " +
                ValueText(valley, valley.Positions[At(lowest)], planet, separator);
    }
    text += ":";
    for (std::int32_t i = 0; i < valley.Done; ++i)
        text.append(" ")
            .append(ValueText(valley, valley.Positions[At(i)], planet, separator))
            .append(": ")
            .append(ChiSquareText(valley.ChiSquare[At(i)], separator))
            .append(";");
    text.back() = '.';
    return text;
}

namespace {

std::string RangeText(const TValley& valley, TPlanetId planet, std::string_view separator)
{
    const TValleyBounds bounds = RiseByOneBounds(valley);
    const std::string unit(ParameterUnit(valley.Parameter, planet));
    std::string text(ParameterName(valley.Parameter));
    if (bounds.HasLower && bounds.HasUpper)
        text += " von " + ValueText(valley, bounds.Lower, planet, separator) + " bis " +
                ValueText(valley, bounds.Upper, planet, separator);
    else if (bounds.HasLower)
        text += " ab " + ValueText(valley, bounds.Lower, planet, separator);
    else if (bounds.HasUpper)
        text += " bis " + ValueText(valley, bounds.Upper, planet, separator);
    else
        return text + " (das Tal steigt im Ausschnitt nicht um 1)";
    return unit.empty() ? text : text + " " + unit;
}

} // namespace

std::string ValleyReadingSentence(const TValleyScan& scan, std::string_view separator)
{
    if (!scan.Complete())
        return "Die χ²-Täler werden berechnet: " + FormatFixed(100 * scan.Progress(), 3, 0, separator) + " %.";
    std::string text =
        "Wo das Tal um 1 über seinen tiefsten Punkt steigt, liegt die Grenze des Bereichs, in dem der Wert "
        "mit etwa 68 % Wahrscheinlichkeit liegt, wenn die anderen vier Werte stimmen:";
    for (TParameter parameter : AllParameters)
        text.append(" ").append(RangeText(scan.Valley(parameter), scan.Planet(), separator)).append(";");
    text.back() = '.';
    return text;
}

} // namespace rvfit
