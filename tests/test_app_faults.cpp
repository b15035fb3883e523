// The window where schools run it: on a screen smaller than the layout (the offscreen platform's
// screen here is 1024 x 600) every control stays reachable by mouse and keyboard; and faults
// outside the program's control: no system clipboard, a clipboard that refuses or loses the
// picture, no screen grab, no display or no working Qt at start.

#include "support/window_test.h"
#include "support/xvfb_session.h"
#include "controls.h"
#include "qt_texts.h"
#include "window_frame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace rvfit;
using namespace rvfit::testsupport;

namespace {

[[maybe_unused]] testing::Environment* const Qt = AddWindowTestEnvironment("test_app_faults", TNumberSettings::German);

// Answers every message box that opens while it lives, and keeps the last one's text.
class TMessageWatch {
public:
    TMessageWatch()
    {
        Timer.setInterval(0);
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                Shown = box->text();
                box->accept();
            }
        });
        Timer.start();
    }
    QString Shown;

private:
    QTimer Timer;
};

// --- Screens smaller than the layout ---------------------------------------------------------------

TEST(FrameOnScreenTest, FitsTheScreenAndScrollsWhatIsLeft)
{
    const QRect formBounds(160, 82, 1098, 1449);
    struct TCase {
        QRect Available;
        QRect Expected;
    };
    for (const TCase& c : {
             TCase{QRect(0, 0, 1920, 1050), QRect(160, 0, 1098, 1050)},  // full HD: only the height shrinks
             TCase{QRect(0, 0, 1280, 800), QRect(160, 0, 1098, 800)},
             TCase{QRect(0, 0, 1280, 720), QRect(160, 0, 1098, 720)},
             TCase{QRect(1920, 30, 2560, 1410), QRect(1920, 30, 1098, 1410)}, // a second screen, a top panel
             TCase{QRect(0, 0, 1280, 1600), QRect(160, 82, 1098, 1449)}, // tall enough: as designed
             TCase{QRect(0, 0, 1024, 600), QRect(0, 0, 1024, 600)},
             TCase{QRect(0, 27, 1024, 573), QRect(0, 27, 1024, 573)},     // below a top panel
             TCase{QRect(1280, 0, 800, 600), QRect(1280, 0, 800, 600)},   // a small second screen
             TCase{QRect(), formBounds},
         })
        EXPECT_EQ(FrameOnScreen(formBounds, c.Available), c.Expected) << c.Available.width() << "x" << c.Available.height();
}

class SmallScreen : public testing::Test {
protected:
    void SetUp() override
    {
        Frame = std::make_unique<TWindowFrame>(new TForm1);
        Form = Frame->Form();
        Frame->show();
        QApplication::processEvents();
    }

    // Scrolls `control` to the middle of the window as far as the scroll bars go, as a mouse user
    // would; true when its middle then lies in the window and a click there reaches it.
    bool Reachable(QWidget* control) const
    {
        QWidget* viewport = Frame->viewport();
        const QPoint place = control->mapTo(Form, control->rect().center());
        Frame->horizontalScrollBar()->setValue(place.x() - viewport->width() / 2);
        Frame->verticalScrollBar()->setValue(place.y() - viewport->height() / 2);
        const QPoint middle = control->mapTo(viewport, control->rect().center());
        if (!viewport->rect().contains(middle))
            return false;
        QWidget* hit = viewport->childAt(middle);
        return hit == control || control->isAncestorOf(hit);
    }

    void ClickInView(QAbstractButton* button) const
    {
        ASSERT_TRUE(Reachable(button)) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QApplication::processEvents();
    }

    // Every control a pupil can use on the screen as it is: the focusable ones on view.
    QList<QWidget*> Controls() const
    {
        QList<QWidget*> controls;
        for (QWidget* widget : Form->findChildren<QWidget*>())
            if (widget->isVisible() && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus && !widget->isWindow())
                controls.append(widget);
        return controls;
    }

    std::unique_ptr<TWindowFrame> Frame;
    TForm1* Form = nullptr;
};

