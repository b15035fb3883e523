// The real program under Xvfb on the screens schools have. On 1024 x 600 the window fits the
// screen and scrolls: "zum Programm", below the screen's edge, is reached with the mouse wheel and
// a fit is made with clicks. At 2x (QT_SCALE_FACTOR=2 on 2560 x 1600) every pixel of the pictures
// and the diagram is a 2 x 2 square of one colour, while text is drawn at the screen's own
// resolution; a high-resolution screen (Xft.dpi) scales by whole factors only. The screenshots
// stay in the build tree; the README shows two of them.

#include "pictures.h"
#include "support/pixels.h"
#include "support/xvfb_session.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// What desktops set for a high-resolution screen: the X resource Xft.dpi (e2e_xft_dpi.cpp).
bool SetXftDpi(const std::string& display, int dpi);

namespace {

using namespace rvfit::testsupport;

const std::filesystem::path OutputDir = RVFIT_E2E_OUTPUT;

constexpr QRect BelowTheTitle{8, 34, 740, 474}; // the diagram without the title label's row
constexpr QRect ParameterBox{8, 512, 740, 193};
constexpr QPoint IntroductionPageAt{16, 16}; // Image7 in Panel3

struct TScreen {
    QSize Size;
    int XftDpi = 0;               // 0: none set
    const char* ScaleFactor = nullptr; // QT_SCALE_FACTOR, or none
};

// Xvfb with one screen and the program on it; both end with the session.
class TSession : public TXvfbSession {
public:
    explicit TSession(const TScreen& screen) : TXvfbSession(screen.Size, 131, OutputDir)
    {
        if (ServerStarted() && (screen.XftDpi == 0 || SetXftDpi(DisplayName(), screen.XftDpi)))
            StartProgram(RVFIT_PROGRAM, screen.ScaleFactor);
    }
};

// The 2 x 2 squares within `area` (device pixels, even corner) whose four pixels differ.
int CountMixedSquares(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y + 1 <= area.bottom(); y += 2)
        for (int x = area.left(); x + 1 <= area.right(); x += 2) {
            const QRgb p = image.pixel(x, y);
            count += image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p ? 1 : 0;
        }
    return count;
}

QRect Scaled(const QRect& area, int factor) { return {area.topLeft() * factor, area.size() * factor}; }

// The middle row of the light button that lies lowest on the dark introduction page along
// column `x` (clear of the button's caption), above the window's horizontal scroll bar; -1 when
// there is none.
int LowestButtonRow(const QImage& shot, int x)
{
    const auto dark = [&](int y) { return qGray(shot.pixel(x, y)) < 100; };
    int y = shot.height() - 1;
    while (y >= 0 && !dark(y)) // the scroll bar
        --y;
    while (y >= 0 && dark(y)) // the page below the button
        --y;
    const int bottom = y;
    while (y >= 0 && qGray(shot.pixel(x, y)) > 180)
        --y;
    return bottom - y >= 10 ? (bottom + y + 1) / 2 : -1;
}

TEST(ScreensUnderXvfb, SmallScreenScrollsToEveryControl)
{
    ASSERT_NO_FATAL_FAILURE(RequireTools({"Xvfb", "xdotool", "xwd", "convert"}));
    const TSession session({QSize(1024, 600)});
    ASSERT_TRUE(session.Started()) << "the window did not appear";
    const QImage start = session.Screenshot("small-screen-start");
    ASSERT_EQ(start.size(), QSize(1024, 600)) << "the window fits the screen";

    // "zum Programm" lies below the screen's edge; the wheel brings it up.
    session.Wheel(QPoint(500, 300), 5, 10);
    const QImage scrolled = session.Screenshot("small-screen-scrolled");
    const int buttonRow = LowestButtonRow(scrolled, ZumProgramm.x() - 66);
    ASSERT_GT(buttonRow, 0) << "\"zum Programm\" is not on view";
    const QPoint offset(0, ZumProgramm.y() - buttonRow);
    EXPECT_GT(offset.y(), 0) << "the window scrolled";

    session.Click(ZumProgramm - offset);
    session.Click(Kepler5b - offset);
    session.Click(Ausrufezeichen - offset);
    session.Click(Vorschlag - offset);
    session.Wheel(QPoint(500, 300), 4, 10);
    const QImage fitted = session.Screenshot("small-screen");
    EXPECT_GT(CountPixels(fitted, DiagramArea, CurveRed), 500) << "the suggested fit is drawn";
}

TEST(ScreensUnderXvfb, DoubleScaleKeepsPixelsSquareAndTextSharp)
{
    ASSERT_NO_FATAL_FAILURE(RequireTools({"Xvfb", "xdotool", "xwd", "convert"}));
    const TSession session({QSize(2560, 1600), 0, "2"});
    ASSERT_TRUE(session.Started()) << "the window did not appear";
    const QImage introduction = session.Screenshot("scaled-2x-introduction");
    ASSERT_EQ(introduction.width(), 2 * 1098);

    // The introduction page: each of its pixels a 2 x 2 square of exactly its colour.
    const QImage page = rvfit::IntroductionPage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(page.size(), rvfit::IntroductionPageSize);
    int wrong = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QPoint at = 2 * (IntroductionPageAt + QPoint(x, y));
            const QRgb expected = page.pixel(x, y) & 0xffffff;
            for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
                wrong += (introduction.pixel(at + d) & 0xffffff) != expected ? 1 : 0;
        }
    EXPECT_EQ(wrong, 0) << "pixels of the introduction page";

    session.Click(2 * ZumProgramm);
    session.Click(2 * Kepler5b);
    session.Click(2 * Ausrufezeichen);
    session.Click(2 * Vorschlag);
    const QImage fitted = session.Screenshot("scaled-2x");
    const QRect diagram = Scaled(DiagramArea, 2);
    EXPECT_GT(CountPixels(fitted, diagram, CurveRed), 4 * 500) << "the suggested fit is drawn";
    EXPECT_EQ(CountMixedSquares(fitted, Scaled(BelowTheTitle, 2)), 0) << "the diagram's pixels are 2 x 2 squares";
    // Captions and readouts drawn at 1x and enlarged would be all squares too.
    EXPECT_GT(CountMixedSquares(fitted, Scaled(ParameterBox, 2)), 500) << "text at the screen's resolution";
}

// Desktops report a high-resolution screen through Xft.dpi: 200 % doubles the window, 150 %
// rounds down to 100 % rather than stretching the pictures by one and a half.
TEST(ScreensUnderXvfb, HighResolutionScreenScalesByWholeFactors)
{
    ASSERT_NO_FATAL_FAILURE(RequireTools({"Xvfb", "xdotool", "xwd", "convert"}));
    struct TCase {
        int Dpi;
        int Width;
    };
    for (const TCase& c : {TCase{192, 2 * 1098}, TCase{144, 1098}}) {
        SCOPED_TRACE(std::to_string(c.Dpi) + " dpi");
        const TSession session({QSize(2560, 1600), c.Dpi});
        ASSERT_TRUE(session.Started()) << "the window did not appear";
        EXPECT_EQ(session.Screenshot(std::string("dpi-").append(std::to_string(c.Dpi))).width(), c.Width);
    }
}

} // namespace
