// The window without a mouse and for screen readers: focus at start, the tab order, the keys on
// scroll bars, buttons and radio buttons, the focus mark and the German accessible names; and the
// readouts under the locales a school's machine may be set to, each in a process of its own.

#include "support/window_test.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <iostream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace rvfit;
using namespace rvfit::testsupport;

namespace {

// The locale comes from the process's environment as it was started: the locale tests start
// this executable again with the settings of each case.
[[maybe_unused]] testing::Environment* const Qt = AddWindowTestEnvironment("test_app_access", TNumberSettings::AsStarted);

std::string Name(const QWidget* control) { return control->objectName().toStdString(); }

std::string AccessibleText(QWidget* control, QAccessible::Text kind)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    return accessible == nullptr ? std::string() : accessible->text(kind).toStdString();
}

class Keyboard : public TWindowTest {
protected:
    void SetUp() override
    {
        TWindowTest::SetUp();
        Form->PlaceOnClipboard = [](const QImage&) { return true; };
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }

    static QWidget* Focused() { return QApplication::focusWidget(); }

    // A key as the user presses it: to the control that has the focus.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = Focused();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
        QApplication::processEvents();
    }

    // The names of the controls that Tab (or Shift+Tab) visits, starting from `first`, until
    // the focus comes back to it.
    static std::vector<std::string> TabRound(QWidget* first, bool backwards)
    {
        first->setFocus(Qt::OtherFocusReason);
        std::vector<std::string> visited{Name(first)};
        for (int step = 0; step < 60; ++step) {
            Press(backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
            if (Focused() == first || Focused() == nullptr)
                break;
            visited.push_back(Name(Focused()));
        }
        return visited;
    }
};

// --- Focus and tab order -----------------------------------------------------------------------

// The introduction page covers every other control: the focus starts on its one button and Tab
// cannot leave the page for controls that cannot be seen.
TEST_F(Keyboard, IntroductionPageHoldsTheFocusUntilItCloses)
{
    EXPECT_EQ(Focused(), Form->Button12);
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), Form->Button12);
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), Form->Button12);

    Press(Qt::Key_Return);
    EXPECT_FALSE(Form->Panel3->isVisible());
    EXPECT_TRUE(Form->CurveShown());
    ASSERT_NE(Focused(), nullptr);
    EXPECT_TRUE(Focused()->isVisible()) << "the focus moves on to a control in sight";

    Form->Button5->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Space);
    EXPECT_TRUE(Form->Panel3->isVisible());
    EXPECT_EQ(Focused(), Form->Button12) << "'Info' brings the page back with the focus on it";
}

struct TTabCase {
    const char* Name;
    void (*Prepare)(TForm1& form);
    std::vector<std::string> Order;
};

std::ostream& operator<<(std::ostream& out, const TTabCase& c) { return out << c.Name; }

class TabOrder : public Keyboard, public testing::WithParamInterface<TTabCase> {};

// Group box by group box in the layout's order, and within each box by the controls' tab
// numbers; hidden and disabled controls are passed over.
TEST_P(TabOrder, FollowsTheLayoutBothWays)
{
    StartProgram();
    GetParam().Prepare(*Form);
    QApplication::processEvents();
    const std::vector<std::string>& order = GetParam().Order;
    EXPECT_EQ(TabRound(Form->ScrollBar1, false), order);
    std::vector<std::string> backwards{order.front()};
    backwards.insert(backwards.end(), order.rbegin(), order.rend() - 1);
    EXPECT_EQ(TabRound(Form->ScrollBar1, true), backwards);
}