TEST_F(SmallScreen, WindowFitsTheScreenWithTheFormsTitleAndIcon)
{
    const QRect available = Frame->screen()->availableGeometry();
    ASSERT_EQ(available.size(), QSize(1024, 600)) << "the test's screen";
    EXPECT_TRUE(available.contains(Frame->geometry()));
    EXPECT_TRUE(Frame->isWindow());
    EXPECT_EQ(Form->parentWidget()->parentWidget(), Frame.get());
    EXPECT_EQ(Frame->windowTitle(), Form->windowTitle());
    EXPECT_FALSE(Frame->windowIcon().isNull());
    EXPECT_EQ(Frame->windowIcon().cacheKey(), Form->windowIcon().cacheKey());
    EXPECT_TRUE(Frame->verticalScrollBar()->isVisible());
    EXPECT_EQ(Form->size().expandedTo(LayoutExtent), Form->size()) << "the layout is never squeezed";
    EXPECT_EQ(Form->objectName().toStdString(), "Form1");
}

TEST_F(SmallScreen, LargeWindowShowsTheFormWholeWithoutScrollBars)
{
    Frame->resize(1098, 800);
    QApplication::processEvents();
    EXPECT_FALSE(Frame->verticalScrollBar()->isVisible());
    EXPECT_FALSE(Frame->horizontalScrollBar()->isVisible());
    EXPECT_EQ(Form->size(), QSize(1098, 800)) << "the form fills the window";
    EXPECT_EQ(Form->mapTo(Frame.get(), QPoint(0, 0)), QPoint(0, 0));
}

