#pragma once
// "Vergleich mit der Forschung": the pupil's values beside the published ones (published_values.h),
// the difference, and the difference in units of the pupil's green (refitted) range, with one
// sentence where a difference is notable saying why it may arise. The ranges come in as they are,
// so this does not care how the valleys were found.

#include "orbit_model.h"
#include "published_values.h"
#include "valleys.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace rvfit {

// The pupil's fit: the scroll-bar positions and, per TParameter, the green range (a range with
// neither bound, as before the valleys are found, counts as none).
struct TPupilFit {
    TPlanetId Planet = pidNone;
    TScrollBarPositions Positions;
    std::array<TValleyRange, ParameterCount> Green{};
};

// The scan's positions and refitted ranges (none for a valley not yet found).
TPupilFit PupilFitFromScan(const TValleyScan& scan);

// What is compared, in this order. The amplitude K follows from the five positions.
enum class TComparedQuantity { Period, Amplitude, Mass, Eccentricity, Angle };
inline constexpr int ComparedQuantityCount = 5;

enum class TVerdict {
    Inside,       // within one green half-width on the published value's side
    Outside,      // beyond it
    Undetermined, // no green range to measure by
    NotPublished, // "nicht veröffentlicht gefunden"
};

// Why a notable difference may arise, in the order they are considered (the mass unit is said
// whenever it differs, notable or not).
enum class TDifferenceReason {
    None,
    NearlyCircular,  // an orbit too round for its periastron angle to mean anything
    Simulated,       // the records were simulated from the published orbit: the fit is off
    MassUnit,        // published in the other mass unit (said whenever it is so)
    StarMass,        // the program's star is not the paper's: the mass follows M^(2/3)
    Inclination,     // the program's inclination is not the paper's: the mass follows 1 / sin i
    CatalogueValue,  // a catalogue's value, perhaps from a later re-analysis
    PartOfData,      // the program has only part of the published measurements
    OtherAnalysis,   // the program's measurements come from another publication
    Fit,             // none of the above: the fit may not be at the valley's floor yet
};

struct TQuantityComparison {
    TComparedQuantity Quantity = TComparedQuantity::Period;
    double Pupil = 0;            // in the program's unit (days, m/s, the planet's mass unit, -, degrees)
    TPublishedValue Published;   // converted to the program's unit; Known false where not found
    double Difference = 0;       // published minus pupil; the angle the short way round
    bool HasUncertainties = false;
    double Uncertainties = 0;    // |Difference| in green half-widths on the published value's side
    TVerdict Verdict = TVerdict::NotPublished;
    TDifferenceReason Reason = TDifferenceReason::None;
};

struct TResearchComparison {
    TPlanetId Planet = pidNone;
    std::array<TQuantityComparison, ComparedQuantityCount> Quantities{};
    std::vector<std::string> Lines; // German, each short enough for the analysis view's width
};

// The period's words where it has no green range: the fold of the data set it, and every fit
// holds it there, so its difference is the pupil's choice of fold, not a measured uncertainty.
inline constexpr const char* PeriodHeldWords = "durch die Faltung der Daten festgelegt";

// A difference beyond this many green half-widths gets a sentence on why.
inline constexpr double NotableUncertainties = 2;

TResearchComparison CompareWithResearch(const TPupilFit& fit, std::string_view separator);

// "0,4 Unsicherheiten daneben: stimmt überein", "1,4 Unsicherheiten daneben", "2,7 Unsicherheiten
// daneben: deutlich verschieden" (beyond NotableUncertainties), "nicht veröffentlicht gefunden", ...
std::string VerdictWords(const TQuantityComparison& comparison, std::string_view separator);
// The sentence for a reason (empty for None).
std::string ReasonSentence(TDifferenceReason reason, const TQuantityComparison& comparison, TPlanetId planet,
                           std::string_view separator);

} // namespace rvfit
