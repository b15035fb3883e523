#pragma once
// The diagram's rasters as Qt images, for the widgets that show them and the clipboard.

#include "raster.h"

#include <QImage>

namespace rvfit {

// A read-only QImage over the raster's own pixels (Format_RGB32, no copy): it shows what the
// raster holds at the time it is painted. It must not outlive the raster; take .copy() to keep
// a picture.
QImage RasterImage(const TRaster& raster);

} // namespace rvfit