// On every screen size the classroom brings, each control on each screen of the program can be
// scrolled into view and clicked.
TEST_F(SmallScreen, EveryControlCanBeScrolledIntoViewAndClicked)
{
    for (const QSize size : {QSize(1280, 720), QSize(1024, 600), QSize(800, 480)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        Frame = std::make_unique<TWindowFrame>(new TForm1);
        Form = Frame->Form();
        Frame->resize(size);
        Frame->show();
        QApplication::processEvents();

        ClickInView(Form->Button12); // "zum Programm", below the screen's edge
        ASSERT_FALSE(Form->Panel3->isVisible());
        ClickInView(Form->RadioButton1);
        ClickInView(Form->Button13); // the card's "X" uncovers the Earth-like choices
        ClickInView(Form->Button14); // "!!"
        ClickInView(Form->Button7);
        for (QWidget* control : Controls())
            EXPECT_TRUE(Reachable(control)) << control->objectName().toStdString();

        ClickInView(Form->Button6); // the data panel
        ASSERT_TRUE(Form->Panel1->isVisible());
        for (QWidget* control : Controls())
            EXPECT_TRUE(Reachable(control)) << control->objectName().toStdString();
        ClickInView(Form->Button8);
        ClickInView(Form->Button5); // "Info"
        ClickInView(Form->Button12);
        EXPECT_FALSE(Form->Panel3->isVisible());
    }
}

// Without a mouse: Tab scrolls each control it reaches into view.
TEST_F(SmallScreen, TabScrollsTheFocusedControlIntoView)
{
    ClickInView(Form->Button12);
    Form->ScrollBar1->setFocus();
    QWidget* viewport = Frame->viewport();
    int steps = 0;
    do {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        ASSERT_TRUE(Form->isAncestorOf(focused)) << "focus left the form";
        const QRect onView(focused->mapTo(viewport, QPoint(0, 0)), focused->size());
        EXPECT_TRUE(viewport->rect().contains(onView)) << focused->objectName().toStdString();
        QTest::keyClick(focused, Qt::Key_Tab);
        QApplication::processEvents();
    } while (QApplication::focusWidget() != Form->ScrollBar1 && ++steps < 60);
    EXPECT_GT(steps, 10) << "the tab chain runs through the window";
}

TEST_F(SmallScreen, EndeClosesTheWindow)
{
    ClickInView(Form->Button12);
    ClickInView(Form->Button2);
    QApplication::processEvents();
    EXPECT_FALSE(Frame->isVisible());
}

// A wheel turn upwards over `control`, as the mouse makes it.
void TurnWheelUp(QWidget* control)
{
    const QPointF at = QPointF(control->rect().center());
    QWheelEvent wheel(at, control->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(control, &wheel);
    QApplication::processEvents();
}

// A pupil who scrolls the small window with the wheel must not change the fit in passing: over a
// scroll bar without the focus the wheel scrolls the window. A focused bar takes the wheel, and so
// does any bar when the window is large enough not to scroll.
TEST_F(SmallScreen, WheelChangesOnlyTheFocusedScrollBarWhileTheWindowScrolls)
{
    struct TCase {
        const char* Name;
        bool Focused;
        QSize Window;
        bool ChangesValue;
    };
    for (const TCase& c : {TCase{"not focused", false, QSize(1024, 600), false},
                           TCase{"focused", true, QSize(1024, 600), true},
                           TCase{"not focused, window without scrolling", false, QSize(1098, 800), true}}) {
        SCOPED_TRACE(c.Name);
        Frame = std::make_unique<TWindowFrame>(new TForm1);
        Form = Frame->Form();
        Frame->resize(c.Window);
        Frame->show();
        QApplication::processEvents();
        ClickInView(Form->Button12);
        QScrollBar* bar = Form->ScrollBar3;
        ASSERT_TRUE(c.Window != QSize(1024, 600) || Reachable(bar));
        (c.Focused ? static_cast<QWidget*>(bar) : Form->Button1)->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(bar->hasFocus(), c.Focused);
        const int value = bar->value();
        const int scrolled = Frame->verticalScrollBar()->value();

        TurnWheelUp(bar);
        EXPECT_EQ(bar->value() != value, c.ChangesValue) << value << " -> " << bar->value();
        EXPECT_EQ(Frame->verticalScrollBar()->value() < scrolled, !c.ChangesValue)
            << scrolled << " -> " << Frame->verticalScrollBar()->value();
    }
}

// --- Qt's own texts -----------------------------------------------------------------------------

// Qt's English captions of the context menus of edit fields, scroll bars and item views.
bool IsQtEnglish(const QString& caption)
{
    static const QStringList english = {
        "Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All", "Scroll here", "Left edge", "Right edge",
        "Top", "Bottom", "Page left", "Page right", "Page up", "Page down", "Scroll left", "Scroll right",
        "Scroll up", "Scroll down", "Insert Unicode control character"};
    const QString shown = caption.section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')).trimmed();
    return english.contains(shown);
}

// The captions of the context menu that `control` opens on a right click, closed again at once;
// none when it opens none.
QStringList ContextMenuOf(QWidget* control)
{
    QStringList captions;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&captions] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* action : menu->actions())
                if (!action->isSeparator())
                    captions.append(action->text());
            menu->close();
        }
    });
    closer.start();
    const QPoint at = control->rect().center();
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, control->mapToGlobal(at));
    QApplication::sendEvent(control, &request);
    QApplication::processEvents();
    return captions;
}

// Every widget of the window, the data panel's table and the window's own scroll bars among
// them: a right click opens no menu with an English entry. Where Qt's German translation is
// installed, the readouts offer "Kopieren" and the scroll bars "Hierher scrollen".
TEST_F(SmallScreen, NoContextMenuSpeaksEnglish)
{
    ClickInView(Form->Button12);
    ClickInView(Form->RadioButton1);
    ClickInView(Form->Button6); // the data panel with the table
    ASSERT_TRUE(Form->StringGrid1->isVisible());
    int menus = 0;
    for (QWidget* widget : Frame->findChildren<QWidget*>()) {
        const QStringList captions = ContextMenuOf(widget);
        menus += captions.isEmpty() ? 0 : 1;
        for (const QString& caption : captions)
            EXPECT_FALSE(IsQtEnglish(caption)) << widget->metaObject()->className() << " "
                                               << widget->objectName().toStdString() << ": " << caption.toStdString();
    }
    if (!QFile::exists(QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath("qtbase_de.qm")))
        GTEST_SKIP() << "Qt's German translation is not installed: the menus are switched off";
    EXPECT_GT(menus, 5) << "readouts and scroll bars keep their menus";
    EXPECT_TRUE(ContextMenuOf(Form->Edit3).join('|').contains("Kopieren")) << ContextMenuOf(Form->Edit3).join('|').toStdString();
    EXPECT_TRUE(ContextMenuOf(Form->ScrollBar3).join('|').contains("Hierher scrollen"))
        << ContextMenuOf(Form->ScrollBar3).join('|').toStdString();
}

