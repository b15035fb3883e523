#include "pictures.h"

namespace rvfit {

// Stand-ins until the embedded pictures are there: blank pages of the right size.
QIcon ProgramIcon() { return {}; }

QImage IntroductionPicture()
{
    QImage page(1000, 650, QImage::Format_RGB32);
    page.fill(Qt::white);
    return page;
}

QImage StarCardPicture(int /*imageNumber*/)
{
    QImage card(445, 160, QImage::Format_RGB32);
    card.fill(Qt::white);
    return card;
}

QString CreditLine() { return {}; }

} // namespace rvfit
