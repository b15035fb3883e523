// The diagram's pixels: raster rules, the empty picture, the per-planet axes, the measurements
// with their table rows, and the curve overlay.

#include "diagram.h"

#include "curve_picture.h"
#include "form_core.h"

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace rvfit;

namespace {

constexpr TColor Grey = clDiagramGrey;

// The pixels of `colour` in a rectangle, as "x,y" strings, for readable failures.
std::set<std::pair<int, int>> PixelsOf(const TRaster& raster, TColor colour, int left, int top, int right, int bottom)
{
    std::set<std::pair<int, int>> found;
    for (int y = std::max(top, 0); y <= std::min(bottom, raster.Height() - 1); ++y)
        for (int x = std::max(left, 0); x <= std::min(right, raster.Width() - 1); ++x)
            if (raster.Pixel(x, y) == colour)
                found.insert({x, y});
    return found;
}

// Qt's grey value, (11 r + 16 g + 5 b) / 32, below the middle.
bool IsDark(TColor colour) { return (RedOf(colour) * 11 + GreenOf(colour) * 16 + BlueOf(colour) * 5) / 32 < 128; }

struct TBox {
    int Left = 1 << 20;
    int Top = 1 << 20;
    int Right = -1;
    int Bottom = -1;
};

// Bounding box of the dark (text) pixels in a rectangle.
TBox DarkBox(const TRaster& raster, int left, int top, int right, int bottom)
{
    TBox box;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (IsDark(raster.Pixel(x, y))) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x);
                box.Bottom = std::max(box.Bottom, y);
            }
    return box;
}

// ---- Raster ---------------------------------------------------------------------------------

TEST(RasterTest, LinesLeaveOutTheirEndPixel)
{
    TRaster raster(20, 20, clWhite);
    raster.MoveTo(2, 5);
    raster.LineTo(6, 5);
    raster.MoveTo(10, 2);
    raster.LineTo(10, 6);
    const std::set<std::pair<int, int>> expected = {{2, 5}, {3, 5}, {4, 5}, {5, 5},
                                                    {10, 2}, {10, 3}, {10, 4}, {10, 5}};
    EXPECT_EQ(PixelsOf(raster, clBlack, 0, 0, 19, 19), expected);

    // A line to its own start draws nothing; a one-step line draws its start only.
    TRaster dot(5, 5, clWhite);
    dot.MoveTo(2, 2);
    dot.LineTo(2, 2);
    EXPECT_TRUE(PixelsOf(dot, clBlack, 0, 0, 4, 4).empty());
    dot.LineTo(2, 1);
    EXPECT_EQ(PixelsOf(dot, clBlack, 0, 0, 4, 4), (std::set<std::pair<int, int>>{{2, 2}}));
}

TEST(RasterTest, DiagonalLineIsOnePixelPerStep)
{
    TRaster raster(10, 10, clWhite);
    raster.MoveTo(1, 1);
    raster.LineTo(5, 5);
    EXPECT_EQ(PixelsOf(raster, clBlack, 0, 0, 9, 9),
              (std::set<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}, {4, 4}}));
}

TEST(RasterTest, FiveByFiveEllipseIsADiscWithoutCorners)
{
    TRaster raster(9, 9, clWhite);
    raster.SetPen(clBlue, 1);
    raster.SetBrush(Grey);
    raster.Ellipse(2, 2, 7, 7); // the box (2, 2) .. (6, 6)
    const char* expected[] = {
        ".........", ".........", "...BBB...", "..BgggB..", "..BgggB..",
        "..BgggB..", "...BBB...", ".........", ".........",
    };
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const char want = expected[y][x];
            const TColor colour = want == 'B' ? clBlue : want == 'g' ? Grey : clWhite;
            EXPECT_EQ(raster.Pixel(x, y), colour) << "at " << x << "," << y;
        }
}

