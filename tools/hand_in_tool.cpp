#include "hand_in_tool.h"

#include "hand_in.h"

#include <fstream>
#include <iterator>
#include <ostream>

namespace rvfit {

namespace {

constexpr int NoneRead = 2;

std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view path)
{
    std::ifstream in{std::string(path), std::ios::binary};
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return std::nullopt;
    return bytes;
}

} // namespace

int WriteHandInTable(std::span<const std::string_view> files, std::string_view decimalSeparator, std::ostream& out,
                     std::ostream& err)
{
    std::vector<THandInFile> readable;
    std::vector<TSkippedHandIn> unreadable;
    for (const std::string_view path : files) {
        if (auto bytes = ReadBytes(path))
            readable.push_back({std::string(path), std::move(*bytes)});
        else
            unreadable.push_back({std::string(path), "Die Datei „" + std::string(path) + "“ lässt sich nicht lesen."});
    }
    TClassTable table = ReadClassTable(readable, decimalSeparator);
    while (ComputeNextRanges(table)) {
    }
    table.Skipped.insert(table.Skipped.begin(), unreadable.begin(), unreadable.end());
    for (const TSkippedHandIn& skipped : table.Skipped)
        err << "rvfit-curve: " << skipped.Message << '\n';
    const std::vector<std::uint8_t> csv = ClassTableCsv(table, decimalSeparator);
    out.write(reinterpret_cast<const char*>(csv.data()), static_cast<std::streamsize>(csv.size()));
    return table.Rows.empty() ? NoneRead : 0;
}

} // namespace rvfit
