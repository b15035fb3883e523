// The analysis pictures where a view relies on them: a click on a valley means the position drawn
// there, the measurements named as the largest shares are the ones marked, and the residual
// picture's text lists the numbers it shows.

#include "analysis_pictures.h"
#include "catalogue.h"
#include "diagram.h"
#include "number_format.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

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

// The blue line marks the current position; a click on it keeps that position, and clicks beyond
// the plot give the window's ends.
TEST(ValleyPicture, ClickOnTheCurrentLineMeansTheCurrentPosition)
{
    const TFittedScan fitted(pidGliese581c);
    TRaster picture(ValleyPictureWidth, ValleyPictureHeight);
    for (TParameter parameter : AllParameters) {
        const TValley& valley = fitted.Scan->Valley(parameter);
        DrawValleyPicture(picture, valley, fitted.Planet, ",");
        const int middle = ValleyPictureHeight / 2;
        int blue = -1;
        for (int x = 0; x < ValleyPictureWidth && blue < 0; ++x)
            if (picture.Pixel(x, middle) == clBlue)
                blue = x;
        ASSERT_GE(blue, 0) << ParameterName(parameter);
        EXPECT_EQ(ValleyPositionAtPixel(valley, blue), PositionOf(FitSuggestions(fitted.Planet).Positions(), parameter))
            << ParameterName(parameter);
        EXPECT_EQ(ValleyPositionAtPixel(valley, 0), valley.Positions[0]);
        EXPECT_EQ(ValleyPositionAtPixel(valley, ValleyPictureWidth - 1),
                  valley.Positions[static_cast<std::size_t>(valley.Count - 1)]);
    }
}

// Every position of a valley is reached by a click on its own column.
TEST(ValleyPicture, EveryPositionHasItsColumn)
{
    const TFittedScan fitted(pidKepler5b);
    const TValley& valley = fitted.Scan->Valley(TParameter::Mass);
    std::vector<std::int32_t> reached;
    for (int x = 0; x < ValleyPictureWidth; ++x)
        reached.push_back(ValleyPositionAtPixel(valley, x));
    for (std::int32_t i = 0; i < valley.Count; ++i)
        EXPECT_NE(std::find(reached.begin(), reached.end(), valley.Positions[static_cast<std::size_t>(i)]),
                  reached.end())
            << i;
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