TEST(RasterTest, EverythingIsClippedAtEveryEdge)
{
    TRaster raster(10, 8, clWhite);
    // Lines running out over each edge, and an ellipse over a corner: no crash, only the
    // pixels inside are set.
    raster.MoveTo(-5, 3);
    raster.LineTo(15, 3);
    raster.MoveTo(4, -5);
    raster.LineTo(4, 20);
    raster.Ellipse(-2, -2, 3, 3);
    raster.SetPixel(-1, 0, clBlack);
    raster.SetPixel(10, 0, clBlack);
    raster.SetPixel(0, 8, clBlack);
    const auto black = PixelsOf(raster, clBlack, 0, 0, 9, 7);
    for (int x = 0; x < 10; ++x)
        EXPECT_TRUE(black.count({x, 3})) << x;
    for (int y = 0; y < 8; ++y)
        EXPECT_TRUE(black.count({4, y})) << y;
    EXPECT_EQ(raster.Pixel(0, 2), clBlack); // the ellipse's outline, the rest of it clipped
    EXPECT_EQ(raster.Pixel(2, 0), clBlack);

    // Drawing one surface onto another, partly outside on each side.
    TRaster source(4, 4, clBlue);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-2, -2}, {8, 6}, {-2, 6}, {8, -2}}) {
        TRaster target(10, 8, clWhite);
        target.Draw(x, y, source);
        EXPECT_EQ(PixelsOf(target, clBlue, 0, 0, 9, 7).size(), 4u) << x << "," << y;
    }
}

TEST(RasterTest, BoldPenIsAnEvenTwoPixelBand)
{
    TRaster raster(20, 20, clWhite);
    raster.SetPen(clCurveRed, 2);
    raster.MoveTo(5, 10);
    raster.LineTo(10, 10);
    raster.LineTo(10, 15);
    std::set<std::pair<int, int>> expected;
    for (int x = 4; x <= 9; ++x)
        expected.insert({x, 9}), expected.insert({x, 10});
    for (int y = 9; y <= 14; ++y)
        expected.insert({9, y}), expected.insert({10, y});
    EXPECT_EQ(PixelsOf(raster, clCurveRed, 0, 0, 19, 19), expected);
}

// ---- Text -----------------------------------------------------------------------------------

// Text is ink where it changed the surface: any pixel that differs from what lay beneath, however
// faint its coverage.
TBox InkBox(const TRaster& raster, TColor background, int left, int top, int right, int bottom)
{
    TBox box;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (raster.Pixel(x, y) != background) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x);
                box.Bottom = std::max(box.Bottom, y);
            }
    return box;
}

TEST(RasterTextTest, CellIsOpaqueOnTheBrushExactlyTextWidthByTextHeight)
{
    TRaster raster(80, 40, clWhite);
    raster.SetBrush(clBlue);
    raster.SetFont(Font11pt, true);
    const int width = raster.TextWidth("100");
    const int height = raster.TextHeight();
    // Liberation Sans Bold at 15 pixels: three digits of 1139/2048 em (8.34 -> 8 pixels each);
    // ascent 1854 and descent 434 units rounded up, 14 + 4.
    EXPECT_EQ(width, 24);
    EXPECT_EQ(height, 18);
    raster.TextOut(10, 5, "100");
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) {
            const bool inCell = x >= 10 && x < 10 + width && y >= 5 && y < 5 + height;
            if (!inCell)
                EXPECT_EQ(raster.Pixel(x, y), clWhite) << x << "," << y;
            else // between the blue brush and black text
                EXPECT_EQ(RedOf(raster.Pixel(x, y)) + GreenOf(raster.Pixel(x, y)), 0) << x << "," << y;
        }
    EXPECT_EQ(raster.Pixel(10, 5), clBlue);
    EXPECT_EQ(raster.Pixel(10 + width - 1, 5 + height - 1), clBlue);
    // The digits stand on the baseline 14 rows down; only the round 0 dips 0.15 pixel below it.
    const TBox ink = InkBox(raster, clBlue, 10, 5, 10 + width - 1, 5 + height - 1);
    EXPECT_GE(ink.Top, 5);
    EXPECT_EQ(ink.Bottom, 5 + 14);
    TRaster ones(40, 30, clWhite);
    ones.SetFont(Font11pt, true);
    ones.TextOut(0, 0, "11");
    EXPECT_EQ(InkBox(ones, clWhite, 0, 0, 39, 29).Bottom, 13);
}

