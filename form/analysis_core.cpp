/*
 * Turns the form core's current fit into the numbers, texts and pictures of the analysis. Follow
 * picks the model whose curve is read and hands on to Recompute, which derives table and sentences
 * at once but only sets Stale bits for the pictures; the const picture getters then draw on
 * demand. The valleys take a slower path: a change sets ScanStale, and StepValleys later starts
 * the scan and advances it in slices. While ScanStale is set, Scan does not belong to the fit on
 * view, so its readers check that flag first. Until the first Follow, Curve is null.
 */
#include "analysis_core.h"

#include "csv_export.h"
#include "outside_text.h"
#include "picture_kit.h"
#include "research_comparison.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <span>
#include <utility>

namespace rvfit {

namespace {

constexpr const char* ValleysWaitText = "Die χ²-Täler werden berechnet, sobald kein Regler mehr bewegt wird.";

TReadouts ShownReadouts(const TFormState& state)
{
    // The braces fill TReadouts by position, so a change in the order of its members has to be
    // followed here.
    return {{state.Edit1, state.Edit2, state.Edit3, state.Edit4}, {state.Edit5, state.Edit6}, state.Edit7};
}

} // namespace

std::string ValleyPictureName(TParameter parameter) { return "χ²-Tal: " + std::string(ParameterName(parameter)); }

// Members are initialised in the order of their declaration: Separator takes over the argument
// first, and Scratch then reads the member, not the moved-from parameter.
TAnalysisCore::TAnalysisCore(std::string decimalSeparator)
    : Separator(std::move(decimalSeparator)),
      Scratch(std::make_unique<TOrbitModel>(Separator)),
      Residuals(ResidualPictureWidth, ResidualPictureHeight, clDiagramGrey),
      Shares(SharePictureWidth, SharePictureHeight, clDiagramGrey),
      Valleys{TRaster(ValleyPictureWidth, ValleyPictureHeight, clDiagramGrey),
              TRaster(ValleyPictureWidth, ValleyPictureHeight, clDiagramGrey),
              TRaster(ValleyPictureWidth, ValleyPictureHeight, clDiagramGrey),
              TRaster(ValleyPictureWidth, ValleyPictureHeight, clDiagramGrey),
              TRaster(ValleyPictureWidth, ValleyPictureHeight, clDiagramGrey)},
      Orbit(OrbitPictureSize, OrbitPictureSize, clDiagramGrey),
      Mass(MassPictureWidth, MassPictureHeight, clDiagramGrey)
{
}

TAnalysisCore::~TAnalysisCore() = default;

// The window's curve serves where it belongs to the checked planet; after a selection the window
// draws none until its next recompute, so the analysis computes its own meanwhile.
void TAnalysisCore::Follow(const TFormCore& form)
{
    const TFormState& state = form.State();
    // The recompute count alone is not enough, because the checked planet or the positions can
    // differ before the window has recomputed.
    if (Curve != nullptr && state.Recomputes == FormRecomputes && state.Checked == Planet && state.Positions == Positions)
        return;
    FormRecomputes = state.Recomputes;
    Planet = state.Checked;
    Positions = state.Positions;
    // Needed in both branches below: even when the window's curve is used, the valley scan and the
    // CSV take their measurements from this catalogue.
    Measurements.SelectPlanet(Planet, Scratch->OrbitState);
    if (state.Recomputes > 0 && state.CurvePlanet == Planet) {
        // Borrowed, not owned: the form must outlive this pointer, or at least the last use before
        // a later Follow replaces it.
        Curve = &form.Model();
        Readouts = ShownReadouts(state);
    } else {
        const std::span<const TMeasurement> data =
            Planet == pidNone ? std::span<const TMeasurement>{} : Measurements.ValidMeasurements();
        Readouts = Scratch->Recompute(Positions, Planet, data);
        Curve = Scratch.get();
    }
    Recompute(form);
}

void TAnalysisCore::Recompute(const TFormCore& form)
{
    const std::span<const TMeasurement> data =
        Planet == pidNone ? std::span<const TMeasurement>{} : form.Catalogue().ValidMeasurements();
    Table = ComputeResiduals(*Curve, Planet, data);
    LargestText = LargestSharesSentence(Table, Separator);
    MassSentenceText = MassSentence(ReadMass(Curve->OrbitState, Planet), Separator);
    // The orbit and valley bits are missing here because ReadCursor and MarkValleysChanged set
    // them below. Each of the two also raises Changes, so one recompute moves Revision on by two;
    // views should compare for inequality, not for a step of one.
    Stale |= StaleResiduals | StaleShares | StaleMass;
    Scan.Cancel();
    // Without a planet nothing is marked, so that ValleysPending does not ask for a scan that has
    // no data.
    ScanStale = Planet != pidNone;
    // The numbers in DrawnValleys cannot show a change of planet: a waiting valley gives -1 before
    // and after, though its caption depends on the planet.
    RedrawValleys = true;
    MarkValleysChanged();
    ReadCursor();
}

void TAnalysisCore::ReadCursor()
{
    if (Curve == nullptr)
        return;
    // The column stays where it is, but the time it stands for depends on the orbit, so the
    // reading is taken again after each recompute as well as after each move.
    CursorAt = OrbitAt(*Curve, Planet, CursorSeconds(Curve->OrbitState, Cursor));
    Stale |= StaleOrbit;
    ++Changes;
}

void TAnalysisCore::MarkValleysChanged()
{
    Stale |= StaleValleys;
    ++Changes;
}

bool TAnalysisCore::Redraw(TStale picture) const
{
    if ((Stale & picture) == 0)
        return false;
    // Clears only the bit asked for: with residuals, shares and mass waiting, Stale is 1 + 2 + 16
    // = 19, and drawing the shares leaves 17.
    Stale &= ~static_cast<unsigned>(picture);
    return true;
}

const TRaster& TAnalysisCore::ResidualPicture() const
{
    if (Redraw(StaleResiduals))
        DrawResidualPicture(Residuals, Planet, Table, Separator);
    return Residuals;
}

const TRaster& TAnalysisCore::SharePicture() const
{
    if (Redraw(StaleShares))
        DrawSharePicture(Shares, Table, Separator);
    return Shares;
}

const TRaster& TAnalysisCore::OrbitPicture() const
{
    // StaleOrbit is set only once Curve exists, so before the first Follow the caller gets the
    // plain grey surface.
    if (Redraw(StaleOrbit) && Curve != nullptr)
        DrawOrbitPicture(Orbit, Curve->OrbitState, CursorAt, Separator);
    return Orbit;
}

const TRaster& TAnalysisCore::MassPicture() const
{
    if (Redraw(StaleMass) && Curve != nullptr)
        DrawMassPicture(Mass, ReadMass(Curve->OrbitState, Planet), Separator);
    return Mass;
}

// Only the pictures whose valley moved on are drawn again: a slice runs many small steps.
void TAnalysisCore::PaintValleys() const
{
    for (TParameter parameter : AllParameters) {
        TRaster& picture = Valleys[static_cast<std::size_t>(parameter)];
        const TValley& valley = Scan.Valley(parameter);
        // What decides the picture's look, with -1 in place of the point count for a placeholder.
        // A step that advances only one valley leaves the others' four numbers equal, and they are
        // skipped.
        const std::array<std::int32_t, 4> drawn = {ScanStale || Planet == pidNone ? -1 : valley.Done, valley.Count,
                                                  valley.HasConditional, valley.HasProfile};
        if (drawn == DrawnValleys[static_cast<std::size_t>(parameter)] && !RedrawValleys)
            continue;
        DrawnValleys[static_cast<std::size_t>(parameter)] = drawn;
        if (ScanStale || Planet == pidNone) {
            Clear(picture);
            Label(picture, 6, 6, ParameterCaption(parameter, Planet));
            Label(picture, 6, ValleyPictureHeight / 2, Planet == pidNone ? "keine Daten" : "wird berechnet …");
        } else {
            DrawValleyPicture(picture, valley, Planet, Separator);
        }
    }
    // Cleared only after the loop, so that a forced redraw reaches every valley and not just the
    // first.
    RedrawValleys = false;
}

bool TAnalysisCore::StepValleys(int points)
{
    if (ScanStale) {
        Scan.Start(Positions, Planet, Measurements.ValidMeasurements());
        ScanStale = false;
    }
    // At least one point per call, so that a caller looping until false still makes progress when
    // it passes 0 or less.
    const bool more = Scan.Step(std::max(points, 1));
    MarkValleysChanged();
    return more;
}

bool TAnalysisCore::ValleysPending() const { return ScanStale || Scan.Running(); }

std::optional<std::int32_t> TAnalysisCore::ValleyClick(TParameter parameter, int x) const
{
    const TValley& valley = Scan.Valley(parameter);
    // Between a change and the next StepValleys, Scan was not made for the current positions, so a
    // click gives nothing.
    if (ScanStale || valley.Done == 0)
        return std::nullopt;
    return ValleyPositionAtPixel(valley, x);
}

std::optional<std::int32_t> TAnalysisCore::ValleyFloor(TParameter parameter) const
{
    const TValley& valley = Scan.Valley(parameter);
    if (ScanStale || !valley.HasConditional)
        return std::nullopt;
    // The floor need not fall on a whole position: 41.6 becomes 42, and lround takes halves away
    // from zero.
    return static_cast<std::int32_t>(std::lround(ClampPosition(parameter, valley.Conditional.Best)));
}

const TRaster& TAnalysisCore::ValleyPicture(TParameter parameter) const
{
    // All valleys share one bit, so asking for one picture brings every valley picture up to date.
    if (Redraw(StaleValleys))
        PaintValleys();
    return Valleys[static_cast<std::size_t>(parameter)];
}

// --- Time cursor --------------------------------------------------------------------------------

void TAnalysisCore::SetCursorColumn(int column)
{
    // Makes the next Sweep take this column as its new start. Sweep itself calls PlaceCursor
    // directly, since resetting here would restart its clock at every move.
    SweepStart = -1;
    PlaceCursor(column);
}

void TAnalysisCore::PlaceCursor(int column)
{
    Cursor = std::clamp(column, PlotLeft, DiagramWidth - 1);
    ReadCursor();
}

void TAnalysisCore::PlayButtonClick()
{
    IsPlaying = !IsPlaying;
    SweepStart = -1;
    Caption = IsPlaying ? "Anhalten" : "Abspielen";
    ++Changes;
}

// The column follows from the time since the sweep started, so that a late frame never slows it;
// past the right edge it starts again at the axis.
bool TAnalysisCore::Sweep(double nowMilliseconds)
{
    if (!IsPlaying)
        return false;
    // On a fresh start or after a long gap the sweep is anchored at the cursor; elapsed is then 0,
    // so this call moves nothing and returns false.
    if (SweepStart < 0 || nowMilliseconds - LastSweep > CursorSweepGapMilliseconds) {
        SweepStart = nowMilliseconds;
        SweepFrom = Cursor;
    }
    LastSweep = nowMilliseconds;
    // A clock that runs backwards counts as no time passed; a negative column count could make the
    // remainder below negative and put the cursor left of the axis.
    const double elapsed = std::max(0.0, nowMilliseconds - SweepStart);
    // Counted from the anchor, not from the last frame, so fractions are not lost: 16 ms give
    // 1.44, hence 1 column, and 48 ms give 4.32, hence 4 rather than 3.
    const auto columns = static_cast<long long>(std::floor(elapsed * CursorColumnsPerSecond / 1000.0));
    constexpr long long plotColumns = DiagramWidth - PlotLeft;
    // Wraps within the plot: with 700 columns, a start at offset 690 and 90 columns of travel give
    // 780 % 700 = 80.
    const int column = PlotLeft + static_cast<int>((SweepFrom - PlotLeft + columns) % plotColumns);
    if (column == Cursor)
        return false;
    PlaceCursor(column);
    return true;
}

// --- Texts and files ----------------------------------------------------------------------------

std::string TAnalysisCore::ValleySentence() const
{
    if (Planet == pidNone)
        return "Ohne Messwerte gibt es keine χ²-Täler.";
    return ScanStale ? ValleysWaitText : ValleyReadingSentence(Scan, Readouts.FitSum, Separator);
}

TPupilFit TAnalysisCore::ValleyFit() const
{
    // While the scan waits, the positions are already known but their ranges are not, so those
    // stay empty.
    if (ScanStale)
        return {Planet, Positions, {}};
    return PupilFitFromScan(Scan);
}

std::string TAnalysisCore::ResidualDescription() const { return DescribeResidualPicture(Table, Separator); }
std::string TAnalysisCore::ShareDescription() const { return DescribeSharePicture(Table, Separator); }

std::string TAnalysisCore::ValleyDescription(TParameter parameter) const
{
    if (ScanStale || Planet == pidNone)
        return ParameterCaption(parameter, Planet) + ": " + (Planet == pidNone ? "keine Daten" : "wird berechnet");
    return DescribeValleyPicture(Scan.Valley(parameter), Planet, Separator);
}

std::string TAnalysisCore::OrbitDescription() const
{
    return Curve == nullptr ? std::string() : DescribeOrbitPicture(Curve->OrbitState, CursorAt, Separator);
}

std::string TAnalysisCore::MassDescription() const
{
    return Curve == nullptr ? std::string() : DescribeMassPicture(ReadMass(Curve->OrbitState, Planet), Separator);
}

// The ranges belong in the file even when the view has not finished its scan: a scan of its own then.
std::vector<std::uint8_t> TAnalysisCore::Csv() const
{
    if (!ScanStale && Scan.Complete())
        return AnalysisCsv(Planet, Positions, Readouts, Table, Scan, Separator);
    // A local scan leaves the view's own scan and its progress untouched. The loop runs it to the
    // end within this call, so the caller waits for all of it.
    const auto scan = std::make_unique<TValleyScan>();
    scan->Start(Positions, Planet, Measurements.ValidMeasurements());
    while (scan->Step(ValleyCapacity)) {
    }
    return AnalysisCsv(Planet, Positions, Readouts, Table, *scan, Separator);
}

std::string TAnalysisCore::FileStem() const
{
    std::string name(PlanetIdName(Planet).substr(3)); // without "pid"
    // tolower is defined only for unsigned char values and EOF, hence the lambda's parameter type.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return "rvfit-" + name;
}


} // namespace rvfit
