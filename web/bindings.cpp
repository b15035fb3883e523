// The behaviour core for the page: thin embind bindings that hand out plain values (JS objects,
// strings, numbers, byte views), never C++ objects other than the one core the page owns.
// Pixels go out as RGBA bytes for canvas ImageData, converted here into reusable buffers; a view
// into wasm memory is valid only until the next call (memory may grow), so the page copies it.

#include "analysis_layout.h"
#include "handlers.h"
#include "json_writer.h"
#include "layout.h"
#include "outside_file.h"
#include "picture_texts_json.h"
#include "program_core.h"
#include "star_card_files.h"
#include "state_fields.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rvfit {

namespace {

using emscripten::val;

// Strings travel through embind's std::string binding, which keeps UTF-8 ("ä", "–") intact;
// val(const char*) would read them as Latin-1.
val Text(std::string_view text) { return val(std::string(text)); }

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

void WriteScrollBar(TJsonWriter& json, const TScrollBarControl& bar)
{
    const TScrollBarRange& range = ParameterRange(bar.Parameter);
    json.BeginObject()
        .Member("name", bar.Control)
        .Member("min", range.Min)
        .Member("max", range.Max)
        .Member("start", range.Start)
        .Member("smallChange", range.SmallChange)
        .Member("largeChange", range.LargeChange)
        .EndObject();
}

void WriteEntry(TJsonWriter& json, const TLayoutEntry& entry)
{
    json.BeginObject();
    VisitLayoutFields(entry, [&json](const char* key, auto value) { json.Member(key, value); });
    json.EndObject();
}

void WriteNames(TJsonWriter& json, std::string_view key, std::span<const char* const> names)
{
    json.Key(key).BeginArray();
    for (const char* name : names)
        json.String(name);
    json.EndArray();
}

// The analysis view's parts, with their places, names, descriptions and inputs, its size, and
// every kind of part, so that the page checks it can make each one.
void WriteAnalysisLayout(TJsonWriter& json, const TAnalysisLayout& layout)
{
    json.Key("analysis").BeginObject().Member("title", AnalysisTitle).Member("button", AnalysisButton);
    json.Member("width", layout.Width).Member("height", layout.Height);
    json.Key("kinds").BeginArray();
    for (const TAnalysisPartKind kind : AnalysisPartKinds)
        json.String(AnalysisPartKindName(kind));
    json.EndArray().Key("parts").BeginArray();
    for (const TAnalysisEntry& entry : layout.Entries)
        json.BeginObject()
            .Member("name", entry.Name)
            .Member("kind", AnalysisPartKindName(entry.Kind))
            .Member("left", entry.Left)
            .Member("top", entry.Top)
            .Member("width", entry.Width)
            .Member("height", entry.Height)
            .Member("fontSize", entry.FontSize)
            .Member("bold", entry.Bold)
            .Member("caption", entry.Caption)
            .Member("accessibleName", entry.AccessibleName)
            .Member("description", entry.Description)
            .Member("keys", KeyShortcuts(entry))
            .Member("pointer", entry.Pointer != TAnalysisAction::None)
            .Member("drags", entry.Drags)
            .Member("clicks", entry.Click != TAnalysisAction::None)
            .Member("textKey", entry.TextKey)
            .Member("maxCharacters", static_cast<std::int64_t>(entry.MaxCharacters))
            .Member("status", entry.Status)
            .Member("page", static_cast<int>(entry.Page))
            .EndObject();
    json.EndArray().EndObject();
}

// The layout table, the tab order, the radio buttons by planet, the star cards by picture
// number, the scroll bars with their ranges, the flags the state sets on controls, what a drop of
// files opens and the analysis view's parts: everything the page needs to build its controls, as
// JSON.
std::string LayoutJson(const TProgramCore& program)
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
    json.Key("starCards").BeginArray();
    for (const TStarCardFile& card : StarCardFiles)
        json.BeginObject().Member("number", card.Number).Member("control", StarCardControl(card.Number)).EndObject();
    json.EndArray().Key("scrollBars").BeginArray();
    for (const TScrollBarControl& bar : ScrollBarControls())
        WriteScrollBar(json, bar);
    json.EndArray().Key("controlFlags").BeginArray();
    for (const TControlFlag& flag : ControlFlags())
        json.BeginObject()
            .Member("key", flag.Key)
            .Member("control", flag.Control)
            .Member("as", flag.As == TShownAs::Visible ? "visible" : "enabled")
            .EndObject();
    json.EndArray().Key("focusPage").BeginObject();
    json.Member("page", FocusPage.Page).Member("control", FocusPage.Control).EndObject();
    json.Key("gridColumnWidths").BeginArray();
    for (const int width : GridColumnWidths)
        json.Number(width);
    json.EndArray()
        .Member("gridRowHeight", GridRowHeight)
        .Member("diagramWidth", DiagramWidth)
        .Member("diagramHeight", DiagramHeight)
        .Member("screenWidth", ScreenCaptureWidth)
        .Member("screenHeight", ScreenCaptureHeight);
    if (const auto drops = program.Drops()) {
        json.Member("openedFileLimit", static_cast<std::int64_t>(drops->SizeLimit));
        json.Key("openedFilePatterns").BeginArray();
        for (const std::string& pattern : drops->Patterns)
            json.String(pattern);
        json.EndArray();
    }
    WriteAnalysisLayout(json, program.Layout());
    json.EndObject();
    return json.Text();
}

