// "Abgabe": the hand-in PNG carries the fit's code, the name and the date in text chunks and
// reopens the fit for every planet choice; bad files are named with a German reason; file names
// never make a path; names that look like formulas stay text in the class table's CSV; and
// rvfit-curve --hand-ins writes that table.

#include "catalogue.h"
#include "csv_export.h"
#include "curve_tool.h"
#include "hand_in.h"
#include "hand_in_tool.h"
#include "png_text.h"
#include "hand_in_page.h"
#include "program_core.h"
#include "support/program_steps.h"
#include "raster.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace rvfit;
using rvfit::testsupport::StepUntilIdle;
using testing::HasSubstr;

namespace {

constexpr THandInTime Saved{2026, 12, 17, 15, 30};

std::unique_ptr<TProgramCore> ProgramShowing(TPlanetId planet)
{
    auto program = std::make_unique<TProgramCore>(",", [] { return 0.0; });
    program->Run(&TFormCore::FormCreate);
    TFitText fit;
    fit.Planet = planet;
    fit.Positions = FitSuggestions(planet).Positions();
    fit.AnalysisOpen = true;
    program->OpenFit(fit);
    program->FinishValleys();
    return program;
}

// What a hand-in of the program's fit prints.
THandInSheet SheetOf(const TProgramCore& program)
{
    return {program.MainWindowCore(), program.Fit(), program.Analysis(), program.AnalysisSettled()};
}

std::vector<std::uint8_t> HandInOf(TPlanetId planet, std::string_view name)
{
    return HandInPng(SheetOf(*ProgramShowing(planet)), name, Saved);
}

// One file opened on the program as a dropped file is, and what it was read as.
std::variant<THandIn, std::string> OpenHandIn(TProgramCore& program, std::string_view name,
                                              const std::vector<std::uint8_t>& bytes)
{
    const std::vector<TSavedFile> files = {{std::string(name), bytes}};
    program.OpenFiles(files);
    auto read = ReadHandIn(name, bytes);
    if (auto* handIn = std::get_if<THandIn>(&read))
        handIn->Fit.AnalysisOpen = true; // a hand-in opens with "Auswertung"
    return read;
}

std::uint32_t BigEndianAt(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

// One hand-in shared by the tests that only read it (drawing one takes a few hundred ms).
const std::vector<std::uint8_t>& Kepler5HandIn()
{
    static const std::vector<std::uint8_t> bytes = HandInOf(pidKepler5b, "Jonas Müller");
    return bytes;
}

} // namespace

// --- PNG text chunks ------------------------------------------------------------------------------

TEST(PngText, CrcIsTheFormatsOwn)
{
    // The CRC of an IEND chunk's type, as every PNG file ends with it.
    const std::string iend = "IEND";
    EXPECT_EQ(PngCrc({reinterpret_cast<const std::uint8_t*>(iend.data()), iend.size()}), 0xAE426082u);
}

TEST(PngText, TextsGoBeforeTheEndAndComeBack)
{
    const TRaster picture(3, 2, clBlue);
    const std::vector<std::uint8_t> png = EncodePng(picture);
    const std::vector<TPngText> texts = {{"rvfit-code", "1E2-ACW", false}, {"Author", "Zoë Groß-Öztürk", true}};
    const std::vector<std::uint8_t> withTexts = AddPngTexts(png, texts);
    const TPngTexts read = ReadPngTexts(withTexts);
    EXPECT_EQ(read.Problem, TPngProblem::None);
    EXPECT_EQ(read.Texts, texts);
    EXPECT_TRUE(std::equal(png.end() - 12, png.end(), withTexts.end() - 12)) << "IEND stays last";
    EXPECT_TRUE(ReadPngTexts(png).Texts.empty());
}

// --- The hand-in over every planet choice --------------------------------------------------------

class HandInRoundTrip : public testing::TestWithParam<TPlanetId> {};

TEST_P(HandInRoundTrip, TheFileReopensTheFitWithNameAndDate)
{
    const auto program = ProgramShowing(GetParam());
    ASSERT_TRUE(program->AnalysisSettled());
    const std::vector<std::uint8_t> png = HandInPng(SheetOf(*program), "  Zoë Groß-Öztürk\n", Saved);
    ASSERT_FALSE(png.empty());
    EXPECT_EQ(BigEndianAt(png, 16), static_cast<std::uint32_t>(HandInWidth));
    EXPECT_EQ(BigEndianAt(png, 20), static_cast<std::uint32_t>(HandInHeight));

    // Opened in a fresh program, the fit and the readouts are the pupil's.
    auto reopened = std::make_unique<TProgramCore>(",", [] { return 0.0; });
    reopened->Run(&TFormCore::FormCreate);
    const auto read = OpenHandIn(*reopened, "abgabe.png", png);
    ASSERT_TRUE(std::holds_alternative<THandIn>(read)) << std::get<std::string>(read);
    const THandIn& handIn = std::get<THandIn>(read);
    EXPECT_EQ(handIn.PupilName, "Zoë Groß-Öztürk");
    EXPECT_EQ(handIn.DateTime, "2026-12-17T15:30");
    EXPECT_EQ(handIn.Fit, program->Fit());
    EXPECT_EQ(reopened->Fit(), program->Fit());
    for (const auto edit : {&TFormState::Edit1, &TFormState::Edit2, &TFormState::Edit3, &TFormState::Edit4,
                            &TFormState::Edit5, &TFormState::Edit6, &TFormState::Edit7})
        EXPECT_EQ(reopened->State().*edit, program->State().*edit);
}

INSTANTIATE_TEST_SUITE_P(AllChoices, HandInRoundTrip, testing::ValuesIn(AllPlanetIds),
                         [](const testing::TestParamInfo<TPlanetId>& param) { return std::string(PlanetIdName(param.param)); });

TEST(HandIn, SavingWaitsForTheValleys)
{
    auto program = std::make_unique<TProgramCore>(",", [] { return 0.0; });
    program->Run(&TFormCore::FormCreate);
    TFitText fit;
    fit.Planet = pidHD80606b;
    fit.Positions = FitSuggestions(fit.Planet).Positions();
    program->OpenFit(fit);
    EXPECT_FALSE(program->AnalysisSettled()) << "Auswertung closed";
    program->Click("Button15");
    EXPECT_FALSE(program->AnalysisSettled()) << "valleys pending";
    EXPECT_TRUE(HandInPng(SheetOf(*program), "Jonas", Saved).empty());
    program->FinishValleys();
    EXPECT_TRUE(program->AnalysisSettled());
    EXPECT_FALSE(HandInPng(SheetOf(*program), "Jonas", Saved).empty());
}

// --- Bad files ------------------------------------------------------------------------------------

namespace {

struct TBadFile {
    const char* Name;
    std::vector<std::uint8_t> (*Make)();
    const char* Message;
};

std::vector<std::uint8_t> Empty() { return {}; }
std::vector<std::uint8_t> NotPng()
{
    const std::string text = "Name;Wert\r\nPlanet;Kepler-5 b\r\n";
    return {text.begin(), text.end()};
}
std::vector<std::uint8_t> ForeignPng() { return EncodePng(TRaster(40, 30, clDiagramGrey)); }
std::vector<std::uint8_t> Cut()
{
    const auto& whole = Kepler5HandIn();
    return {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)};
}
std::vector<std::uint8_t> CutInTheSignature() { return {0x89, 'P', 'N'}; }
std::vector<std::uint8_t> FlippedByte()
{
    std::vector<std::uint8_t> bytes = Kepler5HandIn();
    bytes[bytes.size() / 3] ^= 0x10;
    return bytes;
}
// The code's chunk rewritten with a changed symbol and a correct CRC, as an image editor would.
std::vector<std::uint8_t> EditedCode()
{
    const auto read = std::get<THandIn>(ReadHandIn("x", Kepler5HandIn()));
    std::string code = FitCode(read.Fit);
    code[5] = code[5] == 'Z' ? 'Y' : 'Z';
    const std::vector<TPngText> texts = {{HandInCodeKeyword, code, false}, {HandInNameKeyword, "Jonas", true}};
    return AddPngTexts(ForeignPng(), texts);
}

// A hand-in with a film's worth of bytes after it, as a view reads a file picked by mistake.
std::vector<std::uint8_t> TooLarge()
{
    std::vector<std::uint8_t> bytes = Kepler5HandIn();
    bytes.resize(HandInFileLimit + 1);
    return bytes;
}

class BadHandIn : public testing::TestWithParam<TBadFile> {};

} // namespace

