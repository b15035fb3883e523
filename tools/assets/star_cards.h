#pragma once
// The twelve star cards: white pictures 445 pixels wide with the star's name, distance, mass
// and radius, the orbit's inclination right of a thin rule, and the source of the measurements.
// Every word comes from the card's row and the captions in assets/texts.

#include <vector>

#include <QImage>
#include <QSize>

#include "picture_texts.h"

namespace rvfit {

// What only the picture needs: its size and its file type.
struct TStarCardPicture {
    int ImageNumber; // the window's picture number (2 to 14 without 7)
    QSize Size;
    bool Jpeg;       // only Proxima Centauri's card is a JPEG
};

const std::vector<TStarCardPicture>& StarCardPictures();

QImage RenderStarCard(const TStarCardPicture& picture, const TStarCardText& card, const TStarCardCaptions& captions);

} // namespace rvfit
