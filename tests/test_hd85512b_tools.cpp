// tools/hd85512b: reading the HARPS table, the conversion that reproduces the published records,
// the derivation of epoch and systemic velocity, and the seeded stand-in for records 6 to 180.

#include "hd85512b_commands.h"
#include "hd85512b_simulation.h"
#include "hd85512b_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using namespace rvfit::hd85512b;
using testing::HasSubstr;

namespace {

const std::string Fixture = RVFIT_TEST_DATA_DIR "/hd85512b_cds_sample.dat";
const std::string CommittedRecords = RVFIT_TEST_DATA_DIR "/../../catalogue/datasets/hd85512b_records_6_180.inc";

std::vector<TCdsRow> ReadTable(const std::string& path, std::string_view star = {})
{
    std::ifstream in(path);
    TParseResult result = ParseCdsTable(in, star);
    EXPECT_EQ(result.Error, "") << path;
    return result.Rows;
}

TParseResult ParseText(const std::string& text, std::string_view star = {})
{
    std::istringstream in(text);
    return ParseCdsTable(in, star);
}

struct TRun {
    int ExitCode;
    std::string Out;
    std::string Err;
};

TRun RunCommand(int (*command)(std::span<const std::string_view>, std::ostream&, std::ostream&),
                std::vector<std::string_view> args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int code = command(args, out, err);
    return {code, out.str(), err.str()};
}

// The record lines of an include file, without its comment header.
std::string RecordLines(const std::string& text)
{
    std::istringstream in(text);
    std::string lines;
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with("//"))
            lines.append(line).append("\n");
    return lines;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The committed records 6 to 180 while they are the generator's stand-in; empty once the real
// table has been imported over them.
std::string CommittedStandIn()
{
    std::string text = ReadFile(CommittedRecords);
    return text.find("SIMULATED, not measured") == std::string::npos ? std::string() : text;
}

} // namespace

namespace rvfit::hd85512b {
void PrintTo(const TRecord& r, std::ostream* out) { *out << '{' << r.Time << ", " << r.Velocity << ", " << r.Error << '}'; }
} // namespace rvfit::hd85512b

