#include "hd85512b_table.h"

#include "datasets/datasets.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

namespace rvfit::hd85512b {

namespace {

constexpr std::int64_t NanoPerDay = 1'000'000'000;

// value * 10^decimals from a plain decimal ("-9.39908", "+0.00042", "2453000.81451"); nothing
// if the text is not such a number or has more decimals than asked for.
std::optional<std::int64_t> ParseScaled(std::string_view text, int decimals)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    if (!std::ranges::all_of(whole, isDigit) || !std::ranges::all_of(fraction, isDigit) || whole.size() > 9 ||
        fraction.size() > static_cast<std::size_t>(decimals))
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : whole)
        value = value * 10 + (c - '0');
    for (std::size_t k = 0; k < static_cast<std::size_t>(decimals); ++k)
        value = value * 10 + (k < fraction.size() ? fraction[k] - '0' : 0);
    return negative ? -value : value;
}

double ReadDouble(const std::string& text)
{
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string Published(double value)
{
    std::array<char, 32> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 15);
    return {buffer.data(), result.ptr};
}

// Full BJD in 1e-9 d from the table's value, which may leave out 2400000 or 2450000 days.
std::optional<std::int64_t> FullBjd(std::int64_t nano)
{
    if (nano >= 2'000'000 * NanoPerDay)
        return nano;
    if (nano >= 10'000 * NanoPerDay && nano < 100'000 * NanoPerDay)
        return nano + 2'400'000 * NanoPerDay;
    if (nano > 0 && nano < 10'000 * NanoPerDay)
        return nano + 2'450'000 * NanoPerDay;
    return std::nullopt;
}

std::string LineError(int line, std::string_view what)
{
    std::string message = "line ";
    message.append(std::to_string(line)).append(": ").append(what);
    return message;
}

double Neighbour(double value, int steps)
{
    for (; steps > 0; --steps)
        value = std::nextafter(value, HUGE_VAL);
    for (; steps < 0; ++steps)
        value = std::nextafter(value, -HUGE_VAL);
    return value;
}

} // namespace

double TCdsRow::Bjd() const { return ReadDouble(ScaledDecimal(BjdNano, 9)); }
double TCdsRow::RvKms() const { return ReadDouble(ScaledDecimal(RvMicroMs, 9)); }
double TCdsRow::SigmaKms() const { return ReadDouble(ScaledDecimal(SigmaMicroMs, 9)); }

std::string ScaledDecimal(std::int64_t value, int decimals)
{
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (digits.size() <= static_cast<std::size_t>(decimals))
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    std::string text = value < 0 ? "-" : "";
    text.append(digits, 0, digits.size() - static_cast<std::size_t>(decimals));
    if (decimals > 0)
        text.append(".").append(digits, digits.size() - static_cast<std::size_t>(decimals));
    return text;
}

TParseResult ParseCdsTable(std::istream& in, std::string_view star)
{
    TParseResult result;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream fields(line);
        std::vector<std::string> tokens;
        for (std::string token; fields >> token;)
            tokens.push_back(token);
        if (tokens.empty() || tokens.front().front() == '#')
            continue;
        std::size_t first = 0;
        if (!ParseScaled(tokens.front(), 9)) {
            if (!star.empty() && tokens.front() != star)
                continue;
            first = 1;
        }
        if (tokens.size() < first + 3) {
            result.Error = LineError(number, "expected BJD, RV and sigma");
            return result;
        }
        const auto bjd = ParseScaled(tokens[first], 9);
        const auto rv = ParseScaled(tokens[first + 1], 9);
        const auto sigma = ParseScaled(tokens[first + 2], 9);
        if (!bjd || !rv || !sigma) {
            result.Error = LineError(number, "BJD, RV and sigma must be decimals with at most 9 decimal places");
            return result;
        }
        const auto fullBjd = FullBjd(*bjd);
        if (!fullBjd) {
            result.Error = LineError(number, "BJD out of range");
            return result;
        }
        if (*sigma <= 0) {
            result.Error = LineError(number, "sigma must be positive");
            return result;
        }
        result.Rows.push_back({*fullBjd, *rv, *sigma});
    }
    return result;
}

