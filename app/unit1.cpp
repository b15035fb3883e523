#include "unit1.h"

#include "decimal_separator.h"
#include "raster_image.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <utility>

namespace rvfit {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Readouts start at their first character, as a fresh field shows them.
void SetEditText(QLineEdit* edit, const std::string& text)
{
    const QString shown = Text(text);
    if (edit->text() == shown)
        return;
    edit->setText(shown);
    edit->setCursorPosition(0);
}

// A scroll bar set to the core's position fires no change: the core has handled it already.
void SetPosition(QScrollBar* bar, int position)
{
    const QSignalBlocker quiet(bar);
    bar->setValue(position);
}

} // namespace

TForm1::TForm1() : FormCore(std::make_unique<TFormCore>(SystemDecimalSeparator()))
{
    DiagramPicture = RasterImage(FormCore->DiagramOnView());
    CardPicture = RasterImage(FormCore->InformationCard());
    ScreenPicture = RasterImage(FormCore->ScreenBitmap()).copy();
    CreateControls();
    CreateAnalysisWindow();
    ConnectHandlers();
    Run(&TFormCore::FormCreate);
}

TForm1::~TForm1() { delete AnalysisWindow; }

void TForm1::CreateAnalysisWindow()
{
    TAnalysisWindow::TMainWindow main;
    main.MoveScrollBar = [this](TParameter parameter, std::int32_t position) {
        ParameterBar(parameter)->setValue(position);
    };
    main.ShowCursor = [this](int column) {
        FormCore->SetTimeCursor(column);
        ShowPictures();
    };
    main.Closed = [this] {
        if (FormCore->State().AnalysisVisible)
            Run(&TFormCore::Button15Click);
    };
    main.DiagramExport = [this]() -> const TRaster& { return FormCore->Button3Click(); };
    AnalysisWindow = new TAnalysisWindow(*FormCore, std::move(main));
    // Closing the main window ends the program, the analysis window with it.
    AnalysisWindow->setAttribute(Qt::WA_QuitOnClose, false);
}

QScrollBar* TForm1::ParameterBar(TParameter parameter) const
{
    switch (parameter) {
    case TParameter::Period: return ScrollBar3;
    case TParameter::Mass: return ScrollBar4;
    case TParameter::Eccentricity: return ScrollBar1;
    case TParameter::Angle: return ScrollBar2;
    case TParameter::Offset: return ScrollBar5;
    }
    return ScrollBar3;
}

void TForm1::Run(void (TFormCore::*handler)())
{
    ((*FormCore).*handler)();
    ShowState();
}

void TForm1::ConnectHandlers()
{
    using PositionHandler = void (TFormCore::*)(std::int32_t);
    const std::pair<QScrollBar*, PositionHandler> scrollBars[] = {
        {ScrollBar1, &TFormCore::ScrollBar1Change}, {ScrollBar2, &TFormCore::ScrollBar2Change},
        {ScrollBar3, &TFormCore::ScrollBar3Change}, {ScrollBar4, &TFormCore::ScrollBar4Change},
        {ScrollBar5, &TFormCore::ScrollBar5Change},
    };
    for (const auto& [bar, handler] : scrollBars)
        connect(bar, &QScrollBar::valueChanged, this, [this, handler = handler](int position) {
            ((*FormCore).*handler)(position);
            ShowState();
        });

    // A radio button's handler runs only when the button becomes checked.
    using Handler = void (TFormCore::*)();
    const std::pair<QRadioButton*, Handler> radioButtons[] = {
        {RadioButton1, &TFormCore::RadioButton1Click},   {RadioButton2, &TFormCore::RadioButton2Click},
        {RadioButton3, &TFormCore::RadioButton3Click},   {RadioButton4, &TFormCore::RadioButton4Click},
        {RadioButton5, &TFormCore::RadioButton5Click},   {RadioButton6, &TFormCore::RadioButton6Click},
        {RadioButton7, &TFormCore::RadioButton7Click},   {RadioButton8, &TFormCore::RadioButton8Click},
        {RadioButton9, &TFormCore::RadioButton9Click},   {RadioButton10, &TFormCore::RadioButton10Click},
        {RadioButton11, &TFormCore::RadioButton11Click}, {RadioButton12, &TFormCore::RadioButton12Click},
        {RadioButton15, &TFormCore::RadioButton15Click},
    };
    for (const auto& [radio, handler] : radioButtons)
        connect(radio, &QRadioButton::toggled, this, [this, handler = handler](bool checked) {
            if (checked)
                Run(handler);
        });

    const std::pair<QPushButton*, Handler> buttons[] = {
        {Button1, &TFormCore::Button1Click},   {Button2, &TFormCore::Button2Click},
        {Button5, &TFormCore::Button5Click},   {Button6, &TFormCore::Button6Click},
        {Button7, &TFormCore::Button7Click},   {Button8, &TFormCore::Button8Click},
        {Button9, &TFormCore::Button9Click},   {Button10, &TFormCore::Button10Click},
        {Button11, &TFormCore::Button11Click}, {Button12, &TFormCore::Button12Click},
        {Button13, &TFormCore::Button13Click}, {Button14, &TFormCore::Button14Click},
        {Button15, &TFormCore::Button15Click},
    };
    for (const auto& [button, handler] : buttons)
        connect(button, &QPushButton::clicked, this, [this, handler = handler] { Run(handler); });
    // The exports need what only the window has: the screen, the data panel's pixels, the clipboard.
    connect(Button3, &QPushButton::clicked, this, [this] { ExportDiagram(); });
    connect(Button4, &QPushButton::clicked, this, [this] { ExportScreen(); });
}

