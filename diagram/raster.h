#pragma once
// An off-screen drawing surface with the pixel rules of the diagram: 24-bit colours, a pen, a
// brush and a font that keep their settings between calls, and every operation clipped to the
// surface. Lines, ellipses and text are rasterised here, pixel by pixel, so that the pictures are
// the same on every machine and compiler, natively and in WebAssembly. No Qt.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rvfit {

using TColor = std::uint32_t; // 0xffRRGGBB; the alpha byte is always 0xff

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

// Red, green and blue of a colour, 0..255.
constexpr int RedOf(TColor c) { return static_cast<int>((c >> 16) & 0xff); }
constexpr int GreenOf(TColor c) { return static_cast<int>((c >> 8) & 0xff); }
constexpr int BlueOf(TColor c) { return static_cast<int>(c & 0xff); }
constexpr TColor Rgb(int r, int g, int b)
{
    return 0xff000000u | (static_cast<TColor>(r & 0xff) << 16) | (static_cast<TColor>(g & 0xff) << 8) |
           static_cast<TColor>(b & 0xff);
}

class TRaster {
public:
    // A width x height surface (both > 0; smaller values count as 1) filled with `fill`. Pen
    // black, width 1; brush white; font 8 pt regular, black, in the embedded sans-serif face.
    TRaster(int width, int height, TColor fill = clWhite);

    int Width() const { return W; }
    int Height() const { return H; }

    void SetPen(TColor colour, int width);
    void SetPenColor(TColor colour) { PenColour = colour | 0xff000000u; }
    void SetPenWidth(int width);
    TColor PenColor() const { return PenColour; }
    int PenWidth() const { return PenWidthPixels; }
    void SetBrush(TColor colour) { BrushColour = colour | 0xff000000u; }
    TColor BrushColor() const { return BrushColour; }
    // `pixelSize` is the em height in pixels (Font8pt ...); the typeface is the embedded
    // Liberation Sans, regular or bold.
    void SetFont(int pixelSize, bool bold);
    void SetFontColor(TColor colour) { FontColour = colour | 0xff000000u; }
    TColor FontColor() const { return FontColour; }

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
    TColor Pixel(int x, int y) const { return Bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(W) + static_cast<std::size_t>(x)]; }
    // Fills the rectangle (x, y)..(x + width - 1, y + height - 1), clipped.
    void FillRect(int x, int y, int width, int height, TColor colour);

    // Width in pixels of a UTF-8 text in the current font (the sum of the glyph advances), and
    // the height of its text cell (ascent plus descent).
    int TextWidth(std::string_view utf8) const;
    int TextHeight() const;
    // Whether the typeface has a glyph for every character of the text (Chinese and emoji it has not).
    bool CanDraw(std::string_view utf8) const;
    // The text cell (TextWidth x TextHeight) with its top-left corner at (x, y), filled with the
    // brush colour, the text drawn on it in the font colour. `utf8` is UTF-8.
    void TextOut(int x, int y, std::string_view utf8);
    // Text in the font colour without a cell, in the regular face of `pixelSize`: horizontal
    // with the tops of its capitals on row `y` from column `x`; `turned` writes it anticlockwise,
    // reading from bottom to top, the tops of its capitals on column `x` and its first letter
    // starting at row `y`. For fixed captions.
    void DrawTitle(int x, int y, std::string_view utf8, int pixelSize, bool turned);

    // Copies `source` pixel for pixel with its top-left corner at (x, y).
    void Draw(int x, int y, const TRaster& source);
    // Copies the source rectangle (sx, sy, width, height) to (x, y), clipped on both sides.
    void DrawPart(int x, int y, const TRaster& source, int sx, int sy, int width, int height);
    // Fills the whole surface with one colour.
    void Fill(TColor colour);

    // Row-major pixels, Width() per row, each 0xffRRGGBB.
    std::span<const TColor> Pixels() const { return Bits; }

private:
    void Plot(int x, int y);
    void Stamp(int x, int y);

    int W;
    int H;
    std::vector<TColor> Bits; // sized once by the constructor, never resized
    TColor PenColour = clBlack;
    int PenWidthPixels = 1;
    TColor BrushColour = clWhite;
    TColor FontColour = clBlack;
    int FontPixelSize = Font8pt;
    bool FontBold = false;
    int PenX = 0;
    int PenY = 0;
};

// The code point of UTF-8 `text` at `at` (< text.size()), moving `at` past it; a malformed
// sequence gives U+FFFD for one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& at);

// The raster as a PNG file's bytes (8-bit RGB, no alpha), the same bytes on every platform.
std::vector<std::uint8_t> EncodePng(const TRaster& raster);

// Writes `bytes` to `path` through a temporary file beside it, renamed into place, so that a
// failure leaves nothing half-written behind. Returns an empty string, or the reason (English,
// for logs and the command-line tools).
std::string WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

} // namespace rvfit