TEST_P(BadHandIn, IsNamedWithItsReasonAndChangesNothing)
{
    auto program = std::make_unique<TProgramCore>(",", [] { return 0.0; });
    program->Run(&TFormCore::FormCreate);
    program->Click("Button12");
    program->Click("RadioButton3");
    const TFitText before = program->Fit();
    const auto read = OpenHandIn(*program, "Abgabe Jonas.png", GetParam().Make());
    ASSERT_TRUE(std::holds_alternative<std::string>(read));
    EXPECT_THAT(std::get<std::string>(read), testing::StartsWith(GetParam().Message));
    EXPECT_EQ(program->PartText("HandInStatus"), std::get<std::string>(read)) << "named on \"Abgabe\"";
    TFitText after = program->Fit();
    after.AnalysisOpen = before.AnalysisOpen; // opened to show the message
    after.Page = before.Page;
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadHandIn,
    testing::Values(
        TBadFile{"Empty", Empty, "Die Datei „Abgabe Jonas.png“ ist leer."},
        TBadFile{"NotPng", NotPng, "Die Datei „Abgabe Jonas.png“ ist kein PNG-Bild und damit keine Abgabe aus rvfit."},
        TBadFile{"ForeignPng", ForeignPng,
                 "Die Datei „Abgabe Jonas.png“ ist ein Bild, aber keine Abgabe aus rvfit: Es enthält keinen Code einer "
                 "Anpassung."},
        TBadFile{"Cut", Cut,
                 "Die Datei „Abgabe Jonas.png“ ist unvollständig (abgeschnitten). Bitte die Abgabe noch einmal "
                 "hochladen lassen."},
        TBadFile{"CutInTheSignature", CutInTheSignature, "Die Datei „Abgabe Jonas.png“ ist unvollständig"},
        TBadFile{"FlippedByte", FlippedByte, "Die Datei „Abgabe Jonas.png“ ist beschädigt: Sie ist kein gültiges PNG-Bild mehr."},
        TBadFile{"EditedCode", EditedCode,
                 "Die Datei „Abgabe Jonas.png“ wurde verändert: Der Code darin stimmt nicht mehr. "},
        TBadFile{"TooLarge", TooLarge, "Die Datei „Abgabe Jonas.png“ ist zu groß für eine Abgabe aus rvfit."}),
    [](const testing::TestParamInfo<TBadFile>& param) { return std::string(param.param.Name); });

// --- File names -----------------------------------------------------------------------------------

namespace {

struct TFileNameCase {
    const char* Label;
    const char* Typed;
    TPlanetId Planet;
    const char* Expected;
};

class HandInFileNames : public testing::TestWithParam<TFileNameCase> {};

} // namespace

TEST_P(HandInFileNames, AreSafeEverywhere)
{
    const std::string name = HandInFileName(GetParam().Typed, GetParam().Planet, Saved);
    EXPECT_EQ(name, GetParam().Expected);
    EXPECT_LE(name.size(), HandInFileNameLimit);
    EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
    }));
    EXPECT_EQ(std::count(name.begin(), name.end(), '.'), 1) << "only the extension's dot";
    EXPECT_EQ(std::filesystem::path(name).filename().string(), name);
}

