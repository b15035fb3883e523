// Building Form1 from the layout table (form/layout.h), which the web page builds from too:
// every control at its place and size in pixels, with its text, font, colours, visibility,
// enabled state, tab order and the German name a screen reader announces. Creation order is
// stacking order: a later sibling lies above an earlier one. Values are set before any handler
// is connected, so building the window runs no handler. What only this window needs (Qt's scroll
// bars set from the parameters' ranges, as the page sets its sliders; the opaque mass caption, ...)
// stays in code below.

#include "unit1.h"

#include "handlers.h"
#include "layout.h"
#include "look.h"
#include "picture_text.h"
#include "pictured_controls.h"
#include "pictures.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rvfit {

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }
QRect Place(const TLayoutEntry& entry) { return QRect(entry.Left, entry.Top, entry.Width, entry.Height); }
QFont FontOf(const TLayoutEntry& entry) { return SansFont(entry.FontSize, entry.Bold); }

void SetColours(QWidget* control, const QColor& text, const QColor& background)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Window, background);
    control->setPalette(palette);
}

void SetAccessibleTexts(QWidget* control, const TLayoutEntry& entry)
{
    control->setAccessibleName(Utf8(entry.AccessibleName));
    if (*entry.Description != '\0')
        control->setAccessibleDescription(Utf8(entry.Description));
}

// Scroll bars are horizontal; their range and steps come from the model. A screen reader names
// a bar by what it sets, with the unit, and reads out its raw position: the description says how
// that position maps to the value beside it.
QWidget* MakeScrollBar(QWidget* parent, const TLayoutEntry& entry)
{
    const TScrollBarRange& range = ParameterRange(FindScrollBar(entry.Name)->Parameter);
    auto* bar = new TScrollBar(Qt::Horizontal, parent);
    SetAccessibleTexts(bar, entry);
    bar->setGeometry(Place(entry));
    bar->setRange(range.Min, range.Max);
    bar->setSingleStep(range.SmallChange);
    bar->setPageStep(range.LargeChange);
    bar->setValue(range.Start);
    bar->setFocusPolicy(Qt::StrongFocus);
    // The style draws the arrows in the window-text colour, which is white on this window.
    QPalette palette = bar->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    bar->setPalette(palette);
    return bar;
}

// Read-only readouts with a flat one-pixel border, named for a screen reader by what they show.
QWidget* MakeEdit(QWidget* parent, const TLayoutEntry& entry)
{
    auto* edit = new TEdit(parent);
    edit->setAccessibleName(Utf8(entry.AccessibleName));
    edit->setGeometry(Place(entry));
    edit->setFont(FontOf(entry));
    edit->setReadOnly(true);
    edit->setFrame(false);
    edit->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid black; padding: 0px 1px; color: %1; background: %2; }")
                            .arg(Colour(entry.TextColour).name(), Colour(entry.Background).name()));
    if (*entry.Caption != '\0')
        edit->setText(Utf8(entry.Caption));
    return edit;
}

template <typename Button> QWidget* MakeButton(QWidget* parent, const TLayoutEntry& entry)
{
    auto* button = new Button(parent);
    button->setText(Utf8(entry.Caption));
    button->setGeometry(Place(entry));
    button->setFont(FontOf(entry));
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    SetAccessibleTexts(button, entry);
    ClickOnEnter(button);
    return button;
}

QWidget* MakeRadio(QWidget* parent, const TLayoutEntry& entry)
{
    auto* radio = new QRadioButton(Utf8(entry.Caption), parent);
    radio->setGeometry(Place(entry));
    radio->setFont(FontOf(entry));
    SetColours(radio, Colour(entry.TextColour), Colour(entry.Background));
    SetAccessibleTexts(radio, entry);
    ClickOnEnter(radio);
    return radio;
}

QWidget* MakeLabel(QWidget* parent, const TLayoutEntry& entry)
{
    // The diagram's title label follows its text; the others keep their laid-out width.
    const bool autoSize = std::string_view(entry.Name) == "Label9";
    return new TLabel(parent, Place(entry), Utf8(entry.Caption), FontOf(entry), Colour(entry.TextColour), autoSize);
}

QStringList Paragraphs(const std::vector<std::string>& paragraphs)
{
    QStringList list;
    for (const std::string& paragraph : paragraphs)
        list.append(QString::fromStdString(paragraph));
    return list;
}

