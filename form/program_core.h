#pragma once
// The whole program's behaviour in one object: the main window's core and the analysis core, and
// what joins them. After every handler the analysis follows the window and the diagram's time
// cursor is set; the valleys' quiet time and slices and the cursor's animation run from Step,
// which the view calls from its one timer with the time it reads. A view forwards events here and
// draws the state; it never decides when the valleys run or where the cursor stands. Pure C++.

#include "analysis_core.h"
#include "analysis_layout.h"
#include "fit_code.h"
#include "form_core.h"
#include "handlers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rvfit {

// What Step returns when it wants no further call until the next event.
inline constexpr int StepNever = -1;

// What opening a link or a code came to: Ok, or a German message that names the link or the code
// and says what is wrong with it.
struct TOpenResult {
    bool Ok = true;
    std::string Message;
};

class TProgramCore {
public:
    // `sliceClock` gives milliseconds on any steady scale: it only times a slice of valley work
    // (tests pass a fake one); by default the system's steady clock.
    explicit TProgramCore(std::string decimalSeparator = ",", std::function<double()> sliceClock = {});
    ~TProgramCore();
    TProgramCore(const TProgramCore&) = delete;
    TProgramCore& operator=(const TProgramCore&) = delete;

    TFormCore& Form() { return FormCore; }
    const TFormCore& Form() const { return FormCore; }
    const TFormState& State() const { return FormCore.State(); }
    // Made at its first use: most lessons never open "Auswertung", and its pictures and scratch
    // model would otherwise lengthen every start, most of all in the browser.
    const TAnalysisCore& Analysis() const;
    // The analysis view is on screen: asked for and the program not ended.
    bool AnalysisOpen() const { return State().AnalysisVisible && !State().Ended; }
    // The raster a picture of the analysis layout shows ("ResidualImage", "ValleyImage2", ...),
    // and what it says to a screen reader; nullptr and "" for a part that is no picture.
    const TRaster* AnalysisPicture(std::string_view part) const;
    std::string AnalysisDescription(std::string_view part) const;

    // --- Events of the main window: the handler, then what follows every handler.
    void Run(void (TFormCore::*handler)());
    // The click handler of `control` (ClickHandlers); false for a control without one.
    bool Click(std::string_view control);
    // The scroll bar `bar` (ScrollBarControls) now stands at `position`.
    void ScrollBarChange(const TScrollBarControl& bar, std::int32_t position);
    void CheckPlanet(TPlanetId planet);
    // After a handler the view ran on Form() itself (the exports, which need its pixels).
    void Follow();

    // --- Events of the analysis view.
    // The time cursor to `column` of the diagram (a drag on the residuals, or the arrow keys).
    void MoveCursor(int column);
    // A click at column x of a valley's picture, or Enter on it: the parameter's scroll bar moves
    // there as if the pupil had moved it; nothing before the valley has points.
    void ValleyClick(TParameter parameter, int x);
    void ValleyEnter(TParameter parameter);
    void PlayButtonClick(); // "Abspielen" / "Anhalten"
    // A tab of the compact view: its page is shown, in every view.
    void ShowAnalysisPage(TAnalysisPage page);
    TAnalysisPage AnalysisPage() const { return Page; }
    // The part is on view: a tab, or a part of the page shown.
    bool AnalysisPartShown(const TAnalysisEntry& part) const
    {
        return part.Kind == TAnalysisPartKind::Tab || part.Page == Page;
    }
    // Computes the valleys to the end at once (tests and tools; the views let Step do it).
    void FinishValleys();

    // --- The fit as text (fit_code.h), to hand out or to keep over a reload.
    // What is on view: the checked planet, the positions, "!!" (Button7 enabled where the planet
    // alone leaves it disabled) and the analysis view with its page.
    TFitText Fit() const;
    std::string FitCode() const { return rvfit::FitCode(Fit()); }
    std::string FitFragment() const { return rvfit::FitFragment(Fit()); }
    // A code or a link (or its fragment): the fit replayed as a pupil would make it, or, for bad
    // input, nothing changed and the message.
    TOpenResult OpenFitText(std::string_view text);
    // The pupil's steps through the handlers: "zum Programm" where the introduction is on view,
    // "X" on a data panel that hides the diagram and on a card that covers the radio button, the
    // radio button, "!!", the scroll bars in the suggestion's order, then "Auswertung" and its page.
    // The curve is computed even where no bar moves, so every readout and picture is the fit's.
    void OpenFit(const TFitText& fit);
    // A hand-in (hand_in.h) can be saved: "Auswertung" is open and its valleys are computed, so
    // that the page never prints half of them.
    bool HandInReady() const;

    // --- Time. `nowMilliseconds` on the view's steady clock. Call it after every event and when
    // the timer runs out: it starts the quiet time after a change, runs a slice of the valleys
    // once the quiet time is over, and moves the playing cursor. Returns the milliseconds until
    // it wants to run again (0: at once, after pending events; CursorFrameMilliseconds while the
    // cursor plays: at the display's next frame where the view has that signal), or StepNever.
    int Step(double nowMilliseconds);

private:
    TAnalysisCore& AnalysisCore() const;
    void AfterHandler();
    void NudgeScrollBar(const TScrollBarControl& bar);
    void ShowCursor();
    void ComputeSlice();

    TFormCore FormCore;
    mutable std::unique_ptr<TAnalysisCore> Analyser;
    std::function<double()> SliceClock;

    // The valleys: waiting for rest (a change restarts the quiet time at the next Step), or
    // computed a slice per Step.
    enum class TValleyPhase { Idle, QuietFromNextStep, Quiet, Slicing };
    TValleyPhase ValleyPhase = TValleyPhase::Idle;
    double QuietUntil = 0;
    bool WasOpen = false;
    TAnalysisPage Page = TAnalysisPage::Residuals;
};

} // namespace rvfit