TEST(RasterTextTest, WidthIsTheSumOfTheAdvancesAndTextIsClipped)
{
    TRaster raster(30, 12, clWhite);
    raster.SetFont(Font8pt, false);
    EXPECT_EQ(raster.TextWidth("1000"), raster.TextWidth("1") + 3 * raster.TextWidth("0"));
    EXPECT_EQ(raster.TextWidth("AV"), raster.TextWidth("A") + raster.TextWidth("V")) << "no kerning";
    EXPECT_EQ(raster.TextWidth(""), 0);
    raster.SetBrush(Grey);
    EXPECT_EQ(raster.TextHeight(), 13); // 9.96 + 2.33 pixels, each rounded up
    raster.TextOut(-5, -3, "Radialgeschwindigkeit"); // runs out over the top, left and right
    raster.TextOut(25, 8, "m/s");                    // and over the bottom right corner
    EXPECT_NE(raster.Pixel(0, 9), clWhite);
    EXPECT_EQ(raster.Pixel(0, 10), clWhite) << "the cell ends 13 rows below -3";
    EXPECT_NE(raster.Pixel(29, 11), clWhite);
}

TEST(RasterTextTest, TextTakesTheFontColourOverTheBrush)
{
    TRaster raster(60, 30, clWhite);
    raster.SetBrush(clDiagramGrey);
    raster.SetFont(Font11pt, true);
    raster.SetFontColor(clCurveRed);
    raster.TextOut(2, 2, "100");
    // Fully covered pixels take the font colour exactly; edge pixels lie between it and the brush.
    const auto full = PixelsOf(raster, clCurveRed, 0, 0, 59, 29);
    EXPECT_GT(full.size(), 20u);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            const TColor c = raster.Pixel(x, y);
            if (c == clWhite || c == clDiagramGrey)
                continue;
            EXPECT_LE(GreenOf(c), 238) << x << "," << y;
            EXPECT_EQ(GreenOf(c), BlueOf(c)) << x << "," << y;
            EXPECT_GE(RedOf(c), 180) << x << "," << y;
        }
    EXPECT_TRUE(PixelsOf(raster, clBlack, 0, 0, 59, 29).empty());
}

// UTF-8 as the window's texts need it: umlauts, sharp s, micro and superscript two; a character
// the face lacks (the sun sign) takes its place but draws nothing, as does a malformed byte.
TEST(RasterTextTest, Utf8LettersAreDrawnAndMissingOnesOnlyAdvance)
{
    const auto draw = [](std::string_view text) {
        TRaster raster(40, 24, clWhite);
        raster.SetFont(Font11pt, false);
        raster.TextOut(2, 2, text);
        return raster;
    };
    const TRaster a = draw("A");
    const TRaster umlaut = draw("\xc3\x84"); // Ä
    const TBox plain = InkBox(a, clWhite, 0, 0, 39, 23);
    const TBox dotted = InkBox(umlaut, clWhite, 0, 0, 39, 23);
    EXPECT_LT(dotted.Top, plain.Top) << "the dots above the A";
    EXPECT_EQ(dotted.Bottom, plain.Bottom);
    for (const char* text : {"\xc3\xa4", "\xc3\xb6", "\xc3\xbc", "\xc3\x9f", "\xc2\xb5", "\xc2\xb2"}) {
        const TRaster drawn = draw(text);
        EXPECT_NE(InkBox(drawn, clWhite, 0, 0, 39, 23).Right, -1) << text;
        EXPECT_GT(drawn.TextWidth(text), 0) << text;
    }
    EXPECT_EQ(draw("\xc3\x9f").TextWidth("\xc3\x9f"), 9); // ß: 1251/2048 em, 9.16 at 15 pixels

    const TRaster sun = draw("\xe2\x98\x89");
    EXPECT_EQ(sun.TextWidth("\xe2\x98\x89"), 11); // the missing-glyph advance, 1536/2048 em
    EXPECT_EQ(InkBox(sun, clWhite, 0, 0, 39, 23).Right, -1) << "no box for a missing glyph";
    EXPECT_EQ(sun.TextWidth("A\xe2\x98\x89" "A"), 2 * sun.TextWidth("A") + 11);
    EXPECT_EQ(sun.TextWidth("\xff"), 11) << "a malformed byte stands for one missing character";
    EXPECT_EQ(sun.TextWidth("\xc3"), 11) << "a sequence cut short";
}

// ---- The empty picture and the axes ---------------------------------------------------------

