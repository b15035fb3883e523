#include "handlers.h"

#include <algorithm>
#include <array>
#include <string>

namespace rvfit {

namespace {

constexpr std::array<TClickHandler, 26> Clicks = {{
    {"Button1", &TFormCore::Button1Click},
    {"Button2", &TFormCore::Button2Click},
    {"Button5", &TFormCore::Button5Click},
    {"Button6", &TFormCore::Button6Click},
    {"Button7", &TFormCore::Button7Click},
    {"Button8", &TFormCore::Button8Click},
    {"Button9", &TFormCore::Button9Click},
    {"Button10", &TFormCore::Button10Click},
    {"Button11", &TFormCore::Button11Click},
    {"Button12", &TFormCore::Button12Click},
    {"Button13", &TFormCore::Button13Click},
    {"Button14", &TFormCore::Button14Click},
    {"Button15", &TFormCore::Button15Click},
    {"RadioButton1", &TFormCore::RadioButton1Click},
    {"RadioButton2", &TFormCore::RadioButton2Click},
    {"RadioButton3", &TFormCore::RadioButton3Click},
    {"RadioButton4", &TFormCore::RadioButton4Click},
    {"RadioButton5", &TFormCore::RadioButton5Click},
    {"RadioButton6", &TFormCore::RadioButton6Click},
    {"RadioButton7", &TFormCore::RadioButton7Click},
    {"RadioButton8", &TFormCore::RadioButton8Click},
    {"RadioButton9", &TFormCore::RadioButton9Click},
    {"RadioButton10", &TFormCore::RadioButton10Click},
    {"RadioButton11", &TFormCore::RadioButton11Click},
    {"RadioButton12", &TFormCore::RadioButton12Click},
    {"RadioButton15", &TFormCore::RadioButton15Click},
}};

constexpr std::array<TScrollBarControl, ParameterCount> Bars = {{
    {"ScrollBar1", TParameter::Eccentricity, &TFormCore::ScrollBar1Change, &TFormState::Edit1, ""},
    {"ScrollBar2", TParameter::Angle, &TFormCore::ScrollBar2Change, &TFormState::Edit2, " Grad"},
    {"ScrollBar3", TParameter::Period, &TFormCore::ScrollBar3Change, &TFormState::Edit3, " Tage"},
    {"ScrollBar4", TParameter::Mass, &TFormCore::ScrollBar4Change, &TFormState::Edit4, ""},
    {"ScrollBar5", TParameter::Offset, &TFormCore::ScrollBar5Change, nullptr, ""},
}};

template <typename Entry> const Entry* FindByControl(std::span<const Entry> table, std::string_view control)
{
    const auto found =
        std::find_if(table.begin(), table.end(), [control](const Entry& entry) { return control == entry.Control; });
    return found == table.end() ? nullptr : &*found;
}

} // namespace

std::span<const TClickHandler> ClickHandlers() { return Clicks; }

const TClickHandler* FindClickHandler(std::string_view control) { return FindByControl(ClickHandlers(), control); }

std::span<const TScrollBarControl> ScrollBarControls() { return Bars; }

const TScrollBarControl* FindScrollBar(std::string_view control) { return FindByControl(ScrollBarControls(), control); }

const TScrollBarControl& ScrollBarOf(TParameter parameter)
{
    return *std::find_if(Bars.begin(), Bars.end(),
                         [parameter](const TScrollBarControl& bar) { return bar.Parameter == parameter; });
}

std::string SliderValueText(const TFormState& state, const TScrollBarControl& bar)
{
    const std::int32_t position = PositionOf(state.Positions, bar.Parameter);
    if (bar.Readout == nullptr)
        return "Stellung " + std::to_string(position);
    const std::string& readout = state.*bar.Readout;
    if (readout.empty())
        return std::to_string(position);
    if (bar.Parameter == TParameter::Mass)
        return readout + " " + std::string(ParameterUnit(TParameter::Mass, state.Checked));
    return readout + bar.Unit;
}

} // namespace rvfit
