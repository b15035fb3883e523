#pragma once
// The main window Form1: every control of the program, start-up, the screens and the way between
// them, the recompute wiring of the scroll bars and the clipboard exports. The handlers bear the
// names of their control and event; each runs to its end before the next event is handled.

#include "catalogue.h"
#include "controls.h"
#include "orbit_model.h"
#include "planet_id.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace rvfit {

class TDiagram;

// Puts a picture on the platform's clipboard; false when the clipboard did not take it.
bool PlaceOnSystemClipboard(const QImage& picture);

// The client area that the controls reach.
inline constexpr QSize LayoutExtent{1024, 704};

class TForm1 : public QWidget {
public:
    TForm1();
    ~TForm1() override;

    // Start-up (runs once, from the constructor, before the window is shown).
    void FormCreate();

    // Parameter changes.
    void ScrollBar1Change();
    void ScrollBar2Change();
    void ScrollBar3Change();
    void ScrollBar4Change();
    void ScrollBar5Change();
    void RecomputeAndDraw();

    // Planet selection.
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void RadioButton5Click();
    void RadioButton6Click();
    void RadioButton7Click();
    void RadioButton8Click();
    void RadioButton9Click();
    void RadioButton10Click();
    void RadioButton11Click();
    void RadioButton12Click();
    void RadioButton15Click();
    void SelectPlanet(TPlanetId planet);
    TPlanetId SelectedPlanet() const;

    // Buttons.
    void Button1Click();  // "Kurve --> aus"
    void Button2Click();  // "Ende"
    void Button3Click();  // "Diagramm": the diagram area to the clipboard
    void Button4Click();  // "Oberfäche": the screen's top-left part to the clipboard
    void Button5Click();  // "Info"
    void Button6Click();  // "Daten "
    void Button7Click();  // "Vorschlag für Kurvenanpassung"
    void Button8Click();  // "X" on the data panel
    void Button9Click();  // "Kurve --> dünn"
    void Button10Click(); // "Diagramm" on the data panel
    void Button11Click(); // "Kurve --> fett"
    void Button12Click(); // "zum Programm"
    void Button13Click(); // "X" on the information card
    void Button14Click(); // "!!"

    // Fills `bitmap` (1040 x 740) with the top-left part of the screen; where the screen is
    // smaller, the pixels beyond it keep what the bitmap held.
    void CaptureScreen(QImage& bitmap);

    // Where the exports go; replaceable so that a refusing clipboard can be tried out.
    std::function<bool(const QImage&)> PlaceOnClipboard = PlaceOnSystemClipboard;

    // The working bitmaps of the exports (the diagram object owns the other two).
    const QImage& ExportBitmap() const { return ExportPicture; }
    const QImage& ScreenBitmap() const { return ScreenPicture; }
    const TOrbitModel& Model() const { return *OrbitModel; }
    const TCatalogue& Catalogue() const { return PlanetData; }
    bool CurveShown() const { return CurveOnView; }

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

private:
    // Building the window (unit1_layout.cpp); no handler runs while it is built.
    void CreateControls();
    void CreateParameterBox();
    void CreateResultBox();
    void CreatePlanetBox();
    void CreateInformationCard();
    void CreateControlBox();
    void CreateDataPanel();
    void CreateExportBox();
    void CreateIntroductionPage();
    void SetTabOrder();
    void ConnectHandlers();

    TScrollBarPositions Positions() const;
    void ShowReadouts(const TReadouts& readouts);
    void DrawCurve();
    void HideCurve();
    void CloseDataPanel();
    void SelectTransitPlanet(TPlanetId planet);
    void SelectEarthLikePlanet(TPlanetId planet);
    void SelectNoData();
    void WriteTransitLines(TPlanetId planet);
    void ShowStarCard(TPlanetId planet);
    void StorePlanetValues(TPlanetId planet);
    void ShowDataset(TPlanetId planet);
    void SetMassCaption(const QString& text, const QColor& colour);
    bool PutOnClipboard(const QImage& picture);

    std::array<QRadioButton*, PlanetIdCount> PlanetButtons{};
    std::array<TImage*, PlanetIdCount> StarCards{};

    // Model state: the curve buffer alone is 400 KB, so it lives on the heap.
    std::unique_ptr<TOrbitModel> OrbitModel;
    TCatalogue PlanetData;
    std::unique_ptr<TDiagram> Diagram;
    QImage ExportPicture;
    QImage ScreenPicture;
    bool CurveOnView = false;
};

} // namespace rvfit
