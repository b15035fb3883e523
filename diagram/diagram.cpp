#include "diagram.h"

#include "number_format.h"

#include <span>
#include <string>

namespace rvfit {

namespace {

// ---- The empty picture ----------------------------------------------------------------------

// The axis titles in 16-pixel Liberation Sans, regular. The time title's capitals cover rows
// 262..273 from column 644 on; the turned one reads bottom to top with its capitals' tops on
// column 14, its "R" starting at row 334.
constexpr int TitlePixelSize = Font12pt;
constexpr int TimeTitleLeft = 644;
constexpr int TimeTitleCapitalTop = 262;
constexpr int VelocityTitleCapitalTop = 14;
constexpr int VelocityTitleBottomRow = 334;

void DrawTitles(TRaster& picture)
{
    picture.SetFontColor(clBlack);
    picture.DrawTitle(TimeTitleLeft, TimeTitleCapitalTop, "Zeit / Tage", TitlePixelSize, false);
    picture.DrawTitle(VelocityTitleCapitalTop, VelocityTitleBottomRow, "Radialgeschwindigkeit ( m/s )", TitlePixelSize,
                      true);
}

// ---- Axes -----------------------------------------------------------------------------------

struct TAxisText {
    int X;
    int Y;
    const char* Text;
};
using TAxisTexts = std::span<const TAxisText>;

constexpr int TimeNumberRow = 256;

// Time numbers, each just below the tick of the day it names.
constexpr TAxisText DayOneAt176[] = {{176, TimeNumberRow, "1"}};
constexpr TAxisText DayOneAt56[] = {{56, TimeNumberRow, "1"}};
constexpr TAxisText DayOneAt72[] = {{72, TimeNumberRow, "1"}};
constexpr TAxisText DayOneAt136[] = {{136, TimeNumberRow, "1"}};
constexpr TAxisText Days10And100[] = {{89, TimeNumberRow, "10"}, {600, TimeNumberRow, "100"}};
constexpr TAxisText ProximaDays[] = {{94, TimeNumberRow, "1"}, {615, TimeNumberRow, "10"}};
constexpr TAxisText Gliese581Days[] = {{86, TimeNumberRow, "1"}, {533, TimeNumberRow, "10"}};
constexpr TAxisText HD85512Days[] = {{140, TimeNumberRow, "10"}, {570, TimeNumberRow, "50"}};
constexpr TAxisText Gliese686Days[] = {{80, TimeNumberRow, "1"}, {470, TimeNumberRow, "10"}};

// Tick i (i = 1 .. Count) stands at column PlotLeft + Round(Numerator * i / Divisor).
struct TTimeTicks {
    TAxisTexts Numbers;
    int Count;
    int Numerator;
    int Divisor;
};

TTimeTicks TimeTicks(TPlanetId planet)
{
    switch (planet) {
    case pidNone:
    case pidKepler5b:
    case pidXO3b: return {DayOneAt176, 4, 700, 5};
    case pidHD17156b: return {DayOneAt56, 35, 700, 36};
    case pidCorot10b: return {DayOneAt72, 35, 700, 20};
    case pidHATP14b:
    case pidHATP2b: return {DayOneAt136, 6, 700, 7};
    case pidHD80606b:
    case pidCorot9b: return {Days10And100, 12, 700, 12};
    case pidProximaCenb: return {ProximaDays, 12, 700, 12};
    case pidGliese581c: return {Gliese581Days, 12, 700, 14};
    case pidHD85512b: return {HD85512Days, 6, 7000, 65};
    case pidGliese686b: return {Gliese686Days, 16, 700, 16};
    }
    return {{}, 0, 700, 1};
}

// Tick i (i = First .. Last) stands at row Offset + Round(Step * i / Divisor).
struct TVelocityTicks {
    int First;
    int Last;
    int Offset;
    int Step;
    int Divisor;
};

TVelocityTicks VelocityTicks(TPlanetId planet)
{
    switch (planet) {
    case pidProximaCenb:
    case pidGliese581c:
    case pidHD85512b: return {1, 9, 0, 50, 1};
    case pidGliese686b: return {0, 19, 16, 26, 1};
    default: return {1, 15, 0, 500, 16}; // 31.25 rows: half a step of the numbers
    }
}

// Velocity numbers: positive ones from column 48, negative ones from 52.
constexpr TAxisText Hundreds[] = {{48, 180, "100"}, {48, 116, "200"}, {48, 54, "300"}};
constexpr TAxisText Thousands[] = {{48, 180, "1000"}, {48, 116, "2000"}, {48, 54, "3000"}};
constexpr TAxisText TwoHundreds[] = {{48, 180, "200"}, {48, 116, "400"}, {48, 54, "600"}};
constexpr TAxisText HATP2Numbers[] = {
    {48, 180, "500"}, {48, 116, "1000"}, {52, 302, "-500"}, {52, 366, "-1000"}, {52, 429, "-1500"}};
constexpr TAxisText HD80606Numbers[] = {{48, 180, "200"}, {48, 116, "400"}, {48, 54, "600"}, {52, 302, "-200"}};
constexpr TAxisText Tens[] = {{48, 180, "20"}, {48, 116, "40"}, {48, 54, "60"}};
constexpr TAxisText Units[] = {{48, 192, "1"}, {48, 142, "2"}, {48, 92, "3"}, {48, 42, "4"}};
constexpr TAxisText Gliese686Numbers[] = {{48, 216, "1"}, {48, 113, "5"}};

TAxisTexts VelocityNumbers(TPlanetId planet)
{
    switch (planet) {
    case pidNone: return {};
    case pidKepler5b:
    case pidHD17156b:
    case pidHATP14b: return Hundreds;
    case pidXO3b: return Thousands;
    case pidCorot10b: return TwoHundreds;
    case pidHATP2b: return HATP2Numbers;
    case pidHD80606b: return HD80606Numbers;
    case pidCorot9b: return Tens;
    case pidProximaCenb:
    case pidGliese581c:
    case pidHD85512b: return Units;
    case pidGliese686b: return Gliese686Numbers;
    }
    return {};
}

void WriteTexts(TRaster& picture, TAxisTexts texts)
{
    for (const TAxisText& text : texts)
        picture.TextOut(text.X, text.Y, text.Text);
}

void DrawLine(TRaster& picture, int x1, int y1, int x2, int y2)
{
    picture.MoveTo(x1, y1);
    picture.LineTo(x2, y2);
}

// ---- Measurements ---------------------------------------------------------------------------

// x = nint(Time * Numerator / Divisor + PlotLeft), evaluated left to right in extended precision.
struct TColumnFactor {
    long double Numerator;
    long double Divisor;
};

TColumnFactor ColumnFactor(TPlanetId planet)
{
    switch (planet) {
    case pidNone:
    case pidKepler5b:
    case pidXO3b: return {140.0L, 1.0L};
    case pidHD17156b: return {175.0L, 9.0L};
    case pidCorot10b: return {35.0L, 1.0L};
    case pidHATP14b:
    case pidHATP2b: return {100.0L, 1.0L};
    case pidHD80606b:
    case pidCorot9b: return {35.0L, 6.0L};
    case pidProximaCenb: return {350.0L, 6.0L};
    case pidGliese581c: return {50.0L, 1.0L};
    case pidHD85512b: return {700.0L, 65.0L};
    case pidGliese686b: return {700.0L, 16.0L};
    }
    return {140.0L, 1.0L};
}

std::string VelocityCell(TPlanetId planet, double velocity, std::string_view separator)
{
    return planet == pidHD80606b ? FormatFixed(velocity, 7, 2, separator) : FormatGeneral(velocity, separator);
}

void WriteRow(TMeasurementTable& table, int row, TPlanetId planet, const TMeasurement& m,
              std::string_view separator)
{
    table.SetCell(0, row, std::to_string(row));
    table.SetCell(1, row, FormatGeneral(m.Time, separator));
    table.SetCell(2, row, VelocityCell(planet, m.Velocity, separator));
    table.SetCell(3, row, FormatGeneral(m.Error, separator));
}

} // namespace

std::string TableVelocityCell(TPlanetId planet, double velocity, std::string_view separator)
{
    return VelocityCell(planet, velocity, separator);
}

void DrawEmptyDiagram(TRaster& picture)
{
    picture.Fill(clDiagramGrey);
    picture.SetPen(clBlack, 1);
    const int right = DiagramWidth - 1;
    const int bottom = DiagramHeight - 1;
    // The frame's lines run one pixel past their corners, so every corner pixel is set.
    DrawLine(picture, 0, 0, 0, DiagramHeight);
    DrawLine(picture, right, 0, right, DiagramHeight);
    DrawLine(picture, 0, 0, DiagramWidth, 0);
    DrawLine(picture, 0, bottom, DiagramWidth, bottom);
    DrawLine(picture, PlotLeft, 0, PlotLeft, DiagramHeight);
    DrawLine(picture, PlotLeft, ZeroLineY, DiagramWidth, ZeroLineY);
    DrawTitles(picture);
}

void DrawAxes(TPlanetId selected, TRaster& picture)
{
    picture.SetPen(clBlack, 1);
    picture.SetBrush(clDiagramGrey);
    picture.SetFont(Font11pt, true);
    picture.SetFontColor(clBlack);

    const TTimeTicks time = TimeTicks(selected);
    WriteTexts(picture, time.Numbers);
    for (int i = 1; i <= time.Count; ++i) {
        const int x = PlotLeft + Round(static_cast<long double>(time.Numerator * i) / time.Divisor);
        DrawLine(picture, x, 245, x, 255);
    }

    const TVelocityTicks side = VelocityTicks(selected);
    for (int i = side.First; i <= side.Last; ++i) {
        const int y = side.Offset + Round(static_cast<long double>(side.Step * i) / side.Divisor);
        DrawLine(picture, PlotLeft, y, PlotLeft + 5, y);
        DrawLine(picture, DiagramWidth - 6, y, DiagramWidth, y);
    }

    WriteTexts(picture, VelocityNumbers(selected));
}

std::int32_t MeasurementColumn(TPlanetId planet, double time)
{
    const TColumnFactor factor = ColumnFactor(planet);
    return Round(static_cast<long double>(time) * factor.Numerator / factor.Divisor + PlotLeft);
}

// Corot-9b's factor is written 500 / 160; for a double velocity that quotient is exact in
// extended precision and equals the product with 3.125, so one scale serves every planet.
std::int32_t MeasurementRows(TPlanetId planet, double velocity)
{
    return Round(static_cast<long double>(velocity) * VerticalScale(planet));
}

TDiagram::TDiagram()
    : Image1(DiagramWidth, DiagramHeight, clDiagramGrey),
      BackgroundCopy(DiagramWidth, DiagramHeight, clDiagramGrey),
      CurveCanvas(DiagramWidth, DiagramHeight, clDiagramGrey)
{
    DrawEmptyDiagram(Image1);
    BackgroundCopy.Draw(0, 0, Image1);
    CurveCanvas.Draw(0, 0, Image1);
}

void TDiagram::RestoreBackground() { Image1.Draw(0, 0, BackgroundCopy); }

void TDiagram::DrawAxes(TPlanetId selected) { rvfit::DrawAxes(selected, Image1); }

void TDiagram::ShowDataset(TPlanetId selected, TCatalogue& catalogue, TMeasurementTable& table,
                           std::string_view decimalSeparator)
{
    DrawAxes(selected);
    catalogue.LoadDataSet(selected);
    ClearTable(table);
    if (selected == pidNone)
        return;
    for (std::int32_t i = 1; i <= catalogue.MeasurementCount; ++i) {
        const TMeasurement& m = catalogue.Measurements[static_cast<std::size_t>(i - 1)];
        const std::int32_t x = MeasurementColumn(selected, m.Time);
        const std::int32_t y = ZeroLineY - MeasurementRows(selected, m.Velocity);
        const std::int32_t e = MeasurementRows(selected, m.Error);
        Image1.SetPen(clBlue, 1);
        Image1.MoveTo(x, y + e);
        Image1.LineTo(x, y - e - 1);
        DrawMarker(x, y);
        WriteRow(table, i, selected, m, decimalSeparator);
    }
}

void TDiagram::DrawMarker(std::int32_t x, std::int32_t y)
{
    Image1.Ellipse(x - 2, y - 2, x + 3, y + 3);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            Image1.SetPixel(x + dx, y + dy, clBlue);
}

void TDiagram::ClearTable(TMeasurementTable& table)
{
    for (int row = 1; row < table.RowCount(); ++row)
        table.ClearRow(row);
    table.SetTopRow(1);
}

void TDiagram::DrawCurve(std::span<const TCurvePoint> curve)
{
    CurveCanvas.Draw(0, 0, Image1);
    CurveCanvas.SetPenColor(clCurveRed);
    if (CurvePenMode == 1)
        CurveCanvas.SetPenWidth(1);
    else if (CurvePenMode == 2)
        CurveCanvas.SetPenWidth(2);
    if (curve.empty())
        return;
    CurveCanvas.MoveTo(curve[0].X + PlotLeft, curve[0].Y);
    for (std::size_t k = 1; k < curve.size(); ++k) {
        // Only the first point of each pixel column is joined.
        if (curve[k].X != curve[k - 1].X)
            CurveCanvas.LineTo(curve[k].X + PlotLeft, curve[k].Y);
    }
}

void ShowSelection(TPlanetId planet, TCatalogue& catalogue, TOrbitState& state, TDiagram& diagram,
                   TMeasurementTable& table, std::string_view decimalSeparator)
{
    catalogue.StorePlanetValues(planet, state);
    diagram.RestoreBackground();
    diagram.ShowDataset(planet, catalogue, table, decimalSeparator);
}

} // namespace rvfit