INSTANTIATE_TEST_SUITE_P(
    Names, HandInFileNames,
    testing::Values(
        TFileNameCase{"Umlauts", "Müller, Jonas", pidHD80606b, "rvfit-Abgabe_Mueller-Jonas_HD80606b_2026-12-17T1530.png"},
        TFileNameCase{"CapitalUmlautsAndSharpS", "Änne Ölß Über", pidKepler5b,
                      "rvfit-Abgabe_Aenne-Oelss-Ueber_Kepler-5b_2026-12-17T1530.png"},
        TFileNameCase{"OtherAccents", "Zoë Łukasz François Ørsted", pidCorot9b,
                      "rvfit-Abgabe_Zoe-Lukasz-Francois-Orsted_CoRoT-9b_2026-12-17T1530.png"},
        TFileNameCase{"PathClimbing", "../../etc/passwd", pidXO3b, "rvfit-Abgabe_etc-passwd_XO-3b_2026-12-17T1530.png"},
        TFileNameCase{"WindowsPath", "C:\\Users\\x.png", pidXO3b, "rvfit-Abgabe_C-Users-x-png_XO-3b_2026-12-17T1530.png"},
        TFileNameCase{"OnlyDots", " . .. ", pidNone, "rvfit-Abgabe_ohne-Name_keineDaten_2026-12-17T1530.png"},
        // Names without a Latin form keep apart by a hash of the name (FNV-1a, its low 24 bits).
        TFileNameCase{"NoLatinLetters", "李雷", pidGliese581c, "rvfit-Abgabe_Name-eb561f_Gliese581c_2026-12-17T1530.png"},
        TFileNameCase{"OtherNoLatinLetters", "韩梅梅", pidGliese581c, "rvfit-Abgabe_Name-cba682_Gliese581c_2026-12-17T1530.png"},
        TFileNameCase{"Cyrillic", "Иван Щукин", pidXO3b, "rvfit-Abgabe_Ivan-Shchukin_XO-3b_2026-12-17T1530.png"},
        TFileNameCase{"Greek", "Νίκος Χατζής", pidXO3b, "rvfit-Abgabe_Nikos-Chatzis_XO-3b_2026-12-17T1530.png"},
        TFileNameCase{"LongName", "Maximiliane-Charlotte Friederike von Hohenzollern-Sigmaringen-Württemberg", pidHD85512b,
                      "rvfit-Abgabe_Maximiliane-Charlotte-Friederike-von_HD85512b_2026-12-17T1530.png"}),
    [](const testing::TestParamInfo<TFileNameCase>& param) { return std::string(param.param.Label); });

TEST(HandInName, IsCleanedOfControlsAndBrokenBytes)
{
    EXPECT_EQ(CleanPupilName("\t Jonas\nMüller \x01"), "Jonas Müller");
    EXPECT_EQ(CleanPupilName("A\xC3"), "A") << "a cut UTF-8 sequence is dropped";
    EXPECT_EQ(CleanPupilName(std::string(300, 'x')), std::string(200, 'x'));
    std::string umlauts;
    for (int i = 0; i < 250; ++i)
        umlauts += "ü";
    EXPECT_EQ(CleanPupilName(umlauts).size(), 200 * std::string("ü").size()) << "characters, not bytes";
}

// Bidi controls would mirror a table row's numbers; invisible characters alone are no name.
TEST(HandInName, DropsBidiControlsAndCountsInvisibleNamesAsEmpty)
{
    EXPECT_EQ(CleanPupilName("\xE2\x80\xAE" "Anna 18,84"), "Anna 18,84");
    EXPECT_EQ(CleanPupilName("\xE2\x81\xA7" "Ben\xE2\x81\xA9 \xE2\x80\x8F\xD8\x9C\xE2\x80\x8E\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD\xE2\x81\xA6\xE2\x81\xA8"), "Ben");
    for (const char* invisible : {"​", "  ", "­", "﻿", "ㅤ", " . - ", "​ ­﻿ㅤ"})
        EXPECT_EQ(CleanPupilName(invisible), "") << invisible;
    EXPECT_EQ(CleanPupilName("李雷"), "李雷");
    EXPECT_EQ(CleanPupilName("Ölçü 7"), "Ölçü 7");
}

TEST(HandInTime, IsIsoAndReadStrictly)
{
    EXPECT_EQ(IsoDateTime({2027, 1, 5, 8, 7}), "2027-01-05T08:07");
    EXPECT_EQ(IsoDateTime({-3, -1, 123, 8, 7}), "0000-00-99T08:07") << "digits only, whatever comes in";
    EXPECT_EQ(ParseIsoDateTime("2027-01-05T08:07"), (THandInTime{2027, 1, 5, 8, 7}));
    for (const char* bad : {"2027-13-05T08:07", "2027-01-05 08:07", "2027-01-05T24:00", "2027-1-5T8:7", "+027-01-05T08:07", "",
                            "2026-02-31T10:00", "2026-04-31T10:00", "2026-02-29T10:00", "1900-02-29T10:00"})
        EXPECT_FALSE(ParseIsoDateTime(bad)) << bad;
    for (const char* leap : {"2028-02-29T10:00", "2000-02-29T10:00"})
        EXPECT_TRUE(ParseIsoDateTime(leap)) << leap;
}

// --- CSV --------------------------------------------------------------------------------------------

namespace {

struct TCellCase {
    const char* Label;
    const char* Text;
    const char* Cell;
};

class CsvTextCells : public testing::TestWithParam<TCellCase> {};

} // namespace

TEST_P(CsvTextCells, StayText) { EXPECT_EQ(CsvTextCell(GetParam().Text), GetParam().Cell); }

