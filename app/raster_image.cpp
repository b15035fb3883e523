#include "raster_image.h"

namespace rvfit {

TRaster ImageRaster(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    TRaster raster(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            raster.SetPixel(x, y, line[x]);
    }
    return raster;
}

} // namespace rvfit
