// Text on the raster: UTF-8 decoded here, glyphs from the embedded Liberation Sans rasterised by
// stb_truetype and blended over the raster with integer arithmetic. Every glyph starts on a whole
// pixel (advances rounded one by one, no kerning), so a text looks the same wherever it stands.

#include "raster.h"

#include "font_data.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace rvfit {

namespace {

constexpr char32_t ReplacementCharacter = 0xfffd;

bool IsContinuation(unsigned char byte) { return (byte & 0xc0) == 0x80; }

} // namespace

char32_t NextCodePoint(std::string_view text, std::size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    int length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    if ((lead & 0xe0) == 0xc0) {
        length = 2, value = lead & 0x1f, smallest = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3, value = lead & 0x0f, smallest = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        ++at;
        return ReplacementCharacter;
    }
    if (at + static_cast<std::size_t>(length) > text.size()) {
        ++at;
        return ReplacementCharacter;
    }
    for (int k = 1; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(text[at + static_cast<std::size_t>(k)]);
        if (!IsContinuation(byte)) {
            ++at;
            return ReplacementCharacter;
        }
        value = (value << 6) | (byte & 0x3fu);
    }
    if (value < smallest || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) {
        ++at;
        return ReplacementCharacter;
    }
    at += static_cast<std::size_t>(length);
    return value;
}

namespace {

// One face at one pixel size. Opened per call: stbtt_InitFont only reads the table directory.
class TFace {
public:
    TFace(int pixelSize, bool bold) : PixelSize(pixelSize)
    {
        const std::span<const unsigned char> data = bold ? LiberationSansBoldData() : LiberationSansRegularData();
        Valid = stbtt_InitFont(&Info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) != 0;
        if (!Valid)
            return;
        const unsigned char* head = Info.data + Info.head;
        UnitsPerEm = std::max(head[18] << 8 | head[19], 1);
        Scale = stbtt_ScaleForMappingEmToPixels(&Info, static_cast<float>(pixelSize));
        stbtt_GetFontVMetrics(&Info, &AscentUnits, &DescentUnits, nullptr);
    }

    bool IsValid() const { return Valid; }
    // Ascent and descent rounded up to whole pixels, as the text cell takes them.
    int Ascent() const { return CeilPixels(AscentUnits); }
    int Descent() const { return CeilPixels(-DescentUnits); }
    // The glyph's advance rounded to the nearest pixel (halves up), in integers.
    int Advance(int glyph) const
    {
        int advance = 0;
        stbtt_GetGlyphHMetrics(&Info, glyph, &advance, nullptr);
        return (2 * advance * PixelSize + UnitsPerEm) / (2 * UnitsPerEm);
    }
    int Glyph(char32_t codePoint) const { return stbtt_FindGlyphIndex(&Info, static_cast<int>(codePoint)); }

    // Calls sink(column, row, coverage 1..255) for every covered pixel of the text, with the
    // pen starting at column 0 and the baseline between rows -1 and 0, moved down by `shiftY`.
    template <class Sink>
    void ForEachCoverage(std::string_view utf8, float shiftY, Sink&& sink) const
    {
        std::vector<unsigned char> bitmap; // one glyph at a time
        int pen = 0;
        for (std::size_t at = 0; at < utf8.size();) {
            const int glyph = Glyph(NextCodePoint(utf8, at));
            // A code point the face lacks only advances the pen (by the missing-glyph width).
            if (glyph != 0 && stbtt_IsGlyphEmpty(&Info, glyph) == 0) {
                int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
                stbtt_GetGlyphBitmapBoxSubpixel(&Info, glyph, Scale, Scale, 0.0f, shiftY, &x0, &y0, &x1, &y1);
                const int width = x1 - x0;
                const int height = y1 - y0;
                if (width > 0 && height > 0) {
                    bitmap.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
                    stbtt_MakeGlyphBitmapSubpixel(&Info, bitmap.data(), width, height, width, Scale, Scale, 0.0f,
                                                  shiftY, glyph);
                    for (int row = 0; row < height; ++row)
                        for (int column = 0; column < width; ++column)
                            if (const int coverage = bitmap[static_cast<std::size_t>(row * width + column)]; coverage != 0)
                                sink(pen + x0 + column, y0 + row, coverage);
                }
            }
            pen += Advance(glyph);
        }
    }

