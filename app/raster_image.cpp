#include "raster_image.h"

namespace rvfit {

// TColor is 0xffRRGGBB in native byte order, which is what Format_RGB32 holds per pixel.
QImage RasterImage(const TRaster& raster)
{
    static_assert(sizeof(TColor) == 4);
    return QImage(reinterpret_cast<const uchar*>(raster.Pixels().data()), raster.Width(), raster.Height(),
                  static_cast<qsizetype>(raster.Width()) * 4, QImage::Format_RGB32);
}

} // namespace rvfit
