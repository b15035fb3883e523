// What the core asks of the view: the clipboard, the pixels only the window can paint and the
// screen are served here; files and text go to the analysis window, whose requests they are.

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

QImage TForm1::ExportBitmap() const { return RasterImage(MainWindowCore().ExportBitmap()).copy(); }

QImage TForm1::ScreenBitmap() const { return RasterImage(MainWindowCore().ScreenBitmap()).copy(); }

template <typename TRequest> void TForm1::Serve(const TRequest& request) { AnalysisWindow->Serve(request); }

void TForm1::ServeRequests()
{
    for (const TViewRequest& request : Program->TakeViewRequests())
        std::visit([this](const auto& asked) { Serve(asked); }, request);
}

void TForm1::Serve(const TCapturePictureRequest& request)
{
    const QString name = QString::fromStdString(request.Part);
    QWidget* part = objectName() == name ? this : findChild<QWidget*>(name);
    QPixmap shot;
    QPoint at(0, 0);
    if (part != nullptr)
        shot = request.WholeScreen ? GrabScreen(part->window(), at) : part->grab();
    if (shot.isNull()) {
        Program->PictureCaptured(request.Id, nullptr);
    } else {
        const TRaster picture = ImageRaster(shot.toImage());
        Program->PictureCaptured(request.Id, &picture, at.x(), at.y());
    }
    StepAndShowState();
}

// Where the platform cannot read the screen (Wayland, or no screen at all), the program's own
// window stands in for it, at its place on the screen and as on view: scrolled, where the
// screen is smaller than the layout. The platforms without a screen would return the program's
// windows on undefined pixels, so they are not asked.
QPixmap TForm1::GrabScreen(QWidget* own, QPoint& at)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return {};
    const QString platform = QGuiApplication::platformName();
    const bool screenReadable = platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
    const QRect area = screen->geometry();
    QPixmap shot;
    if (screenReadable)
        shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (shot.isNull()) {
        shot = own->grab();
        at = own->mapToGlobal(QPoint(0, 0)) - area.topLeft();
    }
    return shot;
}

void TForm1::Serve(const TCopyPictureRequest& request)
{
    if (!PlaceOnClipboard(RasterImage(request.Picture).copy()))
        QMessageBox::critical(this, QGuiApplication::applicationDisplayName(),
                              QString::fromStdString(request.RefusedText));
}

} // namespace rvfit
