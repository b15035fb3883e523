#include "hd85512b_commands.h"

#include "hd85512b_simulation.h"
#include "hd85512b_table.h"

#include <charconv>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace rvfit::hd85512b {

namespace {

constexpr int Mismatch = 1;
constexpr int BadInput = 2;

constexpr std::string_view IncludeFile = "catalogue/datasets/hd85512b_records_6_180.inc";

template <typename Number> bool ReadNumber(std::string_view text, Number& value)
{
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

std::string Text(double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, result.ptr};
}

std::string Joined(std::initializer_list<std::string_view> parts)
{
    std::string text;
    for (std::string_view part : parts)
        text.append(part);
    return text;
}

} // namespace

int RunImport(std::span<const std::string_view> args, std::ostream& out, std::ostream& err)
{
    std::string_view star;
    std::string_view file;
    std::optional<double> epoch;
    std::optional<double> gamma;
    bool all = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string_view arg = args[k];
        const bool hasValue = k + 1 < args.size();
        double value = 0;
        if (arg == "--all") {
            all = true;
        } else if (arg == "--star" && hasValue) {
            star = args[++k];
        } else if ((arg == "--epoch" || arg == "--gamma") && hasValue && ReadNumber(args[k + 1], value)) {
            (arg == "--epoch" ? epoch : gamma) = value;
            ++k;
        } else if (!arg.starts_with("--") && file.empty()) {
            file = arg;
        } else {
            err << "usage: hd85512b-import [--star NAME] [--epoch BJD --gamma KMS] [--all] CDSFILE\n";
            return BadInput;
        }
    }
    if (file.empty() || epoch.has_value() != gamma.has_value()) {
        err << "usage: hd85512b-import [--star NAME] [--epoch BJD --gamma KMS] [--all] CDSFILE\n";
        return BadInput;
    }
    std::ifstream in{std::string(file)};
    if (!in) {
        err << "cannot read " << file << '\n';
        return BadInput;
    }
    const TParseResult table = ParseCdsTable(in, star);
    if (!table.Error.empty()) {
        err << file << ", " << table.Error << '\n';
        return BadInput;
    }

    std::optional<TConversion> conversion;
    if (epoch)
        conversion = TConversion{*epoch, *gamma};
    else
        conversion = DeriveConversion(table.Rows);
    if (!conversion) {
        err << "no epoch and systemic velocity reproduce the published records 1-5 and 181-185 from " << file
            << "; check the table or give --epoch and --gamma\n";
        return Mismatch;
    }
    const std::vector<TRecord> records = ConvertTable(table.Rows, *conversion);
    const bool reproduces = ReproducesPublished(records);
    if (!all && records.size() != static_cast<std::size_t>(RecordCount)) {
        err << file << " has " << records.size() << " measurements, the data set " << RecordCount << '\n';
        return Mismatch;
    }

    const std::vector<std::string> header = {
        "HD 85512 b, records 6 to 180: HARPS velocities of Pepe et al. 2011, A&A 534, A58",
        "(CDS J/A+A/534/A58), imported by tools/hd85512b:",
        Joined({"  hd85512b-import ", file, " > ", IncludeFile}),
        Joined({"Folded from BJD ", Text(conversion->Epoch), " with P = 58.43 d; systemic velocity ",
                Text(conversion->GammaKms), " km/s removed;"}),
        "errors sqrt(sigma^2 + 0.7^2) m/s. Records 1-5 and 181-185 are in hd85512b.cpp.",
    };
    WriteRecords(out, header, all ? std::span<const TRecord>(records) : MiddleRecords(records));
    if (!reproduces) {
        err << "warning: the records 1-5 and 181-185 of " << file << " differ from the published ones\n";
        return Mismatch;
    }
    return 0;
}

int RunSimulate(std::span<const std::string_view> args, std::ostream& out, std::ostream& err)
{
    std::uint64_t seed = DefaultSeed;
    bool cds = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (args[k] == "--cds") {
            cds = true;
        } else if (args[k] == "--seed" && k + 1 < args.size() && ReadNumber(args[k + 1], seed)) {
            ++k;
        } else {
            err << "usage: hd85512b-simulate [--seed N] [--cds]\n";
            return BadInput;
        }
    }
    const std::vector<TCdsRow> table = SimulateTable(seed);
    if (cds) {
        WriteCdsTable(out, table);
        return 0;
    }
    const std::vector<TRecord> records = ConvertTable(table, TConversion{});
    if (!ReproducesPublished(records)) {
        err << "the simulated table does not reproduce the published records\n";
        return Mismatch;
    }
    const std::string seedText = std::to_string(seed);
    const std::vector<std::string> header = {
        "HD 85512 b, records 6 to 180: SIMULATED, not measured. They stand in for the HARPS",
        "velocities of Pepe et al. 2011, A&A 534, A58 until that table (CDS J/A+A/534/A58) is",
        "imported; records 1-5 and 181-185 in hd85512b.cpp are the published values.",
        "Simulated from the published orbit (P = 58.43 d, K = 0.769 m/s, e = 0.11, omega = 178 deg)",
        "with normal noise of each record's error, by tools/hd85512b (see hd85512b_simulation.h)",
        Joined({"seeded with ", seedText, ":"}),
        Joined({"  hd85512b-simulate --seed ", seedText, " > ", IncludeFile}),
        "The real table replaces them with:",
        Joined({"  hd85512b-import CDSFILE > ", IncludeFile}),
    };
    WriteRecords(out, header, MiddleRecords(records));
    return 0;
}

} // namespace rvfit::hd85512b
