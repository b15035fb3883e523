// rvfit-curve's contract: what it prints for good input, and one line on stderr with exit code 2
// and nothing on stdout for bad input.

#include "curve_tool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace rvfit;
using testing::HasSubstr;

namespace {

struct TRun {
    int ExitCode;
    std::string Out;
    std::string Err;
};

TRun RunTool(std::vector<std::string_view> args, std::string_view separator = ",")
{
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunCurveTool(args, separator, out, err);
    return {code, out.str(), err.str()};
}

} // namespace

TEST(CurveTool, SuggestionOfKeplerFive)
{
    const TRun run = RunTool({"--suggest", "pidKepler5b"});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Out, "Edit1=0,000\nEdit2=0,0\nEdit3=3,546\nEdit4=2,120\nEdit5=227,29\nEdit6=0,0507\n"
                       "Edit7=36,47\nTimeShift=-445804\nCurvePointCount=920\nFitSum=36.465327195551254\n");
    EXPECT_EQ(run.Err, "");
}

TEST(CurveTool, NoDataHasBlankScoreAndZeroSum)
{
    const TRun run = RunTool({"pidNone", "4000", "1000", "0", "0", "0"}, ".");
    EXPECT_THAT(run.Out, HasSubstr("Edit5=103.26\nEdit6=0.0549\nEdit7=           \n"));
    EXPECT_THAT(run.Out, HasSubstr("TimeShift=-345600\nCurvePointCount=1037\nFitSum=0\n"));
}

TEST(CurveTool, PointsFollowTheSummary)
{
    const TRun run = RunTool({"--points", "pidNone", "4000", "1000", "0", "0", "0"});
    EXPECT_THAT(run.Out, HasSubstr("FitSum=0\nCurvePoints\n-558 185\n"));
    EXPECT_TRUE(run.Out.ends_with("\n1120 185\n"));
    EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\n'), 11 + 1037);
}

struct TBadInput {
    const char* Name;
    std::vector<std::string_view> Args;
    const char* Mentions;
};

class CurveToolBadInput : public testing::TestWithParam<TBadInput> {};

TEST_P(CurveToolBadInput, OneLineOnStderrNothingOnStdoutExitTwo)
{
    const TRun run = RunTool(GetParam().Args);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_THAT(run.Err, HasSubstr(GetParam().Mentions));
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CurveToolBadInput,
    testing::Values(
        TBadInput{"UnknownPlanet", {"pidPluto", "4000", "1000", "0", "0", "0"}, "PLANET: unknown planet 'pidPluto'"},
        TBadInput{"NotAnInteger", {"pidNone", "4000.5", "1000", "0", "0", "0"}, "PERIOD: '4000.5' is not an integer from 100 to 120000"},
        TBadInput{"BelowItsRange", {"pidNone", "4000", "99", "0", "0", "0"}, "MASS: '99' is not an integer from 100 to 15000"},
        TBadInput{"AboveItsRange", {"pidNone", "4000", "1000", "951", "0", "0"}, "ECCENTRICITY: '951' is not an integer from 0 to 950"},
        TBadInput{"AngleRange", {"pidNone", "4000", "1000", "0", "3601", "0"}, "ANGLE: '3601' is not an integer from 0 to 3600"},
        TBadInput{"HugeNumber", {"pidNone", "4000", "1000", "0", "0", "99999999999999999999"}, "OFFSET: '99999999999999999999' is not an integer from -900000 to 600000"},
        TBadInput{"Empty", {"pidNone", "4000", "1000", "0", "0", ""}, "OFFSET: '' is not an integer"},
        TBadInput{"Missing", {"pidNone", "4000"}, "missing arguments"},
        TBadInput{"Extra", {"--suggest", "pidNone", "1"}, "too many arguments"},
        TBadInput{"NothingAtAll", {}, "missing arguments"},
        TBadInput{"UnknownOption", {"--colour", "pidNone"}, "unknown option '--colour'"},
        TBadInput{"CsvWithoutFile", {"--suggest", "pidKepler5b", "--csv"}, "--csv: missing FILE"},
        TBadInput{"CsvWithEmptyFile", {"--csv", "", "--suggest", "pidKepler5b"}, "--csv: missing FILE"},
        TBadInput{"CsvWithBadPlanet", {"--csv", "x.csv", "--suggest", "pidPluto"}, "PLANET: unknown planet"}),
    [](const auto& c) { return std::string(c.param.Name); });

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace

