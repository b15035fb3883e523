#pragma once
// JPEG decoding through libjpeg (libjpeg-turbo), called directly, so that no image-format plugin
// is needed at run time.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace rvfit {

// Decodes baseline or progressive JPEG data into a 24-bit RGB image. Any fault that libjpeg
// reports, warnings such as a truncated file included, makes the result a null image and, if
// `error` is given, sets it to a German message naming libjpeg's reason.
QImage DecodeJpeg(const QByteArray& data, QString* error = nullptr);

} // namespace rvfit
