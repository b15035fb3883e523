#pragma once
// Which control runs which handler, declared once for both views: the buttons and radio buttons
// with a plain click handler, and the five scroll bars with the fit parameter each one sets.
// The views loop over these tables instead of naming each control. Pure C++.

#include "form_core.h"
#include "parameters.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace rvfit {

struct TClickHandler {
    const char* Control; // "Button1", "RadioButton7", ...
    void (TFormCore::*Run)();
};

// Every button and radio button whose click runs a handler alone. "Diagramm" (Button3) and
// "Oberfäche" (Button4) are missing: their clicks ask the view for pixels and the clipboard
// (picture_exports.h).
std::span<const TClickHandler> ClickHandlers();
const TClickHandler* FindClickHandler(std::string_view control);

struct TScrollBarControl {
    const char* Control; // "ScrollBar1" ...
    TParameter Parameter;
    void (TFormCore::*Change)(std::int32_t);
    std::string TFormState::*Readout; // the readout beside the bar; nullptr for the offset, which has none
    const char* Unit;                  // spoken after the readout; the mass's is its planet's (ParameterUnit)
};

// The five scroll bars in the order of their names, which is the order the page's state lists
// their positions in. A bar's range and steps are its parameter's: ParameterRange(Parameter).
std::span<const TScrollBarControl> ScrollBarControls();
const TScrollBarControl* FindScrollBar(std::string_view control);
const TScrollBarControl& ScrollBarOf(TParameter parameter);

// What a screen reader says for the scroll bar: its readout with the unit, e.g. "3,546 Tage"; the
// raw position where no readout exists (before the first recompute, and for the offset bar).
std::string SliderValueText(const TFormState& state, const TScrollBarControl& bar);

} // namespace rvfit
