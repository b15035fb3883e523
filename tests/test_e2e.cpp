// The real program under Xvfb, driven as a teacher would with mouse clicks (xdotool): the
// introduction page, a planet, "!!", the suggested fit, both clipboard exports (read back with
// xclip) and the data panel. Screenshots (xwd) are checked pixel by pixel against what the model
// and the data set put on the diagram, and kept in the build tree.

#include "catalogue.h"
#include "diagram.h"
#include "orbit_model.h"
#include "support/pixels.h"
#include "support/xvfb_session.h"

#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace std::chrono_literals;
using namespace rvfit::testsupport;
using rvfit::TPlanetId;

const std::filesystem::path OutputDir = RVFIT_E2E_OUTPUT;

// Window (client) coordinates of the other controls the test clicks.
constexpr QPoint Daten{752 + 16 + 48, 176 + 288 + 12};
constexpr QPoint DiagrammExport{752 + 18 + 51, 107 + 29 + 10};
constexpr QPoint OberflaecheExport{752 + 138 + 51, 107 + 29 + 10};
constexpr QPoint Ende{752 + 168 + 36, 8 + 64 + 12};
constexpr QPoint DiagramOrigin{8, 8}; // Image1's top-left corner

const QRgb DiagramGrey = qRgb(238, 238, 238);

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
        ASSERT_NO_FATAL_FAILURE(RequireTools({"Xvfb", "xdotool", "xclip", "xwd", "convert"}));
        Session = std::make_unique<TXvfbSession>(QSize(1280, 1600), 91, OutputDir);
        ASSERT_TRUE(Session->ServerStarted()) << "Xvfb did not start";
        ASSERT_TRUE(Session->StartProgram(RVFIT_PROGRAM)) << "the window did not appear";
    }

    void TearDown() override { Session.reset(); }

    std::unique_ptr<TXvfbSession> Session;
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
    const QImage introduction = Session->Screenshot("introduction");
    ASSERT_FALSE(introduction.isNull());
    ASSERT_GE(introduction.width(), 1024);
    EXPECT_EQ(introduction.pixel(12, 690) & 0xffffff, 0x414141u) << "the introduction page";
    EXPECT_EQ(introduction.pixel(3, 3) & 0xffffff, 0x595959u) << "the window's background";

    Session->Click(ZumProgramm);
    Session->Click(Kepler5b);
    Session->Click(Ausrufezeichen);
    Session->Click(Vorschlag);
    const QImage fitted = Session->Screenshot("fitted");
    ExpectCurveWhereTheModelPutsIt(fitted, rvfit::pidKepler5b);
    ExpectMarkersWhereTheDataPutsThem(fitted, rvfit::pidKepler5b);
    EXPECT_GT(CountPixels(fitted, QRect(760, 340, 249, 81), qRgb(0x5C, 0x5C, 0x5C)), 5000) << "the information card";
    EXPECT_GT(CountPixels(fitted, QRect(760, 340, 249, 81), qRgb(255, 255, 255)), 200) << "its lines";

    Session->Click(DiagrammExport);
    const QImage diagram = Session->Clipboard("export-diagram");
    ASSERT_EQ(diagram.size(), QSize(700, 500));
    EXPECT_GT(CountPixels(diagram, diagram.rect(), CurveRed), 500);
    EXPECT_GT(CountDarkPixels(diagram, QRect(4, 10, 40, 13)), 20) << "\"Rv (m/s) \" in the corner";
    EXPECT_GT(CountPixels(diagram, QRect(4, 10, 40, 13), DiagramGrey), 150);
    // Beside and below the corner label, the export holds what is on view, the title included.
    EXPECT_EQ(CountDifferences(diagram, fitted, QPoint(8 + 40, 8), QRect(0, 24, 700, 476)), 0)
        << "the export holds what is on view";
    EXPECT_EQ(CountDifferences(diagram, fitted, QPoint(8 + 40, 8), QRect(60, 0, 640, 24)), 0)
        << "the title as on view";
    // A worksheet's picture made with the companion tool is the one the class sees.
    const std::string toolPicture = std::string(RVFIT_E2E_OUTPUT) + "/rvfit-curve-kepler5b.png";
    const std::string command = "'" RVFIT_CURVE_TOOL "' --png '" + toolPicture + "' --suggest pidKepler5b >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const QImage tool = QImage(QString::fromStdString(toolPicture)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(tool.size(), diagram.size());
    EXPECT_EQ(CountDifferences(diagram, tool, QPoint(0, 0), diagram.rect()), 0) << "rvfit-curve --png differs from the export";

    Session->Click(OberflaecheExport);
    const QImage screen = Session->Clipboard("export-screen");
    EXPECT_EQ(screen.size(), QSize(1040, 740));

    Session->Click(Daten);
    const QImage data = Session->Screenshot("data-panel");
    const QRect table(8 + 168, 8 + 184, 445, 300);
    EXPECT_GT(CountPixels(data, table, qRgb(255, 255, 255)), 445 * 300 / 3) << "the table is on view";
    EXPECT_EQ(CountPixels(data, DiagramArea, CurveRed), 0) << "the panel covers the diagram";
    EXPECT_EQ(data.pixel(8 + 20, 8 + 300) & 0xffffff, 0x414141u);

    Session->Click(Ende);
    EXPECT_EQ(Session->WaitForProgramExit(10s), 0) << "\"Ende\" ends the program";
}

} // namespace
