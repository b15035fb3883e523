#pragma once
// Results as a pupil writes them in a lab report: the uncertainty to one significant digit (two
// where it begins with 1 or 2), the value to the same place; "(2,17 ± 0,03)" where both sides
// agree once rounded, "2,17 +0,05 −0,02" where the valley is lopsided, "< 0,20" or "> 1,5" where
// one side runs to the scroll bar's end.

#include <string>
#include <string_view>

namespace rvfit {

// The decimal place an uncertainty is rounded to: 2 for 0,03 and for 0,021 (0,021 begins with 2),
// -1 for 350 (tens). Needs uncertainty > 0.
int UncertaintyDecimals(double uncertainty);

// The uncertainties alone: "± 0,03" or "+0,05 −0,02".
std::string UncertaintyText(double below, double above, std::string_view separator);

// A value with its uncertainties below and above (both > 0) as a report writes it:
// "(2,17 ± 0,03)" or "2,17 +0,05 −0,02".
std::string WithUncertainty(double value, double below, double above, std::string_view separator);

// A one-sided result: "< 0,20" (`upper`) or "> 1,5", the bound rounded as an uncertainty of its own
// size would be.
std::string OneSided(double bound, bool upper, std::string_view separator);

} // namespace rvfit
