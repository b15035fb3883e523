// The behaviour core for the page: thin embind bindings that hand out plain values (JS objects,
// strings, numbers, byte views), never C++ objects other than the one core the page owns.
// Pixels go out as RGBA bytes for canvas ImageData, converted here into reusable buffers; a view
// into wasm memory is valid only until the next call (memory may grow), so the page copies it.

#include "analysis_core.h"
#include "form_core.h"
#include "json_writer.h"
#include "layout.h"
#include "orbit_model.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rvfit {

namespace {

using emscripten::val;

// Strings travel through embind's std::string binding, which keeps UTF-8 ("ä", "–") intact;
// val(const char*) would read them as Latin-1.
val Text(std::string_view text) { return val(std::string(text)); }

val Colour(TColor colour)
{
    return val(static_cast<double>(colour));
}

void ToRgba(const TRaster& raster, std::vector<std::uint8_t>& rgba)
{
    const auto pixels = raster.Pixels();
    rgba.resize(pixels.size() * 4);
    std::size_t at = 0;
    for (const TColor pixel : pixels) {
        rgba[at++] = static_cast<std::uint8_t>(RedOf(pixel));
        rgba[at++] = static_cast<std::uint8_t>(GreenOf(pixel));
        rgba[at++] = static_cast<std::uint8_t>(BlueOf(pixel));
        rgba[at++] = 0xff;
    }
}

// A fresh Uint8Array that owns its bytes: safe to keep across calls.
val CopiedBytes(const std::vector<std::uint8_t>& bytes)
{
    return val(emscripten::typed_memory_view(bytes.size(), bytes.data())).call<val>("slice");
}

val PositionsArray(const TScrollBarPositions& at)
{
    val positions = val::array();
    for (const std::int32_t position : {at.Eccentricity, at.Angle, at.Period, at.Mass, at.Offset})
        positions.call<void>("push", position);
    return positions;
}

void WriteRange(TJsonWriter& json, const TScrollBarRange& range)
{
    json.BeginObject()
        .Member("min", range.Min)
        .Member("max", range.Max)
        .Member("start", range.Start)
        .Member("smallChange", range.SmallChange)
        .Member("largeChange", range.LargeChange)
        .EndObject();
}

void WriteEntry(TJsonWriter& json, const TLayoutEntry& entry)
{
    static constexpr std::array<const char*, 11> KindNames = {
        "Form", "GroupBox", "Panel", "Image", "Label", "ScrollBar", "Edit", "Button", "WrapButton", "RadioButton",
        "StringGrid"};
    json.BeginObject()
        .Member("name", entry.Name)
        .Member("kind", KindNames[static_cast<std::size_t>(entry.Kind)])
        .Member("parent", entry.Parent)
        .Member("left", entry.Left)
        .Member("top", entry.Top)
        .Member("width", entry.Width)
        .Member("height", entry.Height)
        .Member("caption", entry.Caption)
        .Member("fontSize", entry.FontSize)
        .Member("bold", entry.Bold)
        .Member("textColour", entry.TextColour)
        .Member("background", entry.Background)
        .Member("accessibleName", entry.AccessibleName)
        .Member("description", entry.Description)
        .Member("visible", entry.Visible)
        .Member("enabled", entry.Enabled)
        .EndObject();
}

void WriteNames(TJsonWriter& json, std::string_view key, std::span<const char* const> names)
{
    json.Key(key).BeginArray();
    for (const char* name : names)
        json.String(name);
    json.EndArray();
}

void WriteSize(TJsonWriter& json, std::string_view key, int width, int height)
{
    json.Key(key).BeginObject().Member("width", width).Member("height", height).EndObject();
}

// The analysis view's picture sizes, timings and fixed names.
void WriteAnalysisLayout(TJsonWriter& json)
{
    json.Key("analysis").BeginObject().Member("title", AnalysisTitle);
    WriteSize(json, "residuals", ResidualPictureWidth, ResidualPictureHeight);
    WriteSize(json, "shares", SharePictureWidth, SharePictureHeight);
    WriteSize(json, "valley", ValleyPictureWidth, ValleyPictureHeight);
    WriteSize(json, "orbit", OrbitPictureSize, OrbitPictureSize);
    WriteSize(json, "mass", MassPictureWidth, MassPictureHeight);
    json.Member("quietMilliseconds", ValleyQuietMilliseconds)
        .Member("sliceMilliseconds", ValleySliceMilliseconds)
        .Member("tickMilliseconds", CursorTickMilliseconds)
        .Member("residualName", ResidualPictureName)
        .Member("shareName", SharePictureName)
        .Member("orbitName", OrbitPictureName)
        .Member("massName", MassPictureName)
        .Member("saveCaption", SaveCaption)
        .Member("saveDescription", SaveDescription);
    json.Key("valleyNames").BeginArray();
    for (const TParameter parameter : AllParameters)
        json.String(ValleyPictureName(parameter));
    json.EndArray().EndObject();
}

// The scroll bar (1..5) that sets `parameter`.
int ScrollBarOf(TParameter parameter)
{
    TScrollBarPositions positions;
    const std::int32_t* field = &PositionOf(positions, parameter);
    const std::array<const std::int32_t*, 5> bars = {&positions.Eccentricity, &positions.Angle, &positions.Period,
                                                     &positions.Mass, &positions.Offset};
    return static_cast<int>(std::find(bars.begin(), bars.end(), field) - bars.begin()) + 1;
}

std::optional<TParameter> ParameterAt(int index)
{
    if (index < 0 || index >= ParameterCount)
        return std::nullopt;
    return AllParameters[static_cast<std::size_t>(index)];
}

// {bar, position} for the page's scroll-bar path, or null.
val ScrollBarMove(std::optional<TParameter> parameter, std::optional<std::int32_t> position)
{
    if (!parameter || !position)
        return val::null();
    val move = val::object();
    move.set("bar", ScrollBarOf(*parameter));
    move.set("position", *position);
    return move;
}

// The layout table, the tab order, the radio buttons by planet, the star cards by picture
// number and the scroll bars' ranges: everything the page needs to build its controls, as JSON.
std::string LayoutJson()
{
    TJsonWriter json;
    json.BeginObject().Key("messages").BeginObject();
    for (const TViewMessage& message : ViewMessages())
        json.Member(message.Key, message.Text);
    json.EndObject().Member("width", LayoutWidth).Member("height", LayoutHeight);
    json.Key("controls").BeginArray();
    for (const TLayoutEntry& entry : FormLayout())
        WriteEntry(json, entry);
    json.EndArray();
    WriteNames(json, "tabOrder", TabOrder());
    WriteNames(json, "planetRadioButtons", PlanetRadioButtons());
    json.Key("starCards").BeginObject();
    for (int number = 0; number < 15; ++number)
        if (const char* name = StarCardControl(number))
            json.Member(std::to_string(number), name);
    json.EndObject().Key("scrollBarRanges").BeginArray();
    for (const TScrollBarRange& range : {EccentricityRange, AngleRange, PeriodRange, MassRange, OffsetRange})
        WriteRange(json, range);
    json.EndArray().Key("gridColumnWidths").BeginArray();
    for (const int width : GridColumnWidths)
        json.Number(width);
    json.EndArray()
        .Member("gridRowHeight", GridRowHeight)
        .Member("diagramWidth", DiagramWidth)
        .Member("diagramHeight", DiagramHeight)
        .Member("screenWidth", ScreenCaptureWidth)
        .Member("screenHeight", ScreenCaptureHeight);
    WriteAnalysisLayout(json);
    json.EndObject();
    return json.Text();
}

class TWebCore {
public:
    TWebCore() { Core.FormCreate(); }

