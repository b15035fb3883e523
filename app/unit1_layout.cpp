// Building Form1: every control at its place and size in pixels, with its text, font, colours,
// visibility, enabled state, tab order and the German name a screen reader announces. Creation
// order is stacking order: a later sibling lies above an earlier one. Values are set before any
// handler is connected, so building the window runs no handler.

#include "unit1.h"

#include "look.h"
#include "pictures.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <initializer_list>
#include <utility>

namespace rvfit {

namespace {

template <typename Control> Control* Named(Control* control, const char* name)
{
    control->setObjectName(QLatin1String(name));
    return control;
}

void SetColours(QWidget* control, const QColor& text, const QColor& background)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Window, background);
    control->setPalette(palette);
}

// Scroll bars are horizontal and 409 x 12; their range and steps come from the model. A screen
// reader names a bar by what it sets, with the unit, and reads out its raw position: the
// description says how that position maps to the value beside it.
QScrollBar* MakeScrollBar(QWidget* parent, const char* name, QPoint topLeft, const TScrollBarRange& range,
                          const QString& accessibleName, const QString& description)
{
    auto* bar = Named(new TScrollBar(Qt::Horizontal, parent), name);
    bar->setAccessibleName(accessibleName);
    bar->setAccessibleDescription(description);
    bar->setGeometry(QRect(topLeft, QSize(409, 12)));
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
QLineEdit* MakeEdit(QWidget* parent, const char* name, const QRect& geometry, const QFont& font,
                    const QString& accessibleName, const QColor& text = Qt::black,
                    const QColor& background = Qt::white)
{
    auto* edit = Named(new TEdit(parent), name);
    edit->setAccessibleName(accessibleName);
    edit->setGeometry(geometry);
    edit->setFont(font);
    edit->setReadOnly(true);
    edit->setFrame(false);
    edit->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid black; padding: 0px 1px; color: %1; background: %2; }")
                            .arg(text.name(), background.name()));
    return edit;
}

template <typename Button = QPushButton>
Button* MakeButton(QWidget* parent, const char* name, const QRect& geometry, const QString& text, const QFont& font)
{
    auto* button = Named(new Button(parent), name);
    button->setText(text);
    button->setGeometry(geometry);
    button->setFont(font);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAccessibleName(text.trimmed());
    ClickOnEnter(button);
    return button;
}

QRadioButton* MakeRadio(QWidget* parent, const char* name, QPoint topLeft, int width, const QString& text)
{
    auto* radio = Named(new QRadioButton(text, parent), name);
    radio->setGeometry(QRect(topLeft, QSize(width, 17)));
    radio->setFont(SansFont(Pt10, true));
    SetColours(radio, Qt::white, BoxGrey);
    radio->setAccessibleName(text.trimmed());
    ClickOnEnter(radio);
    return radio;
}

TLabel* MakeLabel(QWidget* parent, const char* name, const QRect& geometry, const QString& text,
                  const QFont& font, const QColor& colour = Qt::white)
{
    return Named(new TLabel(parent, geometry, text, font, colour), name);
}

TImage* MakeImage(QWidget* parent, const char* name, const QRect& geometry, const QString& accessibleName,
                  QImage picture = {})
{
    auto* image = Named(new TImage(parent, geometry), name);
    image->setAccessibleName(accessibleName);
    if (!picture.isNull())
        image->SetPicture(std::move(picture));
    return image;
}

} // namespace

