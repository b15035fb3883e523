/*
 * Builds the analysis view as a list of entries and a list of pages, then answers lookups in them.
 * Small makers fill one entry each, and Compact() places the entries of the three base pages by
 * pixel arithmetic from shared sizes. Entries carry function pointers that take a core and the
 * entry itself, so building a layout fetches no raster and no text. A page without a tab has to be
 * added after its parent, because its back button quotes the parent's caption. The choice of where
 * the view stands is separate and reads neither list.
 */
#include "analysis_layout.h"

#include "analysis_core.h"
#include "layout_parts.h"
#include "diagram.h"
#include "layout.h"
#include "raster.h"

#include <algorithm>

namespace rvfit {

// The other makers all end up here. Whatever is not set keeps the default of TAnalysisEntry: no
// keys, no action, null functions, no owner. A maker or caller therefore only adds what differs,
// such as the larger bold font of buttons and tabs.
TAnalysisEntry MakePart(std::string name, TAnalysisPartKind kind, TAnalysisPage page, int left, int top, int width,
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

// The function is stored here and not called, so the text can change later without a new layout.
TAnalysisEntry MakeText(std::string name, TAnalysisPage page, int left, int top, int width, int height,
                        TAnalysisTextOf text, std::string textKey)
{
    TAnalysisEntry part = MakePart(std::move(name), TAnalysisPartKind::Text, page, left, top, width, height);
    part.Text = text;
    part.TextKey = std::move(textKey);
    return part;
}

TAnalysisEntry MakeButton(std::string name, TAnalysisPage page, int left, int top, std::string caption,
                          std::string description, TAnalysisAction click)
{
    TAnalysisEntry part =
        MakePart(std::move(name), TAnalysisPartKind::Button, page, left, top, PartButtonWidth, PartButtonHeight);
    part.FontSize = Font10pt;
    part.Bold = true;
    // Copied before the next line moves the caption away; in the other order the accessible name
    // would be taken from a moved-from string.
    part.AccessibleName = caption;
    part.Caption = std::move(caption);
    part.Description = std::move(description);
    part.Click = click;
    return part;
}

TAnalysisEntry MakeCommandButton(std::string name, TAnalysisPage page, int left, int top, int width,
                                 std::string caption, std::string description, int command)
{
    TAnalysisEntry part = MakeButton(std::move(name), page, left, top, std::move(caption), std::move(description),
                                     TAnalysisAction::Command);
    // MakeButton has already set the standard button width, so the caller's width must be written
    // afterwards.
    part.Width = width;
    part.Command = command;
    return part;
}

TAnalysisEntry MakeField(std::string name, TAnalysisPage page, int left, int top, int width,
                         std::string accessibleName, std::string description, int enter, std::string textKey)
{
    TAnalysisEntry part = MakePart(std::move(name), TAnalysisPartKind::Field, page, left, top, width, PartButtonHeight);
    part.AccessibleName = std::move(accessibleName);
    part.Description = std::move(description);
    // `enter` is a command number, not a key code: pressing Enter in the field runs that command
    // of the page that owns the part.
    part.Keys = {{TViewKey::Enter, TAnalysisAction::Command, enter}};
    part.TextKey = std::move(textKey);
    return part;
}

namespace {

constexpr int Margin = PartMargin;
constexpr int Gap = PartGap;
constexpr int ButtonWidth = PartButtonWidth;
constexpr int ButtonHeight = PartButtonHeight;

// Both functions later receive the entry as well as the core. That is how one pair of functions
// can serve all the valleys, each entry naming its own parameter.
TAnalysisEntry Picture(std::string name, TAnalysisPage page, int left, int top, int width, int height,
                       std::string accessibleName, TAnalysisPictureOf picture, TAnalysisTextOf describe)
{
    TAnalysisEntry part = MakePart(std::move(name), TAnalysisPartKind::Picture, page, left, top, width, height);
    part.AccessibleName = std::move(accessibleName);
    part.Picture = picture;
    part.Describe = describe;
    return part;
}

// The tabs are numbered as they stand in the row: "Tab1", "Tab2", ...
TAnalysisEntry Tab(int number, TAnalysisPage page, std::string caption, int left, int width)
{
    // The page given here is the one the tab shows. The row's top is fixed; only the left edge and
    // the width differ from tab to tab.
    TAnalysisEntry part = MakePart("Tab" + std::to_string(number), TAnalysisPartKind::Tab, page, left, TabRowTop,
                                   width, ButtonHeight);
    part.FontSize = Font10pt;
    part.Bold = true;
    part.Caption = std::move(caption);
    // Read from the part, since `caption` was moved from in the line above.
    part.AccessibleName = part.Caption;
    part.Description = "zeigt diese Seite der Auswertung";
    part.Click = TAnalysisAction::ShowPage;
    return part;
}

// What the parts show, each read from the analysis core.
const TRaster& ResidualsOf(const TAnalysisCore& core, const TAnalysisEntry&) { return core.ResidualPicture(); }
const TRaster& SharesOf(const TAnalysisCore& core, const TAnalysisEntry&) { return core.SharePicture(); }
// Dereferences Valley without a check, so an entry may use this function only if its Valley is
// set. Compact() sets it on each entry that gets it.
const TRaster& ValleyOf(const TAnalysisCore& core, const TAnalysisEntry& part) { return core.ValleyPicture(*part.Valley); }
const TRaster& OrbitOf(const TAnalysisCore& core, const TAnalysisEntry&) { return core.OrbitPicture(); }
const TRaster& MassOf(const TAnalysisCore& core, const TAnalysisEntry&) { return core.MassPicture(); }
std::string DescribeResiduals(const TAnalysisCore& core, const TAnalysisEntry&) { return core.ResidualDescription(); }
std::string DescribeShares(const TAnalysisCore& core, const TAnalysisEntry&) { return core.ShareDescription(); }
std::string DescribeValley(const TAnalysisCore& core, const TAnalysisEntry& part)
{
    // Needs Valley set, just as ValleyOf does.
    return core.ValleyDescription(*part.Valley);
}
std::string DescribeOrbit(const TAnalysisCore& core, const TAnalysisEntry&) { return core.OrbitDescription(); }
std::string DescribeMass(const TAnalysisCore& core, const TAnalysisEntry&) { return core.MassDescription(); }
std::string LargestSharesOf(const TAnalysisCore& core, const TAnalysisEntry&) { return core.LargestSharesText(); }
std::string ValleySentenceOf(const TAnalysisCore& core, const TAnalysisEntry&) { return core.ValleySentence(); }
std::string MassSentenceOf(const TAnalysisCore& core, const TAnalysisEntry&) { return core.MassText(); }
std::string PlayCaptionOf(const TAnalysisCore& core, const TAnalysisEntry&) { return core.PlayCaption(); }

// The diagram's size; the tabs along the top, one page under them. The residuals and shares
// span the full width, so that their columns stand exactly over the diagram's; the five
// valleys in two rows with their sentence below; the orbit with its buttons beside the mass.
TAnalysisLayout Compact()
{
    TAnalysisLayout layout;
    layout.Width = DiagramWidth;
    layout.Height = DiagramHeight;
    auto& parts = layout.Entries;
    // The order of these calls is the order of the tabs. The first starts at Margin, the second at
    // Margin + 120 + Gap, the third at Margin + 2 * (120 + Gap).
    AddAnalysisPage(layout, TAnalysisPage::Residuals, "Abweichungen", 120);
    AddAnalysisPage(layout, TAnalysisPage::Valleys, "χ²-Täler", 120);
    AddAnalysisPage(layout, TAnalysisPage::OrbitAndMass, "Bahn und Masse", 140);

    using enum TAnalysisPage;
    const int sharesTop = PageTop + ResidualPictureHeight + Gap;
    const int sharesBottom = sharesTop + SharePictureHeight;
    TAnalysisEntry residuals = Picture("ResidualImage", Residuals, 0, PageTop, ResidualPictureWidth,
                                       ResidualPictureHeight, "Abweichungen: gemessen minus Modell, mit Fehlerbalken",
                                       ResidualsOf, DescribeResiduals);
    residuals.Description = "Zeitmarke mit den Pfeiltasten oder der Maus verschieben";
    // The arrow keys move the time mark by steps, while the pointer puts it straight at a column.
    // Drags lets it follow the pointer while that is held down.
    residuals.Keys = {{TViewKey::ArrowLeft, TAnalysisAction::CursorStepLeft},
                      {TViewKey::ArrowRight, TAnalysisAction::CursorStepRight}};
    residuals.Pointer = TAnalysisAction::CursorToPointer;
    residuals.Drags = true;
    parts.push_back(std::move(residuals));
    parts.push_back(Picture("ShareImage", Residuals, 0, sharesTop, SharePictureWidth, SharePictureHeight,
                            "Anteile an der Summe der Abweichungsquadrate", SharesOf, DescribeShares));
    // The bottom row is left to a feature's row.
    const int bottomRowTop = layout.Height - Gap - ButtonHeight;
    // The text takes the height left between the shares and the bottom row, less one Gap above and
    // one below. Taller pictures shrink it, and nothing here stops the height from reaching zero.
    parts.push_back(MakeText("LargestText", Residuals, Margin, sharesBottom + Gap, layout.Width - 2 * Margin,
                             bottomRowTop - sharesBottom - 2 * Gap, LargestSharesOf, "largestShares"));

    // 3 + 2 valleys, the second row centred under the first.
    const int valleyGap = (layout.Width - 3 * ValleyPictureWidth) / 4;
    const int valleyRowGap = 8;
    for (const TParameter parameter : AllParameters) {
        // The enum's number picks the place: 0 to 2 fill the upper row, 3 and 4 the lower one.
        // Number 4, for example, gives row 1, column 1. Renumbering the parameters would move the
        // pictures.
        const int index = static_cast<int>(parameter);
        const int row = index / 3;
        const int column = index % 3;
        // The upper row has four equal gaps around three pictures; the lower row centres two
        // pictures with one such gap between them. If the view were 640 wide and a picture 200,
        // the gap would be 10, the upper left edges 10, 220 and 430, and the lower ones 115 and
        // 325.
        const int left = row == 0 ? valleyGap + column * (ValleyPictureWidth + valleyGap)
                                  : (layout.Width - 2 * ValleyPictureWidth - valleyGap) / 2 +
                                        column * (ValleyPictureWidth + valleyGap);
        TAnalysisEntry valley = Picture(ValleyPartName(parameter), Valleys, left,
                                        PageTop + row * (ValleyPictureHeight + valleyRowGap), ValleyPictureWidth,
                                        ValleyPictureHeight, ValleyPictureName(parameter), ValleyOf, DescribeValley);
        valley.Description = "Klick oder Eingabetaste stellt den Regler dorthin";
        valley.Keys = {{TViewKey::Enter, TAnalysisAction::ValleyToFloor}};
        valley.Pointer = TAnalysisAction::ValleyToPointer;
        // ValleyOf and DescribeValley dereference this, so it must be set before a view asks for
        // the picture or its description.
        valley.Valley = parameter;
        parts.push_back(std::move(valley));
    }
    // Two rows have only one row gap between them, hence a single valleyRowGap. The sentence then
    // fills the rest of the height down to one Gap above the edge.
    const int valleyTextTop = PageTop + 2 * ValleyPictureHeight + valleyRowGap + Gap;
    parts.push_back(MakeText("ValleyText", Valleys, Margin, valleyTextTop, layout.Width - 2 * Margin,
                             layout.Height - valleyTextTop - Gap, ValleySentenceOf, "valleySentence"));

    // The mass column is measured from the right edge and the orbit column from the left, so spare
    // width collects between them.
    const int right = layout.Width - Margin - MassPictureWidth;
    const int buttonTop = PageTop + OrbitPictureSize + Gap;
    parts.push_back(Picture("OrbitImage", OrbitAndMass, Margin, PageTop, OrbitPictureSize, OrbitPictureSize,
                            "Bahnen von Planet und Stern, von oben gesehen", OrbitOf, DescribeOrbit));
    // Caption and accessible name both stay empty because the caption changes with playing;
    // PlayCaptionOf supplies it from the core.
    TAnalysisEntry play = MakeButton("PlayButton", OrbitAndMass, Margin, buttonTop, "", "", TAnalysisAction::PlayOrStop);
    play.Text = PlayCaptionOf;
    play.TextKey = "playCaption";
    parts.push_back(std::move(play));
    // Ends flush with the orbit picture's right edge, which lies at Margin + OrbitPictureSize.
    parts.push_back(MakeButton("SaveButton", OrbitAndMass, Margin + OrbitPictureSize - ButtonWidth, buttonTop,
                           "Speichern", "speichert die Messwerttabelle als CSV und das Diagramm als PNG",
                           TAnalysisAction::SaveFiles));
    parts.push_back(Picture("MassImage", OrbitAndMass, right, PageTop, MassPictureWidth, MassPictureHeight,
                            "Wahre Masse und Bahnneigung", MassOf, DescribeMass));
    const int massTextTop = PageTop + MassPictureHeight + Gap;
    parts.push_back(MakeText("MassText", OrbitAndMass, right, massTextTop, MassPictureWidth,
                             layout.Height - massTextTop - Gap, MassSentenceOf, "massSentence"));
    return layout;
}

} // namespace

std::string ValleyPartName(TParameter parameter)
{
    // Names count from 1 while the enum counts from 0, so value 3 becomes "ValleyImage4".
    return "ValleyImage" + std::to_string(static_cast<int>(parameter) + 1);
}

const char* AnalysisPartKindName(TAnalysisPartKind kind)
{
    // There is no default branch, so a compiler that checks switches over enums can point out a
    // new kind without a name. The empty string is only for values outside the enum.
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
    // The names must stand in the order of TViewKey, whose value is the index. If ViewKeyCount
    // grew without a name here, the last element would be a null pointer, which KeyShortcuts must
    // not append.
    static constexpr std::array<const char*, ViewKeyCount> Names = {
        "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Home", "End", "PageUp", "PageDown", "Enter"};
    return Names[static_cast<std::size_t>(key)];
}

std::string KeyShortcuts(const TAnalysisEntry& part)
{
    std::string keys;
    // The space goes before each name except the first, so the text neither starts nor ends with
    // one. A part without keys gives an empty text.
    for (const TAnalysisKey& key : part.Keys)
        keys.append(keys.empty() ? "" : " ").append(ViewKeyName(key.Key));
    return keys;
}

// Builds a new layout on each call, so a caller can add pages to its own copy.
TAnalysisLayout AnalysisBaseLayout() { return Compact(); }

// Returns the first match if a name occurs twice. The pointer leads into Entries and may dangle as
// soon as a part is added there.
const TAnalysisEntry* TAnalysisLayout::Find(std::string_view name) const
{
    for (const TAnalysisEntry& part : Entries)
        if (part.Name == name)
            return &part;
    return nullptr;
}

// Like Find, this hands out a pointer into the vector, valid only until Pages changes. A page that
// was not added gives nullptr.
const TAnalysisPageEntry* TAnalysisLayout::PageEntry(TAnalysisPage page) const
{
    for (const TAnalysisPageEntry& entry : Pages)
        if (entry.Page == page)
            return &entry;
    return nullptr;
}

TAnalysisPage TAnalysisLayout::TabOf(TAnalysisPage page) const
{
    const TAnalysisPageEntry* entry = PageEntry(page);
    // Goes up one step only, so a parent must itself have a tab for the result to name one. A page
    // that is not in the list comes back unchanged.
    return entry != nullptr && entry->Parent ? *entry->Parent : page;
}

namespace {

// The tabs stand first in the layout, so that they come first in the order of the focus.
void AddTab(TAnalysisLayout& layout, TAnalysisPage page, const std::string& caption, int width)
{
    auto& parts = layout.Entries;
    // Finds the end of the leading run of tabs. The new tab goes in there, even when other parts
    // already follow.
    const auto afterTabs = std::find_if(parts.begin(), parts.end(),
                                        [](const TAnalysisEntry& part) { return part.Kind != TAnalysisPartKind::Tab; });
    int left = Margin;
    int number = 1;
    // Walks the existing tabs to get the next number and the left edge behind the last one. With
    // no tab yet, the loop does not run, and the new one is "Tab1" at Margin.
    for (auto part = parts.begin(); part != afterTabs; ++part, ++number)
        left = part->Left + part->Width + Gap;
    parts.insert(afterTabs, Tab(number, page, caption, left, width));
}

// Shared by the back button and PageOpener, which keeps both at the same place. It is measured
// from DiagramWidth, which is also the width Compact() gives the layout.
constexpr int PageOpenerLeft = DiagramWidth - PartMargin - PageOpenerWidth;

} // namespace

void AddAnalysisPage(TAnalysisLayout& layout, TAnalysisPage page, std::string caption, int tabWidth,
                     std::optional<TAnalysisPage> parent)
{
    if (!parent) {
        // The tab copies the caption first; the next line moves it into the page list.
        AddTab(layout, page, caption, tabWidth);
        layout.Pages.push_back({page, std::move(caption), std::nullopt});
        return;
    }
    // This pointer leads into Pages, which grows at the end of this function, so the caption is
    // copied out now. If the parent has not been added, the button quotes an empty caption.
    const TAnalysisPageEntry* home = layout.PageEntry(*parent);
    const std::string homeCaption = home != nullptr ? home->Caption : std::string();
    // The page's number keeps the names of back buttons apart: ClassTable, number 5, gets
    // "BackButton5". tabWidth plays no part for such a page.
    TAnalysisEntry back = MakeButton("BackButton" + std::to_string(static_cast<int>(page)), page, PageOpenerLeft,
                                     TabRowTop, "Zurück zu „" + homeCaption + "“",
                                     "schließt „" + caption + "“ und zeigt wieder „" + homeCaption + "“",
                                     TAnalysisAction::Back);
    back.Width = PageOpenerWidth;
    layout.Entries.push_back(std::move(back));
    layout.Pages.push_back({page, std::move(caption), parent});
}

// Only makes the button; the caller has to add it to the entries. `on` is the page it stands on,
// and `target` goes into Opens, which OpenPage reads.
TAnalysisEntry PageOpener(std::string name, TAnalysisPage on, TAnalysisPage target,
                          std::string caption, std::string description)
{
    TAnalysisEntry opener =
        MakeButton(std::move(name), on, PageOpenerLeft, TabRowTop, std::move(caption), std::move(description),
                   TAnalysisAction::OpenPage);
    opener.Width = PageOpenerWidth;
    opener.Opens = target;
    return opener;
}

TAnalysisPlacement ChooseAnalysisPlacement(int roomWidth, int roomHeight)
{
    const int besideWidth = LayoutWidth + AnalysisGap + DiagramWidth;
    const int besideHeight = std::max(LayoutHeight, DiagramHeight);
    // Both directions must fit, and an exact fit counts. One pixel too few in either puts the view
    // over the diagram.
    if (roomWidth >= besideWidth && roomHeight >= besideHeight)
        return {TAnalysisPlace::Beside, TAnalysisArrangement::Compact, LayoutWidth + AnalysisGap, 0, besideWidth,
                besideHeight};
    // Over the diagram's place, as the data panel lies over it.
    const TLayoutEntry& diagram = *FindControl("Image1");
    // The view takes the corner of "Image1", and the extent stays that of the program's area,
    // since the view adds no room of its own. The lookup above is dereferenced unchecked, so a
    // control of that name must exist.
    return {TAnalysisPlace::OverDiagram, TAnalysisArrangement::Compact, diagram.Left, diagram.Top, LayoutWidth,
            LayoutHeight};
}

} // namespace rvfit