INSTANTIATE_TEST_SUITE_P(
    Cells, CsvTextCells,
    testing::Values(TCellCase{"Plain", "Jonas Müller", "Jonas Müller"},
                    TCellCase{"Equals", "=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
                    TCellCase{"Plus", "+49 170", "\"'+49 170\""}, TCellCase{"HyphenMinus", "-1+1", "\"'-1+1\""},
                    TCellCase{"UnicodeMinus", "\u22121", "\"'\u22121\""}, TCellCase{"At", "@SUMME(A1)", "\"'@SUMME(A1)\""},
                    TCellCase{"Separator", "Anna;Bert", "\"Anna;Bert\""},
                    // A spreadsheet that trims blanks on import would see the formula behind them.
                    TCellCase{"BlankEquals", " =1+1", "\"' =1+1\""},
                    TCellCase{"NoBreakSpaceMinus", "\u00A0-1", "\"'\u00A0-1\""},
                    TCellCase{"BlanksUnicodeMinus", "  \u22121", "\"'  \u22121\""},
                    TCellCase{"ThinSpaceAt", "\u2009@A1", "\"'\u2009@A1\""},
                    TCellCase{"MalformedBytes", "A\xff\xc3", "A\uFFFD\uFFFD"},
                    TCellCase{"BidiOverride", "\xE2\x80\xAE" "Anna", "Anna"},
                    TCellCase{"QuotedMalformed", "\xe2\x80;x", "\"\uFFFD\uFFFD;x\""},
                    TCellCase{"LineBreakInside", "=1\r\n+2", "\"'=1  +2\""},
                    TCellCase{"LeadingTabThenFormula", "\t=1", "\"' =1\""}),
    [](const testing::TestParamInfo<TCellCase>& param) { return std::string(param.param.Label); });

// --- The class table ----------------------------------------------------------------------------------

namespace {

TFitText Suggestion(TPlanetId planet)
{
    TFitText fit;
    fit.Planet = planet;
    fit.Positions = FitSuggestions(planet).Positions();
    return fit;
}

// A hand-in file as the page writes it but small: the code, name and date chunks on a tiny PNG.
THandInFile SmallHandIn(std::string file, const TFitText& fit, std::string_view name)
{
    const std::vector<TPngText> texts = {
        {HandInCodeKeyword, FitCode(fit), false}, {HandInNameKeyword, std::string(name), true}, {HandInDateKeyword, "2026-12-17T15:30", false}};
    return {std::move(file), AddPngTexts(EncodePng(TRaster(4, 4)), texts)};
}

std::vector<std::string> CsvLines(const std::vector<std::uint8_t>& bytes)
{
    std::string text(bytes.begin(), bytes.end());
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

} // namespace

TEST(ClassTable, SortsByPlanetThenChiSquareAndNamesSkippedFiles)
{
    TFitText worse = Suggestion(pidKepler5b);
    worse.Positions.Period += 3;
    const std::vector<THandInFile> files = {
        SmallHandIn("c.png", Suggestion(pidHD80606b), "Cem"),
        SmallHandIn("b.png", worse, "=Bea"),
        {"kaputt.png", {0x89, 'P', 'N', 'G'}},
        SmallHandIn("a.png", Suggestion(pidKepler5b), "Anna"),
    };
    TClassTable table = ReadClassTable(files, ",");
    ASSERT_EQ(table.Rows.size(), 3u);
    EXPECT_EQ(table.Rows[0].HandIn.PupilName, "Anna");
    EXPECT_EQ(table.Rows[1].HandIn.PupilName, "=Bea");
    EXPECT_EQ(table.Rows[2].HandIn.PupilName, "Cem");
    EXPECT_LT(table.Rows[0].Values.WindowChiSquareSum, table.Rows[1].Values.WindowChiSquareSum);
    ASSERT_EQ(table.Skipped.size(), 1u);
    EXPECT_EQ(table.Skipped[0].File, "kaputt.png");

    // Every value is the code's: the same as a program opened with it shows.
    const auto program = ProgramShowing(pidHD80606b);
    const THandInValues shown = ReadHandInValues(program->MainWindowCore(), program->Fit());
    EXPECT_EQ(table.Rows[2].Values.Values, shown.Values);
    EXPECT_EQ(table.Rows[2].Values.WindowChiSquare, shown.WindowChiSquare);
    EXPECT_EQ(table.Rows[2].Values.ExactChiSquare, shown.ExactChiSquare);
    EXPECT_EQ(table.Rows[2].Values.MeasurementCount, 73);

    while (ComputeNextRanges(table)) {
    }
    EXPECT_TRUE(std::all_of(table.Rows.begin(), table.Rows.end(), [](const TClassRow& r) { return r.HasRanges; }));
    const std::vector<std::string> lines = CsvLines(ClassTableCsv(table, ","));
    ASSERT_EQ(lines.size(), 1u + 3u + 1u + 2u);
    EXPECT_TRUE(lines[0].starts_with("\xEF\xBB\xBF" "Datei;Name;Datum;Planet;Umlaufzeit (Tage);Masse bzw. Mindestmasse m·sin i;"));
    EXPECT_TRUE(lines[2].starts_with("b.png;\"'=Bea\";2026-12-17T15:30;Kepler-5 b;3,549;")) << lines[2];
    EXPECT_THAT(lines[3], testing::EndsWith(FitCode(Suggestion(pidHD80606b))));
    EXPECT_EQ(std::count(lines[1].begin(), lines[1].end(), ';'), std::count(lines[0].begin(), lines[0].end(), ';'));
    EXPECT_EQ(lines[5], "Übersprungene Datei;Grund");
    EXPECT_THAT(lines[6], testing::StartsWith("kaputt.png;Die Datei „kaputt.png“ ist unvollständig"));
}

// --- The program's "Abgabe" page -------------------------------------------------------------------

namespace {


// The save requests the program made since it was last asked.
std::vector<TSaveFilesRequest> SaveRequests(TProgramCore& program)
{
    std::vector<TSaveFilesRequest> saves;
    for (TViewRequest& request : program.TakeViewRequests())
        if (auto* save = std::get_if<TSaveFilesRequest>(&request))
            saves.push_back(std::move(*save));
    return saves;
}

// The one file of the one save request made since last asked, or nothing.
std::optional<TSavedFile> HandInToSave(TProgramCore& program)
{
    std::vector<TSaveFilesRequest> saves = SaveRequests(program);
    if (saves.empty())
        return std::nullopt;
    EXPECT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].Files.size(), 1u);
    return std::move(saves[0].Files[0]);
}

// A program on a fake clock at the time `Saved`.
std::unique_ptr<TProgramCore> ProgramSavingAt()
{
    auto program = std::make_unique<TProgramCore>(",", [] { return 0.0; });
    program->SetLocalClock([] { return Saved; });
    program->Run(&TFormCore::FormCreate);
    return program;
}

// A program showing the planet's suggestion with "Auswertung" open on "Abgabe".
std::unique_ptr<TProgramCore> ProgramOnHandInPage(TPlanetId planet)
{
    auto program = ProgramSavingAt();
    TFitText fit = Suggestion(planet);
    fit.AnalysisOpen = true;
    program->OpenFit(fit);
    program->ShowAnalysisPage(TAnalysisPage::HandIn);
    return program;
}

void ClickSaveWithName(TProgramCore& program, std::string name)
{
    program.AnalysisFieldText("PupilNameField", std::move(name));
    EXPECT_EQ(program.AnalysisClick("SaveHandInButton"), TAnalysisAction::Command);
}

// The class table as "Tabelle speichern" hands it to the view, saved at `Saved`; nothing while
// there is none.
std::optional<TSavedFile> ClassTableFile(TProgramCore& program)
{
    program.SetLocalClock([] { return Saved; });
    program.AnalysisClick("SaveClassTableButton");
    for (TViewRequest& request : program.TakeViewRequests())
        if (auto* save = std::get_if<TSaveFilesRequest>(&request))
            return std::move(save->Files.front());
    return std::nullopt;
}

} // namespace

