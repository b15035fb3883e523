// The analysis pictures where a view relies on them: a click on a valley means the position drawn
// there, the measurements named as the largest shares are the ones marked, and the residual
// picture's text lists the numbers it shows.

#include "analysis_pictures.h"
#include "catalogue.h"
#include "diagram.h"
#include "number_format.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <memory>
#include <span>

using namespace rvfit;
using testing::HasSubstr;

namespace {

struct TFittedScan {
    std::unique_ptr<TOrbitModel> Model = std::make_unique<TOrbitModel>(",");
    std::unique_ptr<TValleyScan> Scan = std::make_unique<TValleyScan>();
    TCatalogue Catalogue;
    TPlanetId Planet;

    explicit TFittedScan(TPlanetId planet) : Planet(planet)
    {
        Catalogue.SelectPlanet(planet, Model->OrbitState);
        Model->Recompute(FitSuggestions(planet).Positions(), planet, Catalogue.ValidMeasurements());
        Scan->Start(FitSuggestions(planet).Positions(), planet, Catalogue.ValidMeasurements());
        while (Scan->Step(61)) { }
    }
};

bool ColumnHas(const TRaster& picture, int x, TColor colour)
{
    for (int y = 0; y < picture.Height(); ++y)
        if (picture.Pixel(x, y) == colour)
            return true;
    return false;
}

} // namespace

// The dashed line marks the current position; a click on it gives the current position to within
// one column's share of the window, and clicks beyond the plot give the window's ends.
TEST(ValleyPicture, ClickOnTheCurrentLineMeansTheCurrentPosition)
{
    const TFittedScan fitted(pidGliese581c);
    TRaster picture(ValleyPictureWidth, ValleyPictureHeight);
    for (TParameter parameter : AllParameters) {
        const TValley& valley = fitted.Scan->Valley(parameter);
        DrawValleyPicture(picture, valley, fitted.Planet, ",");
        const double span = valley.Positions[static_cast<std::size_t>(valley.Count - 1)] - valley.Positions[0];
        const double current = PositionOf(FitSuggestions(fitted.Planet).Positions(), parameter);
        const int column = 30 + static_cast<int>(std::lround((current - valley.Positions[0]) / span * (ValleyPictureWidth - 38)));
        int line = -1;
        for (int x = column - 1; x <= column + 1; ++x) {
            int black = 0;
            for (int y = 40; y < 48; ++y)
                black += picture.Pixel(x, y) == clBlack;
            if (black >= 3)
                line = x;
        }
        ASSERT_GE(line, 0) << ParameterName(parameter);
        EXPECT_NEAR(ValleyPositionAtPixel(valley, line), current, span / 150 + 1) << ParameterName(parameter);
        // The angle's window may pass 0° or 360°: a click gives the position round the circle.
        EXPECT_EQ(ValleyPositionAtPixel(valley, 0), std::lround(ClampPosition(parameter, valley.Positions[0])));
        EXPECT_EQ(ValleyPositionAtPixel(valley, ValleyPictureWidth - 1),
                  std::lround(ClampPosition(parameter, valley.Positions[static_cast<std::size_t>(valley.Count - 1)])));
    }
}

// Where the window spans fewer scroll-bar positions than the plot has columns, a click reaches each.
TEST(ValleyPicture, EveryPositionHasItsColumn)
{
    const TFittedScan fitted(pidKepler5b);
    const TValley& valley = fitted.Scan->Valley(TParameter::Mass);
    std::vector<std::int32_t> reached;
    for (int x = 0; x < ValleyPictureWidth; ++x)
        reached.push_back(ValleyPositionAtPixel(valley, x));
    const auto first = static_cast<std::int32_t>(std::lround(valley.Positions[0]));
    const auto last = static_cast<std::int32_t>(std::lround(valley.Positions[static_cast<std::size_t>(valley.Count - 1)]));
    ASSERT_LT(last - first, 150);
    for (std::int32_t position = first; position <= last; ++position)
        EXPECT_NE(std::find(reached.begin(), reached.end(), position), reached.end()) << position;
}

