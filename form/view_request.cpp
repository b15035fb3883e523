#include "view_request.h"

#include "csv_export.h"

#include <utility>

namespace rvfit {

namespace {

std::string_view Stem(std::string_view name) { return name.substr(0, name.rfind('.')); }

} // namespace

TSaveFilesRequest SpreadsheetSaveRequest(std::vector<TSavedFile> files, std::string title)
{
    return {.Files = std::move(files),
            .Title = std::move(title),
            .FileType = AnalysisTableFileType,
            .Patterns = {"*.csv"},
            .MimeType = "text/csv"};
}

std::vector<TOpenedFile> ReadPickedFiles(std::span<const std::string> paths, const TPickFilesRequest& request,
                                         const std::function<bool()>& stopped)
{
    std::vector<TOpenedFile> opened;
    ReadFilesAt(paths, request.Patterns, request.SizeLimit, TFileNaming::FileName, stopped,
                [&opened, &request](const std::string& name, TFileProblem problem, std::span<const std::uint8_t> bytes) {
                    opened.push_back(request.Read(name, problem, bytes));
                });
    return opened;
}

std::string SaveFailedText(const std::string& path) { return CsvWriteFailedText(path); }

std::string FileFilter(std::string_view fileType, const std::vector<std::string>& patterns)
{
    std::string filter = std::string(fileType) + " (";
    for (std::size_t i = 0; i < patterns.size(); ++i)
        filter += (i == 0 ? "" : " ") + patterns[i];
    return filter + ")";
}

std::string NameBeside(std::string_view first, std::string_view other, std::string_view chosen)
{
    // "a-x.png" is named after "a.csv", "anders.png" is not.
    const std::string_view stem = Stem(first);
    const bool named = other.starts_with(stem) && other.size() > stem.size() &&
                       std::string_view(".-_").find(other[stem.size()]) != std::string_view::npos;
    if (!named && other != first)
        return std::string(other);
    return std::string(Stem(chosen)) + std::string(other.substr(stem.size()));
}

} // namespace rvfit