    void ScrollBarChange(int bar, int position)
    {
        using Handler = void (TFormCore::*)(std::int32_t);
        static constexpr std::array<Handler, 5> Handlers = {
            &TFormCore::ScrollBar1Change, &TFormCore::ScrollBar2Change, &TFormCore::ScrollBar3Change,
            &TFormCore::ScrollBar4Change, &TFormCore::ScrollBar5Change};
        if (bar >= 1 && bar <= 5)
            (Core.*Handlers[static_cast<std::size_t>(bar - 1)])(position);
    }

    // Runs the handler of the control `name` ("Button1", "RadioButton7", ...); false for a name
    // without a plain click handler (Button3 and Button4 have their own calls).
    bool Click(const std::string& name)
    {
        using Handler = void (TFormCore::*)();
        struct TEntry {
            std::string_view Name;
            Handler Run;
        };
        static constexpr std::array<TEntry, 26> Handlers = {{
            {"Button1", &TFormCore::Button1Click},       {"Button2", &TFormCore::Button2Click},
            {"Button5", &TFormCore::Button5Click},       {"Button6", &TFormCore::Button6Click},
            {"Button7", &TFormCore::Button7Click},       {"Button8", &TFormCore::Button8Click},
            {"Button9", &TFormCore::Button9Click},       {"Button10", &TFormCore::Button10Click},
            {"Button11", &TFormCore::Button11Click},     {"Button12", &TFormCore::Button12Click},
            {"Button13", &TFormCore::Button13Click},     {"Button14", &TFormCore::Button14Click},
            {"Button15", &TFormCore::Button15Click},
            {"RadioButton1", &TFormCore::RadioButton1Click},   {"RadioButton2", &TFormCore::RadioButton2Click},
            {"RadioButton3", &TFormCore::RadioButton3Click},   {"RadioButton4", &TFormCore::RadioButton4Click},
            {"RadioButton5", &TFormCore::RadioButton5Click},   {"RadioButton6", &TFormCore::RadioButton6Click},
            {"RadioButton7", &TFormCore::RadioButton7Click},   {"RadioButton8", &TFormCore::RadioButton8Click},
            {"RadioButton9", &TFormCore::RadioButton9Click},   {"RadioButton10", &TFormCore::RadioButton10Click},
            {"RadioButton11", &TFormCore::RadioButton11Click}, {"RadioButton12", &TFormCore::RadioButton12Click},
            {"RadioButton15", &TFormCore::RadioButton15Click},
        }};
        for (const TEntry& entry : Handlers)
            if (entry.Name == name) {
                (Core.*entry.Run)();
                return true;
            }
        return false;
    }

