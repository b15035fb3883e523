#pragma once
// rvfit-curve: the orbit model without a window. Positions in; the readouts, the time shift,
// the point count, the fit sum and optionally every curve point out.
//
//   rvfit-curve [--points] [--png FILE] [--csv FILE] PLANET PERIOD MASS ECCENTRICITY ANGLE OFFSET
//   rvfit-curve [--points] [--png FILE] [--csv FILE] --suggest PLANET
//   rvfit-curve --hand-ins FILE...
//
// PLANET is a planet id name (pidNone, pidKepler5b, ...); the five numbers are the positions of
// the period, mass, eccentricity, angle and offset scroll bars. Bad input: one line on stderr,
// nothing on stdout, exit code 2. --png writes the picture that "Diagramm" puts on the clipboard
// in that state; --csv writes the analysis table (parameters, readouts, residuals) for
// spreadsheets. A file that cannot be written gives one line on stderr, nothing on stdout, exit
// code 1. --hand-ins writes the class table of pupils' hand-ins as CSV to stdout, each skipped
// file named on stderr; exit code 0 when at least one file was read, 2 when none.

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

// Writes the class table of the hand-in files to `out` and names each skipped file on `err`;
// returns the exit code.
using THandInTableWriter = std::function<int(std::span<const std::string_view> files, std::string_view decimalSeparator,
                                             std::ostream& out, std::ostream& err)>;

// Without a picture writer, --png is refused as bad input; without a table writer, --hand-ins.
int RunCurveTool(std::span<const std::string_view> args, std::string_view decimalSeparator, std::ostream& out,
                 std::ostream& err, const TCurvePictureWriter& writePicture = {},
                 const THandInTableWriter& writeHandIns = {});

} // namespace rvfit
