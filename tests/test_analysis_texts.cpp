// Nothing of "Auswertung" is cut: every text of the compact view (the comparison with the published
// values among them), laid out with the program's own text measure in the font the views use, fits its box for every choice at its suggestion
// (HD 85512 b's 185 measurements among them), before and after the valleys; and the captions of
// the tabs and buttons fit theirs.

#include "analysis_layout.h"
#include "layout.h"
#include "program_core.h"
#include "raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using namespace rvfit;

namespace {

// The pages' line height: 1.2 em on the web, a little less in Qt.
int LineHeight(int fontSize) { return static_cast<int>(std::ceil(1.2 * fontSize)); }

// The lines a text needs in `width` pixels, broken at blanks and line breaks as the views wrap it,
// with 5 % of the width kept free for the views' own hinting.
int WrappedLines(std::string_view text, int width, int fontSize, bool bold)
{
    TRaster measure(1, 1);
    measure.SetFont(fontSize, bold);
    const int room = width * 95 / 100;
    int lines = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view paragraph = text.substr(start, end - start);
        std::string line;
        ++lines;
        std::size_t at = 0;
        while (at < paragraph.size()) {
            std::size_t blank = paragraph.find(' ', at);
            if (blank == std::string_view::npos)
                blank = paragraph.size();
            const std::string word(paragraph.substr(at, blank - at));
            const std::string longer = line.empty() ? word : line + " " + word;
            if (!line.empty() && measure.TextWidth(longer) > room) {
                ++lines;
                line = word;
            } else {
                line = longer;
            }
            EXPECT_LE(measure.TextWidth(word), room) << "a word wider than its box: " << word;
            at = blank + 1;
        }
        start = end + 1;
    }
    return lines;
}

const TAnalysisEntry& Part(const TAnalysisLayout& layout, std::string_view name)
{
    for (const TAnalysisEntry& part : layout.Entries)
        if (part.Name == name)
            return part;
    throw std::runtime_error("no part " + std::string(name));
}

void ExpectFits(const TAnalysisLayout& layout, std::string_view name, const std::string& text)
{
    const TAnalysisEntry& box = Part(layout, name);
    const int lines = WrappedLines(text, box.Width, box.FontSize, box.Bold);
    EXPECT_LE(lines * LineHeight(box.FontSize), box.Height) << name << " (" << lines << " lines): " << text;
}

class AnalysisTextsTest : public testing::TestWithParam<TPlanetId> {};

TEST_P(AnalysisTextsTest, EveryTextFitsItsBoxBeforeAndAfterTheValleys)
{
    const TAnalysisLayout layout = AnalysisLayout();
    TProgramCore program;
    program.Run(&TFormCore::FormCreate);
    program.Run(&TFormCore::Button12Click);
    program.CheckPlanet(GetParam());
    if (GetParam() != pidNone)
        program.Click("Button7");
    program.Click("Button15");
    const TAnalysisCore& analysis = program.Analysis();
    ExpectFits(layout, "LargestText", analysis.LargestSharesText());
    ExpectFits(layout, "MassText", analysis.MassText());
    ExpectFits(layout, "ValleyText", analysis.ValleySentence());
    ExpectFits(layout, "ResearchText", program.PartText("ResearchText"));
    program.FinishValleys();
    ExpectFits(layout, "ValleyText", analysis.ValleySentence());
    ExpectFits(layout, "ResearchText", program.PartText("ResearchText"));
    if (GetParam() == pidHD85512b) {
        EXPECT_EQ(analysis.ResidualTable().Count, 185);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryChoice, AnalysisTextsTest,
    testing::Values(pidNone, pidKepler5b, pidHD17156b, pidXO3b, pidCorot10b, pidHATP14b, pidHATP2b, pidHD80606b,
                    pidCorot9b, pidProximaCenb, pidGliese581c, pidHD85512b, pidGliese686b),
    [](const testing::TestParamInfo<TPlanetId>& choice) { return "Planet" + std::to_string(choice.param); });

// Captions on one line, with room for the button's frame.
TEST(AnalysisCaptions, TheTabsAndButtonsShowTheirWholeCaptions)
{
    const TAnalysisLayout layout = AnalysisLayout();
    TRaster measure(1, 1);
    for (const TAnalysisEntry& part : layout.Entries) {
        if (part.Kind != TAnalysisPartKind::Tab && part.Kind != TAnalysisPartKind::Button)
            continue;
        measure.SetFont(part.FontSize, part.Bold);
        const std::vector<std::string> captions =
            part.Name == "PlayButton" ? std::vector<std::string>{"Abspielen", "Anhalten"}
                                      : std::vector<std::string>{part.Caption};
        for (const std::string& caption : captions) {
            EXPECT_LE(measure.TextWidth(caption) + 12, part.Width) << part.Name << ": " << caption;
            EXPECT_LE(LineHeight(part.FontSize), part.Height) << part.Name;
        }
    }
}

} // namespace
