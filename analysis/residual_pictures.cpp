#include "analysis_pictures.h"

#include "catalogue.h"
#include "diagram.h"
#include "number_format.h"
#include "picture_kit.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rvfit {

namespace {

constexpr int PlotRight = 739;
// Both plots start below the title's row, with room for the top tick's label under it.
constexpr int ResidualTop = 24;
constexpr int ResidualBottom = ResidualPictureHeight - 22;
constexpr int ShareTop = 24;
constexpr int ShareBottom = SharePictureHeight - 22;

// Half the height of the velocity axis: room for every residual with its error bar.
double ResidualHalfRange(const TResidualTable& residuals)
{
    double extent = 0;
    for (const TResidual& r : residuals.Residuals())
        extent = std::max(extent, std::fabs(r.Residual) + r.Error);
    return NiceCeiling(std::max(extent, 1.0));
}

void DrawVelocityAxis(TRaster& picture, const TAxisMap& rows, double halfRange, std::string_view separator)
{
    const double step = NiceStep(2 * halfRange, 4);
    for (double v = -halfRange; v <= halfRange * (1 + 1e-9); v += step) {
        const int y = rows.Pixel(v);
        Line(picture, PlotLeft - 4, y, PlotLeft, y, clBlack);
        if (std::fabs(v) > step * 1e-9)
            DashedLine(picture, PlotLeft + 1, y, PlotRight - 1, y, clGridGrey);
        LabelMiddle(picture, PlotLeft - 6, y, FormatTick(std::fabs(v) < step * 1e-9 ? 0.0 : v, step, separator),
                    TAlign::Right);
    }
    Line(picture, PlotLeft + 1, rows.Pixel(0), PlotRight - 1, rows.Pixel(0), clBlack);
}

void DrawTimeAxis(TRaster& picture, TPlanetId planet, int bottom, std::string_view separator)
{
    const double spanDays = PlanetCatalogue(planet).DiagramTimeSpan / 86400.0;
    const double step = NiceStep(spanDays, 10);
    for (double t = 0; t <= spanDays * (1 + 1e-9); t += step) {
        const int x = MeasurementColumn(planet, t);
        Line(picture, x, bottom, x, bottom + 3, clBlack);
        const std::string text = FormatTick(t, step, separator);
        const bool atRightEdge = x + picture.TextWidth(text) / 2 >= picture.Width();
        Label(picture, x, bottom + 5, text, t == 0 ? TAlign::Left : atRightEdge ? TAlign::Right : TAlign::Centre);
    }
    Label(picture, 2, bottom + 5, "Tage");
}

bool IsLargest(const TResidualTable& residuals, std::int32_t row)
{
    return std::find(residuals.LargestRows.begin(), residuals.LargestRows.end(), row) != residuals.LargestRows.end();
}

TColor MarkColour(const TResidualTable& residuals, std::int32_t row)
{
    return IsLargest(residuals, row) ? clCurveRed : clBlue;
}

std::string RowList(const TResidualTable& residuals)
{
    std::array<std::int32_t, LargestShareCount> rows{};
    std::size_t count = 0;
    for (std::int32_t row : residuals.LargestRows)
        if (row > 0)
            rows[count++] = row;
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += (i == 0 ? "" : i + 1 == count ? " und " : ", ") + std::to_string(rows[i]);
    return text;
}

} // namespace

namespace {

// The row numbers of the largest shares beside their error bars, each moved down below the ones
// already written where they would overlap.
class TRowLabels {
public:
    void Write(TRaster& picture, int x, int y, std::int32_t row)
    {
        const std::string text = std::to_string(row);
        picture.SetFont(Font8pt, false);
        const int width = picture.TextWidth(text);
        const int height = picture.TextHeight();
        for (int i = 0; i < Count; ++i)
            if (x < Boxes[i].X + Boxes[i].Width && Boxes[i].X < x + width && y < Boxes[i].Y + height &&
                Boxes[i].Y < y + height)
                y = Boxes[i].Y + height;
        Label(picture, x, y, text, TAlign::Left, clCurveRed);
        if (Count < LargestShareCount)
            Boxes[static_cast<std::size_t>(Count++)] = {x, y, width};
    }

private:
    struct TBox {
        int X, Y, Width;
    };
    std::array<TBox, LargestShareCount> Boxes{};
    int Count = 0;
};

} // namespace