// Saving asks for a name, waits for the valleys (and says so), hands out the file once, and the
// name stays out of the fit's code and link.
TEST(HandInPage, SavesOnceTheValleysAreDoneAndKeepsTheNameOutOfTheCode)
{
    const auto program = ProgramOnHandInPage(pidHD80606b);

    ClickSaveWithName(*program, "  ");
    EXPECT_EQ(program->PartText("HandInStatus"), "Bitte zuerst den Namen eintragen.");
    EXPECT_FALSE(HandInToSave(*program));

    ClickSaveWithName(*program, "Jonas Müller");
    EXPECT_EQ(program->PartText("HandInStatus"), HandInWaitText);
    EXPECT_FALSE(HandInToSave(*program)) << "the valleys are not computed yet";
    StepUntilIdle(*program);
    const std::vector<TSaveFilesRequest> saves = SaveRequests(*program);
    ASSERT_EQ(saves.size(), 1u) << "the Step that finished the valleys asked once";
    ASSERT_EQ(saves[0].Files.size(), 1u);
    const TSavedFile* file = &saves[0].Files[0];
    EXPECT_EQ(file->Name, "rvfit-Abgabe_Jonas-Mueller_HD80606b_2026-12-17T1530.png");
    const auto read = ReadHandIn(file->Name, file->Bytes);
    ASSERT_TRUE(std::holds_alternative<THandIn>(read)) << std::get<std::string>(read);
    EXPECT_EQ(std::get<THandIn>(read).PupilName, "Jonas Müller");
    EXPECT_FALSE(HandInToSave(*program)) << "once per request";

    program->FilesSaved(saves[0].Id, file->Name);
    EXPECT_THAT(program->PartText("HandInStatus"), HasSubstr(file->Name));
    program->FilesSaved(saves[0].Id, "");
    EXPECT_EQ(program->PartText("HandInStatus"), "Nicht gespeichert.");

    // The code keeps a page a link can show, and nothing of the name.
    EXPECT_EQ(program->Fit().Page, TAnalysisPage::Residuals);
    for (const std::string& text : {FitCode(program->Fit()), FitFragment(program->Fit())})
        EXPECT_THAT(text, testing::Not(HasSubstr("Jonas"))) << text;
}

// A name the page cannot print is saved once the pupil, told so, asks again; a name of invisible
// characters is none; a pasted megabyte is cut to a name's length as it is typed.
TEST(HandInPage, WarnsOfANameThePageCannotPrintAndKeepsNamesShort)
{
    const auto program = ProgramOnHandInPage(pidXO3b);
    StepUntilIdle(*program);

    ClickSaveWithName(*program, "\u200B\u00A0\uFEFF");
    EXPECT_EQ(program->PartText("HandInStatus"), "Bitte zuerst den Namen eintragen.");

    ClickSaveWithName(*program, "李雷");
    EXPECT_THAT(program->PartText("HandInStatus"), HasSubstr("kann das Blatt nicht drucken"));
    EXPECT_FALSE(HandInToSave(*program)) << "told first";
    ClickSaveWithName(*program, "李雷");
    const auto file = HandInToSave(*program);
    ASSERT_TRUE(file) << "saved when asked again";
    EXPECT_EQ(std::get<THandIn>(ReadHandIn(file->Name, file->Bytes)).PupilName, "李雷");

    ClickSaveWithName(*program, "Иван Щукин Νίκος");
    EXPECT_TRUE(HandInToSave(*program)) << "Cyrillic and Greek print at once";

    program->AnalysisFieldText("PupilNameField", std::string(1'000'000, 'x'));
    EXPECT_EQ(program->PartText("PupilNameField"), std::string(PupilNameCharacters, 'x'));
}

// The longest name stays within the page's margins.
TEST(HandInPage, TheLongestNameFitsItsLine)
{
    const auto program = ProgramOnHandInPage(pidXO3b);
    StepUntilIdle(*program);
    std::string name;
    while (name.size() < PupilNameCharacters)
        name += "WM ";
    const TRaster page = DrawHandIn(SheetOf(*program), name, Saved);
    // The name's rows: between the title and the date; nothing may touch the right margin's band.
    constexpr int RightMargin = 60;
    for (int y = 100; y < 200; ++y)
        for (int x = page.Width() - RightMargin; x < page.Width(); ++x)
            ASSERT_EQ(page.Pixel(x, y), clWhite) << "ink at " << x << ", " << y;
}

// One file reopens the fit with the pupil's name, even from a closed "Auswertung"; a bad one is
// named on the page and leaves the fit as it was.
TEST(HandInPage, OneFileReopensTheFitAndABadOneChangesNothing)
{
    auto program = std::make_unique<TProgramCore>(",", [] { return 0.0; });
    program->Run(&TFormCore::FormCreate);
    const std::vector<TSavedFile> bad = {{"notiz.png", {'h', 'a', 'l', 'l', 'o'}}};
    program->OpenFiles(bad);
    EXPECT_TRUE(program->AnalysisOpen());
    EXPECT_EQ(program->AnalysisPage(), TAnalysisPage::HandIn);
    EXPECT_THAT(program->PartText("HandInStatus"), testing::StartsWith("Die Datei „notiz.png“ ist kein PNG-Bild"));
    const TFitText before = program->Fit();

    const std::vector<TSavedFile> good = {SmallHandIn("a.png", Suggestion(pidKepler5b), "Anna Groß")};
    program->OpenFiles(bad);
    EXPECT_EQ(program->Fit(), before);
    program->OpenFiles(good);
    EXPECT_EQ(program->Fit().Planet, pidKepler5b);
    EXPECT_EQ(program->Fit().Positions, Suggestion(pidKepler5b).Positions);
    EXPECT_EQ(program->AnalysisPage(), TAnalysisPage::HandIn);
    EXPECT_EQ(program->PartText("PupilNameField"), "Anna Groß");
    EXPECT_EQ(program->PartText("HandInStatus"),
              "Geöffnet: die Abgabe von „Anna Groß“ vom 17.12.2026, 15:30 Uhr, mit der Anpassung, wie sie abgegeben wurde.");
}

template <class TRequest> std::size_t KindOf() { return TViewRequest(TRequest{}).index(); }

