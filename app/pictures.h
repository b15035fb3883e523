#pragma once
// The pictures of the window, as the program carries them: the icon, the introduction page, the
// star cards and the credit line under the introduction page.

#include <QIcon>
#include <QImage>
#include <QString>

namespace rvfit {

QIcon ProgramIcon();
QImage IntroductionPicture();         // Image7, 1000 x 650
QImage StarCardPicture(int imageNumber); // the card of Image2 .. Image14 (not Image7)
QString CreditLine();                 // Label15

} // namespace rvfit
