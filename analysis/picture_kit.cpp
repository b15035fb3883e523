#include "picture_kit.h"

#include "number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace rvfit {

int TAxisMap::Pixel(double value) const
{
    const double t = (value - Value0) / (Value1 - Value0);
    return Pixel0 + Round(static_cast<long double>(t * (Pixel1 - Pixel0)));
}

double TAxisMap::Value(int pixel) const
{
    return Value0 + (Value1 - Value0) * (pixel - Pixel0) / static_cast<double>(Pixel1 - Pixel0);
}

double NiceStep(double span, int maxTicks)
{
    if (!(span > 0))
        return 1;
    const double raw = span / std::max(maxTicks, 1);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= raw * (1 - 1e-12))
            return factor * power;
    return 10 * power;
}

double NiceCeiling(double value)
{
    const double step = NiceStep(value, 5);
    return std::max(step, std::ceil(value / step * (1 - 1e-12)) * step);
}

void Clear(TRaster& picture) { picture.Fill(clDiagramGrey); }

void Line(TRaster& picture, int x0, int y0, int x1, int y1, TColor colour, int width)
{
    picture.SetPen(colour, width);
    picture.MoveTo(x0, y0);
    picture.LineTo(x1, y1);
    picture.SetPixel(x1, y1, colour); // LineTo leaves out the end pixel
}

void Frame(TRaster& picture, int left, int top, int right, int bottom)
{
    Line(picture, left, top, right, top, clBlack);
    Line(picture, right, top, right, bottom, clBlack);
    Line(picture, right, bottom, left, bottom, clBlack);
    Line(picture, left, bottom, left, top, clBlack);
}

void DashedLine(TRaster& picture, int x0, int y0, int x1, int y1, TColor colour)
{
    const int length = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= length; ++i)
        if (i % 8 < 4) {
            const int x = length == 0 ? x0 : x0 + (x1 - x0) * i / length;
            const int y = length == 0 ? y0 : y0 + (y1 - y0) * i / length;
            if (x >= 0 && y >= 0 && x < picture.Width() && y < picture.Height())
                picture.SetPixel(x, y, colour);
        }
}

void Disc(TRaster& picture, int x, int y, int radius, TColor outline, TColor fill)
{
    picture.SetPen(outline, 1);
    picture.SetBrush(fill);
    picture.Ellipse(x - radius, y - radius, x + radius + 1, y + radius + 1);
}

void Label(TRaster& picture, int x, int y, std::string_view text, TAlign align, TColor colour)
{
    picture.SetFont(Font8pt, false);
    picture.SetFontColor(colour);
    picture.SetBrush(clDiagramGrey);
    const int width = picture.TextWidth(text);
    const int left = align == TAlign::Left ? x : align == TAlign::Centre ? x - width / 2 : x - width;
    picture.TextOut(left, y, text);
}

void LabelMiddle(TRaster& picture, int x, int y, std::string_view text, TAlign align, TColor colour)
{
    picture.SetFont(Font8pt, false);
    Label(picture, x, y - picture.TextHeight() / 2, text, align, colour);
}

std::string FormatTick(double value, double step, std::string_view separator)
{
    const int digits = std::clamp(static_cast<int>(-std::floor(std::log10(step) + 1e-9)), 0, 6);
    return FormatFixed(value, 15, digits, separator);
}

} // namespace rvfit
