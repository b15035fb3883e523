#pragma once
// rvfit-curve: the orbit model without a window. Positions in; the readouts, the time shift,
// the point count, the fit sum and optionally every curve point out.
//
//   rvfit-curve [--points] PLANET PERIOD MASS ECCENTRICITY ANGLE OFFSET
//   rvfit-curve [--points] --suggest PLANET
//
// PLANET is a planet id name (pidNone, pidKepler5b, ...); the five numbers are the positions of
// the period, mass, eccentricity, angle and offset scroll bars. Bad input: one line on stderr,
// nothing on stdout, exit code 2.

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace rvfit {

int RunCurveTool(std::span<const std::string_view> args, std::string_view decimalSeparator, std::ostream& out,
                 std::ostream& err);

} // namespace rvfit
