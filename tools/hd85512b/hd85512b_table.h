#pragma once
// HD 85512 b: from the HARPS table of Pepe et al. 2011 (CDS catalogue J/A+A/534/A58; columns
// BJD in days, RV in km/s, sigma in km/s) to the records of our data set.
//
// The conversion, fixed by the ten published records of the data set (1 to 5 and 181 to 185):
// - Time: BJD folded with P = 58.43 d from an epoch E: t = (BJD - E) - n P, n whole, 0 <= t < P.
//   BJD - E is exact in doubles (both lie between 2^21 and 2^22 days); n P and the difference
//   are exact in long double, and the result is rounded once to double. Rounding n P to double
//   first would change the last digits of records 1 to 4.
// - Velocity: (RV - gamma) * 1000 m/s in doubles, gamma the systemic velocity in km/s.
// - Error: sqrt(s^2 + 0.7^2) m/s with s = sigma * 1000: the 0.7 m/s is the jitter added in
//   quadrature; every published error is of this form with s a whole number of 0.01 m/s.
// - Every value is written with 15 significant digits, as the published records are.
// - Records in ascending time; equal times keep the order of the table.
//
// What the ten records fix and what they leave open:
// - The period count n of each, modulo 25 periods (a BJD double is a multiple of 2^-31 d), and
//   under the assumed epoch exactly for records 1 to 5 and 185: 45, 33, 31, 46, 0 and 45, a
//   span of 7.4 years. An epoch read from a decimal must round to within -9.7e-11 to +4.6e-11 d
//   of it; the epoch itself is not fixed: AssumedEpoch is a choice, see below.
// - gamma modulo 0.01 m/s (its m/s end in ...X8676), and that |gamma| lies between 8 and
//   16 km/s, where the RV doubles have the ulp that the rounding residues of all ten need
//   (nothing else from 0 to 20 km/s gives them). Its whole value is not fixed:
//   AssumedGammaKms is a choice, see below.
// The real table therefore gets its own epoch and gamma: DeriveConversion finds the pair that
// reproduces the ten published records exactly, with no assumption about either.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rvfit::hd85512b {

inline constexpr double Period = 58.43;        // d, published period
inline constexpr double JitterSquared = 0.49;  // (m/s)^2, 0.7 m/s added in quadrature
inline constexpr int RecordCount = 185;        // measurements in the table and in the data set
inline constexpr int PublishedAtEachEnd = 5;   // records 1-5 and 181-185 are published values

// Assumed: the epoch of the fold, BJD 2453000.0 (2003 December 26, 12 h UT), exactly
// representable. With it, the ten records' implied observation times fall in the night at
// La Silla, the first (record 5, n = 0) in December 2003 and the last (n = 46) in May 2011.
inline constexpr double AssumedEpoch = 2453000.0;
// Assumed: gamma = -9.399971324 km/s, the candidate with the right remainder and rounding
// pattern nearest -9.4 km/s. Used by the stand-in generator; the importer derives its own.
inline constexpr double AssumedGammaKms = -9.399971324;
inline constexpr std::int64_t AssumedGammaMicroMs = -9399971324; // the same, in um/s

// One line of the CDS table, kept as exact decimals: BJD in 1e-9 d, RV and sigma in 1e-9 km/s
// (um/s), so that no digit of the table is lost before the one rounding to double.
struct TCdsRow {
    std::int64_t BjdNano = 0;
    std::int64_t RvMicroMs = 0;
    std::int64_t SigmaMicroMs = 0;
    double Bjd() const;
    double RvKms() const;
    double SigmaKms() const;
};

struct TRecord {
    double Time = 0;     // d, folded
    double Velocity = 0; // m/s, systemic velocity removed
    double Error = 0;    // m/s
    bool operator==(const TRecord&) const = default;
};

struct TConversion {
    double Epoch = AssumedEpoch;
    double GammaKms = AssumedGammaKms;
};

struct TParseResult {
    std::vector<TCdsRow> Rows;
    std::string Error; // empty on success: else "line N: what is wrong"
};

// Reads the table: one measurement a line, BJD, RV and sigma separated by blanks (the fixed
// columns of a CDS .dat file), optionally after a star name; further columns are ignored.
// Blank lines and lines starting with '#' are skipped. With `star` given, lines naming another
// star are skipped. A BJD with five digits before the point is read as BJD - 2400000, one with
// four as BJD - 2450000.
TParseResult ParseCdsTable(std::istream& in, std::string_view star = {});

// The three conversions, each in the arithmetic described above.
double FoldTime(double bjd, double epoch);
double VelocityMs(double rvKms, double gammaKms);
double ErrorMs(double sigmaKms);

// A value as the data set carries it: written with 15 significant digits and read back.
double AsPublished(double value);

// Every row converted, rounded as published and sorted by time (stable).
std::vector<TRecord> ConvertTable(std::span<const TCdsRow> rows, const TConversion& conversion);

// The ten published records (1-5 and 181-185) as the data set holds them.
std::vector<TRecord> PublishedRecords();

// True when the first and last five of the converted records are the published ones, bit for
// bit. (The count is the importer's check.)
bool ReproducesPublished(std::span<const TRecord> records);

// The epoch and gamma under which the table reproduces the published records: record 5 (n = 0)
// is matched against every row for the epoch, its velocity gives gamma to a few units in the
// last place, and each candidate is checked against all ten records.
std::optional<TConversion> DeriveConversion(std::span<const TCdsRow> rows);

// The include file of records 6 to 180: `header` lines as comments, then one
// "    {time, velocity, error}," line per record.
void WriteRecords(std::ostream& out, std::span<const std::string> header, std::span<const TRecord> records);

// Records 6 to 180 of a converted table of RecordCount records.
std::span<const TRecord> MiddleRecords(std::span<const TRecord> records);

// Exact decimal text of value / 10^decimals ("-9.39908" for -939908, 5).
std::string ScaledDecimal(std::int64_t value, int decimals);

} // namespace rvfit::hd85512b
