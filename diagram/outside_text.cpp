#include "outside_text.h"

#include "raster.h"

#include <algorithm>
#include <array>
#include <utility>

namespace rvfit {

namespace {

constexpr char32_t Replacement = 0xfffd;

bool Within(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

template <std::size_t N>
bool InRanges(char32_t c, const std::array<std::pair<char32_t, char32_t>, N>& ranges)
{
    return std::any_of(ranges.begin(), ranges.end(), [c](const auto& range) { return Within(c, range.first, range.second); });
}

// Unicode's format characters (general category Cf) that text typed or copied may carry.
constexpr std::array<std::pair<char32_t, char32_t>, 12> FormatCharacters = {{
    {0x00ad, 0x00ad}, {0x0600, 0x0605}, {0x061c, 0x061c}, {0x06dd, 0x06dd}, {0x070f, 0x070f}, {0x180e, 0x180e},
    {0x200b, 0x200f}, {0x202a, 0x202e}, {0x2060, 0x2064}, {0x2066, 0x206f}, {0xfeff, 0xfeff}, {0xfff9, 0xfffb},
}};
// Unicode's space separators beyond the ASCII blank.
constexpr std::array<std::pair<char32_t, char32_t>, 6> Spaces = {{
    {0x00a0, 0x00a0}, {0x1680, 0x1680}, {0x2000, 0x200a}, {0x202f, 0x202f}, {0x205f, 0x205f}, {0x3000, 0x3000},
}};
// Hyphens, dashes and minus signs that stand where a code has its '-'.
constexpr std::array<std::pair<char32_t, char32_t>, 6> Dashes = {{
    {0x2010, 0x2015}, {0x2043, 0x2043}, {0x2212, 0x2212}, {0xfe58, 0xfe58}, {0xfe63, 0xfe63}, {0xff0d, 0xff0d},
}};
// Neither letters nor digits: controls, Latin-1's signs, spacing modifiers, combining marks,
// general punctuation to the symbol blocks, CJK punctuation, fillers, private use, variation
// selectors, half- and full-width signs, specials, and the pictographs and emoji.
constexpr std::array<std::pair<char32_t, char32_t>, 27> NoLetters = {{
    {0x0000, 0x002f}, {0x003a, 0x0040}, {0x005b, 0x0060}, {0x007b, 0x00bf}, {0x00d7, 0x00d7}, {0x00f7, 0x00f7},
    {0x02c2, 0x02c5}, {0x02d2, 0x02df}, {0x0300, 0x036f}, {0x115f, 0x1160}, {0x1ab0, 0x1aff}, {0x1dc0, 0x1dff},
    {0x2000, 0x206f}, {0x20a0, 0x20ff}, {0x2190, 0x2bff}, {0x3000, 0x3004}, {0x3008, 0x3020}, {0x3164, 0x3164},
    {0xe000, 0xf8ff}, {0xfe00, 0xfe6f}, {0xff00, 0xff0f}, {0xff1a, 0xff20}, {0xffa0, 0xffa0}, {0xfff0, 0xffff},
    {0x1f000, 0x1faff}, {0xe0000, 0xe01ef}, {0xf0000, 0x10ffff},
}};

// Calls `each(c, bytes)` for every character; a malformed byte comes as U+FFFD of one byte.
template <class Each>
void ForEachCharacter(std::string_view text, Each&& each)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t from = at;
        const char32_t c = NextCodePoint(text, at);
        each(c, text.substr(from, at - from));
    }
}

bool Malformed(char32_t c, std::string_view bytes) { return c == Replacement && bytes.size() == 1; }

} // namespace

bool IsBidiControl(char32_t c)
{
    return c == 0x061c || c == 0x200e || c == 0x200f || Within(c, 0x202a, 0x202e) || Within(c, 0x2066, 0x2069);
}

bool IsLetterOrDigit(char32_t c) { return !InRanges(c, NoLetters) && !InRanges(c, FormatCharacters); }

bool HasLetterOrDigit(std::string_view utf8)
{
    bool found = false;
    ForEachCharacter(utf8, [&found](char32_t c, std::string_view bytes) {
        found = found || (!Malformed(c, bytes) && IsLetterOrDigit(c));
    });
    return found;
}

std::string Utf8Of(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
    return out;
}

std::string ValidUtf8(std::string_view text)
{
    std::string valid;
    ForEachCharacter(text, [&valid](char32_t c, std::string_view bytes) {
        valid += Malformed(c, bytes) ? Utf8Of(Replacement) : std::string(bytes);
    });
    return valid;
}

std::string WithoutBidiControls(std::string_view utf8)
{
    std::string kept;
    ForEachCharacter(utf8, [&kept](char32_t c, std::string_view bytes) {
        if (!Malformed(c, bytes) && !IsBidiControl(c))
            kept += bytes;
    });
    return kept;
}

std::string FoldTypedVariants(std::string_view utf8)
{
    std::string folded;
    ForEachCharacter(utf8, [&folded](char32_t c, std::string_view bytes) {
        if (InRanges(c, Dashes))
            folded += '-';
        else if (InRanges(c, Spaces))
            folded += ' ';
        else if (Within(c, 0xff01, 0xff5e))
            folded += static_cast<char>(c - 0xff01 + 0x21);
        else if (!InRanges(c, FormatCharacters))
            folded += bytes;
    });
    return folded;
}

std::string FirstCharacters(std::string_view utf8, std::size_t characters)
{
    std::size_t at = 0;
    for (std::size_t count = 0; count < characters && at < utf8.size(); ++count)
        NextCodePoint(utf8, at);
    return std::string(utf8.substr(0, at));
}

std::string QuotedOutsideText(std::string_view text, std::size_t characters)
{
    std::string shown;
    std::size_t count = 0;
    bool cut = false;
    ForEachCharacter(text, [&](char32_t c, std::string_view bytes) {
        if (cut || IsBidiControl(c))
            return;
        if (count++ == characters) {
            shown += "…";
            cut = true;
            return;
        }
        const bool control = c < 0x20 || Within(c, 0x7f, 0x9f) || Malformed(c, bytes);
        shown += control ? std::string("?") : std::string(bytes);
    });
    return "„" + shown + "“";
}

} // namespace rvfit
