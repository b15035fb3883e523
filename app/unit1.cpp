#include "unit1.h"

#include "decimal_separator.h"
#include "diagram.h"
#include "look.h"
#include "raster_image.h"

#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>

#include <utility>

namespace rvfit {

namespace {

// Readouts start at their first character, as a fresh field shows them.
void SetEditText(QLineEdit* edit, const std::string& text)
{
    edit->setText(QString::fromStdString(text));
    edit->setCursorPosition(0);
}

// The fit-sum readout right after "keine Daten" is chosen: ten blanks.
const QString NoDataScore = QStringLiteral("          ");

} // namespace

TForm1::TForm1()
    : OrbitModel(std::make_unique<TOrbitModel>(SystemDecimalSeparator())), Diagram(std::make_unique<TDiagram>())
{
    CreateControls();
    ConnectHandlers();
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::ConnectHandlers()
{
    using Handler = void (TForm1::*)();
    const std::pair<QScrollBar*, Handler> scrollBars[] = {
        {ScrollBar1, &TForm1::ScrollBar1Change}, {ScrollBar2, &TForm1::ScrollBar2Change},
        {ScrollBar3, &TForm1::ScrollBar3Change}, {ScrollBar4, &TForm1::ScrollBar4Change},
        {ScrollBar5, &TForm1::ScrollBar5Change},
    };
    for (const auto& [bar, handler] : scrollBars)
        connect(bar, &QScrollBar::valueChanged, this, [this, handler = handler] { (this->*handler)(); });

    // A radio button's handler runs only when the button becomes checked.
    const std::pair<QRadioButton*, Handler> radioButtons[] = {
        {RadioButton1, &TForm1::RadioButton1Click},   {RadioButton2, &TForm1::RadioButton2Click},
        {RadioButton3, &TForm1::RadioButton3Click},   {RadioButton4, &TForm1::RadioButton4Click},
        {RadioButton5, &TForm1::RadioButton5Click},   {RadioButton6, &TForm1::RadioButton6Click},
        {RadioButton7, &TForm1::RadioButton7Click},   {RadioButton8, &TForm1::RadioButton8Click},
        {RadioButton9, &TForm1::RadioButton9Click},   {RadioButton10, &TForm1::RadioButton10Click},
        {RadioButton11, &TForm1::RadioButton11Click}, {RadioButton12, &TForm1::RadioButton12Click},
        {RadioButton15, &TForm1::RadioButton15Click},
    };
    for (const auto& [radio, handler] : radioButtons)
        connect(radio, &QRadioButton::toggled, this, [this, handler = handler](bool checked) {
            if (checked)
                (this->*handler)();
        });

    const std::pair<QPushButton*, Handler> buttons[] = {
        {Button1, &TForm1::Button1Click},   {Button2, &TForm1::Button2Click},   {Button3, &TForm1::Button3Click},
        {Button4, &TForm1::Button4Click},   {Button5, &TForm1::Button5Click},   {Button6, &TForm1::Button6Click},
        {Button7, &TForm1::Button7Click},   {Button8, &TForm1::Button8Click},   {Button9, &TForm1::Button9Click},
        {Button10, &TForm1::Button10Click}, {Button11, &TForm1::Button11Click}, {Button12, &TForm1::Button12Click},
        {Button13, &TForm1::Button13Click}, {Button14, &TForm1::Button14Click},
    };
    for (const auto& [button, handler] : buttons)
        connect(button, &QPushButton::clicked, this, [this, handler = handler] { (this->*handler)(); });
}

void TForm1::FormCreate()
{
    // The diagram object holds CurveCanvas and BackgroundCopy, both copies of the pristine picture.
    Image1->ShowRaster(Diagram->Image1);
    ExportPicture = RasterImage(Diagram->Image1).copy(0, 0, Image1->width() - 40, Image1->height());
    ScreenPicture = QImage(1040, 740, QImage::Format_RGB32);
    ScreenPicture.fill(Qt::white);
    RadioButton5Click();
    StringGrid1->SetCell(1, 0, QStringLiteral("Zeit (Tage)"));
    StringGrid1->SetCell(2, 0, QStringLiteral("Radialgeschwindigkeit (m/s)"));
    StringGrid1->SetCell(3, 0, QStringLiteral("Messfehler (m/s)"));
    Panel3->show();
}

// --- Parameter changes --------------------------------------------------------------------------

void TForm1::ScrollBar1Change() { RecomputeAndDraw(); }
void TForm1::ScrollBar2Change() { RecomputeAndDraw(); }
void TForm1::ScrollBar3Change() { RecomputeAndDraw(); }
void TForm1::ScrollBar4Change() { RecomputeAndDraw(); }

void TForm1::ScrollBar5Change()
{
    Edit8->setText(QString::number(ScrollBar5->value()));
    RecomputeAndDraw();
}

TScrollBarPositions TForm1::Positions() const
{
    return {ScrollBar1->value(), ScrollBar2->value(), ScrollBar3->value(), ScrollBar4->value(), ScrollBar5->value()};
}

void TForm1::RecomputeAndDraw()
{
    ShowReadouts(OrbitModel->Recompute(Positions(), SelectedPlanet(), PlanetData.ValidMeasurements()));
    DrawCurve();
}

void TForm1::ShowReadouts(const TReadouts& readouts)
{
    SetEditText(Edit1, readouts.Parameters.Edit1);
    SetEditText(Edit2, readouts.Parameters.Edit2);
    SetEditText(Edit3, readouts.Parameters.Edit3);
    SetEditText(Edit4, readouts.Parameters.Edit4);
    SetEditText(Edit5, readouts.Curve.Edit5);
    SetEditText(Edit6, readouts.Curve.Edit6);
    SetEditText(Edit7, readouts.Edit7);
}

// PaintBox1 keeps showing the last curve until it is hidden, also when the window system asks
// for a repaint; where a panel lies over it, the panel stays on top.
void TForm1::DrawCurve()
{
    Diagram->DrawCurve(OrbitModel->Curve());
    PaintBox1->ShowRaster(Diagram->CurveCanvas, QPoint(CurvePaintOffsetX, 0));
    CurveOnView = true;
}

void TForm1::HideCurve()
{
    PaintBox1->ShowPicture(nullptr);
    CurveOnView = false;
}

// --- Planet selection ---------------------------------------------------------------------------

void TForm1::RadioButton1Click() { SelectPlanet(pidKepler5b); }
void TForm1::RadioButton2Click() { SelectPlanet(pidHD17156b); }
void TForm1::RadioButton3Click() { SelectPlanet(pidXO3b); }
void TForm1::RadioButton4Click() { SelectPlanet(pidCorot10b); }
void TForm1::RadioButton5Click() { SelectPlanet(pidNone); }
void TForm1::RadioButton6Click() { SelectPlanet(pidHATP14b); }
void TForm1::RadioButton7Click() { SelectPlanet(pidHATP2b); }
void TForm1::RadioButton8Click() { SelectPlanet(pidHD80606b); }
void TForm1::RadioButton9Click() { SelectPlanet(pidCorot9b); }
void TForm1::RadioButton10Click() { SelectPlanet(pidProximaCenb); }
void TForm1::RadioButton11Click() { SelectPlanet(pidGliese581c); }
void TForm1::RadioButton12Click() { SelectPlanet(pidHD85512b); }
void TForm1::RadioButton15Click() { SelectPlanet(pidGliese686b); }

TPlanetId TForm1::SelectedPlanet() const
{
    for (TPlanetId planet : AllPlanetIds)
        if (PlanetButtons[planet]->isChecked())
            return planet;
    return pidNone;
}

void TForm1::SelectPlanet(TPlanetId planet)
{
    if (planet == pidNone)
        SelectNoData();
    else if (IsEarthLike(planet))
        SelectEarthLikePlanet(planet);
    else
        SelectTransitPlanet(planet);
}

void TForm1::SelectTransitPlanet(TPlanetId planet)
{
    Button7->setEnabled(false);
    Panel2->show();
    WriteTransitLines(planet);
    SetMassCaption(QStringLiteral("Planetenmasse"), Qt::white);
    ShowStarCard(planet);
    Button6->setEnabled(true);
    StorePlanetValues(planet);
    ShowDataset(planet);
    StringGrid1->SetRowCount(PlanetData.MeasurementCount + 1);
}

void TForm1::SelectEarthLikePlanet(TPlanetId planet)
{
    Button7->setEnabled(true);
    SetMassCaption(QStringLiteral("m*sin(i) in Erdmassen    "), Qt::yellow);
    ShowStarCard(planet);
    Button6->setEnabled(true);
    StorePlanetValues(planet);
    ShowDataset(planet);
    StringGrid1->SetRowCount(PlanetData.MeasurementCount + 1);
}

// "keine Daten" leaves Button7, the star cards and the table's row count as they are.
void TForm1::SelectNoData()
{
    Panel2->hide();
    SetMassCaption(QStringLiteral("Planetenmasse"), Qt::white);
    Panel1->hide();
    Panel3->hide();
    Edit7->setText(NoDataScore);
    Button6->setEnabled(false);
    StorePlanetValues(pidNone);
    ShowDataset(pidNone);
}

void TForm1::StorePlanetValues(TPlanetId planet) { PlanetData.StorePlanetValues(planet, OrbitModel->OrbitState); }

// The title, the empty diagram with the planet's axes and measurements, and the table rows; the
// curve stays hidden until the next recompute.
void TForm1::ShowDataset(TPlanetId planet)
{
    Label9->SetText(QString::fromStdString(std::string(PlanetCatalogue(planet).StarTitle)));
    Diagram->RestoreBackground();
    Diagram->ShowDataset(planet, PlanetData, *StringGrid1, OrbitModel->DecimalSeparator());
    Image1->update();
    HideCurve();
}

// The card is cleared before the lines are written: drawing over the previous planet's lines
// would leave fragments of them wherever a character of the new line is narrower.
void TForm1::WriteTransitLines(TPlanetId planet)
{
    QImage& card = PaintBox2->Picture();
    card.fill(CardGrey);
    const TTransitLines lines = TransitLines(planet);
    QPainter painter(&card);
    painter.setFont(SansFont(Pt10, true));
    painter.setPen(Qt::white);
    const QFontMetrics metrics(painter.font());
    const std::pair<QPoint, const std::string*> placed[] = {
        {{4, 10}, &lines.Line1}, {{4, 30}, &lines.Line2}, {{4, 54}, &lines.Line3}};
    for (const auto& [at, line] : placed) {
        const QString text = QString::fromStdString(*line);
        const QRect cell(at, QSize(metrics.horizontalAdvance(text), metrics.height()));
        painter.fillRect(cell, CardGrey);
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop, text);
    }
    PaintBox2->update();
}

void TForm1::ShowStarCard(TPlanetId planet)
{
    for (TImage* card : StarCards)
        if (card != nullptr)
            card->setVisible(card == StarCards[planet]);
}

void TForm1::SetMassCaption(const QString& text, const QColor& colour)
{
    Label4->SetFontColour(colour);
    Label4->SetText(text);
    // A caption that runs into the unit label covers it whole, trailing blanks and all, so that
    // no stray end of "(  MJupiter )" stays beside "Erdmassen".
    const QRect unit = Label13->geometry();
    if (Label4->geometry().right() >= unit.left())
        Label4->resize(std::max(Label4->width(), unit.right() + 1 - Label4->x()), Label4->height());
    // A screen reader names the mass bar and its readout with the unit that the caption gives.
    const QString mass = text.contains(QLatin1String("Erdmassen"))
                             ? QStringLiteral("Mindestmasse m·sin(i) in Erdmassen")
                             : QStringLiteral("Planetenmasse in Jupitermassen");
    ScrollBar4->setAccessibleName(mass);
    Edit4->setAccessibleName(mass);
}

// --- Curve buttons ------------------------------------------------------------------------------

void TForm1::Button1Click() { HideCurve(); }

void TForm1::Button9Click()
{
    Diagram->CurvePenMode = 1;
    RecomputeAndDraw();
}

void TForm1::Button11Click()
{
    Diagram->CurvePenMode = 2;
    RecomputeAndDraw();
}

// --- Fit suggestion -----------------------------------------------------------------------------

// Each position that differs from the current one runs its scroll bar's handler at once.
void TForm1::Button7Click()
{
    const TFitSuggestion& suggestion = FitSuggestions(SelectedPlanet());
    ScrollBar3->setValue(suggestion.ScrollBar3);
    ScrollBar4->setValue(suggestion.ScrollBar4);
    ScrollBar1->setValue(suggestion.ScrollBar1);
    ScrollBar2->setValue(suggestion.ScrollBar2);
    ScrollBar5->setValue(suggestion.ScrollBar5);
}

void TForm1::Button14Click()
{
    Button7->setEnabled(true);
    Button7->setFocus();
}

// --- Screens ------------------------------------------------------------------------------------

void TForm1::Button2Click() { close(); }

void TForm1::Button5Click() { Panel3->show(); }

void TForm1::Button6Click()
{
    StringGrid1->SetRowCount(PlanetData.MeasurementCount + 1);
    Panel1->show();
    Button6->hide();
    Button10->show();
}

void TForm1::CloseDataPanel()
{
    Panel1->hide();
    Button10->hide();
    Button6->show();
}

// Uncovering the diagram draws the curve anew; PaintBox1 keeps its picture, so no repaint has
// to come first.
void TForm1::Button10Click()
{
    CloseDataPanel();
    RecomputeAndDraw();
}

void TForm1::Button8Click() { Button10Click(); }

void TForm1::Button12Click()
{
    Panel3->hide();
    RecomputeAndDraw();
}

void TForm1::Button13Click() { Panel2->hide(); }

} // namespace rvfit
