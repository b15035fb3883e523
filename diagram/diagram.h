#pragma once
// The radial-velocity diagram: the empty picture, the per-planet axes, the measurements with
// their error bars and table rows, and the model curve drawn over a copy of the picture.
// Off-screen rasters only, pure C++; the program core composes Image1 and CurveCanvas into what
// the views show and keeps the table.

#include "measurement_table.h"
#include "raster.h"

#include "catalogue.h"
#include "orbit_model.h"
#include "planet_id.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace rvfit {

// The picture and the frame that maps diagram time and velocity onto it (pixels).
inline constexpr int DiagramWidth = 740;
inline constexpr int DiagramHeight = 500;
inline constexpr int PlotLeft = 40;   // column of diagram time 0: the velocity axis line
inline constexpr int PlotWidth = 700; // columns covered by the selected planet's time span
inline constexpr int ZeroLineY = 250; // row of velocity 0: the zero line

// The window paints CurveCanvas at this horizontal offset into the paint box whose left edge
// lies on picture column PlotLeft, so that canvas column c lands on picture column c.
inline constexpr int CurvePaintOffsetX = -PlotLeft;

// Frame, axis line, zero line and the two axis titles on #EEEEEE; `picture` is 740 x 500.
void DrawEmptyDiagram(TRaster& picture);

// The planet's time ticks and numbers, side ticks and velocity numbers. Leaves the pen black
// (width 1), the brush #EEEEEE and the font 11 pt bold in black. Clears nothing.
void DrawAxes(TPlanetId selected, TRaster& picture);

// Picture column of a measurement time (days) and row offset of a velocity or error (m/s) for
// the planet, with the planet's own factors in extended precision, rounded ties to even.
std::int32_t MeasurementColumn(TPlanetId planet, double time);
std::int32_t MeasurementRows(TPlanetId planet, double velocity);

class TDiagram {
public:
    // Draws the empty picture into Image1 and copies it into BackgroundCopy and CurveCanvas.
    TDiagram();

    TRaster Image1;         // the diagram as shown: empty picture, axes, measurements
    TRaster BackgroundCopy; // the empty picture, never changed
    TRaster CurveCanvas;    // a copy of Image1 with the model curve, painted by the window
    std::int32_t CurvePenMode = 0; // 0: leave the pen width, 1: thin, 2: bold; never reset

    // BackgroundCopy over Image1: wipes the previous planet's axes and measurements.
    void RestoreBackground();
    // DrawAxes on Image1.
    void DrawAxes(TPlanetId selected);
    // Axes, data set into catalogue.Measurements, table cleared, and for every record a blue
    // error bar, a marker and a table row. `selected` is the checked choice: for pidNone it draws
    // that choice's axes and loads Kepler 5b's data set, but plots nothing and fills no row.
    // Uses catalogue.MeasurementCount as the selection stored it.
    void ShowDataset(TPlanetId selected, TCatalogue& catalogue, TMeasurementTable& table,
                     std::string_view decimalSeparator);
    // A 5 x 5 disc in the current pen colour with the brush inside and a solid blue 3 x 3 centre.
    void DrawMarker(std::int32_t x, std::int32_t y);
    // Empties data rows 1 .. RowCount() - 1 and scrolls to row 1; the header row stays.
    static void ClearTable(TMeasurementTable& table);
    // Image1 onto CurveCanvas, then a dark-red polyline through the first point of every column
    // the curve reaches (point k at canvas column X + PlotLeft, row Y), pen width by CurvePenMode.
    void DrawCurve(std::span<const TCurvePoint> curve);
};

// A velocity as the measurement table's cell shows it (two decimals for HD 80606 b's data set).
std::string TableVelocityCell(TPlanetId planet, double velocity, std::string_view separator);

// A planet selection without a window: stores the planet's values into `state` and the
// catalogue, restores the empty picture and shows the data set.
void ShowSelection(TPlanetId planet, TCatalogue& catalogue, TOrbitState& state, TDiagram& diagram,
                   TMeasurementTable& table, std::string_view decimalSeparator);

} // namespace rvfit
