#pragma once
// The twelve star cards: white pictures 445 pixels wide with the star's name, distance, mass
// and radius, the orbit's inclination right of a thin rule, and the source of the measurements.

#include <vector>

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace rvfit {

// A mass or radius as printed: a number followed by "· M" or "· r" with the subscript "Sonne",
// or (Symbol empty) a complete text such as "0,12 Sonnenmassen".
struct TSolarQuantity {
    QString Number;
    QString Symbol;
};

struct TStarCard {
    int ImageNumber;        // the window's picture number (2 to 14 without 7)
    QSize Size;
    bool Jpeg;              // only Proxima Centauri's card is a JPEG
    QString Star;
    QString Distance;
    TSolarQuantity Mass;
    TSolarQuantity Radius;
    QString Inclination;    // "i = 86,3°" or "unbekannt"
    QStringList Sources;    // the publications the measurements come from, one per line
};

// The cards with the figures as they are printed on them.
const std::vector<TStarCard>& StarCards();

QImage RenderStarCard(const TStarCard& card);

} // namespace rvfit
