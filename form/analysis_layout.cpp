#include "analysis_layout.h"

#include "analysis_core.h"
#include "raster.h"

#include <algorithm>

namespace rvfit {

namespace {

constexpr int Margin = 8;
constexpr int Gap = 4;
constexpr int ButtonWidth = 100;
constexpr int ButtonHeight = 24;

TAnalysisEntry Picture(std::string name, int left, int top, int width, int height, std::string accessibleName,
                       std::string description = "", const char* keys = "")
{
    return {std::move(name), TAnalysisPartKind::Picture, left, top, width, height, Font8pt, false, "",
            std::move(accessibleName), std::move(description), keys, std::nullopt};
}

TAnalysisEntry Text(std::string name, int left, int top, int width, int height)
{
    return {std::move(name), TAnalysisPartKind::Text, left, top, width, height, Font8pt, false, "", "", "", "",
            std::nullopt};
}

TAnalysisEntry Button(std::string name, int left, int top, std::string caption, std::string description)
{
    std::string accessibleName = caption;
    return {std::move(name), TAnalysisPartKind::Button, left, top, ButtonWidth, ButtonHeight, Font10pt, true,
            std::move(caption), std::move(accessibleName), std::move(description), "", std::nullopt};
}

// The residuals with the shares below them on the left, the orbit, the buttons and the mass on
// the right, the five valleys in a row under both.
TAnalysisLayout Beside()
{
    TAnalysisLayout layout;
    auto& parts = layout.Entries;
    const int sharesTop = Margin + ResidualPictureHeight + Gap;
    const int sharesBottom = sharesTop + SharePictureHeight;
    const int right = Margin + ResidualPictureWidth + Margin;
    const int buttonTop = Margin + OrbitPictureSize + Gap;
    const int massTop = Margin + OrbitPictureSize + 32;
    const int valleyTop = std::max(sharesBottom + 40, massTop + MassPictureHeight + 54);
    const int valleyStep = ValleyPictureWidth + Gap;
    layout.Width = std::max(Margin + ParameterCount * valleyStep, right + OrbitPictureSize + Margin);
    layout.Height = valleyTop + ValleyPictureHeight + 56;

    parts.push_back(Picture("ResidualImage", Margin, Margin, ResidualPictureWidth, ResidualPictureHeight,
                            "Residuen: gemessen minus Modell, mit Fehlerbalken",
                            "Zeitmarke mit den Pfeiltasten oder der Maus verschieben", "ArrowLeft ArrowRight"));
    parts.push_back(Picture("ShareImage", Margin, sharesTop, SharePictureWidth, SharePictureHeight,
                            "Anteile an der Summe der Abweichungsquadrate"));
    parts.push_back(Text("LargestText", Margin, sharesBottom + 2, SharePictureWidth, 32));
    parts.push_back(Picture("OrbitImage", right, Margin, OrbitPictureSize, OrbitPictureSize,
                            "Bahnen von Planet und Stern, von oben gesehen"));
    parts.push_back(Button("PlayButton", right, buttonTop, "", ""));
    parts.push_back(Button("SaveButton", right + OrbitPictureSize - ButtonWidth, buttonTop, "Speichern",
                           "speichert die Messwerttabelle als CSV und das Diagramm als PNG"));
    parts.push_back(Picture("MassImage", right, massTop, MassPictureWidth, MassPictureHeight,
                            "Wahre Masse und Bahnneigung"));
    parts.push_back(Text("MassText", right, massTop + MassPictureHeight + 2, MassPictureWidth, 48));
    for (const TParameter parameter : AllParameters) {
        const int index = static_cast<int>(parameter);
        TAnalysisEntry valley = Picture(ValleyPartName(parameter), Margin + index * valleyStep,
                                        valleyTop, ValleyPictureWidth, ValleyPictureHeight,
                                        ValleyPictureName(parameter),
                                        "Klick oder Eingabetaste stellt den Regler dorthin", "Enter");
        valley.Valley = parameter;
        parts.push_back(std::move(valley));
    }
    parts.push_back(Text("ValleyText", Margin, valleyTop + ValleyPictureHeight + Gap, layout.Width - 2 * Margin, 48));
    return layout;
}

} // namespace

std::string ValleyPartName(TParameter parameter)
{
    return "ValleyImage" + std::to_string(static_cast<int>(parameter) + 1);
}

TAnalysisLayout AnalysisLayout(TAnalysisArrangement arrangement)
{
    switch (arrangement) {
    case TAnalysisArrangement::Beside: break;
    }
    return Beside();
}

} // namespace rvfit