INSTANTIATE_TEST_SUITE_P(
    Form, TabOrder,
    testing::Values(
        TTabCase{"NoDataAtStart",
                 [](TForm1&) {},
                 {"ScrollBar1", "ScrollBar2", "ScrollBar3", "ScrollBar4", "ScrollBar5", "Edit1", "Edit2", "Edit3",
                  "Edit4", "Button14", "Button15", "Edit6", "Edit7", "Edit5", "RadioButton5", "Button1", "Button2", "Button5",
                  "Button9", "Button11", "Button3", "Button4"}},
        TTabCase{"TransitPlanetWithCard",
                 [](TForm1& form) { form.RadioButton1->click(); },
                 {"ScrollBar1", "ScrollBar2", "ScrollBar3", "ScrollBar4", "ScrollBar5", "Edit1", "Edit2", "Edit3",
                  "Edit4", "Button14", "Button15", "Edit6", "Edit7", "Edit5", "RadioButton1", "Button6", "Button13", "Button1",
                  "Button2", "Button5", "Button9", "Button11", "Button3", "Button4"}},
        TTabCase{"EarthLikePlanetWithDataPanel",
                 [](TForm1& form) {
                     form.RadioButton10->click();
                     form.Button6->click();
                 },
                 {"ScrollBar1", "ScrollBar2", "ScrollBar3", "ScrollBar4", "ScrollBar5", "Edit1", "Edit2", "Edit3",
                  "Edit4", "Button14", "Button15", "Edit6", "Edit7", "Edit5", "Button10", "RadioButton10", "Button7", "Button1",
                  "Button2", "Button5", "Button9", "Button11", "StringGrid1", "Button8", "Button3", "Button4"}}),
    [](const testing::TestParamInfo<TTabCase>& param) { return std::string(param.param.Name); });

// The planets are one group: Tab stops at the checked one and the arrow keys choose among them,
// every planet and "keine Daten" included.
TEST_F(Keyboard, ArrowKeysChooseEveryPlanet)
{
    StartProgram();
    const QList<QRadioButton*> planets = Form->findChildren<QRadioButton*>();
    ASSERT_EQ(planets.size(), 13u);
    std::vector<QRadioButton*> reached{Form->RadioButton5};
    for (std::size_t next = 0; next < reached.size(); ++next)
        for (Qt::Key arrow : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
            reached[next]->click();
            reached[next]->setFocus(Qt::TabFocusReason);
            Press(arrow);
            auto* chosen = qobject_cast<QRadioButton*>(Focused());
            ASSERT_NE(chosen, nullptr);
            EXPECT_TRUE(chosen->isChecked()) << Name(chosen) << ": the arrow checks what it moves to";
            if (std::find(reached.begin(), reached.end(), chosen) == reached.end())
                reached.push_back(chosen);
        }
    EXPECT_EQ(static_cast<qsizetype>(reached.size()), planets.size());
    Form->RadioButton8->click();
    std::vector<std::string> stops = TabRound(Form->ScrollBar1, false);
    stops.erase(std::remove_if(stops.begin(), stops.end(),
                               [](const std::string& name) { return name.rfind("RadioButton", 0) != 0; }),
                stops.end());
    EXPECT_EQ(stops, std::vector<std::string>{"RadioButton8"}) << "a choice by the program moves the stop too";
}

// --- Keys -------------------------------------------------------------------------------------

class ScrollBarKeys : public Keyboard, public testing::WithParamInterface<TScrollBarCase> {};