// Without Qt's German translation the menus that only Qt would fill stay shut.
TEST_F(SmallScreen, WithoutTheTranslationReadoutsAndScrollBarsOpenNoMenu)
{
    ClickInView(Form->Button12);
    EXPECT_FALSE(LoadQtGerman(*qApp, QStringLiteral("/nonexistent")));
    TQtMenuBlocker blocker;
    for (QWidget* control : std::vector<QWidget*>{Form->Edit3, Form->ScrollBar3, Frame->verticalScrollBar()}) {
        control->installEventFilter(&blocker);
        EXPECT_TRUE(ContextMenuOf(control).isEmpty()) << control->objectName().toStdString();
        control->removeEventFilter(&blocker);
    }
}

// --- The measurement table ------------------------------------------------------------------------

// The first `width` pixels of `cell` in `area`, less the grid line at the cell's right edge.
QImage CellStart(QWidget* area, const QRect& cell, int width)
{
    return area->grab(QRect(cell.topLeft(), QSize(width - 2, cell.height()))).toImage();
}

// A value too long for its cell is cut at the cell's edge, never shortened with "…": the cell
// shows the same pixels as the start of the value in a cell wide enough for all of it.
TEST(StringGridCells, LongValueIsCutAtTheCellEdgeNotElided)
{
    TStringGrid grid(nullptr, QRect(0, 0, 445, 120));
    grid.SetRowCount(2);
    grid.SetCell(1, 0, QStringLiteral("Zeit in Tagen seit dem Beginn der Messreihe"));
    grid.SetCell(1, 1, QStringLiteral("0,338529999999999999"));
    grid.show();
    grid.setCurrentCell(-1, -1); // no selection: its rounded corners sit at the cell's edge
    QApplication::processEvents();
    const int narrow = grid.columnWidth(0);
    QHeaderView* header = grid.horizontalHeader();
    const auto valueCell = [&] { return CellStart(grid.viewport(), grid.visualRect(grid.model()->index(0, 0)), narrow); };
    const auto headerCell = [&] {
        return CellStart(header->viewport(), QRect(header->sectionViewportPosition(0), 0, narrow, header->height()), narrow);
    };
    const QImage cutValue = valueCell();
    const QImage cutHeader = headerCell();
    grid.setColumnWidth(0, 400);
    QApplication::processEvents();
    EXPECT_EQ(cutValue, valueCell()) << "the value";
    EXPECT_EQ(cutHeader, headerCell()) << "the column header";
    EXPECT_EQ(grid.item(0, 0)->text().toStdString(), "0,338529999999999999");
}

// --- The clipboard ---------------------------------------------------------------------------------

class ClipboardFault : public TWindowTest {
protected:
    void SetUp() override
    {
        TWindowTest::SetUp();
        StartProgram();
        Choose(Form->RadioButton1);
    }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }
};

// The offscreen platform has no system clipboard, as on a machine without a desktop: the
// program's own clipboard takes both pictures and no error shows.
TEST_F(ClipboardFault, WithoutASystemClipboardBothExportsStillWork)
{
    for (QPushButton* button : {Form->Button3, Form->Button4}) {
        QGuiApplication::clipboard()->clear();
        TMessageWatch messages;
        button->click();
        QApplication::processEvents();
        EXPECT_TRUE(messages.Shown.isEmpty()) << button->objectName().toStdString();
        const QMimeData* content = QGuiApplication::clipboard()->mimeData();
        EXPECT_TRUE(content != nullptr && content->hasImage()) << button->objectName().toStdString();
    }
}