// Each button that needs the view asks it by exactly one request of its kind, with the dialog's
// words, the patterns and the limit from the core; the view's answers set the statuses.
TEST(HandInPage, EachButtonThatNeedsTheViewAsksItOnceWithTheCoresWords)
{
    auto program = ProgramSavingAt();
    const std::vector<TSavedFile> files = {SmallHandIn("a.png", Suggestion(pidKepler5b), "Anna"),
                                           SmallHandIn("b.png", Suggestion(pidHD80606b), "Bea")};
    program->OpenFiles(files); // "Auswertung" with a class table
    StepUntilIdle(*program);
    ASSERT_TRUE(program->TakeViewRequests().empty()) << "opening asks nothing of the view";
    program->AnalysisFieldText("PupilNameField", "Anna");
    program->SetPageAddress("https://schule.example/rvfit/#alt");

    const struct {
        const char* Part;
        std::size_t Kind;
        std::string Title, FileType;
        std::vector<std::string> Patterns;
        std::string MimeType;
        std::size_t Files;
    } cases[] = {
        {"SaveButton", KindOf<TSaveFilesRequest>(), AnalysisSaveTitle, AnalysisTableFileType, {"*.csv"}, "text/csv", 2},
        {"SaveClassTableButton", KindOf<TSaveFilesRequest>(), ClassTableSaveTitle, AnalysisTableFileType, {"*.csv"},
         "text/csv", 1},
        {"SaveHandInButton", KindOf<TSaveFilesRequest>(), HandInSaveTitle, HandInFileType, {"*.png"}, "image/png", 1},
        {"OpenHandInsButton", KindOf<TPickFilesRequest>(), HandInOpenTitle, HandInFileType, {"*.png", "*.PNG"},
         ".png,image/png", 0},
        {"CopyFitButton", KindOf<TCopyTextRequest>(), "", "", {}, "", 0},
    };
    for (const auto& button : cases) {
        SCOPED_TRACE(button.Part);
        program->AnalysisClick(button.Part);
        const std::vector<TViewRequest> requests = program->TakeViewRequests();
        ASSERT_EQ(requests.size(), 1u);
        ASSERT_EQ(requests[0].index(), button.Kind);
        if (const auto* save = std::get_if<TSaveFilesRequest>(&requests[0])) {
            EXPECT_EQ(save->Title, button.Title);
            EXPECT_EQ(save->FileType, button.FileType);
            EXPECT_EQ(save->Patterns, button.Patterns);
            EXPECT_EQ(save->MimeType, button.MimeType);
            EXPECT_EQ(save->Files.size(), button.Files);
        } else if (const auto* pick = std::get_if<TPickFilesRequest>(&requests[0])) {
            EXPECT_EQ(pick->Title, button.Title);
            EXPECT_EQ(pick->FileType, button.FileType);
            EXPECT_EQ(pick->Patterns, button.Patterns);
            EXPECT_EQ(pick->Accept, button.MimeType);
            EXPECT_EQ(pick->SizeLimit, HandInFileLimit);
        } else {
            const auto& copy = std::get<TCopyTextRequest>(requests[0]);
            EXPECT_EQ(copy.Text, "https://schule.example/rvfit/#" + FitFragment(program->Fit())) << "the page's address";
            ASSERT_NE(FindAnalysisPart(copy.SelectPart), nullptr);
            EXPECT_EQ(FindAnalysisPart(copy.SelectPart)->Kind, TAnalysisPartKind::Field);
        }
    }

    // The answers: a refused copy asks for the selected text; only the hand-in's save tells its status.
    program->AnalysisClick("CopyFitButton");
    const auto copy = std::get<TCopyTextRequest>(program->TakeViewRequests().at(0));
    EXPECT_THAT(program->PartText("FitStatus"), testing::StartsWith("Link kopiert"));
    program->CopyRefused(copy.Id);
    EXPECT_EQ(program->PartText("FitStatus"), "Der Link steht markiert im Feld: mit Strg+C kopieren.");
    program->AnalysisClick("SaveButton");
    const std::uint64_t analysisFiles = std::get<TSaveFilesRequest>(program->TakeViewRequests().at(0)).Id;
    program->AnalysisClick("SaveHandInButton");
    const auto handIn = std::get<TSaveFilesRequest>(program->TakeViewRequests().at(0));
    program->FilesSaved(handIn.Id, "anna.png");
    EXPECT_EQ(program->PartText("HandInStatus"), "Gespeichert als „anna.png“. Diese Datei abgeben.");
    program->FilesSaved(analysisFiles, "");
    EXPECT_EQ(program->PartText("HandInStatus"), "Gespeichert als „anna.png“. Diese Datei abgeben.");
    program->FilesSaved(handIn.Id, "");
    EXPECT_EQ(program->PartText("HandInStatus"), "Nicht gespeichert.");
}