// Arrows move by SmallChange, Page keys by LargeChange, Home and End to the ends; each move runs
// the recompute as a drag does, and a key at an end moves nothing.
TEST_P(ScrollBarKeys, MoveByTheBarsSteps)
{
    const TScrollBarCase& bar = GetParam();
    StartProgram();
    auto* scrollBar = Form->findChild<QScrollBar*>(QLatin1String(bar.Name));
    ASSERT_NE(scrollBar, nullptr);
    scrollBar->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(Focused(), scrollBar);
    QSignalSpy changes(scrollBar, &QScrollBar::valueChanged);

    struct TStep {
        Qt::Key Key;
        int Expected;
    };
    // As on a platform scroll bar: Right and Down forward, Left and Up back, Page keys likewise.
    const TStep steps[] = {
        {Qt::Key_Right, bar.Start + bar.Small},
        {Qt::Key_PageDown, bar.Start + bar.Small + bar.Large},
        {Qt::Key_Left, bar.Start + bar.Large},
        {Qt::Key_Down, bar.Start + bar.Large + bar.Small},
        {Qt::Key_Up, bar.Start + bar.Large},
        {Qt::Key_PageUp, bar.Start},
        {Qt::Key_End, bar.Max},
        {Qt::Key_Right, bar.Max},
        {Qt::Key_Home, bar.Min},
        {Qt::Key_PageUp, bar.Min},
    };
    for (const TStep& step : steps) {
        Press(step.Key);
        EXPECT_EQ(scrollBar->value(), step.Expected) << QTest::toString(step.Key);
    }
    EXPECT_EQ(changes.count(), 8) << "one change per key that moves the bar";
    EXPECT_EQ(Focused(), scrollBar);
    EXPECT_TRUE(Form->CurveShown());
}

INSTANTIATE_TEST_SUITE_P(Form, ScrollBarKeys, testing::ValuesIn(ScrollBarCases), ScrollBarCaseName);

struct TKeyCase {
    const char* Name;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
};

std::ostream& operator<<(std::ostream& out, const TKeyCase& c) { return out << c.Name; }

class ButtonKeys : public Keyboard, public testing::WithParamInterface<TKeyCase> {};

// Every push button and radio button clicks once on the key, and runs its handler: a radio
// button becomes checked and selects its planet.
TEST_P(ButtonKeys, ClickEveryButtonOnce)
{
    const TKeyCase& key = GetParam();
    StartProgram();
    Form->RadioButton10->click(); // enables "Daten " and the suggestion
    const std::vector<QAbstractButton*> buttons = {
        Form->Button14, Form->Button7,  Form->Button9,  Form->Button11, Form->Button1,  Form->Button6,
        Form->Button10, Form->Button6,  Form->Button8,  Form->Button3,  Form->Button4,  Form->Button5,
        Form->Button12, Form->Button13, Form->RadioButton1, Form->RadioButton2, Form->RadioButton3,
        Form->RadioButton4, Form->RadioButton6, Form->RadioButton7, Form->RadioButton8, Form->RadioButton9,
        Form->RadioButton10, Form->RadioButton11, Form->RadioButton12, Form->RadioButton15,
        Form->RadioButton5, Form->Button2};
    for (QAbstractButton* button : buttons) {
        ASSERT_TRUE(button->isEnabled()) << Name(button);
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, key.Key, key.Modifiers);
        QApplication::processEvents();
        EXPECT_EQ(clicks.count(), 1) << Name(button);
        if (qobject_cast<QRadioButton*>(button) != nullptr) {
            EXPECT_TRUE(button->isChecked()) << Name(button);
        }
    }
    EXPECT_EQ(Form->SelectedPlanet(), pidNone);
    EXPECT_FALSE(Form->isVisible()) << "'Ende' closed the window";
}

INSTANTIATE_TEST_SUITE_P(Form, ButtonKeys,
                         testing::Values(TKeyCase{"Space", Qt::Key_Space, Qt::NoModifier},
                                         TKeyCase{"Return", Qt::Key_Return, Qt::NoModifier},
                                         TKeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier}),
                         [](const testing::TestParamInfo<TKeyCase>& param) { return std::string(param.param.Name); });

// Held down, Return clicks once: "Ende" or an export must not repeat.
TEST_F(Keyboard, HeldReturnClicksOnce)
{
    StartProgram();
    QSignalSpy clicks(Form->Button5, &QAbstractButton::clicked);
    Form->Button5->setFocus(Qt::TabFocusReason);
    QTest::keyPress(Form->Button5, Qt::Key_Return);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(Form->Button5, &repeat);
    QTest::keyRelease(Form->Button5, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 1);
}

