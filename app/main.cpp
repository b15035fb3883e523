// rvfit: the radial-velocity curve fitting program. Reads no command line, files or settings.

#include "look.h"
#include "unit1.h"
#include "window_frame.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

QtMessageHandler QtHandler = nullptr;

// "DISPLAY=:0", or the name and `unset` when the variable is not set.
std::string Setting(const char* name, const char* unset)
{
    const char* value = std::getenv(name);
    std::string text(name);
    if (value == nullptr || *value == '\0')
        return text.append(unset);
    return text.append("=").append(value);
}

// Without a display to connect to (no X server, no Wayland compositor) Qt ends the program with
// a fatal message and an abort while it starts. Say instead, in both languages, why the window
// cannot open, and end with exit code 1.
void OnStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        const std::string german = Setting("DISPLAY", " nicht gesetzt") + ", " + Setting("WAYLAND_DISPLAY", " nicht gesetzt");
        const std::string english = Setting("DISPLAY", " not set") + ", " + Setting("WAYLAND_DISPLAY", " not set");
        std::fprintf(stderr,
                     "rvfit: Das Programmfenster kann nicht geöffnet werden: keine Verbindung zu einer "
                     "grafischen Oberfläche (%s). Bitte in einer grafischen Sitzung starten.\n"
                     "rvfit: Cannot open the program window: no connection to a graphical display "
                     "(%s). Please start it in a graphical session.\n",
                     german.c_str(), english.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (QtHandler != nullptr)
        QtHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int main(int argc, char* argv[])
{
    // The layout is fixed in pixels at 96 dpi. A high-resolution screen scales it by a whole
    // factor only, so that a pixel of the diagram becomes a square of 2 x 2 and never blurs,
    // while text is drawn at the screen's own resolution. 150 % rounds down to 100 %: the whole
    // layout then stays in view on a 1920 x 1080 screen. QT_SCALE_FACTOR and
    // QT_SCALE_FACTOR_ROUNDING_POLICY still choose otherwise.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);

    QtHandler = qInstallMessageHandler(OnStartMessage);
    QApplication application(argc, argv);
    qInstallMessageHandler(QtHandler);
    rvfit::ApplyLook(application);

    // The window scrolls Form1 on screens smaller than the layout.
    rvfit::TWindowFrame window(new rvfit::TForm1);
    window.showMaximized();
    return QApplication::exec();
}
