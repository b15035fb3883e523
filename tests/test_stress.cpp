// A monkey on the real window (offscreen platform): from a fixed seed, thousands of random user
// actions on every control a user can work, with the window's invariants checked after each one.
// The test keeps its own account of what each action must do to the readouts, the selection and
// the table, and compares the window with a fresh model computed from that account.

#include "catalogue.h"
#include "orbit_model.h"
#include "support/monkey_random.h"
#include "support/window_test.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>

using namespace rvfit;
using namespace rvfit::testsupport;

namespace {

[[maybe_unused]] testing::Environment* const Qt = AddWindowTestEnvironment("test_stress", TNumberSettings::German);

// The run replays exactly from this seed: a failure names the action number it happened at.
constexpr std::uint32_t Seed = 6020;
// Measured on a 2-core machine: about 550 actions per second of processor time in the plain
// build, about 220 to 260 under AddressSanitizer and UBSan, so 20000 take some 40 s and 90 s.
constexpr int ActionCount = 20000;
// A stop condition, not a check: on a slower machine the run ends early with what it has done.
constexpr std::chrono::seconds TimeBudget{120};
// Memory in use is taken after this many actions and must stay within the tolerance after it.
constexpr int MemoryBaselineAction = 1000;
constexpr long MemoryTolerance = 8L << 20;

#if defined(__SANITIZE_ADDRESS__)
} // namespace
// The allocator's count of live heap bytes; GCC ships the function without its header.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
namespace {
// AddressSanitizer keeps freed blocks in quarantine (256 MB by default), so resident memory grows
// by design there; its count of live heap bytes stands in for it.
long MemoryInUse() { return static_cast<long>(__sanitizer_get_current_allocated_bytes()); }
constexpr const char* MemoryMeasure = "live heap";
#else
// Resident memory, from the kernel's count of the process's pages. Freed heap pages go back to
// the system first: "Oberfäche" grabs a whole screen (some 12 MB) and frees it, and whether the
// allocator still held those pages at a sample decided the baseline, not any leak.
long MemoryInUse()
{
    malloc_trim(0);
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}
constexpr const char* MemoryMeasure = "resident";
#endif

// The readouts a fresh model gives, kept until the positions or the planet change.
class TOracle {
public:
    const TReadouts& Readouts(const TScrollBarPositions& positions, TPlanetId planet, const std::string& separator)
    {
        if (!Valid || positions != Positions || planet != Planet) {
            // Built anew in place: a fresh model without a fresh 400 KB allocation each time.
            Model.emplace(separator);
            TCatalogue catalogue;
            catalogue.SelectPlanet(planet, Model->OrbitState);
            Result = Model->Recompute(positions, planet, catalogue.ValidMeasurements());
            Positions = positions;
            Planet = planet;
            Valid = true;
        }
        return Result;
    }

private:
    std::optional<TOrbitModel> Model;
    bool Valid = false;
    TScrollBarPositions Positions;
    TPlanetId Planet = pidNone;
    TReadouts Result;
};

// What the window must show, as the actions so far have set it.
struct TExpectation {
    TPlanetId Selected = pidNone;
    bool Recomputed = false;            // the readouts are empty until the first recompute
    TPlanetId RecomputedWith = pidNone; // the selection in force at the latest recompute
    std::string Edit7 = "          ";   // ten blanks: what the start-up "keine Daten" writes
    std::string Edit8 = "Edit8";
    int RowCount = 186;
    bool CurveShown = false;
};

class Monkey : public TWindowTest {
protected:
    void SetUp() override
    {
        TWindowTest::SetUp();
        Bars = {Form->ScrollBar1, Form->ScrollBar2, Form->ScrollBar3, Form->ScrollBar4, Form->ScrollBar5};
        Radios = {{{Form->RadioButton1, pidKepler5b},     {Form->RadioButton2, pidHD17156b},
                   {Form->RadioButton3, pidXO3b},         {Form->RadioButton4, pidCorot10b},
                   {Form->RadioButton5, pidNone},         {Form->RadioButton6, pidHATP14b},
                   {Form->RadioButton7, pidHATP2b},       {Form->RadioButton8, pidHD80606b},
                   {Form->RadioButton9, pidCorot9b},      {Form->RadioButton10, pidProximaCenb},
                   {Form->RadioButton11, pidGliese581c},  {Form->RadioButton12, pidHD85512b},
                   {Form->RadioButton15, pidGliese686b}}};
        // "Ende" is left out: it ends the run, and is clicked once at its end.
        Buttons = {Form->Button1, Form->Button3,  Form->Button4,  Form->Button5,  Form->Button6,
                   Form->Button7, Form->Button8,  Form->Button9,  Form->Button10, Form->Button11,
                   Form->Button12, Form->Button13, Form->Button14};
    }