double FoldTime(double bjd, double epoch)
{
    const double sinceEpoch = bjd - epoch;
    const long double cycles = floorl(static_cast<long double>(sinceEpoch) / Period);
    return static_cast<double>(sinceEpoch - cycles * static_cast<long double>(Period));
}

double VelocityMs(double rvKms, double gammaKms) { return (rvKms - gammaKms) * 1000; }

double ErrorMs(double sigmaKms)
{
    const double sigma = sigmaKms * 1000;
    return std::sqrt(sigma * sigma + JitterSquared);
}

double AsPublished(double value) { return ReadDouble(Published(value)); }

std::vector<TRecord> ConvertTable(std::span<const TCdsRow> rows, const TConversion& conversion)
{
    std::vector<TRecord> records;
    records.reserve(rows.size());
    for (const TCdsRow& row : rows)
        records.push_back({AsPublished(FoldTime(row.Bjd(), conversion.Epoch)),
                           AsPublished(VelocityMs(row.RvKms(), conversion.GammaKms)),
                           AsPublished(ErrorMs(row.SigmaKms()))});
    std::ranges::stable_sort(records, {}, &TRecord::Time);
    return records;
}

std::vector<TRecord> PublishedRecords()
{
    const auto& all = datasets::HD85512bRecords;
    std::vector<TRecord> published;
    const auto add = [&](const datasets::TListedRecord& r) {
        published.push_back({r.Time, static_cast<double>(r.Listed), r.Error});
    };
    std::for_each(all.begin(), all.begin() + PublishedAtEachEnd, add);
    std::for_each(all.end() - PublishedAtEachEnd, all.end(), add);
    return published;
}

bool ReproducesPublished(std::span<const TRecord> records)
{
    if (records.size() < static_cast<std::size_t>(2 * PublishedAtEachEnd))
        return false;
    const std::vector<TRecord> published = PublishedRecords();
    const auto ends = std::span(published);
    return std::ranges::equal(records.first(PublishedAtEachEnd), ends.first(PublishedAtEachEnd)) &&
           std::ranges::equal(records.last(PublishedAtEachEnd), ends.last(PublishedAtEachEnd));
}

std::optional<TConversion> DeriveConversion(std::span<const TCdsRow> rows)
{
    const TRecord fifth = PublishedRecords()[PublishedAtEachEnd - 1];
    const std::int64_t fifthMicroMs = std::llround(fifth.Velocity * 1e6);
    for (const TCdsRow& row : rows) {
        if (AsPublished(ErrorMs(row.SigmaKms())) != fifth.Error)
            continue;
        const double gamma = ReadDouble(ScaledDecimal(row.RvMicroMs - fifthMicroMs, 9));
        for (int epochStep : {0, -1, 1}) {
            const double epoch = Neighbour(row.Bjd() - fifth.Time, epochStep);
            if (AsPublished(FoldTime(row.Bjd(), epoch)) != fifth.Time)
                continue;
            // The decimal gamma may differ from the one used by a few units in the last place.
            for (int gammaStep : {0, -1, 1, -2, 2, -3, 3}) {
                const TConversion conversion{epoch, Neighbour(gamma, gammaStep)};
                if (ReproducesPublished(ConvertTable(rows, conversion)))
                    return conversion;
            }
        }
    }
    return std::nullopt;
}

void WriteRecords(std::ostream& out, std::span<const std::string> header, std::span<const TRecord> records)
{
    for (const std::string& line : header)
        out << (line.empty() ? "//" : "// ") << line << '\n';
    for (const TRecord& r : records)
        out << "    {" << Published(r.Time) << ", " << Published(r.Velocity) << ", " << Published(r.Error)
            << "},\n";
}

std::span<const TRecord> MiddleRecords(std::span<const TRecord> records)
{
    return records.subspan(PublishedAtEachEnd, records.size() - 2 * PublishedAtEachEnd);
}

} // namespace rvfit::hd85512b