void DrawResidualPicture(TRaster& picture, TPlanetId planet, const TResidualTable& residuals,
                         std::string_view separator)
{
    Clear(picture);
    const double halfRange = ResidualHalfRange(residuals);
    const TAxisMap rows{-halfRange, halfRange, ResidualBottom, ResidualTop};
    DrawVelocityAxis(picture, rows, halfRange, separator);
    DrawTimeAxis(picture, planet, ResidualBottom, separator);
    Frame(picture, PlotLeft, ResidualTop, PlotRight, ResidualBottom);
    Label(picture, 2, 1, "Messwert − Modell (m/s), mit Fehlerbalken; rot: die drei Messwerte mit dem größten Beitrag zu χ² des Hauptfensters");
    TRowLabels labels;
    for (const TResidual& r : residuals.Residuals()) {
        const int x = MeasurementColumn(planet, r.Time);
        const TColor colour = MarkColour(residuals, r.Row);
        Line(picture, x, rows.Pixel(r.Residual + r.Error), x, rows.Pixel(r.Residual - r.Error), colour);
        Disc(picture, x, rows.Pixel(r.Residual), 2, colour, colour);
        if (IsLargest(residuals, r.Row)) {
            const int top = rows.Pixel(r.Residual + r.Error);
            labels.Write(picture, x + 4, std::max(top - 6, ResidualTop + 1), r.Row);
        }
    }
}

std::string DescribeResidualPicture(const TResidualTable& residuals, std::string_view separator)
{
    std::string text = "Abweichungen, Messwert minus Modell, für " + std::to_string(residuals.Count) + " Messwerte:";
    for (const TResidual& r : residuals.Residuals())
        text += " Nr. " + std::to_string(r.Row) + " am Tag " + FormatFixed(r.Time, 12, 3, separator) + ": " +
                FormatFixed(r.Residual, 12, 2, separator) + " ± " + FormatFixed(r.Error, 12, 2, separator) + " m/s;";
    if (residuals.Count > 0)
        text.back() = '.';
    return text;
}

void DrawSharePicture(TRaster& picture, const TResidualTable& residuals, std::string_view separator)
{
    Clear(picture);
    // Without a share (no measurements) the axis runs to 1: a scale of nothing had ticks too long to fit.
    const double top = residuals.LargestShare > 0 ? NiceCeiling(residuals.LargestShare * 1.15) : 1.0;
    const TAxisMap rows{0, top, ShareBottom, ShareTop};
    const double step = NiceStep(top, 4);
    for (double v = 0; v <= top * (1 + 1e-9); v += step) {
        Line(picture, PlotLeft - 4, rows.Pixel(v), PlotLeft, rows.Pixel(v), clBlack);
        LabelMiddle(picture, PlotLeft - 6, rows.Pixel(v), FormatTick(v, step, separator), TAlign::Right);
    }
    Label(picture, 2, 1,
          "Anteil jedes Messwerts an χ² des Hauptfensters = " + FormatFixed(residuals.ChiSquare, 6, 2, separator) +
              " (nach Messwert-Nr.); rot: die drei größten");
    const int width = PlotRight - PlotLeft - 1;
    const int count = std::max(residuals.Count, 1);
    const double rowStep = NiceStep(count, 12);
    for (const TResidual& r : residuals.Residuals()) {
        const int x0 = PlotLeft + 1 + (r.Row - 1) * width / count;
        const int x1 = std::max(x0, PlotLeft + r.Row * width / count - (width / count >= 3 ? 1 : 0));
        const int y = std::min(rows.Pixel(r.Share), ShareBottom - 1);
        picture.FillRect(x0, y, x1 - x0 + 1, ShareBottom - y, MarkColour(residuals, r.Row));
        if (IsLargest(residuals, r.Row))
            Label(picture, (x0 + x1) / 2, std::max(y - 13, ShareTop + 1), std::to_string(r.Row), TAlign::Centre,
                  clCurveRed);
        if (r.Row == 1 || r.Row % static_cast<int>(rowStep) == 0)
            Label(picture, (x0 + x1) / 2, ShareBottom + 5, std::to_string(r.Row), TAlign::Centre);
    }
    Frame(picture, PlotLeft, ShareTop, PlotRight, ShareBottom);
    Label(picture, 2, ShareBottom + 5, "Nr.");
}

namespace {

// " Die größten Anteile haben die Messwerte Nr. 2, 5 und 1." where there are any.
std::string LargestRowsSentence(const TResidualTable& residuals)
{
    return residuals.LargestRows[0] > 0 ? " Die größten Anteile haben die Messwerte Nr. " + RowList(residuals) + "."
                                        : "";
}

} // namespace

std::string LargestSharesSentence(const TResidualTable& residuals, std::string_view separator)
{
    return "Anteile an χ² des Hauptfensters = " + FormatFixed(residuals.ChiSquare, 6, 2, separator) + "." + LargestRowsSentence(residuals);
}

std::string DescribeSharePicture(const TResidualTable& residuals, std::string_view separator)
{
    std::string text = "Anteile an χ² des Hauptfensters = " + FormatFixed(residuals.ChiSquare, 6, 2, separator) + ":";
    for (const TResidual& r : residuals.Residuals())
        text += " Nr. " + std::to_string(r.Row) + ": " + FormatFixed(r.Share, 12, 2, separator) + ";";
    if (residuals.Count > 0)
        text.back() = '.';
    return text + LargestRowsSentence(residuals);
}

} // namespace rvfit