    void CheckPlanet(int planet)
    {
        if (planet >= 0 && planet < PlanetIdCount)
            Core.CheckPlanet(static_cast<TPlanetId>(planet));
    }

    val State() const
    {
        const TFormState& form = Core.State();
        val state = val::object();
        state.set("panel1Visible", form.Panel1Visible);
        state.set("panel2Visible", form.Panel2Visible);
        state.set("panel3Visible", form.Panel3Visible);
        state.set("positions", PositionsArray(form.Positions));
        val valueTexts = val::array();
        for (int bar = 1; bar <= 5; ++bar)
            valueTexts.call<void>("push", Text(SliderValueText(form, bar)));
        state.set("valueTexts", valueTexts);
        state.set("checked", static_cast<int>(form.Checked));
        state.set("label4", Text(form.Label4));
        state.set("label4Colour", Colour(form.Label4Colour));
        state.set("massName", Text(form.MassName));
        state.set("label9", Text(form.Label9));
        const std::array<const std::string*, 8> edits = {&form.Edit1, &form.Edit2, &form.Edit3, &form.Edit4,
                                                         &form.Edit5, &form.Edit6, &form.Edit7, &form.Edit8};
        val editTexts = val::object();
        for (std::size_t index = 0; index < edits.size(); ++index)
            editTexts.set("Edit" + std::to_string(index + 1), Text(*edits[index]));
        state.set("edits", editTexts);
        state.set("button6Visible", form.Button6Visible);
        state.set("button6Enabled", form.Button6Enabled);
        state.set("button10Visible", form.Button10Visible);
        state.set("button7Enabled", form.Button7Enabled);
        val cards = val::array();
        for (const bool visible : form.StarCardVisible)
            cards.call<void>("push", visible);
        state.set("starCardVisible", cards);
        state.set("curveOnView", form.CurveOnView);
        state.set("ended", form.Ended);
        state.set("analysisVisible", form.AnalysisVisible);
        state.set("timeCursorColumn", form.TimeCursorColumn);
        state.set("focusTarget", Text(form.FocusTarget));
        state.set("focusRequests", static_cast<double>(form.FocusRequests));
        state.set("pictureRevision", static_cast<double>(Core.PictureRevision()));
        state.set("tableRevision", static_cast<double>(Core.Table().Revision()));
        return state;
    }

