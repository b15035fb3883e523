#pragma once
// rvfit-curve: the orbit model without a window. Positions in; the readouts, the time shift,
// the point count, the fit sum and optionally every curve point out.
//
//   rvfit-curve [--points] [--png FILE] [--csv FILE] PLANET PERIOD MASS ECCENTRICITY ANGLE OFFSET
//   rvfit-curve [--points] [--png FILE] [--csv FILE] --suggest PLANET
//
// PLANET is a planet id name (pidNone, pidKepler5b, ...); the five numbers are the positions of
// the period, mass, eccentricity, angle and offset scroll bars. Bad input: one line on stderr,
// nothing on stdout, exit code 2. --png writes the picture that "Diagramm" puts on the clipboard
// in that state; --csv writes the analysis table (parameters, readouts, residuals) for
// spreadsheets. A file that cannot be written gives one line on stderr, nothing on stdout, exit
// code 1.

#include "catalogue.h"
#include "orbit_model.h"
#include "planet_id.h"

#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace rvfit {

// Writes the picture of `planet` with the scroll bars at `positions` into the PNG file `path`;
// returns an empty string on success, else the reason.
using TCurvePictureWriter =
    std::function<std::string(TPlanetId planet, const TScrollBarPositions& positions, const std::string& path)>;

// Without a picture writer, --png is refused as bad input.
int RunCurveTool(std::span<const std::string_view> args, std::string_view decimalSeparator, std::ostream& out,
                 std::ostream& err, const TCurvePictureWriter& writePicture = {});

} // namespace rvfit
