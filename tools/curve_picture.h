#pragma once
// The diagram picture of rvfit-curve --png: the selected planet's axes and measurements with the
// curve drawn over them, as the window composes it.

#include "curve_tool.h"

namespace rvfit {

// A TCurvePictureWriter: the PNG of the canvas, written through a temporary file, so a failure
// leaves nothing behind. Pure C++ (no Qt, no display).
std::string WriteCurvePicture(TPlanetId planet, TCatalogue& catalogue, std::span<const TCurvePoint> curve,
                              const std::string& path);

} // namespace rvfit
