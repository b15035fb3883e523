// The real program under Xvfb with a fit on its command line: a code, typed in its groups as
// separate arguments, opens the fit past the introduction, and the diagram on the screen is
// pixel for pixel the one the program core draws for that code; a damaged code leaves the program
// as it starts and says why, on the terminal and in a message box.

#include "fit_code.h"
#include "program_core.h"
#include "support/xvfb_session.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace rvfit;
using namespace rvfit::testsupport;

const std::filesystem::path OutputDir = RVFIT_E2E_OUTPUT;
constexpr QPoint DiagramOrigin{8, 8};

TFitText HD80606bSuggested()
{
    TFitText fit;
    fit.Planet = pidHD80606b;
    fit.Positions = FitSuggestions(pidHD80606b).Positions();
    fit.SuggestionUnlocked = true;
    return fit;
}

// The diagram as the program core draws it for `code` in a fresh program.
TRaster ExpectedDiagram(const std::string& code)
{
    TProgramCore program;
    program.Run(&TFormCore::FormCreate);
    EXPECT_TRUE(program.OpenText(code).Ok);
    return program.MainWindowCore().DiagramOnView();
}

int DifferingPixels(const QImage& screen, const TRaster& diagram)
{
    int differing = 0;
    for (int y = 0; y < diagram.Height(); ++y)
        for (int x = 0; x < diagram.Width(); ++x)
            differing += (screen.pixel(DiagramOrigin + QPoint(x, y)) & 0xffffffu) != (diagram.Pixel(x, y) & 0xffffffu);
    return differing;
}

// The groups of a code as separate words, as a teacher types them after the program's name.
std::vector<std::string> Groups(const std::string& code)
{
    std::vector<std::string> groups;
    std::stringstream words(code);
    for (std::string group; std::getline(words, group, '-');)
        groups.push_back(group);
    return groups;
}

class FitOnTheCommandLine : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RequireTools({"Xvfb", "xdotool", "xwd", "convert", "sh"}));
        Session = std::make_unique<TXvfbSession>(QSize(1280, 1024), 211, OutputDir);
        ASSERT_TRUE(Session->ServerStarted()) << "Xvfb did not start";
    }

    // The program started through the shell, so that its standard error lands in `errors`.
    bool StartWith(const std::vector<std::string>& arguments, const std::filesystem::path& errors)
    {
        std::vector<std::string> command{"-c", "exec \"$0\" \"$@\" 2>" + Quoted(errors.string()), RVFIT_PROGRAM};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return Session->StartProgram("sh", nullptr, command);
    }

    std::unique_ptr<TXvfbSession> Session;
};

TEST_F(FitOnTheCommandLine, ACodeOpensTheFitPastTheIntroduction)
{
    const std::string code = FitCode(HD80606bSuggested());
    const std::filesystem::path errors = OutputDir / "code-errors.txt";
    ASSERT_TRUE(StartWith(Groups(code), errors)) << "the window did not appear";
    const QImage screen = Session->Screenshot("fit-from-code");
    ASSERT_GE(screen.width(), 8 + DiagramWidth);
    EXPECT_EQ(DifferingPixels(screen, ExpectedDiagram(code)), 0) << "the diagram of " << code;
}

TEST_F(FitOnTheCommandLine, ADamagedCodeLeavesTheProgramAsItStartsAndSaysWhy)
{
    std::string code = FitCode(HD80606bSuggested());
    code[1] = code[1] == '7' ? '8' : '7';
    const std::filesystem::path errors = OutputDir / "damaged-code-errors.txt";
    ASSERT_TRUE(StartWith({code}, errors)) << "the window did not appear";
    const QImage screen = Session->Screenshot("damaged-code");
    EXPECT_EQ(screen.pixel(12, 690) & 0xffffffu, 0x414141u) << "the introduction page";
    std::ifstream file(errors);
    const std::string said((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(said.find("rvfit: Der Code ist fehlerhaft: das Prüfzeichen am Ende passt nicht."), std::string::npos) << said;
    const std::string box = Output("timeout 10 xdotool search --sync --onlyvisible --name '^rvfit$' 2>/dev/null");
    EXPECT_FALSE(box.empty()) << "no message box on the screen";
}

} // namespace
