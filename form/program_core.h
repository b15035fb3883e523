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
#include "picture_exports.h"
#include "view_request.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rvfit {

// How long the fit must stay unchanged before the page's address follows it: Safari refuses
// more than 100 replacements of the address in 30 seconds.
inline constexpr double FitSettleMilliseconds = 1000;

// When Step wants to run again, on the clock the view passed in: `At` in milliseconds, StepNever
// for not before the next event; `AtFrame` when the wish is the playing cursor's next frame, which
// a view with a display's frame signal takes from that signal instead.
inline constexpr double StepNever = std::numeric_limits<double>::infinity();
struct TStepWish {
    double At = StepNever;
    bool AtFrame = false;
};

// The local time of saving, as the view's clock shows it.
struct THandInTime {
    int Year = 2000, Month = 1, Day = 1, Hour = 0, Minute = 0;
    bool operator==(const THandInTime&) const = default;
};

struct TClassTable;
struct TReadHandIn;
class TClassRangeWork;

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

    // --- What only a view knows, set once (the address again where it changes): the local time
    // for the names and dates of saved files (by default the C library's), and the page's
    // address for "Link kopieren" ("" where there is none, as on the desktop).
    void SetLocalClock(std::function<THandInTime()> localClock);
    void SetPageAddress(std::string address) { PageAddress = std::move(address); }

    // --- What the core asks of the view (view_request.h), in the order asked, each once. The view
    // takes them after every event and every Step and serves them.
    std::vector<TViewRequest> TakeViewRequests() { return std::exchange(Requests, {}); }
    // The files of the save request `request` were saved, the first under `savedName`, or not
    // ("": cancelled or writing failed).
    void FilesSaved(std::uint64_t request, std::string_view savedName);
    // The clipboard refused the text of the copy request `request`.
    void CopyRefused(std::uint64_t request);
    // The pixels the capture request `request` asked for (nullptr where none could be read), their
    // top-left corner at (atX, atY) on the screen: the picture is composed and its copy asked for.
    void PictureCaptured(std::uint64_t request, const TRaster* picture, int atX = 0, int atY = 0)
    {
        Exports.PictureCaptured(request, picture, atX, atY);
    }

    TFormCore& MainWindowCore() { return FormCore; }
    const TFormCore& MainWindowCore() const { return FormCore; }
    const TFormState& State() const { return FormCore.State(); }
    // Made when a view first asks for it: a lesson that never opens "Auswertung" never pays for
    // its pictures and scratch model (the page asks only once the view is open).
    const TAnalysisCore& Analysis() const;
    // The analysis view is on screen: asked for (Button15) and the program not ended.
    bool AnalysisOpen() const { return State().AnalysisVisible && !State().Ended; }
    // What the part `part` of the analysis layout shows: its raster (nullptr for a part that is no
    // picture), its text ("" for a part without one) and, for a picture, what it says to a
    // screen reader.
    const TRaster* AnalysisPicture(std::string_view part) const;
    std::string AnalysisText(const TAnalysisEntry& part) const;
    std::string AnalysisDescription(std::string_view part) const;

    // --- Events of the main window: the handler, then what follows every handler.
    void Run(void (TFormCore::*handler)());
    // The click handler of `control` (ClickHandlers) or its picture export (picture_exports.h);
    // false for a control without either.
    bool Click(std::string_view control);
    // The scroll bar `bar` (ScrollBarControls) now stands at `position`.
    void ScrollBarChange(const TScrollBarControl& bar, std::int32_t position);
    void CheckPlanet(TPlanetId planet);

    // --- Events of the analysis view: each part's keys, pointer and click do what its entry in
    // the analysis layout says.
    // The key `key` (by the name browsers give it) on the part `part`; false where the part takes
    // no such key, so that the view lets the key go on.
    bool AnalysisKey(std::string_view part, std::string_view key);
    // The pointer pressed (`dragged` false) or dragged with its button held (where the part's
    // Drags says so) at column x of the part.
    void AnalysisPointer(std::string_view part, int x, bool dragged);
    // A click on a button or tab; returns what it did (SaveFiles: the files wait in a request).
    TAnalysisAction AnalysisClick(std::string_view part);
    // The time cursor to `column` of the diagram.
    void MoveCursor(int column);
    // A click at column x of a valley's picture, or Enter on it: the parameter's scroll bar moves
    // there as if the pupil had moved it; nothing before the valley has points.
    void ValleyClick(TParameter parameter, int x);
    void ValleyEnter(TParameter parameter);
    void PlayButtonClick(); // "Abspielen" / "Anhalten"
    // A tab of the compact view: its page is shown, in every view.
    void ShowAnalysisPage(TAnalysisPage page);
    TAnalysisPage AnalysisPage() const;
    // The part is on view: a tab, or a part of the page shown.
    bool AnalysisPartShown(const TAnalysisEntry& part) const
    {
        return part.Kind == TAnalysisPartKind::Tab || part.Page == AnalysisPage();
    }
    // "Speichern": the table for spreadsheets as "<stem>.csv" and the diagram with its curve as
    // "<stem>-diagramm.png" (never the data panel; the "Diagramm" export stays as it was).
    std::vector<TSavedFile> AnalysisFiles(std::string_view stem) const;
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
    // The pupil typed `text` into the analysis view's field `part`.
    void AnalysisFieldText(std::string_view part, std::string text);
    // "Link kopieren": the link where the page has a web address (`pageAddress`, http or https;
    // its own fragment is replaced), else the code; it stands in the field and the status says
    // which was copied. The button asks the view to copy it.
    std::string CopyFitText(std::string_view pageAddress);
    // The clipboard refused it: the status asks the pupil to copy the selected text.
    void FitCopyRefused();
    // "Code öffnen" and Enter in the field: the field's code or link opened (OpenFitText); the
    // status says it worked or what is wrong.
    void OpenFitField();
    // The page's address follows the fit once it has settled: the fragment to put in the address
    // now, "" while nothing new has settled. Step makes it ready FitSettleMilliseconds after the
    // last change, so that the address changes at most once in that time.
    std::string FitFragmentToPublish();
    // Only a view with an address asks for the fragment; until it does, Step never waits for it.
    void PublishFitFragments() { PublishesFragments = true; }
    // The page's address now holds `fragment` (at start, or a link pasted into the open page): the
    // fit in it opens as OpenFitText opens it. The address then stands for the fit on view, good
    // link or bad, so that a fit that was settling never puts an older address back; only a change
    // after this is published. An address without a fragment ("" or "#") changes nothing.
    TOpenResult OpenAddress(std::string_view fragment);

    // --- "Abgabe" (hand_in.h): the pupil's result as one file, and the teacher's class table.
    // "Ergebnis speichern" (or Enter in the name field) asks the view to save the hand-in once the
    // valleys are computed (at once, or from the Step that finishes them); until then the status
    // says that it waits for them. "Abgaben öffnen" asks the view to pick files.
    // Files picked, dropped on the program, or given on its command line, read and parsed one at a
    // time (ReadHandInFile), so that a class's many files are never in memory at once: one file
    // opens its fit as it was handed in, with the pupil's name; several make the class table, whose
    // ranges follow from Step. Bad files are named with what is wrong, and change nothing else.
    // "Auswertung" opens, if it was closed, to show what came of it.
    void FilesPicked(std::span<const TReadHandIn> files);
    // The same for files in memory (tests and tools).
    void OpenHandIns(std::span<const TSavedFile> files);
    // The class table for spreadsheets, named by the time; nothing while there is none.
    std::optional<TSavedFile> ClassTableFile(const THandInTime& now) const;

    // --- Time. `nowMilliseconds` on the view's steady clock. Call it after every event and when
    // the wish it returned comes due: it starts the quiet time after a change, runs a slice of the
    // valleys once the quiet time is over, and moves the playing cursor. Returns when it wants to
    // run again on that clock (now: at once, after pending events).
    TStepWish Step(double nowMilliseconds);

