#pragma once
// What the core asks of a view: the few things only a platform can do, each carrying all the view
// needs, so that a view serves every kind with one function and never learns which feature asked.
// TProgramCore::TakeViewRequests hands them out after events and steps. Pure C++.

#include "raster.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rvfit {

// A file by its name and its bytes: one the program saves, or one the pupil opens (the name as
// shown; the core never opens it as a path).
struct TSavedFile {
    std::string Name;
    std::vector<std::uint8_t> Bytes;
};

// Save the files where the user chooses. The dialog asks for the first file (the title, the file
// type's name, its patterns and MIME type describe it); the others go beside it, named after it
// (NameBeside). The view then answers TProgramCore::FilesSaved with the request's Id.
struct TSaveFilesRequest {
    std::uint64_t Id = 0;
    std::vector<TSavedFile> Files;
    std::string Title;
    std::string FileType;              // "Abgabe (PNG-Bild)"
    std::vector<std::string> Patterns; // "*.png"
    std::string MimeType;              // "image/png"
};

// Put the text on the clipboard. Where the clipboard refuses, the view selects the text in the
// part SelectPart (a field that shows it) and answers TProgramCore::CopyRefused with the Id.
struct TCopyTextRequest {
    std::uint64_t Id = 0;
    std::string Text;
    std::string SelectPart;
};

// Let the user pick files to open. The view reads each (at most SizeLimit + 1 bytes, so that a
// larger one is named as too large) and hands them to TProgramCore::FilesPicked; dropped files go
// the same way without a request.
struct TPickFilesRequest {
    std::string Title;
    std::string FileType;
    std::vector<std::string> Patterns; // for a dialog's filter: "*.png", "*.PNG"
    std::string Accept;                // for a browser's chooser: ".png,image/png"
    std::size_t SizeLimit = 0;
};

// Paint the main window's part Part ("Panel1") as on view and hand its pixels to
// TProgramCore::PictureCaptured with the Id. With WholeScreen, the screen instead where the
// platform can read it, else the window that holds the part; the answer then says where the
// picture's top-left corner lies on the screen. A page, which can read no screen, paints the part.
struct TCapturePictureRequest {
    std::uint64_t Id = 0;
    std::string Part;
    bool WholeScreen = false;
};

// Put the picture on the clipboard. A view with a status line says CopiedText where the clipboard
// took it. Where the clipboard refuses, the desktop says RefusedText; a browser downloads the
// picture as FileName instead and says DownloadedText.
struct TCopyPictureRequest {
    std::uint64_t Id = 0;
    TRaster Picture;
    std::string FileName;
    std::string CopiedText;
    std::string RefusedText;
    std::string DownloadedText;
};

using TViewRequest = std::variant<TSaveFilesRequest, TCopyTextRequest, TPickFilesRequest, TCapturePictureRequest,
                                  TCopyPictureRequest>;

// A dialog's filter: "Abgabe (PNG-Bild) (*.png *.PNG)".
std::string FileFilter(std::string_view fileType, const std::vector<std::string>& patterns);

// The name of `other`, a file saved beside `first`, once the user renamed `first` to `chosen`:
// the part after `first`'s stem (its name up to its last dot) follows `chosen`'s stem
// ("a-diagramm.png" beside "a.csv" saved as "b.csv" is "b-diagramm.png"; `first` itself is
// "b.csv"); a name not made from that stem and a '.', '-' or '_' stays.
std::string NameBeside(std::string_view first, std::string_view other, std::string_view chosen);

} // namespace rvfit