TEST(EmptyDiagramTest, FrameAxisZeroLineAndTitles)
{
    TRaster picture(DiagramWidth, DiagramHeight);
    DrawEmptyDiagram(picture);
    for (int y = 0; y < DiagramHeight; ++y) {
        EXPECT_EQ(picture.Pixel(0, y), clBlack) << y;
        EXPECT_EQ(picture.Pixel(739, y), clBlack) << y;
        EXPECT_EQ(picture.Pixel(PlotLeft, y), clBlack) << y;
    }
    for (int x = 0; x < DiagramWidth; ++x) {
        EXPECT_EQ(picture.Pixel(x, 0), clBlack) << x;
        EXPECT_EQ(picture.Pixel(x, 499), clBlack) << x;
    }
    for (int x = PlotLeft; x < DiagramWidth; ++x)
        EXPECT_EQ(picture.Pixel(x, ZeroLineY), clBlack) << x;
    EXPECT_EQ(picture.Pixel(39, ZeroLineY), Grey); // the zero line starts at the axis
    EXPECT_EQ(picture.Pixel(300, 100), Grey);
    EXPECT_EQ(picture.Pixel(300, 251), Grey);

}

// Where the titles stand, with no tolerance. A title covers a row (or column) where one of its
// pixels differs from the background, however faint. Capitals are 11.008 pixels high at 16
// pixels, so their top row is only partly covered (see TitleShiftY in raster_text.cpp).
TEST(EmptyDiagramTest, TitlesCoverExactlyTheirRowsAndColumns)
{
    TRaster picture(DiagramWidth, DiagramHeight);
    DrawEmptyDiagram(picture);

    // "Zeit / Tage" from column 644: ascenders and capitals from row 262, the capitals' baseline
    // row 273, the "g" down to 276.
    const TBox time = InkBox(picture, Grey, 600, 251, 738, 300);
    EXPECT_EQ(time.Left, 644);
    EXPECT_EQ(time.Top, 262);
    EXPECT_EQ(time.Bottom, 276);
    EXPECT_EQ(time.Right, 719); // where the font ends it
    const TBox z = InkBox(picture, Grey, 644, 251, 653, 300); // the "Z", 10 columns wide
    EXPECT_EQ(z.Top, 262);
    EXPECT_EQ(z.Bottom, 273);
    EXPECT_EQ(z.Right, 653);

    // "Radialgeschwindigkeit ( m/s )" turned, bottom to top: capitals' tops on column 14, their
    // baseline column 25, descenders to 28; the "R" starts at row 334.
    const TBox velocity = InkBox(picture, Grey, 1, 1, 39, 498);
    EXPECT_EQ(velocity.Left, 14);
    EXPECT_EQ(velocity.Right, 28);
    EXPECT_EQ(velocity.Bottom, 334);
    EXPECT_EQ(velocity.Top, 127); // where the font ends it: the closing bracket
    const TBox r = InkBox(picture, Grey, 1, 325, 39, 334); // the "R", 10 rows high
    EXPECT_EQ(r.Left, 14);
    EXPECT_EQ(r.Right, 25);
    EXPECT_EQ(r.Top, 325);
}

struct TAxesCase {
    TPlanetId Planet;
    std::vector<int> TickColumns;  // inside the picture
    std::vector<int> SideTickRows; // inside the picture
};

std::vector<int> Steps(int first, int last, int step)
{
    std::vector<int> values;
    for (int v = first; v <= last; v += step)
        values.push_back(v);
    return values;
}

const std::vector<int> DefaultSideRows = {31, 62, 94, 125, 156, 188, 219, 250, 281, 312, 344, 375, 406, 438, 469};

class AxesTest : public testing::TestWithParam<TAxesCase> {};