// The standard layout, for tests that compare the page with it.
std::string StandardLayoutJson()
{
    const TProgramCore program;
    return LayoutJson(program);
}

// The page's local time, read from the browser's clock.
TLocalTime PageLocalTime()
{
    const val now = val::global("Date").new_();
    return {now.call<int>("getFullYear"), now.call<int>("getMonth") + 1, now.call<int>("getDate"),
            now.call<int>("getHours"), now.call<int>("getMinutes")};
}

val Strings(const std::vector<std::string>& texts)
{
    val list = val::array();
    for (const std::string& text : texts)
        list.call<void>("push", Text(text));
    return list;
}

// A request as a plain object: { kind, ... } with the kinds "saveFiles", "copyText", "pickFiles",
// "capturePicture", "copyPicture".
val RequestObject(const TSaveFilesRequest& request)
{
    val files = val::array();
    for (const TSavedFile& file : request.Files) {
        val entry = val::object();
        entry.set("name", Text(file.Name));
        entry.set("bytes", CopiedBytes(file.Bytes));
        files.call<void>("push", entry);
    }
    val object = val::object();
    object.set("kind", "saveFiles");
    object.set("id", static_cast<double>(request.Id));
    object.set("files", files);
    object.set("title", Text(request.Title));
    object.set("fileType", Text(request.FileType));
    object.set("patterns", Strings(request.Patterns));
    object.set("mimeType", Text(request.MimeType));
    return object;
}

val RequestObject(const TCopyTextRequest& request)
{
    val object = val::object();
    object.set("kind", "copyText");
    object.set("id", static_cast<double>(request.Id));
    object.set("text", Text(request.Text));
    object.set("selectPart", Text(request.SelectPart));
    return object;
}

val RequestObject(const TPickFilesRequest& request)
{
    val object = val::object();
    object.set("kind", "pickFiles");
    object.set("id", static_cast<double>(request.Id));
    object.set("title", Text(request.Title));
    object.set("fileType", Text(request.FileType));
    object.set("patterns", Strings(request.Patterns));
    object.set("accept", Text(request.Accept));
    object.set("sizeLimit", static_cast<double>(request.SizeLimit));
    return object;
}

val RequestObject(const TCapturePictureRequest& request)
{
    val object = val::object();
    object.set("kind", "capturePicture");
    object.set("id", static_cast<double>(request.Id));
    object.set("part", Text(request.Part));
    object.set("wholeScreen", request.WholeScreen);
    return object;
}

// The picture as PNG bytes, as the clipboard and a download take it.
val RequestObject(const TCopyPictureRequest& request)
{
    val object = val::object();
    object.set("kind", "copyPicture");
    object.set("id", static_cast<double>(request.Id));
    object.set("bytes", CopiedBytes(EncodePng(request.Picture)));
    object.set("fileName", Text(request.FileName));
    object.set("copiedText", Text(request.CopiedText));
    object.set("refusedText", Text(request.RefusedText));
    object.set("downloadedText", Text(request.DownloadedText));
    return object;
}

