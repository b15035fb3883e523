#pragma once
// An off-screen drawing surface with the pixel rules of the diagram: 24-bit colours, a pen, a
// brush and a font that keep their settings between calls, and every operation clipped to the
// surface. Lines and ellipses are rasterised here, pixel by pixel, so that their end-pixel and
// bounding-box rules hold exactly on every machine; only text goes through QPainter.

#include <QImage>
#include <QRgb>
#include <QString>

namespace rvfit {

using TColor = QRgb; // 0xffRRGGBB; the alpha byte is always 0xff

inline constexpr TColor clBlack = 0xff000000;
inline constexpr TColor clWhite = 0xffffffff;
inline constexpr TColor clBlue = 0xff0000ff;          // RGB(0, 0, 255): measurements
inline constexpr TColor clDiagramGrey = 0xffeeeeee;   // RGB(238, 238, 238): diagram background
inline constexpr TColor clCurveRed = 0xffb40000;      // RGB(180, 0, 0): the model curve

// Font sizes in pixels at 96 dots per inch (pt * 96 / 72, rounded as the platform does).
inline constexpr int Font8pt = 11;
inline constexpr int Font10pt = 13;
inline constexpr int Font11pt = 15;
inline constexpr int Font12pt = 16;

class TRaster {
public:
    // A width x height surface (both > 0) filled with `fill`. Pen black, width 1; brush white;
    // font 8 pt regular, black, in the embedded sans-serif family.
    TRaster(int width, int height, TColor fill = clWhite);

    int Width() const { return Pixels.width(); }
    int Height() const { return Pixels.height(); }

    void SetPen(TColor colour, int width);
    void SetPenColor(TColor colour) { PenColour = colour | 0xff000000u; }
    void SetPenWidth(int width);
    TColor PenColor() const { return PenColour; }
    int PenWidth() const { return PenWidthPixels; }
    void SetBrush(TColor colour) { BrushColour = colour | 0xff000000u; }
    TColor BrushColor() const { return BrushColour; }
    // `pixelSize` is the em height in pixels (Font8pt ...); the typeface is the embedded one.
    void SetFont(int pixelSize, bool bold);

    // The pen position for the next LineTo.
    void MoveTo(int x, int y);
    // A line from the pen position to (x, y) that leaves out the end pixel, then moves the pen
    // there. Pen width w > 1 stamps a w x w square at every line pixel, reaching w / 2 pixels up
    // and left of it, so that a bold polyline is a clean band of even thickness.
    void LineTo(int x, int y);
    // The ellipse inscribed in the box (x1, y1)..(x2 - 1, y2 - 1): outlined one pixel wide with
    // the pen colour and filled inside with the brush. The 5 x 5 box is the disc without corners.
    void Ellipse(int x1, int y1, int x2, int y2);
    void SetPixel(int x, int y, TColor colour);
    // The colour at (x, y); the caller keeps inside the surface.
    TColor Pixel(int x, int y) const;
    // The text cell (advance width x font height) with its top-left corner at (x, y), filled
    // with the brush colour, the text drawn on it in black.
    void TextOut(int x, int y, const QString& text);
    // Black text without a cell, its baseline starting at (x, y) in the regular typeface;
    // `turned` writes it anticlockwise, reading from bottom to top. For fixed captions.
    void DrawTitle(int x, int y, const QString& text, int pixelSize, bool turned);
    // Copies `source` pixel for pixel with its top-left corner at (x, y).
    void Draw(int x, int y, const TRaster& source);
    // Fills the whole surface with one colour.
    void Fill(TColor colour);

    const QImage& Image() const { return Pixels; }

private:
    void Plot(int x, int y);
    void Stamp(int x, int y);

    QImage Pixels; // Format_RGB32
    TColor PenColour = clBlack;
    int PenWidthPixels = 1;
    TColor BrushColour = clWhite;
    int FontPixelSize = Font8pt;
    bool FontBold = false;
    int PenX = 0;
    int PenY = 0;
};

} // namespace rvfit
