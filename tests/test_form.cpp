// The window's behaviour without a window: start-up, the three kinds of selection, the screens
// and their buttons, the recompute, the suggestion, the curve buttons, the table, the card and
// the exports' pictures.

#include "form_core.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace rvfit;

namespace {

int CountColour(const TRaster& raster, TColor colour, int left = 0, int top = 0, int right = -1, int bottom = -1)
{
    right = right < 0 ? raster.Width() - 1 : right;
    bottom = bottom < 0 ? raster.Height() - 1 : bottom;
    int count = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            count += raster.Pixel(x, y) == colour;
    return count;
}

int CountDark(const TRaster& raster, int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const TColor c = raster.Pixel(x, y);
            count += RedOf(c) + GreenOf(c) + BlueOf(c) < 3 * 128;
        }
    return count;
}

class FormCoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        Form = std::make_unique<TFormCore>(",");
        Form->FormCreate();
    }
    // The introduction page closed with "zum Programm", as a pupil starts.
    void StartProgram() { Form->Button12Click(); }
    const TFormState& State() const { return Form->State(); }
    int CurvePixelsOnView() const { return CountColour(Form->DiagramOnView(), clCurveRed); }

    std::unique_ptr<TFormCore> Form;
};

// --- Start-up and the introduction page ----------------------------------------------------------

TEST_F(FormCoreTest, StartsOnTheIntroductionPageWithNothingComputed)
{
    EXPECT_TRUE(State().Panel3Visible);
    EXPECT_FALSE(State().Panel1Visible);
    EXPECT_FALSE(State().Panel2Visible);
    EXPECT_EQ(State().Checked, pidNone);
    EXPECT_TRUE(State().Button6Visible);
    EXPECT_FALSE(State().Button6Enabled);
    EXPECT_FALSE(State().Button10Visible);
    EXPECT_FALSE(State().Button7Enabled);
    EXPECT_EQ(State().Edit1, "");
    EXPECT_EQ(State().Edit7, "          ");
    EXPECT_EQ(State().Label9, "            ");
    EXPECT_EQ(State().Label4, "Planetenmasse");
    EXPECT_EQ(State().Edit8, "Edit8");
    EXPECT_EQ(Form->Table().RowCount(), 186);
    EXPECT_EQ(Form->Table().Cell(2, 0), "Radialgeschwindigkeit (m/s)");
    EXPECT_FALSE(State().CurveOnView);
    EXPECT_EQ(CountColour(Form->ScreenBitmap(), clWhite), ScreenCaptureWidth * ScreenCaptureHeight);
}

TEST_F(FormCoreTest, ZumProgrammComputesTheStartCurveWithoutData)
{
    StartProgram();
    EXPECT_FALSE(State().Panel3Visible);
    EXPECT_EQ(State().Edit5, "103,26");
    EXPECT_EQ(State().Edit6, "0,0549");
    EXPECT_EQ(State().Edit7, "           ") << "eleven blanks: no data, no score";
    EXPECT_TRUE(State().CurveOnView);
    EXPECT_GT(CurvePixelsOnView(), 300);
    Form->Button5Click();
    EXPECT_TRUE(State().Panel3Visible) << "Info shows the introduction again";
}

// --- Selection -----------------------------------------------------------------------------------

struct TSelectionCase {
    TPlanetId Planet;
    int RowCount;
    bool SuggestionEnabled;
    bool CardShown;
    const char* MassCaption;
    TColor MassColour;
    int StarCard;
    const char* Title;
};

std::ostream& operator<<(std::ostream& out, const TSelectionCase& c) { return out << PlanetIdName(c.Planet); }

class Selection : public FormCoreTest, public testing::WithParamInterface<TSelectionCase> {};

