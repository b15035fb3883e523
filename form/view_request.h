#pragma once
// What the core asks of a view: the few things only a platform can do, each carrying all the view
// needs, so that a view serves every kind with one function and never learns which feature asked.
// TProgramCore::TakeViewRequests hands them out after events and steps. Pure C++.

#include "outside_file.h"
#include "raster.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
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

// A file the user opened, as the core read it: its name as shown (never a path) and what the page
// that opens such files made of its bytes, which only that page looks into.
struct TOpenedFile {
    std::string Name;
    std::shared_ptr<const void> Content;
};
// Makes of one file's bytes (or of what kept the view from them) what the core keeps of it. It
// holds no state, so a view may call it on any thread and read a folder's files off its window's
// thread, handing back only the small results.
using TFileReader =
    std::function<TOpenedFile(std::string_view name, TFileProblem problem, std::span<const std::uint8_t> bytes)>;

// Let the user pick files to open. The view reads each (at most SizeLimit + 1 bytes, so that a
// larger one is named as too large; a folder as the files in it that match the patterns), makes
// of each what Read makes, and hands them to TProgramCore::FilesPicked with the Id. Files dropped
// on the program go the same way (TProgramCore::Drops, with Id 0).
struct TPickFilesRequest {
    std::uint64_t Id = 0;
    std::string Title;
    std::string FileType;
    std::vector<std::string> Patterns; // for a dialog's filter: "*.png", "*.PNG"
    std::string Accept;                // for a browser's chooser: ".png,image/png"
    std::size_t SizeLimit = 0;
    TFileReader Read;
};

// What a native view does with the paths the user picked or dropped for `request`: the files behind
// them (a folder as its matching files, ExpandFolders), each read through ReadOutsideFile up to the
// request's limit and made by its Read, one at a time, under its name without folders. Reading
// ends early, with what was read so far, once `stopped` says so (asked before each file).
std::vector<TOpenedFile> ReadPickedFiles(std::span<const std::string> paths, const TPickFilesRequest& request,
                                         const std::function<bool()>& stopped = {});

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

// Tables for spreadsheets (CSV): the file type's name, and a request to save such tables.
inline constexpr const char* AnalysisTableFileType = "Tabelle für Tabellenkalkulation";
TSaveFilesRequest SpreadsheetSaveRequest(std::vector<TSavedFile> files, std::string title);

// What the user is told where a file of a save request could not be written to `path`.
std::string SaveFailedText(const std::string& path);

// A dialog's filter: "Abgabe (PNG-Bild) (*.png *.PNG)".
std::string FileFilter(std::string_view fileType, const std::vector<std::string>& patterns);

// The name of `other`, a file saved beside `first`, once the user renamed `first` to `chosen`:
// the part after `first`'s stem (its name up to its last dot) follows `chosen`'s stem
// ("a-diagramm.png" beside "a.csv" saved as "b.csv" is "b-diagramm.png"; `first` itself is
// "b.csv"); a name not made from that stem and a '.', '-' or '_' stays.
std::string NameBeside(std::string_view first, std::string_view other, std::string_view chosen);

} // namespace rvfit
