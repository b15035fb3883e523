// The window on the offscreen platform: start-up state, layout, the selection and its controls,
// the screens and their buttons, the recompute wiring, the fit suggestion and the exports.

#include "support/window_test.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace rvfit;
using namespace rvfit::testsupport;

namespace {

[[maybe_unused]] testing::Environment* const Qt = AddWindowTestEnvironment("test_app", TNumberSettings::German);

class FormTest : public TWindowTest {
protected:
    int CurvePixelsOnView() const { return CountPixels(Screen(), DiagramArea, CurveRed); }
};

// --- Start-up --------------------------------------------------------------------------------

TEST_F(FormTest, StartsOnTheIntroductionPageWithNothingComputed)
{
    EXPECT_EQ(Form->windowTitle().toStdString(), "Exoplaneten  -  Radialgeschwindigkeitsmethode   -  Kurvenanpassung");
    EXPECT_TRUE(Form->Panel3->isVisible());
    EXPECT_FALSE(Form->Panel1->isVisible());
    EXPECT_FALSE(Form->Panel2->isVisible());
    EXPECT_TRUE(Form->RadioButton5->isChecked());
    EXPECT_TRUE(Form->Button6->isVisible());
    EXPECT_FALSE(Form->Button6->isEnabled());
    EXPECT_FALSE(Form->Button10->isVisible());
    EXPECT_FALSE(Form->Button7->isEnabled());
    for (const QLineEdit* edit : {Form->Edit1, Form->Edit2, Form->Edit3, Form->Edit4, Form->Edit5, Form->Edit6})
        EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();
    EXPECT_EQ(Text(Form->Edit7), "          ");
    EXPECT_EQ(Form->Label9->text().toStdString(), "            ");
    EXPECT_EQ(Form->Label4->text().toStdString(), "Planetenmasse");
    EXPECT_EQ(Text(Form->Edit8), "Edit8");
    EXPECT_FALSE(Form->Edit8->isVisible());
    EXPECT_EQ(Form->StringGrid1->RowCount(), 186);
    EXPECT_FALSE(Form->CurveShown());

    // Only the introduction page is on view: the page covers the diagram and every group box.
    EXPECT_EQ(Form->childAt(400, 300)->objectName().toStdString(), "Image7");
    EXPECT_EQ(Form->childAt(900, 600)->objectName().toStdString(), "Image7");
}

TEST_F(FormTest, TableHeaderAndStarCardsAtStart)
{
    EXPECT_EQ(Form->StringGrid1->Cell(0, 0).toStdString(), "");
    EXPECT_EQ(Form->StringGrid1->Cell(1, 0).toStdString(), "Zeit (Tage)");
    EXPECT_EQ(Form->StringGrid1->Cell(2, 0).toStdString(), "Radialgeschwindigkeit (m/s)");
    EXPECT_EQ(Form->StringGrid1->Cell(3, 0).toStdString(), "Messfehler (m/s)");
    EXPECT_TRUE(Form->StringGrid1->Cell(0, 1).isEmpty());
    for (const TImage* card : {Form->Image2, Form->Image3, Form->Image4, Form->Image5, Form->Image6, Form->Image8,
                               Form->Image9, Form->Image12, Form->Image13, Form->Image14})
        EXPECT_TRUE(card->isVisibleTo(Form->Panel1)) << card->objectName().toStdString();
    EXPECT_FALSE(Form->Image10->isVisibleTo(Form->Panel1));
    EXPECT_FALSE(Form->Image11->isVisibleTo(Form->Panel1));
}

class ScrollBarLayout : public FormTest, public testing::WithParamInterface<TScrollBarCase> {};

TEST_P(ScrollBarLayout, RangeStepsAndArrowKeys)
{
    const TScrollBarCase& expected = GetParam();
    auto* bar = Form->findChild<QScrollBar*>(QLatin1String(expected.Name));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->minimum(), expected.Min);
    EXPECT_EQ(bar->maximum(), expected.Max);
    EXPECT_EQ(bar->value(), expected.Start);
    EXPECT_EQ(bar->singleStep(), expected.Small);
    EXPECT_EQ(bar->pageStep(), expected.Large);
    EXPECT_EQ(bar->size(), QSize(409, 12));

