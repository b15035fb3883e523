#pragma once
// The measurements of the selected planet against the current curve: residual, error bar and
// share of chi-squared per measurement, and the measurements that weigh most.

#include "catalogue.h"
#include "orbit_model.h"

#include <array>
#include <cstdint>
#include <span>

namespace rvfit {

struct TResidual {
    std::int32_t Row = 0; // table row: measurement k is row k
    double Time = 0;      // days, diagram time
    double Velocity = 0;  // m/s, measured
    double Error = 0;     // m/s, one sigma
    double Modelled = 0;  // m/s, the curve's value the fit sum uses
    double Residual = 0;  // m/s, measured minus modelled
    double Share = 0;     // ((measured - modelled) / sigma)^2, this measurement's part of chi-squared
};

inline constexpr int LargestShareCount = 3;

struct TResidualTable {
    std::array<TResidual, MaxMeasurements> Rows{};
    std::int32_t Count = 0;
    // The shares summed as the fit sum sums them: equal to TOrbitModel::FitSum after the same curve.
    double ChiSquare = 0;
    // Rows of the largest shares, largest first (the earlier row on a tie); 0 where there are
    // fewer measurements.
    std::array<std::int32_t, LargestShareCount> LargestRows{};
    double LargestShare = 0; // the largest share, for the bar chart's scale

    std::span<const TResidual> Residuals() const { return {Rows.data(), static_cast<std::size_t>(Count)}; }
};

// Needs the curve of the current positions; at most MaxMeasurements measurements are taken.
TResidualTable ComputeResiduals(const TOrbitModel& model, TPlanetId planet, std::span<const TMeasurement> measurements);

} // namespace rvfit
