// The two clipboard exports: the diagram area as on view, and the top-left part of the screen.

#include "unit1.h"

#include "diagram.h"
#include "look.h"
#include "raster_image.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QScreen>

namespace rvfit {

bool PlaceOnSystemClipboard(const QImage& picture)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return false;
    clipboard->setImage(picture);
    // Reading back tells whether the clipboard took it: where another program keeps hold of the
    // clipboard, the picture is not there.
    const QMimeData* content = clipboard->mimeData();
    return content != nullptr && content->hasImage();
}

bool TForm1::PutOnClipboard(const QImage& picture)
{
    if (PlaceOnClipboard(picture))
        return true;
    QMessageBox::critical(this, QGuiApplication::applicationDisplayName(),
                          QStringLiteral("Zwischenablage kann nicht geöffnet werden"));
    return false;
}

// What is on view from PaintBox1's top-left corner on: diagram columns 40..739 with the curve
// and the title, or the data panel while it is open. The axis title lies left of it, so the
// corner gets its own label.
void TForm1::Button3Click()
{
    const QRect area(PaintBox1->pos(), Image1->size());
    {
        QPainter painter(&ExportPicture);
        painter.drawPixmap(0, 0, grab(area));
        const QFont font = SansFont(Pt8, false);
        const QString label = QStringLiteral("Rv (m/s) ");
        const QFontMetrics metrics(font);
        const QRect cell(QPoint(4, 10), QSize(metrics.horizontalAdvance(label), metrics.height()));
        painter.fillRect(cell, DiagramGrey);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop, label);
    }
    if (!PutOnClipboard(ExportPicture))
        return;
    QPainter(&ExportPicture).drawImage(0, 0, RasterImage(Diagram->Image1));
}

void TForm1::Button4Click()
{
    CaptureScreen(ScreenPicture);
    PutOnClipboard(ScreenPicture);
}

// Where the platform cannot read the screen (Wayland, or no screen at all), the program's own
// window stands in for it, at its place on the screen and as on view: scrolled, where the
// screen is smaller than the layout. The platforms without a screen would return the program's
// windows on undefined pixels, so they are not asked.
void TForm1::CaptureScreen(QImage& bitmap)
{
    const QSize captureSize(1040, 740);
    if (bitmap.size() != captureSize) {
        bitmap = QImage(captureSize, QImage::Format_RGB32);
        bitmap.fill(Qt::white);
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    const QString platform = QGuiApplication::platformName();
    const bool screenReadable = platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
    QPixmap shot;
    QPoint at(0, 0);
    if (screen != nullptr) {
        const QRect area = screen->geometry();
        if (screenReadable)
            shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        if (shot.isNull()) {
            QWidget* own = window();
            shot = own->grab();
            at = own->mapToGlobal(QPoint(0, 0)) - area.topLeft();
        }
    }
    if (shot.isNull())
        return;
    QPainter painter(&bitmap);
    painter.drawPixmap(at, shot);
}

} // namespace rvfit
