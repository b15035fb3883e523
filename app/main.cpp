// rvfit: the radial-velocity curve fitting program. Reads no settings; what its command line asks
// for (files and a text to open, or an answer on the terminal) is decided by the core.

#include "analysis_window.h"
#include "command_line.h"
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

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

QtMessageHandler QtHandler = nullptr;

// What Qt said while it started, for the report of a fatal start. The handler is a plain function
// and gets no context of its own.
QString& StartMessages()
{
    static QString messages;
    return messages;
}

// The variable's value, empty where it is not set.
std::string_view Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

// The platform plugins for X11 and Wayland say so when they find no display to connect to.
bool NoDisplay(const QString& messages)
{
    return messages.contains(QLatin1String("could not connect to display"), Qt::CaseInsensitive) ||
           messages.contains(QLatin1String("wl_display"), Qt::CaseInsensitive);
}

void Report(const std::string& text)
{
    std::fputs(text.c_str(), stderr);
}

// Qt ends the program with a fatal message and an abort when it cannot start its platform, most
// often for want of a display (no X server, no Wayland compositor). Say instead, in both
// languages, why the window cannot open, and end with exit code 1.
void OnStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    StartMessages().append(message).append(QLatin1Char('\n'));
    if (type == QtFatalMsg) {
        if (NoDisplay(StartMessages()))
            Report(rvfit::NoDisplayReport(Environment("DISPLAY"), Environment("WAYLAND_DISPLAY")));
        else
            Report(rvfit::QtFaultReport(Environment("QT_QPA_PLATFORM"), StartMessages().trimmed().toStdString()));
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (QtHandler != nullptr)
        QtHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// The arguments Qt left, without the program's name.
std::vector<std::string> Arguments(const QStringList& arguments)
{
    std::vector<std::string> texts;
    for (const QString& argument : arguments.mid(1))
        texts.push_back(argument.toStdString());
    return texts;
}

QStringList Paths(const std::vector<std::string>& paths)
{
    QStringList list;
    for (const std::string& path : paths)
        list.push_back(QString::fromStdString(path));
    return list;
}

// Ends the program with what the core answered on the terminal.
int Answer(const rvfit::TTerminalAnswer& answer)
{
    std::fputs(answer.Output.c_str(), stdout);
    std::fputs(answer.Errors.c_str(), stderr);
    return answer.ExitCode;
}

// Opens the text once the window is on view, so that a window it opens finds its place on the
// screen. Bad input leaves the program as it starts and says why, on the terminal and in the window.
void OpenText(rvfit::TWindowFrame& window, const std::string& text)
{
    const rvfit::TOpenResult result = window.Form()->OpenText(text);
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

    // Answered before Qt starts, so that they need no display.
    if (const auto answer = rvfit::AnswerInformation(std::vector<std::string>(argv + std::min(argc, 1), argv + argc)))
        return Answer(*answer);
    QtHandler = qInstallMessageHandler(OnStartMessage);
    QApplication application(argc, argv);
    qInstallMessageHandler(QtHandler);
    if (const auto answer = rvfit::RefuseUnknownOption(Arguments(QApplication::arguments())))
        return Answer(*answer);
    rvfit::ApplyLook(application);

    // The window scrolls Form1 on screens smaller than the layout.
    rvfit::TWindowFrame window(new rvfit::TForm1);
    window.showMaximized();
    const rvfit::TOpenings openings = rvfit::SplitOpenings(Arguments(QApplication::arguments()), [](const std::string& path) {
        return QFileInfo::exists(QString::fromStdString(path));
    });
    const std::string textToOpen = openings.Text;
    const QStringList filesToOpen = Paths(openings.Files);
    if (!textToOpen.empty() || !filesToOpen.isEmpty())
        WhenOnScreen(window, [&window, textToOpen, filesToOpen] {
            if (!textToOpen.empty())
                OpenText(window, textToOpen);
            if (!filesToOpen.isEmpty())
                window.Form()->AnalysisWindow->OpenFiles(filesToOpen);
        });
    return QApplication::exec();
}