TEST_P(Selection, SetsTheControlsOfThePlanet)
{
    const TSelectionCase& expected = GetParam();
    StartProgram();
    Form->CheckPlanet(expected.Planet);
    EXPECT_EQ(State().Checked, expected.Planet);
    EXPECT_EQ(Form->Table().RowCount(), expected.RowCount);
    EXPECT_EQ(State().Button7Enabled, expected.SuggestionEnabled);
    EXPECT_EQ(State().Panel2Visible, expected.CardShown);
    EXPECT_TRUE(State().Button6Enabled);
    EXPECT_EQ(State().Label4, expected.MassCaption);
    EXPECT_EQ(State().Label4Colour, expected.MassColour);
    EXPECT_EQ(State().Label9, expected.Title);
    EXPECT_FALSE(State().CurveOnView) << "a selection hides the curve until the next change";
    EXPECT_EQ(CurvePixelsOnView(), 0);
    EXPECT_GT(CountColour(Form->DiagramOnView(), clBlue), 0);
    EXPECT_EQ(State().Edit5, "103,26") << "readouts keep the start curve's values until a scroll bar moves";
    for (int number = 2; number <= 14; ++number)
        EXPECT_EQ(State().StarCardVisible[static_cast<std::size_t>(number)], number == expected.StarCard) << number;
    EXPECT_EQ(Form->Table().Cell(0, expected.RowCount - 1), std::to_string(expected.RowCount - 1));
}

constexpr TColor White = clCaptionWhite;
constexpr TColor Yellow = clCaptionYellow;

INSTANTIATE_TEST_SUITE_P(
    Form, Selection,
    testing::Values(
        TSelectionCase{pidKepler5b, 9, false, true, "Planetenmasse", White, 2, " Kepler 5 "},
        TSelectionCase{pidHD80606b, 74, false, true, "Planetenmasse", White, 10, " HD 80606 "},
        TSelectionCase{pidCorot9b, 15, false, true, "Planetenmasse", White, 11, " Corot-9b "},
        TSelectionCase{pidProximaCenb, 53, true, false, "m*sin(i) in Erdmassen    ", Yellow, 9, " Proxima Centauri b "},
        TSelectionCase{pidHD85512b, 186, true, false, "m*sin(i) in Erdmassen    ", Yellow, 13, " HD 85512 b "}),
    [](const testing::TestParamInfo<TSelectionCase>& param) { return std::string(PlanetIdName(param.param.Planet)); });

TEST_F(FormCoreTest, EarthLikeSelectionKeepsTheCardAndKeineDatenResetsTheScreen)
{
    StartProgram();
    Form->RadioButton3Click();
    Form->RadioButton11Click();
    EXPECT_TRUE(State().Panel2Visible) << "the Earth-like selection leaves the card as it was";
    EXPECT_EQ(State().MassName, "Mindestmasse m·sin(i) in Erdmassen");
    Form->Button6Click();
    ASSERT_TRUE(State().Panel1Visible);

    Form->RadioButton5Click();
    EXPECT_FALSE(State().Panel1Visible);
    EXPECT_FALSE(State().Panel2Visible);
    EXPECT_FALSE(State().Button6Visible);
    EXPECT_TRUE(State().Button10Visible) << "'Diagramm' stays until it is clicked";
    EXPECT_TRUE(State().Button7Enabled) << "keine Daten leaves the suggestion button alone";
    EXPECT_EQ(Form->Table().RowCount(), 50) << "keine Daten leaves the row count alone";
    EXPECT_TRUE(Form->Table().Cell(1, 1).empty());
    EXPECT_EQ(State().Edit7, "          ");
    EXPECT_EQ(State().Label9, "            ");
    EXPECT_EQ(State().MassName, "Planetenmasse in Jupitermassen");
    EXPECT_EQ(CountColour(Form->DiagramOnView(), clBlue), 0);
}

// Only the Earth-mass caption names its unit, so only it lies over "(  MJupiter )"; a transit
// planet or "keine Daten" after it gives the unit label back.
TEST_F(FormCoreTest, OnlyTheEarthMassCaptionCoversTheUnitLabel)
{
    StartProgram();
    EXPECT_FALSE(State().Label4CoversLabel13);
    Form->RadioButton11Click();
    EXPECT_TRUE(State().Label4CoversLabel13) << "Earth-like";
    Form->RadioButton3Click();
    EXPECT_FALSE(State().Label4CoversLabel13) << "transit planet after it";
    Form->RadioButton11Click();
    Form->RadioButton5Click();
    EXPECT_FALSE(State().Label4CoversLabel13) << "keine Daten after it";
}

