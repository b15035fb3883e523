#pragma once
// The analysis view "Auswertung" as a second window beside the main one: it shows the pictures and
// texts of the analysis core and forwards clicks, keys and timers to it. The valleys are computed
// in short slices once the scroll bars have rested, so that a dragged thumb never stutters.

#include "analysis_core.h"
#include "controls.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace rvfit {

class TAnalysisWindow : public QWidget {
public:
    // `moveScrollBar` sets a scroll bar of the main window as a user would (its handler runs);
    // `showCursor` puts the time cursor on the main window's diagram; `closed` tells the main
    // window that the user closed this one.
    struct TMainWindow {
        std::function<void(TParameter, std::int32_t)> MoveScrollBar;
        std::function<void(int column)> ShowCursor;
        std::function<void()> Closed;
        std::function<const TRaster&()> DiagramExport;
    };

    TAnalysisWindow(const TFormCore& form, TMainWindow mainWindow);
    ~TAnalysisWindow() override;

    // Follows the main window's state after each of its handlers.
    void Follow();
    const TAnalysisCore& Core() const { return *Analysis; }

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

    // Computes the valleys to the end at once (tests; the window does it in slices).
    void FinishValleys();
    // Saves the table as `path` (.csv) and the diagram beside it (.png); false after a German message.
    bool Save(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void Show();
    void ComputeValleySlice();
    void ClickValley(TParameter parameter, int x);
    void MoveCursor(int column);
    void AskAndSave();

    const TFormCore& Form;
    TMainWindow Main;
    std::unique_ptr<TAnalysisCore> Analysis;
    std::uint64_t ShownRevision = 0;
    QTimer QuietTimer;  // the scroll bars have rested
    QTimer SliceTimer;  // the next slice of valley work
    QTimer PlayTimer;   // the cursor's sweep
};

} // namespace rvfit