void TForm1::CreateControls()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Exoplaneten  -  Radialgeschwindigkeitsmethode   -  Kurvenanpassung"));
    setWindowIcon(ProgramIcon());
    setAutoFillBackground(true);
    SetColours(this, Qt::white, WindowGrey);
    setFont(SansFont(Pt8, false));
    // The restored bounds as laid out; the window that holds the form fits them to the screen.
    setGeometry(160, 82, 1098, 1449);

    Image1 = MakeImage(this, "Image1", QRect(8, 8, 740, 500),
                       QStringLiteral("Diagramm: Radialgeschwindigkeit in m/s über der Zeit in Tagen"));
    PaintBox1 = MakeImage(this, "PaintBox1", QRect(48, 8, 698, 500), QStringLiteral("Diagramm mit der Modellkurve"));
    // The title is drawn into the diagram's picture; the label only names it for screen readers.
    Label9 = Named(new TLabel(this, QRect(349, 16, 5, 16), QString(), SansFont(Pt10, true), Qt::transparent, true), "Label9");
    GroupBox1 = Named(new TGroupBox(this, QRect(8, 512, 740, 193), QStringLiteral(" Parameter ")), "GroupBox1");
    GroupBox2 = Named(new TGroupBox(this, QRect(752, 512, 265, 193), QStringLiteral(" Ergebnisse ")), "GroupBox2");
    GroupBox3 = Named(new TGroupBox(this, QRect(752, 176, 265, 332), QStringLiteral(" Exoplaneten ")), "GroupBox3");
    GroupBox4 = Named(new TGroupBox(this, QRect(752, 8, 265, 97), QStringLiteral(" Steuerung ")), "GroupBox4");
    Panel1 = Named(new TPanel(this, QRect(8, 8, 740, 500), BoxGrey), "Panel1");
    Panel1->setAccessibleName(QStringLiteral("Daten des Sterns und Messwerte"));
    GroupBox5 = Named(new TGroupBox(this, QRect(752, 107, 265, 65), QStringLiteral(" Zwischenspeicher ")), "GroupBox5");
    Panel3 = Named(new TPanel(this, QRect(8, 8, 1017, 697), BoxGrey), "Panel3");
    Panel3->setAccessibleName(QStringLiteral("Einführung"));
    Panel1->hide();

    CreateParameterBox();
    CreateResultBox();
    CreatePlanetBox();
    CreateControlBox();
    CreateDataPanel();
    CreateExportBox();
    CreateIntroductionPage();
    SetTabOrder();
}

void TForm1::CreateParameterBox()
{
    QWidget* box = GroupBox1;
    const QFont caption = SansFont(Pt10, true);
    const QFont unit = SansFont(Pt8, false);
    Label1 = MakeLabel(box, "Label1", QRect(32, 89, 83, 16), QStringLiteral("Exzentrizität"), caption);
    Label2 = MakeLabel(box, "Label2", QRect(32, 121, 115, 16), QStringLiteral("Periastronwinkel"), caption);
    Label3 = MakeLabel(box, "Label3", QRect(32, 25, 91, 16), QStringLiteral("Umlaufzeit  T"), caption);
    Label5 = MakeLabel(box, "Label5", QRect(32, 153, 80, 16), QStringLiteral("Offset - Zeit"), caption);
    Label11 = MakeLabel(box, "Label11", QRect(152, 123, 35, 13), QStringLiteral("( Grad )"), unit);
    Label12 = MakeLabel(box, "Label12", QRect(128, 27, 37, 13), QStringLiteral("( Tage )"), unit);
    Label13 = MakeLabel(box, "Label13", QRect(144, 59, 55, 13), QStringLiteral("(  MJupiter )"), unit);
    Label4 = MakeLabel(box, "Label4", QRect(32, 57, 112, 16), QStringLiteral("Planetenmasse "), caption);
    // Opaque over the unit label: the Earth-mass caption and its trailing blanks cover
    // "(  MJupiter )", which would otherwise show through as a wrong unit.
    Label4->setAutoFillBackground(true);
    SetColours(Label4, Qt::white, box->palette().color(QPalette::Window));
    // The mass bar and its readout take their names from the mass caption (SetMassCaption).
    ScrollBar1 = MakeScrollBar(box, "ScrollBar1", {208, 93}, ScrollBar1Range, QStringLiteral("Exzentrizität"),
                               QStringLiteral("Stellung in Tausendsteln der Exzentrizität"));
    ScrollBar2 = MakeScrollBar(box, "ScrollBar2", {208, 125}, ScrollBar2Range,
                               QStringLiteral("Periastronwinkel in Grad"), QStringLiteral("Stellung in Zehntelgrad"));
    ScrollBar3 = MakeScrollBar(box, "ScrollBar3", {208, 29}, ScrollBar3Range, QStringLiteral("Umlaufzeit T in Tagen"),
                               QStringLiteral("Stellung in Tausendstel Tagen"));
    ScrollBar4 = MakeScrollBar(box, "ScrollBar4", {208, 61}, ScrollBar4Range, QString(),
                               QStringLiteral("Stellung in Tausendsteln der Masseneinheit"));
    // The offset's unit is seconds or tens of seconds, depending on the planet: no unit in the name.
    ScrollBar5 = MakeScrollBar(box, "ScrollBar5", {208, 157}, ScrollBar5Range,
                               QStringLiteral("Offset-Zeit: Verschiebung der Kurve auf der Zeitachse"),
                               QStringLiteral("Stellung in Sekunden, bei drei Planeten in Zehnsekunden"));
    const QFont readout = SansFont(Pt8, true);
    Edit1 = MakeEdit(box, "Edit1", QRect(632, 90, 65, 19), readout, QStringLiteral("Exzentrizität"));
    Edit2 = MakeEdit(box, "Edit2", QRect(632, 122, 65, 19), readout, QStringLiteral("Periastronwinkel in Grad"));
    Edit3 = MakeEdit(box, "Edit3", QRect(632, 26, 65, 19), readout, QStringLiteral("Umlaufzeit T in Tagen"));
    Edit4 = MakeEdit(box, "Edit4", QRect(632, 58, 65, 19), readout, QString());
    Edit8 = MakeEdit(box, "Edit8", QRect(624, 160, 97, 24), SansFont(Pt10, true),
                     QStringLiteral("Offset-Zeit, Stellung des Schiebers"));
    Edit8->setReadOnly(false);
    Edit8->setText(QStringLiteral("Edit8"));
    Edit8->hide();
    Button14 = MakeButton(box, "Button14", QRect(8, 176, 12, 12), QStringLiteral("!!"), SansFont(Pt10, false));
    Button14->setAccessibleDescription(QStringLiteral("gibt den Vorschlag für die Kurvenanpassung frei"));
    // In the empty place right of the offset bar, where the other rows show their readouts.
    Button15 = MakeButton(box, "Button15", QRect(632, 155, 90, 20), QStringLiteral("Auswertung"), SansFont(Pt8, true));
    Button15->setAccessibleDescription(
        QStringLiteral("öffnet die Auswertung: Residuen, χ²-Täler, Bahn und wahre Masse"));
}

