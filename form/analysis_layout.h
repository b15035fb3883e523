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
};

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
};

// How the parts are arranged: today one arrangement, beside the main window.
enum class TAnalysisArrangement { Beside };

struct TAnalysisLayout {
    std::vector<TAnalysisEntry> Entries; // in tab order
    int Width, Height;                   // the view's client area
};

// The part that shows the valley of `parameter`: "ValleyImage1" for the period, ...
std::string ValleyPartName(TParameter parameter);

TAnalysisLayout AnalysisLayout(TAnalysisArrangement arrangement = TAnalysisArrangement::Beside);

} // namespace rvfit
