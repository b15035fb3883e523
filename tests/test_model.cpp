#include "catalogue.h"
#include "orbit_model.h"

#include <gtest/gtest.h>

#include <memory>

using namespace rvfit;

TEST(Model, StartUpCurve)
{
    auto model = std::make_unique<TOrbitModel>(",");
    TCatalogue catalogue;
    catalogue.SelectPlanet(pidNone, model->OrbitState);
    const TReadouts r = model->Recompute(TScrollBarPositions{}, pidNone, catalogue.ValidMeasurements());
    EXPECT_EQ(r.Curve.Edit6, "0,0549");
    EXPECT_EQ(r.Curve.Edit5, "103,26");
    EXPECT_EQ(model->CurvePointCount, 1037);
    EXPECT_EQ(model->CurvePoints[0], (TCurvePoint{-558, 185}));
    EXPECT_EQ(model->CurvePoints[1036], (TCurvePoint{1120, 185}));
}
