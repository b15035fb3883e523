#include "view_request.h"

namespace rvfit {

namespace {

std::string_view Stem(std::string_view name) { return name.substr(0, name.rfind('.')); }

} // namespace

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
