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
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rvfit {

inline constexpr std::string_view CsvByteOrderMark = "\xEF\xBB\xBF";
inline constexpr std::string_view CsvLineEnd = "\r\n";
inline constexpr char CsvSeparator = ';';

// A cell of text that came from outside (a pupil's name): valid UTF-8 (malformed bytes as U+FFFD),
// bidi controls dropped, control characters as blanks, a separator or a quote quoted, and a cell
// that a spreadsheet would take for a formula (=, +, -, − or @, after any blanks) quoted with a
// leading apostrophe, so that it shows as text.
std::string CsvTextCell(std::string_view text);

// `readouts` and `residuals` belong to the curve of `positions`, `scan` is a complete scan there.
std::vector<std::uint8_t> AnalysisCsv(TPlanetId planet, const TScrollBarPositions& positions, const TReadouts& readouts,
                                      const TResidualTable& residuals, const TValleyScan& scan,
                                      std::string_view separator);

// Writes the bytes to `path` (atomically); returns an empty string, or the German message the
// view shows when the file could not be written.
std::string SaveAnalysisCsv(const std::string& path, std::span<const std::uint8_t> bytes);
std::string CsvWriteFailedText(const std::string& path);

} // namespace rvfit