TEST_P(AxesTest, TicksStandWhereTheTablesPutThem)
{
    const TAxesCase& c = GetParam();
    TRaster picture(DiagramWidth, DiagramHeight);
    DrawEmptyDiagram(picture);
    DrawAxes(c.Planet, picture);

    // Time ticks: rows 245..254 black, row 255 background; no other column of row 246 is.
    std::vector<int> columns;
    for (int x = PlotLeft + 1; x < DiagramWidth - 1; ++x)
        if (picture.Pixel(x, 246) == clBlack)
            columns.push_back(x);
    EXPECT_EQ(columns, c.TickColumns);
    for (int x : c.TickColumns) {
        for (int y = 245; y <= 254; ++y)
            EXPECT_EQ(picture.Pixel(x, y), clBlack) << x << "," << y;
        EXPECT_EQ(picture.Pixel(x, 255), Grey) << x;
        EXPECT_EQ(picture.Pixel(x, 244), Grey) << x;
    }

    // Side ticks: columns 40..44 and 734..739; 45 and 733 stay background.
    std::vector<int> left;
    std::vector<int> right;
    for (int y = 1; y < DiagramHeight - 1; ++y) {
        if (picture.Pixel(44, y) == clBlack)
            left.push_back(y);
        if (picture.Pixel(734, y) == clBlack)
            right.push_back(y);
    }
    EXPECT_EQ(left, c.SideTickRows);
    EXPECT_EQ(right, c.SideTickRows);
    for (int y : c.SideTickRows) {
        EXPECT_EQ(picture.Pixel(41, y), clBlack) << y;
        if (y != ZeroLineY) {
            EXPECT_EQ(picture.Pixel(45, y), Grey) << y;
            EXPECT_EQ(picture.Pixel(733, y), Grey) << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Planets, AxesTest,
    testing::Values(TAxesCase{pidNone, {180, 320, 460, 600}, DefaultSideRows},
                    TAxesCase{pidCorot10b, Steps(75, 705, 35), DefaultSideRows},
                    TAxesCase{pidGliese581c, Steps(90, 640, 50), Steps(50, 450, 50)},
                    TAxesCase{pidHD80606b, {98, 157, 215, 273, 332, 390, 448, 507, 565, 623, 682}, DefaultSideRows},
                    TAxesCase{pidHD85512b, {148, 255, 363, 471, 578, 686}, Steps(50, 450, 50)},
                    TAxesCase{pidGliese686b,
                              {84, 128, 171, 215, 259, 302, 346, 390, 434, 478, 521, 565, 609, 652, 696},
                              Steps(16, 484, 26)}),
    [](const testing::TestParamInfo<TAxesCase>& param) { return std::string(PlanetIdName(param.param.Planet)); });

TEST(AxesTest, NumbersStandInTheirCellsAndNoneForKeineDaten)
{
    // Dark text pixels inside the cell from the given corner; the area is background otherwise.
    struct TNumber {
        TPlanetId Planet;
        int X;
        int Y;
    };
    for (const TNumber& n : {TNumber{pidKepler5b, 48, 180}, TNumber{pidKepler5b, 176, 256},
                             TNumber{pidHATP2b, 52, 429}, TNumber{pidGliese686b, 48, 113},
                             TNumber{pidHD85512b, 570, 256}}) {
        TRaster picture(DiagramWidth, DiagramHeight);
        DrawEmptyDiagram(picture);
        DrawAxes(n.Planet, picture);
        // From just past the side ticks and the time ticks' last row.
        const TBox box = DarkBox(picture, n.X - 3, n.Y - 1, n.X + 40, n.Y + 20);
        EXPECT_GE(box.Left, n.X) << PlanetIdName(n.Planet) << " " << n.X << "," << n.Y;
        EXPECT_GE(box.Top, n.Y) << PlanetIdName(n.Planet) << " " << n.X << "," << n.Y;
        EXPECT_LE(box.Bottom, n.Y + Font11pt + 4) << PlanetIdName(n.Planet);
    }
    TRaster none(DiagramWidth, DiagramHeight);
    DrawEmptyDiagram(none);
    DrawAxes(pidNone, none);
    const TBox numbers = DarkBox(none, 46, 1, 120, 240);
    EXPECT_EQ(numbers.Right, -1) << "no velocity numbers without data";
}

// ---- Measurements and the table -------------------------------------------------------------

// The grid's stand-in: records what the diagram writes.
class TFakeTable final : public TMeasurementTable {
public:
    explicit TFakeTable(int rows) : Rows(rows) {}
    int RowCount() const override { return Rows; }
    void ClearRow(int row) override
    {
        Cleared.push_back(row);
        for (int column = 0; column < 4; ++column)
            Cells.erase({column, row});
    }
    void SetCell(int column, int row, const std::string& text) override { Cells[{column, row}] = text; }
    void SetTopRow(int row) override { TopRow = row; }

    std::string Cell(int column, int row) const
    {
        const auto it = Cells.find({column, row});
        return it == Cells.end() ? std::string() : it->second;
    }
    int FilledRows() const
    {
        std::set<int> rows;
        for (const auto& [key, text] : Cells)
            rows.insert(key.second);
        return static_cast<int>(rows.size());
    }

    int Rows;
    int TopRow = -1;
    std::vector<int> Cleared;
    std::map<std::pair<int, int>, std::string> Cells;
};

struct TShown {
    std::unique_ptr<TDiagram> Diagram = std::make_unique<TDiagram>();
    std::unique_ptr<TCatalogue> Catalogue = std::make_unique<TCatalogue>();
    std::unique_ptr<TOrbitModel> Model = std::make_unique<TOrbitModel>(",");

    // The planet's suggested curve over its measurements.
    void DrawSuggestedCurve(TPlanetId planet)
    {
        Model->Recompute(FitSuggestions(planet).Positions(), planet, Catalogue->ValidMeasurements());
        Diagram->DrawCurve(Model->Curve());
    }
};

std::unique_ptr<TShown> Show(TPlanetId planet, TFakeTable& table)
{
    auto shown = std::make_unique<TShown>();
    ShowSelection(planet, *shown->Catalogue, shown->Model->OrbitState, *shown->Diagram, table, ",");
    return shown;
}

TEST(ShowDatasetTest, KeineDatenDrawsNoMeasurementAndEmptiesEveryRow)
{
    TFakeTable table(186);
    table.SetCell(2, 185, "old");
    const auto shown = Show(pidNone, table);
    EXPECT_TRUE(PixelsOf(shown->Diagram->Image1, clBlue, 0, 0, 739, 499).empty());
    EXPECT_EQ(table.Cleared, Steps(1, 185, 1));
    EXPECT_EQ(table.TopRow, 1);
    EXPECT_EQ(table.FilledRows(), 0);
    EXPECT_EQ(table.RowCount(), 186);
}

TEST(ShowDatasetTest, RowsTakeTheCellFormats)
{
    TFakeTable table(186); // as HD 85512 b left it
    const auto kepler = Show(pidKepler5b, table);
    EXPECT_EQ(table.Cleared, Steps(1, 185, 1));
    EXPECT_EQ(table.FilledRows(), 8);
    EXPECT_EQ(table.Cell(0, 3), "3");
    EXPECT_EQ(table.Cell(2, 3), "213,89");

    TFakeTable hd80606(9);
    const auto shown = Show(pidHD80606b, hd80606);
    EXPECT_EQ(hd80606.FilledRows(), 73);
    EXPECT_EQ(hd80606.Cell(2, 8), "2,08");
    EXPECT_EQ(hd80606.Cell(2, 38), "287,10");
    EXPECT_EQ(hd80606.Cleared, Steps(1, 8, 1));

    TFakeTable hd85512(9);
    const auto first = Show(pidHD85512b, hd85512);
    EXPECT_EQ(hd85512.Cell(1, 1), "0,338529999926699");
}

// Rounded rows and columns where the exact value is a half: ties go to the even neighbour.
TEST(ShowDatasetTest, HalvesRoundToEven)
{
    struct TTie {
        TPlanetId Planet;
        double Value;
        std::int32_t Rows;
    };
    for (const TTie& tie : {TTie{pidCorot10b, -8, -2}, TTie{pidCorot10b, 56, 18}, TTie{pidHATP2b, 372, 46},
                            TTie{pidGliese686b, 0.75, 20}, TTie{pidXO3b, 40, 2}, TTie{pidCorot10b, 24, 8}})
        EXPECT_EQ(MeasurementRows(tie.Planet, tie.Value), tie.Rows) << PlanetIdName(tie.Planet) << " " << tie.Value;

    // Column ties: times that land on a half pixel.
    EXPECT_EQ(MeasurementColumn(pidGliese686b, 2.0), 128);  // 127.5 -> 128
    EXPECT_EQ(MeasurementColumn(pidGliese686b, 6.0), 302);  // 302.5 -> 302
}

TEST(ShowDatasetTest, MarkersAndBarsSitWhereTheRecordsSay)
{
    TFakeTable table(9);
    const auto shown = Show(pidCorot10b, table);
    const TRaster& image = shown->Diagram->Image1;
    const auto& records = shown->Catalogue->Measurements;
    // Record 3: error 24 m/s -> half-length 8. The bar reaches exactly 8 rows either side.
    const TMeasurement& m = records[2];
    const int x = MeasurementColumn(pidCorot10b, m.Time);
    const int y = ZeroLineY - MeasurementRows(pidCorot10b, m.Velocity);
    EXPECT_EQ(image.Pixel(x, y - 8), clBlue);
    EXPECT_EQ(image.Pixel(x, y + 8), clBlue);
    EXPECT_NE(image.Pixel(x, y - 9), clBlue);
    EXPECT_NE(image.Pixel(x, y + 9), clBlue);
    // Record 4 sits at row 252 and record 2 at row 232.
    EXPECT_EQ(ZeroLineY - MeasurementRows(pidCorot10b, records[3].Velocity), 252);
    EXPECT_EQ(ZeroLineY - MeasurementRows(pidCorot10b, records[1].Velocity), 232);

    // HD 80606: 35 of its 73 errors round to a bar of one pixel.
    TFakeTable hd80606(9);
    const auto hd = Show(pidHD80606b, hd80606);
    const auto valid = hd->Catalogue->ValidMeasurements();
    EXPECT_EQ(std::count_if(valid.begin(), valid.end(),
                            [](const TMeasurement& r) { return MeasurementRows(pidHD80606b, r.Error) == 0; }),
              35);
}

TEST(ShowDatasetTest, MarkerIsABlueDiscOverTheBrush)
{
    TDiagram diagram;
    diagram.Image1.SetPen(clBlue, 1);
    diagram.Image1.SetBrush(Grey);
    diagram.DrawMarker(100, 100);
    std::set<std::pair<int, int>> expected;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (std::abs(dx) + std::abs(dy) < 4)
                expected.insert({100 + dx, 100 + dy});
    EXPECT_EQ(PixelsOf(diagram.Image1, clBlue, 90, 90, 110, 110), expected);
}

TEST(ShowDatasetTest, Gliese686PointAboveThePictureLeavesNoTraceButFillsItsRow)
{
    TFakeTable table(9);
    const auto shown = Show(pidGliese686b, table);
    const auto valid = shown->Catalogue->ValidMeasurements();
    const auto highest = std::max_element(valid.begin(), valid.end(), [](const TMeasurement& a, const TMeasurement& b) {
        return a.Velocity < b.Velocity;
    });
    const int row = static_cast<int>(highest - valid.begin()) + 1;
    EXPECT_EQ(ZeroLineY - MeasurementRows(pidGliese686b, highest->Velocity), -19);
    EXPECT_EQ(MeasurementRows(pidGliese686b, highest->Error), 18);
    EXPECT_EQ(table.Cell(2, row), "10,348");
    const int x = MeasurementColumn(pidGliese686b, highest->Time);
    EXPECT_NE(shown->Diagram->Image1.Pixel(x, 1), clBlue);
}

// ---- The curve ------------------------------------------------------------------------------

TEST(DrawCurveTest, OnePointDrawsNothing)
{
    TDiagram diagram;
    const TCurvePoint point{100, 100};
    diagram.DrawCurve(std::span(&point, 1));
    const auto canvas = diagram.CurveCanvas.Pixels();
    const auto picture = diagram.Image1.Pixels();
    EXPECT_TRUE(std::equal(canvas.begin(), canvas.end(), picture.begin(), picture.end()));
}

TEST(DrawCurveTest, JoinsTheFirstPointOfEachColumn)
{
    TDiagram diagram;
    // Column 10 has three points; only the first (row 100) is joined.
    const std::vector<TCurvePoint> curve = {{10, 100}, {10, 300}, {10, 400}, {11, 100}, {12, 100}};
    diagram.DrawCurve(curve);
    const auto red = PixelsOf(diagram.CurveCanvas, clCurveRed, 0, 0, 739, 499);
    EXPECT_EQ(red, (std::set<std::pair<int, int>>{{50, 100}, {51, 100}}));
}

TEST(DrawCurveTest, PenModesThinBoldAndKept)
{
    TDiagram diagram;
    const std::vector<TCurvePoint> curve = {{100, 100}, {110, 100}};
    const auto rowsAt = [&](int x) {
        std::vector<int> rows;
        for (int y = 95; y <= 105; ++y)
            if (diagram.CurveCanvas.Pixel(x, y) == clCurveRed)
                rows.push_back(y);
        return rows;
    };
    diagram.DrawCurve(curve); // mode 0: the canvas default, thin
    EXPECT_EQ(rowsAt(145), std::vector<int>{100});
    diagram.CurvePenMode = 2;
    diagram.DrawCurve(curve);
    EXPECT_EQ(rowsAt(145), (std::vector<int>{99, 100}));
    diagram.CurvePenMode = 0; // leaves the width as the last mode set it
    diagram.DrawCurve(curve);
    EXPECT_EQ(rowsAt(145), (std::vector<int>{99, 100}));
    diagram.CurvePenMode = 1;
    diagram.DrawCurve(curve);
    EXPECT_EQ(rowsAt(145), std::vector<int>{100});
}

TEST(DrawCurveTest, ModelCurveOverMeasurementsWithAWideSpan)
{
    // HD 80606 b's suggestion: 120-day span, many points per column; every occupied column of the
    // plot has red pixels, and the measurements stay under the curve's copy.
    TFakeTable table(9);
    auto shown = Show(pidHD80606b, table);
    shown->DrawSuggestedCurve(pidHD80606b);
    ASSERT_GT(shown->Model->CurvePointCount, 700);
    const TRaster& canvas = shown->Diagram->CurveCanvas;
    int columnsWithCurve = 0;
    for (int x = PlotLeft + 1; x < DiagramWidth - 1; ++x)
        columnsWithCurve += !PixelsOf(canvas, clCurveRed, x, 0, x, 499).empty();
    EXPECT_GE(columnsWithCurve, DiagramWidth - PlotLeft - 2);
    EXPECT_FALSE(PixelsOf(canvas, clBlue, 0, 0, 739, 499).empty());
}

// ---- rvfit-curve --png ----------------------------------------------------------------------

// The pixels of a PNG file as 0xffRRGGBB, row by row; empty when it cannot be read.
std::vector<TColor> ReadPng(const std::string& file)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* rgb = stbi_load(file.c_str(), &width, &height, &channels, 3);
    std::vector<TColor> pixels;
    if (rgb == nullptr)
        return pixels;
    for (int k = 0; k < width * height; ++k)
        pixels.push_back(Rgb(rgb[3 * k], rgb[3 * k + 1], rgb[3 * k + 2]));
    stbi_image_free(rgb);
    return pixels;
}

// The tool's picture is what "Diagramm" puts on the clipboard after a pupil's own steps to the
// same fit: the planet, "!!" and the suggestion.
TEST(CurvePictureTest, WritesTheDiagramExportOrFailsCleanly)
{
    const auto dir = std::filesystem::temp_directory_path() / "rvfit_test_diagram";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "kepler.png").string();
    const std::vector<std::string_view> args = {"--png", file, "--suggest", "pidKepler5b"};
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunCurveTool(args, ",", out, err, WriteCurvePicture), 0) << err.str();
    const std::vector<TColor> written = ReadPng(file);
    ASSERT_EQ(written.size(), static_cast<std::size_t>(ExportWidth * ExportHeight));

    auto form = std::make_unique<TFormCore>(",");
    form->FormCreate();
    form->Button12Click();
    form->RadioButton1Click();
    form->Button14Click();
    form->Button7Click();
    const TRaster& exported = form->Button3Click();
    const auto pixels = exported.Pixels();
    EXPECT_TRUE(std::equal(written.begin(), written.end(), pixels.begin(), pixels.end()));
    EXPECT_EQ(written[300 * ExportWidth], clBlack) << "column 0 is the axis line, not the axis title";

    const std::string unwritable = (dir / "missing" / "x.png").string();
    const std::vector<std::string_view> bad = {"--png", unwritable, "--suggest", "pidKepler5b"};
    std::ostringstream badOut;
    std::ostringstream badErr;
    EXPECT_EQ(RunCurveTool(bad, ",", badOut, badErr, WriteCurvePicture), 1);
    EXPECT_TRUE(badOut.str().empty());
    const std::string message = badErr.str();
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_FALSE(std::filesystem::exists(unwritable));

    // Without a writer the option is refused as bad input.
    std::ostringstream refusedErr;
    EXPECT_EQ(RunCurveTool(args, ",", out, refusedErr), 2);
    std::filesystem::remove_all(dir);
}

} // namespace
