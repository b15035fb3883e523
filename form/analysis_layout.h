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
// The dialogs the core asks a view for (view_request.h): "Speichern" with the name of the table's
// file type, and those of "Abgabe": saving the pupil's result, opening hand-ins, saving the class table.
inline constexpr const char* AnalysisSaveTitle = "Auswertung speichern";
inline constexpr const char* AnalysisTableFileType = "Tabelle für Tabellenkalkulation";
inline constexpr const char* HandInSaveTitle = "Ergebnis speichern";
inline constexpr const char* HandInFileType = "Abgabe (PNG-Bild)";
inline constexpr const char* HandInOpenTitle = "Abgaben öffnen";
inline constexpr const char* ClassTableSaveTitle = "Klassentabelle speichern";

class TAnalysisCore;
class TRaster;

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

// The pages of the compact view, one shown at a time under the tabs. Research, "Vergleich mit der
// Forschung", has no tab: a button on the valleys' page opens it and its own button returns, so
// that the published values are never on view before the pupil asks. HandIn, "Abgabe", saves the
// pupil's result and opens hand-ins; many of them open the class table, a page without a tab.
// AnalysisPageCount counts the first pages, which alone a fit's text keeps.
enum class TAnalysisPage { Residuals, Valleys, OrbitAndMass, Research, HandIn, ClassTable };
inline constexpr int AnalysisPageCount = 3;
// The tabs' captions, by page.
const char* AnalysisPageCaption(TAnalysisPage page);

// What an input on a part does. The program core runs each one (TProgramCore::AnalysisKey,
// AnalysisPointer, AnalysisClick); what only a view can do (ask where to save and write there,
// pick files, reach the clipboard) the core asks of it by a request (view_request.h).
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
    ToggleResearch,  // "Vergleich mit der Forschung" from the valleys' page, and back there
    CopyFitText,     // the link or code to the clipboard (TProgramCore::CopyFitText)
    OpenFitText,     // the code or link in the field is opened (TProgramCore::OpenFitField)
    SaveHandIn,      // "Ergebnis speichern": the hand-in to save once the valleys are computed
    OpenHandIns,     // "Abgaben öffnen": files to pick (TProgramCore::FilesPicked)
    SaveClassTable,  // the class table to save (TProgramCore::ClassTableFile)
    CloseClassTable, // back from the class table to "Abgabe"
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
};

struct TAnalysisEntry;
// What a part shows, read from the analysis core whenever a view shows the part.
using TAnalysisPictureOf = const TRaster& (*)(const TAnalysisCore& core, const TAnalysisEntry& part);
using TAnalysisTextOf = std::string (*)(const TAnalysisCore& core, const TAnalysisEntry& part);
// Where a field keeps what the pupil types.
using TAnalysisTypeInto = void (*)(TAnalysisCore& core, std::string text);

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
    TAnalysisPictureOf Picture = nullptr;  // a picture's raster
    // The text the part shows: a paragraph, a field's or a list's content, a button's caption where
    // the core sets it; and the key the page's texts carry it by ("largestShares").
    TAnalysisTextOf Text = nullptr;
    const char* TextKey = "";
    TAnalysisTextOf Describe = nullptr; // what a picture shows, for screen readers
    TAnalysisTypeInto TypeInto = nullptr; // a field's: where the typed text goes
    std::size_t MaxCharacters = 0;        // a field's longest text (0: no limit of its own)
    bool Status = false; // a status line: screen readers announce each change of its text
};

// The part's keys as one text, for a screen reader's list of shortcuts: "ArrowLeft ArrowRight".
std::string KeyShortcuts(const TAnalysisEntry& part);

// A pupil's name has at most this many characters: the field takes no more, the core keeps no more.
inline constexpr std::size_t PupilNameCharacters = 200;

// The button of the main window that opens and closes the view; it shows whether it is open.
inline constexpr const char* AnalysisButton = "Button15";

// How the parts are arranged: the compact view, exactly the diagram's size, with a row of tabs
// and one page under them, so that it fits beside the program or over its diagram.
enum class TAnalysisArrangement { Compact };

struct TAnalysisLayout {
    std::vector<TAnalysisEntry> Entries; // in tab order
    int Width, Height;                   // the view's client area
};

// The part that shows the valley of `parameter`: "ValleyImage1" for the period, ...
std::string ValleyPartName(TParameter parameter);

// Built once; every view and the bindings loop over the same table.
const TAnalysisLayout& AnalysisLayout(TAnalysisArrangement arrangement = TAnalysisArrangement::Compact);
// The part named `name`, or nullptr.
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