// Tab shows where the focus is on every kind of control; the mouse user's window looks as before.
TEST_F(Keyboard, KeyboardFocusIsMarked)
{
    StartProgram();
    Form->RadioButton1->click();
    QApplication::processEvents();
    for (QWidget* control : std::vector<QWidget*>{Form->ScrollBar3, Form->Edit3, Form->Edit7, Form->RadioButton1,
                                                  Form->Button5, Form->Button13}) {
        Form->setAttribute(Qt::WA_KeyboardFocusChange, false);
        Form->Button14->setFocus(Qt::OtherFocusReason);
        const QImage unfocused = control->grab().toImage();
        control->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        if (dynamic_cast<TScrollBar*>(control) != nullptr || dynamic_cast<TEdit*>(control) != nullptr) {
            EXPECT_EQ(control->grab().toImage(), unfocused) << Name(control) << ": focused by the mouse";
        }

        Form->Button14->setFocus(Qt::OtherFocusReason);
        for (int step = 0; step < 40 && Focused() != control; ++step)
            Press(Qt::Key_Tab);
        ASSERT_EQ(Focused(), control);
        EXPECT_NE(control->grab().toImage(), unfocused) << Name(control) << ": focused by Tab";
    }
}

// --- Names for screen readers --------------------------------------------------------------------

// What a screen reader announces: every control that Tab can reach, and every named control of the
// layout, has a name (the diagram title only once a star is chosen).
TEST_F(Keyboard, EveryControlHasAnAccessibleName)
{
    StartProgram();
    Form->RadioButton1->click();
    QApplication::processEvents();
    int focusable = 0;
    for (QWidget* control : Form->findChildren<QWidget*>()) {
        // Parts that Qt builds inside a control (the table's viewport, headers and bars) are
        // announced as part of it.
        const bool tabStop = (control->focusPolicy() & Qt::TabFocus) != 0;
        if (control->objectName().startsWith(QLatin1String("qt_")) || (!tabStop && control->objectName().isEmpty()))
            continue;
        focusable += tabStop ? 1 : 0;
        EXPECT_FALSE(QString::fromStdString(AccessibleText(control, QAccessible::Name)).trimmed().isEmpty())
            << Name(control) << " (" << control->metaObject()->className() << ")";
    }
    EXPECT_GE(focusable, 29) << "bars, readouts, buttons, the checked planet and the table";
    EXPECT_EQ(AccessibleText(Form.get(), QAccessible::Name), Form->windowTitle().toStdString());
}

