// rvfit: the radial-velocity curve fitting program. Reads no settings; its command line may hold a
// fit as a code or a link ("rvfit 1E2-ACW-2KZ-HE7-PB7-KD6"), which it opens at once, or pupils'
// hand-ins ("rvfit anna.png ben.png", or a folder of them): one reopens its fit, several make the
// class table; "--help" and "--version" answer on the terminal.

#include "analysis_window.h"
#include "fit_code.h"
#include "look.h"
#include "unit1.h"
#include "window_frame.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <utility>

namespace {

QtMessageHandler QtHandler = nullptr;

// What Qt said while it started, for the report of a fatal start. The handler is a plain function
// and gets no context of its own.
QString& StartMessages()
{
    static QString messages;
    return messages;
}

// "DISPLAY=:0", or the name and `unset` when the variable is not set.
std::string Setting(const char* name, const char* unset)
{
    const char* value = std::getenv(name);
    std::string text(name);
    if (value == nullptr || *value == '\0')
        return text.append(unset);
    return text.append("=").append(value);
}

// The platform plugins for X11 and Wayland say so when they find no display to connect to.
bool NoDisplay(const QString& messages)
{
    return messages.contains(QLatin1String("could not connect to display"), Qt::CaseInsensitive) ||
           messages.contains(QLatin1String("wl_display"), Qt::CaseInsensitive);
}

void ReportNoDisplay()
{
    const std::string german = Setting("DISPLAY", " nicht gesetzt") + ", " + Setting("WAYLAND_DISPLAY", " nicht gesetzt");
    const std::string english = Setting("DISPLAY", " not set") + ", " + Setting("WAYLAND_DISPLAY", " not set");
    std::fprintf(stderr,
                 "rvfit: Das Programmfenster kann nicht geöffnet werden: keine Verbindung zu einer "
                 "grafischen Oberfläche (%s). Bitte in einer grafischen Sitzung starten.\n"
                 "rvfit: Cannot open the program window: no connection to a graphical display "
                 "(%s). Please start it in a graphical session.\n",
                 german.c_str(), english.c_str());
}

// Any other fatal start: a platform plugin that is missing or will not load, a damaged Qt.
void ReportQtFault(const QString& messages)
{
    const std::string platform = Setting("QT_QPA_PLATFORM", " nicht gesetzt");
    const std::string platformEnglish = Setting("QT_QPA_PLATFORM", " not set");
    std::fprintf(stderr,
                 "rvfit: Das Programmfenster kann nicht geöffnet werden: Qt konnte nicht starten, "
                 "meist fehlt ein Plattform-Plugin oder die Qt-Installation ist beschädigt (%s).\n"
                 "rvfit: Cannot open the program window: Qt failed to start, usually because a "
                 "platform plugin is missing or the Qt installation is damaged (%s).\n"
                 "rvfit: Meldung von Qt / Qt's message: %s\n",
                 platform.c_str(), platformEnglish.c_str(), qPrintable(messages.trimmed()));
}

// Qt ends the program with a fatal message and an abort when it cannot start its platform, most
// often for want of a display (no X server, no Wayland compositor). Say instead, in both
// languages, why the window cannot open, and end with exit code 1.
void OnStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    StartMessages().append(message).append(QLatin1Char('\n'));
    if (type == QtFatalMsg) {
        if (NoDisplay(StartMessages()))
            ReportNoDisplay();
        else
            ReportQtFault(StartMessages());
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (QtHandler != nullptr)
        QtHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

constexpr const char* Usage =
    "rvfit – die Radialgeschwindigkeitsmethode im Unterricht: eine Kurve an echte Messdaten von\n"
    "Exoplaneten anpassen, das Ergebnis als Abgabe speichern, Abgaben als Klassentabelle öffnen.\n"
    "\n"
    "Aufruf:\n"
    "  rvfit [CODE|LINK]      startet das Programm, auf Wunsch mit der Anpassung eines Codes oder\n"
    "                         Links, etwa: rvfit 1E2-ACW-2KZ-HE7-PB7-KD6\n"
    "  rvfit DATEI.png …      öffnet Abgaben: eine zeigt ihre Anpassung, mehrere die Klassentabelle\n"
    "  rvfit ORDNER           öffnet die Abgaben (PNG-Dateien) in einem Ordner als Klassentabelle\n"
    "  rvfit --help           zeigt diesen Text\n"
    "  rvfit --version        zeigt die Version\n";

bool IsHelp(std::string_view argument) { return argument == "--help" || argument == "-h"; }
bool IsVersion(std::string_view argument) { return argument == "--version"; }

// A code never starts with a hyphen, but a pasted one might carry a stray one; what reads as a
// fit stays a fit, every other argument starting with "-" is an option.
bool IsOption(const QString& argument)
{
    return argument.startsWith(QLatin1Char('-')) &&
           std::holds_alternative<rvfit::TFitTextError>(rvfit::ParseFitText(argument.toStdString()));
}

// "--help" and "--version" answer before Qt starts, so that they need no display. Returns the
// exit code where one of them was asked for.
std::optional<int> AnswerInformation(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (IsHelp(argv[i])) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (IsVersion(argv[i])) {
            std::printf("rvfit %s\n", RVFIT_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}

// An option neither Qt nor the program knows: named, with the usage, on the terminal.
std::optional<int> RefuseUnknownOption(const QStringList& arguments)
{
    for (const QString& argument : arguments.mid(1))
        if (IsOption(argument)) {
            std::fprintf(stderr, "rvfit: Unbekannte Option „%s“.\n\n%s", qPrintable(argument), Usage);
            return 2;
        }
    return std::nullopt;
}

// An argument is a hand-in where it names something that exists (a file or a folder of them) or
// ends in ".png" (a file that is missing is then named as missing); the others are a fit's code
// or link.
bool IsHandInArgument(const QString& argument)
{
    return QFileInfo::exists(argument) || argument.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
}

QStringList HandInArguments(const QStringList& arguments)
{
    QStringList handIns;
    for (const QString& argument : arguments.mid(1))
        if (IsHandInArgument(argument))
            handIns.push_back(argument);
    return handIns;
}

// The fit on the command line after Qt has taken its own options; a code may come in groups,
// as separate arguments.
std::string FitArgument(const QStringList& arguments)
{
    QStringList words;
    for (const QString& argument : arguments.mid(1))
        if (!IsHandInArgument(argument))
            words.push_back(argument);
    return words.join(QLatin1Char(' ')).toStdString();
}

// Opens the fit once the window is on view, so that "Auswertung" finds its place on the screen.
// Bad input leaves the program as it starts and says why, on the terminal and in the window.
void OpenFitFromCommandLine(rvfit::TWindowFrame& window, const std::string& text)
{
    const rvfit::TOpenResult result = window.Form()->OpenFitText(text);
    if (result.Ok)
        return;
    std::fprintf(stderr, "rvfit: %s\n", result.Message.c_str());
    auto* box = new QMessageBox(QMessageBox::Warning, QGuiApplication::applicationDisplayName(),
                                QString::fromStdString(result.Message), QMessageBox::Ok, window.Form());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// Runs `open` once, after the window is first on the screen. A window manager maximises the window
// only as it maps it, and "Auswertung" takes its place from the window's size then: inside a wide
// window, else a window of its own, which opened before the map would stay unpainted beside it.
class TOnFirstExpose : public QObject {
public:
    TOnFirstExpose(QWindow* window, std::function<void()> open) : QObject(window), Open(std::move(open))
    {
        window->installEventFilter(this);
        // A platform that never exposes the window still opens the files.
        QTimer::singleShot(3000, this, [this] { Run(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isVisible())
            QTimer::singleShot(0, this, [this] { Run(); });
        return false;
    }

private:
    void Run()
    {
        if (Open)
            std::exchange(Open, {})();
    }

    std::function<void()> Open;
};

void WhenOnScreen(QWidget& window, std::function<void()> open)
{
    if (window.windowHandle() == nullptr)
        QTimer::singleShot(0, &window, std::move(open));
    else
        new TOnFirstExpose(window.windowHandle(), std::move(open));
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

    if (const std::optional<int> answered = AnswerInformation(argc, argv))
        return *answered;
    QtHandler = qInstallMessageHandler(OnStartMessage);
    QApplication application(argc, argv);
    qInstallMessageHandler(QtHandler);
    if (const std::optional<int> refused = RefuseUnknownOption(QApplication::arguments()))
        return *refused;
    rvfit::ApplyLook(application);

    // The window scrolls Form1 on screens smaller than the layout.
    rvfit::TWindowFrame window(new rvfit::TForm1);
    window.showMaximized();
    const std::string fit = FitArgument(QApplication::arguments());
    const QStringList handIns = HandInArguments(QApplication::arguments());
    if (!fit.empty() || !handIns.isEmpty())
        WhenOnScreen(window, [&window, fit, handIns] {
            if (!fit.empty())
                OpenFitFromCommandLine(window, fit);
            if (!handIns.isEmpty())
                window.Form()->AnalysisWindow->OpenFiles(handIns);
        });
    return QApplication::exec();
}
