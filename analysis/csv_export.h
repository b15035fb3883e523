#pragma once
// The analysis as a CSV file for the spreadsheets schools use: UTF-8 with byte-order mark, ';'
// between fields, the model's decimal separator, CRLF line ends. First "Name;Wert" lines (planet,
// the five parameters, chi-squared, semi-major axis, amplitude), an empty line, then a header
// and one row per measurement: number, time, velocity, error, modelled velocity, residual,
// share of chi-squared.

#include "orbit_model.h"
#include "residuals.h"
#include "valleys.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rvfit {

// `readouts` and `residuals` belong to the curve of `positions`, `scan` is a complete scan there.
std::vector<std::uint8_t> AnalysisCsv(TPlanetId planet, const TScrollBarPositions& positions, const TReadouts& readouts,
                                      const TResidualTable& residuals, const TValleyScan& scan,
                                      std::string_view separator);

// Writes the bytes to `path` (atomically); returns an empty string, or the German message the
// view shows when the file could not be written.
std::string SaveAnalysisCsv(const std::string& path, std::span<const std::uint8_t> bytes);
std::string CsvWriteFailedText(const std::string& path);

} // namespace rvfit