// Several files make the class table page: a line each, the skipped ones last, the ranges filled
// in by Step; the table saves as CSV; files of which none is a hand-in say so on "Abgabe".
TEST(HandInPage, ManyFilesMakeTheClassTable)
{
    auto program = std::make_unique<TProgramCore>(",", [] { return 0.0; });
    program->Run(&TFormCore::FormCreate);
    EXPECT_FALSE(ClassTableFile(*program));
    const std::vector<TSavedFile> files = {
        SmallHandIn("b.png", Suggestion(pidHD80606b), "Bea"),
        {"leer.png", {}},
        SmallHandIn("a.png", Suggestion(pidKepler5b), "Anna"),
    };
    program->OpenFiles(files);
    EXPECT_EQ(program->AnalysisPage(), TAnalysisPage::ClassTable);
    EXPECT_THAT(program->PartText("ClassSummary"), HasSubstr("2 Abgaben"));
    EXPECT_THAT(program->PartText("ClassSummary"), HasSubstr("1 Datei übersprungen"));
    EXPECT_THAT(program->PartText("ClassSummary"), HasSubstr("0 von 2 berechnet"));

    StepUntilIdle(*program);
    EXPECT_THAT(program->PartText("ClassSummary"), HasSubstr("alle berechnet."));
    std::vector<std::string> lines;
    std::istringstream rows(program->PartText("ClassList"));
    for (std::string line; std::getline(rows, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[0], testing::StartsWith("Anna – Kepler-5 b – χ² = "));
    EXPECT_THAT(lines[0], HasSubstr("– Ergebnisse: T = "));
    EXPECT_THAT(lines[1], testing::StartsWith("Bea – HD 80606 b – "));
    EXPECT_EQ(lines[2], "Übersprungen: Die Datei „leer.png“ ist leer.");

    const auto csv = ClassTableFile(*program);
    ASSERT_TRUE(csv);
    EXPECT_EQ(csv->Name, "rvfit-Klassentabelle_2026-12-17T1530.csv");
    EXPECT_EQ(CsvLines(csv->Bytes).size(), 1u + 2u + 1u + 2u);
    EXPECT_EQ(program->AnalysisClick("BackButton5"), TAnalysisAction::Back);
    EXPECT_EQ(program->AnalysisPage(), TAnalysisPage::HandIn);

    const std::vector<TSavedFile> noneGood = {{"x.png", {}}, {"y.txt", {'a'}}, {"z.png", {}}, {"w.png", {}}};
    program->OpenFiles(noneGood);
    EXPECT_EQ(program->AnalysisPage(), TAnalysisPage::HandIn);
    EXPECT_EQ(program->PartText("HandInStatus"),
              "Keine der Dateien ist eine Abgabe aus rvfit:\nDie Datei „x.png“ ist leer.\n"
              "Die Datei „y.txt“ ist kein PNG-Bild und damit keine Abgabe aus rvfit.\nund 2 weitere.");
}

// The ranges found a few units per Step are the ones found at once.
TEST(HandInPage, TheClassTablesRangesInSlicesAreTheWholeScans)
{
    double clock = 0;
    auto program = std::make_unique<TProgramCore>(",", [&clock] { return clock += 1; });
    program->Run(&TFormCore::FormCreate);
    TFitText off = Suggestion(pidXO3b);
    off.Positions.Mass += 40;
    const std::vector<TSavedFile> files = {SmallHandIn("a.png", Suggestion(pidHD80606b), "Anna"),
                                           SmallHandIn("b.png", off, "Ben")};
    program->OpenFiles(files);
    int steps = 0;
    for (; steps < 100'000 && program->Step(clock).At != StepNever; ++steps) {
    }
    EXPECT_GT(steps, 10) << "the work came in slices";

    TClassTable table = ReadClassTable(files, ",");
    while (ComputeNextRanges(table)) {
    }
    EXPECT_EQ(program->PartText("ClassList"), ClassTableLines(table));
    EXPECT_THAT(program->PartText("ClassSummary"), HasSubstr("alle berechnet."));
}

// --- rvfit-curve --hand-ins -------------------------------------------------------------------------

namespace {

struct TRun {
    int ExitCode;
    std::string Out;
    std::string Err;
};

TRun RunTool(const std::vector<std::string>& arguments)
{
    const std::vector<std::string_view> args(arguments.begin(), arguments.end());
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunCurveTool(args, ",", out, err, {}, WriteHandInTable);
    return {code, out.str(), err.str()};
}

std::string Written(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    const std::string path = (std::filesystem::path(testing::TempDir()) / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

} // namespace

TEST(CurveToolHandIns, WritesTheTableAndNamesSkippedFiles)
{
    const std::string good = Written("gut.png", SmallHandIn("", Suggestion(pidXO3b), "Jonas").Bytes);
    const std::string cut = Written("cut.png", Cut());
    const std::string missing = (std::filesystem::path(testing::TempDir()) / "fehlt.png").string();
    const TRun run = RunTool({"--hand-ins", good, cut, missing});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_THAT(run.Out, testing::StartsWith("\xEF\xBB\xBF" "Datei;Name;"));
    EXPECT_THAT(run.Out, HasSubstr(good + ";Jonas;2026-12-17T15:30;XO-3 b;"));
    EXPECT_THAT(run.Err, HasSubstr("rvfit-curve: Die Datei „" + missing + "“ wurde nicht gefunden.\n"));
    EXPECT_THAT(run.Err, HasSubstr("rvfit-curve: Die Datei „" + cut + "“ ist unvollständig"));
}

TEST(CurveToolHandIns, ExitsWithTwoWhenNoFileIsRead)
{
    const std::string foreign = Written("fremd.png", ForeignPng());
    const TRun none = RunTool({"--hand-ins", foreign});
    EXPECT_EQ(none.ExitCode, 2);
    EXPECT_THAT(none.Err, HasSubstr("keine Abgabe aus rvfit"));
    const TRun empty = RunTool({"--hand-ins"});
    EXPECT_EQ(empty.ExitCode, 2);
    EXPECT_EQ(empty.Err, "rvfit-curve: --hand-ins: missing FILE\n");
    EXPECT_EQ(empty.Out, "");
}

// --- Files from outside -----------------------------------------------------------------------------
// What a teacher may give besides hand-ins: the native readers' files (the web edition gets its
// files from the browser).
#ifndef __EMSCRIPTEN__

namespace {

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file of `size` bytes that takes no disk: a hole, as a film would be to fstat.
void WriteSparseFile(const std::filesystem::path& path, std::size_t size)
{
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::ftruncate(file, static_cast<off_t>(size)), 0);
    ::close(file);
}

// A fresh folder for one test, holding one of each kind of path:
//   gut.png           a hand-in              leer.png   an empty file
//   klasse/           b.png, a.PNG, a pipe "p.png", notiz.txt and unter/c.png
//   ohne/             an empty folder        pipe.png   a pipe with no writer
//   fehlt.png         missing                kreis.png  a link to itself
//   gross.png         one byte over the limit, sparse
//   gesperrt.png      a hand-in no one may read
class THostileFolder {
public:
    THostileFolder()
    {
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "rvfit_outside_XXXXXX").string();
        Root = ::mkdtemp(pattern.data());
        const std::vector<std::uint8_t> handIn = SmallHandIn("", Suggestion(pidXO3b), "Jonas").Bytes;
        WriteFile(Root / "gut.png", handIn);
        WriteFile(Root / "leer.png", {});
        std::filesystem::create_directories(Root / "klasse" / "unter");
        WriteFile(Root / "klasse" / "b.png", SmallHandIn("", Suggestion(pidKepler5b), "Ben").Bytes);
        WriteFile(Root / "klasse" / "a.PNG", SmallHandIn("", Suggestion(pidHD80606b), "Anna").Bytes);
        WriteFile(Root / "klasse" / "notiz.txt", handIn);
        WriteFile(Root / "klasse" / "unter" / "c.png", handIn);
        ::mkfifo((Root / "klasse" / "p.png").c_str(), 0644);
        std::filesystem::create_directory(Root / "ohne");
        ::mkfifo((Root / "pipe.png").c_str(), 0644);
        std::filesystem::create_symlink("kreis.png", Root / "kreis.png");
        WriteSparseFile(Root / "gross.png", HandInFileLimit + 1);
        WriteFile(Root / "gesperrt.png", handIn);
        std::filesystem::permissions(Root / "gesperrt.png", std::filesystem::perms::none);
    }
    ~THostileFolder() { std::filesystem::remove_all(Root); }
    THostileFolder(const THostileFolder&) = delete;
    THostileFolder& operator=(const THostileFolder&) = delete;

    std::string operator/(const std::string& name) const { return (Root / name).string(); }

private:
    std::filesystem::path Root;
};

// Root reads every file whatever its permissions (CI runs as root).
bool PermissionsHold() { return ::geteuid() != 0; }

} // namespace

TEST(OutsideFile, OnlyARegularFileWithinTheLimitIsRead)
{
    const THostileFolder folder;
    struct TCase {
        std::string Name;
        std::size_t Limit;
        TFileProblem Problem;
    };
    std::vector<TCase> cases = {
        {"gut.png", HandInFileLimit, TFileProblem::None},
        {"leer.png", HandInFileLimit, TFileProblem::None},
        {"klasse", HandInFileLimit, TFileProblem::Folder},
        {"ohne", HandInFileLimit, TFileProblem::Folder},
        {"pipe.png", HandInFileLimit, TFileProblem::NotRegular},
        {"fehlt.png", HandInFileLimit, TFileProblem::NotFound},
        {"gut.png/darin.png", HandInFileLimit, TFileProblem::NotFound},
        {"kreis.png", HandInFileLimit, TFileProblem::NotFound},
        {"gross.png", HandInFileLimit, TFileProblem::TooLarge},
        {"gross.png", HandInFileLimit + 1, TFileProblem::None},
    };
    if (PermissionsHold())
        cases.push_back({"gesperrt.png", HandInFileLimit, TFileProblem::NoPermission});
    const std::size_t handInSize = std::filesystem::file_size(folder / "gut.png");
    cases.push_back({"gut.png", handInSize, TFileProblem::None});
    cases.push_back({"gut.png", handInSize - 1, TFileProblem::TooLarge});
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name + " limit " + std::to_string(c.Limit));
        const TOutsideFile file = ReadOutsideFile(folder / c.Name, c.Limit);
        EXPECT_EQ(file.Problem, c.Problem);
        if (c.Problem == TFileProblem::None)
            EXPECT_EQ(file.Bytes.size(), std::filesystem::file_size(folder / c.Name));
        else
            EXPECT_TRUE(file.Bytes.empty());
    }
}

