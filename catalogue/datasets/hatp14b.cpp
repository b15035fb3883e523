// HAT-P-14 b: radial velocities of the host star, systemic velocity removed, phase-folded.
// Velocities as stored.
// Columns: time (days), listed velocity (m/s), error (m/s).

#include "datasets.h"

namespace rvfit::datasets {

const std::array<TListedRecord, HATP14bRecordCount> HATP14bRecords = {{
    {0.356339, -27.59, 4.34},
    {0.540817, -104.57, 3.08},
    {0.85803, -193.02, 3.63},
    {1.10266, -208.31, 2.97},
    {1.379626, -213.27, 3.65},
    {1.586847, -207.08, 3.48},
    {1.86301, -163.07, 3.39},
    {2.09553, -95.63, 3.35},
    {2.965178, 101.38, 4.2},
    {3.150249, 126.95, 3.44},
    {3.570077, 200.73, 3.1},
    {4.227396, 197.89, 3.59},
    {4.482347, 124.49, 3.94},
    {4.620577, 90.31, 3.34},
}};

} // namespace rvfit::datasets