TEST_F(Keyboard, NamesSayWhatTheControlsSetOrShow)
{
    const std::map<std::string, std::string> expected = {
        {"ScrollBar1", "Exzentrizität"},
        {"ScrollBar2", "Periastronwinkel in Grad"},
        {"ScrollBar3", "Umlaufzeit T in Tagen"},
        {"ScrollBar4", "Planetenmasse in Jupitermassen"},
        {"Edit1", "Exzentrizität"},
        {"Edit3", "Umlaufzeit T in Tagen"},
        {"Edit4", "Planetenmasse in Jupitermassen"},
        {"Edit5", "Geschwindigkeitsamplitude in m/s"},
        {"Edit6", "große Halbachse in AU"},
        {"Edit7", "Summe der Abweichungsquadrate"},
        {"Button6", "Daten"},
        {"Button7", "Vorschlag für Kurvenanpassung"},
        {"Button9", "Kurve --> dünn"},
        {"Button12", "zum Programm"},
        {"RadioButton5", "keine Daten"},
        {"RadioButton10", "Proxima C.-b"},
        {"GroupBox1", "Parameter"},
        {"GroupBox5", "Zwischenspeicher"},
        {"Label3", "Umlaufzeit  T"},
    };
    for (const auto& [name, text] : expected) {
        auto* control = Form->findChild<QWidget*>(QString::fromStdString(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(AccessibleText(control, QAccessible::Name), text) << name;
    }
    EXPECT_NE(AccessibleText(Form->StringGrid1, QAccessible::Name).find("Messwerte"), std::string::npos);
    EXPECT_NE(AccessibleText(Form->Image1, QAccessible::Name).find("Diagramm"), std::string::npos);
    EXPECT_EQ(AccessibleText(Form->Image13, QAccessible::Name), "Steckbrief des Sterns HD 85512");
    EXPECT_FALSE(AccessibleText(Form->Button8, QAccessible::Description).empty()) << "'X' says what it closes";
}

// The mass is given in Earth masses for the four Earth-like planets: the bar and its readout say so.
TEST_F(Keyboard, MassNamesFollowTheMassCaption)
{
    StartProgram();
    struct TStep {
        QRadioButton* Radio;
        const char* Name;
    };
    for (const TStep& step : {TStep{Form->RadioButton10, "Mindestmasse m·sin(i) in Erdmassen"},
                              TStep{Form->RadioButton1, "Planetenmasse in Jupitermassen"},
                              TStep{Form->RadioButton15, "Mindestmasse m·sin(i) in Erdmassen"},
                              TStep{Form->RadioButton5, "Planetenmasse in Jupitermassen"}}) {
        step.Radio->click();
        EXPECT_EQ(AccessibleText(Form->ScrollBar4, QAccessible::Name), step.Name) << Name(step.Radio);
        EXPECT_EQ(AccessibleText(Form->Edit4, QAccessible::Name), step.Name) << Name(step.Radio);
    }
    EXPECT_EQ(AccessibleText(Form->Edit7, QAccessible::Value), Form->Edit7->text().toStdString());
}

// --- The pictures' words -------------------------------------------------------------------------

// What a screen reader reads of a picture: its name, then its paragraphs in order, each a static
// text (the role whose name Qt's accessibility bridges speak without focus).
std::vector<std::string> SpokenParagraphs(QWidget* picture)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(picture);
    std::vector<std::string> paragraphs;
    for (int index = 0; accessible != nullptr && index < accessible->childCount(); ++index) {
        QAccessibleInterface* child = accessible->child(index);
        EXPECT_EQ(child->role(), QAccessible::StaticText);
        EXPECT_EQ(child->parent(), accessible);
        EXPECT_EQ(accessible->indexOfChild(child), index);
        EXPECT_EQ(child->state().invisible, !picture->isVisible());
        paragraphs.push_back(child->text(QAccessible::Name).toStdString());
    }
    return paragraphs;
}

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

TEST_F(Keyboard, IntroductionIsReadParagraphByParagraphAfterItsName)
{
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(Form->Image7);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->role(), QAccessible::Graphic);
    EXPECT_EQ(page->text(QAccessible::Name).toStdString(), "Einführung: Kurvenanpassung bei der Radialgeschwindigkeitsmethode");
    const std::vector<std::string> paragraphs = SpokenParagraphs(Form->Image7);
    // Three paragraphs and three displayed formulas on the left, five and one on the right.
    ASSERT_EQ(paragraphs.size(), 12u);
    EXPECT_TRUE(StartsWith(paragraphs[0], "Ein Stern und sein Planet bewegen sich beide um ihren gemeinsamen Schwerpunkt."));
    EXPECT_NE(paragraphs[0].find("im Takt des Planetenumlaufs"), std::string::npos) << "no break marks: " << paragraphs[0];
    EXPECT_TRUE(StartsWith(paragraphs[1], "v z von phi von t gleich minus")) << paragraphs[1];
    EXPECT_EQ(paragraphs[2], "Die große Halbachse a der Planetenbahn folgt aus dem dritten Keplerschen Gesetz:");
    EXPECT_TRUE(StartsWith(paragraphs[6], "Mit diesen Formeln")) << "the right column after the left";
    EXPECT_TRUE(StartsWith(paragraphs[7], "Chi Quadrat gleich Summe für i von 1 bis n")) << paragraphs[7];
    EXPECT_EQ(paragraphs[11], "Die vier erdähnlichen Planeten Proxima-Centauri-b, Gliese 581c, HD85512b und Gliese 686b sind "
                              "keine Transitplaneten. Ihre Inklination ist unbekannt. Für sie lässt sich deshalb nur die "
                              "Mindestmasse m mal Sinus i bestimmen.");
    // The drawn pictures keep no words of their own.
    EXPECT_TRUE(SpokenParagraphs(Form->Image1).empty());
}