class TWebCore {
public:
    TWebCore()
    {
        Program.SetLocalClock(PageLocalTime);
        Program.Run(&TFormCore::FormCreate);
    }

    // Scroll bar `bar` (1..5, the order of ScrollBarControls) now stands at `position`.
    void ScrollBarChange(int bar, int position)
    {
        const auto bars = ScrollBarControls();
        if (bar >= 1 && bar <= static_cast<int>(bars.size()))
            Program.ScrollBarChange(bars[static_cast<std::size_t>(bar - 1)], position);
    }

    // The page's layout, as LayoutJson gives it.
    std::string LayoutJson() const { return rvfit::LayoutJson(Program); }

    // Runs the click handler of the control `name`; false for a name without one.
    bool Click(const std::string& name) { return Program.Click(name); }

    void CheckPlanet(int planet)
    {
        if (planet >= 0 && planet < PlanetIdCount)
            Program.CheckPlanet(static_cast<TPlanetId>(planet));
    }

    // The program core's time: `now` in milliseconds on the page's clock; returns { at, atFrame }:
    // when to call again on that clock (Infinity: not before the next event), and whether that is
    // the display's next frame.
    val Step(double now)
    {
        const TStepWish wish = Program.Step(now);
        val result = val::object();
        result.set("at", wish.At);
        result.set("atFrame", wish.AtFrame);
        return result;
    }

    val State() const
    {
        const TFormState& form = Program.State();
        val state = val::object();
        for (const TControlFlag& flag : ControlFlags())
            state.set(flag.Key, form.*flag.Member);
        for (const TFlagField& flag : FlagFields())
            state.set(flag.Key, form.*flag.Member);
        for (const TTextField& field : TextFields())
            state.set(field.Key, Text(form.*field.Member));
        for (const TNumberField& field : NumberFields())
            state.set(field.Key, field.Read(form));
        for (const TAnalysisField& field : AnalysisFields())
            if (field.WhileClosed || Program.AnalysisOpen())
                state.set(field.Key, field.Read(Program));
        val edits = val::object();
        for (const TTextField& field : ReadoutFields())
            edits.set(field.Key, Text(form.*field.Member));
        state.set("edits", edits);
        val positions = val::array();
        val valueTexts = val::array();
        for (const TScrollBarControl& bar : ScrollBarControls()) {
            positions.call<void>("push", PositionOf(form.Positions, bar.Parameter));
            valueTexts.call<void>("push", Text(SliderValueText(form, bar)));
        }
        state.set("positions", positions);
        state.set("valueTexts", valueTexts);
        val cards = val::array();
        for (const bool visible : form.StarCardVisible)
            cards.call<void>("push", visible);
        state.set("starCardVisible", cards);
        state.set("pictureRevision", static_cast<double>(Program.MainWindowCore().PictureRevision()));
        state.set("tableRevision", static_cast<double>(Program.MainWindowCore().Table().Revision()));
        return state;
    }

    // The cells of rows 0..RowCount-1, row by row, and where the table is scrolled to.
    val Table() const
    {
        const TTableState& table = Program.MainWindowCore().Table();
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
    val DiagramRgba() { return RgbaView(Program.MainWindowCore().DiagramOnView(), DiagramBytes); }
    val CardRgba() { return RgbaView(Program.MainWindowCore().InformationCard(), CardBytes); }

    // A buffer of width x height RGBA pixels for the page to fill with what only it can paint
    // (a capture request's part): a view, valid until the next call.
    val PixelBuffer(int width, int height)
    {
        Width = std::max(width, 1);
        Height = std::max(height, 1);
        Incoming.assign(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) * 4, 0);
        return val(emscripten::typed_memory_view(Incoming.size(), Incoming.data()));
    }

    // The pixels of the capture request `request`, filled into PixelBuffer first, their top-left
    // corner at (atX, atY).
    void BufferCaptured(double request, int atX, int atY)
    {
        const TRaster picture = IncomingRaster();
        Program.PictureCaptured(static_cast<std::uint64_t>(request), &picture, atX, atY);
    }

    // --- "Auswertung" ---------------------------------------------------------------------

