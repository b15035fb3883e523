#include "repeated_records.h"

#include <cmath>

namespace rvfit {

namespace {

constexpr double PeriodTolerance = 0.01;

// The row of the earlier record that `j` repeats, or 0.
std::int32_t OriginalOf(std::span<const TMeasurement> records, double foldDays, std::size_t j)
{
    for (std::size_t i = 0; i < j; ++i)
        if (records[i].Velocity == records[j].Velocity && records[i].Error == records[j].Error &&
            std::fabs(std::fabs(records[i].Time - records[j].Time) - foldDays) <= PeriodTolerance * foldDays)
            return static_cast<std::int32_t>(i + 1);
    return 0;
}

} // namespace

std::int32_t KeepEachMeasurementOnce(std::span<const TMeasurement> records, double foldDays,
                                     std::span<TMeasurement> kept, TRepeatedRecords& repeats)
{
    repeats = {};
    std::size_t count = 0;
    for (std::size_t j = 0; j < records.size(); ++j) {
        const std::int32_t original = OriginalOf(records, foldDays, j);
        if (original > 0 && repeats.Count < MaxMeasurements)
            repeats.Rows[static_cast<std::size_t>(repeats.Count++)] = {static_cast<std::int32_t>(j + 1), original};
        else if (original == 0 && count < kept.size())
            kept[count++] = records[j];
    }
    return static_cast<std::int32_t>(count);
}

} // namespace rvfit
