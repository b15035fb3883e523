#include "unit1.h"

#include "decimal_separator.h"
#include "raster_image.h"

#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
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

// The time of saving as the user's clock shows it.
TLocalTime LocalTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    return {now.date().year(), now.date().month(), now.date().day(), now.time().hour(), now.time().minute()};
}

// A scroll bar set to the core's position fires no change: the core has handled it already.
void SetPosition(QScrollBar* bar, int position)
{
    const QSignalBlocker quiet(bar);
    bar->setValue(position);
}

} // namespace

TForm1::TForm1() : Program(std::make_unique<TProgramCore>(SystemDecimalSeparator()))
{
    Clock.start();
    Program->SetLocalClock(LocalTime);
    StepTimer.setSingleShot(true);
    // The playing cursor steps once per frame: a coarse timer would let frames slip by milliseconds.
    StepTimer.setTimerType(Qt::PreciseTimer);
    connect(&StepTimer, &QTimer::timeout, this, [this] { StepAndShowState(); });
    DiagramPicture = RasterImage(MainWindowCore().DiagramOnView());
    CardPicture = RasterImage(MainWindowCore().InformationCard());
    CreateControls();
    CreateAnalysisWindow();
    ConnectHandlers();
    setAcceptDrops(true);
    Run(&TFormCore::FormCreate);
}

TForm1::~TForm1() { delete AnalysisWindow; }

void TForm1::CreateAnalysisWindow()
{
    TAnalysisWindow::TMainWindowLink main;
    main.Run = [this](const std::function<void(TProgramCore&)>& event) {
        event(*Program);
        StepAndShowState();
    };
    main.Closed = [this] {
        if (MainWindowCore().State().AnalysisVisible)
            Run(&TFormCore::Button15Click);
    };
    AnalysisWindow = new TAnalysisWindow(*Program, std::move(main));
    // Closing the main window ends the program, the analysis window with it.
    AnalysisWindow->setAttribute(Qt::WA_QuitOnClose, false);
}

// Files dropped anywhere on the program open as in the analysis view.
void TForm1::dragEnterEvent(QDragEnterEvent* event) { TAnalysisWindow::WelcomeFiles(event); }
void TForm1::dropEvent(QDropEvent* event) { AnalysisWindow->OpenDroppedFiles(event); }

void TForm1::Run(void (TFormCore::*handler)())
{
    Program->Run(handler);
    StepAndShowState();
}

TOpenResult TForm1::OpenText(std::string_view text)
{
    const TOpenResult result = Program->OpenText(text);
    StepAndShowState();
    return result;
}

void TForm1::ConnectHandlers()
{
    for (const auto& [bar, control] : ScrollBarWidgets)
        connect(bar, &QScrollBar::valueChanged, this, [this, control = control](int position) {
            Program->ScrollBarChange(*control, position);
            StepAndShowState();
        });
    // Every button's click goes to the core, which knows what it does; a radio button's only when
    // the button becomes checked.
    for (const TLayoutEntry& entry : FormLayout()) {
        const auto click = [this, name = entry.Name] {
            Program->Click(name);
            StepAndShowState();
        };
        if (entry.Kind == TControlKind::RadioButton)
            connect(findChild<QRadioButton*>(QLatin1String(entry.Name)), &QRadioButton::toggled, this,
                    [click](bool checked) {
                        if (checked)
                            click();
                    });
        else if (entry.Kind == TControlKind::Button || entry.Kind == TControlKind::WrapButton)
            connect(findChild<QPushButton*>(QLatin1String(entry.Name)), &QPushButton::clicked, this, click);
    }
}

// --- Showing the state --------------------------------------------------------------------------

void TForm1::StepAndShowState()
{
    const TStepWish wish = Program->Step(static_cast<double>(Clock.elapsed()));
    const TFormState& state = MainWindowCore().State();
    ShowPositions(state);
    ShowReadouts(state);
    ShowMassCaption(state);
    ShowPictures();
    ShowTable();
    ShowScreens(state);
    MoveFocus(state);
    ShowAnalysis();
    // The timer runs out when the core asked for, on the clock it was given.
    if (wish.At == StepNever)
        StepTimer.stop();
    else
        StepTimer.start(static_cast<int>(std::max(0.0, std::ceil(wish.At - static_cast<double>(Clock.elapsed())))));
    if (state.Ended)
        close();
    else
        ServeRequests();
}

