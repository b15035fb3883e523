#include "raster.h"

#include "embedded_fonts.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace rvfit {

TRaster::TRaster(int width, int height, TColor fill)
    : Pixels(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32)
{
    Fill(fill);
}

void TRaster::SetPen(TColor colour, int width)
{
    SetPenColor(colour);
    SetPenWidth(width);
}

void TRaster::SetPenWidth(int width) { PenWidthPixels = std::max(width, 1); }

void TRaster::SetFont(int pixelSize, bool bold)
{
    FontPixelSize = pixelSize;
    FontBold = bold;
}

void TRaster::MoveTo(int x, int y)
{
    PenX = x;
    PenY = y;
}

// Bresenham's line from the pen position, every pixel but the last.
void TRaster::LineTo(int x, int y)
{
    const int dx = std::abs(x - PenX);
    const int dy = -std::abs(y - PenY);
    const int stepX = PenX < x ? 1 : -1;
    const int stepY = PenY < y ? 1 : -1;
    int error = dx + dy;
    int px = PenX;
    int py = PenY;
    while (px != x || py != y) {
        Stamp(px, py);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            px += stepX;
        }
        if (twice <= dx) {
            error += dx;
            py += stepY;
        }
    }
    MoveTo(x, y);
}

void TRaster::Ellipse(int x1, int y1, int x2, int y2)
{
    const int width = x2 - x1;
    const int height = y2 - y1;
    if (width <= 0 || height <= 0)
        return;
    // Pixel centres measured from the box centre, in units of the half-extent plus half a pixel:
    // a pixel is inside when it lies within the ellipse through the box's outer edges.
    const double centreX = x1 + (width - 1) / 2.0;
    const double centreY = y1 + (height - 1) / 2.0;
    const double radiusX = width / 2.0;
    const double radiusY = height / 2.0;
    const auto inside = [&](int px, int py) {
        if (px < x1 || px >= x2 || py < y1 || py >= y2)
            return false;
        const double u = (px - centreX) / radiusX;
        const double v = (py - centreY) / radiusY;
        return u * u + v * v <= 1.0;
    };
    for (int py = y1; py < y2; ++py) {
        for (int px = x1; px < x2; ++px) {
            if (!inside(px, py))
                continue;
            const bool edge = !inside(px - 1, py) || !inside(px + 1, py) || !inside(px, py - 1) ||
                              !inside(px, py + 1);
            SetPixel(px, py, edge ? PenColour : BrushColour);
        }
    }
}

void TRaster::SetPixel(int x, int y, TColor colour)
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return;
    reinterpret_cast<QRgb*>(Pixels.scanLine(y))[x] = colour | 0xff000000u;
}

TColor TRaster::Pixel(int x, int y) const { return reinterpret_cast<const QRgb*>(Pixels.constScanLine(y))[x]; }

void TRaster::TextOut(int x, int y, const QString& text)
{
    QFont font(SansFamily());
    font.setPixelSize(FontPixelSize);
    font.setBold(FontBold);
    const QFontMetrics metrics(font);
    QPainter painter(&Pixels);
    const QRect cell(x, y, metrics.horizontalAdvance(text), metrics.height());
    painter.fillRect(cell, QColor::fromRgb(BrushColour));
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(clBlack));
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
}

void TRaster::DrawTitle(int x, int y, const QString& text, int pixelSize, bool turned)
{
    QFont font(SansFamily());
    font.setPixelSize(pixelSize);
    QPainter painter(&Pixels);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(clBlack));
    painter.translate(x, y);
    if (turned)
        painter.rotate(-90);
    painter.drawText(QPoint(0, 0), text);
}

void TRaster::Draw(int x, int y, const TRaster& source)
{
    const int left = std::max(x, 0);
    const int right = std::min(x + source.Width(), Width());
    if (left >= right)
        return;
    const int top = std::max(y, 0);
    const int bottom = std::min(y + source.Height(), Height());
    const auto bytes = static_cast<std::size_t>(right - left) * sizeof(QRgb);
    for (int row = top; row < bottom; ++row) {
        const auto* from = reinterpret_cast<const QRgb*>(source.Pixels.constScanLine(row - y)) + (left - x);
        auto* to = reinterpret_cast<QRgb*>(Pixels.scanLine(row)) + left;
        std::memcpy(to, from, bytes);
    }
}

void TRaster::Fill(TColor colour) { Pixels.fill(colour | 0xff000000u); }

void TRaster::Plot(int x, int y) { SetPixel(x, y, PenColour); }

// A w x w square reaching w / 2 pixels up and left of the line pixel.
void TRaster::Stamp(int x, int y)
{
    if (PenWidthPixels == 1) {
        Plot(x, y);
        return;
    }
    const int first = -(PenWidthPixels / 2);
    for (int dy = first; dy < first + PenWidthPixels; ++dy)
        for (int dx = first; dx < first + PenWidthPixels; ++dx)
            Plot(x + dx, y + dy);
}

} // namespace rvfit
