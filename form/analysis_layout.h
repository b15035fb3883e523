#pragma once
// The analysis view's layout as data, beside the main window's (layout.h): every part's name,
// kind, place and size in pixels, font, and the German name and description a screen reader
// announces. The desktop window and the web page both build the view from it. Pure C++.

#include "parameters.h"

#include <optional>
#include <string>
#include <vector>

namespace rvfit {

inline constexpr const char* AnalysisTitle = "Auswertung";

enum class TAnalysisPartKind {
    Picture, // shows one of the analysis core's rasters pixel for pixel
    Text,    // a paragraph of the core's text, wrapped, selectable
    Button,
    Tab,     // chooses the page shown under the row of tabs
};

// The pages of the compact view, one shown at a time under the tabs.
enum class TAnalysisPage { Residuals, Valleys, OrbitAndMass };
inline constexpr int AnalysisPageCount = 3;
// The tabs' captions, by page.
const char* AnalysisPageCaption(TAnalysisPage page);

struct TAnalysisEntry {
    std::string Name; // "ResidualImage", "ValleyImage1", "PlayButton", ...
    TAnalysisPartKind Kind;
    int Left, Top, Width, Height;
    int FontSize; // character height in pixels at 96 dpi
    bool Bold;
    std::string Caption;        // a button's fixed caption; "" where the core sets it
    std::string AccessibleName; // "" where the caption or the core's text names the part
    std::string Description;    // until the core describes what the picture shows
    const char* Keys;           // keys the part takes with the focus ("" : it takes no focus)
    std::optional<TParameter> Valley; // the parameter of a valley's picture
    // The page the part belongs to; a tab's own page is the one it shows.
    TAnalysisPage Page;
};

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

TAnalysisLayout AnalysisLayout(TAnalysisArrangement arrangement = TAnalysisArrangement::Compact);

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
