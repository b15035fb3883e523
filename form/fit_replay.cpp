#include "fit_replay.h"

#include "handlers.h"
#include "layout.h"

#include <utility>

namespace rvfit {

namespace {

// The information card lies over the lower radio buttons of the planet box (both its children).
bool CardCoversRadioButton(TPlanetId planet)
{
    const TLayoutEntry& card = *FindControl("Panel2");
    const TLayoutEntry& radio = *FindControl(PlanetRadioButtons()[static_cast<std::size_t>(planet)]);
    return radio.Left < card.Left + card.Width && card.Left < radio.Left + radio.Width &&
           radio.Top < card.Top + card.Height && card.Top < radio.Top + radio.Height;
}

} // namespace

void ReplayFit(TFormCore& form, const TFitText& fit, const std::function<void()>& afterHandler)
{
    const auto click = [&form, &afterHandler](std::string_view control) {
        (form.*FindClickHandler(control)->Run)();
        afterHandler();
    };
    const auto move = [&form, &afterHandler](const TScrollBarControl& bar, std::int32_t position) {
        (form.*bar.Change)(position);
        afterHandler();
    };
    if (form.State().Panel3Visible)
        click("Button12");
    if (form.State().Panel1Visible)
        click("Button8");
    if (form.State().Panel2Visible && CardCoversRadioButton(fit.Planet))
        click("Button13");
    click(PlanetRadioButtons()[static_cast<std::size_t>(fit.Planet)]);
    if (fit.SuggestionUnlocked)
        click("Button14");
    for (const TParameter parameter : AllParameters)
        move(ScrollBarOf(parameter), PositionOf(fit.Positions, parameter));
    if (form.State().CurveOnView)
        return;
    // A bar moved a step and back, as a pupil does to see the curve where every bar already stands
    // where it should.
    const TScrollBarControl& bar = ScrollBarOf(AllParameters.front());
    const std::int32_t position = PositionOf(form.State().Positions, bar.Parameter);
    const TScrollBarRange& range = ParameterRange(bar.Parameter);
    move(bar, position < range.Max ? position + 1 : position - 1);
    move(bar, position);
}

TFitText FitOnView(const TFormState& state)
{
    TFitText fit;
    fit.Planet = state.Checked;
    fit.Positions = state.Positions;
    fit.SuggestionUnlocked = state.Button7Enabled && !IsEarthLike(fit.Planet);
    return fit;
}

TFitReplayer::TFitReplayer(std::string decimalSeparator) : Form(std::move(decimalSeparator))
{
    Form.FormCreate();
}

const TFormCore& TFitReplayer::Show(const TFitText& fit)
{
    ReplayFit(Form, fit, [] {});
    return Form;
}

} // namespace rvfit
