/*
 * Turns paths given by a user into file bytes or a reason why there are none. Paths are first
 * expanded, folders becoming their matching files; each result is then opened, checked by its
 * descriptor and read under a size cap. Failures travel as values in the result, so one bad file
 * doesn't keep the next from being read.
 */
#include "outside_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rvfit {

namespace {

// Must get errno as open left it. Codes without a case, such as too many open descriptors, end as
// Unreadable.
TFileProblem OpenProblem(int error)
{
    switch (error) {
    case ENOENT:
    case ELOOP:
    case ENOTDIR:
    case ENAMETOOLONG: return TFileProblem::NotFound;
    case EACCES:
    case EPERM: return TFileProblem::NoPermission;
    case ENXIO: // a socket, or a device without its driver
    case ENODEV: return TFileProblem::NotRegular;
    default: return TFileProblem::Unreadable;
    }
}

// Folders are tested first, because they would also fail the regular-file test and lose their own
// reason. A size equal to the limit passes.
TFileProblem KindProblem(const struct stat& status, std::size_t limit)
{
    if (S_ISDIR(status.st_mode))
        return TFileProblem::Folder;
    if (!S_ISREG(status.st_mode))
        return TFileProblem::NotRegular;
    // The sign is tested before the cast, which would turn a negative size into a huge one.
    if (status.st_size < 0 || static_cast<std::uintmax_t>(status.st_size) > limit)
        return TFileProblem::TooLarge;
    return TFileProblem::None;
}

// Owns a descriptor for the length of a read.
class TDescriptor {
public:
    explicit TDescriptor(int descriptor) : Descriptor(descriptor) {}
    ~TDescriptor()
    {
        if (Descriptor >= 0)
            ::close(Descriptor);
    }
    // A copy would close the same number twice, and the second close could hit a descriptor opened
    // since.
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Get() const { return Descriptor; }

private:
    int Descriptor;
};

// Reads up to limit + 1 bytes: a file that grew after fstat is still caught as too large.
TOutsideFile ReadUpTo(int descriptor, std::size_t limit, std::size_t expected)
{
    TOutsideFile file;
    // The spare byte leaves room for the read that finds the end: with 10 bytes expected, the
    // buffer holds 11, and the second read returns 0 without growing it.
    file.Bytes.resize(std::min(expected, limit) + 1);
    std::size_t filled = 0;
    while (filled <= limit) {
        // A full buffer must grow first, since a read of zero bytes would look like the end of the
        // file. With limit 10 and 3 bytes expected, the sizes go 4, 8, 11; filling all 11 ends the
        // loop as too large.
        if (filled == file.Bytes.size())
            file.Bytes.resize(std::min(file.Bytes.size() * 2, limit + 1));
        const ssize_t got = ::read(descriptor, file.Bytes.data() + filled, file.Bytes.size() - filled);
        // A signal came before any data, so the same read is repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {TFileProblem::Unreadable, {}};
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > limit)
        return {TFileProblem::TooLarge, {}};
    file.Bytes.resize(filled);
    return file;
}

// The files directly in `folder` that match, sorted by name; an entry that is not a regular file
// (after its link, if it is one) is left out, so that nothing else is ever opened.
std::vector<std::string> MatchingFilesIn(const std::filesystem::path& folder, std::span<const std::string> patterns)
{
    std::vector<std::filesystem::path> found;
    std::error_code error;
    // A folder that can't be opened or read further ends the loop without throwing; what was found
    // so far is kept.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        // Kept apart from the loop's error, so that an entry whose kind can't be told is skipped
        // without ending the listing.
        std::error_code kindError;
        if (MatchesFilePattern(entry->path().filename().string(), patterns) && entry->is_regular_file(kindError))
            found.push_back(entry->path());
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.filename() < b.filename(); });
    std::vector<std::string> files;
    files.reserve(found.size());
    for (const auto& path : found)
        files.push_back(path.string());
    return files;
}

} // namespace

TOutsideFile ReadOutsideFile(const std::string& path, std::size_t limit)
{
    const TDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0)
        return {OpenProblem(errno), {}};
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0)
        return {TFileProblem::Unreadable, {}};
    if (const TFileProblem problem = KindProblem(status, limit); problem != TFileProblem::None)
        return {problem, {}};
    // KindProblem has limited the size to 0 up to limit, so the cast loses nothing.
    return ReadUpTo(file.Get(), limit, static_cast<std::size_t>(status.st_size));
}

bool MatchesFilePattern(std::string_view name, std::span<const std::string> patterns)
{
    // For "*.png" the last four characters of "Anna.PNG" are compared without case and match,
    // while ".png" alone is too short. A pattern without a leading star matches nothing.
    return std::any_of(patterns.begin(), patterns.end(), [name](std::string_view pattern) {
        if (!pattern.starts_with('*'))
            return false;
        const std::string_view ending = pattern.substr(1);
        if (name.size() <= ending.size())
            return false;
        const std::string_view tail = name.substr(name.size() - ending.size());
        return std::equal(tail.begin(), tail.end(), ending.begin(), [](char a, char b) {
            // tolower is undefined for negative values, which bytes beyond ASCII can be where char
            // is signed.
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    });
}

std::vector<std::string> ExpandFolders(std::span<const std::string> paths, std::span<const std::string> patterns)
{
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        std::error_code error;
        std::vector<std::string> inFolder;
        if (std::filesystem::is_directory(path, error))
            inFolder = MatchingFilesIn(path, patterns);
        // A path that doesn't exist also lands here, so that reading it reports the reason.
        if (inFolder.empty())
            files.push_back(path);
        else
            files.insert(files.end(), inFolder.begin(), inFolder.end());
    }
    return files;
}

} // namespace rvfit

namespace rvfit {

void ReadFilesAt(std::span<const std::string> paths, std::span<const std::string> patterns, std::size_t limit,
                 TFileNaming naming, const std::function<bool()>& stopped,
                 const std::function<void(const std::string& name, TFileProblem problem,
                                          std::span<const std::uint8_t> bytes)>& read)
{
    for (const std::string& path : ExpandFolders(paths, patterns)) {
        // An empty function means that reading can't be stopped early.
        if (stopped && stopped())
            return;
        const TOutsideFile file = ReadOutsideFile(path, limit);
        const std::string name = std::filesystem::path(path).filename().string();
        // The bytes live only until this call returns, so the callback must copy what it keeps. A
        // path ending in a slash has no file name and is passed as given.
        read(naming == TFileNaming::FileName && !name.empty() ? name : path, file.Problem, file.Bytes);
    }
}

} // namespace rvfit
