#include "analysis_layout.h"

#include "analysis_core.h"
#include "diagram.h"
#include "layout.h"
#include "raster.h"

#include <algorithm>

namespace rvfit {

namespace {

constexpr int Margin = 8;
constexpr int Gap = 4;
constexpr int ButtonWidth = 100;
constexpr int ButtonHeight = 24;
constexpr int TabTop = 4;
constexpr int PageTop = TabTop + ButtonHeight + Gap;

TAnalysisEntry Part(std::string name, TAnalysisPartKind kind, TAnalysisPage page, int left, int top, int width,
                   int height)
{
    TAnalysisEntry part;
    part.Name = std::move(name);
    part.Kind = kind;
    part.Page = page;
    part.Left = left;
    part.Top = top;
    part.Width = width;
    part.Height = height;
    part.FontSize = Font8pt;
    return part;
}

TAnalysisEntry Picture(std::string name, TAnalysisPage page, int left, int top, int width, int height,
                       std::string accessibleName, TAnalysisPictureOf picture, TAnalysisTextOf describe)
{
    TAnalysisEntry part = Part(std::move(name), TAnalysisPartKind::Picture, page, left, top, width, height);
    part.AccessibleName = std::move(accessibleName);
    part.Picture = picture;
    part.Describe = describe;
    return part;
}

TAnalysisEntry Text(std::string name, TAnalysisPage page, int left, int top, int width, int height,
                    TAnalysisTextOf text, const char* textKey)
{
    TAnalysisEntry part = Part(std::move(name), TAnalysisPartKind::Text, page, left, top, width, height);
    part.Text = text;
    part.TextKey = textKey;
    return part;
}

TAnalysisEntry Button(std::string name, TAnalysisPage page, int left, int top, std::string caption,
                      std::string description, TAnalysisAction click)
{
    TAnalysisEntry part = Part(std::move(name), TAnalysisPartKind::Button, page, left, top, ButtonWidth, ButtonHeight);
    part.FontSize = Font10pt;
    part.Bold = true;
    part.AccessibleName = caption;
    part.Caption = std::move(caption);
    part.Description = std::move(description);
    part.Click = click;
    return part;
}

// "Tab1" ... "Tab4", numbered as they stand in the row.
TAnalysisEntry Tab(int number, TAnalysisPage page, int left, int width)
{
    TAnalysisEntry part = Part("Tab" + std::to_string(number), TAnalysisPartKind::Tab, page, left, TabTop, width,
                               ButtonHeight);
    part.FontSize = Font10pt;
    part.Bold = true;
    part.Caption = AnalysisPageCaption(page);
    part.AccessibleName = part.Caption;
    part.Description = "zeigt diese Seite der Auswertung";
    part.Click = TAnalysisAction::ShowPage;
    return part;
}

// Where a field's text comes from and goes to, and the key the page's texts carry it by.
struct TFieldText {
    TAnalysisTextOf Read;
    TAnalysisTypeInto Write;
    const char* Key;
};

// A line to type into; Enter does `enter`.
TAnalysisEntry Field(std::string name, TAnalysisPage page, int left, int top, int width, std::string accessibleName,
                     std::string description, TAnalysisAction enter, TFieldText text)
{
    TAnalysisEntry part = Part(std::move(name), TAnalysisPartKind::Field, page, left, top, width, ButtonHeight);
    part.AccessibleName = std::move(accessibleName);
    part.Description = std::move(description);
    part.Keys = {{TViewKey::Enter, enter}};
    part.Text = text.Read;
    part.TypeInto = text.Write;
    part.TextKey = text.Key;
    return part;
}

// What the parts show, each read from the analysis core.
const TRaster& ResidualsOf(const TAnalysisCore& core, const TAnalysisEntry&) { return core.ResidualPicture(); }
const TRaster& SharesOf(const TAnalysisCore& core, const TAnalysisEntry&) { return core.SharePicture(); }
const TRaster& ValleyOf(const TAnalysisCore& core, const TAnalysisEntry& part) { return core.ValleyPicture(*part.Valley); }
const TRaster& OrbitOf(const TAnalysisCore& core, const TAnalysisEntry&) { return core.OrbitPicture(); }
const TRaster& MassOf(const TAnalysisCore& core, const TAnalysisEntry&) { return core.MassPicture(); }
std::string DescribeResiduals(const TAnalysisCore& core, const TAnalysisEntry&) { return core.ResidualDescription(); }
std::string DescribeShares(const TAnalysisCore& core, const TAnalysisEntry&) { return core.ShareDescription(); }
std::string DescribeValley(const TAnalysisCore& core, const TAnalysisEntry& part)
{
    return core.ValleyDescription(*part.Valley);
}
std::string DescribeOrbit(const TAnalysisCore& core, const TAnalysisEntry&) { return core.OrbitDescription(); }
std::string DescribeMass(const TAnalysisCore& core, const TAnalysisEntry&) { return core.MassDescription(); }
std::string LargestSharesOf(const TAnalysisCore& core, const TAnalysisEntry&) { return core.LargestSharesText(); }
std::string ValleySentenceOf(const TAnalysisCore& core, const TAnalysisEntry&) { return core.ValleySentence(); }
std::string MassSentenceOf(const TAnalysisCore& core, const TAnalysisEntry&) { return core.MassText(); }
std::string PlayCaptionOf(const TAnalysisCore& core, const TAnalysisEntry&) { return core.PlayCaption(); }
std::string ResearchOf(const TAnalysisCore& core, const TAnalysisEntry&) { return core.ResearchText(); }

// "Vergleich mit der Forschung": a button at the right of the tabs' row on the valleys' page and,
// in its place on the comparison's own page, the button back; the comparison fills that page.
constexpr int ResearchButtonWidth = 240;

TAnalysisEntry ResearchButton(std::string name, TAnalysisPage page, const TAnalysisLayout& layout,
                              std::string caption, std::string description)
{
    TAnalysisEntry button = Button(std::move(name), page, layout.Width - Margin - ResearchButtonWidth, TabTop,
                                   std::move(caption), std::move(description), TAnalysisAction::ToggleResearch);
    button.Width = ResearchButtonWidth;
    return button;
}

void AddResearchPage(TAnalysisLayout& layout)
{
    layout.Entries.push_back(ResearchButton("ResearchBackButton", TAnalysisPage::Research, layout,
                                            "Vergleich schließen", "zurück zu den χ²-Tälern"));
    // The page is the comparison's alone: the larger size of the buttons reads more easily.
    TAnalysisEntry text = Text("ResearchText", TAnalysisPage::Research, Margin, PageTop, layout.Width - 2 * Margin,
                               layout.Height - PageTop - Gap, ResearchOf, "researchComparison");
    text.FontSize = Font10pt;
    layout.Entries.push_back(std::move(text));
}

std::string FitFieldOf(const TAnalysisCore& core, const TAnalysisEntry&) { return core.FitField(); }
void TypeFitField(TAnalysisCore& core, std::string text) { core.TypeFitField(std::move(text)); }
std::string FitStatusOf(const TAnalysisCore& core, const TAnalysisEntry&) { return core.FitStatus(); }

// The fit as text along the bottom of a page: the field for a code or link, "Code öffnen",
// "Link kopieren", and what the last of them said.
void AddFitTextRow(std::vector<TAnalysisEntry>& parts, TAnalysisPage page, int top, int width)
{
    constexpr int fieldWidth = 190;
    parts.push_back(Field("FitField", page, Margin, top, fieldWidth, "Code oder Link",
                          "Code oder Link einer Aufgabe; die Eingabetaste öffnet sie", TAnalysisAction::OpenFitText,
                          {FitFieldOf, TypeFitField, "fitField"}));
    const int openLeft = Margin + fieldWidth + Gap;
    parts.push_back(Button("OpenFitButton", page, openLeft, top, "Code öffnen",
                           "öffnet die Aufgabe aus dem Code oder Link im Feld", TAnalysisAction::OpenFitText));
    const int copyLeft = openLeft + ButtonWidth + Gap;
    parts.push_back(Button("CopyFitButton", page, copyLeft, top, "Link kopieren",
                           "kopiert einen Link oder Code, der genau diese Anpassung öffnet",
                           TAnalysisAction::CopyFitText));
    const int statusLeft = copyLeft + ButtonWidth + Gap;
    TAnalysisEntry status = Text("FitStatus", page, statusLeft, top - Gap, width - Margin - statusLeft,
                                 ButtonHeight + 2 * Gap, FitStatusOf, "fitStatus");
    status.Status = true;
    parts.push_back(std::move(status));
}

std::string HandInIntroOf(const TAnalysisCore&, const TAnalysisEntry&)
{
    return "Ergebnis abgeben: Namen eintragen und „Ergebnis speichern“ wählen. rvfit speichert ein PNG-Bild, "
           "das sich auf A4 drucken lässt: Diagramm, die fünf Werte mit ihren Unsicherheiten, χ², Abweichungen, "
           "χ²-Täler und den Code dieser Anpassung. Diese Datei abgeben, zum Beispiel über die Lernplattform.\n"
           "Der Name steht nur in dieser Datei: Er wird weder im Code oder Link noch sonst irgendwo gespeichert "
           "oder verschickt.\n"
           "Für Lehrkräfte: „Abgaben öffnen“ zeigt eine Abgabe so, wie sie abgegeben wurde, und mehrere "
           "als Klassentabelle. Dateien lassen sich auch auf das Programm ziehen.";
}
std::string PupilNameOf(const TAnalysisCore& core, const TAnalysisEntry&) { return core.PupilName(); }
void TypePupilName(TAnalysisCore& core, std::string text) { core.TypePupilName(text); }
std::string HandInStatusOf(const TAnalysisCore& core, const TAnalysisEntry&) { return core.HandInStatus(); }
std::string ClassSummaryOf(const TAnalysisCore& core, const TAnalysisEntry&) { return core.ClassSummary(); }
std::string ClassRowsOf(const TAnalysisCore& core, const TAnalysisEntry&) { return core.ClassRows(); }

constexpr int WideButtonWidth = 170;

TAnalysisEntry WideButton(std::string name, TAnalysisPage page, int left, int top, std::string caption,
                          std::string description, TAnalysisAction click)
{
    TAnalysisEntry button = Button(std::move(name), page, left, top, std::move(caption), std::move(description), click);
    button.Width = WideButtonWidth;
    return button;
}

// "Abgabe": what the page is for, the name with "Ergebnis speichern", what saving said, and for
// the teacher "Abgaben öffnen".
void AddHandInPage(TAnalysisLayout& layout)
{
    using enum TAnalysisPage;
    auto& parts = layout.Entries;
    const int width = layout.Width - 2 * Margin;
    constexpr int introHeight = 120;
    TAnalysisEntry intro = Text("HandInText", HandIn, Margin, PageTop, width, introHeight, HandInIntroOf, "handInText");
    intro.FontSize = Font10pt;
    parts.push_back(std::move(intro));

    const int rowTop = PageTop + introHeight + 2 * Gap;
    constexpr int fieldWidth = 260;
    TAnalysisEntry name = Field("PupilNameField", HandIn, Margin, rowTop, fieldWidth, "Name",
                                "Name für die Abgabe; er steht nur in der gespeicherten Datei. Die Eingabetaste speichert.",
                                TAnalysisAction::SaveHandIn, {PupilNameOf, TypePupilName, "pupilName"});
    name.FontSize = Font10pt;
    name.MaxCharacters = PupilNameCharacters;
    parts.push_back(std::move(name));
    parts.push_back(WideButton("SaveHandInButton", HandIn, Margin + fieldWidth + Gap, rowTop, "Ergebnis speichern",
                               "speichert diese Anpassung mit Namen als PNG-Datei zum Abgeben und Drucken",
                               TAnalysisAction::SaveHandIn));
    const int statusTop = rowTop + ButtonHeight + Gap;
    constexpr int statusHeight = 3 * ButtonHeight;
    TAnalysisEntry status = Text("HandInStatus", HandIn, Margin, statusTop, width, statusHeight, HandInStatusOf,
                                 "handInStatus");
    status.Status = true;
    parts.push_back(std::move(status));
    parts.push_back(WideButton("OpenHandInsButton", HandIn, Margin, statusTop + statusHeight + Gap, "Abgaben öffnen",
                               "öffnet eine abgegebene Datei mit ihrer Anpassung oder mehrere als Klassentabelle",
                               TAnalysisAction::OpenHandIns));
}

// The class table: its own page without a tab, opened by many hand-ins; a line what was read, the
// rows to scroll, and the buttons to save it and to go back.
void AddClassTablePage(TAnalysisLayout& layout)
{
    using enum TAnalysisPage;
    auto& parts = layout.Entries;
    constexpr int summaryHeight = 40;
    TAnalysisEntry summary = Text("ClassSummary", ClassTable, Margin, PageTop, layout.Width - 2 * Margin,
                                  summaryHeight, ClassSummaryOf, "classSummary");
    summary.Status = true;
    parts.push_back(std::move(summary));
    const int buttonTop = layout.Height - Gap - ButtonHeight;
    const int listTop = PageTop + summaryHeight + Gap;
    TAnalysisEntry rows = Part("ClassList", TAnalysisPartKind::List, ClassTable, Margin, listTop,
                               layout.Width - 2 * Margin, buttonTop - Gap - listTop);
    rows.AccessibleName = "Klassentabelle";
    rows.Description = "eine Zeile je Abgabe, nach Planet und χ² sortiert";
    rows.Text = ClassRowsOf;
    rows.TextKey = "classRows";
    parts.push_back(std::move(rows));
    parts.push_back(WideButton("SaveClassTableButton", ClassTable, Margin, buttonTop, "Tabelle speichern",
                               "speichert die Klassentabelle als CSV für die Tabellenkalkulation",
                               TAnalysisAction::SaveClassTable));
    parts.push_back(WideButton("CloseClassTableButton", ClassTable, Margin + WideButtonWidth + Gap, buttonTop,
                               "Tabelle schließen", "zurück zur Seite „Abgabe“", TAnalysisAction::CloseClassTable));
}

// The diagram's size; the tabs along the top, one page under them. The residuals and shares
// span the full width, so that their columns stand exactly over the diagram's; the five
// valleys in two rows with their sentence below; the orbit with its buttons beside the mass.
TAnalysisLayout Compact()
{
    TAnalysisLayout layout;
    layout.Width = DiagramWidth;
    layout.Height = DiagramHeight;
    auto& parts = layout.Entries;
    parts.push_back(Tab(1, TAnalysisPage::Residuals, Margin, 120));
    parts.push_back(Tab(2, TAnalysisPage::Valleys, Margin + 120 + Gap, 120));
    parts.push_back(Tab(3, TAnalysisPage::OrbitAndMass, Margin + 2 * (120 + Gap), 140));
    parts.push_back(Tab(4, TAnalysisPage::HandIn, Margin + 2 * (120 + Gap) + 140 + Gap, 90));

    using enum TAnalysisPage;
    const int sharesTop = PageTop + ResidualPictureHeight + Gap;
    const int sharesBottom = sharesTop + SharePictureHeight;
    TAnalysisEntry residuals = Picture("ResidualImage", Residuals, 0, PageTop, ResidualPictureWidth,
                                       ResidualPictureHeight, "Abweichungen: gemessen minus Modell, mit Fehlerbalken",
                                       ResidualsOf, DescribeResiduals);
    residuals.Description = "Zeitmarke mit den Pfeiltasten oder der Maus verschieben";
    residuals.Keys = {{TViewKey::ArrowLeft, TAnalysisAction::CursorStepLeft},
                      {TViewKey::ArrowRight, TAnalysisAction::CursorStepRight}};
    residuals.Pointer = TAnalysisAction::CursorToPointer;
    residuals.Drags = true;
    parts.push_back(std::move(residuals));
    parts.push_back(Picture("ShareImage", Residuals, 0, sharesTop, SharePictureWidth, SharePictureHeight,
                            "Anteile an der Summe der Abweichungsquadrate", SharesOf, DescribeShares));
    const int fitRowTop = layout.Height - Gap - ButtonHeight;
    parts.push_back(Text("LargestText", Residuals, Margin, sharesBottom + Gap, layout.Width - 2 * Margin,
                         fitRowTop - sharesBottom - 2 * Gap, LargestSharesOf, "largestShares"));
    AddFitTextRow(parts, Residuals, fitRowTop, layout.Width);

    // 3 + 2 valleys, the second row centred under the first.
    const int valleyGap = (layout.Width - 3 * ValleyPictureWidth) / 4;
    const int valleyRowGap = 8;
    for (const TParameter parameter : AllParameters) {
        const int index = static_cast<int>(parameter);
        const int row = index / 3;
        const int column = index % 3;
        const int left = row == 0 ? valleyGap + column * (ValleyPictureWidth + valleyGap)
                                  : (layout.Width - 2 * ValleyPictureWidth - valleyGap) / 2 +
                                        column * (ValleyPictureWidth + valleyGap);
        TAnalysisEntry valley = Picture(ValleyPartName(parameter), Valleys, left,
                                        PageTop + row * (ValleyPictureHeight + valleyRowGap), ValleyPictureWidth,
                                        ValleyPictureHeight, ValleyPictureName(parameter), ValleyOf, DescribeValley);
        valley.Description = "Klick oder Eingabetaste stellt den Regler dorthin";
        valley.Keys = {{TViewKey::Enter, TAnalysisAction::ValleyToFloor}};
        valley.Pointer = TAnalysisAction::ValleyToPointer;
        valley.Valley = parameter;
        parts.push_back(std::move(valley));
    }
    const int valleyTextTop = PageTop + 2 * ValleyPictureHeight + valleyRowGap + Gap;
    parts.push_back(Text("ValleyText", Valleys, Margin, valleyTextTop, layout.Width - 2 * Margin,
                         layout.Height - valleyTextTop - Gap, ValleySentenceOf, "valleySentence"));
    parts.push_back(ResearchButton("ResearchButton", Valleys, layout, "Vergleich mit der Forschung",
                                   "zeigt neben den eigenen Werten die veröffentlichten Werte der Entdecker"));

    const int right = layout.Width - Margin - MassPictureWidth;
    const int buttonTop = PageTop + OrbitPictureSize + Gap;
    parts.push_back(Picture("OrbitImage", OrbitAndMass, Margin, PageTop, OrbitPictureSize, OrbitPictureSize,
                            "Bahnen von Planet und Stern, von oben gesehen", OrbitOf, DescribeOrbit));
    TAnalysisEntry play = Button("PlayButton", OrbitAndMass, Margin, buttonTop, "", "", TAnalysisAction::PlayOrStop);
    play.Text = PlayCaptionOf;
    play.TextKey = "playCaption";
    parts.push_back(std::move(play));
    parts.push_back(Button("SaveButton", OrbitAndMass, Margin + OrbitPictureSize - ButtonWidth, buttonTop,
                           "Speichern", "speichert die Messwerttabelle als CSV und das Diagramm als PNG",
                           TAnalysisAction::SaveFiles));
    parts.push_back(Picture("MassImage", OrbitAndMass, right, PageTop, MassPictureWidth, MassPictureHeight,
                            "Wahre Masse und Bahnneigung", MassOf, DescribeMass));
    const int massTextTop = PageTop + MassPictureHeight + Gap;
    parts.push_back(Text("MassText", OrbitAndMass, right, massTextTop, MassPictureWidth,
                         layout.Height - massTextTop - Gap, MassSentenceOf, "massSentence"));
    AddResearchPage(layout);
    AddHandInPage(layout);
    AddClassTablePage(layout);
    return layout;
}

} // namespace

std::string ValleyPartName(TParameter parameter)
{
    return "ValleyImage" + std::to_string(static_cast<int>(parameter) + 1);
}

const char* AnalysisPageCaption(TAnalysisPage page)
{
    switch (page) {
    case TAnalysisPage::Residuals: return "Abweichungen";
    case TAnalysisPage::Valleys: return "χ²-Täler";
    case TAnalysisPage::OrbitAndMass: return "Bahn und Masse";
    case TAnalysisPage::Research: return "Vergleich mit der Forschung";
    case TAnalysisPage::HandIn: return "Abgabe";
    case TAnalysisPage::ClassTable: return "Klassentabelle";
    }
    return "";
}

const char* AnalysisPartKindName(TAnalysisPartKind kind)
{
    switch (kind) {
    case TAnalysisPartKind::Picture: return "Picture";
    case TAnalysisPartKind::Text: return "Text";
    case TAnalysisPartKind::Button: return "Button";
    case TAnalysisPartKind::Tab: return "Tab";
    case TAnalysisPartKind::Field: return "Field";
    case TAnalysisPartKind::List: return "List";
    }
    return "";
}

const char* ViewKeyName(TViewKey key)
{
    static constexpr std::array<const char*, ViewKeyCount> Names = {
        "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Home", "End", "PageUp", "PageDown", "Enter"};
    return Names[static_cast<std::size_t>(key)];
}

std::string KeyShortcuts(const TAnalysisEntry& part)
{
    std::string keys;
    for (const TAnalysisKey& key : part.Keys)
        keys.append(keys.empty() ? "" : " ").append(ViewKeyName(key.Key));
    return keys;
}

const TAnalysisLayout& AnalysisLayout(TAnalysisArrangement arrangement)
{
    switch (arrangement) {
    case TAnalysisArrangement::Compact: break;
    }
    static const TAnalysisLayout compact = Compact();
    return compact;
}

const TAnalysisEntry* FindAnalysisPart(std::string_view name)
{
    for (const TAnalysisEntry& part : AnalysisLayout().Entries)
        if (part.Name == name)
            return &part;
    return nullptr;
}

TAnalysisPlacement ChooseAnalysisPlacement(int roomWidth, int roomHeight)
{
    const TAnalysisLayout& view = AnalysisLayout(TAnalysisArrangement::Compact);
    const int besideWidth = LayoutWidth + AnalysisGap + view.Width;
    const int besideHeight = std::max(LayoutHeight, view.Height);
    if (roomWidth >= besideWidth && roomHeight >= besideHeight)
        return {TAnalysisPlace::Beside, TAnalysisArrangement::Compact, LayoutWidth + AnalysisGap, 0, besideWidth,
                besideHeight};
    // Over the diagram's place, as the data panel lies over it.
    const TLayoutEntry& diagram = *FindControl("Image1");
    return {TAnalysisPlace::OverDiagram, TAnalysisArrangement::Compact, diagram.Left, diagram.Top, LayoutWidth,
            LayoutHeight};
}

} // namespace rvfit
