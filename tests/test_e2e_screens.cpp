// The real program under Xvfb on the screens schools have. On 1024 x 600 the window fits the
// screen and scrolls: "zum Programm", below the screen's edge, is reached with the mouse wheel and
// a fit is made with clicks. At 2x (QT_SCALE_FACTOR=2 on 2560 x 1600) every pixel of the pictures
// and the diagram is a 2 x 2 square of one colour, while text is drawn at the screen's own
// resolution; a high-resolution screen (Xft.dpi) scales by whole factors only. The screenshots
// stay in the build tree; the README shows two of them.

#include "pictures.h"

#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;

const std::filesystem::path OutputDir = RVFIT_E2E_OUTPUT;

// Form coordinates (at 1x) of the controls the tests click.
constexpr QPoint ZumProgramm{8 + 448 + 76, 8 + 664 + 12};
constexpr QPoint Kepler5b{752 + 16 + 40, 176 + 52 + 8};
constexpr QPoint Ausrufezeichen{8 + 8 + 6, 512 + 176 + 6};
constexpr QPoint Vorschlag{752 + 128 + 60, 176 + 282 + 16};
constexpr QRect DiagramArea{8, 8, 740, 500};
constexpr QRect BelowTheTitle{8, 34, 740, 474}; // the diagram without the title label's row
constexpr QRect ParameterBox{8, 512, 740, 193};
constexpr QPoint IntroductionPageAt{16, 16}; // Image7 in Panel3

const QRgb CurveRed = qRgb(180, 0, 0);

std::string Quoted(const std::string& text) { return std::string("'").append(text).append("'"); }

std::string Output(const std::string& command)
{
    std::string result;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return result;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr)
        result += buffer;
    return result;
}

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

// A child process that is ended by its id when the owner goes.
class TChild {
public:
    explicit TChild(const std::vector<std::string>& arguments)
    {
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        if (posix_spawnp(&Pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            Pid = 0;
    }
    ~TChild()
    {
        if (Pid > 0) {
            kill(Pid, SIGTERM);
            waitpid(Pid, nullptr, 0);
        }
    }
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;
    bool Started() const { return Pid > 0; }

private:
    pid_t Pid = 0;
};

int FreeDisplayNumber()
{
    for (int number = 131; number < 400; ++number) {
        const std::string n = std::to_string(number);
        const std::filesystem::path socket = std::filesystem::path("/tmp/.X11-unix") / std::string("X").append(n);
        const std::filesystem::path lock = std::filesystem::path("/tmp") / std::string(".X").append(n).append("-lock");
        if (!std::filesystem::exists(socket) && !std::filesystem::exists(lock))
            return number;
    }
    return -1;
}

} // namespace

// What desktops set for a high-resolution screen: the X resource Xft.dpi (e2e_xft_dpi.cpp).
bool SetXftDpi(const std::string& display, int dpi);

namespace {

struct TScreen {
    QSize Size;
    int XftDpi = 0;               // 0: none set
    const char* ScaleFactor = nullptr; // QT_SCALE_FACTOR, or none
};

// Xvfb with one screen and the program on it; both end with the session.
class TSession {
public:
    explicit TSession(const TScreen& screen)
    {
        const int number = FreeDisplayNumber();
        if (number < 0)
            return;
        Display = std::string(":").append(std::to_string(number));
        const std::string geometry =
            std::to_string(screen.Size.width()).append("x").append(std::to_string(screen.Size.height())).append("x24");
        // -noreset keeps the root window's resources when the last client goes.
        Server = std::make_unique<TChild>(
            std::vector<std::string>{"Xvfb", Display, "-screen", "0", geometry, "-nolisten", "tcp", "-noreset"});
        const std::filesystem::path socket = std::filesystem::path("/tmp/.X11-unix") / std::string("X").append(std::to_string(number));
        for (auto waited = 0ms; !std::filesystem::exists(socket) && waited < 10s; waited += 50ms)
            std::this_thread::sleep_for(50ms);
        if (!std::filesystem::exists(socket))
            return;
        std::this_thread::sleep_for(200ms);
        if (screen.XftDpi > 0 && !SetXftDpi(Display, screen.XftDpi))
            return;
        setenv("DISPLAY", Display.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("LC_ALL", "de_DE.UTF-8", 1);
        setenv("LANG", "de_DE.UTF-8", 1);
        unsetenv("QT_SCREEN_SCALE_FACTORS");
        unsetenv("QT_SCALE_FACTOR_ROUNDING_POLICY");
        if (screen.ScaleFactor != nullptr)
            setenv("QT_SCALE_FACTOR", screen.ScaleFactor, 1);
        else
            unsetenv("QT_SCALE_FACTOR");
        Program = std::make_unique<TChild>(std::vector<std::string>{RVFIT_PROGRAM});
        Window = Output("timeout 20 xdotool search --sync --onlyvisible --name '^Exoplaneten ' 2>/dev/null | head -n 1");
        while (!Window.empty() && (Window.back() == '\n' || Window.back() == ' '))
            Window.pop_back();
        std::this_thread::sleep_for(700ms);
    }
    ~TSession()
    {
        Program.reset();
        Server.reset();
    }
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    bool Started() const { return !Window.empty(); }

    // `at` in window pixels.
    void Click(QPoint at) const
    {
        EXPECT_TRUE(Shell(std::string("xdotool mousemove --window ").append(Window).append(" ")
                              .append(std::to_string(at.x())).append(" ").append(std::to_string(at.y()))
                              .append(" click 1")));
        std::this_thread::sleep_for(400ms);
    }

    // Turns the mouse wheel `clicks` times over `at`: button 4 up, 5 down.
    void Wheel(QPoint at, int button, int clicks) const
    {
        EXPECT_TRUE(Shell(std::string("xdotool mousemove --window ").append(Window).append(" ")
                              .append(std::to_string(at.x())).append(" ").append(std::to_string(at.y()))
                              .append(" click --repeat ").append(std::to_string(clicks)).append(" --delay 30 ")
                              .append(std::to_string(button))));
        std::this_thread::sleep_for(400ms);
    }

    // The window's client area in device pixels; also kept as `name`.png.
    QImage Screenshot(const std::string& name) const
    {
        std::filesystem::create_directories(OutputDir);
        const std::filesystem::path file = OutputDir / std::string(name).append(".png");
        EXPECT_TRUE(Shell(std::string("xwd -silent -id ").append(Window).append(" | convert xwd:- png:").append(Quoted(file.string()))));
        return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
    }

private:
    std::string Display;
    std::string Window;
    std::unique_ptr<TChild> Server;
    std::unique_ptr<TChild> Program;
};

int CountPixels(const QImage& image, const QRect& area, QRgb colour)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff) ? 1 : 0;
    return count;
}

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

void RequireTools()
{
    for (const char* tool : {"Xvfb", "xdotool", "xwd", "convert"})
        ASSERT_TRUE(Shell(std::string("command -v ").append(tool).append(" >/dev/null"))) << tool << " is not installed";
}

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
    RequireTools();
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
    RequireTools();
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
    RequireTools();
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
