#pragma once
// The two commands of tools/hd85512b. Both write the include file of records 6 to 180 of
// HD 85512 b (catalogue/datasets/hd85512b_records_6_180.inc) to `out`; records 1-5 and 181-185
// stay in catalogue/datasets/hd85512b.cpp, and the importer checks them against the table.
//
//   hd85512b-import [--star NAME] [--epoch BJD --gamma KMS] [--all] CDSFILE
//     The real table. Epoch and gamma are derived from the table (the pair that reproduces the
//     ten published records) unless both are given. --all writes all 185 records, for reading.
//     Exit 1 if the table does not give 185 records reproducing the published ten.
//   hd85512b-simulate [--seed N] [--cds]
//     The stand-in (see hd85512b_simulation.h); --cds writes the simulated table instead, which
//     hd85512b-import turns into the same records.
//
// Bad arguments or an unreadable table: one line on `err`, exit 2.

#include <iosfwd>
#include <span>
#include <string_view>

namespace rvfit::hd85512b {

int RunImport(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);
int RunSimulate(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

} // namespace rvfit::hd85512b
