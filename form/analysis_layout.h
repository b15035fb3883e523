#pragma once
// The analysis view's layout as data, beside the main window's (layout.h): every part's name,
// kind, place and size in pixels, font, and the German name and description a screen reader
// announces. The desktop window and the web page both build the view from it. Pure C++.

#include "parameters.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rvfit {

inline constexpr const char* AnalysisTitle = "Auswertung";
// "Speichern": the dialog's title.
inline constexpr const char* AnalysisSaveTitle = "Auswertung speichern";

class TAnalysisCore;
class TRaster;
struct TPageKind;

// Each kind is one row of each view's table of part makers: a kind a view lacks fails its test,
// so that a new kind never needs a switch of its own in a view.
enum class TAnalysisPartKind {
    Picture, // shows one of the analysis core's rasters pixel for pixel
    Text,    // a paragraph of the core's text, wrapped, selectable
    Button,
    Tab,     // chooses the page shown under the row of tabs
    Field,   // one line of text the pupil may type, read back by the core
    List,    // rows of text, one a line of the core's text, in a list the pupil can scroll
};
inline constexpr std::array<TAnalysisPartKind, 6> AnalysisPartKinds = {
    TAnalysisPartKind::Picture, TAnalysisPartKind::Text,  TAnalysisPartKind::Button,
    TAnalysisPartKind::Tab,     TAnalysisPartKind::Field, TAnalysisPartKind::List,
};
// The kind's name in the page's layout: "Picture", "Text", ...
const char* AnalysisPartKindName(TAnalysisPartKind kind);

// The pages of the compact view, one shown at a time under the tabs: the analysis's own three, then
// those the feature pages bring (a page kind may use a number of its own beyond these). Research
// and ClassTable have no tab: each is opened from its parent's page and left by its back button.
// AnalysisPageCount counts the first pages, which alone a fit's text keeps.
enum class TAnalysisPage : int { Residuals, Valleys, OrbitAndMass, Research, HandIn, ClassTable };
inline constexpr int AnalysisPageCount = 3;
// The tabs' captions, by page.
const char* AnalysisPageCaption(TAnalysisPage page);

// What an input on a part does. The program core runs each one (TProgramCore::AnalysisKey,
// AnalysisPointer, AnalysisClick); what only a view can do it asks of the view by a request.
enum class TAnalysisAction {
    None,
    CursorStepLeft,  // the time cursor one column left
    CursorStepRight, // and right
    CursorToPointer, // the time cursor to the column under the pointer, pressed or dragged
    ValleyToPointer, // at a press: the valley's scroll bar to the position under the pointer
    ValleyToFloor,   // the valley's scroll bar to the valley's floor
    ShowPage,        // a tab: its page is shown
    PlayOrStop,      // "Abspielen" / "Anhalten"
    SaveFiles,       // "Speichern": the table and the diagram (TProgramCore::AnalysisFiles) to save
    OpenPage,        // a page without a tab (the part's Opens) is shown
    Back,            // from a page without a tab back to its parent
    Command,         // the command (the part's or key's Command) of the page that owns the part
};

// The keys a part may take. The page gets their names from the browser (KeyboardEvent.key); the
// desktop maps its own key codes to them.
enum class TViewKey { ArrowLeft, ArrowRight, ArrowUp, ArrowDown, Home, End, PageUp, PageDown, Enter };
inline constexpr int ViewKeyCount = 9;
const char* ViewKeyName(TViewKey key); // "ArrowLeft", ...

// A key a part takes with the focus, and what it does.
struct TAnalysisKey {
    TViewKey Key;
    TAnalysisAction Action;
    int Command = 0; // for Command: which of its owner's
};

struct TAnalysisEntry;
// What a part shows, read from the analysis core whenever a view shows the part.
using TAnalysisPictureOf = const TRaster& (*)(const TAnalysisCore& core, const TAnalysisEntry& part);
using TAnalysisTextOf = std::string (*)(const TAnalysisCore& core, const TAnalysisEntry& part);

