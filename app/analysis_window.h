#pragma once
// The analysis view "Auswertung", built from the analysis layout: a window of its own beside the
// main one where the screen has room, else a panel over the diagram's place. A row of tabs chooses
// the page the program core shows; it shows that page's pictures and texts and forwards clicks and
// keys to the program core; when the valleys run and where the cursor stands, the core decides.

#include "analysis_core.h"
#include "controls.h"
#include "program_core.h"

#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QPushButton;

namespace rvfit {

class TAnalysisWindow : public QWidget {
public:
    // `run` runs an event on the program core and lets the main window show the state (this
    // window's too); `closed` tells the main window that the user closed this one.
    struct TMainWindow {
        std::function<void(const std::function<void(TProgramCore&)>&)> Run;
        std::function<void()> Closed;
        std::function<const TRaster&()> DiagramExport;
    };

    TAnalysisWindow(TProgramCore& program, TMainWindow mainWindow);
    ~TAnalysisWindow() override;

    // Shows the analysis core's pictures and texts where they changed.
    void Show();
    const TAnalysisCore& Core() const { return Program.Analysis(); }

    // The controls, for tests.
    TImage* ResidualImage = nullptr;
    TImage* ShareImage = nullptr;
    std::array<TImage*, ParameterCount> ValleyImages{};
    TImage* OrbitImage = nullptr;
    TImage* MassImage = nullptr;
    QLabel* LargestLabel = nullptr;
    QLabel* ValleyLabel = nullptr;
    QLabel* MassLabel = nullptr;
    QPushButton* PlayButton = nullptr;
    QPushButton* SaveButton = nullptr;
    std::array<QPushButton*, AnalysisPageCount> Tabs{};

    // Computes the valleys to the end at once (tests; the window does it in slices).
    void FinishValleys();
    // Saves the table as `path` (.csv) and the diagram beside it (.png); false after a German message.
    bool Save(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void ShowPage();
    QWidget* MakePart(const TAnalysisEntry& entry);
    void AskAndSave();

    TProgramCore& Program;
    TMainWindow Main;
    std::uint64_t ShownRevision = 0;
    int ShownPage = -1;
    TAnalysisLayout Layout;
};

} // namespace rvfit