// A larger data set after a smaller one shows all its rows; the smaller one after it empties
// every row it does not fill.
TEST_F(FormCoreTest, TableShowsEveryRowOfALargerSetAfterASmallerOne)
{
    StartProgram();
    Form->RadioButton1Click();
    ASSERT_EQ(Form->Table().RowCount(), 9);
    Form->RadioButton15Click();
    ASSERT_EQ(Form->Table().RowCount(), 85);
    EXPECT_EQ(Form->Table().Cell(0, 84), "84");
    EXPECT_FALSE(Form->Table().Cell(2, 50).empty());
    Form->RadioButton1Click();
    EXPECT_EQ(Form->Table().RowCount(), 9);
    EXPECT_TRUE(Form->Table().Cell(1, 50).empty());
    EXPECT_EQ(Form->Table().TopRow(), 1);
}

// Writing a planet's lines over another planet's leaves nothing of the earlier lines.
TEST_F(FormCoreTest, InformationCardShowsOnlyTheNewPlanetsLines)
{
    StartProgram();
    Form->RadioButton1Click();
    const std::vector<TColor> kepler(Form->InformationCard().Pixels().begin(), Form->InformationCard().Pixels().end());
    EXPECT_GT(CountColour(Form->InformationCard(), clWhite), 100) << "white text on the card";
    Form->RadioButton2Click();
    const std::vector<TColor> hd17156(Form->InformationCard().Pixels().begin(), Form->InformationCard().Pixels().end());
    EXPECT_NE(hd17156, kepler);
    Form->RadioButton1Click();
    const std::vector<TColor> again(Form->InformationCard().Pixels().begin(), Form->InformationCard().Pixels().end());
    EXPECT_EQ(again, kepler);
    Form->Button13Click();
    EXPECT_FALSE(State().Panel2Visible);
}

// --- Parameters ----------------------------------------------------------------------------------

TEST_F(FormCoreTest, AScrollBarChangeRecomputesOnlyWhenThePositionMoves)
{
    StartProgram();
    Form->RadioButton1Click();
    Form->ScrollBar3Change(3546);
    EXPECT_EQ(State().Edit3, "3,546");
    EXPECT_TRUE(State().CurveOnView);
    Form->Button1Click();
    Form->ScrollBar3Change(3546);
    EXPECT_FALSE(State().CurveOnView) << "setting the same position must not recompute";
    Form->ScrollBar5Change(-1200);
    EXPECT_EQ(State().Edit8, "-1200") << "the offset's hidden field follows its bar";
    Form->ScrollBar3Change(999999);
    EXPECT_EQ(State().Positions.Period, PeriodRange.Max) << "positions stay in the bar's range";
}

TEST_F(FormCoreTest, SuggestionNeedsTheUnlockAndGivesTheKnownFit)
{
    StartProgram();
    Form->RadioButton1Click();
    EXPECT_FALSE(State().Button7Enabled);
    const std::uint64_t focusMoves = State().FocusRequests;
    Form->Button14Click();
    EXPECT_TRUE(State().Button7Enabled);
    EXPECT_EQ(State().FocusRequests, focusMoves + 1);
    EXPECT_EQ(State().FocusTarget, "Button7");
    const std::uint64_t recomputes = State().Recomputes;
    Form->Button7Click();
    EXPECT_EQ(State().Recomputes, recomputes + 3) << "one recompute per moved scroll bar: period, mass, offset";
    EXPECT_EQ(State().Positions, FitSuggestions(pidKepler5b).Positions());
    EXPECT_EQ(State().Edit7, "36,47");
    EXPECT_EQ(State().Edit6, "0,0507");
    EXPECT_EQ(State().Edit5, "227,29");
    Form->Button7Click();
    EXPECT_EQ(State().Recomputes, recomputes + 3) << "a second click moves nothing";
}

// --- Curve buttons -------------------------------------------------------------------------------

TEST_F(FormCoreTest, CurveButtonsHideAndRedrawThinOrBold)
{
    StartProgram();
    Form->RadioButton1Click();
    Form->ScrollBar3Change(3546);
    const int normal = CurvePixelsOnView();
    Form->Button1Click();
    EXPECT_FALSE(State().CurveOnView);
    EXPECT_EQ(CurvePixelsOnView(), 0);
    Form->Button11Click();
    const int bold = CurvePixelsOnView();
    EXPECT_GT(bold, normal * 3 / 2);
    Form->Button9Click();
    EXPECT_EQ(CurvePixelsOnView(), normal) << "thin is the start's pen";
}

