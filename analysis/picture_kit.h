#pragma once
// Drawing helpers the analysis pictures share: a plot frame that maps values onto pixels, tick
// steps of 1, 2 or 5 times a power of ten, dashed lines and aligned labels.

#include "raster.h"

#include <string>
#include <string_view>

namespace rvfit {

inline constexpr TColor clGridGrey = Rgb(190, 190, 190);
inline constexpr TColor clStarYellow = Rgb(255, 200, 40);

// A linear map of a value range onto a pixel range; either direction.
struct TAxisMap {
    double Value0 = 0, Value1 = 1;
    int Pixel0 = 0, Pixel1 = 1;
    int Pixel(double value) const;
    double Value(int pixel) const;
};

// The smallest 1, 2 or 5 times a power of ten that cuts `span` into at most `maxTicks` parts.
double NiceStep(double span, int maxTicks);
// A nice upper end at least `value` (> 0) for a scale starting at 0.
double NiceCeiling(double value);

void Clear(TRaster& picture);
// The rectangle's outline in black, right and bottom edges inside it.
void Frame(TRaster& picture, int left, int top, int right, int bottom);
void Line(TRaster& picture, int x0, int y0, int x1, int y1, TColor colour, int width = 1);
// Every other run of four pixels of a horizontal or vertical line.
void DashedLine(TRaster& picture, int x0, int y0, int x1, int y1, TColor colour);
void Disc(TRaster& picture, int x, int y, int radius, TColor outline, TColor fill);

enum class TAlign { Left, Centre, Right };
// 8 pt text on the picture's background; `y` is the text cell's top, `x` its left, centre or right.
void Label(TRaster& picture, int x, int y, std::string_view text, TAlign align = TAlign::Left, TColor colour = clBlack);
// The label's cell placed so that its vertical middle is on row `y`.
void LabelMiddle(TRaster& picture, int x, int y, std::string_view text, TAlign align = TAlign::Left,
                 TColor colour = clBlack);

// A tick value with as many decimals as the tick step needs.
std::string FormatTick(double value, double step, std::string_view separator);

} // namespace rvfit
