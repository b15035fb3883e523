// The window tests' common ground: the QApplication with the program's look, a fixture with the
// window shown and the moves a user makes on it, and the scroll bars as the layout fixes them.

#pragma once

#include "look.h"
#include "pixels.h"
#include "qt_environment.h"
#include "unit1.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

namespace rvfit::testsupport {

enum class TNumberSettings {
    German,    // LC_ALL and LANG de_DE.UTF-8 whatever the machine's: the readouts are checked with commas
    AsStarted, // the process's own: for tests that start the executable again with a locale per case
};

class TWindowTestEnvironment : public TQtEnvironment<QApplication> {
public:
    TWindowTestEnvironment(std::string name, TNumberSettings numbers)
        : TQtEnvironment(std::move(name), [](QApplication& application) { ApplyLook(application); }), Numbers(numbers)
    {
    }

    void SetUp() override
    {
        // Before the application exists: it takes the C library's and its own locale from these.
        if (Numbers == TNumberSettings::German) {
            qputenv("LC_ALL", "de_DE.UTF-8");
            qputenv("LANG", "de_DE.UTF-8");
        }
        TQtEnvironment::SetUp();
    }

private:
    TNumberSettings Numbers;
};

// For a namespace-scope initializer: the environment is made before main runs the tests.
inline testing::Environment* AddWindowTestEnvironment(const char* name, TNumberSettings numbers)
{
    return testing::AddGlobalTestEnvironment(new TWindowTestEnvironment(name, numbers));
}

// The window shown with its introduction page, as the program starts.
class TWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        Form = std::make_unique<TForm1>();
        Form->show();
        QApplication::processEvents();
    }

    // The window as a person sees it, in client coordinates.
    QImage Screen() const { return Form->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // A click as a user can make it: only on a button on view and enabled.
    static void Click(QPushButton* button)
    {
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->objectName().toStdString();
        button->click();
        QApplication::processEvents();
    }

    static void Choose(QRadioButton* radio)
    {
        radio->click();
        QApplication::processEvents();
    }

    // "zum Programm": leaves the introduction page.
    void StartProgram() const { Click(Form->Button12); }

    static std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

    std::unique_ptr<TForm1> Form;
};

// A scroll bar's range, start position, and arrow (Small) and page (Large) steps.
struct TScrollBarCase {
    const char* Name;
    int Min, Max, Start, Small, Large;
};

inline std::ostream& operator<<(std::ostream& out, const TScrollBarCase& c) { return out << c.Name; }

// Written out rather than taken from the model's range constants, which the window is built
// from: a wrong constant shows here.
inline constexpr std::array<TScrollBarCase, 5> ScrollBarCases = {{
    {"ScrollBar1", 0, 950, 0, 1, 10},
    {"ScrollBar2", 0, 3600, 0, 1, 10},
    {"ScrollBar3", 100, 120000, 4000, 1, 100},
    {"ScrollBar4", 100, 15000, 1000, 1, 10},
    {"ScrollBar5", -900000, 600000, 0, 200, 1000},
}};

inline std::string ScrollBarCaseName(const testing::TestParamInfo<TScrollBarCase>& info) { return info.param.Name; }

} // namespace rvfit::testsupport
