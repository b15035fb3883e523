// CoRoT-10 b: radial velocities of the host star, systemic velocity removed, phase-folded.
// Absolute velocities as listed in the source; 15330 m/s is subtracted when loading.
// Columns: time (days), listed velocity (m/s), error (m/s). The listed velocities are
// extended literals: the offset is added in extended precision and the sum rounded once.

#include "datasets.h"

namespace rvfit::datasets {

const std::array<TListedRecord, Corot10bRecordCount> Corot10bRecords = {{
    {0.68068, 15398.0L, 32.0},
    {0.85815, 15386.0L, 38.0},
    {1.67419, 15343.0L, 24.0},
    {2.53009, 15322.0L, 49.0},
    {4.97173, 15079.0L, 18.0},
    {5.52372, 14947.0L, 35.0},
    {5.98436, 14947.0L, 19.0},
    {6.55742, 14923.0L, 38.0},
    {6.74608, 15049.0L, 35.0},
    {6.99253, 15146.0L, 21.0},
    {7.8111, 15414.0L, 19.0},
    {8.84331, 15456.0L, 20.0},
    {9.87519, 15492.0L, 15.0},
    {10.56293, 15545.0L, 36.0},
    {10.9188, 15508.0L, 22.0},
    {11.54809, 15479.0L, 32.0},
    {11.83665, 15468.0L, 29.0},
    {12.05904, 15503.0L, 35.0},
    {13.23901, 15507.0L, 32.0},
}};

} // namespace rvfit::datasets
