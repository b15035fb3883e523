// What a user takes away from the program, pinned byte for byte: the hand-in PNG, the class
// table's CSV, the comparison with research and the fit's code and link. The program is driven
// only as a view drives it (clicks, typed text, requests taken, time stepped), so that the
// fixtures hold whatever becomes of the core's insides; the browser edition checks the same files
// (web/tests/page_fixtures.test.mjs).
//
// By default the test only compares. With RVFIT_WRITE_PAGE_FIXTURES=1 it writes the files instead:
// after a change that is meant to alter them, and then the difference is read before committing.

#include "analysis_layout.h"
#include "program_core.h"
#include "support/program_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

using namespace rvfit;
using rvfit::testsupport::StepUntilIdle;

namespace {

const std::filesystem::path FixtureDir = RVFIT_FIXTURE_DIR;
constexpr TLocalTime SavedAt{2026, 12, 17, 15, 30};
constexpr const char* PageAddress = "https://schule.example/rvfit/index.html";

bool Writing()
{
    const char* write = std::getenv("RVFIT_WRITE_PAGE_FIXTURES");
    return write != nullptr && std::string_view(write) == "1";
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Compares `made` with the fixture `name`, or writes it there. Binary files are compared without
// printing them: a PNG's bytes in a failure message help nobody.
template <typename TBytes>
void ExpectFixture(const std::string& name, const TBytes& made)
{
    const std::filesystem::path path = FixtureDir / name;
    const std::string bytes(made.begin(), made.end());
    if (Writing()) {
        std::filesystem::create_directories(FixtureDir);
        std::ofstream(path, std::ios::binary) << bytes;
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing (RVFIT_WRITE_PAGE_FIXTURES=1 writes it)";
    const std::string pinned = ReadFile(path);
    if constexpr (std::is_same_v<TBytes, std::string>)
        EXPECT_EQ(bytes, pinned) << name;
    else
        EXPECT_TRUE(bytes == pinned) << name << ": " << bytes.size() << " bytes made, " << pinned.size() << " pinned";
}

// A program as a view starts it, past the introduction, on fake clocks.
std::unique_ptr<TProgramCore> StartedProgram()
{
    auto program = std::make_unique<TProgramCore>(",", [slice = 0.0]() mutable { return slice++; });
    program->SetLocalClock([] { return SavedAt; });
    program->Run(&TFormCore::FormCreate);
    program->Click("Button12"); // "zum Programm"
    return program;
}


// The one request of kind T made since the view last asked.
template <typename T>
T OnlyRequest(TProgramCore& program)
{
    std::vector<TViewRequest> requests = program.TakeViewRequests();
    EXPECT_EQ(requests.size(), 1u);
    for (TViewRequest& request : requests)
        if (auto* asked = std::get_if<T>(&request))
            return std::move(*asked);
    ADD_FAILURE() << "no request of the kind expected";
    return {};
}

std::vector<std::uint8_t> OnlySavedBytes(TProgramCore& program)
{
    const TSaveFilesRequest save = OnlyRequest<TSaveFilesRequest>(program);
    EXPECT_EQ(save.Files.size(), 1u);
    return save.Files.empty() ? std::vector<std::uint8_t>{} : save.Files[0].Bytes;
}

// A fit as a pupil makes it: a planet's radio button, "!!" where wanted, the suggestion where
// wanted, then "Auswertung" with its valleys computed.
struct TFitCase {
    const char* Name; // the fixtures' stem
    const char* Radio;
    bool Unlock;     // "!!" first, for a planet that keeps the suggestion locked
    bool Suggestion; // "Vorschlag für Kurvenanpassung"
};

// An unchanged start, an eccentric orbit unlocked with "!!", and an Earth-like planet whose
// suggestion is open anyway: different parameters, masses and periods.
constexpr TFitCase Fits[] = {
    {"kepler5b-start", "RadioButton1", false, false},
    {"hatp2b-suggestion", "RadioButton7", true, true},
    {"proximacenb-suggestion", "RadioButton10", false, true},
};

std::unique_ptr<TProgramCore> ProgramWithFit(const TFitCase& fit)
{
    auto program = StartedProgram();
    EXPECT_TRUE(program->Click(fit.Radio));
    if (fit.Unlock)
        program->Click("Button14");
    if (fit.Suggestion)
        program->Click("Button7");
    program->Click("Button15"); // "Auswertung"
    program->FinishValleys();
    return program;
}

// The hand-ins, each a fit with a name; the class table opens them all at once.
struct THandInCase {
    const char* File;
    const TFitCase* Fit;
    const char* PupilName;
};

constexpr THandInCase HandIns[] = {
    {"hand-in-anna.png", &Fits[1], "Anna Beispiel"},
    {"hand-in-ben.png", &Fits[0], "Ben Müller"},
    {"hand-in-zoe.png", &Fits[1], "Zoë Groß-Öztürk"},
};

// The pupil types the name and clicks "Ergebnis speichern": the bytes the view is asked to save.
std::vector<std::uint8_t> SavedHandIn(const THandInCase& handIn)
{
    const auto program = ProgramWithFit(*handIn.Fit);
    program->AnalysisFieldText("PupilNameField", handIn.PupilName);
    EXPECT_EQ(program->AnalysisClick("SaveHandInButton"), TAnalysisAction::Command);
    return OnlySavedBytes(*program);
}

// A case's name for GoogleTest: its fixture's stem with letters, digits and underscores only.
std::string CaseName(std::string_view stem)
{
    std::string name(stem.substr(0, stem.find('.')));
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

} // namespace

class HandInFixture : public testing::TestWithParam<THandInCase> {};

TEST_P(HandInFixture, IsTheSavedPng)
{
    ExpectFixture(GetParam().File, SavedHandIn(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Pupils, HandInFixture, testing::ValuesIn(HandIns),
                         [](const testing::TestParamInfo<THandInCase>& handIn) { return CaseName(handIn.param.File); });

// Opened from the pinned hand-ins, so that only the table's own making is tested here (while
// writing, from hand-ins made anew: this test may run before theirs).
TEST(ClassTableFixture, IsTheSavedCsv)
{
    std::vector<TSavedFile> files;
    for (const THandInCase& handIn : HandIns) {
        if (Writing()) {
            files.push_back({handIn.File, SavedHandIn(handIn)});
            continue;
        }
        const std::string bytes = ReadFile(FixtureDir / handIn.File);
        ASSERT_FALSE(bytes.empty()) << handIn.File << " is missing (RVFIT_WRITE_PAGE_FIXTURES=1 writes it)";
        files.push_back({handIn.File, {bytes.begin(), bytes.end()}});
    }
    const auto program = StartedProgram();
    program->OpenFiles(files);
    StepUntilIdle(*program);
    program->TakeViewRequests();
    EXPECT_EQ(program->AnalysisClick("SaveClassTableButton"), TAnalysisAction::Command);
    ExpectFixture("class-table.csv", OnlySavedBytes(*program));
}

class FitFixture : public testing::TestWithParam<TFitCase> {};

// The comparison once the valleys are done, and "Link kopieren" without and with a web address.
TEST_P(FitFixture, ResearchTextCodeAndLink)
{
    const TFitCase& fit = GetParam();
    const auto program = ProgramWithFit(fit);
    program->AnalysisClick("Tab2");
    EXPECT_EQ(program->AnalysisClick("ResearchButton"), TAnalysisAction::OpenPage);
    program->FinishValleys();
    const std::string stem = fit.Name;
    ExpectFixture("research-" + stem + ".txt", program->AnalysisText(*FindAnalysisPart("ResearchText")));

    program->TakeViewRequests();
    program->AnalysisClick("CopyFitButton");
    ExpectFixture("fit-" + stem + ".code.txt", OnlyRequest<TCopyTextRequest>(*program).Text);
    program->SetPageAddress(PageAddress);
    program->AnalysisClick("CopyFitButton");
    ExpectFixture("fit-" + stem + ".link.txt", OnlyRequest<TCopyTextRequest>(*program).Text);
}

INSTANTIATE_TEST_SUITE_P(Planets, FitFixture, testing::ValuesIn(Fits),
                         [](const testing::TestParamInfo<TFitCase>& fit) { return CaseName(fit.param.Name); });
