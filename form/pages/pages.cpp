#include "pages.h"

#include "fit_text_page.h"
#include "hand_in_page.h"
#include "research_page.h"

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string>

namespace rvfit {

namespace {

constexpr std::array<const TPageKind*, 3> Standard = {&FitTextPageKind, &ResearchPageKind, &HandInPageKind};

} // namespace

std::span<const TPageKind* const> StandardPageKinds() { return Standard; }

TAnalysisLayout ComposeAnalysisLayout(std::span<const TPageKind* const> kinds)
{
    TAnalysisLayout layout = AnalysisBaseLayout();
    std::set<std::string, std::less<>> earlier;
    for (const TPageKind* kind : kinds) {
        for (const TAnalysisEntry& part : layout.Entries)
            earlier.insert(part.Name);
        kind->AddRows(layout);
        for (TAnalysisEntry& part : layout.Entries)
            if (!earlier.contains(part.Name))
                part.Owner = kind;
    }
    // The tabs first, then each page's parts as one run, in the order of the pages, so that the
    // focus goes through a page's parts before the next page's; a back button ends its page's run,
    // so that the focus goes into what a page shows first.
    const auto rank = [&layout](const TAnalysisEntry& part) {
        if (part.Kind == TAnalysisPartKind::Tab)
            return -1;
        const auto page = std::find_if(layout.Pages.begin(), layout.Pages.end(),
                                       [&part](const TAnalysisPageEntry& entry) { return entry.Page == part.Page; });
        return 2 * static_cast<int>(page - layout.Pages.begin()) + (part.Click == TAnalysisAction::Back ? 1 : 0);
    };
    std::stable_sort(layout.Entries.begin(), layout.Entries.end(),
                     [&rank](const TAnalysisEntry& a, const TAnalysisEntry& b) { return rank(a) < rank(b); });
    return layout;
}

const TAnalysisLayout& AnalysisLayout(TAnalysisArrangement arrangement)
{
    switch (arrangement) {
    case TAnalysisArrangement::Compact: break;
    }
    static const TAnalysisLayout compact = ComposeAnalysisLayout(StandardPageKinds());
    return compact;
}

const TAnalysisEntry* FindAnalysisPart(std::string_view name) { return AnalysisLayout().Find(name); }

} // namespace rvfit
