#pragma once
// The pictures of the analysis view "Auswertung", drawn into rasters of fixed sizes, and a German
// text for each that lists the numbers it shows (for screen readers). Numbers are written with
// the model's decimal separator. The views only show the finished rasters and texts.

#include "mass_reading.h"
#include "orbit_geometry.h"
#include "raster.h"
#include "residuals.h"
#include "valleys.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace rvfit {

// Residuals on the diagram's time axis: picture column c is diagram column c (40..739).
inline constexpr int ResidualPictureWidth = 740;
inline constexpr int ResidualPictureHeight = 220;
// Shares of chi-squared, one bar per measurement, on the same width.
inline constexpr int SharePictureWidth = 740;
inline constexpr int SharePictureHeight = 160;
// One valley; the view shows five side by side.
inline constexpr int ValleyPictureWidth = 220;
inline constexpr int ValleyPictureHeight = 140;
inline constexpr int OrbitPictureSize = 360;
inline constexpr int MassPictureWidth = 360;
inline constexpr int MassPictureHeight = 220;

// Each Draw function fills the whole picture (made with the size above) and draws on it.

// Measured minus modelled velocity with error bars, around a zero line, scaled to fit (m/s).
void DrawResidualPicture(TRaster& picture, TPlanetId planet, const TResidualTable& residuals,
                         std::string_view separator);
std::string DescribeResidualPicture(const TResidualTable& residuals, std::string_view separator);

// Bars of the shares of chi-squared by table row; the three largest in dark red with their row numbers.
void DrawSharePicture(TRaster& picture, const TResidualTable& residuals, std::string_view separator);
std::string DescribeSharePicture(const TResidualTable& residuals, std::string_view separator);
// The line under the bars: the sum and the rows of the three largest shares (the picture's
// description lists every row's share for screen readers).
std::string LargestSharesSentence(const TResidualTable& residuals, std::string_view separator);

// Chi-squared along one scroll bar as the rise above the lower of both curves' floors (one scale
// for both): conditional in red, the others refitted in green (not for the held period), zoomed so
// that 0 to 10 fills the lower three quarters (the rest on a logarithmic scale above), ticks along
// the position, the current position (dashed) and, once complete, each range as a bar at its own
// floor + 1 with its floor as a dot at the bottom.
void DrawValleyPicture(TRaster& picture, const TValley& valley, TPlanetId planet, std::string_view separator);
// The scroll-bar position a click at column x of a valley picture means: the nearest of the
// valley's positions (the first or last beyond the plot). Needs Count > 0.
std::int32_t ValleyPositionAtPixel(const TValley& valley, int x);
std::string DescribeValleyPicture(const TValley& valley, TPlanetId planet, std::string_view separator);
// The sentences under the five valleys: which model, N and chi-squared (beside the program's own
// `programChiSquare`, Edit7) at the held period, chi-squared / (N - 4), the records counted once,
// each parameter's refitted result in school notation with its red range and, where the data
// scatter more than their errors, the scaled ranges (crossings at floor + chi-squared / (N - 4)).
std::string ValleyReadingSentence(const TValleyScan& scan, std::string_view programChiSquare,
                                  std::string_view separator);
// One parameter's result as the reading and the CSV write it: "m = (2,17 ± 0,03) Jupitermassen",
// "e < 0,20", "T = 3,546 Tage (fest: …)", "nicht bestimmbar: …", with "(skaliert ± 0,09)" where
// the reading gives scaled ranges. Needs a complete scan.
std::string ValleyResult(const TValleyScan& scan, TParameter parameter, std::string_view separator);

// The orbits seen from above: the planet's ellipse, the star's reflex ellipse to the same scale
// (and magnified in an inset when it would be too small to see), planet and star at the cursor,
// the centre of mass and the direction to Earth.
void DrawOrbitPicture(TRaster& picture, const TOrbitState& state, const TOrbitCursor& cursor,
                      std::string_view separator);
// The inset's magnification of the star's orbit: 1, 2 or 5 times a power of ten; 1 where no
// inset is needed.
long double StarOrbitMagnification(const TOrbitState& state);
std::string DescribeOrbitPicture(const TOrbitState& state, const TOrbitCursor& cursor, std::string_view separator);

// The true mass against the inclination from 90° to 10°, with the probability cos(i0) that a
// randomly oriented orbit is inclined more than i0; a transit planet's known inclination is marked.
void DrawMassPicture(TRaster& picture, const TMassReading& mass, std::string_view separator);
std::string DescribeMassPicture(const TMassReading& mass, std::string_view separator);

} // namespace rvfit