private:
    TAnalysisCore& AnalysisCore() const;
    void AfterHandler();
    void NudgeScrollBar(const TScrollBarControl& bar);
    void RunAnalysisAction(const TAnalysisEntry& part, TAnalysisAction action, int x);
    void ShowCursor();
    void ComputeSlice();
    void WatchFitFragment(double nowMilliseconds, TStepWish& wish);
    void AskForHandIn();
    void RequestHandInWhenReady();
    void HandInSaved(std::string_view savedName);
    void RequestAnalysisFiles();
    void RequestFitCopy();
    void RequestHandInFiles();
    void RequestClassTable();
    std::uint64_t Request(TViewRequest request);
    void OpenOneHandIn(const TReadHandIn& file);
    void OpenClassTable(std::span<const TReadHandIn> files);
    void KeepingFocus(const std::function<void()>& open);
    void ShowAnalysisOn(TAnalysisPage page);
    void ShowClassTable();
    void ComputeClassRanges();

    TFormCore FormCore;
    TPictureExports Exports{FormCore, [this](TViewRequest request) { return Request(std::move(request)); }};
    mutable std::unique_ptr<TAnalysisCore> Analyser;
    std::function<double()> SliceClock;
    std::function<THandInTime()> LocalClock;
    std::string PageAddress;

    std::vector<TViewRequest> Requests; // until the view takes them
    std::uint64_t LastRequest = 0;
    std::uint64_t HandInSaveRequest = 0; // the save whose answer the hand-in's status tells
    std::uint64_t FitCopyRequest = 0;    // the copy whose refusal the fit's status tells

    // The valleys: waiting for rest (a change restarts the quiet time at the next Step), or
    // computed a slice per Step.
    enum class TValleyPhase { Idle, QuietFromNextStep, Quiet, Slicing };
    TValleyPhase ValleyPhase = TValleyPhase::Idle;
    double QuietUntil = 0;
    bool WasOpen = false;

    // The fit's fragment: the one last published, the one waiting to settle, and since when.
    std::string PublishedFragment;
    std::string SettlingFragment;
    double SettledAt = 0;
    bool FragmentReady = false;
    bool PublishesFragments = false;
    bool CopiedLink = false; // the last "Link kopieren" gave a link, not a code

    bool HandInWanted = false;
    std::string NameWarnedOf; // the name whose unprintable characters the pupil was told of
    std::unique_ptr<TClassTable> Class;
    std::unique_ptr<TClassRangeWork> ClassRanges; // while rows remain without ranges
};

} // namespace rvfit