// --csv writes the analysis table and changes nothing the tool prints.
TEST(CurveToolCsv, WritesTheTableAndPrintsTheSameLines)
{
    const std::string path = testing::TempDir() + "rvfit_curve_tool.csv";
    const TRun plain = RunTool({"--points", "pidGliese581c", "12932", "5030", "160", "2670", "-962"});
    const TRun withCsv = RunTool({"--points", "--csv", path, "pidGliese581c", "12932", "5030", "160", "2670", "-962"});
    EXPECT_EQ(withCsv.ExitCode, 0);
    EXPECT_EQ(withCsv.Out, plain.Out);
    EXPECT_EQ(withCsv.Err, "");
    const std::string csv = ReadFile(path);
    EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBFName;Wert\r\nPlanet;Gliese 581 c\r\n")) << csv.substr(0, 40);
    EXPECT_THAT(csv, HasSubstr("\r\nχ² des Hauptfensters (Summe der Abweichungsquadrate);"));
    // summary, N, chi-squared, repeats, star; per parameter its result and three ranges; header, 49 measurements
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 11 + 7 + 20 + 1 + 49);
}

TEST(CurveToolCsv, WorksWithSuggest)
{
    const std::string path = testing::TempDir() + "rvfit_curve_tool_suggest.csv";
    const TRun run = RunTool({"--suggest", "pidKepler5b", "--csv", path});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_THAT(run.Out, HasSubstr("Edit7=36,47\n"));
    EXPECT_THAT(ReadFile(path), HasSubstr("\r\nχ² des Hauptfensters (Summe der Abweichungsquadrate);36,47\r\n"));
}

TEST(CurveToolCsv, UnwritableFileIsOneLineOnStderrAndExitOne)
{
    const TRun run = RunTool({"--csv", "/nonexistent-rvfit-folder/table.csv", "--suggest", "pidKepler5b"});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_THAT(run.Err, HasSubstr("rvfit-curve: /nonexistent-rvfit-folder/table.csv: "));
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
}

namespace {

// The lines after FitSum, split into name and value.
std::vector<std::pair<std::string, std::string>> LinesAfterFitSum(const std::string& out)
{
    std::vector<std::pair<std::string, std::string>> lines;
    std::istringstream in(out);
    bool after = false;
    for (std::string line; std::getline(in, line);) {
        const std::size_t equals = line.find('=');
        const std::string name = line.substr(0, equals);
        if (after)
            lines.emplace_back(name, equals == std::string::npos ? "" : line.substr(equals + 1));
        after = after || name == "FitSum";
    }
    return lines;
}

// A number with a full stop and at least six significant digits, or '-' where allowed.
bool IsFullNumber(const std::string& text)
{
    std::size_t digits = 0;
    bool leading = true;
    for (char c : text.substr(0, text.find_first_of("eE"))) {
        if (c >= '1' && c <= '9')
            leading = false;
        if (c >= '0' && c <= '9' && !leading)
            ++digits;
    }
    return text.find(',') == std::string::npos && digits >= 6;
}

} // namespace

