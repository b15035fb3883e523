#pragma once
// "Diagramm" and "Oberfäche": the buttons that put a picture on the clipboard. Where the picture
// needs pixels that only the view can paint (the open data panel, the screen), the click asks the
// view for them; the main window's core composes the picture from them as it always has, and the
// view is asked to copy it. A click that needs no pixels asks for the copy at once. Pure C++.

#include "form_core.h"
#include "view_request.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace rvfit {

// The words about the clipboard (the desktop shows the refusal alone, the page says each) and the
// names of the page's downloads where the clipboard refuses.
inline constexpr const char* CopiedText = "In die Zwischenablage kopiert.";
inline constexpr const char* ClipboardRefusedText = "Zwischenablage kann nicht geöffnet werden";
inline constexpr const char* OfferedAsDownloadText = "Das Bild wird stattdessen als PNG-Datei heruntergeladen.";
inline constexpr const char* DiagramFileName = "rvfit-diagramm.png";
inline constexpr const char* ScreenFileName = "rvfit-oberflaeche.png";

struct TPictureExport;

class TPictureExports {
public:
    // `request` hands a request to the view and returns its Id.
    TPictureExports(TFormCore& form, std::function<std::uint64_t(TViewRequest)> request)
        : Form(form), Request(std::move(request))
    {
    }

    // A click on `control`; false for a control that exports no picture.
    bool Click(std::string_view control);
    // The view's pixels for the capture request `request` (nullptr where the platform could read
    // none), their top-left corner at (atX, atY) on the screen; an answer to no pending capture
    // changes nothing.
    void PictureCaptured(std::uint64_t request, const TRaster* picture, int atX, int atY);

private:
    void Copy(const TPictureExport& picture, const TRaster* captured, int atX, int atY);

    TFormCore& Form;
    std::function<std::uint64_t(TViewRequest)> Request;
    std::vector<std::pair<std::uint64_t, const TPictureExport*>> Capturing; // asked, not yet answered
};

} // namespace rvfit