void TForm1::CreateResultBox()
{
    QWidget* box = GroupBox2;
    const QFont caption = SansFont(Pt10, true);
    Label6 = MakeLabel(box, "Label6", QRect(40, 89, 172, 16), QStringLiteral("große Halbachse (in AU)"), caption);
    Label8 = MakeLabel(box, "Label8", QRect(16, 25, 236, 16), QStringLiteral("Summe der Abweichungsquadrate"), caption);
    Label7 = MakeLabel(box, "Label7", QRect(16, 140, 229, 16), QStringLiteral("Geschwindigkeitsamplitude (m/s)"), caption);
    const QFont readout = SansFont(Pt8, true);
    Edit6 = MakeEdit(box, "Edit6", QRect(88, 108, 73, 19), readout, QStringLiteral("große Halbachse in AU"));
    Edit7 = MakeEdit(box, "Edit7", QRect(72, 45, 105, 26), SansFont(Pt12, true),
                     QStringLiteral("Summe der Abweichungsquadrate"), Navy, Silver);
    Edit5 = MakeEdit(box, "Edit5", QRect(88, 160, 73, 19), readout,
                     QStringLiteral("Geschwindigkeitsamplitude in m/s"));
}

void TForm1::CreatePlanetBox()
{
    QWidget* box = GroupBox3;
    const QFont heading = SansFont(Pt10, true);
    Label10 = MakeLabel(box, "Label10", QRect(72, 24, 97, 16), QStringLiteral("Jupiterähnlich"), heading);
    Label14 = MakeLabel(box, "Label14", QRect(88, 168, 74, 16), QStringLiteral("Erdähnlich"), heading);
    RadioButton1 = MakeRadio(box, "RadioButton1", {16, 52}, 113, QStringLiteral("Kepler 5b"));
    RadioButton2 = MakeRadio(box, "RadioButton2", {144, 52}, 113, QStringLiteral("HD 17156 b"));
    RadioButton3 = MakeRadio(box, "RadioButton3", {16, 78}, 113, QStringLiteral("XO-3b"));
    RadioButton4 = MakeRadio(box, "RadioButton4", {144, 78}, 113, QStringLiteral("Corot-10b"));
    Button6 = MakeButton(box, "Button6", QRect(16, 288, 97, 24), QStringLiteral("Daten "), heading);
    Button6->setAccessibleDescription(QStringLiteral("zeigt den Steckbrief des Sterns und die Messwerte"));
    RadioButton5 = MakeRadio(box, "RadioButton5", {80, 256}, 113, QStringLiteral("keine Daten"));
    RadioButton5->setChecked(true);
    RadioButton6 = MakeRadio(box, "RadioButton6", {16, 104}, 113, QStringLiteral("HAT-P-14b"));
    RadioButton7 = MakeRadio(box, "RadioButton7", {144, 104}, 105, QStringLiteral("HAT-P-2b"));
    RadioButton7->setBackgroundRole(QPalette::Window);
    RadioButton7->setAutoFillBackground(true);
    RadioButton8 = MakeRadio(box, "RadioButton8", {16, 130}, 113, QStringLiteral("HD 80606"));
    RadioButton9 = MakeRadio(box, "RadioButton9", {144, 130}, 97, QStringLiteral("Corot-9b"));
    Button10 = MakeButton(box, "Button10", QRect(16, 288, 97, 25), QStringLiteral("Diagramm"), heading);
    Button10->setAccessibleDescription(QStringLiteral("schließt die Daten und zeigt wieder das Diagramm"));
    Button10->hide();
    RadioButton10 = MakeRadio(box, "RadioButton10", {16, 196}, 113, QStringLiteral("Proxima C.-b"));
    RadioButton11 = MakeRadio(box, "RadioButton11", {144, 196}, 105, QStringLiteral("Gliese 581 c"));
    Button7 = MakeButton<TWrapButton>(box, "Button7", QRect(128, 282, 121, 33),
                                      QStringLiteral("Vorschlag für Kurvenanpassung"), SansFont(Pt8, false));
    Button7->setEnabled(false);
    RadioButton12 = MakeRadio(box, "RadioButton12", {16, 220}, 113, QStringLiteral("HD 85512 b"));
    RadioButton15 = MakeRadio(box, "RadioButton15", {144, 220}, 113, QStringLiteral("Gliese 686 b"));
    CreateInformationCard();

    PlanetButtons = {RadioButton5, RadioButton1, RadioButton2,  RadioButton3,  RadioButton4,
                     RadioButton6, RadioButton7, RadioButton8,  RadioButton9,  RadioButton10,
                     RadioButton11, RadioButton12, RadioButton15};
    TabStopAtChecked(PlanetButtons);
}

