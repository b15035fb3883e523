#pragma once
// The window's behaviour without a window: what every control shows, which screen is on view,
// and the handlers that change it, in the order the program has always run them. The desktop
// window and the web page forward each event here and then draw `State` and the rasters; they
// hold no decision of their own. Pure C++.

#include "catalogue.h"
#include "diagram.h"
#include "measurement_table.h"
#include "orbit_model.h"
#include "parameters.h"
#include "planet_id.h"
#include "raster.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace rvfit {

// Colours of the window that the behaviour chooses (the rest belongs to the views' look).
inline constexpr TColor clCaptionWhite = clWhite;
inline constexpr TColor clCaptionYellow = 0xffffff00;
inline constexpr TColor clCardGrey = 0xff5c5c5c; // the information card

// Where the diagram's title cell stands in the diagram picture (the window's client point
// (349, 16) lies on diagram pixel (341, 8)), and the card's size.
inline constexpr int TitleLeft = 341;
inline constexpr int TitleTop = 8;
inline constexpr int CardWidth = 249;
inline constexpr int CardHeight = 81;
// The diagram export: diagram columns PlotLeft.. as on view, 700 x 500.
inline constexpr int ExportWidth = DiagramWidth - PlotLeft;
inline constexpr int ExportHeight = DiagramHeight;
inline constexpr int ScreenCaptureWidth = 1040;
inline constexpr int ScreenCaptureHeight = 740;
inline constexpr TColor clCursorGreen = 0xff009600; // the analysis view's time cursor

// The measurement table: header row 0 and data rows; column 0 numbers the rows. Cells keep
// their text beyond the row count, as a string grid's do: a selection writes its rows before it
// sets the new count, and the rows then appear filled.
class TTableState final : public TMeasurementTable {
public:
    static constexpr int ColumnCount = 4;
    static constexpr int MaxRows = MaxMeasurements + 1;
    static constexpr int LaidOutRows = 186;

    int RowCount() const override { return Rows; }
    void SetRowCount(int rows);
    void ClearRow(int row) override;
    void SetCell(int column, int row, const std::string& text) override;
    void SetTopRow(int row) override;
    const std::string& Cell(int column, int row) const;
    int TopRow() const { return Top; }
    // Counts every change, so that a view copies the cells only when they changed.
    std::uint64_t Revision() const { return Changes; }

private:
    std::array<std::array<std::string, ColumnCount>, MaxRows> Texts{};
    int Rows = LaidOutRows;
    int Top = 1;
    std::uint64_t Changes = 0;
};

// What the window shows besides the rasters, as plain values. Names follow the controls.
struct TFormState {
    // Screens: the introduction page (Panel3), the data panel (Panel1), the information card
    // (Panel2) inside the planet box.
    bool Panel1Visible = false;
    bool Panel2Visible = false;
    bool Panel3Visible = false;

    TScrollBarPositions Positions;
    TPlanetId Checked = pidNone; // the checked radio button

    std::string Label4 = "Planetenmasse ";
    TColor Label4Colour = clCaptionWhite;
    // The name a screen reader gives the mass bar and its readout, after the caption's unit.
    std::string MassName = "Planetenmasse in Jupitermassen";
    // The caption names its own unit (Earth masses) and lies over the unit label Label13 to its
    // right end, trailing blanks and all, so that no stray end of "(  MJupiter )" shows beside it.
    bool Label4CoversLabel13 = false;
    std::string Label9 = " ";
    std::string Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7;
    std::string Edit8 = "Edit8";

    bool Button6Visible = true;
    bool Button6Enabled = true;
    bool Button10Visible = false;
    bool Button7Enabled = false;
    // Star cards by picture number (2..14; 7 is the introduction page, never a card).
    std::array<bool, 15> StarCardVisible{};

    bool CurveOnView = false;
    // The analysis view "Auswertung" (Button15) and its time cursor on the diagram (a column, or
    // -1 for none).
    bool AnalysisVisible = false;
    int TimeCursorColumn = -1;
    std::uint64_t Recomputes = 0; // recomputes run so far, for views that coalesce and for tests
    TPlanetId CurvePlanet = pidNone; // the checked planet at the latest recompute
    bool Ended = false; // "Ende": the view closes the program

    // A focus move the behaviour asks for: the view moves the focus to `FocusTarget` whenever
    // `FocusRequests` has grown since it last looked.
    std::string FocusTarget;
    std::uint64_t FocusRequests = 0;
};

class TFormCore {
public:
    // `decimalSeparator` is the locale's, used by every number shown. Builds the laid-out state;
    // FormCreate then starts the program.
    explicit TFormCore(std::string decimalSeparator = ",");
    ~TFormCore();
    TFormCore(const TFormCore&) = delete;
    TFormCore& operator=(const TFormCore&) = delete;

    void FormCreate();

