#pragma once
// JPEG encoding through libjpeg, so the committed JPEGs do not depend on Qt's image plugins.

#include <QByteArray>
#include <QImage>

namespace rvfit {

// Encodes `image` as a baseline JPEG of the given quality (1..100) without chroma subsampling,
// which keeps coloured text and thin lines sharp. Returns empty data on failure.
QByteArray EncodeJpeg(const QImage& image, int quality);

} // namespace rvfit