    StartProgram();
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar->value(), expected.Start + expected.Small);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar->value(), expected.Start + expected.Small + expected.Large);
}

INSTANTIATE_TEST_SUITE_P(Form, ScrollBarLayout, testing::ValuesIn(ScrollBarCases), ScrollBarCaseName);

struct TControlCase {
    const char* Name;
    const char* Parent;
    QRect Geometry;
    const char* Text; // nullptr: no text to check
};

std::ostream& operator<<(std::ostream& out, const TControlCase& c) { return out << c.Name; }

class ControlLayout : public FormTest, public testing::WithParamInterface<TControlCase> {};

// Texts with their blanks and umlauts, and the places that other controls must not cover.
TEST_P(ControlLayout, PlaceSizeAndText)
{
    const TControlCase& expected = GetParam();
    const QWidget* control = Form->findChild<QWidget*>(QLatin1String(expected.Name));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->parentWidget()->objectName().toStdString(), expected.Parent);
    EXPECT_EQ(control->pos(), expected.Geometry.topLeft());
    if (qobject_cast<const QLabel*>(control) != nullptr) {
        EXPECT_GE(control->width(), expected.Geometry.width()) << "a label may grow to show its text";
        EXPECT_EQ(control->height(), expected.Geometry.height());
    } else {
        EXPECT_EQ(control->size(), expected.Geometry.size());
    }
    if (expected.Text == nullptr)
        return;
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        text = button->text();
    else if (const auto* label = qobject_cast<const QLabel*>(control))
        text = label->text();
    else if (const auto* box = dynamic_cast<const TGroupBox*>(control))
        text = box->Caption();
    EXPECT_EQ(text.toStdString(), expected.Text);
}

INSTANTIATE_TEST_SUITE_P(
    Form, ControlLayout,
    testing::Values(
        TControlCase{"Image1", "Form1", {8, 8, 740, 500}, nullptr},
        TControlCase{"PaintBox1", "Form1", {48, 8, 698, 500}, nullptr},
        TControlCase{"GroupBox1", "Form1", {8, 512, 740, 193}, " Parameter "},
        TControlCase{"GroupBox2", "Form1", {752, 512, 265, 193}, " Ergebnisse "},
        TControlCase{"GroupBox3", "Form1", {752, 176, 265, 332}, " Exoplaneten "},
        TControlCase{"GroupBox4", "Form1", {752, 8, 265, 97}, " Steuerung "},
        TControlCase{"GroupBox5", "Form1", {752, 107, 265, 65}, " Zwischenspeicher "},
        TControlCase{"Panel1", "Form1", {8, 8, 740, 500}, nullptr},
        TControlCase{"Panel3", "Form1", {8, 8, 1017, 697}, nullptr},
        TControlCase{"Label3", "GroupBox1", {32, 25, 91, 16}, "Umlaufzeit  T"},
        TControlCase{"Label13", "GroupBox1", {144, 59, 55, 13}, "(  MJupiter )"},
        TControlCase{"Label1", "GroupBox1", {32, 89, 83, 16}, "Exzentrizität"},
        TControlCase{"Button14", "GroupBox1", {8, 176, 12, 12}, "!!"},
        TControlCase{"Edit7", "GroupBox2", {72, 45, 105, 26}, nullptr},
        TControlCase{"Label6", "GroupBox2", {40, 89, 172, 16}, "große Halbachse (in AU)"},
        TControlCase{"Label10", "GroupBox3", {72, 24, 97, 16}, "Jupiterähnlich"},
        TControlCase{"Label14", "GroupBox3", {88, 168, 74, 16}, "Erdähnlich"},
        TControlCase{"Button6", "GroupBox3", {16, 288, 97, 24}, "Daten "},
        TControlCase{"Button10", "GroupBox3", {16, 288, 97, 25}, "Diagramm"},
        TControlCase{"Button7", "GroupBox3", {128, 282, 121, 33}, "Vorschlag für Kurvenanpassung"},
        TControlCase{"RadioButton5", "GroupBox3", {80, 256, 113, 17}, "keine Daten"},
        TControlCase{"RadioButton10", "GroupBox3", {16, 196, 113, 17}, "Proxima C.-b"},
        TControlCase{"RadioButton15", "GroupBox3", {144, 220, 113, 17}, "Gliese 686 b"},
        TControlCase{"Panel2", "GroupBox3", {8, 164, 249, 81}, nullptr},
        TControlCase{"Button13", "Panel2", {233, 0, 15, 15}, "X"},
        TControlCase{"Button9", "GroupBox4", {24, 48, 105, 17}, "Kurve --> dünn"},
        TControlCase{"Button4", "GroupBox5", {138, 29, 103, 20}, "Oberfäche"},
        TControlCase{"StringGrid1", "Panel1", {168, 184, 445, 300}, nullptr},
        TControlCase{"Button8", "Panel1", {704, 8, 25, 25}, "X"},
        TControlCase{"Button12", "Panel3", {448, 664, 153, 25}, "zum Programm"}),
    [](const testing::TestParamInfo<TControlCase>& param) { return std::string(param.param.Name); });

