#pragma once
// Files that come from outside the program (hand-ins picked, dropped or named on a command line):
// why one could not be read. Readers open only regular files and read at most a limit plus one
// byte, so that a folder, a pipe or a film picked by mistake is named, never waited for or loaded.
// Pure C++ on POSIX calls, for every native reader.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rvfit {

enum class TFileProblem {
    None,         // read: its bytes follow
    NotFound,     // no such file (or a link that leads nowhere)
    Folder,       // a folder without hand-ins in it
    NoPermission, // not ours to read
    TooLarge,     // more than a hand-in may hold
    NotRegular,   // a pipe, a device or a socket
    Unreadable,   // the system refused it for another reason
};

struct TOutsideFile {
    TFileProblem Problem = TFileProblem::None;
    std::vector<std::uint8_t> Bytes; // only where Problem is None
};

// The bytes of the regular file at `path`, at most `limit` of them. The file is opened without
// waiting (a pipe's writer is never waited for) and checked on its descriptor, so that what is
// checked is what is read; a file larger than `limit` is refused before a byte is read.
TOutsideFile ReadOutsideFile(const std::string& path, std::size_t limit);

// Whether the file's name matches one of the patterns ("*.png"), in any case, and is more than the
// pattern's ending.
bool MatchesFilePattern(std::string_view name, std::span<const std::string> patterns);
// The files behind the paths a user gave, in order: a file as it is, a folder as the files directly
// in it that match the patterns (regular files, sorted by name; subfolders and anything else in it
// left alone). A folder without any stays itself, so that reading names it.
std::vector<std::string> ExpandFolders(std::span<const std::string> paths, std::span<const std::string> patterns);

// How files read from paths are named: by the path as given (a tool's output, which a teacher may
// have typed), or by the file's name alone (a window, where the folders are long).
enum class TFileNaming { Path, FileName };
// The files behind `paths` (ExpandFolders), read through ReadOutsideFile up to `limit` one at a time,
// each handed to `read` under its name at once, so that only one file's bytes are held. Reading
// ends early once `stopped` says so (asked before each file).
void ReadFilesAt(std::span<const std::string> paths, std::span<const std::string> patterns, std::size_t limit,
                 TFileNaming naming, const std::function<bool()>& stopped,
                 const std::function<void(const std::string& name, TFileProblem problem,
                                          std::span<const std::uint8_t> bytes)>& read);

} // namespace rvfit