    // The cells of rows 0..RowCount-1, row by row, and where the table is scrolled to.
    val Table() const
    {
        const TTableState& table = Core.Table();
        val rows = val::array();
        for (int row = 0; row < table.RowCount(); ++row) {
            val cells = val::array();
            for (int column = 0; column < TTableState::ColumnCount; ++column)
                cells.call<void>("push", Text(table.Cell(column, row)));
            rows.call<void>("push", cells);
        }
        val result = val::object();
        result.set("revision", static_cast<double>(table.Revision()));
        result.set("rowCount", table.RowCount());
        result.set("topRow", table.TopRow());
        result.set("rows", rows);
        return result;
    }

    // The diagram as on view (DiagramWidth x DiagramHeight) and the information card, as RGBA.
    val DiagramRgba() { return RgbaView(Core.DiagramOnView(), DiagramBytes); }
    val CardRgba() { return RgbaView(Core.InformationCard(), CardBytes); }

    // A buffer of width x height RGBA pixels for the page to fill with what only it can paint
    // (the data panel, the captured screen): a view, valid until the next call.
    val PixelBuffer(int width, int height)
    {
        Width = std::max(width, 1);
        Height = std::max(height, 1);
        Incoming.assign(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) * 4, 0);
        return val(emscripten::typed_memory_view(Incoming.size(), Incoming.data()));
    }

    // "Diagramm": the export as PNG bytes. While the data panel is open, the page passes its
    // pixels through PixelBuffer (DiagramWidth x DiagramHeight) first and `withPanel` is true.
    val Button3Click(bool withPanel)
    {
        const TRaster panel = IncomingRaster();
        Png = EncodePng(Core.Button3Click(withPanel ? &panel : nullptr));
        return CopiedBytes(Png);
    }

    // "Oberfäche": the captured area from PixelBuffer through the core's Button4Click, as PNG.
    val Button4Click()
    {
        Png = EncodePng(Core.Button4Click(IncomingRaster()));
        return CopiedBytes(Png);
    }

    // --- "Auswertung" ---------------------------------------------------------------------

    // After every handler while the view is open; true when its pictures or texts changed.
    bool Follow()
    {
        const std::uint64_t before = Analysis().Revision();
        Analysis().Follow(Core);
        return Analysis().Revision() != before;
    }

    void SetTimeCursor(int column) { Core.SetTimeCursor(column); }
    void SetCursorColumn(int column) { Analysis().SetCursorColumn(column); }
    int CursorColumn() const { return Analysis().CursorColumn(); }
    void PlayButtonClick() { Analysis().PlayButtonClick(); }
    void Tick() { Analysis().Tick(); }
    bool StepValleys(int points) { return Analysis().StepValleys(points); }
    bool ValleysPending() const { return Analysis().ValleysPending(); }
    double Revision() const { return static_cast<double>(Analysis().Revision()); }
    std::string FileStem() const { return Analysis().FileStem(); }

    // Where a click at column x of valley `index` (0..4) puts which scroll bar: {bar, position} or null.
    val ValleyClick(int index, int x) const
    {
        const auto parameter = ParameterAt(index);
        return ScrollBarMove(parameter, parameter ? Analysis().ValleyClick(*parameter, x) : std::nullopt);
    }

    val ValleyFloor(int index) const
    {
        const auto parameter = ParameterAt(index);
        return ScrollBarMove(parameter, parameter ? Analysis().ValleyFloor(*parameter) : std::nullopt);
    }

    // Every text the view shows or gives to screen readers, and its play state.
    val AnalysisTexts() const
    {
        val texts = val::object();
        texts.set("revision", Revision());
        texts.set("largestShares", Text(Analysis().LargestSharesText()));
        texts.set("valleySentence", Text(Analysis().ValleySentence()));
        texts.set("massSentence", Text(Analysis().MassText()));
        texts.set("playCaption", Text(Analysis().PlayCaption()));
        texts.set("playing", Analysis().Playing());
        texts.set("cursorColumn", Analysis().CursorColumn());
        texts.set("valleysPending", Analysis().ValleysPending());
        texts.set("residualDescription", Text(Analysis().ResidualDescription()));
        texts.set("shareDescription", Text(Analysis().ShareDescription()));
        texts.set("orbitDescription", Text(Analysis().OrbitDescription()));
        texts.set("massDescription", Text(Analysis().MassDescription()));
        val valleys = val::array();
        for (const TParameter parameter : AllParameters)
            valleys.call<void>("push", Text(Analysis().ValleyDescription(parameter)));
        texts.set("valleyDescriptions", valleys);
        return texts;
    }

