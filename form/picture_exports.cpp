#include "picture_exports.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace rvfit {

struct TPictureExport {
    const char* Control;
    const char* FileName;
    // What the view must paint for the picture now; nothing where the core has all it needs.
    std::optional<TCapturePictureRequest> (*Capture)(const TFormState& state);
    // The picture from what the view painted (nullptr: nothing).
    const TRaster& (*Compose)(TFormCore& form, const TRaster* captured, int atX, int atY);
};

namespace {

// The diagram area as on view: while the data panel covers it, that is the panel.
std::optional<TCapturePictureRequest> DataPanelOnView(const TFormState& state)
{
    if (!state.Panel1Visible)
        return std::nullopt;
    return TCapturePictureRequest{.Part = "Panel1"};
}

std::optional<TCapturePictureRequest> Screen(const TFormState&)
{
    return TCapturePictureRequest{.Part = "Form1", .WholeScreen = true};
}

const TRaster& ComposeDiagram(TFormCore& form, const TRaster* captured, int, int)
{
    return form.Button3Click(captured);
}

// Where nothing of the screen could be read, the picture keeps what it held.
const TRaster& ComposeScreen(TFormCore& form, const TRaster* captured, int atX, int atY)
{
    return captured == nullptr ? form.ScreenBitmap() : form.Button4Click(*captured, atX, atY);
}

constexpr std::array<TPictureExport, 2> Exports = {{
    {"Button3", DiagramFileName, DataPanelOnView, ComposeDiagram},
    {"Button4", ScreenFileName, Screen, ComposeScreen},
}};

} // namespace

bool TPictureExports::Click(std::string_view control)
{
    const auto found = std::find_if(Exports.begin(), Exports.end(),
                                    [control](const TPictureExport& entry) { return control == entry.Control; });
    if (found == Exports.end())
        return false;
    if (auto capture = found->Capture(Form.State()))
        Capturing.emplace_back(Request(std::move(*capture)), &*found);
    else
        Copy(*found, nullptr, 0, 0);
    return true;
}

void TPictureExports::PictureCaptured(std::uint64_t request, const TRaster* picture, int atX, int atY)
{
    const auto found = std::find_if(Capturing.begin(), Capturing.end(),
                                    [request](const auto& asked) { return asked.first == request; });
    if (found == Capturing.end())
        return;
    const TPictureExport& asked = *found->second;
    Capturing.erase(found);
    Copy(asked, picture, atX, atY);
}

void TPictureExports::Copy(const TPictureExport& picture, const TRaster* captured, int atX, int atY)
{
    Request(TCopyPictureRequest{.Picture = picture.Compose(Form, captured, atX, atY),
                                .FileName = picture.FileName,
                                .CopiedText = CopiedText,
                                .RefusedText = ClipboardRefusedText,
                                .DownloadedText = std::string(ClipboardRefusedText) + ". " + OfferedAsDownloadText});
}

} // namespace rvfit
