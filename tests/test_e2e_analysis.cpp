// "Auswertung" of the real program under Xvfb with a window manager (openbox), on the screens
// schools have: after the button, the five scroll bars with their readouts and the view's picture
// lie fully on the screen, the view covers none of them; on 1920 x 1080 the view stands beside the
// program and the diagram stays in sight too. The view's picture is found on the screen pixel for
// pixel, as the program core draws it.

#include "analysis_layout.h"
#include "handlers.h"
#include "layout.h"
#include "program_core.h"
#include "state_fields.h"
#include "support/control_area.h"
#include "support/xvfb_session.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace rvfit;
using namespace rvfit::testsupport;

const std::filesystem::path OutputDir = RVFIT_E2E_OUTPUT;

// Button15 "Auswertung" in the parameter box.
constexpr QPoint AuswertungButton{8 + 632 + 45, 512 + 155 + 10};

// The residuals as the program core draws them after the same clicks.
QImage ExpectedResiduals()
{
    TProgramCore program;
    program.Run(&TFormCore::FormCreate);
    program.Run(&TFormCore::Button12Click);
    program.Click("RadioButton1");
    program.Click("Button14");
    program.Click("Button7");
    program.Click("Button15");
    const TRaster& raster = *program.AnalysisPicture("ResidualImage");
    QImage image(raster.Width(), raster.Height(), QImage::Format_RGB32);
    for (int y = 0; y < raster.Height(); ++y)
        for (int x = 0; x < raster.Width(); ++x)
            image.setPixel(x, y, raster.Pixel(x, y) | 0xff000000u);
    return image;
}

// The share of `picture`'s pixels found on `screen` with its corner at `at`.
double Found(const QImage& screen, const QImage& picture, QPoint at)
{
    long same = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QPoint p = at + QPoint(x, y);
            same += screen.rect().contains(p) && (screen.pixel(p) & 0xffffff) == (picture.pixel(x, y) & 0xffffff);
        }
    return static_cast<double>(same) / (picture.width() * picture.height());
}

struct TScreenCase {
    const char* Name;
    int Width, Height;
    bool Beside;
};

class AnalysisOnScreen : public testing::TestWithParam<TScreenCase> {};

TEST_P(AnalysisOnScreen, ScrollBarsReadoutsAndThePictureInSight)
{
    ASSERT_NO_FATAL_FAILURE(RequireTools({"Xvfb", "xdotool", "xwd", "convert", "openbox"}));
    const TScreenCase& c = GetParam();
    TXvfbSession session(QSize(c.Width, c.Height), 151, OutputDir);
    ASSERT_TRUE(session.StartWindowManager("openbox"));
    ASSERT_TRUE(session.StartProgram(RVFIT_PROGRAM)) << "the window did not appear";
    session.Click(ZumProgramm);
    session.Click(Kepler5b);
    session.Click(Ausrufezeichen);
    session.Click(Vorschlag);
    session.Click(AuswertungButton);
    const QImage screen = session.ScreenShot(std::string("analysis-").append(c.Name));
    const QRect screenArea(0, 0, c.Width, c.Height);
    const QRect main = session.WindowGeometry();
    ASSERT_FALSE(main.isEmpty());
    const TAnalysisLayout view = AnalysisLayout();

    QRect analysis;
    if (c.Beside) {
        // Right of the program's area: in its window where the manager made that wide enough,
        // else a window of its own.
        analysis = QRect(main.topLeft() + QPoint(LayoutWidth + AnalysisGap, 0), QSize(view.Width, view.Height));
        if (main.width() < LayoutWidth + AnalysisGap + view.Width) {
            analysis = session.WindowGeometry("^Auswertung$");
            ASSERT_FALSE(analysis.isEmpty()) << "a window of its own";
        }
        EXPECT_GE(analysis.left(), main.left() + LayoutWidth) << "right of the program";
        const QRect diagram = AreaOf("Image1").translated(main.topLeft());
        EXPECT_TRUE(screenArea.contains(diagram)) << "the diagram in sight";
        EXPECT_FALSE(diagram.intersects(analysis));
    } else {
        analysis = AreaOf("Image1").translated(main.topLeft());
    }
    EXPECT_EQ(analysis.size(), QSize(view.Width, view.Height));
    EXPECT_TRUE(screenArea.contains(analysis)) << "the whole view on the screen";
    // The README's picture of "Auswertung" is this view as the pupil sees it on a full-HD screen.
    if (c.Beside) {
        EXPECT_TRUE(screen.copy(analysis).save(QString::fromStdString((OutputDir / "analysis-view.png").string())));
    }
    std::vector<const char*> inSight;
    for (const TScrollBarControl& bar : ScrollBarControls())
        inSight.push_back(bar.Control);
    for (const char* readout : {"Edit1", "Edit2", "Edit3", "Edit4"})
        inSight.push_back(readout);
    for (const char* name : inSight) {
        const QRect area = AreaOf(name).translated(main.topLeft());
        EXPECT_TRUE(screenArea.contains(area)) << name << " off the screen";
        EXPECT_FALSE(area.intersects(analysis)) << name << " under the view";
    }
    const QImage residuals = ExpectedResiduals();
    EXPECT_GT(Found(screen, residuals, analysis.topLeft() + QPoint(0, 32)), 0.99) << "the residuals on view";
}

INSTANTIATE_TEST_SUITE_P(
    SchoolScreens, AnalysisOnScreen,
    testing::Values(TScreenCase{"1920x1080", 1920, 1080, true}, TScreenCase{"1366x768", 1366, 768, false},
                    TScreenCase{"1280x800", 1280, 800, false}, TScreenCase{"1024x768", 1024, 768, false}),
    [](const testing::TestParamInfo<TScreenCase>& screen) { return std::string(screen.param.Name).insert(0, "Screen"); });

} // namespace
