#pragma once
// The feature pages of "Auswertung", in the order their rows join the layout, and the layout they
// make with the analysis's own pages. Pure C++.

#include "page.h"

#include <span>

namespace rvfit {

// The fit as text, the comparison with research, "Abgabe" with the class table.
std::span<const TPageKind* const> StandardPageKinds();

// The analysis's own layout with the rows of each kind, their parts owned by it.
TAnalysisLayout ComposeAnalysisLayout(std::span<const TPageKind* const> kinds);

} // namespace rvfit
