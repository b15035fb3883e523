// Counting pixels on screenshots and exported pictures, and the diagram's colours and place that
// the window tests look for.

#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

namespace rvfit::testsupport {

inline constexpr QRgb CurveRed = qRgb(180, 0, 0);
inline constexpr QRgb MarkerBlue = qRgb(0, 0, 255);

// Image1, the diagram, in form coordinates.
inline constexpr QRect DiagramArea{8, 8, 740, 500};

// The pixels within `area` that `matches` accepts; the part of `area` outside the picture counts none.
template <class TMatch>
int CountPixelsWhere(const QImage& image, const QRect& area, TMatch matches)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += matches(image.pixel(x, y)) ? 1 : 0;
    return count;
}

inline int CountPixels(const QImage& image, const QRect& area, QRgb colour)
{
    return CountPixelsWhere(image, area, [colour](QRgb pixel) { return (pixel & 0xffffff) == (colour & 0xffffff); });
}

// The pixels dark enough to be text or a line.
inline int CountDarkPixels(const QImage& image, const QRect& area)
{
    return CountPixelsWhere(image, area, [](QRgb pixel) { return qGray(pixel) < 96; });
}

} // namespace rvfit::testsupport
