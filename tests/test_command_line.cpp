// The command line without a program: which arguments are files to open and which a fit's text,
// what "--help" and "--version" answer, which options are refused, and the reports of a failed
// start, each against its text written out here.

#include "command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace rvfit;

namespace {

const std::string Usage =
    "rvfit – die Radialgeschwindigkeitsmethode im Unterricht: eine Kurve an echte Messdaten von\n"
    "Exoplaneten anpassen, das Ergebnis als Abgabe speichern, Abgaben als Klassentabelle öffnen.\n"
    "\n"
    "Aufruf:\n"
    "  rvfit [CODE|LINK]      startet das Programm, auf Wunsch mit der Anpassung eines Codes oder\n"
    "                         Links, etwa: rvfit 1E2-ACW-2KZ-HE7-PB7-KD6\n"
    "  rvfit DATEI.png …      öffnet Abgaben: eine zeigt ihre Anpassung, mehrere die Klassentabelle\n"
    "  rvfit ORDNER           öffnet die Abgaben (PNG-Dateien) in einem Ordner als Klassentabelle\n"
    "  rvfit --help           zeigt diesen Text\n"
    "  rvfit --version        zeigt die Version\n";

std::string Joined(const std::vector<std::string>& arguments)
{
    std::string text;
    for (const std::string& argument : arguments)
        text += "[" + argument + "]";
    return text;
}

// --- Files and text -------------------------------------------------------------------------------

struct TSplitCase {
    const char* Name;
    std::vector<std::string> Arguments;
    TOpenings Expected;
};

class SplitOpeningsTable : public testing::TestWithParam<TSplitCase> {};

// What exists on the pretended disk: a hand-in without ".png", a folder, and a name that reads
// like a code group.
const std::set<std::string> Existing = {"anna", "klasse/10b", "ACW"};

TEST_P(SplitOpeningsTable, SplitsAsExpected)
{
    const TSplitCase& c = GetParam();
    const TOpenings openings = SplitOpenings(c.Arguments, [](const std::string& path) { return Existing.contains(path); });
    EXPECT_EQ(openings.Files, c.Expected.Files) << Joined(openings.Files);
    EXPECT_EQ(openings.Text, c.Expected.Text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SplitOpeningsTable,
    testing::Values(
        TSplitCase{"Nothing", {}, {{}, ""}},
        TSplitCase{"OneCode", {"1E2-ACW-2KZ-HE7-PB7-KD6"}, {{}, "1E2-ACW-2KZ-HE7-PB7-KD6"}},
        TSplitCase{"CodeInGroupsJoinedByBlanks", {"1E2", "ACX", "2KZ"}, {{}, "1E2 ACX 2KZ"}},
        TSplitCase{"Link", {"https://x.de/#rvfit=1&planet=keine"}, {{}, "https://x.de/#rvfit=1&planet=keine"}},
        TSplitCase{"MissingPngIsAFileInAnyCase", {"weg.png", "WEG.PNG", "b.Png"}, {{"weg.png", "WEG.PNG", "b.Png"}, ""}},
        TSplitCase{"PngOnlyAtTheEnd", {"png", ".pngx", "a.png.txt"}, {{}, "png .pngx a.png.txt"}},
        TSplitCase{"ExistingWithoutPngAndFolder", {"anna", "klasse/10b"}, {{"anna", "klasse/10b"}, ""}},
        TSplitCase{"ExistingNameTakenFromTheCode", {"1E2", "ACW", "2KZ"}, {{"ACW"}, "1E2 2KZ"}},
        TSplitCase{"MixedKeepOrder", {"b.png", "1E2", "anna", "ACX", "a.png"}, {{"b.png", "anna", "a.png"}, "1E2 ACX"}},
        TSplitCase{"EmptyArgumentsAreTextsToo", {"", "1E2", "", "a.png"}, {{"a.png"}, " 1E2 "}},
        TSplitCase{"ShortAndUnicode", {".png", "Übung.PNG", "ä"}, {{".png", "Übung.PNG"}, "ä"}}),
    [](const testing::TestParamInfo<TSplitCase>& testCase) { return std::string(testCase.param.Name); });

// --- Answers on the terminal ----------------------------------------------------------------------

TEST(CommandLineAnswers, HelpAndVersionAnswerTheFirstAskedAndNothingElseDoes)
{
    const TTerminalAnswer help{Usage, "", 0};
    const TTerminalAnswer version{"rvfit " RVFIT_VERSION "\n", "", 0};
    struct TCase {
        std::vector<std::string> Arguments;
        std::optional<TTerminalAnswer> Expected;
    };
    for (const TCase& c : {
             TCase{{}, std::nullopt},
             TCase{{"--help"}, help},
             TCase{{"1E2", "-h"}, help},
             TCase{{"--version"}, version},
             TCase{{"--version", "--help"}, version},
             TCase{{"-h", "--version"}, help},
             TCase{{"-platform", "offscreen", "--version"}, version},
             TCase{{"--HELP", "-help", "--hilfe", "-v", "--version=1", "a.png"}, std::nullopt},
         }) {
        SCOPED_TRACE(Joined(c.Arguments));
        const std::optional<TTerminalAnswer> answer = AnswerInformation(c.Arguments);
        ASSERT_EQ(answer.has_value(), c.Expected.has_value());
        if (answer) {
            EXPECT_EQ(*answer, *c.Expected) << answer->Output;
        }
    }
}

TEST(CommandLineAnswers, AnUnknownOptionIsNamedWithTheUsageButAFitWithAStrayHyphenIsNot)
{
    struct TCase {
        std::vector<std::string> Arguments;
        std::string Refused; // empty: nothing refused
    };
    for (const TCase& c : {
             TCase{{}, ""},
             TCase{{"1E2-ACW-2KZ-HE7-PB7-KD6", "a.png", "anna"}, ""},
             TCase{{"-1E2-ACW-2KZ-HE7-PB7-KD6"}, ""},
             TCase{{"--hilfe"}, "--hilfe"},
             TCase{{"-1E2-ACW"}, "-1E2-ACW"},
             TCase{{"a.png", "-x", "--y"}, "-x"},
             TCase{{"-"}, "-"},
             TCase{{"-ä.png"}, "-ä.png"},
         }) {
        SCOPED_TRACE(Joined(c.Arguments));
        const std::optional<TTerminalAnswer> answer = RefuseUnknownOption(c.Arguments);
        if (c.Refused.empty()) {
            EXPECT_FALSE(answer.has_value());
            continue;
        }
        ASSERT_TRUE(answer.has_value());
        const TTerminalAnswer expected{"", "rvfit: Unbekannte Option „" + c.Refused + "“.\n\n" + Usage, 2};
        EXPECT_EQ(*answer, expected) << answer->Errors;
    }
}

// --- Reports of a failed start --------------------------------------------------------------------

TEST(StartReports, NameTheSettingsInBothLanguages)
{
    EXPECT_EQ(NoDisplayReport("", ""),
              "rvfit: Das Programmfenster kann nicht geöffnet werden: keine Verbindung zu einer grafischen Oberfläche "
              "(DISPLAY nicht gesetzt, WAYLAND_DISPLAY nicht gesetzt). Bitte in einer grafischen Sitzung starten.\n"
              "rvfit: Cannot open the program window: no connection to a graphical display "
              "(DISPLAY not set, WAYLAND_DISPLAY not set). Please start it in a graphical session.\n");
    EXPECT_EQ(NoDisplayReport(":99", "wayland-0"),
              "rvfit: Das Programmfenster kann nicht geöffnet werden: keine Verbindung zu einer grafischen Oberfläche "
              "(DISPLAY=:99, WAYLAND_DISPLAY=wayland-0). Bitte in einer grafischen Sitzung starten.\n"
              "rvfit: Cannot open the program window: no connection to a graphical display "
              "(DISPLAY=:99, WAYLAND_DISPLAY=wayland-0). Please start it in a graphical session.\n");
    EXPECT_EQ(QtFaultReport("", "no plugin"),
              "rvfit: Das Programmfenster kann nicht geöffnet werden: Qt konnte nicht starten, meist fehlt ein "
              "Plattform-Plugin oder die Qt-Installation ist beschädigt (QT_QPA_PLATFORM nicht gesetzt).\n"
              "rvfit: Cannot open the program window: Qt failed to start, usually because a platform plugin is "
              "missing or the Qt installation is damaged (QT_QPA_PLATFORM not set).\n"
              "rvfit: Meldung von Qt / Qt's message: no plugin\n");
    EXPECT_EQ(QtFaultReport("xcb", "a\nb"),
              "rvfit: Das Programmfenster kann nicht geöffnet werden: Qt konnte nicht starten, meist fehlt ein "
              "Plattform-Plugin oder die Qt-Installation ist beschädigt (QT_QPA_PLATFORM=xcb).\n"
              "rvfit: Cannot open the program window: Qt failed to start, usually because a platform plugin is "
              "missing or the Qt installation is damaged (QT_QPA_PLATFORM=xcb).\n"
              "rvfit: Meldung von Qt / Qt's message: a\nb\n");
}

} // namespace
