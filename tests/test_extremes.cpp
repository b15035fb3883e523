// Every corner of the parameter space: each scroll bar at its minimum, its maximum and its start
// position, in all 243 combinations, for each of the thirteen choices. No undefined behaviour
// (the sanitizer build runs this too), the curve never longer than three orbits allow, the curve
// buffer never written beyond the points it reports, readouts and score always numbers.

#include "catalogue.h"
#include "orbit_model.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

using namespace rvfit;

namespace {

constexpr std::array<TScrollBarRange, 5> Ranges = {EccentricityRange, AngleRange, PeriodRange,
                                                   MassRange, OffsetRange};
constexpr int CornerCount = 3 * 3 * 3 * 3 * 3;

// Combination `index` read as five base-3 digits, one per scroll bar: 0 Min, 1 Max, 2 Start.
TScrollBarPositions Corner(int index)
{
    std::array<std::int32_t, 5> values{};
    for (std::size_t bar = 0; bar < Ranges.size(); ++bar, index /= 3) {
        const TScrollBarRange& range = Ranges[bar];
        const int choice = index % 3;
        values[bar] = choice == 0 ? range.Min : choice == 1 ? range.Max : range.Start;
    }
    return {.Period = values[2], .Mass = values[3], .Eccentricity = values[0], .Angle = values[1], .Offset = values[4]};
}

// What a readout may hold: digits, the separator, a sign and the exponent of the scientific form.
bool IsNumberText(const std::string& text, const std::string& separator)
{
    bool digit = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            digit = true;
        else if (text.compare(i, separator.size(), separator) == 0)
            i += separator.size() - 1;
        else if (text[i] != '-' && text[i] != '+' && text[i] != 'E')
            return false;
    }
    return digit;
}

// Marks every point so that a write beyond the reported count shows.
const TCurvePoint Untouched{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};

class ScrollBarExtremes : public testing::TestWithParam<TPlanetId> {};

TEST_P(ScrollBarExtremes, EveryCombinationOfMinMaxAndStart)
{
    const TPlanetId planet = GetParam();
    auto model = std::make_unique<TOrbitModel>(",");
    TCatalogue catalogue;
    catalogue.SelectPlanet(planet, model->OrbitState);

    for (int index = 0; index < CornerCount; ++index) {
        const TScrollBarPositions positions = Corner(index);
        SCOPED_TRACE(testing::Message() << "positions " << positions.Eccentricity << ' ' << positions.Angle << ' '
                                        << positions.Period << ' ' << positions.Mass << ' '
                                        << positions.Offset);
        model->CurvePoints.fill(Untouched);
        const TReadouts readouts = model->Recompute(positions, planet, catalogue.ValidMeasurements());

        const int count = model->CurvePointCount;
        ASSERT_GE(count, 1);
        ASSERT_LE(count, CurveCapacity);
        EXPECT_LE(count, 3 * model->OrbitState.Period / 1000 + 1);
        for (std::size_t k = static_cast<std::size_t>(count); k < model->CurvePoints.size(); ++k)
            ASSERT_EQ(model->CurvePoints[k], Untouched) << "written beyond the curve at element " << k;
        const auto curve = model->Curve();
        for (std::size_t k = 1; k < curve.size(); ++k)
            ASSERT_LE(curve[k - 1].X, curve[k].X) << "X runs backwards (or wrapped) at point " << k + 1;

        for (const std::string* text : {&readouts.Parameters.Eccentricity, &readouts.Parameters.Angle,
                                        &readouts.Parameters.Period, &readouts.Parameters.Mass,
                                        &readouts.Curve.Amplitude, &readouts.Curve.SemiMajorAxis})
            EXPECT_TRUE(IsNumberText(*text, ",")) << '"' << *text << '"';
        if (planet == pidNone) {
            EXPECT_EQ(readouts.FitSum, NoScoreText);
        } else {
            EXPECT_TRUE(std::isfinite(model->FitSum)) << model->FitSum;
            EXPECT_TRUE(IsNumberText(readouts.FitSum, ",")) << '"' << readouts.FitSum << '"';
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllChoices, ScrollBarExtremes, testing::ValuesIn(AllPlanetIds),
                         [](const testing::TestParamInfo<TPlanetId>& param) {
                             return std::string(PlanetIdName(param.param));
                         });

} // namespace
