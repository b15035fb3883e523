#pragma once
// The main window Form1: every control of the program at its place, shown as the behaviour core
// says, and the platform's side of the exports (clipboard, screen). Each event runs to its end
// before the next one is handled.

#include "analysis_window.h"
#include "catalogue.h"
#include "controls.h"
#include "form_core.h"
#include "handlers.h"
#include "orbit_model.h"
#include "planet_id.h"
#include "program_core.h"
#include "state_fields.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace rvfit {

// Puts a picture on the platform's clipboard; false when the clipboard did not take it.
bool PlaceOnSystemClipboard(const QImage& picture);

// The client area that the controls reach.
inline constexpr QSize LayoutExtent{1024, 704};

// The window is a view of the behaviour core: every event goes to the core's handler of the same
// name, and the window then shows the core's state. What stays here is what only a Qt window can
// do: widgets, painting, the clipboard, reading the screen, keys and focus.
class TForm1 : public QWidget {
public:
    TForm1();
    ~TForm1() override;

    // Runs one of the core's handlers as an event of this window would, then shows the state.
    void Run(void (TFormCore::*handler)());
    // Opens a text given from outside (a command line's argument) and shows it; bad input changes nothing.
    TOpenResult OpenText(std::string_view text);

    const TFormCore& MainWindowCore() const { return Program->MainWindowCore(); }
    const TProgramCore& ProgramCore() const { return *Program; }
    TPlanetId SelectedPlanet() const { return MainWindowCore().State().Checked; }
    const TOrbitModel& Model() const { return MainWindowCore().Model(); }
    const TCatalogue& Catalogue() const { return MainWindowCore().Catalogue(); }
    bool CurveShown() const { return MainWindowCore().State().CurveOnView; }

    // Where the exports go; replaceable so that a refusing clipboard can be tried out.
    std::function<bool(const QImage&)> PlaceOnClipboard = PlaceOnSystemClipboard;

    // The exports' pictures as last composed; the screen's is 1040 x 740, its top-left part.
    QImage ExportBitmap() const;
    QImage ScreenBitmap() const;

    // The controls, named as in the layout.
    TImage* Image1 = nullptr;
    TImage* PaintBox1 = nullptr;
    TLabel* Label9 = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TGroupBox* GroupBox3 = nullptr;
    TGroupBox* GroupBox4 = nullptr;
    TPanel* Panel1 = nullptr;
    TGroupBox* GroupBox5 = nullptr;
    TPanel* Panel3 = nullptr;

    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label11 = nullptr;
    TLabel* Label12 = nullptr;
    TLabel* Label13 = nullptr;
    TLabel* Label4 = nullptr;
    QScrollBar* ScrollBar1 = nullptr;
    QScrollBar* ScrollBar2 = nullptr;
    QScrollBar* ScrollBar3 = nullptr;
    QScrollBar* ScrollBar4 = nullptr;
    QScrollBar* ScrollBar5 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit8 = nullptr;
    QPushButton* Button14 = nullptr;
    QPushButton* Button15 = nullptr; // "Auswertung"
    TAnalysisWindow* AnalysisWindow = nullptr; // beside this window or over its diagram

    TLabel* Label6 = nullptr;
    TLabel* Label8 = nullptr;
    TLabel* Label7 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QLineEdit* Edit5 = nullptr;

    TLabel* Label10 = nullptr;
    TLabel* Label14 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    QPushButton* Button6 = nullptr;
    QRadioButton* RadioButton5 = nullptr;
    QRadioButton* RadioButton6 = nullptr;
    QRadioButton* RadioButton7 = nullptr;
    QRadioButton* RadioButton8 = nullptr;
    QRadioButton* RadioButton9 = nullptr;
    QPushButton* Button10 = nullptr;
    QRadioButton* RadioButton10 = nullptr;
    QRadioButton* RadioButton11 = nullptr;
    QPushButton* Button7 = nullptr;
    QRadioButton* RadioButton12 = nullptr;
    QRadioButton* RadioButton15 = nullptr;
    TPanel* Panel2 = nullptr;
    TImage* PaintBox2 = nullptr;
    QPushButton* Button13 = nullptr;

    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button9 = nullptr;
    QPushButton* Button11 = nullptr;

    TImage* Image2 = nullptr;
    TImage* Image3 = nullptr;
    TImage* Image4 = nullptr;
    TImage* Image5 = nullptr;
    TImage* Image6 = nullptr;
    TImage* Image8 = nullptr;
    TImage* Image10 = nullptr;
    TImage* Image11 = nullptr;
    TImage* Image9 = nullptr;
    TImage* Image12 = nullptr;
    TImage* Image13 = nullptr;
    TImage* Image14 = nullptr;
    TStringGrid* StringGrid1 = nullptr;
    QPushButton* Button8 = nullptr;

    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;

    TImage* Image7 = nullptr;
    TLabel* Label15 = nullptr;
    QPushButton* Button12 = nullptr;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Building the window (unit1_layout.cpp); no handler runs while it is built.
    void CreateControls();
    void FindControls();
    template <typename Control> void Find(Control*& member, const char* name);
    void AdjustLaidOutControls();
    void SetTabOrder();
    // Strg+T: the text of the picture on view, the introduction's or the star card's.
    void ShowTextOfShownPicture();
    void ConnectHandlers();

    // Showing the core's state (unit1.cpp); the core's time runs first, so that what it moved is
    // shown at once.
    void StepAndShowState();
    void ShowScreens(const TFormState& state);
    void ShowPositions(const TFormState& state);
    void ShowReadouts(const TFormState& state);
    void ShowMassCaption(const TFormState& state);
    void ShowPictures();
    void ShowTable();
    void MoveFocus(const TFormState& state);
    void ShowAnalysis();
    void PlaceAnalysis();
    void CreateAnalysisWindow();

    // Serving what the core asks of the view (unit1_export.cpp), after every event and Step.
    void ServeRequests();
    void Serve(const TCapturePictureRequest& request);
    void Serve(const TCopyPictureRequest& request);
    template <typename TRequest> void Serve(const TRequest& request);
    // The screen, or where it cannot be read `own` window, whose place on the screen goes to `at`.
    static QPixmap GrabScreen(QWidget* own, QPoint& at);

    std::array<QRadioButton*, PlanetIdCount> PlanetButtons{};
    std::array<TImage*, 15> StarCards{}; // by picture number
    // The controls of the core's state tables, found once.
    std::vector<std::pair<QWidget*, const TControlFlag*>> FlagControls;
    std::vector<std::pair<QLineEdit*, const TTextField*>> ReadoutControls;
    std::vector<std::pair<QScrollBar*, const TScrollBarControl*>> ScrollBarWidgets;

    std::unique_ptr<TProgramCore> Program;
    // The program core's time: its one timer runs Step, then the window shows the state.
    QElapsedTimer Clock;
    QTimer StepTimer;
    // The core's rasters as QImages over the same pixels; the rasters never move.
    QImage DiagramPicture;
    QImage CardPicture;
    std::uint64_t PicturesShown = 0;
    std::uint64_t TableShown = 0;
    std::uint64_t FocusMovesDone = 0;
};

} // namespace rvfit