    int Width(std::string_view utf8) const
    {
        int width = 0;
        for (std::size_t at = 0; at < utf8.size();)
            width += Advance(Glyph(NextCodePoint(utf8, at)));
        return width;
    }

private:
    int CeilPixels(int units) const { return (std::max(units, 0) * PixelSize + UnitsPerEm - 1) / UnitsPerEm; }

    stbtt_fontinfo Info{};
    bool Valid = false;
    int PixelSize;
    int UnitsPerEm = 2048;
    float Scale = 0.0f;
    int AscentUnits = 0;
    int DescentUnits = 0;
};

// `coverage` (0..255) of `colour` over `under`, per channel, rounded: integers only.
TColor Blend(TColor under, TColor colour, int coverage)
{
    const auto mix = [&](int below, int above) { return (below * (255 - coverage) + above * coverage + 127) / 255; };
    return Rgb(mix(RedOf(under), RedOf(colour)), mix(GreenOf(under), GreenOf(colour)), mix(BlueOf(under), BlueOf(colour)));
}

struct TInkBox {
    int Left = 1 << 30;
    int Top = 1 << 30;
    void Add(int column, int row)
    {
        Left = std::min(Left, column);
        Top = std::min(Top, row);
    }
};

// The titles' baseline, moved up from a pixel edge by 3/8 pixel (stb's shift, in pixels, down
// positive). Liberation Sans at 16 pixels: capitals 1409/2048 em = 11.008 pixels high, ascenders
// and brackets 1484 = 11.594, descenders 425 = 3.320. A title is to cover exactly 15 rows (or
// columns, turned): ascenders from the capitals' top row, the capitals down to the baseline row
// 11 rows below, descenders 3 rows further. With the baseline B pixels below the top of the
// capitals' top row that holds for 11.592 < B <= 11.68 (nothing of the ascenders may spill into
// the row above, where a 1/510 coverage already rounds to 1); 11 + 5/8 lies in it, exact in float.
// Capitals then fill their top row to 38 %, their baseline row to 62 %, and a "g" its last row to
// 94 %. TextOut keeps its baseline on a pixel edge.
constexpr float TitleShiftY = -0.375f;

} // namespace

int TRaster::TextWidth(std::string_view utf8) const
{
    const TFace face(FontPixelSize, FontBold);
    return face.IsValid() ? face.Width(utf8) : 0;
}

bool TRaster::CanDraw(std::string_view utf8) const
{
    const TFace face(FontPixelSize, FontBold);
    for (std::size_t at = 0; at < utf8.size();)
        if (face.Glyph(NextCodePoint(utf8, at)) == 0)
            return false;
    return face.IsValid();
}

int TRaster::TextHeight() const
{
    const TFace face(FontPixelSize, FontBold);
    return face.IsValid() ? face.Ascent() + face.Descent() : 0;
}

void TRaster::TextOut(int x, int y, std::string_view utf8)
{
    const TFace face(FontPixelSize, FontBold);
    if (!face.IsValid())
        return;
    FillRect(x, y, face.Width(utf8), face.Ascent() + face.Descent(), BrushColour);
    const int baseline = y + face.Ascent();
    face.ForEachCoverage(utf8, 0.0f, [&](int column, int row, int coverage) {
        const int px = x + column;
        const int py = baseline + row;
        if (px >= 0 && py >= 0 && px < W && py < H)
            SetPixel(px, py, Blend(Pixel(px, py), FontColour, coverage));
    });
}

void TRaster::DrawTitle(int x, int y, std::string_view utf8, int pixelSize, bool turned)
{
    const TFace face(std::max(pixelSize, 1), false);
    if (!face.IsValid())
        return;
    const float shiftY = TitleShiftY;
    // The top of the capitals is the top row the "H" covers; the start is the text's first ink.
    TInkBox capital;
    face.ForEachCoverage("H", shiftY, [&](int column, int row, int) { capital.Add(column, row); });
    TInkBox ink;
    face.ForEachCoverage(utf8, shiftY, [&](int column, int row, int) { ink.Add(column, row); });
    face.ForEachCoverage(utf8, shiftY, [&](int column, int row, int coverage) {
        const int along = column - ink.Left;  // 0 at the first letter's first covered pixel
        const int down = row - capital.Top;   // 0 on the capitals' top row
        const int px = turned ? x + down : x + along;
        const int py = turned ? y - along : y + down;
        if (px >= 0 && py >= 0 && px < W && py < H)
            SetPixel(px, py, Blend(Pixel(px, py), FontColour, coverage));
    });
}

} // namespace rvfit
