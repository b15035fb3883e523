#pragma once
// The fit as text, a row along the bottom of the residuals' page: a field for a code or a link,
// "Code öffnen", "Link kopieren" and what the last of them said; and the page's web address, which
// follows the fit once it has settled. Pure C++.

#include "page.h"

namespace rvfit {

// How long the fit must stay unchanged before the page's address follows it: Safari refuses
// more than 100 replacements of the address in 30 seconds.
inline constexpr double FitSettleMilliseconds = 1000;

extern const TPageKind FitTextPageKind;

} // namespace rvfit