    // Parameter changes: the scroll bar now stands at `position` (clamped to its range). A
    // position equal to the current one changes nothing, as a scroll bar fires no change then.
    void ScrollBar1Change(std::int32_t position);
    void ScrollBar2Change(std::int32_t position);
    void ScrollBar3Change(std::int32_t position);
    void ScrollBar4Change(std::int32_t position);
    void ScrollBar5Change(std::int32_t position);

    // Planet selection: the radio button has become checked.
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
    // The handler of the radio button that checks `planet`.
    void CheckPlanet(TPlanetId planet);

    // Withdraws the focus moves asked for since the state held `requests` with `target`: a fit
    // replayed from the pupil's field leaves the focus in the field.
    void WithdrawFocusRequests(std::uint64_t requests, std::string target);

    void Button1Click();  // "Kurve --> aus"
    void Button2Click();  // "Ende"
    // "Diagramm": composes ExportBitmap from what is on view in the diagram area. While the data
    // panel is open, that is the panel, whose pixels only the view has: it passes them as
    // `dataPanel` (740 x 500, the panel's top-left corner at diagram pixel (0, 0)).
    const TRaster& Button3Click(const TRaster* dataPanel = nullptr);
    // The export's picture of the diagram with its curve, whether or not the data panel is open,
    // made apart from ExportBitmap (for "Speichern" in "Auswertung").
    TRaster DiagramWithCurve() const;
    // "Oberfäche": the view reads the screen (a platform matter) into `screen` and the capture
    // keeps its top-left 1040 x 740 pixels; where the screen is smaller, ScreenBitmap keeps what
    // it held there. `at` is where `screen`'s top-left corner lies on the screen.
    const TRaster& Button4Click(const TRaster& screen, int atX = 0, int atY = 0);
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
    void Button15Click(); // "Auswertung": opens or closes the analysis view
    // The analysis view's time cursor, drawn as a line over the diagram while the view is open.
    void SetTimeCursor(int column);

    // What a pupil sees after choosing `planet` and setting the five scroll bars to `positions`
    // on the diagram view: the curve drawn even where no position moved. For tools and tests.
    void ShowFit(TPlanetId planet, const TScrollBarPositions& positions);

    const TFormState& State() const { return Form; }
    const TTableState& Table() const { return Grid; }
    const TOrbitModel& Model() const { return *OrbitModel; }
    const TCatalogue& Catalogue() const { return PlanetData; }
    const TDiagram& Diagram() const { return *Pictures; }
    // The diagram area as on view when no panel covers it: the picture, the curve where it is
    // on view (columns 40..737) and the title cell. The views show exactly this.
    const TRaster& DiagramOnView() const { return OnView; }
    // The information card's picture: the transit planet's three lines, white on the card's grey.
    const TRaster& InformationCard() const { return Card; }
    const TRaster& ExportBitmap() const { return ExportPicture(); }
    const TRaster& ScreenBitmap() const { return ScreenPicture(); }
    // Counts every change of the rasters, so that a view repaints only what changed.
    std::uint64_t PictureRevision() const { return PictureChanges; }

private:
    bool MovePosition(TParameter parameter, std::int32_t value);
    void ChangeParameter(TParameter parameter, std::int32_t position);
    void MoveAllPositions(const TScrollBarPositions& positions);
    void RecomputeAndDraw();
    void DrawCurve();
    void HideCurve();
    void ComposeOnView();
    void DrawTitle();
    void SelectTransitPlanet(TPlanetId planet);
    void SelectEarthLikePlanet(TPlanetId planet);
    void SelectNoData();
    void StorePlanetValues(TPlanetId planet);
    void ShowDataset(TPlanetId planet);
    void WriteTransitLines(TPlanetId planet);
    void ShowStarCard(TPlanetId planet);
    // The mass caption in Jupiter masses, or for an Earth-like planet m·sin(i) in Earth masses.
    void SetMassCaption(bool earthMasses);
    void CloseDataPanel();
    void RequestFocus(const char* control);

    TFormState Form;
    TTableState Grid;
    // The curve buffer alone is 400 KB and the rasters 1.5 MB each, so they live on the heap.
    std::unique_ptr<TOrbitModel> OrbitModel;
    TCatalogue PlanetData;
    std::unique_ptr<TDiagram> Pictures;
    TRaster OnView;
    TRaster Title;
    int TitleWidth = 0;
    TRaster Card;
    // The two exports are made at their first use: most lessons never copy a picture, and their
    // 4.5 MB of pixels would otherwise lengthen every start, most of all in the browser.
    TRaster& ExportPicture() const;
    TRaster& ScreenPicture() const;
    mutable std::optional<TRaster> Export;
    mutable std::optional<TRaster> Screen;
    std::uint64_t PictureChanges = 0;
};

} // namespace rvfit
