#include "star_cards.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include "embedded_fonts.h"

namespace rvfit {

namespace {

// Layout in pixels: labels and values on the left, the inclination right of the rule, the
// sources at the bottom.
constexpr qreal LabelX = 12;
constexpr qreal ValueX = 100;
constexpr qreal RowBaselines[] = {21, 42, 63, 84};
constexpr qreal RuleX = 246.5;
constexpr qreal RuleTop = 6;
constexpr qreal RuleBottom = 90;
constexpr qreal RightX = 258;
constexpr qreal InclinationCaptionBaselines[] = {21, 39};
constexpr qreal InclinationBaseline = 67;
constexpr qreal DataCaptionBaseline = 108;
constexpr qreal SourceFirstBaseline = 124;
constexpr qreal SourceAdvance = 13;

QFont CardFont(int pixels, bool bold)
{
    QFont font(SansFamily());
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Draws `text` with its baseline starting at (x, baseline); returns the x after it.
qreal DrawText(QPainter& painter, const QFont& font, qreal x, qreal baseline, const QString& text)
{
    painter.setFont(font);
    painter.drawText(QPointF(x, baseline), text);
    return x + QFontMetricsF(font).horizontalAdvance(text);
}

void DrawQuantity(QPainter& painter, qreal baseline, const TSolarQuantity& quantity)
{
    const QFont value = CardFont(13, false);
    if (quantity.Symbol.isEmpty()) {
        DrawText(painter, value, ValueX, baseline, quantity.Number);
        return;
    }
    const qreal x = DrawText(painter, value, ValueX, baseline, quantity.Number + QStringLiteral(" · ") + quantity.Symbol);
    DrawText(painter, CardFont(9, false), x + 0.5, baseline + 4, QStringLiteral("Sonne"));
}

void DrawStarData(QPainter& painter, const TStarCard& card)
{
    const QFont label = CardFont(13, false);
    DrawText(painter, label, LabelX, RowBaselines[0], QStringLiteral("Stern:"));
    DrawText(painter, CardFont(13, true), ValueX, RowBaselines[0], card.Star);
    DrawText(painter, label, LabelX, RowBaselines[1], QStringLiteral("Entfernung:"));
    DrawText(painter, label, ValueX, RowBaselines[1], card.Distance);
    DrawText(painter, label, LabelX, RowBaselines[2], QStringLiteral("Masse:"));
    DrawQuantity(painter, RowBaselines[2], card.Mass);
    DrawText(painter, label, LabelX, RowBaselines[3], QStringLiteral("Radius:"));
    DrawQuantity(painter, RowBaselines[3], card.Radius);
}

void DrawInclination(QPainter& painter, const TStarCard& card)
{
    painter.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
    painter.drawLine(QPointF(RuleX, RuleTop), QPointF(RuleX, RuleBottom));
    painter.setPen(Qt::black);
    const QFont caption = CardFont(13, false);
    DrawText(painter, caption, RightX, InclinationCaptionBaselines[0], QStringLiteral("Inklinationswinkel"));
    DrawText(painter, caption, RightX, InclinationCaptionBaselines[1], QStringLiteral("der Planetenbahn"));
    DrawText(painter, CardFont(15, true), RightX, InclinationBaseline, card.Inclination);
}

void DrawSources(QPainter& painter, const TStarCard& card)
{
    DrawText(painter, CardFont(12, true), LabelX, DataCaptionBaseline, QStringLiteral("Daten (Radialgeschwindigkeit):"));
    const QFont source = CardFont(11, false);
    qreal baseline = SourceFirstBaseline;
    for (const QString& line : card.Sources) {
        DrawText(painter, source, LabelX, baseline, line);
        baseline += SourceAdvance;
    }
}

TStarCard Transit(int number, int height, QString star, QString distance, QString mass, QString radius,
                  QString inclination, QStringList sources)
{
    return {number, {445, height}, false, star, distance, {mass, QStringLiteral("M")}, {radius, QStringLiteral("r")},
            inclination, sources};
}

TStarCard EarthLike(int number, bool jpeg, QString star, QString distance, QString mass, QString radius,
                    QStringList sources)
{
    return {number, {445, 160}, jpeg, star, distance, {mass, QString()}, {radius, QString()},
            QStringLiteral("unbekannt"), sources};
}

} // namespace

const std::vector<TStarCard>& StarCards()
{
    static const std::vector<TStarCard> cards = {
        Transit(2, 159, "Kepler 5", "3200 L J", "1,374", "1,792", "i = 86,3°",
                {"Koch et al. 2010, The Astrophysical Journal Letters 713, L131"}),
        Transit(3, 159, "HD 17156", "255 L J", "1,285", "1,507", "i = 87,8°",
                {"Winn et al. 2009, The Astrophysical Journal 693, 794"}),
        Transit(4, 159, "XO-3", "570 LJ", "1,213", "1,377", "i = 84,2°",
                {"Stern: Winn et al. 2008, The Astrophysical Journal 683, 1076",
                 "Messwerte: Johns-Krull et al. 2008, The Astrophysical Journal 677, 657"}),
        Transit(5, 159, "Corot-10", "1125 L J", "0,93", "0,79", "i = 88,6°",
                {"Bonomo et al. 2010, Astronomy & Astrophysics 520, A65"}),
        Transit(6, 159, "HAT-P-14", "668 L J", "1,386", "1,468", "i = 83,5°",
                {"Torres et al. 2010, The Astrophysical Journal 715, 458"}),
        Transit(8, 158, "HAT-P-2", "388 L J", "1,36", "1,64", "i = 86,7°",
                {"Pál et al. 2010, Monthly Notices of the RAS 401, 2665"}),
        Transit(10, 159, "HD-80606", "201 L J", "1,05", "0,968", "i=89,324°",
                {"Winn et al. 2009, The Astrophysical Journal 703, 2091"}),
        Transit(11, 160, "Corot-9", "1500 L J", "0,99", "0,94", "i=89,99°",
                {"Deeg et al. 2010, Nature 464, 384"}),
        EarthLike(9, true, "Proxima Centauri", "4,2 LJ", "0,12 Sonnenmassen", "0,14 Sonnenradien",
                  {"Anglada-Escudé et al. 2016, Nature 536, 437"}),
        EarthLike(12, false, "Gliese 581", "20,3 LJ", "0,33 Sonnenmasse", "0,38 Sonnenradius",
                  {"Udry et al. 2007, Astronomy & Astrophysics 469, L43"}),
        EarthLike(13, false, "HD 85512", "36,4 LJ", "0,69 Sonnenmassen", "0,533 Sonnenradius",
                  {"Pepe et al. 2011, Astronomy & Astrophysics 534, A58;",
                   "Messwerte 6 bis 180 sind vorläufig aus der veröffentlichten Bahn simuliert,",
                   "bis die Messtabelle der Veröffentlichung eingelesen ist."}),
        EarthLike(14, false, "Gliese 686", "26,5 LJ", "0,42 Sonnenmasse", "0,42 Sonnenradius",
                  {"Affer et al. 2019, Astronomy & Astrophysics 622, A193"}),
    };
    return cards;
}

QImage RenderStarCard(const TStarCard& card)
{
    QImage image(card.Size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    DrawStarData(painter, card);
    DrawInclination(painter, card);
    DrawSources(painter, card);
    return image;
}

} // namespace rvfit