    // A control a user can work: on view and enabled. A panel lying over a control does not
    // count as hiding it, as the keyboard still reaches it.
    static bool Usable(const QWidget* control) { return control->isVisible() && control->isEnabled(); }

    TScrollBarPositions Positions() const
    {
        return {.Period = Form->ScrollBar3->value(), .Mass = Form->ScrollBar4->value(),
                .Eccentricity = Form->ScrollBar1->value(), .Angle = Form->ScrollBar2->value(),
                .Offset = Form->ScrollBar5->value()};
    }

    static int RowsOf(TPlanetId planet) { return PlanetCatalogue(planet).MeasurementCount + 1; }

    void Recomputed()
    {
        Expected.Recomputed = true;
        Expected.RecomputedWith = Expected.Selected;
        Expected.Edit7 = ExpectedReadouts().FitSum;
        Expected.CurveShown = true;
    }

    const TReadouts& ExpectedReadouts()
    {
        return Oracle.Readouts(Positions(), Expected.RecomputedWith, Form->Model().DecimalSeparator());
    }

    // A recompute runs exactly when a position changes; the offset bar also writes Edit8.
    void PositionsMoved(const TScrollBarPositions& before)
    {
        if (Positions() == before)
            return;
        if (Positions().Offset != before.Offset)
            Expected.Edit8 = std::to_string(Positions().Offset);
        Recomputed();
    }

    std::string ScrollBarAction(TMonkeyRandom& random, QScrollBar* bar)
    {
        static constexpr std::array<std::pair<QAbstractSlider::SliderAction, const char*>, 6> Steps = {{
            {QAbstractSlider::SliderToMinimum, "to minimum"},
            {QAbstractSlider::SliderToMaximum, "to maximum"},
            {QAbstractSlider::SliderSingleStepAdd, "arrow +"},
            {QAbstractSlider::SliderSingleStepSub, "arrow -"},
            {QAbstractSlider::SliderPageStepAdd, "track +"},
            {QAbstractSlider::SliderPageStepSub, "track -"},
        }};
        const TScrollBarPositions before = Positions();
        const int from = bar->value();
        std::ostringstream what;
        what << bar->objectName().toStdString() << ' ';
        const std::size_t kind = random.Below(Steps.size() + 1);
        if (kind == Steps.size()) {
            const int to = random.Between(bar->minimum(), bar->maximum());
            what << "set";
            bar->setValue(to);
        } else {
            what << Steps[kind].second;
            bar->triggerAction(Steps[kind].first);
        }
        what << " (" << from << " -> " << bar->value() << ')';
        PositionsMoved(before);
        return what.str();
    }

    std::string RadioAction(QRadioButton* radio, TPlanetId planet)
    {
        const bool wasChecked = radio->isChecked();
        radio->click();
        if (!wasChecked) {
            Expected.Selected = planet;
            Expected.CurveShown = false;
            if (planet == pidNone)
                Expected.Edit7 = "          ";
            else
                Expected.RowCount = RowsOf(planet);
        }
        return radio->objectName().toStdString();
    }