    val ResidualRgba() { return RgbaView(Analysis().ResidualPicture(), AnalysisBytes); }
    val ShareRgba() { return RgbaView(Analysis().SharePicture(), AnalysisBytes); }
    val OrbitRgba() { return RgbaView(Analysis().OrbitPicture(), AnalysisBytes); }
    val MassRgba() { return RgbaView(Analysis().MassPicture(), AnalysisBytes); }
    val ValleyRgba(int index)
    {
        const auto parameter = ParameterAt(index);
        return RgbaView(Analysis().ValleyPicture(parameter.value_or(TParameter::Period)), AnalysisBytes);
    }

    // The table for spreadsheets (UTF-8 with BOM, ';'), an owned copy.
    val Csv() const { return CopiedBytes(Analysis().Csv()); }

private:
    TRaster IncomingRaster() const
    {
        TRaster raster(Width, Height);
        std::size_t at = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x, at += 4)
                raster.SetPixel(x, y, Rgb(Incoming[at], Incoming[at + 1], Incoming[at + 2]));
        return raster;
    }

    static val RgbaView(const TRaster& raster, std::vector<std::uint8_t>& bytes)
    {
        ToRgba(raster, bytes);
        return val(emscripten::typed_memory_view(bytes.size(), bytes.data()));
    }

    // Made when the page first asks for it: most lessons never open "Auswertung", and its
    // pictures and scratch model would otherwise lengthen every page's start.
    TAnalysisCore& Analysis() const
    {
        if (!AnalysisCore)
            AnalysisCore = std::make_unique<TAnalysisCore>(",");
        return *AnalysisCore;
    }

    TFormCore Core{","};
    mutable std::unique_ptr<TAnalysisCore> AnalysisCore;
    std::vector<std::uint8_t> AnalysisBytes; // one buffer: the page copies each picture at once
    std::vector<std::uint8_t> DiagramBytes;
    std::vector<std::uint8_t> CardBytes;
    std::vector<std::uint8_t> Incoming = std::vector<std::uint8_t>(4, 0);
    int Width = 1;
    int Height = 1;
    std::vector<std::uint8_t> Png;
};

} // namespace

} // namespace rvfit

EMSCRIPTEN_BINDINGS(rvfit_core)
{
    using namespace rvfit;
    emscripten::function("layoutJson", &LayoutJson);
    emscripten::class_<TWebCore>("FormCore")
        .constructor<>()
        .function("scrollBarChange", &TWebCore::ScrollBarChange)
        .function("click", &TWebCore::Click)
        .function("checkPlanet", &TWebCore::CheckPlanet)
        .function("state", &TWebCore::State)
        .function("table", &TWebCore::Table)
        .function("diagramRgba", &TWebCore::DiagramRgba)
        .function("cardRgba", &TWebCore::CardRgba)
        .function("button3Click", &TWebCore::Button3Click)
        .function("pixelBuffer", &TWebCore::PixelBuffer)
        .function("button4Click", &TWebCore::Button4Click)
        .function("follow", &TWebCore::Follow)
        .function("setTimeCursor", &TWebCore::SetTimeCursor)
        .function("setCursorColumn", &TWebCore::SetCursorColumn)
        .function("cursorColumn", &TWebCore::CursorColumn)
        .function("playButtonClick", &TWebCore::PlayButtonClick)
        .function("tick", &TWebCore::Tick)
        .function("stepValleys", &TWebCore::StepValleys)
        .function("valleysPending", &TWebCore::ValleysPending)
        .function("revision", &TWebCore::Revision)
        .function("fileStem", &TWebCore::FileStem)
        .function("valleyClick", &TWebCore::ValleyClick)
        .function("valleyFloor", &TWebCore::ValleyFloor)
        .function("analysisTexts", &TWebCore::AnalysisTexts)
        .function("residualRgba", &TWebCore::ResidualRgba)
        .function("shareRgba", &TWebCore::ShareRgba)
        .function("orbitRgba", &TWebCore::OrbitRgba)
        .function("massRgba", &TWebCore::MassRgba)
        .function("valleyRgba", &TWebCore::ValleyRgba)
        .function("csv", &TWebCore::Csv);
}
