#pragma once
// One radial-velocity measurement of the selected planet's star.

namespace rvfit {

struct TMeasurement {
    double Time;     // days from the diagram's left edge (diagram time 0)
    double Velocity; // m/s, systemic velocity removed; positive plots upward
    double Error;    // m/s, one sigma; > 0 in every data set
};

} // namespace rvfit
