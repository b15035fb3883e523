#include "pictures.h"

#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPixmap>

#include "embedded_fonts.h"
#include "jpeg_decoder.h"

namespace rvfit {

namespace {

struct TCardPicture {
    int ImageNumber;
    QSize Size;
};

// Sizes as the window lays the cards out; the files come from StarCardFiles.
constexpr std::array<TCardPicture, 12> CardSizes = {{
    {2, {445, 159}}, {3, {445, 159}}, {4, {445, 159}}, {5, {445, 159}}, {6, {445, 159}}, {8, {445, 158}},
    {9, {445, 160}}, {10, {445, 159}}, {11, {445, 160}}, {12, {445, 160}}, {13, {445, 160}}, {14, {445, 160}},
}};

const TCardPicture* FindCard(int imageNumber)
{
    for (const TCardPicture& card : CardSizes) {
        if (card.ImageNumber == imageNumber) {
            return &card;
        }
    }
    return nullptr;
}

QString CardResource(int imageNumber)
{
    for (const TStarCardFile& card : StarCardFiles) {
        if (card.Number == imageNumber) {
            return QStringLiteral(":/pictures/") + QLatin1String(card.File);
        }
    }
    return QString();
}

QByteArray ResourceBytes(const QString& resource)
{
    QFile file(resource);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A white picture of the expected size that names the fault in red.
QImage FaultPicture(QSize size, const QString& message)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QFont font(SansFamily());
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(QColor(0xC0, 0, 0));
    painter.drawText(picture.rect().adjusted(8, 8, -8, -8), Qt::TextWordWrap, message);
    return picture;
}

// Checks a decoded picture; a fault turns into a picture that names it.
QImage PictureOrFault(const QImage& picture, QString fault, QSize expected, const QString& source, QString* error)
{
    if (fault.isEmpty() && picture.size() != expected) {
        fault = QStringLiteral("Das Bild hat %1 × %2 statt %3 × %4 Pixel")
                    .arg(picture.width()).arg(picture.height()).arg(expected.width()).arg(expected.height());
    }
    if (fault.isEmpty()) {
        return picture;
    }
    if (!source.isEmpty()) {
        fault += QStringLiteral(" (%1)").arg(source);
    }
    if (error != nullptr) {
        *error = fault;
    }
    return FaultPicture(expected, fault);
}

// Decodes an embedded picture; JPEG goes through libjpeg, PNG through QtGui's built-in reader.
QImage DecodePicture(const QString& resource, QSize expected, QString* error)
{
    const QByteArray bytes = ResourceBytes(resource);
    QString fault;
    QImage picture;
    if (resource.endsWith(QLatin1String(".jpg"))) {
        picture = DecodeJpeg(bytes, &fault);
    } else if (!picture.loadFromData(bytes, "PNG")) {
        fault = QStringLiteral("Das PNG-Bild ist beschädigt");
    }
    return PictureOrFault(picture, fault, expected, resource, error);
}

} // namespace

QImage IntroductionPage(QString* error)
{
    return DecodePicture(QStringLiteral(":/pictures/") + QLatin1String(IntroductionFile), IntroductionPageSize, error);
}

QImage PictureOfFile(std::string_view file, QString* error)
{
    if (file == IntroductionFile)
        return IntroductionPage(error);
    for (const TStarCardFile& card : StarCardFiles)
        if (file == card.File)
            return StarCard(card.Number, error);
    return QImage();
}

QImage StarCard(int imageNumber, QString* error)
{
    const TCardPicture* card = FindCard(imageNumber);
    if (card == nullptr) {
        return QImage();
    }
    return DecodePicture(CardResource(imageNumber), card->Size, error);
}

QImage DecodeJpegPicture(const QByteArray& data, QSize expected, QString* error)
{
    QString fault;
    const QImage picture = DecodeJpeg(data, &fault);
    return PictureOrFault(picture, fault, expected, QString(), error);
}

QSize StarCardSize(int imageNumber)
{
    const TCardPicture* card = FindCard(imageNumber);
    return card != nullptr ? card->Size : QSize();
}

QImage ProgramIconImage()
{
    return DecodePicture(QStringLiteral(":/pictures/icon32.png"), ProgramIconSize, nullptr);
}

QIcon ProgramIcon() { return QIcon(QPixmap::fromImage(ProgramIconImage())); }

QString CreditLine() { return QStringLiteral("rvfit " RVFIT_VERSION " – Lernprogramm zu Exoplaneten"); }

} // namespace rvfit