// --- Showing the state --------------------------------------------------------------------------

void TForm1::ShowState()
{
    const TFormState& state = FormCore->State();
    ShowPositions(state);
    ShowReadouts(state);
    ShowMassCaption(state);
    ShowButtons(state);
    ShowPictures();
    ShowTable();
    ShowScreens(state);
    MoveFocus(state);
    ShowAnalysis(state);
    if (state.Ended)
        close();
}

// The analysis window opens beside this one, where the screen has room, and follows every change.
void TForm1::ShowAnalysis(const TFormState& state)
{
    if (!state.AnalysisVisible || state.Ended) {
        AnalysisWindow->hide();
        return;
    }
    if (!AnalysisWindow->isVisible()) {
        const QRect main = window()->frameGeometry();
        const QScreen* screen = window()->screen();
        const QRect room = screen != nullptr ? screen->availableGeometry() : main;
        const int left = std::max(room.left(), std::min(main.left() + LayoutExtent.width() + 8,
                                                        room.right() + 1 - AnalysisWindow->width()));
        AnalysisWindow->move(left, main.top());
        AnalysisWindow->show();
    }
    AnalysisWindow->Follow();
}

void TForm1::ShowScreens(const TFormState& state)
{
    Panel1->setVisible(state.Panel1Visible);
    Panel2->setVisible(state.Panel2Visible);
    Panel3->setVisible(state.Panel3Visible);
    for (std::size_t number = 0; number < StarCards.size(); ++number)
        if (StarCards[number] != nullptr)
            StarCards[number]->setVisible(state.StarCardVisible[number]);
}

void TForm1::ShowPositions(const TFormState& state)
{
    SetPosition(ScrollBar1, state.Positions.Eccentricity);
    SetPosition(ScrollBar2, state.Positions.Angle);
    SetPosition(ScrollBar3, state.Positions.Period);
    SetPosition(ScrollBar4, state.Positions.Mass);
    SetPosition(ScrollBar5, state.Positions.Offset);
    QRadioButton* checked = PlanetButtons[state.Checked];
    if (!checked->isChecked()) {
        const QSignalBlocker quiet(checked);
        checked->setChecked(true);
    }
}

void TForm1::ShowReadouts(const TFormState& state)
{
    SetEditText(Edit1, state.Edit1);
    SetEditText(Edit2, state.Edit2);
    SetEditText(Edit3, state.Edit3);
    SetEditText(Edit4, state.Edit4);
    SetEditText(Edit5, state.Edit5);
    SetEditText(Edit6, state.Edit6);
    SetEditText(Edit7, state.Edit7);
    SetEditText(Edit8, state.Edit8);
    // The title is part of the diagram's picture; the label carries its text for screen readers.
    Label9->SetText(Text(state.Label9));
}

void TForm1::ShowButtons(const TFormState& state)
{
    Button6->setVisible(state.Button6Visible);
    Button6->setEnabled(state.Button6Enabled);
    Button10->setVisible(state.Button10Visible);
    Button7->setEnabled(state.Button7Enabled);
}

void TForm1::ShowMassCaption(const TFormState& state)
{
    Label4->SetFontColour(QColor::fromRgb(state.Label4Colour));
    Label4->SetText(Text(state.Label4));
    // A caption that runs into the unit label covers it whole, trailing blanks and all, so that
    // no stray end of "(  MJupiter )" stays beside "Erdmassen".
    const QRect unit = Label13->geometry();
    if (Label4->geometry().right() >= unit.left())
        Label4->resize(std::max(Label4->width(), unit.right() + 1 - Label4->x()), Label4->height());
    ScrollBar4->setAccessibleName(Text(state.MassName));
    Edit4->setAccessibleName(Text(state.MassName));
}

// The diagram area shows the core's composed picture; the curve's paint box shows the same
// pixels from the axis line on while the curve is on view, and nothing otherwise.
void TForm1::ShowPictures()
{
    if (std::exchange(PicturesShown, FormCore->PictureRevision()) == FormCore->PictureRevision())
        return;
    Image1->ShowPicture(&DiagramPicture);
    PaintBox1->ShowPicture(FormCore->State().CurveOnView ? &DiagramPicture : nullptr, QPoint(CurvePaintOffsetX, 0));
    PaintBox2->ShowPicture(&CardPicture);
    Label9->update();
}

void TForm1::ShowTable()
{
    const TTableState& table = FormCore->Table();
    if (std::exchange(TableShown, table.Revision()) == table.Revision())
        return;
    for (int row = 0; row < TTableState::MaxRows; ++row)
        for (int column = 0; column < TTableState::ColumnCount; ++column)
            StringGrid1->SetCell(column, row, Text(table.Cell(column, row)));
    StringGrid1->SetRowCount(table.RowCount());
    StringGrid1->SetTopRow(table.TopRow());
}

void TForm1::MoveFocus(const TFormState& state)
{
    if (std::exchange(FocusMovesDone, state.FocusRequests) == state.FocusRequests)
        return;
    if (auto* control = findChild<QWidget*>(Text(state.FocusTarget)))
        control->setFocus();
}

} // namespace rvfit