TEST(CdsTable, FixtureKeepsTheNamedStarsRowsAsExactDecimals)
{
    const std::vector<TCdsRow> rows = ReadTable(Fixture, "HD85512");
    ASSERT_EQ(rows.size(), 13U);
    EXPECT_EQ(rows.front().BjdNano, 2453000'814510000);
    EXPECT_EQ(rows.front().RvMicroMs, -9399030000);
    EXPECT_EQ(rows.front().SigmaMicroMs, 1200000);
    EXPECT_EQ(ReadTable(Fixture).size(), 16U) << "without a star every row counts";
}

struct TParseCase {
    const char* Name;
    std::string Text;
    std::size_t Rows;
    std::int64_t FirstBjdNano; // when Rows > 0
    const char* Error;         // part of the message, or "" for none
};

class CdsTableLines : public testing::TestWithParam<TParseCase> {};

TEST_P(CdsTableLines, ReadOrRefused)
{
    const TParseCase& c = GetParam();
    const TParseResult result = ParseText(c.Text);
    if (*c.Error) {
        EXPECT_THAT(result.Error, HasSubstr(c.Error));
        return;
    }
    EXPECT_EQ(result.Error, "");
    ASSERT_EQ(result.Rows.size(), c.Rows);
    if (c.Rows > 0) {
        EXPECT_EQ(result.Rows.front().BjdNano, c.FirstBjdNano);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CdsTableLines,
    testing::Values(
        TParseCase{"CommentsAndBlankLines", "# BJD RV sigma\n\n  2453000.81451 -9.39903 0.00120\n", 1,
                   2453000'814510000, ""},
        TParseCase{"LeavesOut2400000", "53000.81451 -9.39903 0.00120\n", 1, 2453000'814510000, ""},
        TParseCase{"LeavesOut2450000", "3000.81451 -9.39903 0.00120\n", 1, 2453000'814510000, ""},
        TParseCase{"FurtherColumnsIgnored", "2453000.81451 -9.39903 0.00120 7.5 0.3\n", 1, 2453000'814510000, ""},
        TParseCase{"NineDecimals", "2453000.814510001 -9.399030001 +0.0012\n", 1, 2453000'814510001, ""},
        TParseCase{"MissingColumn", "2453000.81451 -9.39903 0.00120\n2453001.5 -9.39\n", 0, 0, "line 2:"},
        TParseCase{"TenDecimals", "2453000.8145100001 -9.39903 0.00120\n", 0, 0, "line 1:"},
        TParseCase{"NotANumber", "HD85512 2453000.81451 -9.39903 x\n", 0, 0, "line 1:"},
        TParseCase{"BjdOutOfRange", "1200000.5 -9.39903 0.00120\n", 0, 0, "BJD out of range"},
        TParseCase{"ZeroSigma", "2453000.81451 -9.39903 0.00000\n", 0, 0, "sigma must be positive"}),
    [](const auto& c) { return std::string(c.param.Name); });

TEST(Conversion, FixtureReproducesThePublishedRecordsBitForBit)
{
    const std::vector<TCdsRow> rows = ReadTable(Fixture, "HD85512");
    const std::vector<TRecord> records = ConvertTable(rows, TConversion{});
    ASSERT_EQ(records.size(), 13U);
    const std::vector<TRecord> published = PublishedRecords();
    for (int k = 0; k < PublishedAtEachEnd; ++k) {
        EXPECT_EQ(records[static_cast<std::size_t>(k)], published[static_cast<std::size_t>(k)]) << "record " << k + 1;
        EXPECT_EQ(records[records.size() - 5 + static_cast<std::size_t>(k)],
                  published[static_cast<std::size_t>(PublishedAtEachEnd + k)])
            << "record " << 181 + k;
    }
    EXPECT_TRUE(ReproducesPublished(records));
}

// Rounding n P to double before the subtraction changes the last digits of record 1; the fold
// keeps it exact until the one rounding at the end.
TEST(Conversion, FoldRoundsOnceAtTheEnd)
{
    const double bjd = 2455629.68853; // record 1: 45 periods after the epoch
    EXPECT_EQ(AsPublished(FoldTime(bjd, AssumedEpoch)), 0.338529999926699);
    EXPECT_NE(AsPublished((bjd - AssumedEpoch) - 45 * Period), 0.338529999926699);
    EXPECT_NEAR(FoldTime(AssumedEpoch - 1, AssumedEpoch), Period - 1, 1e-9) << "before the epoch";
}

TEST(Conversion, VelocityAndErrorOfRecordFive)
{
    EXPECT_EQ(AsPublished(VelocityMs(-9.39903, AssumedGammaKms)), 0.941323999999355);
    EXPECT_EQ(AsPublished(ErrorMs(0.0012)), 1.38924439894498);
    EXPECT_EQ(ErrorMs(0.0), 0.7);
}

TEST(Conversion, DerivesTheAssumedEpochAndGammaFromTheFixture)
{
    const auto conversion = DeriveConversion(ReadTable(Fixture, "HD85512"));
    ASSERT_TRUE(conversion.has_value());
    EXPECT_EQ(conversion->Epoch, AssumedEpoch);
    EXPECT_EQ(conversion->GammaKms, AssumedGammaKms);
}

// Another epoch is found as well: nothing about the assumed one is built into the derivation.
TEST(Conversion, DerivesAShiftedEpoch)
{
    std::vector<TCdsRow> rows = ReadTable(Fixture, "HD85512");
    for (TCdsRow& row : rows)
        row.BjdNano += 1'250'000'000; // 1.25 d
    const auto conversion = DeriveConversion(rows);
    ASSERT_TRUE(conversion.has_value());
    EXPECT_EQ(conversion->Epoch, AssumedEpoch + 1.25);
    EXPECT_TRUE(ReproducesPublished(ConvertTable(rows, *conversion)));
}

TEST(Conversion, NoDerivationWhenAPublishedRecordIsMissing)
{
    std::vector<TCdsRow> rows = ReadTable(Fixture, "HD85512");
    rows.erase(rows.begin() + 4); // record 182
    EXPECT_FALSE(DeriveConversion(rows).has_value());
    rows = ReadTable(Fixture, "HD85512");
    rows[3].RvMicroMs += 10'000; // record 181, 0.01 m/s off
    EXPECT_FALSE(DeriveConversion(rows).has_value());
}

// Periastron, apastron and the point of eccentric anomaly 90 degrees, where Kepler's equation
// gives the mean anomaly in closed form.
TEST(Orbit, KeplerVelocityAtKnownAnomalies)
{
    const TOrbit orbit;
    const double e = orbit.Eccentricity;
    const double omega = orbit.PeriastronAngle * std::numbers::pi / 180;
    const double k = orbit.Amplitude;
    const double quarter = orbit.PeriastronTime + orbit.Period * (std::numbers::pi / 2 - e) / (2 * std::numbers::pi);
    const double nuQuarter = 2 * std::atan(std::sqrt((1 + e) / (1 - e)));
    const struct {
        double Time, Expected;
    } cases[] = {
        {orbit.PeriastronTime, k * (1 + e) * std::cos(omega)},
        {orbit.PeriastronTime + orbit.Period, k * (1 + e) * std::cos(omega)},
        {orbit.PeriastronTime - orbit.Period / 2, k * (e - 1) * std::cos(omega)},
        {quarter, k * (std::cos(nuQuarter + omega) + e * std::cos(omega))},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(OrbitVelocity(orbit, c.Time), c.Expected, 1e-12) << "t = " << c.Time;
}

TEST(Random, BoxMullerHasUnitNormalMoments)
{
    TRandom random(DefaultSeed);
    constexpr int Count = 200000;
    double sum = 0;
    double squares = 0;
    int beyondTwo = 0;
    for (int k = 0; k < Count; ++k) {
        const double z = random.Gaussian();
        sum += z;
        squares += z * z;
        beyondTwo += std::fabs(z) > 2;
    }
    EXPECT_NEAR(sum / Count, 0, 0.01);
    EXPECT_NEAR(squares / Count, 1, 0.01);
    EXPECT_NEAR(static_cast<double>(beyondTwo) / Count, 0.0455, 0.002);
}

class StandIn : public testing::TestWithParam<std::uint64_t> {};

// For any seed value: 175 records strictly between records 5 and 181, inside the data set's
// ranges, with its extremes, errors of whole 0.01 m/s sigmas, the published ten unchanged.
TEST_P(StandIn, StaysInsideTheDataSet)
{
    const std::vector<TRecord> all = ConvertTable(SimulateTable(GetParam()), TConversion{});
    ASSERT_EQ(all.size(), static_cast<std::size_t>(RecordCount));
    EXPECT_TRUE(ReproducesPublished(all));
    const auto middle = MiddleRecords(all);
    ASSERT_EQ(middle.size(), 175U);
    EXPECT_GT(middle.front().Time, 0.814509999938309);
    EXPECT_LT(middle.back().Time, 57.2438300001435);
    EXPECT_TRUE(std::ranges::adjacent_find(middle, std::greater_equal<>{}, &TRecord::Time) == middle.end());
    const auto [low, high] = std::ranges::minmax(middle, {}, &TRecord::Velocity);
    EXPECT_EQ(low.Velocity, -2.73867600000166);
    EXPECT_EQ(high.Velocity, 3.76132399999918);
    const auto [small, large] = std::ranges::minmax(middle, {}, &TRecord::Error);
    EXPECT_EQ(small.Error, 0.750266619276108);
    EXPECT_LE(large.Error, 1.38924439894498);
    for (const TRecord& r : middle) {
        const double sigmaCenti = std::sqrt(r.Error * r.Error - JitterSquared) * 100;
        EXPECT_NEAR(sigmaCenti, std::round(sigmaCenti), 1e-6) << "t = " << r.Time;
        EXPECT_EQ(r.Error, AsPublished(ErrorMs(std::round(sigmaCenti) / 1e5)));
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, StandIn, testing::Values(DefaultSeed, 1U, 2U, 3U));

TEST(StandIn, CommittedFileIsTheGeneratorsOutput)
{
    const std::string committed = CommittedStandIn();
    if (committed.empty())
        GTEST_SKIP() << "records 6 to 180 are imported";
    const TRun run = RunCommand(RunSimulate, {"--seed", "85512"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out, committed);
    EXPECT_EQ(RunCommand(RunSimulate, {}).Out, run.Out) << "85512 is the default seed";
    EXPECT_NE(RecordLines(RunCommand(RunSimulate, {"--seed", "1"}).Out), RecordLines(run.Out));
}

// The simulated table goes through the importer to the same records, with the epoch and the
// systemic velocity derived from it.
TEST(Importer, SimulatedTableGivesTheSameRecords)
{
    const TRun table = RunCommand(RunSimulate, {"--cds"});
    ASSERT_EQ(table.ExitCode, 0);
    const std::string path = testing::TempDir() + "hd85512b_simulated.dat";
    std::ofstream(path) << table.Out;

    const TRun imported = RunCommand(RunImport, {path});
    ASSERT_EQ(imported.ExitCode, 0) << imported.Err;
    EXPECT_EQ(RecordLines(imported.Out), RecordLines(RunCommand(RunSimulate, {}).Out));
    EXPECT_THAT(imported.Out, HasSubstr("Folded from BJD 2453000 with P = 58.43 d; systemic velocity -9.399971324 km/s"));

    const TRun all = RunCommand(RunImport, {"--all", "--epoch", "2453000", "--gamma", "-9.399971324", path});
    EXPECT_EQ(all.ExitCode, 0) << all.Err;
    EXPECT_EQ(std::ranges::count(RecordLines(all.Out), '\n'), RecordCount);
}

TEST(Importer, RefusesWhatItCannotUse)
{
    const struct {
        std::vector<std::string_view> Args;
        int ExitCode;
        const char* Message;
    } cases[] = {
        {{}, 2, "usage:"},
        {{"--epoch", "2453000", Fixture}, 2, "usage:"},
        {{"--bogus", Fixture}, 2, "usage:"},
        {{"/nonexistent/table.dat"}, 2, "cannot read"},
        {{"--star", "HD85512", Fixture}, 1, "has 13 measurements, the data set 185"},
        {{"--star", "HD20794", Fixture}, 1, "no epoch and systemic velocity"},
    };
    for (const auto& c : cases) {
        const TRun run = RunCommand(RunImport, c.Args);
        EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Message;
        EXPECT_THAT(run.Err, HasSubstr(c.Message));
    }
}