// A clipboard that refuses the picture, and one that loses it at once to another program (a
// clipboard manager keeping its own text, or a Wayland compositor that drops a window's
// selection without focus): the teacher is told, and the program goes on.
TEST_F(ClipboardFault, RefusedOrLostPictureIsReportedAndTheProgramGoesOn)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    bool takingBack = false;
    const auto takeBack = [&] {
        const QMimeData* content = clipboard->mimeData();
        if (takingBack || content == nullptr || !content->hasImage())
            return;
        takingBack = true;
        clipboard->setText(QStringLiteral("another program's text"));
        takingBack = false;
    };
    struct TCase {
        const char* Fault;
        bool Refuse;
    };
    for (const TCase& fault : {TCase{"refuses", true}, TCase{"loses it", false}})
        for (QPushButton* button : {Form->Button3, Form->Button4}) {
            SCOPED_TRACE(std::string(fault.Fault) + ", " + button->objectName().toStdString());
            if (fault.Refuse)
                Form->PlaceOnClipboard = [](const QImage&) { return false; };
            else
                Form->PlaceOnClipboard = PlaceOnSystemClipboard;
            const QMetaObject::Connection thief =
                fault.Refuse ? QMetaObject::Connection() : QObject::connect(clipboard, &QClipboard::dataChanged, takeBack);
            TMessageWatch messages;
            button->click();
            QApplication::processEvents();
            QObject::disconnect(thief);
            EXPECT_EQ(messages.Shown.toStdString(), "Zwischenablage kann nicht geöffnet werden");
            EXPECT_TRUE(Form->isVisible());
            EXPECT_EQ(Form->ScreenBitmap().size(), QSize(1040, 740));
            Form->ScrollBar3->setValue(Form->ScrollBar3->value() + 1);
            EXPECT_FALSE(Form->Edit3->text().isEmpty()) << "the window still recomputes";
        }
}

// --- No screen grab -----------------------------------------------------------------------------------

// Where the screen cannot be read (the offscreen platform when no window covers the whole
// screen, as on Wayland), the screen picture shows the program's own window as on view, at its
// place on the screen, on white.
TEST(ScreenGrabFault, ScreenPictureShowsTheProgramsOwnWindowAtItsPlace)
{
    struct TCase {
        bool Framed;
        QPoint At;
    };
    for (const TCase& c : {TCase{false, QPoint(100, 50)}, TCase{true, QPoint(30, 20)}}) {
        SCOPED_TRACE(c.Framed ? "in the scrolling window" : "the form alone");
        std::unique_ptr<QWidget> window;
        TForm1* form = nullptr;
        if (c.Framed) {
            auto frame = std::make_unique<TWindowFrame>(new TForm1);
            form = frame->Form();
            window = std::move(frame);
            window->resize(700, 500);
        } else {
            auto alone = std::make_unique<TForm1>();
            form = alone.get();
            window = std::move(alone);
        }
        window->move(c.At);
        window->show();
        QApplication::processEvents();
        form->Button12->click();
        QApplication::processEvents();
        if (auto* frame = dynamic_cast<TWindowFrame*>(window.get()))
            frame->ensureWidgetVisible(form->Button3);
        ASSERT_EQ(QGuiApplication::platformName().toStdString(), "offscreen");

        form->PlaceOnClipboard = [](const QImage&) { return true; };
        form->Button4->click();
        const QImage bitmap = form->ScreenBitmap();
        ASSERT_EQ(bitmap.size(), QSize(1040, 740));
        const QImage onView = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int differences = 0;
        for (int y = 0; y < onView.height() && y + c.At.y() < bitmap.height(); ++y)
            for (int x = 0; x < onView.width() && x + c.At.x() < bitmap.width(); ++x)
                differences += (bitmap.pixel(x + c.At.x(), y + c.At.y()) & 0xffffff) != (onView.pixel(x, y) & 0xffffff);
        EXPECT_EQ(differences, 0) << "the window as on view";
        EXPECT_EQ(bitmap.pixel(c.At.x() - 1, c.At.y() + 10) & 0xffffff, 0xffffffu) << "white beside it";
        EXPECT_EQ(bitmap.pixel(5, 5) & 0xffffff, 0xffffffu);
    }
}

// --- No display at start --------------------------------------------------------------------------