TEST(OutsideFile, AFolderStandsForThePngFilesDirectlyInItAndOneWithoutStaysItself)
{
    const THostileFolder folder;
    const std::vector<std::string> given = {folder / "gut.png", folder / "klasse", folder / "ohne", folder / "fehlt.png"};
    EXPECT_THAT(ExpandFolders(given, HandInPatterns),
                testing::ElementsAre(folder / "gut.png", folder / "klasse/a.PNG", folder / "klasse/b.png", folder / "ohne",
                                     folder / "fehlt.png"));
}

TEST(OutsideFile, HandInsAreNamedByPathOrByFileName)
{
    const THostileFolder folder;
    const std::vector<std::string> given = {folder / "klasse", folder / "pipe.png"};
    const std::vector<TReadHandIn> byName = ReadHandInsAt(given, THandInNaming::FileName);
    ASSERT_EQ(byName.size(), 3u);
    EXPECT_EQ(byName[0].File, "a.PNG");
    EXPECT_EQ(std::get<THandIn>(byName[0].HandIn).PupilName, "Anna");
    EXPECT_EQ(std::get<std::string>(byName[2].HandIn),
              "Die Datei „pipe.png“ ist keine gewöhnliche Datei (etwa eine Pipe oder ein Gerät) und wurde übersprungen.");
    EXPECT_EQ(ReadHandInsAt(given, THandInNaming::Path)[1].File, folder / "klasse/b.png");
    int asked = 0;
    EXPECT_EQ(ReadHandInsAt(given, THandInNaming::Path, [&asked] { return ++asked > 1; }).size(), 1u) << "stopped after one";
}

// Every kind of bad path on one command line: each named with its reason, the others in the table.
TEST(CurveToolHandIns, NamesEachBadPathAndWritesTheTableOfTheRest)
{
    const THostileFolder folder;
    const TRun run = RunTool({"--hand-ins", folder / "gut.png", folder / "klasse", folder / "ohne", folder / "pipe.png",
                              folder / "fehlt.png", folder / "kreis.png", folder / "gross.png", folder / "leer.png"});
    EXPECT_EQ(run.ExitCode, 0);
    for (const char* row : {";Jonas;", ";Anna;", ";Ben;"})
        EXPECT_THAT(run.Out, HasSubstr(row));
    const auto named = [&run, &folder](const std::string& name, const std::string& reason) {
        EXPECT_THAT(run.Err, HasSubstr("rvfit-curve: Die Datei „" + (folder / name) + "“ " + reason + "\n"));
    };
    named("ohne", "ist ein Ordner ohne Abgaben darin.");
    named("pipe.png", "ist keine gewöhnliche Datei (etwa eine Pipe oder ein Gerät) und wurde übersprungen.");
    named("fehlt.png", "wurde nicht gefunden.");
    named("kreis.png", "wurde nicht gefunden.");
    named("gross.png", "ist zu groß für eine Abgabe aus rvfit.");
    named("leer.png", "ist leer.");
    EXPECT_THAT(run.Err, testing::Not(HasSubstr("p.png"))) << "a pipe inside a folder is left alone";
    EXPECT_THAT(run.Err, testing::Not(HasSubstr("unter"))) << "subfolders are not entered";
}

#ifdef RVFIT_CURVE_TOOL
// The real program over the same paths: it ends (a pipe is never waited for), with the table on
// stdout and the reasons on stderr, whatever the order of good and bad files.
TEST(CurveToolHandIns, TheProgramEndsWithTheTableAndNeverWaitsForAPipe)
{
    const THostileFolder folder;
    const std::string out = folder / "tabelle.csv", err = folder / "gruende.txt";
    const std::string command = "timeout 60 '" RVFIT_CURVE_TOOL "' --hand-ins '" + (folder / "pipe.png") + "' '" +
                                (folder / "klasse") + "' '" + (folder / "gross.png") + "' '" + (folder / "ohne") + "' > '" +
                                out + "' 2> '" + err + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "124 is the timeout's: the program waited";
    const auto text = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_THAT(text(out), HasSubstr(";Anna;"));
    EXPECT_THAT(text(out), HasSubstr(";Ben;"));
    const std::string reasons = text(err);
    for (const char* reason : {"keine gewöhnliche Datei", "zu groß", "ein Ordner ohne Abgaben"})
        EXPECT_THAT(reasons, HasSubstr(reason));
}
#endif

#endif
