#include "state_fields.h"

#include "program_core.h"

#include <array>

namespace rvfit {

namespace {

constexpr std::array<TControlFlag, 7> Flags = {{
    {"panel1Visible", "Panel1", TShownAs::Visible, &TFormState::Panel1Visible},
    {"panel2Visible", "Panel2", TShownAs::Visible, &TFormState::Panel2Visible},
    {"panel3Visible", "Panel3", TShownAs::Visible, &TFormState::Panel3Visible},
    {"button6Visible", "Button6", TShownAs::Visible, &TFormState::Button6Visible},
    {"button6Enabled", "Button6", TShownAs::Enabled, &TFormState::Button6Enabled},
    {"button10Visible", "Button10", TShownAs::Visible, &TFormState::Button10Visible},
    {"button7Enabled", "Button7", TShownAs::Enabled, &TFormState::Button7Enabled},
}};

constexpr std::array<TTextField, 8> Readouts = {{
    {"Edit1", &TFormState::Edit1},
    {"Edit2", &TFormState::Edit2},
    {"Edit3", &TFormState::Edit3},
    {"Edit4", &TFormState::Edit4},
    {"Edit5", &TFormState::Edit5},
    {"Edit6", &TFormState::Edit6},
    {"Edit7", &TFormState::Edit7},
    {"Edit8", &TFormState::Edit8},
}};

constexpr std::array<TTextField, 4> Texts = {{
    {"label4", &TFormState::Label4},
    {"massName", &TFormState::MassName},
    {"label9", &TFormState::Label9},
    {"focusTarget", &TFormState::FocusTarget},
}};

constexpr std::array<TFlagField, 4> WindowFlags = {{
    {"curveOnView", &TFormState::CurveOnView},
    {"label4CoversLabel13", &TFormState::Label4CoversLabel13},
    {"ended", &TFormState::Ended},
    {"analysisVisible", &TFormState::AnalysisVisible},
}};

constexpr std::array<TNumberField, 4> Numbers = {{
    {"checked", [](const TFormState& state) { return static_cast<double>(state.Checked); }},
    {"label4Colour", [](const TFormState& state) { return static_cast<double>(state.Label4Colour); }},
    {"timeCursorColumn", [](const TFormState& state) { return static_cast<double>(state.TimeCursorColumn); }},
    {"focusRequests", [](const TFormState& state) { return static_cast<double>(state.FocusRequests); }},
}};

constexpr std::array<TAnalysisField, 7> Analysis = {{
    {"analysisOpen", [](const TProgramCore& program) { return program.AnalysisOpen() ? 1.0 : 0.0; }, true},
    {"analysisPage", [](const TProgramCore& program) { return static_cast<double>(program.AnalysisPage()); }, false},
    {"analysisTab", [](const TProgramCore& program) { return static_cast<double>(program.AnalysisTab()); }, false},
    {"cursorColumn", [](const TProgramCore& program) { return static_cast<double>(program.Analysis().CursorColumn()); },
     false},
    {"playing", [](const TProgramCore& program) { return program.Analysis().Playing() ? 1.0 : 0.0; }, false},
    {"valleysPending", [](const TProgramCore& program) { return program.Analysis().ValleysPending() ? 1.0 : 0.0; },
     false},
    {"analysisRevision",
     [](const TProgramCore& program) { return static_cast<double>(program.AnalysisRevision()); }, false},
}};

} // namespace

std::span<const TControlFlag> ControlFlags() { return Flags; }
std::span<const TTextField> ReadoutFields() { return Readouts; }
std::span<const TTextField> TextFields() { return Texts; }
std::span<const TFlagField> FlagFields() { return WindowFlags; }
std::span<const TNumberField> NumberFields() { return Numbers; }
std::span<const TAnalysisField> AnalysisFields() { return Analysis; }

} // namespace rvfit
