#include "catalogue.h"

#include <gtest/gtest.h>

using namespace rvfit;

TEST(Catalogue, KeplerRecordThreeAddsInExtendedPrecision)
{
    TCatalogue catalogue;
    TOrbitState state;
    catalogue.SelectPlanet(pidKepler5b, state);
    EXPECT_EQ(catalogue.Measurements[2].Velocity, 213.89000000000001);
}
