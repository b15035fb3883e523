// The real program under Xvfb with openbox, started with pupils' hand-ins on its command line (two
// made by the program core, one file that is none): it shows the class table over the diagram's
// place, a row for each file, and runs on. Started with a folder of hand-ins among a pipe, a missing
// and an oversized file, it names those and stays responsive.

#include "analysis_layout.h"
#include "hand_in.h"
#include "layout.h"
#include "program_core.h"
#include "support/control_area.h"
#include "support/xvfb_session.h"

#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace rvfit;
using namespace rvfit::testsupport;

const std::filesystem::path OutputDir = RVFIT_E2E_OUTPUT;

// A pupil's hand-in of `planet`'s suggested fit, as the program core writes it.
void WriteHandIn(const std::filesystem::path& path, TPlanetId planet, const char* name)
{
    TProgramCore program(",", [] { return 0.0; });
    program.Run(&TFormCore::FormCreate);
    TFitText fit;
    fit.Planet = planet;
    fit.Positions = FitSuggestions(planet).Positions();
    fit.AnalysisOpen = true;
    program.OpenFit(fit);
    program.FinishValleys();
    const std::vector<std::uint8_t> bytes = HandInPng({program.MainWindowCore(), program.Fit(), program.Analysis(), program.AnalysisSettled()}, name,
                                                          THandInTime{2026, 12, 17, 15, 30});
    ASSERT_FALSE(bytes.empty());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The runs of pixel rows in `area` that hold dark pixels: the lines of text in a white list.
int TextLines(const QImage& screen, const QRect& area)
{
    int lines = 0;
    bool inLine = false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        bool dark = false;
        for (int x = area.left() + 4; x <= area.right() - 24 && !dark; ++x)
            dark = qGray(screen.pixel(x, y)) < 96;
        lines += dark && !inLine;
        inLine = dark;
    }
    return lines;
}

double WhiteShare(const QImage& screen, const QRect& area)
{
    long white = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            white += (screen.pixel(x, y) & 0xffffffu) == 0xffffffu;
    return static_cast<double>(white) / (area.width() * area.height());
}

TEST(HandInsOnTheCommandLine, TwoHandInsAndABadFileShowTheClassTable)
{
    ASSERT_NO_FATAL_FAILURE(RequireTools({"Xvfb", "xdotool", "xwd", "convert", "openbox"}));
    std::filesystem::create_directories(OutputDir);
    const std::filesystem::path anna = OutputDir / "anna.png", ben = OutputDir / "ben.png", bad = OutputDir / "notiz.png";
    ASSERT_NO_FATAL_FAILURE(WriteHandIn(anna, pidKepler5b, "Anna"));
    ASSERT_NO_FATAL_FAILURE(WriteHandIn(ben, pidHD80606b, "Ben"));
    std::ofstream(bad) << "keine Abgabe";

    TXvfbSession session(QSize(1366, 768), 231, OutputDir);
    ASSERT_TRUE(session.ServerStarted()) << "Xvfb did not start";
    ASSERT_TRUE(session.StartWindowManager("openbox"));
    ASSERT_TRUE(session.StartProgram(RVFIT_PROGRAM, nullptr, {anna.string(), ben.string(), bad.string()}))
        << "the window did not appear";
    const QImage screen = session.ScreenShot("class-table-1366x768");
    const QRect main = session.WindowGeometry();
    ASSERT_FALSE(main.isEmpty());

    // 1366 x 768 has no room beside the program: "Auswertung" lies over the diagram's place.
    const QPoint view = AreaOf("Image1").topLeft() + main.topLeft();
    const TAnalysisEntry* list = FindAnalysisPart("ClassList");
    ASSERT_NE(list, nullptr);
    const QRect rows = QRect(list->Left, list->Top, list->Width, list->Height).translated(view);
    ASSERT_TRUE(screen.rect().contains(rows)) << "the list on the screen";
    EXPECT_GT(WhiteShare(screen, rows), 0.5) << "the class table's list on view";
    EXPECT_GE(TextLines(screen, rows), 3) << "a row for each hand-in and the skipped file";
    EXPECT_EQ(session.WaitForProgramExit(std::chrono::milliseconds(0)), -1) << "the program runs on";
}

// The pixels that differ between two pictures of the same size within `area`.
int Differences(const QImage& before, const QImage& after, const QRect& area)
{
    int differences = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            differences += before.pixel(x, y) != after.pixel(x, y);
    return differences;
}

TEST(HandInsOnTheCommandLine, AFolderAmongAPipeAMissingAndAnOversizedFileKeepsTheWindowResponsive)
{
    ASSERT_NO_FATAL_FAILURE(RequireTools({"Xvfb", "xdotool", "xwd", "convert", "openbox"}));
    const std::filesystem::path root = OutputDir / "hostile";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "klasse");
    ASSERT_NO_FATAL_FAILURE(WriteHandIn(root / "klasse" / "anna.png", pidKepler5b, "Anna"));
    ASSERT_NO_FATAL_FAILURE(WriteHandIn(root / "klasse" / "ben.png", pidHD80606b, "Ben"));
    const std::filesystem::path pipe = root / "pipe.png", big = root / "gross.png";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    std::ofstream{big}.close();
    std::filesystem::resize_file(big, HandInFileLimit + 1); // a hole: no disk used

    TXvfbSession session(QSize(1366, 768), 251, OutputDir);
    ASSERT_TRUE(session.ServerStarted()) << "Xvfb did not start";
    ASSERT_TRUE(session.StartWindowManager("openbox"));
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(session.StartProgram(RVFIT_PROGRAM, nullptr,
                                     {(root / "klasse").string(), pipe.string(), (root / "fehlt.png").string(), big.string()}))
        << "the window did not appear: the pipe held it";
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    const QImage table = session.ScreenShot("hostile-class-table");
    const QRect main = session.WindowGeometry();
    ASSERT_FALSE(main.isEmpty());
    const QPoint view = AreaOf("Image1").topLeft() + main.topLeft();
    const TAnalysisEntry* list = FindAnalysisPart("ClassList");
    const TAnalysisEntry* tab = FindAnalysisPart("Tab1");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(tab, nullptr);
    const QRect rows = QRect(list->Left, list->Top, list->Width, list->Height).translated(view);
    ASSERT_TRUE(table.rect().contains(rows));
    EXPECT_GE(TextLines(table, rows), 5) << "a row for each hand-in and one for each file named as none";

    // The window answers a click at once: another tab replaces the table.
    session.Click(QRect(tab->Left, tab->Top, tab->Width, tab->Height).center() + AreaOf("Image1").topLeft());
    const QImage afterClick = session.ScreenShot("hostile-after-click");
    EXPECT_GT(Differences(table, afterClick, rows), rows.width() * rows.height() / 20) << "the window repainted";
    EXPECT_EQ(session.WaitForProgramExit(std::chrono::milliseconds(0)), -1) << "the program runs on";
}

} // namespace
