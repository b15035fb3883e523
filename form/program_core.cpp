#include "program_core.h"

#include "hand_in.h"
#include "layout.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>
#include <string>
#include <utility>

namespace rvfit {

namespace {

double SteadyMilliseconds()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The earlier of the wish so far and one to run at `at`.
void Want(TStepWish& wish, double at, bool atFrame)
{
    if (at < wish.At)
        wish = {at, atFrame};
}

// The types of the files the core saves and opens, as dialogs and browsers name them.
constexpr const char* PngPattern = "*.png";
constexpr const char* PngMimeType = "image/png";

TSaveFilesRequest SaveTableRequest(std::vector<TSavedFile> files, std::string title)
{
    return {.Files = std::move(files),
            .Title = std::move(title),
            .FileType = AnalysisTableFileType,
            .Patterns = {"*.csv"},
            .MimeType = "text/csv"};
}

THandInTime SystemLocalTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

} // namespace

TProgramCore::TProgramCore(std::string decimalSeparator, std::function<double()> sliceClock)
    : FormCore(std::move(decimalSeparator)), SliceClock(sliceClock ? std::move(sliceClock) : SteadyMilliseconds),
      LocalClock(SystemLocalTime)
{
}

void TProgramCore::SetLocalClock(std::function<THandInTime()> localClock)
{
    LocalClock = localClock ? std::move(localClock) : SystemLocalTime;
}

TProgramCore::~TProgramCore() = default;

TAnalysisCore& TProgramCore::AnalysisCore() const
{
    if (!Analyser)
        Analyser = std::make_unique<TAnalysisCore>(FormCore.Model().DecimalSeparator());
    return *Analyser;
}

const TAnalysisCore& TProgramCore::Analysis() const { return AnalysisCore(); }

const TRaster* TProgramCore::AnalysisPicture(std::string_view part) const
{
    const TAnalysisEntry* entry = FindAnalysisPart(part);
    return entry == nullptr || entry->Picture == nullptr ? nullptr : &entry->Picture(Analysis(), *entry);
}

std::string TProgramCore::AnalysisText(const TAnalysisEntry& part) const
{
    return part.Text == nullptr ? std::string() : part.Text(Analysis(), part);
}

std::string TProgramCore::AnalysisDescription(std::string_view part) const
{
    const TAnalysisEntry* entry = FindAnalysisPart(part);
    return entry == nullptr || entry->Describe == nullptr ? std::string() : entry->Describe(Analysis(), *entry);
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
    AfterHandler();
}

bool TProgramCore::Click(std::string_view control)
{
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
    const bool opened = open && !WasOpen;
    WasOpen = open;
    if (!open) {
        ValleyPhase = TValleyPhase::Idle;
        return;
    }
    TAnalysisCore& analysis = AnalysisCore();
    const std::uint64_t before = analysis.Revision();
    analysis.Follow(FormCore);
    if (analysis.Revision() != before || opened)
        ValleyPhase = analysis.ValleysPending() ? TValleyPhase::QuietFromNextStep : TValleyPhase::Idle;
    ShowCursor();
}

void TProgramCore::ShowCursor() { FormCore.SetTimeCursor(AnalysisCore().CursorColumn()); }

void TProgramCore::MoveCursor(int column)
{
    AnalysisCore().SetCursorColumn(column);
    ShowCursor();
}

void TProgramCore::ValleyClick(TParameter parameter, int x)
{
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

// What an input on a part does, as its entry in the analysis layout says; `x` is the pointer's
// column where the action needs one.
void TProgramCore::RunAnalysisAction(const TAnalysisEntry& part, TAnalysisAction action, int x)
{
    switch (action) {
    case TAnalysisAction::None: break;
    case TAnalysisAction::SaveFiles: RequestAnalysisFiles(); break;
    case TAnalysisAction::CopyFitText: RequestFitCopy(); break;
    case TAnalysisAction::OpenHandIns: RequestHandInFiles(); break;
    case TAnalysisAction::SaveClassTable: RequestClassTable(); break;
    case TAnalysisAction::SaveHandIn: AskForHandIn(); break;
    case TAnalysisAction::CloseClassTable: ShowAnalysisPage(TAnalysisPage::HandIn); break;
    case TAnalysisAction::OpenFitText: OpenFitField(); break;
    case TAnalysisAction::CursorStepLeft: MoveCursor(Analysis().CursorColumn() - 1); break;
    case TAnalysisAction::CursorStepRight: MoveCursor(Analysis().CursorColumn() + 1); break;
    case TAnalysisAction::CursorToPointer: MoveCursor(x); break;
    case TAnalysisAction::ValleyToPointer: ValleyClick(*part.Valley, x); break;
    case TAnalysisAction::ValleyToFloor: ValleyEnter(*part.Valley); break;
    case TAnalysisAction::ShowPage: ShowAnalysisPage(part.Page); break;
    case TAnalysisAction::PlayOrStop: PlayButtonClick(); break;
    case TAnalysisAction::ToggleResearch:
        ShowAnalysisPage(AnalysisPage() == TAnalysisPage::Research ? TAnalysisPage::Valleys : TAnalysisPage::Research);
        break;
    }
}

bool TProgramCore::AnalysisKey(std::string_view part, std::string_view key)
{
    const TAnalysisEntry* entry = FindAnalysisPart(part);
    if (entry == nullptr)
        return false;
    for (const TAnalysisKey& taken : entry->Keys) {
        if (key == ViewKeyName(taken.Key)) {
            RunAnalysisAction(*entry, taken.Action, 0);
            return true;
        }
    }
    return false;
}

// A valley moves its scroll bar at the press alone; the cursor follows the drag too.
void TProgramCore::AnalysisPointer(std::string_view part, int x, bool dragged)
{
    const TAnalysisEntry* entry = FindAnalysisPart(part);
    if (entry == nullptr || (dragged && !entry->Drags))
        return;
    RunAnalysisAction(*entry, entry->Pointer, x);
}

TAnalysisAction TProgramCore::AnalysisClick(std::string_view part)
{
    const TAnalysisEntry* entry = FindAnalysisPart(part);
    if (entry == nullptr)
        return TAnalysisAction::None;
    RunAnalysisAction(*entry, entry->Click, 0);
    return entry->Click;
}

void TProgramCore::FinishValleys()
{
    while (AnalysisCore().StepValleys(16)) {
    }
    ValleyPhase = TValleyPhase::Idle;
    RequestHandInWhenReady();
}

// --- Requests to the view ---------------------------------------------------------------------------

std::uint64_t TProgramCore::Request(TViewRequest request)
{
    const std::uint64_t id = ++LastRequest;
    std::visit([id](auto& asked) {
        if constexpr (requires { asked.Id; })
            asked.Id = id;
    }, request);
    Requests.push_back(std::move(request));
    return id;
}

void TProgramCore::FilesSaved(std::uint64_t request, std::string_view savedName)
{
    if (request == HandInSaveRequest)
        HandInSaved(savedName);
}

void TProgramCore::CopyRefused(std::uint64_t request)
{
    if (request == FitCopyRequest)
        FitCopyRefused();
}

void TProgramCore::RequestAnalysisFiles()
{
    Request(SaveTableRequest(AnalysisFiles(Analysis().FileStem()), AnalysisSaveTitle));
}

void TProgramCore::RequestClassTable()
{
    if (auto file = ClassTableFile(LocalClock()))
        Request(SaveTableRequest({std::move(*file)}, ClassTableSaveTitle));
}

// The field shows what is copied, so that the pupil can copy it by hand where the clipboard refuses.
void TProgramCore::RequestFitCopy()
{
    FitCopyRequest = Request(TCopyTextRequest{.Text = CopyFitText(PageAddress), .SelectPart = "FitField"});
}

void TProgramCore::RequestHandInFiles()
{
    Request(TPickFilesRequest{.Title = HandInOpenTitle,
                              .FileType = HandInFileType,
                              .Patterns = {PngPattern, "*.PNG"},
                              .Accept = std::string(".png,") + PngMimeType,
                              .SizeLimit = HandInFileLimit});
}

// --- The fit as text -------------------------------------------------------------------------------

TFitText TProgramCore::Fit() const
{
    TFitText fit;
    fit.Planet = State().Checked;
    fit.Positions = State().Positions;
    fit.SuggestionUnlocked = State().Button7Enabled && !IsEarthLike(fit.Planet);
    fit.AnalysisOpen = AnalysisOpen();
    // A fit's text keeps only the first pages: the comparison opens from the valleys' page, and
    // "Abgabe" and the class table are the pupil's and the teacher's own, so a link shows the fit.
    if (fit.AnalysisOpen) {
        switch (AnalysisPage()) {
        case TAnalysisPage::Research: fit.Page = TAnalysisPage::Valleys; break;
        case TAnalysisPage::HandIn:
        case TAnalysisPage::ClassTable: fit.Page = TAnalysisPage::Residuals; break;
        default: fit.Page = AnalysisPage();
        }
    }
    return fit;
}

TOpenResult TProgramCore::OpenFitText(std::string_view text)
{
    const auto parsed = ParseFitText(text);
    if (const auto* error = std::get_if<TFitTextError>(&parsed))
        return {false, error->Message};
    OpenFit(std::get<TFitText>(parsed));
    return {};
}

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

void TProgramCore::OpenFit(const TFitText& fit)
{
    if (State().Panel3Visible)
        Click("Button12");
    if (State().Panel1Visible)
        Click("Button8");
    if (State().Panel2Visible && CardCoversRadioButton(fit.Planet))
        Click("Button13");
    Click(PlanetRadioButtons()[static_cast<std::size_t>(fit.Planet)]);
    if (fit.SuggestionUnlocked)
        Click("Button14");
    for (const TParameter parameter : AllParameters)
        ScrollBarChange(ScrollBarOf(parameter), PositionOf(fit.Positions, parameter));
    if (!State().CurveOnView)
        NudgeScrollBar(ScrollBarOf(AllParameters.front()));
    if (AnalysisOpen() != fit.AnalysisOpen)
        Click("Button15");
    if (fit.AnalysisOpen)
        ShowAnalysisPage(fit.Page);
}

bool TProgramCore::HandInReady() const { return AnalysisOpen() && !Analysis().ValleysPending(); }
void TProgramCore::AnalysisFieldText(std::string_view part, std::string text)
{
    const TAnalysisEntry* entry = FindAnalysisPart(part);
    if (entry != nullptr && entry->TypeInto != nullptr)
        entry->TypeInto(AnalysisCore(), std::move(text));
}

namespace {

bool IsWebAddress(std::string_view address)
{
    return address.starts_with("https://") || address.starts_with("http://");
}

} // namespace

std::string TProgramCore::CopyFitText(std::string_view pageAddress)
{
    CopiedLink = IsWebAddress(pageAddress);
    std::string text = FitCode();
    if (CopiedLink)
        text = std::string(pageAddress.substr(0, pageAddress.find('#'))) + "#" + FitFragment();
    AnalysisCore().SetFitField(text);
    AnalysisCore().SetFitStatus(CopiedLink ? "Link kopiert: Er öffnet genau diese Anpassung."
                                           : "Code kopiert: Er öffnet genau diese Anpassung.");
    return text;
}

void TProgramCore::FitCopyRefused()
{
    AnalysisCore().SetFitStatus(CopiedLink ? "Der Link steht markiert im Feld: mit Strg+C kopieren."
                                           : "Der Code steht markiert im Feld: mit Strg+C kopieren.");
}

void TProgramCore::OpenFitField()
{
    TOpenResult opened;
    KeepingFocus([this, &opened] { opened = OpenFitText(Analysis().FitField()); });
    AnalysisCore().SetFitStatus(opened.Ok ? "Aufgabe geöffnet." : opened.Message);
}

// What was opened from "Auswertung" (a field's code, files) moves no focus of the main window:
// the pupil stays where the text or the files came in.
void TProgramCore::KeepingFocus(const std::function<void()>& open)
{
    const std::uint64_t focusRequests = State().FocusRequests;
    const std::string focusTarget = State().FocusTarget;
    open();
    FormCore.WithdrawFocusRequests(focusRequests, focusTarget);
}

// Publishes the fragment once it has stood unchanged for the settling time; nothing while the
// introduction is on view, so that a reload of a fresh page still shows it.
void TProgramCore::WatchFitFragment(double nowMilliseconds, TStepWish& wish)
{
    if (!PublishesFragments || State().Panel3Visible)
        return;
    std::string fragment = FitFragment();
    if (fragment != SettlingFragment) {
        SettlingFragment = std::move(fragment);
        SettledAt = nowMilliseconds + FitSettleMilliseconds;
    }
    if (SettlingFragment == PublishedFragment)
        return;
    if (nowMilliseconds >= SettledAt) {
        PublishedFragment = SettlingFragment;
        FragmentReady = true;
        return;
    }
    Want(wish, SettledAt, false);
}

TOpenResult TProgramCore::OpenAddress(std::string_view fragment)
{
    if (fragment.empty() || fragment == "#")
        return {};
    const TOpenResult opened = OpenFitText(fragment);
    PublishedFragment = SettlingFragment = FitFragment();
    FragmentReady = false;
    return opened;
}

std::string TProgramCore::FitFragmentToPublish()
{
    if (!std::exchange(FragmentReady, false))
        return {};
    return PublishedFragment;
}

// A bar moved a step and back, as a pupil does to see the curve where every bar already stands
// where it should.
void TProgramCore::NudgeScrollBar(const TScrollBarControl& bar)
{
    const std::int32_t position = PositionOf(State().Positions, bar.Parameter);
    const TScrollBarRange& range = ParameterRange(bar.Parameter);
    ScrollBarChange(bar, position < range.Max ? position + 1 : position - 1);
    ScrollBarChange(bar, position);
}

// --- "Abgabe" ---------------------------------------------------------------------------------------

// A hand-in names its pupil; without a name the teacher could not tell whose it is. A name the
// page cannot print is saved only when asked once more, after the pupil was told.
void TProgramCore::AskForHandIn()
{
    const std::string name = CleanPupilName(Analysis().PupilName());
    HandInWanted = !name.empty() && (HandInCanPrintName(name) || NameWarnedOf == name);
    if (name.empty()) {
        AnalysisCore().SetHandInStatus("Bitte zuerst den Namen eintragen.");
    } else if (!HandInWanted) {
        NameWarnedOf = name;
        AnalysisCore().SetHandInStatus(UnprintableNameText(name));
    } else if (!HandInReady()) {
        AnalysisCore().SetHandInStatus(HandInWaitText);
    }
    RequestHandInWhenReady();
}

// Once per "Ergebnis speichern", as soon as the valleys are computed.
void TProgramCore::RequestHandInWhenReady()
{
    if (!HandInWanted || !HandInReady())
        return;
    HandInWanted = false;
    const std::string& name = Analysis().PupilName();
    const THandInTime now = LocalClock();
    TSavedFile file{HandInFileName(CleanPupilName(name), State().Checked, now), HandInPng(*this, name, now)};
    HandInSaveRequest = Request(TSaveFilesRequest{.Files = {std::move(file)},
                                                  .Title = HandInSaveTitle,
                                                  .FileType = HandInFileType,
                                                  .Patterns = {PngPattern},
                                                  .MimeType = PngMimeType});
}

void TProgramCore::HandInSaved(std::string_view savedName)
{
    AnalysisCore().SetHandInStatus(savedName.empty()
                                       ? std::string("Nicht gespeichert.")
                                       : "Gespeichert als „" + std::string(savedName) + "“. Diese Datei abgeben.");
}

// "Auswertung" on `page`, opened first where it was closed (from the introduction as "zum
// Programm" would), so that what opening files came to is on view.
void TProgramCore::ShowAnalysisOn(TAnalysisPage page)
{
    if (!AnalysisOpen()) {
        if (State().Panel3Visible)
            Click("Button12");
        Click(AnalysisButton);
    }
    ShowAnalysisPage(page);
}

void TProgramCore::OpenOneHandIn(const TReadHandIn& file)
{
    OpenHandIn(*this, file);
    ShowAnalysisOn(TAnalysisPage::HandIn);
    if (const auto* message = std::get_if<std::string>(&file.HandIn)) {
        AnalysisCore().SetHandInStatus(*message);
        return;
    }
    const THandIn& handIn = std::get<THandIn>(file.HandIn);
    AnalysisCore().SetPupilName(handIn.PupilName);
    const auto time = ParseIsoDateTime(handIn.DateTime);
    AnalysisCore().SetHandInStatus("Geöffnet: die Abgabe von „" + ShownPupilName(handIn) + "“" +
                                   (time ? " vom " + GermanDateTime(*time) : std::string()) +
                                   ", mit der Anpassung, wie sie abgegeben wurde.");
}

void TProgramCore::OpenHandIns(std::span<const TSavedFile> files) { FilesPicked(ReadHandInFiles(files)); }

void TProgramCore::FilesPicked(std::span<const TReadHandIn> files)
{
    if (files.size() == 1)
        KeepingFocus([this, &files] { OpenOneHandIn(files.front()); });
    else if (files.size() > 1)
        KeepingFocus([this, &files] { OpenClassTable(files); });
}

// Several files: the class table of those that are hand-ins, or, where none is, why on "Abgabe".
void TProgramCore::OpenClassTable(std::span<const TReadHandIn> files)
{
    auto table = std::make_unique<TClassTable>(ReadClassTable(files, FormCore.Model().DecimalSeparator()));
    if (!table->Rows.empty()) {
        Class = std::move(table);
        ClassRanges = std::make_unique<TClassRangeWork>();
        ShowAnalysisOn(TAnalysisPage::ClassTable);
        ShowClassTable();
        return;
    }
    // The status has room for a few reasons; the rest are counted.
    constexpr std::size_t shownReasons = 2;
    std::string message = "Keine der Dateien ist eine Abgabe aus rvfit:";
    for (std::size_t i = 0; i < std::min(shownReasons, table->Skipped.size()); ++i)
        message += "\n" + table->Skipped[i].Message;
    if (table->Skipped.size() > shownReasons)
        message += "\nund " + std::to_string(table->Skipped.size() - shownReasons) + " weitere.";
    ShowAnalysisOn(TAnalysisPage::HandIn);
    AnalysisCore().SetHandInStatus(std::move(message));
}

void TProgramCore::ShowClassTable() { AnalysisCore().SetClassTable(ClassTableSummary(*Class), ClassTableLines(*Class)); }

std::optional<TSavedFile> TProgramCore::ClassTableFile(const THandInTime& now) const
{
    if (!Class)
        return std::nullopt;
    return TSavedFile{ClassTableFileName(now), ClassTableCsv(*Class, Class->DecimalSeparator)};
}

// --- Time -----------------------------------------------------------------------------------------

TStepWish TProgramCore::Step(double nowMilliseconds)
{
    TStepWish wish;
    WatchFitFragment(nowMilliseconds, wish);
    if (!AnalysisOpen())
        return wish;
    const auto want = [&wish](double at, bool atFrame) { Want(wish, at, atFrame); };

    if (ValleyPhase == TValleyPhase::QuietFromNextStep) {
        QuietUntil = nowMilliseconds + ValleyQuietMilliseconds;
        ValleyPhase = TValleyPhase::Quiet;
    }
    if (ValleyPhase == TValleyPhase::Quiet && nowMilliseconds >= QuietUntil)
        ValleyPhase = TValleyPhase::Slicing;
    if (ValleyPhase == TValleyPhase::Slicing)
        ComputeSlice();
    RequestHandInWhenReady();
    if (ValleyPhase == TValleyPhase::Quiet)
        want(QuietUntil, false);
    else if (ValleyPhase == TValleyPhase::Slicing)
        want(nowMilliseconds, false); // the next slice once the events waiting now have had their turn

    // The class table's ranges in slices, once the valleys of the fit on view are done.
    if (ClassRanges && ValleyPhase == TValleyPhase::Idle) {
        ComputeClassRanges();
        if (ClassRanges)
            want(nowMilliseconds, false);
    }

    if (Analysis().Playing()) {
        if (AnalysisCore().Sweep(nowMilliseconds))
            ShowCursor();
        want(nowMilliseconds + CursorFrameMilliseconds, true);
    }
    return wish;
}

// Class-table work until the slice's time is used; the table on view follows each finished row.
void TProgramCore::ComputeClassRanges()
{
    const double start = SliceClock();
    const std::size_t rowsBefore = ClassTableRowsWithRanges(*Class);
    bool more = true;
    while (more && SliceClock() - start < ValleySliceMilliseconds)
        more = ClassRanges->Step(*Class);
    if (!more)
        ClassRanges.reset();
    if (ClassTableRowsWithRanges(*Class) != rowsBefore)
        ShowClassTable();
}

// Valley points until the slice's time is used, so that no event waits longer than a slice.
void TProgramCore::ComputeSlice()
{
    const double start = SliceClock();
    bool more = true;
    while (more && SliceClock() - start < ValleySliceMilliseconds)
        more = AnalysisCore().StepValleys(1);
    if (!more)
        ValleyPhase = TValleyPhase::Idle;
}

} // namespace rvfit
