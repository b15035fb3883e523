/*
 * Joins the main form, the analysis and the feature pages behind the events that a view reports.
 * An event runs its handler on the form; AfterHandler then lets an open analysis follow the form
 * and decides whether valleys must be computed. Step, called with the time, does that computing in
 * slices, moves the playing cursor and returns when it wants to be called next. Work that the view
 * must do leaves as numbered requests, whose answers are passed on to the pages. What a part of
 * the analysis shows or does is looked up in its layout entry, or asked of the page that owns it.
 */
#include "program_core.h"

#include "layout.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <utility>

namespace rvfit {

namespace {

double SteadyMilliseconds()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

TLocalTime SystemLocalTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0: a tm_year of 124 with a tm_mon of 0
    // becomes January 2024, month 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

bool SamePages(std::span<const TPageKind* const> a, std::span<const TPageKind* const> b)
{
    // With both ends given, lists of different length are unequal. The order counts as well, since
    // it decides the order of the layout's parts.
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

} // namespace

// Keeps the earliest wish. With wish.At at 120, a call for 100 replaces the time and atFrame
// together; a call for 120 or later changes nothing, so in a tie the first one stays.
void Want(TStepWish& wish, double at, bool atFrame)
{
    if (at < wish.At)
        wish = {at, atFrame};
}

TProgramCore::TProgramCore(std::string decimalSeparator, std::function<double()> sliceClock,
                           std::span<const TPageKind* const> pages)
    : FormCore(std::move(decimalSeparator)), Slices(sliceClock ? std::move(sliceClock) : SteadyMilliseconds),
      LocalClock(SystemLocalTime)
{
    if (SamePages(pages, StandardPageKinds())) {
        // The standard pages share the one static layout; other lists of pages get a layout of
        // their own.
        LayoutInUse = &AnalysisLayout();
    } else {
        OwnLayout = ComposeAnalysisLayout(pages);
        // LayoutInUse points into this very object here, so the object must stay where it was
        // made.
        LayoutInUse = &*OwnLayout;
    }
    // The pages come last: Make receives this object, whose layout and clocks are set by now.
    for (const TPageKind* kind : pages)
        Pages.emplace_back(kind, kind->Make(*this));
}

TProgramCore::~TProgramCore() = default;

void TProgramCore::SetLocalClock(std::function<TLocalTime()> localClock)
{
    LocalClock = localClock ? std::move(localClock) : SystemLocalTime;
}

// Made at first use, with the model's decimal separator, and kept from then on. Even a const query
// through Analysis() can therefore create it.
TAnalysisCore& TProgramCore::AnalysisCore() const
{
    if (!Analyser)
        Analyser = std::make_unique<TAnalysisCore>(FormCore.Model().DecimalSeparator());
    return *Analyser;
}

const TAnalysisCore& TProgramCore::Analysis() const { return AnalysisCore(); }

// While the view is closed the answer is false without asking the analysis, so "not settled" also
// covers "not open".
bool TProgramCore::AnalysisSettled() const { return AnalysisOpen() && !Analysis().ValleysPending(); }

// Compares the address of the kind that ComposeAnalysisLayout wrote into the part. A part that no
// kind in use owns gives nullptr, and the callers then turn to the part's own entry or do nothing.
TPage* TProgramCore::PageOf(const TAnalysisEntry& part) const
{
    for (const auto& [kind, page] : Pages)
        if (kind == part.Owner)
            return page.get();
    return nullptr;
}

// --- What the view shows ------------------------------------------------------------------------

const TRaster* TProgramCore::AnalysisPicture(std::string_view part) const
{
    const TAnalysisEntry* entry = Part(part);
    return entry == nullptr || entry->Picture == nullptr ? nullptr : &entry->Picture(Analysis(), *entry);
}

std::string TProgramCore::AnalysisText(const TAnalysisEntry& part) const
{
    // The owning page has the last word, even with an empty text; the entry's own function serves
    // only parts without a page.
    if (const TPage* page = PageOf(part))
        return page->Text(part);
    return part.Text == nullptr ? std::string() : part.Text(Analysis(), part);
}

std::string TProgramCore::PartText(std::string_view part) const
{
    const TAnalysisEntry* entry = Part(part);
    return entry == nullptr ? std::string() : AnalysisText(*entry);
}

std::string TProgramCore::AnalysisDescription(std::string_view part) const
{
    const TAnalysisEntry* entry = Part(part);
    return entry == nullptr || entry->Describe == nullptr ? std::string() : entry->Describe(Analysis(), *entry);
}

std::uint64_t TProgramCore::AnalysisRevision() const
{
    // One sum stands for several counters: 5 and 2 give 7, and it becomes 8 whichever of them goes
    // up by one. This relies on counters that never go down, since otherwise two changes could
    // cancel out.
    std::uint64_t revision = Analysis().Revision();
    ForEachPage([&revision](const TPage& page) { revision += page.Revision(); });
    return revision;
}

std::vector<TSavedFile> TProgramCore::AnalysisFiles(std::string_view stem) const
{
    const std::string name(stem);
    return {{name + ".csv", Analysis().Csv()}, {name + "-diagramm.png", EncodePng(FormCore.DiagramWithCurve())}};
}

// --- Events ---------------------------------------------------------------------------------------

void TProgramCore::Run(void (TFormCore::*handler)())
{
    (FormCore.*handler)();
    // Must come after the handler, as the analysis reads the form's new state.
    AfterHandler();
}

bool TProgramCore::Click(std::string_view control)
{
    // The picture buttons are tried first; a click they take runs no handler and no AfterHandler.
    if (Exports.Click(control))
        return true;
    const TClickHandler* handler = FindClickHandler(control);
    if (handler == nullptr)
        return false;
    Run(handler->Run);
    return true;
}

void TProgramCore::ScrollBarChange(const TScrollBarControl& bar, std::int32_t position)
{
    (FormCore.*bar.Change)(position);
    AfterHandler();
}

void TProgramCore::CheckPlanet(TPlanetId planet)
{
    FormCore.CheckPlanet(planet);
    AfterHandler();
}

// While the view is open it follows every change; a change makes the valleys wait for rest
// again, so that a dragged thumb never waits for them.
void TProgramCore::AfterHandler()
{
    const bool open = AnalysisOpen();
    // True only right after the view was opened. Closing set the phase to Idle, so valleys still
    // pending from before would not be taken up again if the revision alone were looked at.
    const bool opened = open && !WasOpen;
    WasOpen = open;
    if (!open) {
        // A closed view computes nothing; what is still pending waits for the next opening.
        ValleyPhase = TValleyPhase::Idle;
        return;
    }
    TAnalysisCore& analysis = AnalysisCore();
    // Read before Follow, or the comparison below could not see what Follow changed.
    const std::uint64_t before = analysis.Revision();
    analysis.Follow(FormCore);
    // An event carries no time, so the phase only notes that the wait is to begin and the next
    // Step sets its end. Each further change comes back to this phase and so starts the wait anew.
    if (analysis.Revision() != before || opened)
        ValleyPhase = analysis.ValleysPending() ? TValleyPhase::QuietFromNextStep : TValleyPhase::Idle;
    ShowCursor();
}

// The analysis holds the cursor's column and the form only shows it, so this must follow whatever
// may have changed the column.
void TProgramCore::ShowCursor() { FormCore.SetTimeCursor(AnalysisCore().CursorColumn()); }

// The form gets the column read back from the analysis, not the argument, so both show the value
// the analysis settled on.
void TProgramCore::MoveCursor(int column)
{
    AnalysisCore().SetCursorColumn(column);
    ShowCursor();
}

void TProgramCore::ValleyClick(TParameter parameter, int x)
{
    // Without a position for this column nothing moves. Otherwise the change takes the same way as
    // a moved scroll bar, so that the analysis follows it.
    if (const auto position = Analysis().ValleyClick(parameter, x))
        ScrollBarChange(ScrollBarOf(parameter), *position);
}

void TProgramCore::ValleyEnter(TParameter parameter)
{
    if (const auto floor = Analysis().ValleyFloor(parameter))
        ScrollBarChange(ScrollBarOf(parameter), *floor);
}

void TProgramCore::PlayButtonClick() { AnalysisCore().PlayButtonClick(); }

void TProgramCore::ShowAnalysisPage(TAnalysisPage page) { AnalysisCore().ShowPage(page); }

TAnalysisPage TProgramCore::AnalysisPage() const { return Analysis().ShownPage(); }

// What an input on a part does, as its entry in the layout says; `command` is the owning page's
// where the action is one, `x` the pointer's column where the action needs one.
void TProgramCore::RunAnalysisAction(const TAnalysisEntry& part, TAnalysisAction action, int command, int x)
{
    switch (action) {
    case TAnalysisAction::None: break;
    case TAnalysisAction::SaveFiles: RequestAnalysisFiles(); break;
    case TAnalysisAction::CursorStepLeft: MoveCursor(Analysis().CursorColumn() - 1); break;
    case TAnalysisAction::CursorStepRight: MoveCursor(Analysis().CursorColumn() + 1); break;
    case TAnalysisAction::CursorToPointer: MoveCursor(x); break;
    // The entry must have its Valley set; this action and the next read it without asking.
    case TAnalysisAction::ValleyToPointer: ValleyClick(*part.Valley, x); break;
    case TAnalysisAction::ValleyToFloor: ValleyEnter(*part.Valley); break;
    case TAnalysisAction::ShowPage: ShowAnalysisPage(part.Page); break;
    case TAnalysisAction::PlayOrStop: PlayButtonClick(); break;
    // ShowPage goes to the page the part lies on, OpenPage to the one it leads to:
    // "ResearchButton" lies on the valleys' page and opens the research page.
    case TAnalysisAction::OpenPage: ShowAnalysisPage(part.Opens); break;
    case TAnalysisAction::Back: ShowAnalysisPage(AnalysisTab()); break;
    case TAnalysisAction::Command:
        if (TPage* page = PageOf(part))
            page->Act(part, command);
        break;
    }
}

bool TProgramCore::AnalysisKey(std::string_view part, std::string_view key)
{
    const TAnalysisEntry* entry = Part(part);
    if (entry == nullptr)
        return false;
    for (const TAnalysisKey& taken : entry->Keys) {
        if (key == ViewKeyName(taken.Key)) {
            // A key has no pointer column, so x is 0 and a key's entry should name an action that
            // doesn't use it. The first matching key ends the search, and true says that the key
            // was taken.
            RunAnalysisAction(*entry, taken.Action, taken.Command, 0);
            return true;
        }
    }
    return false;
}

// A valley moves its scroll bar at the press alone; the cursor follows the drag too.
void TProgramCore::AnalysisPointer(std::string_view part, int x, bool dragged)
{
    const TAnalysisEntry* entry = Part(part);
    // A drag counts only on parts that allow it; a press goes through on any known part.
    if (entry == nullptr || (dragged && !entry->Drags))
        return;
    RunAnalysisAction(*entry, entry->Pointer, 0, x);
}

TAnalysisAction TProgramCore::AnalysisClick(std::string_view part)
{
    const TAnalysisEntry* entry = Part(part);
    if (entry == nullptr)
        return TAnalysisAction::None;
    RunAnalysisAction(*entry, entry->Click, entry->Command, 0);
    return entry->Click;
}

void TProgramCore::AnalysisFieldText(std::string_view part, std::string text)
{
    const TAnalysisEntry* entry = Part(part);
    if (entry == nullptr || entry->Kind != TAnalysisPartKind::Field)
        return;
    if (TPage* page = PageOf(*entry))
        page->Type(*entry, std::move(text));
}

void TProgramCore::FinishValleys()
{
    // Runs to the end in one call, past the quiet time and the slices, so the caller waits until
    // no valley point is left.
    while (AnalysisCore().StepValleys(16)) {
    }
    ValleyPhase = TValleyPhase::Idle;
    ForEachPage([](TPage& page) { page.AfterEvent(); });
}

// --- Requests to the view, and their answers ----------------------------------------------------------

std::uint64_t TProgramCore::Request(TViewRequest request)
{
    const std::uint64_t id = ++LastRequest;
    // The id goes into whichever request the variant holds before it is queued, so the queued
    // request and the returned number agree and an answer can be matched to its asker.
    std::visit([id](auto& asked) { asked.Id = id; }, request);
    Requests.push_back(std::move(request));
    return id;
}

// Each page knows the requests it made.
void TProgramCore::FilesSaved(std::uint64_t request, std::string_view savedName)
{
    ForEachPage([request, savedName](TPage& page) { page.FilesSaved(request, savedName); });
}

void TProgramCore::CopyRefused(std::uint64_t request)
{
    ForEachPage([request](TPage& page) { page.CopyRefused(request); });
}

// Picked files go to the page that opens such files, as dropped ones do: one page opens files, and
// the request's id only chose, in the view, the reader that made them.
void TProgramCore::FilesPicked(std::uint64_t /*request*/, std::span<const TOpenedFile> files)
{
    for (const auto& [kind, page] : Pages) {
        if (page->Drops()) {
            page->FilesPicked(files);
            return;
        }
    }
}

// The first page with an offer wins. FilesPicked goes through the pages in the same order, so
// files read by this page's reader reach this page.
std::optional<TPickFilesRequest> TProgramCore::Drops() const
{
    for (const auto& [kind, page] : Pages)
        if (auto drops = page->Drops())
            return drops;
    return std::nullopt;
}

void TProgramCore::OpenFiles(std::span<const TSavedFile> files)
{
    const auto drops = Drops();
    if (!drops)
        return;
    std::vector<TOpenedFile> opened;
    opened.reserve(files.size());
    for (const TSavedFile& file : files)
        opened.push_back(drops->Read(file.Name, TFileProblem::None, file.Bytes));
    // The id may be 0, since FilesPicked doesn't use it.
    FilesPicked(0, opened);
}

void TProgramCore::RequestAnalysisFiles()
{
    Request(SpreadsheetSaveRequest(AnalysisFiles(Analysis().FileStem()), AnalysisSaveTitle));
}

// --- The fit ----------------------------------------------------------------------------------------

TFitText TProgramCore::Fit() const
{
    TFitText fit = FitOnView(State());
    fit.AnalysisOpen = AnalysisOpen();
    // A fit's text keeps only the first pages: a page without a tab stands for its parent, and
    // the pages beyond the first (the pupil's and the teacher's own) for the first.
    if (fit.AnalysisOpen) {
        const TAnalysisPage page = AnalysisTab();
        // A page number from AnalysisPageCount on becomes Residuals, so the fit names one of the
        // first pages.
        fit.Page = static_cast<int>(page) < AnalysisPageCount ? page : TAnalysisPage::Residuals;
    }
    return fit;
}

void TProgramCore::OpenFit(const TFitText& fit)
{
    // The replay gets AfterHandler as its callback, so that the analysis follows the replayed
    // changes as it follows real ones.
    ReplayFit(FormCore, fit, [this] { AfterHandler(); });
    // The button switches the view over, so it is clicked only where the present state differs
    // from the fit's: open here and closed in the fit means one click.
    if (AnalysisOpen() != fit.AnalysisOpen)
        Click(AnalysisButton);
    if (fit.AnalysisOpen)
        ShowAnalysisPage(fit.Page);
}

const TFormCore& TProgramCore::FormShowing(const TFitText& fit)
{
    // The fit is replayed by a separate object, made at the first call and kept for later ones, so
    // FormCore keeps the pupil's own state.
    if (!Replayer)
        Replayer = std::make_unique<TFitReplayer>(std::string(FormCore.Model().DecimalSeparator()));
    return Replayer->Show(fit);
}

TOpenResult TProgramCore::OpenText(std::string_view text)
{
    // An empty answer means that the text isn't the page's, and the next one is asked. The first
    // result ends the search even where it reports a failure, so the order of the pages matters.
    for (const auto& [kind, page] : Pages)
        if (auto opened = page->OpenText(text))
            return *opened;
    return {false, "Diesen Text kann rvfit nicht öffnen."};
}

TOpenResult TProgramCore::OpenAddress(std::string_view fragment)
{
    for (const auto& [kind, page] : Pages)
        if (auto opened = page->OpenAddress(fragment))
            return *opened;
    // Unlike a text, a fragment that no page takes gives a result without a message.
    return {};
}

std::string TProgramCore::AddressToPublish()
{
    for (const auto& [kind, page] : Pages)
        if (std::string fragment = page->AddressToPublish(); !fragment.empty())
            return fragment;
    return {};
}

void TProgramCore::PublishAddress()
{
    ForEachPage([](TPage& page) { page.PublishAddress(); });
}

// What was opened from "Auswertung" (a field's code, files) moves no focus of the main window:
// the pupil stays where the text or the files came in.
void TProgramCore::KeepingFocus(const std::function<void()>& open)
{
    const std::uint64_t focusRequests = State().FocusRequests;
    // A copy, because open() may change the state, and the earlier target is needed afterwards.
    const std::string focusTarget = State().FocusTarget;
    open();
    FormCore.WithdrawFocusRequests(focusRequests, focusTarget);
}

// "Auswertung" on `page`, opened first where it was closed (from the introduction as "zum
// Programm" would), so that what opening files came to is on view.
void TProgramCore::ShowPage(TAnalysisPage page)
{
    if (!AnalysisOpen()) {
        // The introduction must give way before the analysis button is clicked.
        if (State().Panel3Visible)
            Click("Button12");
        Click(AnalysisButton);
    }
    ShowAnalysisPage(page);
}

// --- Time -----------------------------------------------------------------------------------------

TStepWish TProgramCore::Step(double nowMilliseconds)
{
    TStepWish wish;
    if (AnalysisOpen()) {
        // The tests stand in the order of the phases, so one call can pass through several. After
        // a change, a Step at 1000 sets QuietUntil to 1000 plus the quiet time and asks to be
        // called then; that later call moves on to Slicing and computes the first slice at once.
        if (ValleyPhase == TValleyPhase::QuietFromNextStep) {
            QuietUntil = nowMilliseconds + ValleyQuietMilliseconds;
            ValleyPhase = TValleyPhase::Quiet;
        }
        if (ValleyPhase == TValleyPhase::Quiet && nowMilliseconds >= QuietUntil)
            ValleyPhase = TValleyPhase::Slicing;
        if (ValleyPhase == TValleyPhase::Slicing)
            ComputeSlice();
        // Looked at after the slice: if that was the last one, the phase is Idle and no further
        // call is wished for.
        if (ValleyPhase == TValleyPhase::Quiet)
            Want(wish, QuietUntil);
        else if (ValleyPhase == TValleyPhase::Slicing)
            Want(wish, nowMilliseconds); // the next slice once the events waiting now have had their turn
        if (Analysis().Playing()) {
            // The cursor is shown again only when Sweep reports a change, but the next frame is
            // wished for either way.
            if (AnalysisCore().Sweep(nowMilliseconds))
                ShowCursor();
            Want(wish, nowMilliseconds + CursorFrameMilliseconds, true);
        }
    }
    // The pages get their turn even while the analysis is closed, and add their times to the same
    // wish, of which Want keeps the earliest.
    ForEachPage([nowMilliseconds, &wish](TPage& page) { page.Step(nowMilliseconds, wish); });
    return wish;
}

// Valley points until the slice's time is used, so that no event waits longer than a slice.
void TProgramCore::ComputeSlice()
{
    const double start = Slices();
    bool more = true;
    // The clock is read only between points, so a slice can pass its limit by the time one point
    // takes.
    while (more && Slices() - start < ValleySliceMilliseconds)
        more = AnalysisCore().StepValleys(1);
    // With points left the phase stays Slicing, and Step asks for the next slice.
    if (!more)
        ValleyPhase = TValleyPhase::Idle;
}

} // namespace rvfit
