#pragma once
// The whole program's behaviour in one object: the main window's core, the analysis core and the
// feature pages, composed. After every handler the analysis follows the window and the diagram's
// time cursor is set; the valleys' quiet time and slices, the cursor's animation and the pages'
// own timing run from Step, which the view calls from its one timer with the time it reads. A
// view forwards events here by the part's name and draws the state; what a part does, the page
// that owns it decides. Pure C++.

#include "analysis_core.h"
#include "analysis_layout.h"
#include "fit_replay.h"
#include "form_core.h"
#include "handlers.h"
#include "page.h"
#include "pages/pages.h"
#include "picture_exports.h"
#include "view_request.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rvfit {

class TProgramCore final : private TPagePort {
public:
    // `sliceClock` gives milliseconds on any steady scale: it only times a slice of work (tests
    // pass a fake one); by default the system's steady clock. `pages`: the feature pages.
    explicit TProgramCore(std::string decimalSeparator = ",", std::function<double()> sliceClock = {},
                          std::span<const TPageKind* const> pages = StandardPageKinds());
    ~TProgramCore();
    TProgramCore(const TProgramCore&) = delete;
    TProgramCore& operator=(const TProgramCore&) = delete;

    // --- What only a view knows, set once (the address again where it changes): the local time
    // for the names and dates of saved files (by default the C library's), and the page's web
    // address ("" where there is none, as on the desktop).
    void SetLocalClock(std::function<TLocalTime()> localClock);
    void SetPageAddress(std::string address) { PageAddress = std::move(address); }

    // --- What the core asks of the view (view_request.h), in the order asked, each once. The view
    // takes them after every event and every Step and serves them.
    std::vector<TViewRequest> TakeViewRequests() { return std::exchange(Requests, {}); }
    // The files of the save request `request` were saved, the first under `savedName`, or not
    // ("": cancelled or writing failed).
    void FilesSaved(std::uint64_t request, std::string_view savedName);
    // The clipboard refused the text of the copy request `request`.
    void CopyRefused(std::uint64_t request);
    // The files of the pick request `request` (0: dropped on the program or named on its command
    // line), each made by the request's Read (or the drop's).
    void FilesPicked(std::uint64_t request, std::span<const TOpenedFile> files);
    // What files dropped on the program open as, and how they are read; none where nothing takes them.
    std::optional<TPickFilesRequest> Drops() const;
    // Files whose bytes are all at hand (tests, tools), opened as dropped files are.
    void OpenFiles(std::span<const TSavedFile> files);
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
    const TAnalysisCore& Analysis() const override;
    // The analysis view is on screen: asked for (Button15) and the program not ended.
    bool AnalysisOpen() const override { return State().AnalysisVisible && !State().Ended; }
    // It is open and its valleys are computed.
    bool AnalysisSettled() const override;

    // --- The analysis view's parts, from the layout the pages make with the analysis's own.
    const TAnalysisLayout& Layout() const { return *LayoutInUse; }
    const TAnalysisEntry* Part(std::string_view name) const { return LayoutInUse->Find(name); }
    // What the part shows: its raster (nullptr for a part that is no picture), its text ("" for a
    // part without one; by the part or by its name) and, for a picture, what it says to a screen
    // reader.
    const TRaster* AnalysisPicture(std::string_view part) const;
    std::string AnalysisText(const TAnalysisEntry& part) const;
    std::string PartText(std::string_view part) const;
    std::string AnalysisDescription(std::string_view part) const;
    // Counts every change of the view's pictures and texts, so that a view shows them again only then.
    std::uint64_t AnalysisRevision() const;

    // --- Events of the main window: the handler, then what follows every handler.
    void Run(void (TFormCore::*handler)());
    // The click handler of `control` (ClickHandlers) or its picture export (picture_exports.h);
    // false for a control without either.
    bool Click(std::string_view control);
    // The scroll bar `bar` (ScrollBarControls) now stands at `position`.
    void ScrollBarChange(const TScrollBarControl& bar, std::int32_t position);
    void CheckPlanet(TPlanetId planet);