TEST_F(Keyboard, StarCardsAreReadWithTheirUnitsInWords)
{
    StartProgram();
    Choose(Form->RadioButton1); // Kepler-5 b
    Click(Form->Button6);
    EXPECT_EQ(SpokenParagraphs(Form->Image2),
              (std::vector<std::string>{"Stern: Kepler 5", "Entfernung: 3200 Lichtjahre", "Masse: 1,374 Sonnenmassen",
                                        "Radius: 1,792 Sonnenradien",
                                        "Inklinationswinkel der Planetenbahn: Bahnneigung 86,3 Grad",
                                        "Daten (Radialgeschwindigkeit): Koch et al. 2010, The Astrophysical Journal Letters 713, L131"}));
    const std::vector<std::string> hd80606 = SpokenParagraphs(Form->Image10); // hidden: marked invisible
    ASSERT_EQ(hd80606.size(), 6u);
    EXPECT_EQ(hd80606[4], "Inklinationswinkel der Planetenbahn: Bahnneigung 89,324 Grad");
    EXPECT_EQ(SpokenParagraphs(Form->Image9)[2], "Masse: 0,12 Sonnenmassen");
    EXPECT_EQ(AccessibleText(Form->Image2, QAccessible::Name), "Steckbrief des Sterns Kepler 5");
}

// The opened text: the picture's name as title, the paragraphs to select, copy and print. Closed
// again, the window it came from is active once more.
std::string OpenedText(TForm1& form, const char* title)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog != nullptr && dialog->isVisible()) {
            EXPECT_EQ(dialog->windowTitle().toStdString(), title);
            auto* text = dialog->findChild<QTextBrowser*>();
            const std::string plain = text == nullptr ? std::string() : text->toPlainText().toStdString();
            dialog->reject();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
            return plain;
        }
    return {};
}

TEST_F(Keyboard, StrgTOpensTheTextOfThePictureOnView)
{
    Press(Qt::Key_T, Qt::ControlModifier);
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    Press(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(Form->findChildren<QDialog*>().size(), 1) << "asked again, the open window comes to the front";
    const std::string introduction = OpenedText(*Form, "Einführung: Kurvenanpassung bei der Radialgeschwindigkeitsmethode");
    EXPECT_NE(introduction.find("Ein Stern und sein Planet"), std::string::npos) << introduction;
    EXPECT_NE(introduction.find("nur die Mindestmasse m mal Sinus i bestimmen."), std::string::npos);

    Press(Qt::Key_Return); // "zum Programm"
    Press(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(OpenedText(*Form, ""), "") << "the diagram has no text to open";

    Choose(Form->RadioButton8); // HD 80606 b
    Click(Form->Button6);
    Press(Qt::Key_T, Qt::ControlModifier);
    const std::string card = OpenedText(*Form, "Steckbrief des Sterns HD 80606");
    EXPECT_NE(card.find("Entfernung: 201 Lichtjahre"), std::string::npos) << card;
}

TEST_F(Keyboard, ContextMenuOfAPictureOpensItsText)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(100, 100), Form->Image7->mapToGlobal(QPoint(100, 100)));
    QApplication::sendEvent(Form->Image7, &event);
    auto* menu = Form->Image7->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text().toStdString(), "Text anzeigen\tStrg+T");
    menu->actions().front()->trigger();
    menu->close();
    EXPECT_NE(OpenedText(*Form, "Einführung: Kurvenanpassung bei der Radialgeschwindigkeitsmethode").find("Doppler-Effekt"),
              std::string::npos);
    EXPECT_EQ(Focused(), Form->Button12) << "the focus comes back to the page";
}

