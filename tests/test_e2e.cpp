// The real program under Xvfb, driven as a teacher would with mouse clicks (xdotool): the
// introduction page, a planet, "!!", the suggested fit, both clipboard exports (read back with
// xclip) and the data panel. Screenshots (xwd) are checked pixel by pixel against what the model
// and the data set put on the diagram, and kept in the build tree.

#include "catalogue.h"
#include "diagram.h"
#include "orbit_model.h"

#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;
using rvfit::TPlanetId;

const std::filesystem::path OutputDir = RVFIT_E2E_OUTPUT;

// Window (client) coordinates of the controls the test clicks: parent origin + control origin
// + a point inside the control.
constexpr QPoint ZumProgramm{8 + 448 + 76, 8 + 664 + 12};
constexpr QPoint Kepler5b{752 + 16 + 40, 176 + 52 + 8};
constexpr QPoint Ausrufezeichen{8 + 8 + 6, 512 + 176 + 6};
constexpr QPoint Vorschlag{752 + 128 + 60, 176 + 282 + 16};
constexpr QPoint Daten{752 + 16 + 48, 176 + 288 + 12};
constexpr QPoint DiagrammExport{752 + 18 + 51, 107 + 29 + 10};
constexpr QPoint OberflaecheExport{752 + 138 + 51, 107 + 29 + 10};
constexpr QPoint Ende{752 + 168 + 36, 8 + 64 + 12};
constexpr QPoint DiagramOrigin{8, 8}; // Image1's top-left corner

const QRgb CurveRed = qRgb(180, 0, 0);
const QRgb MarkerBlue = qRgb(0, 0, 255);
const QRgb DiagramGrey = qRgb(238, 238, 238);

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Output of a shell command, or empty when it failed.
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
        if (Pid > 0 && !Exited) {
            kill(Pid, SIGTERM);
            waitpid(Pid, nullptr, 0);
        }
    }
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;

    bool Started() const { return Pid > 0; }
    // Waits up to `limit` for the process to end; its exit code, or -1.
    int WaitForExit(std::chrono::milliseconds limit)
    {
        for (auto waited = 0ms; waited < limit; waited += 50ms) {
            int status = 0;
            if (waitpid(Pid, &status, WNOHANG) == Pid) {
                Exited = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }

private:
    pid_t Pid = 0;
    bool Exited = false;
};

int FreeDisplayNumber()
{
    for (int number = 91; number < 400; ++number) {
        const std::string n = std::to_string(number);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + n) && !std::filesystem::exists("/tmp/.X" + n + "-lock"))
            return number;
    }
    return -1;
}

int CountPixels(const QImage& image, const QRect& area, QRgb colour)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff) ? 1 : 0;
    return count;
}

int CountDarkPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qGray(image.pixel(x, y)) < 96 ? 1 : 0;
    return count;
}

// Pixels of `area` in `picture` that differ from `screen` at `area` moved by `offset`.
int CountDifferences(const QImage& picture, const QImage& screen, QPoint offset, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += (picture.pixel(x, y) & 0xffffff) != (screen.pixel(QPoint(x, y) + offset) & 0xffffff) ? 1 : 0;
    return count;
}

class ProgramUnderXvfb : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "xdotool", "xclip", "xwd", "convert"})
            ASSERT_TRUE(Shell(std::string("command -v ") + tool + " >/dev/null")) << tool << " is not installed";
        std::filesystem::create_directories(OutputDir);
        const int number = FreeDisplayNumber();
        ASSERT_GT(number, 0);
        Display = std::string(":").append(std::to_string(number));
        Server = std::make_unique<TChild>(std::vector<std::string>{
            "Xvfb", Display, "-screen", "0", "1280x1600x24", "-nolisten", "tcp", "-noreset"});
        ASSERT_TRUE(Server->Started());
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        for (auto waited = 0ms; !std::filesystem::exists(socket) && waited < 10s; waited += 50ms)
            std::this_thread::sleep_for(50ms);
        ASSERT_TRUE(std::filesystem::exists(socket)) << "Xvfb did not start";
        setenv("DISPLAY", Display.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("LC_ALL", "de_DE.UTF-8", 1);
        setenv("LANG", "de_DE.UTF-8", 1);

        Program = std::make_unique<TChild>(std::vector<std::string>{RVFIT_PROGRAM});
        ASSERT_TRUE(Program->Started());
        Window = Output("timeout 20 xdotool search --sync --onlyvisible --name '^Exoplaneten ' 2>/dev/null | head -n 1");
        while (!Window.empty() && (Window.back() == '\n' || Window.back() == ' '))
            Window.pop_back();
        ASSERT_FALSE(Window.empty()) << "the window did not appear";
        std::this_thread::sleep_for(500ms);
    }

    void TearDown() override
    {
        Program.reset();
        Server.reset();
    }

    void Click(QPoint at) const
    {
        ASSERT_TRUE(Shell("xdotool mousemove --window " + Window + " " + std::to_string(at.x()) + " " +
                        std::to_string(at.y()) + " click 1"));
        std::this_thread::sleep_for(400ms);
    }

    // The window's client area as on the screen; also kept as `name`.png.
    QImage Screenshot(const std::string& name) const
    {
        const std::filesystem::path file = OutputDir / (name + ".png");
        EXPECT_TRUE(Shell("xwd -silent -id " + Window + " | convert xwd:- png:" + Quoted(file.string())));
        return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
    }

    // The clipboard's picture, read back through another X client.
    QImage Clipboard(const std::string& name) const
    {
        const std::filesystem::path file = OutputDir / (name + ".png");
        EXPECT_TRUE(Shell("timeout 10 xclip -selection clipboard -t image/png -o > " + Quoted(file.string())));
        return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
    }

    std::string Display;
    std::string Window;
    std::unique_ptr<TChild> Server;
    std::unique_ptr<TChild> Program;
};

