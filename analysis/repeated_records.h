#pragma once
// Folded data sets carry some records twice: the same measurement copied one period later to fill
// the diagram's width. The analysis counts each measurement once in its chi-squared, N and ranges
// (the main window's sum keeps every record).

#include "catalogue.h"

#include <array>
#include <cstdint>
#include <span>

namespace rvfit {

// Record `Row` repeats record `Original` (table rows, from 1).
struct TRepeatedRecord {
    std::int32_t Row = 0;
    std::int32_t Original = 0;
};

struct TRepeatedRecords {
    std::array<TRepeatedRecord, MaxMeasurements> Rows{};
    std::int32_t Count = 0;

    std::span<const TRepeatedRecord> Repeats() const { return {Rows.data(), static_cast<std::size_t>(Count)}; }
};

// A record repeats an earlier one where its velocity and error bar are the same to every stored
// digit and the two lie one fold period apart (within 1 %; earlier or later): `foldDays`, the
// period the data set was folded with (the planet's suggested one), not the pupil's, so that N does
// not change while she moves the period. Copies the records that are no repeat into `kept` (at most
// its size) and lists the others in `repeats`; returns how many were kept.
std::int32_t KeepEachMeasurementOnce(std::span<const TMeasurement> records, double foldDays,
                                     std::span<TMeasurement> kept, TRepeatedRecords& repeats);

} // namespace rvfit
