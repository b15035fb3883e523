#pragma once
// The picture of rvfit-curve --png: what "Diagramm" puts on the clipboard after the planet is
// chosen and the scroll bars are set, composed by the behaviour core.

#include "curve_tool.h"

namespace rvfit {

// A TCurvePictureWriter: the 700 x 500 diagram export as a PNG file, written through a temporary
// file, so that a failure leaves nothing behind.
std::string WriteCurvePicture(TPlanetId planet, const TScrollBarPositions& positions, const std::string& path);

} // namespace rvfit