TEST_F(FormTest, TableColumnsRowsAndNoEditing)
{
    const TStringGrid& grid = *Form->StringGrid1;
    EXPECT_EQ(grid.verticalHeader()->width(), 40);
    EXPECT_EQ(grid.columnWidth(0), 89);
    EXPECT_EQ(grid.columnWidth(1), 184);
    EXPECT_EQ(grid.columnWidth(2), 105);
    EXPECT_EQ(grid.rowHeight(0), 24);
    EXPECT_EQ(grid.horizontalHeader()->height(), 24);
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// --- The recompute ---------------------------------------------------------------------------

TEST_F(FormTest, LeavingTheIntroductionComputesTheStartCurve)
{
    StartProgram();
    EXPECT_FALSE(Form->Panel3->isVisible());
    EXPECT_EQ(Text(Form->Edit1), "0,000");
    EXPECT_EQ(Text(Form->Edit2), "0,0");
    EXPECT_EQ(Text(Form->Edit3), "4,000");
    EXPECT_EQ(Text(Form->Edit4), "1,000");
    EXPECT_EQ(Text(Form->Edit5), "103,26");
    EXPECT_EQ(Text(Form->Edit6), "0,0549");
    EXPECT_EQ(Text(Form->Edit7), "           ");
    EXPECT_TRUE(Form->CurveShown());
    EXPECT_GT(CurvePixelsOnView(), 600);
}

TEST_F(FormTest, OnlyTheOffsetBarWritesEdit8AndAnUnchangedPositionRunsNothing)
{
    StartProgram();
    Form->ScrollBar3->setValue(5000);
    EXPECT_EQ(Text(Form->Edit8), "Edit8");
    EXPECT_EQ(Text(Form->Edit3), "5,000");
    Form->ScrollBar5->setValue(-139430);
    EXPECT_EQ(Text(Form->Edit8), "-139430");

    Form->Run(&TFormCore::Button1Click);
    Form->ScrollBar5->setValue(-139430);
    EXPECT_FALSE(Form->CurveShown()) << "setting the same position must not recompute";
}

// The curve lies where the model puts it: the first point of each column starts a segment.
TEST_F(FormTest, CurvePixelsLieOnTheModelPoints)
{
    StartProgram();
    Choose(Form->RadioButton1);
    Click(Form->Button14);
    Click(Form->Button7);
    QApplication::processEvents();
    const QImage screen = Screen();
    const auto curve = Form->Model().Curve();
    int checked = 0;
    for (std::size_t k = 1; k + 1 < curve.size(); ++k) {
        const int column = curve[k].X + 40;
        if (curve[k].X == curve[k - 1].X || column < 41 || column > 730 || curve[k].Y < 40 || curve[k].Y > 490)
            continue;
        EXPECT_EQ(screen.pixel(8 + column, 8 + curve[k].Y) & 0xffffff, CurveRed & 0xffffff)
            << "point " << k + 1 << " at column " << column;
        ++checked;
    }
    EXPECT_GT(checked, 300);
}

TEST_F(FormTest, CurveButtonsHideAndRedrawWithTheirPen)
{
    StartProgram();
    const int thin = CurvePixelsOnView();
    Click(Form->Button11);
    const int bold = CurvePixelsOnView();
    EXPECT_GT(bold, thin * 3 / 2);
    Click(Form->Button1);
    EXPECT_EQ(CurvePixelsOnView(), 0);
    Form->ScrollBar1->setValue(1);
    EXPECT_GT(CurvePixelsOnView(), thin * 3 / 2) << "the next change draws bold again";
    Click(Form->Button9);
    EXPECT_LT(CurvePixelsOnView(), bold * 2 / 3);
    EXPECT_EQ(Text(Form->Edit7), "           ") << "keine Daten scores nothing";
}

// A repaint by the window system keeps the curve.
TEST_F(FormTest, CurveSurvivesRepaints)
{
    StartProgram();
    const int before = CurvePixelsOnView();
    Form->hide();
    Form->show();
    Form->repaint();
    QApplication::processEvents();
    EXPECT_EQ(CurvePixelsOnView(), before);
}

// --- Planet selection ------------------------------------------------------------------------

struct TSelectionCase {
    const char* Radio;
    TPlanetId Planet;
    int RowCount;
    bool SuggestionEnabled;
    bool CardShown;
    const char* MassCaption;
    QRgb MassColour;
    const char* StarCard;
    const char* Title;
};

std::ostream& operator<<(std::ostream& out, const TSelectionCase& c) { return out << c.Radio; }

class Selection : public FormTest, public testing::WithParamInterface<TSelectionCase> {};

TEST_P(Selection, SetsTheControlsOfThePlanet)
{
    const TSelectionCase& expected = GetParam();
    StartProgram();
    Choose(Form->findChild<QRadioButton*>(QLatin1String(expected.Radio)));
    EXPECT_EQ(Form->SelectedPlanet(), expected.Planet);
    EXPECT_EQ(Form->StringGrid1->RowCount(), expected.RowCount);
    EXPECT_EQ(Form->Button7->isEnabled(), expected.SuggestionEnabled);
    EXPECT_EQ(Form->Panel2->isVisible(), expected.CardShown);
    EXPECT_TRUE(Form->Button6->isEnabled());
    EXPECT_EQ(Form->Label4->text().toStdString(), expected.MassCaption);
    EXPECT_EQ(Form->Label4->FontColour().rgb(), expected.MassColour);
    EXPECT_EQ(Form->Label13->text().toStdString(), "(  MJupiter )");
    EXPECT_EQ(Form->Label9->text().toStdString(), expected.Title);
    EXPECT_FALSE(Form->CurveShown()) << "a selection hides the curve until the next change";
    EXPECT_EQ(CurvePixelsOnView(), 0);
    EXPECT_GT(CountPixels(Screen(), DiagramArea, MarkerBlue), 0);
    // Readouts keep the start curve's values until a scroll bar moves.
    EXPECT_EQ(Text(Form->Edit5), "103,26");

    Click(Form->Button6);
    for (int number : {2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14}) {
        const std::string name = "Image" + std::to_string(number);
        const QWidget* card = Form->Panel1->findChild<QWidget*>(QString::fromStdString(name));
        ASSERT_NE(card, nullptr) << name;
        EXPECT_EQ(card->isVisible(), name == expected.StarCard) << name;
    }
    EXPECT_EQ(Form->StringGrid1->Cell(0, expected.RowCount - 1).toStdString(), std::to_string(expected.RowCount - 1));
}

const QRgb White = qRgb(255, 255, 255);
const QRgb Yellow = qRgb(255, 255, 0);

INSTANTIATE_TEST_SUITE_P(
    Form, Selection,
    testing::Values(
        TSelectionCase{"RadioButton1", pidKepler5b, 9, false, true, "Planetenmasse", White, "Image2", " Kepler 5 "},
        TSelectionCase{"RadioButton8", pidHD80606b, 74, false, true, "Planetenmasse", White, "Image10", " HD 80606 "},
        TSelectionCase{"RadioButton9", pidCorot9b, 15, false, true, "Planetenmasse", White, "Image11", " Corot-9b "},
        TSelectionCase{"RadioButton10", pidProximaCenb, 53, true, false, "m*sin(i) in Erdmassen    ", Yellow, "Image9",
                       " Proxima Centauri b "},
        TSelectionCase{"RadioButton12", pidHD85512b, 186, true, false, "m*sin(i) in Erdmassen    ", Yellow, "Image13",
                       " HD 85512 b "}),
    [](const testing::TestParamInfo<TSelectionCase>& param) { return std::string(param.param.Radio); });

TEST_F(FormTest, ChoosingTheCheckedPlanetAgainRunsNothing)
{
    StartProgram();
    Choose(Form->RadioButton2);
    Form->ScrollBar3->setValue(21218);
    ASSERT_TRUE(Form->CurveShown());
    Choose(Form->RadioButton2);
    EXPECT_TRUE(Form->CurveShown()) << "a selection would have restored the empty diagram";
}

TEST_F(FormTest, EarthLikeSelectionKeepsTheCardAndKeineDatenResetsTheScreen)
{
    StartProgram();
    Choose(Form->RadioButton3);
    Choose(Form->RadioButton11);
    EXPECT_TRUE(Form->Panel2->isVisible()) << "the Earth-like selection leaves the card as it was";
    Click(Form->Button6);
    ASSERT_TRUE(Form->Panel1->isVisible());

    Choose(Form->RadioButton5);
    EXPECT_FALSE(Form->Panel1->isVisible());
    EXPECT_FALSE(Form->Panel2->isVisible());
    EXPECT_FALSE(Form->Button6->isVisible());
    EXPECT_TRUE(Form->Button10->isVisible()) << "'Diagramm' stays until it is clicked";
    EXPECT_TRUE(Form->Button7->isEnabled()) << "keine Daten leaves the suggestion button alone";
    EXPECT_EQ(Form->StringGrid1->RowCount(), 50) << "keine Daten leaves the row count alone";
    EXPECT_TRUE(Form->StringGrid1->Cell(1, 1).isEmpty());
    EXPECT_EQ(Text(Form->Edit7), "          ");
    EXPECT_EQ(Form->Label9->text().toStdString(), "            ");
    EXPECT_EQ(CountPixels(Screen(), DiagramArea, MarkerBlue), 0);
}

// Writing a planet's lines over another planet's leaves nothing of the earlier lines.
TEST_F(FormTest, InformationCardShowsOnlyTheNewPlanetsLines)
{
    StartProgram();
    Choose(Form->RadioButton1);
    const QImage keplerAlone = Form->PaintBox2->grab().toImage();
    Choose(Form->RadioButton2);
    EXPECT_NE(Form->PaintBox2->grab().toImage(), keplerAlone);
    Choose(Form->RadioButton1);
    EXPECT_EQ(Form->PaintBox2->grab().toImage(), keplerAlone);
}

TEST_F(FormTest, InformationCardCoversTheEarthLikeChoicesUntilClosed)
{
    StartProgram();
    Choose(Form->RadioButton4);
    const auto topmostAt = [this](const QWidget* control) {
        return Form->childAt(control->mapTo(Form.get(), control->rect().center()));
    };
    for (const QWidget* hidden : std::initializer_list<const QWidget*>{
             Form->RadioButton10, Form->RadioButton11, Form->RadioButton12, Form->RadioButton15, Form->Label14})
        EXPECT_NE(topmostAt(hidden), hidden) << hidden->objectName().toStdString();
    EXPECT_EQ(topmostAt(Form->RadioButton5), Form->RadioButton5);
    EXPECT_EQ(topmostAt(Form->Button7), Form->Button7);

    const std::string scoreBefore = Text(Form->Edit7);
    Click(Form->Button13);
    EXPECT_FALSE(Form->Panel2->isVisible());
    EXPECT_EQ(topmostAt(Form->RadioButton10), Form->RadioButton10);
    EXPECT_EQ(Text(Form->Edit7), scoreBefore);
}

// --- Fit suggestion --------------------------------------------------------------------------

TEST_F(FormTest, SuggestionRunsOneRecomputePerMovedScrollBar)
{
    StartProgram();
    Choose(Form->RadioButton1);
    EXPECT_FALSE(Form->Button7->isEnabled());
    Click(Form->Button14);
    EXPECT_TRUE(Form->Button7->isEnabled());
    EXPECT_TRUE(Form->Button7->hasFocus());

    const auto recomputes = [this] { return Form->MainWindowCore().State().Recomputes; };
    const std::uint64_t before = recomputes();
    Click(Form->Button7);
    EXPECT_EQ(recomputes(), before + 3) << "period, mass and offset move";
    EXPECT_EQ(Form->ScrollBar3->value(), 3546) << "the bars show the core's positions";
    EXPECT_EQ(Text(Form->Edit3), "3,546");
    EXPECT_EQ(Text(Form->Edit4), "2,120");
    EXPECT_EQ(Text(Form->Edit8), "-139430");
    EXPECT_EQ(Text(Form->Edit7), "36,47");
    EXPECT_TRUE(Form->CurveShown());

    Click(Form->Button7);
    EXPECT_EQ(recomputes(), before + 3) << "a second click moves nothing";

    Choose(Form->RadioButton2);
    EXPECT_FALSE(Form->Button7->isEnabled()) << "a transit selection disables it again";
}

// --- Screens ---------------------------------------------------------------------------------

TEST_F(FormTest, ExactlyOneOfDatenAndDiagrammIsShown)
{
    StartProgram();
    Choose(Form->RadioButton6);
    const auto oneShown = [this] { return Form->Button6->isVisible() != Form->Button10->isVisible(); };
    EXPECT_TRUE(oneShown());
    Click(Form->Button6);
    EXPECT_TRUE(oneShown());
    EXPECT_TRUE(Form->Button10->isVisible());
    EXPECT_TRUE(Form->Panel1->isVisible());
    Click(Form->Button10);
    EXPECT_TRUE(oneShown());
    EXPECT_TRUE(Form->Button6->isVisible());
    EXPECT_TRUE(Form->CurveShown()) << "closing the panel draws the curve";
    Click(Form->Button6);
    Click(Form->Button8);
    EXPECT_TRUE(oneShown());
    EXPECT_FALSE(Form->Panel1->isVisible());
    EXPECT_TRUE(Form->Button6->isVisible());
}

TEST_F(FormTest, InfoReturnsToTheScreenBeneath)
{
    StartProgram();
    Choose(Form->RadioButton7);
    Form->ScrollBar4->setValue(9089);
    Click(Form->Button6);
    const std::string score = Text(Form->Edit7);
    Click(Form->Button5);
    EXPECT_TRUE(Form->Panel3->isVisible());
    EXPECT_TRUE(Form->Panel1->isVisibleTo(Form.get()));
    Click(Form->Button12);
    EXPECT_TRUE(Form->Panel1->isVisible());
    EXPECT_TRUE(Form->Button10->isVisible());
    EXPECT_EQ(Text(Form->Edit7), score);
    EXPECT_TRUE(Form->CurveShown()) << "recomputed beneath the panel";
}

TEST_F(FormTest, EndeClosesTheWindow)
{
    StartProgram();
    Click(Form->Button2);
    EXPECT_FALSE(Form->isVisible());
}

// --- Clipboard -------------------------------------------------------------------------------

TEST_F(FormTest, DiagramExportIsTheAreaOnViewWithTheAxisLabel)
{
    StartProgram();
    Choose(Form->RadioButton1);
    Form->ScrollBar3->setValue(3546);
    Click(Form->Button3);
    const QImage exported = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(exported.size(), QSize(700, 500));
    EXPECT_GT(CountPixels(exported, exported.rect(), CurveRed), 300);
    EXPECT_GT(CountPixels(exported, exported.rect(), MarkerBlue), 0);
    const QRect corner(4, 10, 40, 12);
    EXPECT_GT(CountDarkPixels(exported, corner), 20) << "the label's text";
    EXPECT_GT(CountPixels(exported, corner, qRgb(238, 238, 238)), 100) << "on the diagram's grey";
    EXPECT_EQ(exported.pixel(0, 300) & 0xffffff, 0u) << "column 0 of the export is the axis line";
    EXPECT_EQ(exported.pixel(699, 300) & 0xffffff, 0u) << "the last column is the right frame";

    Click(Form->Button6);
    Click(Form->Button3);
    const QImage panel = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(CountPixels(panel, panel.rect(), CurveRed), 0);
    EXPECT_EQ(panel.pixel(60, 300) & 0xffffff, 0x414141u) << "the open data panel";
}

TEST_F(FormTest, ScreenExportIsAlwaysTheFixedSize)
{
    StartProgram();
    Click(Form->Button4);
    const QImage exported = QGuiApplication::clipboard()->image();
    EXPECT_EQ(exported.size(), QSize(1040, 740));
    EXPECT_EQ(Form->ScreenBitmap().size(), QSize(1040, 740));
}

TEST_F(FormTest, RefusingClipboardShowsTheErrorAndTheProgramGoesOn)
{
    StartProgram();
    Form->PlaceOnClipboard = [](const QImage&) { return false; };
    QString shownText;
    QTimer::singleShot(0, [&shownText] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shownText = box->text();
            box->accept();
        }
    });
    Click(Form->Button3);
    EXPECT_EQ(shownText.toStdString(), "Zwischenablage kann nicht geöffnet werden");
    Form->ScrollBar3->setValue(4100);
    EXPECT_EQ(Text(Form->Edit3), "4,100");
}

// A larger data set after a smaller one: its rows are written before the count grows, and must
// all show once it has; the smaller one after it empties every row it does not fill.
TEST_F(FormTest, TableShowsEveryRowOfALargerSetAfterASmallerOne)
{
    StartProgram();
    Choose(Form->RadioButton1);
    ASSERT_EQ(Form->StringGrid1->RowCount(), 9);
    Click(Form->Button13);
    Choose(Form->RadioButton15);
    const TStringGrid& grid = *Form->StringGrid1;
    ASSERT_EQ(grid.RowCount(), 85);
    EXPECT_EQ(grid.Cell(0, 84).toStdString(), "84");
    EXPECT_FALSE(grid.Cell(2, 50).isEmpty());
    const QTableWidgetItem* shown = grid.item(83, 0); // row 84's time as the widget shows it
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), grid.Cell(1, 84));

    Choose(Form->RadioButton1);
    EXPECT_EQ(grid.RowCount(), 9);
    EXPECT_TRUE(grid.Cell(1, 50).isEmpty());
}

} // namespace
