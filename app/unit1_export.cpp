// The platform side of the two clipboard exports: the clipboard itself, the data panel's pixels
// and the screen.

#include "unit1.h"

#include "raster_image.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QMimeData>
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

// The core composes the export; while the data panel is open, what is on view there is the
// panel, which only the window can paint.
void TForm1::ExportDiagram()
{
    if (MainWindowCore().State().Panel1Visible) {
        const TRaster panel = ImageRaster(Panel1->grab().toImage());
        PutOnClipboard(RasterImage(Program->MainWindowCore().Button3Click(&panel)).copy());
    } else {
        PutOnClipboard(RasterImage(Program->MainWindowCore().Button3Click()).copy());
    }
}

QImage TForm1::ExportBitmap() const { return RasterImage(MainWindowCore().ExportBitmap()).copy(); }

void TForm1::ExportScreen()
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
    if (!shot.isNull())
        Program->MainWindowCore().Button4Click(ImageRaster(shot.toImage()), at.x(), at.y());
    bitmap = RasterImage(MainWindowCore().ScreenBitmap()).copy();
}

} // namespace rvfit
