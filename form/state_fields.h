#pragma once
// The fields of TFormState that the views show, each declared once with the key the page reads
// it by and, where it belongs to one, the control it is shown on. The page's state and the
// views' show functions loop over these tables instead of naming every field. Pure C++.

#include "form_core.h"

#include <span>
#include <string>

namespace rvfit {

// A control shown or hidden, enabled or disabled by the behaviour.
enum class TShownAs { Visible, Enabled };
struct TControlFlag {
    const char* Key;     // "panel1Visible"
    const char* Control; // "Panel1"
    TShownAs As;
    bool TFormState::*Member;
};
std::span<const TControlFlag> ControlFlags();

// A text field; for the readouts the key is the control's name.
struct TTextField {
    const char* Key;
    std::string TFormState::*Member;
};
std::span<const TTextField> ReadoutFields(); // Edit1..Edit8
std::span<const TTextField> TextFields();    // label4, massName, label9, focusTarget

// A yes-or-no of the whole window (curve on view, program ended, analysis asked for).
struct TFlagField {
    const char* Key;
    bool TFormState::*Member;
};
std::span<const TFlagField> FlagFields();

// A number, read as the page takes numbers.
struct TNumberField {
    const char* Key;
    double (*Read)(const TFormState& state);
};
std::span<const TNumberField> NumberFields(); // checked, label4Colour, timeCursorColumn, focusRequests

class TProgramCore;
// The analysis view's state, read through the program core: whether it is open, the page it
// shows, the time cursor, the play state, the valleys' progress and its revision. Only
// `analysisOpen` is read while the view is closed: reading the others makes the analysis core.
struct TAnalysisField {
    const char* Key;
    double (*Read)(const TProgramCore& program);
    bool WhileClosed;
};
std::span<const TAnalysisField> AnalysisFields();

} // namespace rvfit
