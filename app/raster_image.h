#pragma once
// The Qt side of a raster: its pixels as a QImage, for painting and the clipboard.

#include "raster.h"

#include <QImage>

namespace rvfit {

// A QImage over the raster's own pixels (0xffRRGGBB is Qt's RGB32), no copy: valid as long as
// the raster lives, which never reallocates its pixels. Copy it where it must outlive the raster.
inline QImage RasterImage(const TRaster& raster)
{
    return QImage(reinterpret_cast<const uchar*>(raster.Pixels().data()), raster.Width(), raster.Height(),
                  raster.Width() * static_cast<int>(sizeof(TColor)), QImage::Format_RGB32);
}

// A raster of the image's size with its pixels.
TRaster ImageRaster(const QImage& image);

} // namespace rvfit