// A control that shows a picture file (form/pictured_controls.h) gets the picture and its words.
QWidget* MakeImage(QWidget* parent, const TLayoutEntry& entry)
{
    auto* image = new TImage(parent, Place(entry));
    image->setAccessibleName(Utf8(entry.AccessibleName));
    if (const TPicturedControl* pictured = FindPicturedControl(entry.Name)) {
        GivePictureText(*image, Paragraphs(SpokenParagraphs(*pictured)));
        if (QImage picture = PictureOfFile(pictured->File); !picture.isNull())
            image->SetPicture(std::move(picture));
    }
    return image;
}

QWidget* MakePanel(QWidget* parent, const TLayoutEntry& entry)
{
    auto* panel = new TPanel(parent, Place(entry), Colour(entry.Background));
    panel->setFont(FontOf(entry));
    panel->setAccessibleName(Utf8(entry.AccessibleName));
    return panel;
}

QWidget* MakeGrid(QWidget* parent, const TLayoutEntry& entry)
{
    auto* grid = new TStringGrid(parent, Place(entry));
    grid->setAccessibleName(Utf8(entry.AccessibleName));
    return grid;
}

QWidget* MakeControl(QWidget* parent, const TLayoutEntry& entry)
{
    switch (entry.Kind) {
    case TControlKind::GroupBox:
        return new TGroupBox(parent, Place(entry), Utf8(entry.Caption), Colour(entry.Background),
                             Colour(entry.TextColour));
    case TControlKind::Panel: return MakePanel(parent, entry);
    case TControlKind::Image: return MakeImage(parent, entry);
    case TControlKind::Label: return MakeLabel(parent, entry);
    case TControlKind::ScrollBar: return MakeScrollBar(parent, entry);
    case TControlKind::Edit: return MakeEdit(parent, entry);
    case TControlKind::Button: return MakeButton<QPushButton>(parent, entry);
    case TControlKind::WrapButton: return MakeButton<TWrapButton>(parent, entry);
    case TControlKind::RadioButton: return MakeRadio(parent, entry);
    case TControlKind::StringGrid: return MakeGrid(parent, entry);
    case TControlKind::Form: break;
    }
    return new QWidget(parent);
}

} // namespace

void TForm1::CreateControls()
{
    const std::span<const TLayoutEntry> layout = FormLayout();
    const TLayoutEntry& window = layout.front();
    setObjectName(Utf8(window.Name));
    setWindowTitle(Utf8(window.Caption));
    setWindowIcon(ProgramIcon());
    setAutoFillBackground(true);
    SetColours(this, Colour(window.TextColour), Colour(window.Background));
    setFont(FontOf(window));
    // The restored bounds as laid out; the window that holds the form fits them to the screen.
    setGeometry(Place(window));
    InstallPictureAccessibility();

    for (const TLayoutEntry& entry : layout.subspan(1)) {
        QWidget* parent = *entry.Parent == '\0' ? this : findChild<QWidget*>(Utf8(entry.Parent));
        QWidget* control = MakeControl(parent, entry);
        control->setObjectName(Utf8(entry.Name));
        if (!entry.Visible)
            control->hide();
        if (!entry.Enabled)
            control->setEnabled(false);
    }
    FindControls();
    AdjustLaidOutControls();
    SetTabOrder();
}

template <typename Control> void TForm1::Find(Control*& member, const char* name)
{
    member = findChild<Control*>(Utf8(name));
    Q_ASSERT(member != nullptr);
}

