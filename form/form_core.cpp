#include "form_core.h"

#include "layout.h"

#include <algorithm>
#include <utility>

namespace rvfit {

namespace {

// Label9's height as laid out; its width follows the title.
constexpr int TitleHeight = 16;
// The export's corner label stands in for the axis title, which lies left of the export.
constexpr const char* ExportCornerLabel = "Rv (m/s) ";
constexpr int ExportCornerX = 4;
constexpr int ExportCornerY = 10;
// Where PaintBox1 shows the curve: from the axis line over 698 columns.
constexpr int CurveViewWidth = 698;

} // namespace

// --- Table --------------------------------------------------------------------------------------

void TTableState::SetRowCount(int rows)
{
    Rows = std::clamp(rows, 1, MaxRows);
    ++Changes;
}

void TTableState::ClearRow(int row)
{
    if (row < 0 || row >= MaxRows)
        return;
    for (std::string& text : Texts[static_cast<std::size_t>(row)])
        text.clear();
    ++Changes;
}

void TTableState::SetCell(int column, int row, const std::string& text)
{
    if (column < 0 || column >= ColumnCount || row < 0 || row >= MaxRows)
        return;
    Texts[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
    ++Changes;
}

void TTableState::SetTopRow(int row)
{
    Top = std::clamp(row, 1, std::max(Rows - 1, 1));
    ++Changes;
}

const std::string& TTableState::Cell(int column, int row) const
{
    return Texts[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

// --- Start-up -----------------------------------------------------------------------------------

TFormCore::TFormCore(std::string decimalSeparator)
    : OrbitModel(std::make_unique<TOrbitModel>(std::move(decimalSeparator))),
      Pictures(std::make_unique<TDiagram>()),
      OnView(DiagramWidth, DiagramHeight, clDiagramGrey),
      Title(DiagramWidth - TitleLeft, TitleHeight, clDiagramGrey),
      Card(CardWidth, CardHeight, clCardGrey)
{
    // As laid out (every star card but HD 80606's and Corot-9's) until a selection.
    for (int number = 2; number <= 14; ++number)
        if (const char* card = StarCardControl(number))
            Form.StarCardVisible[static_cast<std::size_t>(number)] = FindControl(card)->Visible;
    DrawTitle();
    ComposeOnView();
}

TFormCore::~TFormCore() = default;

void TFormCore::FormCreate()
{
    RadioButton5Click();
    Grid.SetCell(1, 0, "Zeit (Tage)");
    Grid.SetCell(2, 0, "Radialgeschwindigkeit (m/s)");
    Grid.SetCell(3, 0, "Messfehler (m/s)");
    Form.Panel3Visible = true;
}

// --- Parameter changes --------------------------------------------------------------------------

// A scroll bar fires no change when it is set to where it stands; its range is its parameter's.
bool TFormCore::MovePosition(TParameter parameter, std::int32_t value)
{
    const TScrollBarRange& range = ParameterRange(parameter);
    std::int32_t& position = PositionOf(Form.Positions, parameter);
    const std::int32_t clamped = std::clamp(value, range.Min, range.Max);
    if (clamped == position)
        return false;
    position = clamped;
    return true;
}

void TFormCore::ScrollBar1Change(std::int32_t position) { ChangeParameter(TParameter::Eccentricity, position); }
void TFormCore::ScrollBar2Change(std::int32_t position) { ChangeParameter(TParameter::Angle, position); }
void TFormCore::ScrollBar3Change(std::int32_t position) { ChangeParameter(TParameter::Period, position); }
void TFormCore::ScrollBar4Change(std::int32_t position) { ChangeParameter(TParameter::Mass, position); }
void TFormCore::ScrollBar5Change(std::int32_t position) { ChangeParameter(TParameter::Offset, position); }

// The offset's position is kept as text in the hidden Edit8 as well.
void TFormCore::ChangeParameter(TParameter parameter, std::int32_t position)
{
    if (!MovePosition(parameter, position))
        return;
    if (parameter == TParameter::Offset)
        Form.Edit8 = std::to_string(Form.Positions.Offset);
    RecomputeAndDraw();
}

// In the order of the fit suggestions (AllParameters), each position that differs from the
// current one runs its scroll bar's change at once.
void TFormCore::MoveAllPositions(const TScrollBarPositions& positions)
{
    for (const TParameter parameter : AllParameters)
        ChangeParameter(parameter, PositionOf(positions, parameter));
}

void TFormCore::RecomputeAndDraw()
{
    const TReadouts readouts = OrbitModel->Recompute(Form.Positions, Form.Checked, PlanetData.ValidMeasurements());
    Form.Edit1 = readouts.Parameters.Eccentricity;
    Form.Edit2 = readouts.Parameters.Angle;
    Form.Edit3 = readouts.Parameters.Period;
    Form.Edit4 = readouts.Parameters.Mass;
    Form.Edit5 = readouts.Curve.Amplitude;
    Form.Edit6 = readouts.Curve.SemiMajorAxis;
    Form.Edit7 = readouts.FitSum;
    ++Form.Recomputes;
    Form.CurvePlanet = Form.Checked;
    DrawCurve();
}

// The curve stays on view until it is hidden; where a panel lies over it, the panel stays on top.
void TFormCore::DrawCurve()
{
    Pictures->DrawCurve(OrbitModel->Curve());
    Form.CurveOnView = true;
    ComposeOnView();
}

void TFormCore::HideCurve()
{
    Form.CurveOnView = false;
    ComposeOnView();
}

// The window stacks the picture, the curve's paint box (from the axis line on) and the title.
void TFormCore::ComposeOnView()
{
    if (Form.CurveOnView) {
        // The curve's canvas is a copy of the picture with the curve: only the strips beside the
        // paint box come from the picture itself.
        const int right = PlotLeft + CurveViewWidth;
        OnView.DrawPart(0, 0, Pictures->Image1, 0, 0, PlotLeft, DiagramHeight);
        OnView.DrawPart(PlotLeft, 0, Pictures->CurveCanvas, PlotLeft, 0, CurveViewWidth, DiagramHeight);
        OnView.DrawPart(right, 0, Pictures->Image1, right, 0, DiagramWidth - right, DiagramHeight);
    } else {
        OnView.Draw(0, 0, Pictures->Image1);
    }
    OnView.DrawPart(TitleLeft, TitleTop, Title, 0, 0, TitleWidth, TitleHeight);
    if (Form.TimeCursorColumn >= PlotLeft) {
        OnView.SetPen(clCursorGreen, 1);
        OnView.MoveTo(Form.TimeCursorColumn, 1);
        OnView.LineTo(Form.TimeCursorColumn, DiagramHeight - 1);
    }
    ++PictureChanges;
}

// Label9's cell: its laid-out height, as wide as the title; drawn once per selection.
void TFormCore::DrawTitle()
{
    Title.Fill(clDiagramGrey);
    Title.SetFont(Font10pt, true);
    Title.SetBrush(clDiagramGrey);
    Title.SetFontColor(clBlack);
    Title.TextOut(0, 0, Form.Label9);
    TitleWidth = Title.TextWidth(Form.Label9);
}

// --- Planet selection ---------------------------------------------------------------------------

// Which planet each radio button checks is the layout's (PlanetRadioButtons).
void TFormCore::RadioButton1Click() { CheckPlanet(PlanetOfRadioButton("RadioButton1")); }
void TFormCore::RadioButton2Click() { CheckPlanet(PlanetOfRadioButton("RadioButton2")); }
void TFormCore::RadioButton3Click() { CheckPlanet(PlanetOfRadioButton("RadioButton3")); }
void TFormCore::RadioButton4Click() { CheckPlanet(PlanetOfRadioButton("RadioButton4")); }
void TFormCore::RadioButton5Click() { CheckPlanet(PlanetOfRadioButton("RadioButton5")); }
void TFormCore::RadioButton6Click() { CheckPlanet(PlanetOfRadioButton("RadioButton6")); }
void TFormCore::RadioButton7Click() { CheckPlanet(PlanetOfRadioButton("RadioButton7")); }
void TFormCore::RadioButton8Click() { CheckPlanet(PlanetOfRadioButton("RadioButton8")); }
void TFormCore::RadioButton9Click() { CheckPlanet(PlanetOfRadioButton("RadioButton9")); }
void TFormCore::RadioButton10Click() { CheckPlanet(PlanetOfRadioButton("RadioButton10")); }
void TFormCore::RadioButton11Click() { CheckPlanet(PlanetOfRadioButton("RadioButton11")); }
void TFormCore::RadioButton12Click() { CheckPlanet(PlanetOfRadioButton("RadioButton12")); }
void TFormCore::RadioButton15Click() { CheckPlanet(PlanetOfRadioButton("RadioButton15")); }

void TFormCore::CheckPlanet(TPlanetId planet)
{
    Form.Checked = planet;
    if (planet == pidNone)
        SelectNoData();
    else if (IsEarthLike(planet))
        SelectEarthLikePlanet(planet);
    else
        SelectTransitPlanet(planet);
}

void TFormCore::SelectTransitPlanet(TPlanetId planet)
{
    Form.Button7Enabled = false;
    Form.Panel2Visible = true;
    WriteTransitLines(planet);
    SetMassCaption(false);
    ShowStarCard(planet);
    Form.Button6Enabled = true;
    StorePlanetValues(planet);
    ShowDataset(planet);
    Grid.SetRowCount(PlanetData.MeasurementCount + 1);
}

void TFormCore::SelectEarthLikePlanet(TPlanetId planet)
{
    Form.Button7Enabled = true;
    SetMassCaption(true);
    ShowStarCard(planet);
    Form.Button6Enabled = true;
    StorePlanetValues(planet);
    ShowDataset(planet);
    Grid.SetRowCount(PlanetData.MeasurementCount + 1);
}

// "keine Daten" leaves Button7, the star cards and the table's row count as they are.
void TFormCore::SelectNoData()
{
    Form.Panel2Visible = false;
    SetMassCaption(false);
    Form.Panel1Visible = false;
    Form.Panel3Visible = false;
    Form.Edit7 = NoDataSelectedScoreText;
    Form.Button6Enabled = false;
    StorePlanetValues(pidNone);
    ShowDataset(pidNone);
}

void TFormCore::StorePlanetValues(TPlanetId planet) { PlanetData.StorePlanetValues(planet, OrbitModel->OrbitState); }

// The title, the empty diagram with the planet's axes and measurements, and the table rows; the
// curve stays hidden until the next recompute.
void TFormCore::ShowDataset(TPlanetId planet)
{
    Form.Label9 = std::string(PlanetCatalogue(planet).StarTitle);
    DrawTitle();
    Pictures->RestoreBackground();
    Pictures->ShowDataset(planet, PlanetData, Grid, OrbitModel->DecimalSeparator());
    HideCurve();
}

// The card is cleared before the lines are written: drawing over the previous planet's lines
// would leave fragments of them wherever a character of the new line is narrower.
void TFormCore::WriteTransitLines(TPlanetId planet)
{
    Card.Fill(clCardGrey);
    Card.SetFont(Font10pt, true);
    Card.SetBrush(clCardGrey);
    Card.SetFontColor(clWhite);
    const TTransitLines lines = TransitLines(planet);
    Card.TextOut(4, 10, lines.Line1);
    Card.TextOut(4, 30, lines.Line2);
    Card.TextOut(4, 54, lines.Line3);
    ++PictureChanges;
}

void TFormCore::ShowStarCard(TPlanetId planet)
{
    const int shown = PlanetCatalogue(planet).StarCardImage;
    for (int number = 2; number <= 14; ++number)
        if (number != 7)
            Form.StarCardVisible[static_cast<std::size_t>(number)] = number == shown;
}

void TFormCore::SetMassCaption(bool earthMasses)
{
    Form.Label4Colour = earthMasses ? clCaptionYellow : clCaptionWhite;
    Form.Label4 = earthMasses ? "m*sin(i) in Erdmassen    " : "Planetenmasse";
    Form.MassName = earthMasses ? "Mindestmasse m·sin(i) in Erdmassen" : "Planetenmasse in Jupitermassen";
    Form.Label4CoversLabel13 = earthMasses;
}

// --- Curve buttons ------------------------------------------------------------------------------

void TFormCore::Button1Click() { HideCurve(); }

void TFormCore::Button9Click()
{
    Pictures->CurvePenMode = 1;
    RecomputeAndDraw();
}

void TFormCore::Button11Click()
{
    Pictures->CurvePenMode = 2;
    RecomputeAndDraw();
}

// --- Fit suggestion -----------------------------------------------------------------------------

void TFormCore::Button7Click() { MoveAllPositions(FitSuggestions(Form.Checked).Positions()); }

void TFormCore::ShowFit(TPlanetId planet, const TScrollBarPositions& positions)
{
    Form.Panel3Visible = false;
    CheckPlanet(planet);
    MoveAllPositions(positions);
    if (!Form.CurveOnView)
        RecomputeAndDraw();
}

void TFormCore::Button14Click()
{
    Form.Button7Enabled = true;
    RequestFocus("Button7");
}

void TFormCore::Button15Click()
{
    Form.AnalysisVisible = !Form.AnalysisVisible;
    if (!Form.AnalysisVisible)
        SetTimeCursor(-1);
}

void TFormCore::SetTimeCursor(int column)
{
    const int shown = Form.AnalysisVisible && column >= PlotLeft && column < DiagramWidth ? column : -1;
    if (shown == Form.TimeCursorColumn)
        return;
    Form.TimeCursorColumn = shown;
    ComposeOnView();
}

void TFormCore::RequestFocus(const char* control)
{
    Form.FocusTarget = control;
    ++Form.FocusRequests;
}

void TFormCore::WithdrawFocusRequests(std::uint64_t requests, std::string target)
{
    Form.FocusRequests = requests;
    Form.FocusTarget = std::move(target);
}

// --- Screens ------------------------------------------------------------------------------------

void TFormCore::Button2Click() { Form.Ended = true; }

void TFormCore::Button5Click() { Form.Panel3Visible = true; }

void TFormCore::Button6Click()
{
    Grid.SetRowCount(PlanetData.MeasurementCount + 1);
    Form.Panel1Visible = true;
    Form.Button6Visible = false;
    Form.Button10Visible = true;
}

void TFormCore::CloseDataPanel()
{
    Form.Panel1Visible = false;
    Form.Button10Visible = false;
    Form.Button6Visible = true;
}

// Uncovering the diagram draws the curve anew.
void TFormCore::Button10Click()
{
    CloseDataPanel();
    RecomputeAndDraw();
}

void TFormCore::Button8Click() { Button10Click(); }

void TFormCore::Button12Click()
{
    Form.Panel3Visible = false;
    RecomputeAndDraw();
}

void TFormCore::Button13Click() { Form.Panel2Visible = false; }

// --- Exports ------------------------------------------------------------------------------------

// What is on view from the axis line on: diagram columns 40..739 with the curve and the title,
// or the data panel while it is open. The axis title lies left of it, so the corner gets its
// own label on the diagram's grey.
namespace {

// The export's picture of a diagram-sized `source`: its columns from the velocity axis on, and the
// corner label.
void ComposeExport(TRaster& picture, const TRaster& source)
{
    picture.DrawPart(0, 0, source, PlotLeft, 0, ExportWidth, ExportHeight);
    picture.SetFont(Font8pt, false);
    picture.SetBrush(clDiagramGrey);
    picture.SetFontColor(clBlack);
    picture.TextOut(ExportCornerX, ExportCornerY, ExportCornerLabel);
}

} // namespace

const TRaster& TFormCore::Button3Click(const TRaster* dataPanel)
{
    const TRaster& source = Form.Panel1Visible && dataPanel != nullptr ? *dataPanel : OnView;
    TRaster& picture = ExportPicture();
    ComposeExport(picture, source);
    return picture;
}

TRaster TFormCore::DiagramWithCurve() const
{
    TRaster picture(ExportWidth, ExportHeight);
    ComposeExport(picture, OnView);
    return picture;
}

const TRaster& TFormCore::Button4Click(const TRaster& screen, int atX, int atY)
{
    TRaster& picture = ScreenPicture();
    picture.Draw(atX, atY, screen);
    return picture;
}

// The export starts as the empty picture's left 700 columns, as the window opened with it.
TRaster& TFormCore::ExportPicture() const
{
    if (!Export) {
        Export.emplace(ExportWidth, ExportHeight, clDiagramGrey);
        Export->DrawPart(0, 0, Pictures->BackgroundCopy, 0, 0, ExportWidth, ExportHeight);
    }
    return *Export;
}

// The screen capture starts white.
TRaster& TFormCore::ScreenPicture() const
{
    if (!Screen)
        Screen.emplace(ScreenCaptureWidth, ScreenCaptureHeight, clWhite);
    return *Screen;
}

} // namespace rvfit