// For every choice and parameter the caption and the axis's name "Δχ²" share the title row with
// room between them, and no tick label is cut at the picture's left edge.
TEST(ValleyPicture, TitleRowAndTickLabelsFitForEveryPlanet)
{
    TRaster picture(ValleyPictureWidth, ValleyPictureHeight);
    picture.SetFont(Font8pt, false);
    const int axisName = picture.TextWidth("Δχ²");
    for (TPlanetId planet : AllPlanetIds) {
        const TFittedScan fitted(planet);
        for (TParameter parameter : AllParameters) {
            DrawValleyPicture(picture, fitted.Scan->Valley(parameter), planet, ",");
            picture.SetFont(Font8pt, false);
            EXPECT_LE(2 + picture.TextWidth(ParameterCaption(parameter, planet)) + 6,
                      ValleyPictureWidth - 8 - axisName)
                << PlanetIdName(planet) << " " << ParameterName(parameter);
            const TColor background = picture.Pixel(0, ValleyPictureHeight / 2);
            for (int y = 0; y < ValleyPictureHeight; ++y)
                EXPECT_EQ(picture.Pixel(0, y), background) << PlanetIdName(planet) << " " << ParameterName(parameter);
        }
    }
}

TEST(ResidualPicture, MarksTheLargestSharesInRedAtTheirDiagramColumns)
{
    const TFittedScan fitted(pidGliese581c);
    const auto residuals = std::make_unique<TResidualTable>(
        ComputeResiduals(*fitted.Model, fitted.Planet, fitted.Catalogue.ValidMeasurements()));
    TRaster picture(ResidualPictureWidth, ResidualPictureHeight);
    DrawResidualPicture(picture, fitted.Planet, *residuals, ",");
    for (const TResidual& r : residuals->Residuals()) {
        const int x = MeasurementColumn(fitted.Planet, r.Time);
        const bool largest = std::count(residuals->LargestRows.begin(), residuals->LargestRows.end(), r.Row) > 0;
        if (largest)
            EXPECT_TRUE(ColumnHas(picture, x, clCurveRed)) << "row " << r.Row;
        else
            EXPECT_TRUE(ColumnHas(picture, x, clBlue)) << "row " << r.Row;
    }
}

TEST(ResidualPicture, TextListsEveryResidualWithItsErrorBar)
{
    const TFittedScan fitted(pidKepler5b);
    const auto residuals = std::make_unique<TResidualTable>(
        ComputeResiduals(*fitted.Model, fitted.Planet, fitted.Catalogue.ValidMeasurements()));
    const std::string text = DescribeResidualPicture(*residuals, ",");
    for (const TResidual& r : residuals->Residuals())
        EXPECT_THAT(text,
                    HasSubstr("Nr. " + std::to_string(r.Row) + " am Tag " + FormatFixed(r.Time, 12, 3, ",") + ": " +
                              FormatFixed(r.Residual, 12, 2, ",") + " ± " + FormatFixed(r.Error, 12, 2, ",") + " m/s"));
}

// Every tick label fits the margin left of the plot: nothing is drawn in a picture's first column,
// with measurements and without (where there is no share to scale the axis by).
TEST(ResidualPicture, TickLabelsFitTheMarginWithAndWithoutMeasurements)
{
    for (const TPlanetId planet : {pidNone, pidKepler5b, pidHD85512b}) {
        auto model = std::make_unique<TOrbitModel>(",");
        TCatalogue catalogue;
        catalogue.SelectPlanet(planet, model->OrbitState);
        const auto data = planet == pidNone ? std::span<const TMeasurement>{} : catalogue.ValidMeasurements();
        if (planet != pidNone)
            model->Recompute(FitSuggestions(planet).Positions(), planet, data);
        const auto residuals = std::make_unique<TResidualTable>(ComputeResiduals(*model, planet, data));
        TRaster residualPicture(ResidualPictureWidth, ResidualPictureHeight);
        DrawResidualPicture(residualPicture, planet, *residuals, ",");
        TRaster sharePicture(SharePictureWidth, SharePictureHeight);
        DrawSharePicture(sharePicture, *residuals, ",");
        for (const TRaster* picture : {&residualPicture, &sharePicture}) {
            const TColor background = picture->Pixel(0, 0);
            for (int y = 0; y < picture->Height(); ++y)
                ASSERT_EQ(picture->Pixel(0, y), background)
                    << PlanetIdName(planet) << (picture == &sharePicture ? " shares" : " residuals") << ", row " << y;
        }
    }
}
