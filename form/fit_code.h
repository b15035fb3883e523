#pragma once
// A fit as text, so that a teacher can hand it out and a reload keeps it: the planet, the five
// scroll-bar positions, whether "!!" was pressed, and whether "Auswertung" is open and on which
// tab; never a pupil's name. The same content has two encodings:
//   - the link's fragment, readable and URL-safe:
//       rvfit=1&planet=hd80606b&umlaufzeit=111430&masse=4201&exzentrizitaet=933&winkel=3010&offset=-291458&vorschlag=1&auswertung=zu
//   - the code a teacher dictates or writes on the board: a version symbol, 16 symbols of the
//     positions packed in mixed radix, and a check symbol, in six groups of three, e.g.
//       1E2-ACW-2KZ-HE7-PB7-KD6
//     The alphabet is Crockford's base 32 (no I, L, O, U; read as 1, 1, 0 and refused). The check
//     symbol weights the symbols by powers of a primitive element of GF(32), so every single
//     substitution and every swap of two neighbours changes it.
// Pure C++; parsing never touches a program, so that bad input changes nothing.

#include "analysis_layout.h"
#include "orbit_model.h"
#include "planet_id.h"

#include <string>
#include <string_view>
#include <variant>

namespace rvfit {

// The version this program writes; it opens this one and refuses newer ones.
inline constexpr int FitTextVersion = 1;
// Symbols of a code of this version: version, positions, check.
inline constexpr int FitCodeLength = 18;
inline constexpr int FitCodeGroupLength = 3;

struct TFitText {
    TPlanetId Planet = pidNone;
    TScrollBarPositions Positions;
    bool SuggestionUnlocked = false; // "!!" was pressed
    bool AnalysisOpen = false;
    TAnalysisPage Page = TAnalysisPage::Residuals; // meaningful only while open
    bool operator==(const TFitText&) const = default;
};

// "1E2-ACW-2KZ-HE7-PB7-KD6"
std::string FitCode(const TFitText& fit);
// "rvfit=1&planet=...": the fragment without its '#'.
std::string FitFragment(const TFitText& fit);

// What went wrong, in German, naming the link or the code ("Der Code ist unvollständig: ...").
struct TFitTextError {
    std::string Message;
};
// A code or a link, told apart by their form: a link has a '#' or the fragment's "key=value"
// pairs, a code has neither. Both ignore case; a code also blanks and hyphens.
std::variant<TFitText, TFitTextError> ParseFitText(std::string_view text);

// The check symbol's rule on a code's symbols without separators (e.g. "1E2ACW2KZHE7PB7KD6"):
// true when the last symbol checks the others. For tests that alter symbols one at a time.
bool FitCodeChecks(std::string_view symbols);

// The planet's name in a link: "kepler5b", "hd80606b", "keine" for "keine Daten".
std::string PlanetLinkName(TPlanetId planet);

} // namespace rvfit