// --- Locales -------------------------------------------------------------------------------------

// Run in a process of its own by the Locale tests: the window in the locale the process was
// started with, its texts and readouts printed as "| key=value" lines.
TEST(LocaleChild, DISABLED_Report)
{
    TForm1 form;
    form.show();
    QApplication::processEvents();
    const auto report = [](const char* key, const QString& value) {
        std::cout << "| " << key << '=' << value.toStdString() << '\n';
    };
    // The C library's settings after QApplication took them from the environment.
    report("numeric", QString::fromLocal8Bit(std::localeconv()->decimal_point));
    report("qtlocale", QLocale::system().name());
    report("title", form.windowTitle());
    report("Label1", form.Label1->text());
    report("Label6", form.Label6->text());
    report("Button7", form.Button7->text());
    report("Button12", form.Button12->text());
    form.Button12->click();
    form.RadioButton1->click();
    form.Button14->click();
    form.Button7->click();
    report("Label4", form.Label4->text());
    report("Label9", form.Label9->text());
    const std::pair<const char*, QLineEdit*> edits[] = {{"Edit1", form.Edit1}, {"Edit2", form.Edit2},
                                                        {"Edit3", form.Edit3}, {"Edit4", form.Edit4},
                                                        {"Edit5", form.Edit5}, {"Edit6", form.Edit6},
                                                        {"Edit7", form.Edit7}, {"Edit8", form.Edit8}};
    for (const auto& [key, edit] : edits)
        report(key, edit->text());
    report("header", form.StringGrid1->Cell(1, 0));
    report("time", form.StringGrid1->Cell(1, 1));
    report("velocity", form.StringGrid1->Cell(2, 1));
    report("error", form.StringGrid1->Cell(3, 1));
    std::cout.flush();
}

struct TLocaleCase {
    const char* Name;
    const char* Setting; // LC_ALL, or nullptr for none of LC_ALL, LC_*, LANG and LANGUAGE set
    const char* Separator;
    bool Install;        // the C library's locale data built for the test, as on a configured machine
};

std::ostream& operator<<(std::ostream& out, const TLocaleCase& c) { return out << c.Name; }

class Locale : public testing::TestWithParam<TLocaleCase> {
protected:
    // The locale data compiled from the system's sources into `folder`; false where the sources
    // or the compiler are missing.
    static bool BuildLocale(const QString& setting, const QString& folder, std::string& failure)
    {
        const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
        const QString source = setting.section(QLatin1Char('.'), 0, 0);
        if (localedef.isEmpty() || !QFileInfo::exists(QStringLiteral("/usr/share/i18n/locales/") + source))
            return false;
        const QString target = QDir(folder).filePath(setting);
        QProcess compile;
        compile.start(localedef, {QStringLiteral("-i"), source, QStringLiteral("-f"), QStringLiteral("UTF-8"), target});
        // Exit status 1 means warnings with the data written.
        const bool written = compile.waitForFinished(120000) && compile.exitCode() <= 1 &&
                             QFileInfo::exists(QDir(target).filePath(QStringLiteral("LC_NUMERIC")));
        if (!written)
            failure = compile.readAllStandardError().toStdString();
        return true;
    }
};