// The model's curve for the planet's suggestion, as the window computes it.
std::unique_ptr<rvfit::TOrbitModel> SuggestedCurve(TPlanetId planet)
{
    auto model = std::make_unique<rvfit::TOrbitModel>(",");
    rvfit::TCatalogue catalogue;
    catalogue.SelectPlanet(planet, model->OrbitState);
    model->Recompute(rvfit::FitSuggestions(planet).Positions(), planet, catalogue.ValidMeasurements());
    return model;
}

void ExpectCurveWhereTheModelPutsIt(const QImage& screen, TPlanetId planet)
{
    const auto model = SuggestedCurve(planet);
    const auto curve = model->Curve();
    int checked = 0;
    int red = 0;
    for (std::size_t k = 1; k + 1 < curve.size(); ++k) {
        const int column = curve[k].X + rvfit::PlotLeft;
        // Points that start a column begin a segment; the title's corner is left out.
        if (curve[k].X == curve[k - 1].X || column < 41 || column > 737 || curve[k].Y < 40 || curve[k].Y > 498)
            continue;
        ++checked;
        red += (screen.pixel(DiagramOrigin + QPoint(column, curve[k].Y)) & 0xffffff) == (CurveRed & 0xffffff) ? 1 : 0;
    }
    EXPECT_GT(checked, 300);
    EXPECT_EQ(red, checked) << "curve pixels missing from the screen";
}

void ExpectMarkersWhereTheDataPutsThem(const QImage& screen, TPlanetId planet)
{
    rvfit::TCatalogue catalogue;
    rvfit::TOrbitState state;
    catalogue.SelectPlanet(planet, state);
    for (const rvfit::TMeasurement& m : catalogue.ValidMeasurements()) {
        const QPoint centre = DiagramOrigin + QPoint(rvfit::MeasurementColumn(planet, m.Time),
                                                     rvfit::ZeroLineY - rvfit::MeasurementRows(planet, m.Velocity));
        // The curve may cross the marker's solid centre; most of it stays blue.
        EXPECT_GE(CountPixels(screen, QRect(centre - QPoint(1, 1), QSize(3, 3)), MarkerBlue), 5)
            << "marker at " << centre.x() << ", " << centre.y();
    }
}

TEST_F(ProgramUnderXvfb, TeacherFitsKepler5bAndExportsTheDiagram)
{
    const QImage introduction = Screenshot("introduction");
    ASSERT_FALSE(introduction.isNull());
    ASSERT_GE(introduction.width(), 1024);
    EXPECT_EQ(introduction.pixel(12, 690) & 0xffffff, 0x414141u) << "the introduction page";
    EXPECT_EQ(introduction.pixel(3, 3) & 0xffffff, 0x595959u) << "the window's background";

    Click(ZumProgramm);
    Click(Kepler5b);
    Click(Ausrufezeichen);
    Click(Vorschlag);
    const QImage fitted = Screenshot("fitted");
    ExpectCurveWhereTheModelPutsIt(fitted, rvfit::pidKepler5b);
    ExpectMarkersWhereTheDataPutsThem(fitted, rvfit::pidKepler5b);
    EXPECT_GT(CountPixels(fitted, QRect(760, 340, 249, 81), qRgb(0x5C, 0x5C, 0x5C)), 5000) << "the information card";
    EXPECT_GT(CountPixels(fitted, QRect(760, 340, 249, 81), qRgb(255, 255, 255)), 200) << "its lines";

    Click(DiagrammExport);
    const QImage diagram = Clipboard("export-diagram");
    ASSERT_EQ(diagram.size(), QSize(700, 500));
    EXPECT_GT(CountPixels(diagram, diagram.rect(), CurveRed), 500);
    EXPECT_GT(CountDarkPixels(diagram, QRect(4, 10, 40, 13)), 20) << "\"Rv (m/s) \" in the corner";
    EXPECT_GT(CountPixels(diagram, QRect(4, 10, 40, 13), DiagramGrey), 150);
    EXPECT_EQ(CountDifferences(diagram, fitted, QPoint(8 + 40, 8), QRect(100, 100, 600, 400)), 0)
        << "the export holds what is on view";

    Click(OberflaecheExport);
    const QImage screen = Clipboard("export-screen");
    EXPECT_EQ(screen.size(), QSize(1040, 740));

    Click(Daten);
    const QImage data = Screenshot("data-panel");
    const QRect table(8 + 168, 8 + 184, 445, 300);
    EXPECT_GT(CountPixels(data, table, qRgb(255, 255, 255)), 445 * 300 / 3) << "the table is on view";
    EXPECT_EQ(CountPixels(data, QRect(8, 8, 740, 500), CurveRed), 0) << "the panel covers the diagram";
    EXPECT_EQ(data.pixel(8 + 20, 8 + 300) & 0xffffff, 0x414141u);

    Click(Ende);
    EXPECT_EQ(Program->WaitForExit(10s), 0) << "\"Ende\" ends the program";
}

} // namespace