void TForm1::CreateInformationCard()
{
    Panel2 = Named(new TPanel(GroupBox3, QRect(8, 164, 249, 81), CardGrey), "Panel2");
    Panel2->setFont(SansFont(Pt10, true));
    Panel2->setAccessibleName(QStringLiteral("Informationskarte zum Transitplaneten"));
    Panel2->hide();
    PaintBox2 = MakeImage(Panel2, "PaintBox2", QRect(0, 0, 249, 81),
                          QStringLiteral("Angaben zum Transitplaneten"));
    PaintBox2->ShowPicture(&CardPicture);
    Button13 = MakeButton(Panel2, "Button13", QRect(233, 0, 15, 15), QStringLiteral("X"), SansFont(Pt10, true));
    Button13->setAccessibleDescription(QStringLiteral("schließt die Informationskarte"));
}

void TForm1::CreateControlBox()
{
    QWidget* box = GroupBox4;
    const QFont small = SansFont(Pt8, true);
    const QFont large = SansFont(Pt10, true);
    Button1 = MakeButton(box, "Button1", QRect(24, 24, 105, 17), QStringLiteral("Kurve --> aus"), small);
    Button2 = MakeButton(box, "Button2", QRect(168, 64, 73, 25), QStringLiteral("Ende"), large);
    Button5 = MakeButton(box, "Button5", QRect(168, 24, 73, 25), QStringLiteral("Info"), large);
    Button9 = MakeButton(box, "Button9", QRect(24, 48, 105, 17), QStringLiteral("Kurve --> dünn"), small);
    Button11 = MakeButton(box, "Button11", QRect(24, 72, 105, 17), QStringLiteral("Kurve --> fett"), small);
    Button1->setAccessibleDescription(QStringLiteral("blendet die Modellkurve aus"));
    Button9->setAccessibleDescription(QStringLiteral("zeichnet die Modellkurve dünn"));
    Button11->setAccessibleDescription(QStringLiteral("zeichnet die Modellkurve fett"));
    Button5->setAccessibleDescription(QStringLiteral("zeigt die Einführung"));
}

