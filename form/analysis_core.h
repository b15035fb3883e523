#pragma once
// The behaviour of the analysis view "Auswertung" without a window: it follows the main window's
// core after every handler, keeps the pictures and texts the view shows, drives the chi-squared
// valleys in small slices, maps a click on a valley to a scroll-bar position, and moves the time
// cursor that the orbit picture and the diagram share. Pure C++; both views draw what it holds.

#include "analysis_layout.h"
#include "analysis_pictures.h"
#include "form_core.h"
#include "mass_reading.h"
#include "orbit_geometry.h"
#include "parameters.h"
#include "raster.h"
#include "research_comparison.h"
#include "residuals.h"
#include "valleys.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rvfit {

// The playing cursor's speed: one sweep over the 700 columns takes some 8 seconds, however often
// the display shows a frame.
inline constexpr double CursorColumnsPerSecond = 90.0;
// A pause in the sweep longer than this (a hidden tab, a closed view) goes on from where the
// cursor stood rather than leaping ahead.
inline constexpr double CursorSweepGapMilliseconds = 250.0;
// How long the program core waits after the last change before the valleys are computed, and how
// long one slice of that work may run; a step of the scan is one chi-squared sum (well under a millisecond here,
// a few in the browser at the worst), so that no event waits longer than 16 ms.
inline constexpr int ValleyQuietMilliseconds = 150;
inline constexpr int ValleySliceMilliseconds = 8;
// While the cursor plays, a view steps once per display frame; a view without a frame signal
// waits this long (some 60 frames a second).
inline constexpr int CursorFrameMilliseconds = 16;

// "χ²-Tal: Umlaufzeit", ...
std::string ValleyPictureName(TParameter parameter);

class TAnalysisCore {
public:
    explicit TAnalysisCore(std::string decimalSeparator = ",");
    ~TAnalysisCore();
    TAnalysisCore(const TAnalysisCore&) = delete;
    TAnalysisCore& operator=(const TAnalysisCore&) = delete;

    // Takes the window's planet and positions: the residual table and the readings at once (the
    // pictures when a view asks for them), the valleys cancelled and marked for a new scan. Cheap
    // when nothing changed.
    void Follow(const TFormCore& form);

    // Computes up to `points` valley points (each a chi-squared sum of the exact Keplerian curve,
    // with its refit); true while points remain.
    bool StepValleys(int points);
    bool ValleysPending() const;
    // The valleys' scan, complete once nothing is pending (the hand-in prints its results).
    const TValleyScan& ValleyScan() const { return Scan; }
    // The scroll-bar position a click at column x of a valley's picture means; none before the
    // valley has points.
    std::optional<std::int32_t> ValleyClick(TParameter parameter, int x) const;
    // Where Enter on a valley puts the scroll bar: its floor, once the valley has one.
    std::optional<std::int32_t> ValleyFloor(TParameter parameter) const;

    // The time cursor on the diagram's columns (PlotLeft..DiagramWidth - 1); a playing sweep goes
    // on from there.
    void SetCursorColumn(int column);
    int CursorColumn() const { return Cursor; }
    // "Abspielen" / "Anhalten": starts or stops the cursor's sweep. While playing, Sweep puts the
    // cursor where the sweep stands at `nowMilliseconds`, CursorColumnsPerSecond on from where it
    // stood at the first Sweep after "Abspielen" or a move; true when the cursor moved.
    void PlayButtonClick();
    bool Sweep(double nowMilliseconds);
    bool Playing() const { return IsPlaying; }
    const std::string& PlayCaption() const { return Caption; }
    // The page the compact view shows under its tabs, in every view.
    void ShowPage(TAnalysisPage page) { Page = page; }
    TAnalysisPage ShownPage() const { return Page; }
    // A picture is drawn when it is asked for after a change: a view asks only for the pictures
    // it shows, so that a change costs only what is on view.
    const TRaster& ResidualPicture() const;
    const TRaster& SharePicture() const;
    const TRaster& ValleyPicture(TParameter parameter) const;
    const TRaster& OrbitPicture() const;
    const TRaster& MassPicture() const;

    // Texts: the largest shares by table row, the valleys' reading, the mass sentence, and for each
    // picture the numbers it shows, for screen readers.
    const std::string& LargestSharesText() const { return LargestText; }
    std::string ValleySentence() const;
    // The fit the valleys found (the positions with their ranges as far as found), and whether
    // that is all of it: the scan of the fit on view is complete.
    TPupilFit ValleyFit() const;
    bool ValleysFound() const { return Planet != pidNone && !ScanStale && Scan.Complete(); }
    const std::string& MassText() const { return MassSentenceText; }
    std::string ResidualDescription() const;
    std::string ShareDescription() const;
    std::string ValleyDescription(TParameter parameter) const;
    std::string OrbitDescription() const;
    std::string MassDescription() const;

    const TResidualTable& ResidualTable() const { return Table; }
    const TOrbitCursor& CursorReading() const { return CursorAt; }
    // The table of the measurements and the fit for spreadsheets (UTF-8 with BOM, ';').
    std::vector<std::uint8_t> Csv() const;
    // A file name for saving, from the planet: "rvfit-kepler5b".
    std::string FileStem() const;

    // Counts every change of the pictures or texts, so that a view repaints only then.
    std::uint64_t Revision() const { return Changes; }

private:
    void Recompute(const TFormCore& form);
    void PlaceCursor(int column);
    // The reading at the cursor and the valleys' scan have moved on: their pictures are stale.
    void ReadCursor();
    void MarkValleysChanged();
    // The pictures that wait to be drawn at their next use.
    enum TStale : unsigned { StaleResiduals = 1, StaleShares = 2, StaleValleys = 4, StaleOrbit = 8, StaleMass = 16 };
    bool Redraw(TStale picture) const;
    void PaintValleys() const;

    std::string Separator;
    std::unique_ptr<TOrbitModel> Scratch; // the curve where the window has not drawn one yet
    const TOrbitModel* Curve = nullptr;   // the model whose curve the analysis reads
    TValleyScan Scan;
    bool ScanStale = false;
    mutable std::array<std::array<std::int32_t, 4>, ParameterCount> DrawnValleys{}; // what each valley picture shows
    mutable bool RedrawValleys = true;

    TPlanetId Planet = pidNone;
    TScrollBarPositions Positions;
    TReadouts Readouts;
    std::uint64_t FormRecomputes = ~std::uint64_t{0};
    TCatalogue Measurements;

    TResidualTable Table;
    TOrbitCursor CursorAt;
    int Cursor = PlotLeft + PlotWidth / 2;
    bool IsPlaying = false;
    TAnalysisPage Page = TAnalysisPage::Residuals;
    // Where and when the running sweep started, and its last step; a negative start: not yet.
    int SweepFrom = 0;
    double SweepStart = -1;
    double LastSweep = 0;
    std::string Caption = "Abspielen";
    std::string LargestText;
    std::string MassSentenceText;

    // Drawn lazily by the const getters.
    mutable TRaster Residuals;
    mutable TRaster Shares;
    mutable std::array<TRaster, ParameterCount> Valleys;
    mutable TRaster Orbit;
    mutable TRaster Mass;
    mutable unsigned Stale = 0;
    std::uint64_t Changes = 0;
};

} // namespace rvfit
