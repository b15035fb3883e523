// Kepler-5 b: radial velocities of the host star, systemic velocity removed, phase-folded.
// Velocities as listed in the source; 46.7 m/s is added when loading.
// Columns: time (days), listed velocity (m/s), error (m/s). The listed velocities are
// extended literals: the offset is added in extended precision and the sum rounded once.

#include "datasets.h"

namespace rvfit::datasets {

const std::array<TListedRecord, Kepler5bRecordCount> Kepler5bRecords = {{
    {1.534447, 114.26L, 6.1},
    {1.616632, 172.9L, 6.25},
    {2.096562, 167.19L, 6.19},
    {2.097346, 164.1L, 7.21},
    {2.635323, 46.39L, 6.36},
    {3.087549, -162.44L, 6.65},
    {3.688975, -263.88L, 6.28},
    {4.029185, -239.65L, 7.54},
}};

} // namespace rvfit::datasets