// Proxima Centauri b's suggestion: its eccentricity's ranges reach e = 0, the scroll bar's end; the
// period, held in every refit, has no refitted bounds.
TEST(CurveToolValleys, PrintsTheValleyLinesInOrderWithFullStopsAndDashes)
{
    const TRun run = RunTool({"--valleys", "--suggest", "pidProximaCenb"}, ",");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_THAT(run.Out, HasSubstr("Edit3=11,186\n")) << "the readouts keep the program's separator";
    const auto lines = LinesAfterFitSum(run.Out);
    const std::vector<std::string> names = {"Chi2Exact",     "Chi2Best",    "Measurements",
                                            "ReducedChi2",   "Valley.Period", "Valley.Mass",
                                            "Valley.Eccentricity", "Valley.Angle", "Valley.Offset"};
    ASSERT_EQ(lines.size(), names.size()) << run.Out;
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(lines[i].first, names[i]);
    EXPECT_EQ(lines[2].second, "52");
    for (const std::size_t i : {0u, 1u, 3u}) // the chi-squared sums and their ratio
        ASSERT_TRUE(IsFullNumber(lines[i].second)) << lines[i].second;
    EXPECT_LE(std::stod(lines[1].second), std::stod(lines[0].second));
    EXPECT_NEAR(std::stod(lines[3].second), std::stod(lines[1].second) / (52 - 4), 1e-12 * std::stod(lines[3].second));
    for (std::size_t i = 4; i < lines.size(); ++i) {
        std::istringstream fields(lines[i].second);
        std::vector<std::string> bounds{std::istream_iterator<std::string>(fields), {}};
        ASSERT_EQ(bounds.size(), 4u) << lines[i].first << "=" << lines[i].second;
        for (const std::string& bound : bounds)
            EXPECT_TRUE(bound == "-" || IsFullNumber(bound)) << lines[i].first << ": " << bound;
        for (std::size_t j = 0; j < 4; j += 2) {
            if (bounds[j] != "-" && bounds[j + 1] != "-" && lines[i].first != "Valley.Angle") {
                EXPECT_LT(std::stod(bounds[j]), std::stod(bounds[j + 1])) << lines[i].first;
            }
        }
    }
    EXPECT_THAT(lines[6].second, testing::StartsWith("- ")) << "e = 0 lies within the held range";
    EXPECT_THAT(lines[4].second, testing::EndsWith(" - -")) << "no refitted period";
    EXPECT_EQ(run.Err, "");
}

// The period in days, the mass in the bar's unit, the offset in days: each bound lies near the
// position the tool was given (within the scroll bar's range, in the printed unit).
TEST(CurveToolValleys, RangesAreInTheBarsUnits)
{
    const TRun run = RunTool({"--valleys", "pidKepler5b", "3546", "2120", "0", "0", "-139430"}, ".");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const auto lines = LinesAfterFitSum(run.Out);
    ASSERT_EQ(lines.size(), 9u);
    const auto held = [&](std::size_t i) {
        std::istringstream fields(lines[i].second);
        std::string low, high;
        fields >> low >> high;
        return std::pair{std::stod(low), std::stod(high)};
    };
    EXPECT_LT(held(4).first, 3.546);
    EXPECT_GT(held(4).second, 3.546);
    EXPECT_LT(held(5).first, 2.120);
    EXPECT_GT(held(5).second, 2.120);
    // The offset bar counts seconds: -139430 s is -1.6138 days.
    EXPECT_LT(held(8).first, -139430 / 86400.0);
    EXPECT_GT(held(8).second, -139430 / 86400.0);
}

TEST(CurveTool, HelpGoesToStdoutWithEveryOptionAndExitsZero)
{
    const TRun run = RunTool({"--help"});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Err, "");
    for (const char* option : {"--suggest", "--points", "--valleys", "--png", "--csv", "--help", "PLANET", "PERIOD",
                               "MASS", "ECCENTRICITY", "ANGLE", "OFFSET"})
        EXPECT_THAT(run.Out, HasSubstr(option));
    EXPECT_THAT(run.Out, testing::StartsWith("usage: rvfit-curve"));
}