// The readouts and table cells take the locale's decimal separator; no other character of any
// text changes, whether the locale's data are installed, missing or no locale is set at all.
TEST_P(Locale, ReadoutsUseTheLocalesSeparatorAndNothingElseChanges)
{
    const TLocaleCase& c = GetParam();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& key : environment.keys())
        if (key.startsWith(QLatin1String("LC_")) || key == QLatin1String("LANG") || key == QLatin1String("LANGUAGE"))
            environment.remove(key);
    environment.remove(QStringLiteral("LOCPATH"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (c.Setting != nullptr)
        environment.insert(QStringLiteral("LC_ALL"), QLatin1String(c.Setting));
    // The C library looks only here for locale data (not in the system's archive): empty unless
    // the case installs its locale, so "data missing" holds on machines that have it too.
    QTemporaryDir locales;
    environment.insert(QStringLiteral("LOCPATH"), locales.path());
    if (c.Install) {
        std::string failure;
        if (!BuildLocale(QLatin1String(c.Setting), locales.path(), failure))
            GTEST_SKIP() << "no localedef or no locale sources to build " << c.Setting << " from";
        ASSERT_EQ(failure, "") << "localedef failed";
    }

    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=LocaleChild.*")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString errors = QString::fromUtf8(child.readAllStandardError());
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    ASSERT_EQ(child.exitCode(), 0) << output.toStdString() << errors.toStdString();
    std::map<std::string, std::string> reported;
    for (const QString& line : output.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("| ")))
            reported[line.mid(2).section(QLatin1Char('='), 0, 0).toStdString()] =
                line.mid(2).section(QLatin1Char('='), 1).toStdString();
    // Qt's note that it runs the C locale's text encoding as UTF-8 is all a bare C locale adds.
    SCOPED_TRACE("child's messages: " + errors.toStdString());
    SCOPED_TRACE("Qt's locale: " + reported["qtlocale"]);

    const std::string separator = c.Separator;
    const auto withSeparator = [&separator](std::string text) {
        for (std::size_t at = text.find('.'); at != std::string::npos; at = text.find('.', at + separator.size()))
            text.replace(at, 1, separator);
        return text;
    };
    EXPECT_EQ(reported["numeric"], c.Install ? separator : ".") << "the C library's own setting";
    const std::map<std::string, std::string> expected = {
        {"title", "Exoplaneten  -  Radialgeschwindigkeitsmethode   -  Kurvenanpassung"},
        {"Label1", "Exzentrizität"},
        {"Label6", "große Halbachse (in AU)"},
        {"Button7", "Vorschlag für Kurvenanpassung"},
        {"Button12", "zum Programm"},
        {"Label4", "Planetenmasse"},
        {"Label9", " Kepler 5 "},
        {"Edit1", withSeparator("0.000")},
        {"Edit2", withSeparator("0.0")},
        {"Edit3", withSeparator("3.546")},
        {"Edit4", withSeparator("2.120")},
        {"Edit5", withSeparator("227.29")},
        {"Edit6", withSeparator("0.0507")},
        {"Edit7", withSeparator("36.47")},
        {"Edit8", "-139430"},
        {"header", "Zeit (Tage)"},
        {"time", withSeparator("1.534447")},
        {"velocity", withSeparator("160.96")},
        {"error", withSeparator("6.1")},
    };
    for (const auto& [key, text] : expected)
        EXPECT_EQ(reported[key], text) << key;
}

INSTANTIATE_TEST_SUITE_P(
    Form, Locale,
    testing::Values(TLocaleCase{"C", "C", ".", false},
                    TLocaleCase{"de_DE", "de_DE.UTF-8", ",", true},
                    TLocaleCase{"en_US", "en_US.UTF-8", ".", true},
                    TLocaleCase{"fr_FR", "fr_FR.UTF-8", ",", true},
                    // Set but without the C library's data: Qt still knows the locale's numbers.
                    TLocaleCase{"de_DE_DataMissing", "de_DE.UTF-8", ",", false},
                    // No locale configured at all, POSIX, or a locale that does not exist.
                    TLocaleCase{"Unset", nullptr, ".", false},
                    TLocaleCase{"POSIX", "POSIX", ".", false},
                    TLocaleCase{"Unknown", "xx_XX.UTF-8", ".", false}),
    [](const testing::TestParamInfo<TLocaleCase>& param) { return std::string(param.param.Name); });

} // namespace
