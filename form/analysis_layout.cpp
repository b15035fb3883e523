#include "analysis_layout.h"

#include "analysis_core.h"
#include "diagram.h"
#include "layout.h"
#include "raster.h"

#include <algorithm>

namespace rvfit {

namespace {

constexpr int Margin = 8;
constexpr int Gap = 4;
constexpr int ButtonWidth = 100;
constexpr int ButtonHeight = 24;
constexpr int TabTop = 4;
constexpr int PageTop = TabTop + ButtonHeight + Gap;

TAnalysisEntry Picture(std::string name, TAnalysisPage page, int left, int top, int width, int height,
                       std::string accessibleName, std::string description = "", const char* keys = "")
{
    return {std::move(name), TAnalysisPartKind::Picture, left, top, width, height, Font8pt, false, "",
            std::move(accessibleName), std::move(description), keys, std::nullopt, page};
}

TAnalysisEntry Text(std::string name, TAnalysisPage page, int left, int top, int width, int height)
{
    return {std::move(name), TAnalysisPartKind::Text, left, top, width, height, Font8pt, false, "", "", "", "",
            std::nullopt, page};
}

TAnalysisEntry Button(std::string name, TAnalysisPage page, int left, int top, std::string caption,
                      std::string description)
{
    std::string accessibleName = caption;
    return {std::move(name), TAnalysisPartKind::Button, left, top, ButtonWidth, ButtonHeight, Font10pt, true,
            std::move(caption), std::move(accessibleName), std::move(description), "", std::nullopt, page};
}

TAnalysisEntry Tab(TAnalysisPage page, int left, int width)
{
    const std::string caption = AnalysisPageCaption(page);
    return {"Tab" + std::to_string(static_cast<int>(page) + 1), TAnalysisPartKind::Tab, left, TabTop, width,
            ButtonHeight, Font10pt, true, caption, caption, "zeigt diese Seite der Auswertung", "", std::nullopt,
            page};
}

// The diagram's size; the tabs along the top, one page under them. The residuals and shares
// span the full width, so that their columns stand exactly over the diagram's; the five
// valleys in two rows with their sentence below; the orbit with its buttons beside the mass.
TAnalysisLayout Compact()
{
    TAnalysisLayout layout;
    layout.Width = DiagramWidth;
    layout.Height = DiagramHeight;
    auto& parts = layout.Entries;
    parts.push_back(Tab(TAnalysisPage::Residuals, Margin, 120));
    parts.push_back(Tab(TAnalysisPage::Valleys, Margin + 120 + Gap, 120));
    parts.push_back(Tab(TAnalysisPage::OrbitAndMass, Margin + 2 * (120 + Gap), 140));

    using enum TAnalysisPage;
    const int sharesTop = PageTop + ResidualPictureHeight + Gap;
    const int sharesBottom = sharesTop + SharePictureHeight;
    parts.push_back(Picture("ResidualImage", Residuals, 0, PageTop, ResidualPictureWidth, ResidualPictureHeight,
                            "Residuen: gemessen minus Modell, mit Fehlerbalken",
                            "Zeitmarke mit den Pfeiltasten oder der Maus verschieben", "ArrowLeft ArrowRight"));
    parts.push_back(Picture("ShareImage", Residuals, 0, sharesTop, SharePictureWidth, SharePictureHeight,
                            "Anteile an der Summe der Abweichungsquadrate"));
    parts.push_back(Text("LargestText", Residuals, Margin, sharesBottom + Gap, layout.Width - 2 * Margin,
                         layout.Height - sharesBottom - Gap - Gap));

    // 3 + 2 valleys, the second row centred under the first.
    const int valleyGap = (layout.Width - 3 * ValleyPictureWidth) / 4;
    const int valleyRowGap = 8;
    for (const TParameter parameter : AllParameters) {
        const int index = static_cast<int>(parameter);
        const int row = index / 3;
        const int column = index % 3;
        const int left = row == 0 ? valleyGap + column * (ValleyPictureWidth + valleyGap)
                                  : (layout.Width - 2 * ValleyPictureWidth - valleyGap) / 2 +
                                        column * (ValleyPictureWidth + valleyGap);
        TAnalysisEntry valley = Picture(ValleyPartName(parameter), Valleys, left,
                                        PageTop + row * (ValleyPictureHeight + valleyRowGap), ValleyPictureWidth,
                                        ValleyPictureHeight, ValleyPictureName(parameter),
                                        "Klick oder Eingabetaste stellt den Regler dorthin", "Enter");
        valley.Valley = parameter;
        parts.push_back(std::move(valley));
    }
    const int valleyTextTop = PageTop + 2 * ValleyPictureHeight + valleyRowGap + Gap;
    parts.push_back(Text("ValleyText", Valleys, Margin, valleyTextTop, layout.Width - 2 * Margin,
                         layout.Height - valleyTextTop - Gap));

    const int right = layout.Width - Margin - MassPictureWidth;
    const int buttonTop = PageTop + OrbitPictureSize + Gap;
    parts.push_back(Picture("OrbitImage", OrbitAndMass, Margin, PageTop, OrbitPictureSize, OrbitPictureSize,
                            "Bahnen von Planet und Stern, von oben gesehen"));
    parts.push_back(Button("PlayButton", OrbitAndMass, Margin, buttonTop, "", ""));
    parts.push_back(Button("SaveButton", OrbitAndMass, Margin + OrbitPictureSize - ButtonWidth, buttonTop,
                           "Speichern", "speichert die Messwerttabelle als CSV und das Diagramm als PNG"));
    parts.push_back(Picture("MassImage", OrbitAndMass, right, PageTop, MassPictureWidth, MassPictureHeight,
                            "Wahre Masse und Bahnneigung"));
    const int massTextTop = PageTop + MassPictureHeight + Gap;
    parts.push_back(Text("MassText", OrbitAndMass, right, massTextTop, MassPictureWidth,
                         layout.Height - massTextTop - Gap));
    return layout;
}

} // namespace

std::string ValleyPartName(TParameter parameter)
{
    return "ValleyImage" + std::to_string(static_cast<int>(parameter) + 1);
}

const char* AnalysisPageCaption(TAnalysisPage page)
{
    switch (page) {
    case TAnalysisPage::Residuals: return "Residuen";
    case TAnalysisPage::Valleys: return "χ²-Täler";
    case TAnalysisPage::OrbitAndMass: return "Bahn und Masse";
    }
    return "";
}

TAnalysisLayout AnalysisLayout(TAnalysisArrangement arrangement)
{
    switch (arrangement) {
    case TAnalysisArrangement::Compact: break;
    }
    return Compact();
}

TAnalysisPlacement ChooseAnalysisPlacement(int roomWidth, int roomHeight)
{
    const TAnalysisLayout view = AnalysisLayout(TAnalysisArrangement::Compact);
    const int besideWidth = LayoutWidth + AnalysisGap + view.Width;
    const int besideHeight = std::max(LayoutHeight, view.Height);
    if (roomWidth >= besideWidth && roomHeight >= besideHeight)
        return {TAnalysisPlace::Beside, TAnalysisArrangement::Compact, LayoutWidth + AnalysisGap, 0, besideWidth,
                besideHeight};
    // Over the diagram's place, as the data panel lies over it.
    const TLayoutEntry& diagram = *FindControl("Image1");
    return {TAnalysisPlace::OverDiagram, TAnalysisArrangement::Compact, diagram.Left, diagram.Top, LayoutWidth,
            LayoutHeight};
}

} // namespace rvfit