    std::string ButtonAction(QPushButton* button)
    {
        const TScrollBarPositions before = Positions();
        if (button == Form->Button3 || button == Form->Button4) {
            // A clipboard that refuses brings up the error box; close it as a user would.
            QTimer::singleShot(0, [this] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    ++ErrorBoxes;
                    box->accept();
                }
            });
        }
        button->click();
        if (button == Form->Button1)
            Expected.CurveShown = false;
        else if (button == Form->Button6)
            Expected.RowCount = RowsOf(Expected.Selected);
        else if (button == Form->Button7)
            PositionsMoved(before);
        else if (button == Form->Button8 || button == Form->Button9 || button == Form->Button10 ||
                 button == Form->Button11 || button == Form->Button12)
            Recomputed();
        return button->objectName().toStdString();
    }

    // One action on a usable control; controls that are not usable are drawn again.
    std::string Act(TMonkeyRandom& random)
    {
        for (;;) {
            const std::size_t category = random.Below(100);
            if (category < 45) {
                QScrollBar* bar = Bars[random.Below(Bars.size())];
                if (Usable(bar))
                    return ScrollBarAction(random, bar);
            } else if (category < 65) {
                const auto& [radio, planet] = Radios[random.Below(Radios.size())];
                if (Usable(radio))
                    return RadioAction(radio, planet);
            } else {
                QPushButton* button = Buttons[random.Below(Buttons.size())];
                if (Usable(button))
                    return ButtonAction(button);
            }
        }
    }

    // The first invariant that does not hold, or an empty text.
    std::string Broken()
    {
        std::ostringstream broken;
        if (Form->Button6->isVisible() == Form->Button10->isVisible())
            broken << "\"Daten \" and \"Diagramm\" both " << (Form->Button6->isVisible() ? "shown" : "hidden");
        else if (Form->SelectedPlanet() != Expected.Selected)
            broken << "selected " << PlanetIdName(Form->SelectedPlanet()) << ", expected "
                   << PlanetIdName(Expected.Selected);
        else if (Form->Catalogue().MeasurementCount != PlanetCatalogue(Expected.Selected).MeasurementCount)
            broken << "MeasurementCount " << Form->Catalogue().MeasurementCount;
        else if (Form->StringGrid1->RowCount() != Expected.RowCount)
            broken << "RowCount " << Form->StringGrid1->RowCount() << ", expected " << Expected.RowCount;
        else if (Form->CurveShown() != Expected.CurveShown)
            broken << "curve " << (Form->CurveShown() ? "shown" : "hidden");
        else if (Form->Edit8->text().toStdString() != Expected.Edit8)
            broken << "Edit8 \"" << Form->Edit8->text().toStdString() << "\", expected \"" << Expected.Edit8 << '"';
        if (!broken.str().empty())
            return broken.str();

        std::array<std::string, 7> texts;
        if (Expected.Recomputed) {
            const TReadouts& r = ExpectedReadouts();
            texts = {r.Parameters.Eccentricity, r.Parameters.Angle, r.Parameters.Period, r.Parameters.Mass,
                     r.Curve.Amplitude,      r.Curve.SemiMajorAxis,      Expected.Edit7};
        } else {
            texts[6] = Expected.Edit7;
        }
        const std::array<const QLineEdit*, 7> edits = {Form->Edit1, Form->Edit2, Form->Edit3, Form->Edit4,
                                                       Form->Edit5, Form->Edit6, Form->Edit7};
        for (std::size_t i = 0; i < edits.size(); ++i)
            if (edits[i]->text().toStdString() != texts[i])
                broken << edits[i]->objectName().toStdString() << " \"" << edits[i]->text().toStdString()
                       << "\", expected \"" << texts[i] << "\" ";
        return broken.str();
    }

    std::array<QScrollBar*, 5> Bars{};
    std::array<std::pair<QRadioButton*, TPlanetId>, 13> Radios{};
    std::array<QPushButton*, 13> Buttons{};
    TExpectation Expected;
    TOracle Oracle;
    int ErrorBoxes = 0;
};

TEST_F(Monkey, RandomActionsKeepTheWindowConsistent)
{
    TMonkeyRandom random(Seed);
    std::deque<std::string> recent; // the last actions, for the failure message
    std::map<std::string, int> worked; // how often each control was worked
    long baseline = 0;
    long peak = 0;
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    int done = 0;
    ASSERT_EQ(Broken(), "") << "at start";
    for (; done < ActionCount && std::chrono::steady_clock::now() - start < TimeBudget; ++done) {
        const std::string action = Act(random);
        QApplication::processEvents();
        ++worked[action.substr(0, action.find(' '))];
        recent.push_back(std::to_string(done + 1) + ": " + action);
        if (recent.size() > 25)
            recent.pop_front();

        if (const std::string broken = Broken(); !broken.empty()) {
            std::string history;
            for (const std::string& line : recent)
                history += line + '\n';
            FAIL() << "seed " << Seed << ", after action " << done + 1 << ": " << broken << "\nlast actions:\n"
                   << history;
        }
        if (done + 1 >= MemoryBaselineAction && (done + 1) % 100 == 0) {
            const long inUse = MemoryInUse();
            if (baseline == 0)
                baseline = inUse;
            peak = std::max(peak, inUse);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    std::printf("monkey: %d actions in %.1f s, %.1f s of processor time (%.0f per second), %d error boxes closed, "
                "%s memory %ld KB, at most %ld KB\n",
                done, seconds, cpuSeconds, done / cpuSeconds, ErrorBoxes, MemoryMeasure, baseline >> 10, peak >> 10);

    if (baseline != 0) {
        EXPECT_LE(peak - baseline, MemoryTolerance) << MemoryMeasure << " memory grew from " << baseline << " to " << peak;
    }
    if (done == ActionCount) {
        // A full run has worked every control at least once.
        const auto expectWorked = [&worked](const QWidget* control) {
            const std::string name = control->objectName().toStdString();
            EXPECT_GT(worked[name], 0) << name;
        };
        for (const QScrollBar* bar : Bars)
            expectWorked(bar);
        for (const auto& radio : Radios)
            expectWorked(radio.first);
        for (const QPushButton* button : Buttons)
            expectWorked(button);
    }

    Form->Button2->click();
    QApplication::processEvents();
    EXPECT_FALSE(Form->isVisible()) << "\"Ende\" closes the window";
}

} // namespace