    // The inputs of the analysis parts, by part name: what each does, the layout says.
    bool AnalysisKey(const std::string& part, const std::string& key) { return Program.AnalysisKey(part, key); }
    void AnalysisPointer(const std::string& part, int x, bool dragged) { Program.AnalysisPointer(part, x, dragged); }
    void AnalysisClick(const std::string& part) { Program.AnalysisClick(part); }
    void AnalysisFieldText(const std::string& part, const std::string& text) { Program.AnalysisFieldText(part, text); }

    // What the core asks of the page, as plain objects (RequestObject), each once; the page takes
    // them after every event and step. It answers a save with the name it downloaded ("": none),
    // a copy the clipboard refused, and a capture with its pixels (BufferCaptured).
    val TakeViewRequests()
    {
        val requests = val::array();
        for (const TViewRequest& request : Program.TakeViewRequests()) {
            if (const auto* pick = std::get_if<TPickFilesRequest>(&request))
                LastPick = *pick;
            requests.call<void>("push", std::visit([](const auto& asked) { return RequestObject(asked); }, request));
        }
        return requests;
    }
    void FilesSaved(double request, const std::string& savedName)
    {
        Program.FilesSaved(static_cast<std::uint64_t>(request), savedName);
    }
    void CopyRefused(double request) { Program.CopyRefused(static_cast<std::uint64_t>(request)); }

    // The page's address, at start and whenever a link is pasted into it (its fragment opened:
    // { ok, message }), and the fragment the address should now carry ("" for none).
    void SetPageAddress(const std::string& address) { Program.SetPageAddress(address); }
    // The page's address at start or after a link was pasted into it: opened, and from then on
    // only a change of what it stands for is published over it.
    val OpenAddress(const std::string& fragment) { return OpenResult(Program.OpenAddress(fragment)); }
    void PublishAddress() { Program.PublishAddress(); }
    std::string AddressToPublish() { return Program.AddressToPublish(); }

    // Files picked or dropped, one at a time, so that only one file's bytes are ever in memory:
    // { request, name, size, bytes, folder }, `request` the pick request's id (none or 0: dropped),
    // the name as shown, never a path; `bytes` (at most the limit + 1 of them) null where the file
    // is over the limit or the browser could not read it; `folder` true for a dropped folder
    // without matching files in it. Each is read at once as the request says; openAddedFiles opens
    // those added so far and starts anew.
    void AddOpenedFile(val file)
    {
        const val id = file["request"];
        AddedFor = id.isUndefined() || id.isNull() ? 0 : static_cast<std::uint64_t>(id.as<double>());
        const auto request = AddedFor != 0 && LastPick && LastPick->Id == AddedFor ? LastPick : Program.Drops();
        if (!request)
            return;
        const std::string name = file["name"].as<std::string>();
        const val bytes = file["bytes"];
        if (file["folder"].as<bool>())
            Added.push_back(request->Read(name, TFileProblem::Folder, {}));
        else if (file["size"].as<double>() > static_cast<double>(request->SizeLimit))
            Added.push_back(request->Read(name, TFileProblem::TooLarge, {}));
        else if (bytes.isNull() || bytes.isUndefined())
            Added.push_back(request->Read(name, TFileProblem::Unreadable, {}));
        else
            Added.push_back(request->Read(name, TFileProblem::None,
                                          emscripten::convertJSArrayToNumberVector<std::uint8_t>(bytes)));
    }
    void OpenAddedFiles()
    {
        Program.FilesPicked(AddedFor, Added);
        Added.clear();
    }

    // Where the view goes in a window of `width` x `height` CSS pixels.
    val AnalysisPlacement(int width, int height) const
    {
        const TAnalysisPlacement placement = ChooseAnalysisPlacement(width, height);
        val result = val::object();
        result.set("beside", placement.Place == TAnalysisPlace::Beside);
        result.set("left", placement.Left);
        result.set("top", placement.Top);
        result.set("width", placement.ExtentWidth);
        result.set("height", placement.ExtentHeight);
        return result;
    }

