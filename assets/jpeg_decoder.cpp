#include "jpeg_decoder.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace rvfit {

namespace {

// libjpeg reports faults through callbacks; this error manager leaves the decoder by longjmp
// with libjpeg's text. Warnings count as faults: libjpeg would otherwise fill a truncated image
// with grey and carry on.
struct TJpegErrorManager {
    jpeg_error_mgr Base;
    std::jmp_buf Escape;
    char Message[JMSG_LENGTH_MAX];
};

[[noreturn]] void LeaveDecoder(j_common_ptr info)
{
    auto* manager = reinterpret_cast<TJpegErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->Message);
    std::longjmp(manager->Escape, 1);
}

void OnMessage(j_common_ptr info, int level)
{
    if (level < 0) {
        LeaveDecoder(info);
    }
}

// Plain C-style body: nothing with a destructor lives in this frame across setjmp/longjmp.
bool DecodeInto(const unsigned char* bytes, unsigned long size, QImage* image, char* message)
{
    jpeg_decompress_struct info;
    TJpegErrorManager manager;
    info.err = jpeg_std_error(&manager.Base);
    manager.Base.error_exit = LeaveDecoder;
    manager.Base.emit_message = OnMessage;
    manager.Message[0] = '\0';
    if (setjmp(manager.Escape) != 0) {
        jpeg_destroy_decompress(&info);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", manager.Message);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, size);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    *image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                    QImage::Format_RGB888);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image->scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

QImage DecodeJpeg(const QByteArray& data, QString* error)
{
    QImage image;
    char message[JMSG_LENGTH_MAX] = "";
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    if (DecodeInto(bytes, static_cast<unsigned long>(data.size()), &image, message)) {
        return image;
    }
    if (error != nullptr) {
        *error = QStringLiteral("Das JPEG-Bild ist beschädigt (libjpeg: %1)").arg(QString::fromLocal8Bit(message));
    }
    return QImage();
}

} // namespace rvfit
