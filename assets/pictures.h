#pragma once
// The pictures built into the program: the introduction page, the twelve star cards and the
// program icon, plus the credit line shown under the introduction page. All are decoded from
// Qt resources compiled into this library; nothing is read from files.

#include "star_card_files.h"

#include <array>
#include <cstddef>
#include <string_view>

#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>

namespace rvfit {

// The window's picture numbers of the star cards (Image2 to Image14 without Image7).
inline constexpr std::array<int, StarCardFiles.size()> StarCardNumbers = [] {
    std::array<int, StarCardFiles.size()> numbers{};
    for (std::size_t index = 0; index < numbers.size(); ++index)
        numbers[index] = StarCardFiles[index].Number;
    return numbers;
}();
inline constexpr QSize IntroductionPageSize{1000, 650};
inline constexpr QSize ProgramIconSize{32, 32};

// The introduction page (1000 x 650), a JPEG decoded with libjpeg. Should the embedded data be
// damaged, `error` receives the reason and the returned page of the same size states it, so the
// window shows the fault instead of an empty area.
QImage IntroductionPage(QString* error = nullptr);

// The star card of picture `imageNumber` (one of StarCardNumbers; 445 wide, 158 to 160 high).
// Card 9 (Proxima Centauri) is a JPEG decoded like the introduction page, the others PNG.
// Faults as for IntroductionPage; an unknown number gives a null image.
QImage StarCard(int imageNumber, QString* error = nullptr);

// The picture in file `file` of assets/pictures: the introduction page or a star card, decoded and
// checked as by IntroductionPage and StarCard; a null image for another name.
QImage PictureOfFile(std::string_view file, QString* error = nullptr);

// The size that card `imageNumber` has; an empty size for an unknown number.
QSize StarCardSize(int imageNumber);

// Decodes JPEG data with libjpeg and checks that the picture has the `expected` size. On a fault
// `error` receives the reason and the result is a white picture of that size stating it.
QImage DecodeJpegPicture(const QByteArray& data, QSize expected, QString* error = nullptr);

// The window and program icon: 32 x 32 pixels, at most 256 colours (indexed).
QImage ProgramIconImage();
QIcon ProgramIcon();

// The credit line under the introduction page: the program's name and what it is.
QString CreditLine();

} // namespace rvfit
