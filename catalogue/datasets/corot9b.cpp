// CoRoT-9 b: radial velocities of the host star, systemic velocity removed, phase-folded.
// Velocities as stored.
// Columns: time (days), listed velocity (m/s), error (m/s).

#include "datasets.h"

namespace rvfit::datasets {

const std::array<TListedRecord, Corot9bRecordCount> Corot9bRecords = {{
    {3.509, -23.1, 7.5},
    {18.5, -4.3, 9.6},
    {26.8286, 33.0, 5.2},
    {30.513, 29.7, 8.0},
    {35.509, 59.2, 14.7},
    {41.7466, 40.5, 10.7},
    {47.7356, 28.6, 6.1},
    {55.7486, 5.2, 8.4},
    {61.1934, -10.9, 10.9},
    {67.2704, -20.5, 6.1},
    {73.7196, -27.9, 5.6},
    {89.8218, -24.9, 6.2},
    {93.8388, -40.7, 8.0},
    {94.1094, -21.3, 7.7},
}};

} // namespace rvfit::datasets
