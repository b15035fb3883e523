#pragma once
// A fit replayed as a pupil would make it, on a main window's core: the one on view (the program
// core, which lets the analysis follow every handler) or one of its own that only reads a fit's
// readouts. Pure C++.

#include "fit_code.h"
#include "form_core.h"

#include <functional>
#include <string>

namespace rvfit {

// The pupil's steps through the handlers: "zum Programm" where the introduction is on view, "X" on a
// data panel that hides the diagram and on a card that covers the radio button, the radio button,
// "!!", the scroll bars in the suggestion's order. The curve is computed even where no bar moves, so
// every readout and picture is the fit's. `afterHandler` runs after each handler. "Auswertung" and
// its page are left to the caller.
void ReplayFit(TFormCore& form, const TFitText& fit, const std::function<void()>& afterHandler);

// The planet, the positions and "!!" of what the window shows (Button7 enabled where the planet
// alone leaves it disabled); "Auswertung" closed.
TFitText FitOnView(const TFormState& state);

// A main window's core of its own that shows one fit after another.
class TFitReplayer {
public:
    explicit TFitReplayer(std::string decimalSeparator);
    // The core showing `fit`, valid until the next call.
    const TFormCore& Show(const TFitText& fit);

private:
    TFormCore Form;
};

} // namespace rvfit
