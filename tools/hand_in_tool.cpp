#include "hand_in_tool.h"

#include "hand_in.h"

#include <ostream>

namespace rvfit {

namespace {

constexpr int NoneRead = 2;

} // namespace

int WriteHandInTable(std::span<const std::string_view> files, std::string_view decimalSeparator, std::ostream& out,
                     std::ostream& err)
{
    const std::vector<std::string> paths(files.begin(), files.end());
    TClassTable table = ReadClassTable(ReadHandInsAt(paths, THandInNaming::Path), decimalSeparator);
    while (ComputeNextRanges(table)) {
    }
    for (const TSkippedHandIn& skipped : table.Skipped)
        err << "rvfit-curve: " << skipped.Message << '\n';
    const std::vector<std::uint8_t> csv = ClassTableCsv(table, decimalSeparator);
    out.write(reinterpret_cast<const char*>(csv.data()), static_cast<std::streamsize>(csv.size()));
    return table.Rows.empty() ? NoneRead : 0;
}

} // namespace rvfit
