#pragma once
// Rounding and number-to-text rules shared by the readouts and the measurement table.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace rvfit {

// Nearest integer, halves to the even neighbour (2.5 -> 2, 7.5 -> 8, -2.5 -> -2), as a signed
// 32-bit value. Every pixel coordinate and point number of the program goes through it.
// lrintl rounds in the current mode, which the program never changes from ties-to-even; inline,
// as the integration calls it twice per step.
inline std::int32_t Round(long double value) { return static_cast<std::int32_t>(std::lrintl(value)); }

// Readout rule: round to at most `precision` significant digits and at most `digits` decimals
// (halves up in magnitude), then write exactly `digits` decimals with `separator` and no
// grouping; a value with more than `precision` integer digits is written as e.g. "2,61235E07".
std::string FormatFixed(long double value, int precision, int digits, std::string_view separator);

// Table-cell rule: 15 significant digits, trailing zeros and a bare separator dropped; fixed
// notation for 0 and magnitudes from 0.0001 up to 15 integer digits, scientific otherwise.
std::string FormatGeneral(double value, std::string_view separator);

} // namespace rvfit