// The program with `environment` given to env(1): its error output and exit code.
TCommandRun RunProgram(const std::string& environment)
{
    std::string command = "env -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE -u QT_QPA_PLATFORM ";
    command.append(environment).append(" timeout 60 '" RVFIT_PROGRAM "' 2>&1 >/dev/null");
    return RunCommand(command);
}

// Started from a text console, over ssh without X forwarding, or with a display that has gone:
// a message in German and English and exit code 1, not Qt's abort.
TEST(NoDisplayFault, ProgramSaysWhyAndEndsWithExitCode1)
{
    const std::string deadDisplay =
        std::string(":").append(std::to_string(FreeDisplayNumber(SessionDisplayEnd, SessionDisplayEnd + 300)));
    struct TCase {
        std::string Environment;
        std::string Shown;
    };
    for (const TCase& c : {
             TCase{"-u DISPLAY", "DISPLAY nicht gesetzt"},
             TCase{"-u DISPLAY QT_QPA_PLATFORM=xcb", "DISPLAY nicht gesetzt"},
             TCase{std::string("DISPLAY=").append(deadDisplay), std::string("DISPLAY=").append(deadDisplay)},
         }) {
        SCOPED_TRACE(c.Environment);
        const TCommandRun run = RunProgram(c.Environment);
        EXPECT_EQ(run.ExitCode, 1) << run.Output;
        EXPECT_NE(run.Output.find("Das Programmfenster kann nicht geöffnet werden"), std::string::npos) << run.Output;
        EXPECT_NE(run.Output.find("Cannot open the program window"), std::string::npos) << run.Output;
        EXPECT_NE(run.Output.find(c.Shown), std::string::npos) << run.Output;
        EXPECT_EQ(run.Output.find("Qt konnte nicht starten"), std::string::npos) << run.Output;
    }
}

// A platform plugin that is missing or will not load is a fault of the installation, not a
// missing display: the message names it, with Qt's own words, and the exit code stays 1.
TEST(QtStartFault, ProgramNamesTheFaultAndEndsWithExitCode1)
{
    const TCommandRun run = RunProgram("DISPLAY=:0 QT_QPA_PLATFORM=doesnotexist");
    EXPECT_EQ(run.ExitCode, 1) << run.Output;
    for (const char* shown : {"Das Programmfenster kann nicht geöffnet werden: Qt konnte nicht starten",
                              "Cannot open the program window: Qt failed to start", "QT_QPA_PLATFORM=doesnotexist",
                              "Meldung von Qt / Qt's message: Could not find the Qt platform plugin \"doesnotexist\""})
        EXPECT_NE(run.Output.find(shown), std::string::npos) << shown << "\n" << run.Output;
    EXPECT_EQ(run.Output.find("keine Verbindung zu einer grafischen Oberfläche"), std::string::npos) << run.Output;
}

// --- The command line's options ---------------------------------------------------------------------

// "--help" and "--version" answer on stdout before the window (so without a display) and end with
// 0; an option the program does not know is named with the usage and ends with 2.
TEST(CommandLineOptions, HelpAndVersionAnswerAndAnUnknownOptionIsRefused)
{
    struct TCase {
        std::string Arguments;
        int ExitCode;
        std::vector<std::string> Shown;
    };
    for (const TCase& c : {
             TCase{"--help", 0, {"Radialgeschwindigkeitsmethode", "rvfit DATEI.png", "Ordner", "--version"}},
             TCase{"1E2 -h", 0, {"Aufruf:"}},
             TCase{"--version", 0, {"rvfit " RVFIT_VERSION "\n"}},
             TCase{"--hilfe", 2, {"Unbekannte Option „--hilfe“", "Aufruf:"}},
             TCase{"-1E2-ACW", 2, {"Unbekannte Option „-1E2-ACW“"}},
         }) {
        SCOPED_TRACE(c.Arguments);
        const TCommandRun run = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen timeout 60 '" RVFIT_PROGRAM "' " +
                                           c.Arguments + " 2>&1");
        EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Output;
        for (const std::string& shown : c.Shown)
            EXPECT_NE(run.Output.find(shown), std::string::npos) << shown << "\n" << run.Output;
    }
}

} // namespace