void TForm1::CreateDataPanel()
{
    QWidget* panel = Panel1;
    const QRect cardPlace(168, 16, 445, 161);
    const auto cardName = [](const char* star) {
        return QStringLiteral("Steckbrief des Sterns %1").arg(QLatin1String(star));
    };
    Image2 = MakeImage(panel, "Image2", cardPlace, cardName("Kepler 5"), StarCard(2));
    Image3 = MakeImage(panel, "Image3", cardPlace, cardName("HD 17156"), StarCard(3));
    Image4 = MakeImage(panel, "Image4", cardPlace, cardName("XO-3"), StarCard(4));
    Image5 = MakeImage(panel, "Image5", cardPlace, cardName("Corot-10"), StarCard(5));
    Image6 = MakeImage(panel, "Image6", cardPlace, cardName("HAT-P-14"), StarCard(6));
    Image8 = MakeImage(panel, "Image8", cardPlace, cardName("HAT-P-2"), StarCard(8));
    Image10 = MakeImage(panel, "Image10", QRect(168, 16, 445, 159), cardName("HD 80606"), StarCard(10));
    Image11 = MakeImage(panel, "Image11", QRect(168, 16, 445, 160), cardName("Corot-9"), StarCard(11));
    Image9 = MakeImage(panel, "Image9", QRect(168, 16, 445, 160), cardName("Proxima Centauri"), StarCard(9));
    Image12 = MakeImage(panel, "Image12", QRect(168, 16, 445, 160), cardName("Gliese 581"), StarCard(12));
    Image13 = MakeImage(panel, "Image13", QRect(168, 16, 445, 160), cardName("HD 85512"), StarCard(13));
    Image14 = MakeImage(panel, "Image14", QRect(168, 16, 445, 160), cardName("Gliese 686"), StarCard(14));
    Image10->hide();
    Image11->hide();
    StringGrid1 = Named(new TStringGrid(panel, QRect(168, 184, 445, 300)), "StringGrid1");
    StringGrid1->setAccessibleName(
        QStringLiteral("Tabelle der Messwerte: Zeit in Tagen, Radialgeschwindigkeit und Messfehler in m/s"));
    StringGrid1->SetRowCount(186);
    Button8 = MakeButton(panel, "Button8", QRect(704, 8, 25, 25), QStringLiteral("X"), SansFont(Pt10, true));
    Button8->setAccessibleDescription(QStringLiteral("schließt die Daten und zeigt wieder das Diagramm"));

    const std::pair<int, TImage*> cardsByNumber[] = {
        {2, Image2}, {3, Image3}, {4, Image4}, {5, Image5},   {6, Image6},   {8, Image8},
        {9, Image9}, {10, Image10}, {11, Image11}, {12, Image12}, {13, Image13}, {14, Image14}};
    for (const auto& [number, card] : cardsByNumber)
        StarCards[static_cast<std::size_t>(number)] = card;
}

void TForm1::CreateExportBox()
{
    const QFont font = SansFont(Pt8, true);
    Button3 = MakeButton(GroupBox5, "Button3", QRect(18, 29, 103, 20), QStringLiteral("Diagramm"), font);
    Button3->setAccessibleDescription(QStringLiteral("kopiert das Diagramm in die Zwischenablage"));
    Button4 = MakeButton(GroupBox5, "Button4", QRect(138, 29, 103, 20), QStringLiteral("Oberfäche"), font);
    Button4->setAccessibleDescription(
        QStringLiteral("kopiert die Oberfläche des Programms in die Zwischenablage"));
}

void TForm1::CreateIntroductionPage()
{
    Image7 = MakeImage(Panel3, "Image7", QRect(8, 8, 1000, 650),
                       QStringLiteral("Einführung: Kurvenanpassung bei der Radialgeschwindigkeitsmethode"),
                       IntroductionPage());
    Label15 = MakeLabel(Panel3, "Label15", QRect(776, 668, 224, 13), CreditLine(), SansFont(Pt8, false));
    Button12 = MakeButton(Panel3, "Button12", QRect(448, 664, 153, 25), QStringLiteral("zum Programm"), SansFont(Pt10, true));
    KeepFocusOnPage(Panel3, Button12);
}

void TForm1::SetTabOrder()
{
    const std::initializer_list<QWidget*> chain = {
        ScrollBar1, ScrollBar2, ScrollBar3, ScrollBar4, ScrollBar5, Edit1, Edit2, Edit3, Edit4, Edit8, Button14, Button15,
        Edit6, Edit7, Edit5,
        RadioButton1, RadioButton2, RadioButton3, RadioButton4, Button6, RadioButton5, RadioButton6,
        RadioButton7, RadioButton8, RadioButton9, Button10, RadioButton10, RadioButton11, Button7,
        RadioButton12, RadioButton15, Button13,
        Button1, Button2, Button5, Button9, Button11,
        StringGrid1, Button8,
        Button12,
        Button3, Button4,
    };
    QWidget* previous = nullptr;
    for (QWidget* control : chain) {
        if (previous != nullptr)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

} // namespace rvfit
