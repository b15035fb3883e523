#include "layout.h"

#include "form_core.h"
#include "picture_exports.h"

#include <algorithm>
#include <array>
#include <iterator>

#ifndef RVFIT_VERSION
#define RVFIT_VERSION "1.0"
#endif

namespace rvfit {

namespace {

using K = TControlKind;

// One maker per kind keeps the table to one line per control with the kind's usual look.
constexpr TLayoutEntry Box(const char* name, const char* parent, int x, int y, int w, int h, const char* caption,
                           const char* accessibleName)
{
    return {name, K::GroupBox, parent, x, y, w, h, caption, Font11pt, true, clLightCyan, clBoxGrey, accessibleName, "",
            true, true};
}

constexpr TLayoutEntry Panel(const char* name, const char* parent, int x, int y, int w, int h, TColor colour,
                             const char* accessibleName, bool visible)
{
    return {name, K::Panel, parent, x, y, w, h, "", Font10pt, true, clWhite, colour, accessibleName, "", visible, true};
}

constexpr TLayoutEntry Image(const char* name, const char* parent, int x, int y, int w, int h,
                             const char* accessibleName, bool visible = true)
{
    return {name, K::Image, parent, x, y, w, h, "", Font8pt, false, clBlack, clTransparent, accessibleName, "",
            visible, true};
}

constexpr TLayoutEntry Label(const char* name, const char* parent, int x, int y, int w, int h, const char* caption,
                             int fontSize, bool bold)
{
    return {name, K::Label, parent, x, y, w, h, caption, fontSize, bold, clWhite, clTransparent, "", "", true, true};
}

constexpr TLayoutEntry Bar(const char* name, int x, int y, const char* accessibleName, const char* description)
{
    return {name, K::ScrollBar, "GroupBox1", x, y, 409, 12, "", Font8pt, false, clBlack, clButtonFace,
            accessibleName, description, true, true};
}

constexpr TLayoutEntry Edit(const char* name, const char* parent, int x, int y, int w, int h, int fontSize,
                            const char* accessibleName, TColor text = clBlack, TColor background = clWhite)
{
    return {name, K::Edit, parent, x, y, w, h, "", fontSize, true, text, background, accessibleName, "", true, true};
}

constexpr TLayoutEntry Button(const char* name, const char* parent, int x, int y, int w, int h, const char* caption,
                              int fontSize, bool bold, const char* accessibleName, const char* description)
{
    return {name, K::Button, parent, x, y, w, h, caption, fontSize, bold, clBlack, clButtonFace, accessibleName,
            description, true, true};
}

constexpr TLayoutEntry Radio(const char* name, int x, int y, int w, const char* caption)
{
    return {name, K::RadioButton, "GroupBox3", x, y, w, 17, caption, Font10pt, true, clWhite, clBoxGrey, caption, "",
            true, true};
}

constexpr TLayoutEntry Hidden(TLayoutEntry entry)
{
    entry.Visible = false;
    return entry;
}

constexpr TLayoutEntry Disabled(TLayoutEntry entry)
{
    entry.Enabled = false;
    return entry;
}

constexpr TLayoutEntry Captioned(TLayoutEntry entry, const char* caption)
{
    entry.Caption = caption;
    return entry;
}

constexpr TLayoutEntry Kind(TLayoutEntry entry, TControlKind kind)
{
    entry.Kind = kind;
    return entry;
}

constexpr const char* ResultsBox = "GroupBox2";
constexpr const char* PlanetBox = "GroupBox3";
constexpr const char* ControlBox = "GroupBox4";
constexpr const char* ExportBox = "GroupBox5";
constexpr const char* ParameterBox = "GroupBox1";
constexpr const char* CloseDataPanel = "schließt die Daten und zeigt wieder das Diagramm";

const std::array Layout = {
    TLayoutEntry{"Form1", K::Form, "", 160, 82, 1098, 1449,
                 "Exoplaneten  -  Radialgeschwindigkeitsmethode   -  Kurvenanpassung", Font8pt, false, clWhite,
                 clWindowGrey, "", "", true, true},
    Image("Image1", "", 8, 8, 740, 500, "Diagramm: Radialgeschwindigkeit in m/s über der Zeit in Tagen"),
    Image("PaintBox1", "", 48, 8, 698, 500, "Diagramm mit der Modellkurve"),
    // The title is drawn into the diagram's picture; the label only names it for screen readers.
    TLayoutEntry{"Label9", K::Label, "", 349, 16, 5, 16, "", Font10pt, true, clTransparent, clTransparent, "", "",
                 true, true},
    Box("GroupBox1", "", 8, 512, 740, 193, " Parameter ", "Parameter"),
    Box("GroupBox2", "", 752, 512, 265, 193, " Ergebnisse ", "Ergebnisse"),
    Box("GroupBox3", "", 752, 176, 265, 332, " Exoplaneten ", "Exoplaneten"),
    Box("GroupBox4", "", 752, 8, 265, 97, " Steuerung ", "Steuerung"),
    Panel("Panel1", "", 8, 8, 740, 500, clBoxGrey, "Daten des Sterns und Messwerte", false),
    Box("GroupBox5", "", 752, 107, 265, 65, " Zwischenspeicher ", "Zwischenspeicher"),
    Panel("Panel3", "", 8, 8, 1017, 697, clBoxGrey, "Einführung", true),

    Label("Label1", ParameterBox, 32, 89, 83, 16, "Exzentrizität", Font10pt, true),
    Label("Label2", ParameterBox, 32, 121, 115, 16, "Periastronwinkel", Font10pt, true),
    Label("Label3", ParameterBox, 32, 25, 91, 16, "Umlaufzeit  T", Font10pt, true),
    Label("Label5", ParameterBox, 32, 153, 80, 16, "Offset - Zeit", Font10pt, true),
    Label("Label11", ParameterBox, 152, 123, 35, 13, "( Grad )", Font8pt, false),
    Label("Label12", ParameterBox, 128, 27, 37, 13, "( Tage )", Font8pt, false),
    Label("Label13", ParameterBox, 144, 59, 55, 13, "(  MJupiter )", Font8pt, false),
    Label("Label4", ParameterBox, 32, 57, 112, 16, "Planetenmasse ", Font10pt, true),
    Bar("ScrollBar1", 208, 93, "Exzentrizität", "Stellung in Tausendsteln der Exzentrizität"),
    Bar("ScrollBar2", 208, 125, "Periastronwinkel in Grad", "Stellung in Zehntelgrad"),
    Bar("ScrollBar3", 208, 29, "Umlaufzeit T in Tagen", "Stellung in Tausendstel Tagen"),
    // The mass bar and its readout take their names from the mass caption.
    Bar("ScrollBar4", 208, 61, "", "Stellung in Tausendsteln der Masseneinheit"),
    // The offset's unit is seconds or tens of seconds, depending on the planet: no unit in the name.
    Bar("ScrollBar5", 208, 157, "Offset-Zeit: Verschiebung der Kurve auf der Zeitachse",
        "Stellung in Sekunden, bei drei Planeten in Schritten von 10 Sekunden"),
    Edit("Edit1", ParameterBox, 632, 90, 65, 19, Font8pt, "Exzentrizität"),
    Edit("Edit2", ParameterBox, 632, 122, 65, 19, Font8pt, "Periastronwinkel in Grad"),
    Edit("Edit3", ParameterBox, 632, 26, 65, 19, Font8pt, "Umlaufzeit T in Tagen"),
    Edit("Edit4", ParameterBox, 632, 58, 65, 19, Font8pt, ""),
    // Editable and hidden: it keeps the offset bar's position as text.
    Captioned(Hidden(Edit("Edit8", ParameterBox, 624, 160, 97, 24, Font10pt, "Offset-Zeit, Stellung des Schiebers")),
              "Edit8"),
    Button("Button14", ParameterBox, 8, 176, 12, 12, "!!", Font10pt, false, "!!",
           "gibt den Vorschlag für die Kurvenanpassung frei"),
    // In the empty place right of the offset bar, where the other rows show their readouts.
    Button("Button15", ParameterBox, 632, 155, 90, 20, "Auswertung", Font8pt, true, "Auswertung",
           "öffnet die Auswertung: Abweichungen, χ²-Täler, Bahn und wahre Masse"),

    Label("Label6", ResultsBox, 40, 89, 172, 16, "große Halbachse (in AU)", Font10pt, true),
    Label("Label8", ResultsBox, 16, 25, 236, 16, "Summe der Abweichungsquadrate", Font10pt, true),
    Label("Label7", ResultsBox, 16, 140, 229, 16, "Geschwindigkeitsamplitude (m/s)", Font10pt, true),
    Edit("Edit6", ResultsBox, 88, 108, 73, 19, Font8pt, "große Halbachse in AU"),
    Edit("Edit7", ResultsBox, 72, 45, 105, 26, Font12pt, "Summe der Abweichungsquadrate", clNavy, clSilver),
    Edit("Edit5", ResultsBox, 88, 160, 73, 19, Font8pt, "Geschwindigkeitsamplitude in m/s"),

    Label("Label10", PlanetBox, 72, 24, 97, 16, "Jupiterähnlich", Font10pt, true),
    Label("Label14", PlanetBox, 88, 168, 74, 16, "Erdähnlich", Font10pt, true),
    Radio("RadioButton1", 16, 52, 113, "Kepler 5b"),
    Radio("RadioButton2", 144, 52, 113, "HD 17156 b"),
    Radio("RadioButton3", 16, 78, 113, "XO-3b"),
    Radio("RadioButton4", 144, 78, 113, "Corot-10b"),
    Button("Button6", PlanetBox, 16, 288, 97, 24, "Daten ", Font10pt, true, "Daten",
           "zeigt den Steckbrief des Sterns und die Messwerte"),
    Radio("RadioButton5", 80, 256, 113, "keine Daten"),
    Radio("RadioButton6", 16, 104, 113, "HAT-P-14b"),
    Radio("RadioButton7", 144, 104, 105, "HAT-P-2b"),
    Radio("RadioButton8", 16, 130, 113, "HD 80606"),
    Radio("RadioButton9", 144, 130, 97, "Corot-9b"),
    Hidden(Button("Button10", PlanetBox, 16, 288, 97, 25, "Diagramm", Font10pt, true, "Diagramm", CloseDataPanel)),
    Radio("RadioButton10", 16, 196, 113, "Proxima C.-b"),
    Radio("RadioButton11", 144, 196, 105, "Gliese 581 c"),
    Disabled(Kind(Button("Button7", PlanetBox, 128, 282, 121, 33, "Vorschlag für Kurvenanpassung", Font8pt, false,
                         "Vorschlag für Kurvenanpassung", ""),
                  K::WrapButton)),
    Radio("RadioButton12", 16, 220, 113, "HD 85512 b"),
    Radio("RadioButton15", 144, 220, 113, "Gliese 686 b"),
    Hidden(Panel("Panel2", PlanetBox, 8, 164, CardWidth, CardHeight, clCardGrey,
                 "Informationskarte zum Transitplaneten", true)),
    Image("PaintBox2", "Panel2", 0, 0, CardWidth, CardHeight, "Angaben zum Transitplaneten"),
    Button("Button13", "Panel2", 233, 0, 15, 15, "X", Font10pt, true, "X", "schließt die Informationskarte"),

    Button("Button1", ControlBox, 24, 24, 105, 17, "Kurve --> aus", Font8pt, true, "Kurve --> aus",
           "blendet die Modellkurve aus"),
    Button("Button2", ControlBox, 168, 64, 73, 25, "Ende", Font10pt, true, "Ende", ""),
    Button("Button5", ControlBox, 168, 24, 73, 25, "Info", Font10pt, true, "Info", "zeigt die Einführung"),
    Button("Button9", ControlBox, 24, 48, 105, 17, "Kurve --> dünn", Font8pt, true, "Kurve --> dünn",
           "zeichnet die Modellkurve dünn"),
    Button("Button11", ControlBox, 24, 72, 105, 17, "Kurve --> fett", Font8pt, true, "Kurve --> fett",
           "zeichnet die Modellkurve fett"),

    Image("Image2", "Panel1", 168, 16, 445, 161, "Steckbrief des Sterns Kepler 5"),
    Image("Image3", "Panel1", 168, 16, 445, 161, "Steckbrief des Sterns HD 17156"),
    Image("Image4", "Panel1", 168, 16, 445, 161, "Steckbrief des Sterns XO-3"),
    Image("Image5", "Panel1", 168, 16, 445, 161, "Steckbrief des Sterns Corot-10"),
    Image("Image6", "Panel1", 168, 16, 445, 161, "Steckbrief des Sterns HAT-P-14"),
    Image("Image8", "Panel1", 168, 16, 445, 161, "Steckbrief des Sterns HAT-P-2"),
    Image("Image10", "Panel1", 168, 16, 445, 159, "Steckbrief des Sterns HD 80606", false),
    Image("Image11", "Panel1", 168, 16, 445, 160, "Steckbrief des Sterns Corot-9", false),
    Image("Image9", "Panel1", 168, 16, 445, 160, "Steckbrief des Sterns Proxima Centauri"),
    Image("Image12", "Panel1", 168, 16, 445, 160, "Steckbrief des Sterns Gliese 581"),
    Image("Image13", "Panel1", 168, 16, 445, 160, "Steckbrief des Sterns HD 85512"),
    Image("Image14", "Panel1", 168, 16, 445, 160, "Steckbrief des Sterns Gliese 686"),
    TLayoutEntry{"StringGrid1", K::StringGrid, "Panel1", 168, 184, 445, 300, "", Font10pt, false, clBlack, clWhite,
                 "Tabelle der Messwerte: Zeit in Tagen, Radialgeschwindigkeit und Messfehler in m/s", "", true,
                 true},
    Button("Button8", "Panel1", 704, 8, 25, 25, "X", Font10pt, true, "X", CloseDataPanel),

    Button("Button3", ExportBox, 18, 29, 103, 20, "Diagramm", Font8pt, true, "Diagramm",
           "kopiert das Diagramm in die Zwischenablage"),
    Button("Button4", ExportBox, 138, 29, 103, 20, "Oberfäche", Font8pt, true, "Oberfäche",
           "kopiert die Oberfläche des Programms in die Zwischenablage"),

    Image("Image7", "Panel3", 8, 8, 1000, 650, "Einführung: Kurvenanpassung bei der Radialgeschwindigkeitsmethode"),
    Label("Label15", "Panel3", 776, 668, 224, 13, "rvfit " RVFIT_VERSION " – Lernprogramm zu Exoplaneten", Font8pt,
          false),
    Button("Button12", "Panel3", 448, 664, 153, 25, "zum Programm", Font10pt, true, "zum Programm", ""),
};

constexpr std::array<const char*, 42> Tabs = {
    "ScrollBar1", "ScrollBar2", "ScrollBar3", "ScrollBar4", "ScrollBar5", "Edit1", "Edit2", "Edit3", "Edit4",
    "Edit8", "Button14", "Button15", "Edit6", "Edit7", "Edit5", "RadioButton1", "RadioButton2", "RadioButton3",
    "RadioButton4", "Button6", "RadioButton5", "RadioButton6", "RadioButton7", "RadioButton8", "RadioButton9",
    "Button10", "RadioButton10", "RadioButton11", "Button7", "RadioButton12", "RadioButton15", "Button13",
    "Button1", "Button2", "Button5", "Button9", "Button11", "StringGrid1", "Button8", "Button12", "Button3",
    "Button4",
};

constexpr std::array<const char*, PlanetIdCount> Planets = {
    "RadioButton5", "RadioButton1", "RadioButton2",  "RadioButton3",  "RadioButton4",
    "RadioButton6", "RadioButton7", "RadioButton8",  "RadioButton9",  "RadioButton10",
    "RadioButton11", "RadioButton12", "RadioButton15",
};

constexpr std::array<TViewMessage, 4> Messages = {{
    {"clipboardRefused", ClipboardRefusedText},
    {"offeredAsDownload", OfferedAsDownloadText},
    {"ended", "Das Programm wurde beendet."},
    {"restart", "Neu starten"},
}};

} // namespace

std::span<const TViewMessage> ViewMessages() { return Messages; }

std::span<const TLayoutEntry> FormLayout() { return Layout; }

const TLayoutEntry* FindControl(std::string_view name)
{
    const auto found = std::find_if(Layout.begin(), Layout.end(),
                                    [name](const TLayoutEntry& entry) { return name == entry.Name; });
    return found == Layout.end() ? nullptr : &*found;
}

std::span<const char* const> TabOrder() { return Tabs; }

std::span<const char* const> PlanetRadioButtons() { return Planets; }

TPlanetId PlanetOfRadioButton(std::string_view control)
{
    const auto radios = PlanetRadioButtons();
    for (std::size_t planet = 0; planet < radios.size(); ++planet)
        if (control == radios[planet])
            return static_cast<TPlanetId>(planet);
    return pidNone;
}

const char* StarCardControl(int pictureNumber)
{
    constexpr std::array<const char*, 15> Cards = {nullptr,  nullptr,  "Image2",  "Image3",  "Image4",
                                                   "Image5", "Image6", nullptr,   "Image8",  "Image9",
                                                   "Image10", "Image11", "Image12", "Image13", "Image14"};
    if (pictureNumber < 0 || pictureNumber >= static_cast<int>(Cards.size()))
        return nullptr;
    return Cards[static_cast<std::size_t>(pictureNumber)];
}

} // namespace rvfit