    // --- Events of the analysis view: each part's keys, pointer, click and typed text do what its
    // entry in the layout says.
    // The key `key` (by the name browsers give it) on the part `part`; false where the part takes
    // no such key, so that the view lets the key go on.
    bool AnalysisKey(std::string_view part, std::string_view key);
    // The pointer pressed (`dragged` false) or dragged with its button held (where the part's
    // Drags says so) at column x of the part.
    void AnalysisPointer(std::string_view part, int x, bool dragged);
    // A click on a button or tab; returns what it did.
    TAnalysisAction AnalysisClick(std::string_view part);
    // The pupil typed `text` into the field `part`.
    void AnalysisFieldText(std::string_view part, std::string text);
    // The time cursor to `column` of the diagram.
    void MoveCursor(int column);
    // A click at column x of a valley's picture, or Enter on it: the parameter's scroll bar moves
    // there as if the pupil had moved it; nothing before the valley has points.
    void ValleyClick(TParameter parameter, int x);
    void ValleyEnter(TParameter parameter);
    void PlayButtonClick(); // "Abspielen" / "Anhalten"
    // A page is shown, in every view.
    void ShowAnalysisPage(TAnalysisPage page);
    TAnalysisPage AnalysisPage() const;
    // The page whose tab is pressed: the page shown, or for a page without a tab its parent.
    TAnalysisPage AnalysisTab() const { return LayoutInUse->TabOf(AnalysisPage()); }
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

    // --- The fit on view: the checked planet, the positions, "!!" and the analysis view with its
    // page (a page a fit does not keep stands for the first page it comes from).
    TFitText Fit() const override;
    // The pupil's steps through the handlers (ReplayFit), then "Auswertung" and its page.
    void OpenFit(const TFitText& fit) override;
    // A text from outside (a command line's argument): opened by the page that takes such texts,
    // or, for bad input, nothing changed and the message.
    TOpenResult OpenText(std::string_view text);
    // The page's address: opened at start or after a link was pasted into it, and the fragment to
    // put in it now ("" while nothing new has settled). Only a view with an address asks for it;
    // until PublishAddress, Step never waits for it.
    TOpenResult OpenAddress(std::string_view fragment);
    std::string AddressToPublish();
    void PublishAddress();

    // --- Time. `nowMilliseconds` on the view's steady clock. Call it after every event and when
    // the wish it returned comes due: it starts the quiet time after a change, runs a slice of the
    // valleys once the quiet time is over, moves the playing cursor and lets each page do its own
    // work. Returns when it wants to run again on that clock (now: at once, after pending events).
    TStepWish Step(double nowMilliseconds);

private:
    // The port the pages reach the program by.
    const TFormCore& MainWindow() const override { return FormCore; }
    const TFormCore& FormShowing(const TFitText& fit) override;
    void KeepingFocus(const std::function<void()>& open) override;
    void ShowPage(TAnalysisPage page) override;
    std::uint64_t Request(TViewRequest request) override;
    TLocalTime LocalTime() const override { return LocalClock(); }
    double SliceClock() const override { return Slices(); }
    const std::string& Address() const override { return PageAddress; }

    TAnalysisCore& AnalysisCore() const;
    TPage* PageOf(const TAnalysisEntry& part) const;
    void AfterHandler();
    void RunAnalysisAction(const TAnalysisEntry& part, TAnalysisAction action, int command, int x);
    void ShowCursor();
    void ComputeSlice();
    void RequestAnalysisFiles();
    template <class TEach> void ForEachPage(TEach each) const
    {
        for (const auto& page : Pages)
            each(*page.second);
    }

    TFormCore FormCore;
    TPictureExports Exports{FormCore, [this](TViewRequest request) { return Request(std::move(request)); }};
    mutable std::unique_ptr<TAnalysisCore> Analyser;
    std::function<double()> Slices;
    std::function<TLocalTime()> LocalClock;
    std::string PageAddress;
    std::optional<TAnalysisLayout> OwnLayout; // where the pages are not the standard ones
    const TAnalysisLayout* LayoutInUse = nullptr;
    std::vector<std::pair<const TPageKind*, std::unique_ptr<TPage>>> Pages;
    std::unique_ptr<TFitReplayer> Replayer; // the main window of fits not on view, once asked for

    std::vector<TViewRequest> Requests; // until the view takes them
    std::uint64_t LastRequest = 0;

    // The valleys: waiting for rest (a change restarts the quiet time at the next Step), or
    // computed a slice per Step.
    enum class TValleyPhase { Idle, QuietFromNextStep, Quiet, Slicing };
    TValleyPhase ValleyPhase = TValleyPhase::Idle;
    double QuietUntil = 0;
    bool WasOpen = false;
};

} // namespace rvfit
