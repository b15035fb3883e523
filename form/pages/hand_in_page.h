#pragma once
// "Abgabe": the pupil's result saved as one file to hand in, and for the teacher hand-ins opened:
// one shows its fit as it was handed in, several make the class table, a page without a tab
// whose ranges follow in slices. The drawing and reading of hand-ins is hand_in.h's. Pure C++.

#include "page.h"

namespace rvfit {

// The dialogs the page asks a view for.
inline constexpr const char* HandInSaveTitle = "Ergebnis speichern";
inline constexpr const char* HandInFileType = "Abgabe (PNG-Bild)";
inline constexpr const char* HandInOpenTitle = "Abgaben öffnen";
inline constexpr const char* ClassTableSaveTitle = "Klassentabelle speichern";

extern const TPageKind HandInPageKind;

} // namespace rvfit