    // The view's state, every text it shows by its part's text key, and what its pictures say to
    // screen readers (with `shownOnly`, those of the shown page's parts alone: a page not on screen
    // costs nothing).
    val AnalysisTexts(bool shownOnly) const
    {
        val texts = val::object();
        for (const TAnalysisField& field : AnalysisFields())
            texts.set(field.Key, field.Read(Program));
        val descriptions = val::object();
        for (const TAnalysisEntry& entry : Program.Layout().Entries) {
            if (shownOnly && !Program.AnalysisPartShown(entry))
                continue;
            if (!entry.TextKey.empty())
                texts.set(entry.TextKey, Text(Program.AnalysisText(entry)));
            if (entry.Describe != nullptr)
                descriptions.set(entry.Name, Text(Program.AnalysisDescription(entry.Name)));
        }
        texts.set("descriptions", descriptions);
        return texts;
    }

    // The picture of the analysis part `name` ("ResidualImage", "ValleyImage2", ...), or null.
    val AnalysisRgba(const std::string& name)
    {
        const TRaster* picture = Program.AnalysisPicture(name);
        return picture == nullptr ? val::null() : RgbaView(*picture, AnalysisBytes);
    }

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

    static val OpenResult(const TOpenResult& opened)
    {
        val result = val::object();
        result.set("ok", opened.Ok);
        result.set("message", Text(opened.Message));
        return result;
    }

    static val RgbaView(const TRaster& raster, std::vector<std::uint8_t>& bytes)
    {
        ToRgba(raster, bytes);
        return val(emscripten::typed_memory_view(bytes.size(), bytes.data()));
    }

    TProgramCore Program{","};
    std::vector<std::uint8_t> AnalysisBytes; // one buffer: the page copies each picture at once
    std::vector<std::uint8_t> DiagramBytes;
    std::vector<std::uint8_t> CardBytes;
    std::vector<std::uint8_t> Incoming = std::vector<std::uint8_t>(4, 0);
    int Width = 1;
    int Height = 1;
    std::vector<TOpenedFile> Added; // read by addOpenedFile, until openAddedFiles
    std::uint64_t AddedFor = 0;
    std::optional<TPickFilesRequest> LastPick; // the last pick asked for, whose files it reads
};

} // namespace

} // namespace rvfit

// The page's whole interface to the core, declared here alone: web/src/core.js hands every method
// of "ProgramCore" to the page as it is and adds only the conveniences that copy pixels.
EMSCRIPTEN_BINDINGS(rvfit_core)
{
    using namespace rvfit;
    emscripten::function("layoutJson", &StandardLayoutJson);
    emscripten::function("pictureTextsJson", &PictureTextsJson);
    emscripten::class_<TWebCore>("ProgramCore")
        .constructor<>()
        .function("scrollBarChange", &TWebCore::ScrollBarChange)
        .function("click", &TWebCore::Click)
        .function("checkPlanet", &TWebCore::CheckPlanet)
        .function("step", &TWebCore::Step)
        .function("state", &TWebCore::State)
        .function("table", &TWebCore::Table)
        .function("diagramRgba", &TWebCore::DiagramRgba)
        .function("cardRgba", &TWebCore::CardRgba)
        .function("pixelBuffer", &TWebCore::PixelBuffer)
        .function("bufferCaptured", &TWebCore::BufferCaptured)
        .function("analysisKey", &TWebCore::AnalysisKey)
        .function("analysisPointer", &TWebCore::AnalysisPointer)
        .function("analysisClick", &TWebCore::AnalysisClick)
        .function("analysisFieldText", &TWebCore::AnalysisFieldText)
        .function("takeViewRequests", &TWebCore::TakeViewRequests)
        .function("filesSaved", &TWebCore::FilesSaved)
        .function("copyRefused", &TWebCore::CopyRefused)
        .function("setPageAddress", &TWebCore::SetPageAddress)
        .function("layoutJson", &TWebCore::LayoutJson)
        .function("openAddress", &TWebCore::OpenAddress)
        .function("publishAddress", &TWebCore::PublishAddress)
        .function("addressToPublish", &TWebCore::AddressToPublish)
        .function("addOpenedFile", &TWebCore::AddOpenedFile)
        .function("openAddedFiles", &TWebCore::OpenAddedFiles)
        .function("analysisTexts", &TWebCore::AnalysisTexts)
        .function("analysisPlacement", &TWebCore::AnalysisPlacement)
        .function("analysisRgba", &TWebCore::AnalysisRgba);
}
