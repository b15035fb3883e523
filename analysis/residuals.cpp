#include "residuals.h"

#include <algorithm>

namespace rvfit {

namespace {

void MarkLargest(TResidualTable& table)
{
    std::array<std::int32_t, MaxMeasurements> order{};
    const auto rows = order.begin() + table.Count;
    for (std::int32_t i = 0; i < table.Count; ++i)
        order[static_cast<std::size_t>(i)] = i;
    const std::int32_t marked = std::min(table.Count, LargestShareCount);
    // Stable order: of two equal shares the earlier row is named first.
    std::partial_sort(order.begin(), order.begin() + marked, rows, [&](std::int32_t a, std::int32_t b) {
        const double shareA = table.Rows[static_cast<std::size_t>(a)].Share;
        const double shareB = table.Rows[static_cast<std::size_t>(b)].Share;
        return shareA > shareB || (shareA == shareB && a < b);
    });
    for (std::int32_t i = 0; i < marked; ++i)
        table.LargestRows[static_cast<std::size_t>(i)] = order[static_cast<std::size_t>(i)] + 1;
    if (marked > 0)
        table.LargestShare = table.Rows[static_cast<std::size_t>(order[0])].Share;
}

} // namespace

TResidualTable ComputeResiduals(const TOrbitModel& model, TPlanetId planet, std::span<const TMeasurement> measurements)
{
    TResidualTable table;
    table.Count = static_cast<std::int32_t>(std::min<std::size_t>(measurements.size(), MaxMeasurements));
    for (std::int32_t i = 0; i < table.Count; ++i) {
        const TMeasurement& m = measurements[static_cast<std::size_t>(i)];
        const TFitTerm term = model.FitTerm(planet, m);
        table.Rows[static_cast<std::size_t>(i)] = {i + 1,
                                                   m.Time,
                                                   m.Velocity,
                                                   m.Error,
                                                   static_cast<double>(term.Modelled),
                                                   static_cast<double>(m.Velocity - term.Modelled),
                                                   static_cast<double>(term.Term)};
        table.ChiSquare = static_cast<double>(table.ChiSquare + term.Term);
    }
    MarkLargest(table);
    return table;
}

} // namespace rvfit
