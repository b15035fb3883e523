#include "research_page.h"

#include "analysis_core.h"
#include "layout_parts.h"
#include "research_comparison.h"

namespace rvfit {

namespace {

constexpr const char* TextKey = "researchComparison";
constexpr const char* WaitText = "Die χ²-Täler werden noch berechnet; die Unsicherheiten folgen.";

void AddRows(TAnalysisLayout& layout)
{
    constexpr TAnalysisPage page = TAnalysisPage::Research;
    layout.Entries.push_back(PageOpener("ResearchButton", TAnalysisPage::Valleys, page, "Vergleich mit der Forschung",
                                        "zeigt neben den eigenen Werten die veröffentlichten Werte der Entdecker"));
    AddAnalysisPage(layout, page, "Vergleich mit der Forschung", 0, TAnalysisPage::Valleys);
    // The page is the comparison's alone: the larger type reads more easily.
    TAnalysisEntry text = MakeText("ResearchText", page, PartMargin, PageTop, layout.Width - 2 * PartMargin,
                                   layout.Height - PageTop - PartGap, nullptr, TextKey);
    text.FontSize = Font10pt;
    layout.Entries.push_back(std::move(text));
}

// Its text follows the valleys, whose changes the analysis counts.
class TResearchPage final : public TPage {
public:
    explicit TResearchPage(TPagePort& port) : Port(port) {}

    std::uint64_t Revision() const override { return 0; }

    // The valleys' green ranges as far as they are found; while they are computed, that the
    // uncertainties follow.
    std::string Text(const TAnalysisEntry& part) const override
    {
        if (part.TextKey != TextKey)
            return {};
        const TAnalysisCore& analysis = Port.Analysis();
        const TPupilFit fit = analysis.ValleyFit();
        std::string text;
        for (const std::string& line : CompareWithResearch(fit, Port.MainWindow().Model().DecimalSeparator()).Lines)
            text += line + "\n";
        if (fit.Planet != pidNone && !analysis.ValleysFound())
            text += WaitText;
        else if (!text.empty())
            text.pop_back();
        return text;
    }

private:
    TPagePort& Port;
};

std::unique_ptr<TPage> Make(TPagePort& port) { return std::make_unique<TResearchPage>(port); }

} // namespace

const TPageKind ResearchPageKind = {AddRows, Make};

} // namespace rvfit