// "Auswertung" opens where the program core's placement puts it for this screen: beside the
// program where both fit (in this window when it is wide enough, else a window of its own right of
// it), else a panel over the diagram's place, so that the scroll bars and their readouts stay in
// sight. Button15 stays pressed while it is open.
void TForm1::ShowAnalysis()
{
    const bool open = Program->AnalysisOpen();
    Button15->setChecked(open);
    if (!open) {
        AnalysisWindow->hide();
        return;
    }
    if (!AnalysisWindow->isVisible())
        PlaceAnalysis();
    AnalysisWindow->Show();
}

void TForm1::PlaceAnalysis()
{
    QWidget* frame = window();
    const QScreen* screen = frame->screen();
    const QRect room = screen != nullptr ? screen->availableGeometry() : frame->frameGeometry();
    // The window manager's frame around the main window takes room beside it too.
    const QSize decoration = frame->frameGeometry().size() - frame->size();
    const TAnalysisPlacement placement =
        ChooseAnalysisPlacement(room.width() - 2 * decoration.width(), room.height() - decoration.height());
    QWidget* focused = QApplication::focusWidget();
    // Over the diagram, or beside the program inside this window where it is wide enough (a
    // window manager may have maximised it): a panel of this window, no window manager involved.
    const bool inside = placement.Place == TAnalysisPlace::OverDiagram ||
                        (width() >= placement.ExtentWidth && height() >= placement.ExtentHeight);
    if (inside) {
        if (AnalysisWindow->parentWidget() != this)
            AnalysisWindow->setParent(this);
        AnalysisWindow->move(placement.Left, placement.Top);
        AnalysisWindow->show();
        AnalysisWindow->raise();
    } else {
        if (AnalysisWindow->parentWidget() != nullptr)
            AnalysisWindow->setParent(nullptr, Qt::Window);
        const QRect main = frame->frameGeometry();
        const int left = std::max(room.left(), std::min(main.right() + 1 + AnalysisGap,
                                                        room.right() + 1 - AnalysisWindow->width() - decoration.width()));
        AnalysisWindow->move(left, main.top());
        AnalysisWindow->show();
    }
    // Opening the view leaves the focus where it was.
    if (focused != nullptr) {
        focused->activateWindow();
        focused->setFocus();
    }
}

// Panels and buttons that the behaviour shows, hides, enables or disables, as its table says.
void TForm1::ShowScreens(const TFormState& state)
{
    for (const auto& [control, flag] : FlagControls) {
        if (flag->As == TShownAs::Visible)
            control->setVisible(state.*(flag->Member));
        else
            control->setEnabled(state.*(flag->Member));
    }
    for (std::size_t number = 0; number < StarCards.size(); ++number)
        if (StarCards[number] != nullptr)
            StarCards[number]->setVisible(state.StarCardVisible[number]);
}

void TForm1::ShowPositions(const TFormState& state)
{
    for (const auto& [bar, control] : ScrollBarWidgets)
        SetPosition(bar, PositionOf(state.Positions, control->Parameter));
    QRadioButton* checked = PlanetButtons[state.Checked];
    if (!checked->isChecked()) {
        const QSignalBlocker quiet(checked);
        checked->setChecked(true);
    }
}

void TForm1::ShowReadouts(const TFormState& state)
{
    for (const auto& [edit, field] : ReadoutControls)
        SetEditText(edit, state.*(field->Member));
    // The title is part of the diagram's picture; the label carries its text for screen readers.
    Label9->SetText(Text(state.Label9));
}

void TForm1::ShowMassCaption(const TFormState& state)
{
    Label4->SetFontColour(QColor::fromRgb(state.Label4Colour));
    Label4->SetText(Text(state.Label4));
    // The core says when the caption lies over the unit label: then it reaches the label's end.
    const QRect unit = Label13->geometry();
    if (state.Label4CoversLabel13)
        Label4->resize(std::max(Label4->width(), unit.right() + 1 - Label4->x()), Label4->height());
    ScrollBar4->setAccessibleName(Text(state.MassName));
    Edit4->setAccessibleName(Text(state.MassName));
}

// The diagram area shows the core's composed picture; the curve's paint box shows the same
// pixels from the axis line on while the curve is on view, and nothing otherwise.
void TForm1::ShowPictures()
{
    if (std::exchange(PicturesShown, MainWindowCore().PictureRevision()) == MainWindowCore().PictureRevision())
        return;
    Image1->ShowPicture(&DiagramPicture);
    PaintBox1->ShowPicture(MainWindowCore().State().CurveOnView ? &DiagramPicture : nullptr, QPoint(CurvePaintOffsetX, 0));
    PaintBox2->ShowPicture(&CardPicture);
    Label9->update();
}

void TForm1::ShowTable()
{
    const TTableState& table = MainWindowCore().Table();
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
