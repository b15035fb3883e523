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

QString Utf8(const char* text) { return QString::fromUtf8(text); }

void DrawQuantity(QPainter& painter, qreal baseline, const TSolarQuantity& quantity, const char* symbol,
                  const TStarCardCaptions& captions)
{
    const QFont value = CardFont(13, false);
    if (!quantity.AsSymbol) {
        DrawText(painter, value, ValueX, baseline, Utf8(quantity.Number) + QLatin1Char(' ') + Utf8(quantity.Unit));
        return;
    }
    const qreal x = DrawText(painter, value, ValueX, baseline,
                             Utf8(quantity.Number) + Utf8(captions.SymbolSeparator) + Utf8(symbol));
    DrawText(painter, CardFont(9, false), x + 0.5, baseline + 4, Utf8(captions.SolarSubscript));
}

void DrawStarData(QPainter& painter, const TStarCardText& card, const TStarCardCaptions& captions)
{
    const QFont label = CardFont(13, false);
    DrawText(painter, label, LabelX, RowBaselines[0], Utf8(captions.Star));
    DrawText(painter, CardFont(13, true), ValueX, RowBaselines[0], Utf8(card.Star));
    DrawText(painter, label, LabelX, RowBaselines[1], Utf8(captions.Distance));
    DrawText(painter, label, ValueX, RowBaselines[1], Utf8(card.Distance) + QLatin1Char(' ') + Utf8(card.DistanceUnit));
    DrawText(painter, label, LabelX, RowBaselines[2], Utf8(captions.Mass));
    DrawQuantity(painter, RowBaselines[2], card.Mass, captions.MassSymbol, captions);
    DrawText(painter, label, LabelX, RowBaselines[3], Utf8(captions.Radius));
    DrawQuantity(painter, RowBaselines[3], card.Radius, captions.RadiusSymbol, captions);
}

void DrawInclination(QPainter& painter, const TStarCardText& card, const TStarCardCaptions& captions)
{
    painter.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
    painter.drawLine(QPointF(RuleX, RuleTop), QPointF(RuleX, RuleBottom));
    painter.setPen(Qt::black);
    const QFont caption = CardFont(13, false);
    DrawText(painter, caption, RightX, InclinationCaptionBaselines[0], Utf8(captions.InclinationLines[0]));
    DrawText(painter, caption, RightX, InclinationCaptionBaselines[1], Utf8(captions.InclinationLines[1]));
    DrawText(painter, CardFont(15, true), RightX, InclinationBaseline, QString::fromStdString(PrintedInclination(card, captions)));
}

void DrawSources(QPainter& painter, const TStarCardText& card, const TStarCardCaptions& captions)
{
    DrawText(painter, CardFont(12, true), LabelX, DataCaptionBaseline, Utf8(captions.Sources));
    const QFont source = CardFont(11, false);
    qreal baseline = SourceFirstBaseline;
    for (const char* line : card.Sources) {
        DrawText(painter, source, LabelX, baseline, Utf8(line));
        baseline += SourceAdvance;
    }
}

} // namespace

const std::vector<TStarCardPicture>& StarCardPictures()
{
    static const std::vector<TStarCardPicture> pictures = {
        {2, {445, 159}, false},  {3, {445, 159}, false},  {4, {445, 159}, false},  {5, {445, 159}, false},
        {6, {445, 159}, false},  {8, {445, 158}, false},  {10, {445, 159}, false}, {11, {445, 160}, false},
        {9, {445, 160}, true},   {12, {445, 160}, false}, {13, {445, 160}, false}, {14, {445, 160}, false},
    };
    return pictures;
}

QImage RenderStarCard(const TStarCardPicture& picture, const TStarCardText& card, const TStarCardCaptions& captions)
{
    QImage image(picture.Size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    DrawStarData(painter, card, captions);
    DrawInclination(painter, card, captions);
    DrawSources(painter, card, captions);
    return image;
}

} // namespace rvfit