void TForm1::FindControls()
{
    Find(Image1, "Image1"); Find(PaintBox1, "PaintBox1"); Find(Label9, "Label9");
    Find(GroupBox1, "GroupBox1"); Find(GroupBox2, "GroupBox2"); Find(GroupBox3, "GroupBox3");
    Find(GroupBox4, "GroupBox4"); Find(GroupBox5, "GroupBox5"); Find(Panel1, "Panel1"); Find(Panel3, "Panel3");
    Find(Label1, "Label1"); Find(Label2, "Label2"); Find(Label3, "Label3"); Find(Label4, "Label4");
    Find(Label5, "Label5"); Find(Label11, "Label11"); Find(Label12, "Label12"); Find(Label13, "Label13");
    Find(ScrollBar1, "ScrollBar1"); Find(ScrollBar2, "ScrollBar2"); Find(ScrollBar3, "ScrollBar3");
    Find(ScrollBar4, "ScrollBar4"); Find(ScrollBar5, "ScrollBar5");
    Find(Edit1, "Edit1"); Find(Edit2, "Edit2"); Find(Edit3, "Edit3"); Find(Edit4, "Edit4"); Find(Edit8, "Edit8");
    Find(Button14, "Button14"); Find(Button15, "Button15");
    // "Auswertung" stays pressed while its view is open (ShowAnalysis sets it from the state).
    Button15->setCheckable(true);
    Find(Label6, "Label6"); Find(Label7, "Label7"); Find(Label8, "Label8");
    Find(Edit5, "Edit5"); Find(Edit6, "Edit6"); Find(Edit7, "Edit7");
    Find(Label10, "Label10"); Find(Label14, "Label14");
    Find(RadioButton1, "RadioButton1"); Find(RadioButton2, "RadioButton2"); Find(RadioButton3, "RadioButton3");
    Find(RadioButton4, "RadioButton4"); Find(RadioButton5, "RadioButton5"); Find(RadioButton6, "RadioButton6");
    Find(RadioButton7, "RadioButton7"); Find(RadioButton8, "RadioButton8"); Find(RadioButton9, "RadioButton9");
    Find(RadioButton10, "RadioButton10"); Find(RadioButton11, "RadioButton11");
    Find(RadioButton12, "RadioButton12"); Find(RadioButton15, "RadioButton15");
    Find(Button6, "Button6"); Find(Button7, "Button7"); Find(Button10, "Button10");
    Find(Panel2, "Panel2"); Find(PaintBox2, "PaintBox2"); Find(Button13, "Button13");
    Find(Button1, "Button1"); Find(Button2, "Button2"); Find(Button5, "Button5"); Find(Button9, "Button9");
    Find(Button11, "Button11");
    Find(Image2, "Image2"); Find(Image3, "Image3"); Find(Image4, "Image4"); Find(Image5, "Image5");
    Find(Image6, "Image6"); Find(Image8, "Image8"); Find(Image9, "Image9"); Find(Image10, "Image10");
    Find(Image11, "Image11"); Find(Image12, "Image12"); Find(Image13, "Image13"); Find(Image14, "Image14");
    Find(StringGrid1, "StringGrid1"); Find(Button8, "Button8");
    Find(Button3, "Button3"); Find(Button4, "Button4");
    Find(Image7, "Image7"); Find(Label15, "Label15"); Find(Button12, "Button12");

    const std::span<const char* const> planets = PlanetRadioButtons();
    for (std::size_t planet = 0; planet < planets.size(); ++planet)
        Find(PlanetButtons[planet], planets[planet]);
    for (const int number : StarCardNumbers)
        Find(StarCards[static_cast<std::size_t>(number)], StarCardControl(number));
    for (const TControlFlag& flag : ControlFlags())
        FlagControls.emplace_back(findChild<QWidget*>(Utf8(flag.Control)), &flag);
    for (const TScrollBarControl& control : ScrollBarControls())
        ScrollBarWidgets.emplace_back(findChild<QScrollBar*>(Utf8(control.Control)), &control);
    for (const TTextField& field : ReadoutFields())
        ReadoutControls.emplace_back(findChild<QLineEdit*>(Utf8(field.Key)), &field);
}

// What the table cannot say: behaviour and look that only this window's widgets need.
void TForm1::AdjustLaidOutControls()
{
    // Opaque over the unit label: the Earth-mass caption and its trailing blanks cover
    // "(  MJupiter )", which would otherwise show through as a wrong unit.
    Label4->setAutoFillBackground(true);
    SetColours(Label4, Qt::white, GroupBox1->palette().color(QPalette::Window));
    Edit8->setReadOnly(false);
    RadioButton5->setChecked(true);
    RadioButton7->setBackgroundRole(QPalette::Window);
    RadioButton7->setAutoFillBackground(true);
    TabStopAtChecked(PlanetButtons);
    PaintBox2->ShowPicture(&CardPicture);
    StringGrid1->SetRowCount(TTableState::LaidOutRows);
    KeepFocusOnPage(findChild<QWidget*>(QLatin1String(FocusPage.Page)),
                    findChild<QWidget*>(QLatin1String(FocusPage.Control)));
    auto* showText = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), this);
    connect(showText, &QShortcut::activated, this, [this] { ShowTextOfShownPicture(); });
}

void TForm1::ShowTextOfShownPicture()
{
    for (const TPicturedControl& pictured : PicturedControls())
        if (auto* picture = findChild<TImage*>(Utf8(pictured.Control)); picture != nullptr && picture->isVisible()) {
            ShowPictureText(*picture, this);
            return;
        }
}

void TForm1::SetTabOrder()
{
    QWidget* previous = nullptr;
    for (const char* name : TabOrder()) {
        QWidget* control = findChild<QWidget*>(Utf8(name));
        if (previous != nullptr)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

} // namespace rvfit