// The paint box of the curve spans columns 40..737: left of the axis line and in the last two
// columns the picture shows without the curve (HAT-P-14b's curve reaches both), and the title
// stands over it.
TEST_F(FormCoreTest, DiagramOnViewStacksPictureCurveAndTitle)
{
    StartProgram();
    Form->RadioButton6Click();
    Form->Button7Click(); // disabled in the window, but the core's handler runs as asked
    for (int y = 0; y < DiagramHeight; ++y) {
        EXPECT_NE(Form->DiagramOnView().Pixel(738, y), clCurveRed) << y;
        EXPECT_EQ(Form->DiagramOnView().Pixel(20, y), Form->Diagram().Image1.Pixel(20, y)) << y;
    }
    EXPECT_GT(CountDark(Form->DiagramOnView(), TitleLeft, TitleTop, TitleLeft + 60, TitleTop + 15), 20);
}

// --- Data panel ----------------------------------------------------------------------------------

TEST_F(FormCoreTest, DataPanelSwapsItsButtonsAndClosingDrawsTheCurve)
{
    StartProgram();
    Form->RadioButton1Click();
    Form->Button6Click();
    EXPECT_TRUE(State().Panel1Visible);
    EXPECT_FALSE(State().Button6Visible);
    EXPECT_TRUE(State().Button10Visible);
    EXPECT_FALSE(State().CurveOnView);
    Form->Button8Click();
    EXPECT_FALSE(State().Panel1Visible);
    EXPECT_TRUE(State().Button6Visible);
    EXPECT_FALSE(State().Button10Visible);
    EXPECT_TRUE(State().CurveOnView) << "closing the panel draws the curve";
}

TEST_F(FormCoreTest, EndeAsksTheViewToClose)
{
    EXPECT_FALSE(State().Ended);
    Form->Button2Click();
    EXPECT_TRUE(State().Ended);
}

// --- Exports -------------------------------------------------------------------------------------

TEST_F(FormCoreTest, DiagramExportIsTheAreaOnViewWithTheAxisLabel)
{
    StartProgram();
    Form->RadioButton1Click();
    Form->ScrollBar3Change(3546);
    const TRaster& exported = Form->Button3Click();
    ASSERT_EQ(exported.Width(), 700);
    ASSERT_EQ(exported.Height(), 500);
    EXPECT_GT(CountColour(exported, clCurveRed), 300);
    EXPECT_GT(CountColour(exported, clBlue), 0);
    EXPECT_GT(CountDark(exported, 4, 10, 44, 21), 20) << "the corner label's text";
    EXPECT_GT(CountColour(exported, clDiagramGrey, 4, 10, 44, 21), 100) << "on the diagram's grey";
    EXPECT_EQ(exported.Pixel(0, 300), clBlack) << "column 0 of the export is the axis line";
    EXPECT_EQ(exported.Pixel(699, 300), clBlack) << "the last column is the right frame";
    int differences = 0;
    for (int y = 30; y < DiagramHeight; ++y)
        for (int x = 0; x < ExportWidth; ++x)
            differences += exported.Pixel(x, y) != Form->DiagramOnView().Pixel(x + PlotLeft, y);
    EXPECT_EQ(differences, 0) << "below the corner label, the export is what is on view";

    Form->Button1Click();
    EXPECT_EQ(CountColour(Form->Button3Click(), clCurveRed), 0) << "no curve after 'Kurve --> aus'";
}

TEST_F(FormCoreTest, DiagramExportShowsTheOpenDataPanel)
{
    StartProgram();
    Form->RadioButton1Click();
    Form->Button6Click();
    const TRaster panel(DiagramWidth, DiagramHeight, 0xff414141);
    const TRaster& exported = Form->Button3Click(&panel);
    EXPECT_EQ(exported.Pixel(60, 300), 0xff414141u);
    EXPECT_EQ(CountColour(exported, clCurveRed), 0);
}

TEST_F(FormCoreTest, ScreenCaptureKeepsWhatASmallerScreenDoesNotCover)
{
    const TRaster large(1200, 800, clBlue);
    EXPECT_EQ(CountColour(Form->Button4Click(large), clBlue), ScreenCaptureWidth * ScreenCaptureHeight);
    const TRaster small(800, 600, clBlack);
    const TRaster& capture = Form->Button4Click(small);
    EXPECT_EQ(capture.Pixel(799, 599), clBlack);
    EXPECT_EQ(capture.Pixel(800, 10), clBlue) << "beyond the screen: the earlier capture";
    EXPECT_EQ(capture.Pixel(10, 600), clBlue);
}

} // namespace
