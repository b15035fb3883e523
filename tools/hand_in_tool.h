#pragma once
// rvfit-curve --hand-ins: the class table of pupils' hand-in files (form/hand_in.h) as CSV.

#include "curve_tool.h"

namespace rvfit {

// A THandInTableWriter: reads each file one at a time (a folder as the hand-ins in it, ReadHandInsAt),
// recomputes every row from its code with the ranges, writes the CSV to `out` and one German line
// per skipped file to `err`; 0 when a row was read, else 2.
int WriteHandInTable(std::span<const std::string_view> files, std::string_view decimalSeparator, std::ostream& out,
                     std::ostream& err);

} // namespace rvfit