struct TAnalysisEntry {
    std::string Name; // "ResidualImage", "ValleyImage1", "PlayButton", ...
    TAnalysisPartKind Kind = TAnalysisPartKind::Text;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    int FontSize = 0; // character height in pixels at 96 dpi
    bool Bold = false;
    std::string Caption;        // a button's fixed caption; "" where the core sets it
    std::string AccessibleName; // "" where the caption or the core's text names the part
    std::string Description;    // until the core describes what the picture shows
    std::vector<TAnalysisKey> Keys; // keys the part takes with the focus (none: it takes no focus)
    std::optional<TParameter> Valley; // the parameter of a valley's picture
    // The page the part belongs to; a tab's own page is the one it shows.
    TAnalysisPage Page = TAnalysisPage::Residuals;
    TAnalysisAction Pointer = TAnalysisAction::None; // what a press of the pointer does
    bool Drags = false; // and a drag with the pointer held down, too
    TAnalysisAction Click = TAnalysisAction::None;   // what a click of a button or tab does
    int Command = 0;                                 // for Command: which of its owner's
    TAnalysisPage Opens = TAnalysisPage::Residuals;  // for OpenPage: the page it opens
    TAnalysisPictureOf Picture = nullptr;  // a picture's raster
    // The text the part shows: a paragraph, a field's or a list's content, a button's caption where
    // the core sets it; and the key the page's texts carry it by ("largestShares"). A part of a
    // feature page (Owner set) has its text from that page instead, wherever it has a key.
    TAnalysisTextOf Text = nullptr;
    std::string TextKey;
    TAnalysisTextOf Describe = nullptr; // what a picture shows, for screen readers
    const TPageKind* Owner = nullptr;   // the feature page the part belongs to; none: the analysis's
    std::size_t MaxCharacters = 0;        // a field's longest text (0: no limit of its own)
    bool Status = false; // a status line: screen readers announce each change of its text
};

// The part's keys as one text, for a screen reader's list of shortcuts: "ArrowLeft ArrowRight".
std::string KeyShortcuts(const TAnalysisEntry& part);

// The button of the main window that opens and closes the view; it shows whether it is open.
inline constexpr const char* AnalysisButton = "Button15";

// How the parts are arranged: the compact view, exactly the diagram's size, with a row of tabs
// and one page under them, so that it fits beside the program or over its diagram.
enum class TAnalysisArrangement { Compact };

// A page of the view: its caption and, for a page without a tab, the page its back button
// returns to (and whose tab stays pressed while it is shown).
struct TAnalysisPageEntry {
    TAnalysisPage Page;
    std::string Caption;
    std::optional<TAnalysisPage> Parent;
};

struct TAnalysisLayout {
    std::vector<TAnalysisEntry> Entries; // in tab order
    std::vector<TAnalysisPageEntry> Pages;
    int Width = 0, Height = 0;           // the view's client area

    // The part named `name`, or nullptr.
    const TAnalysisEntry* Find(std::string_view name) const;
    const TAnalysisPageEntry* PageEntry(TAnalysisPage page) const;
    // The page whose tab is pressed while `page` is shown: its own, or its parent's.
    TAnalysisPage TabOf(TAnalysisPage page) const;
};

// The rule for pages: a page with a tab gets it at the end of the row of tabs, `tabWidth` wide; a
// page without one (`parent` set) is opened by a button on its parent's page and gets its back
// button at the right end of the tab row, where every such page has it.
void AddAnalysisPage(TAnalysisLayout& layout, TAnalysisPage page, std::string caption, int tabWidth,
                     std::optional<TAnalysisPage> parent = std::nullopt);
// A button on a page that opens the page `target` (one without a tab), placed where the back button
// of `target` will stand, so that the same place goes there and back.
TAnalysisEntry PageOpener(std::string name, TAnalysisPage on, TAnalysisPage target,
                          std::string caption, std::string description);

// The part that shows the valley of `parameter`: "ValleyImage1" for the period, ...
std::string ValleyPartName(TParameter parameter);

// The analysis's own pages and parts, before any feature page is added.
TAnalysisLayout AnalysisBaseLayout();
// The layout of the program's standard pages, built once (the program core composes its own from
// the page kinds it is given; this is that of the standard ones).
const TAnalysisLayout& AnalysisLayout(TAnalysisArrangement arrangement = TAnalysisArrangement::Compact);
// The part named `name` in the standard layout, or nullptr.
const TAnalysisEntry* FindAnalysisPart(std::string_view name);

// Where the view stands: beside the program's area where both fit at full size, else over the
// diagram, so that the scroll bars and their readouts stay in sight either way.
enum class TAnalysisPlace { Beside, OverDiagram };
struct TAnalysisPlacement {
    TAnalysisPlace Place;
    TAnalysisArrangement Arrangement;
    int Left, Top;                 // the view's corner in the program area's pixels
    int ExtentWidth, ExtentHeight; // what the program's area and the view take together
};
// The gap between the program's area and a view beside it.
inline constexpr int AnalysisGap = 8;
// Decides from the room a view has for the program (pixels at scale 1: a screen's free area or
// the browser's window) where the analysis goes.
TAnalysisPlacement ChooseAnalysisPlacement(int roomWidth, int roomHeight);

} // namespace rvfit
