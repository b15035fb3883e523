#include "png_text.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace rvfit {

namespace {

constexpr std::array<std::uint8_t, 8> Signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// A chunk's length, type and CRC around its data.
constexpr std::size_t ChunkOverhead = 12;
// The format's own limit on a chunk's length.
constexpr std::uint32_t MaxChunkLength = 0x7fffffffu;

constexpr std::array<std::uint32_t, 256> CrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

std::uint32_t ReadBigEndian(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 8 | static_cast<std::uint32_t>(bytes[at + 3]);
}

void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void AppendChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::string& data)
{
    AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    AppendBigEndian(out, PngCrc(std::span(out).subspan(typeAt)));
}

// tEXt: keyword NUL text. iTXt: keyword NUL, compression flag and method (0 0), an empty language
// tag and translated keyword (NUL NUL), text.
std::string TextChunkData(const TPngText& text)
{
    std::string data = text.Keyword;
    data += '\0';
    if (text.International)
        data += std::string(4, '\0');
    return data + text.Text;
}

struct TChunk {
    std::string_view Type;
    std::span<const std::uint8_t> Data;
};

std::string_view AsText(std::span<const std::uint8_t> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A text chunk's keyword and text; nothing for a malformed or compressed one.
bool ParseTextChunk(const TChunk& chunk, TPngText& text)
{
    const std::string_view data = AsText(chunk.Data);
    const std::size_t keywordEnd = data.find('\0');
    if (keywordEnd == std::string_view::npos || keywordEnd == 0 || keywordEnd > 79)
        return false;
    text.Keyword = std::string(data.substr(0, keywordEnd));
    std::string_view rest = data.substr(keywordEnd + 1);
    text.International = chunk.Type == "iTXt";
    if (text.International) {
        if (rest.size() < 2 || rest[0] != '\0' || rest[1] != '\0') // compressed: not one of ours
            return false;
        rest.remove_prefix(2);
        for (int field = 0; field < 2; ++field) { // language tag, translated keyword
            const std::size_t end = rest.find('\0');
            if (end == std::string_view::npos)
                return false;
            rest.remove_prefix(end + 1);
        }
    }
    text.Text = std::string(rest);
    return true;
}

} // namespace

std::uint32_t PngCrc(std::span<const std::uint8_t> bytes)
{
    std::uint32_t c = 0xffffffffu;
    for (const std::uint8_t byte : bytes)
        c = CrcTable[(c ^ byte) & 0xffu] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

std::vector<std::uint8_t> AddPngTexts(std::span<const std::uint8_t> png, std::span<const TPngText> texts)
{
    constexpr std::string_view End = "IEND";
    if (png.size() < Signature.size() + ChunkOverhead ||
        AsText(png.subspan(png.size() - ChunkOverhead + 4, 4)) != End)
        return {};
    const std::size_t iendAt = png.size() - ChunkOverhead;
    std::vector<std::uint8_t> out(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(iendAt));
    for (const TPngText& text : texts)
        AppendChunk(out, text.International ? "iTXt" : "tEXt", TextChunkData(text));
    out.insert(out.end(), png.begin() + static_cast<std::ptrdiff_t>(iendAt), png.end());
    return out;
}

TPngTexts ReadPngTexts(std::span<const std::uint8_t> bytes)
{
    TPngTexts result;
    const auto fail = [&result](TPngProblem problem) {
        result.Problem = problem;
        result.Texts.clear();
        return result;
    };
    if (bytes.empty())
        return fail(TPngProblem::Empty);
    const std::size_t head = std::min(bytes.size(), Signature.size());
    if (!std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(head), Signature.begin()))
        return fail(TPngProblem::NotPng);
    std::size_t at = Signature.size();
    bool first = true;
    while (true) {
        if (bytes.size() - std::min(at, bytes.size()) < ChunkOverhead)
            return fail(TPngProblem::Truncated);
        const std::uint32_t length = ReadBigEndian(bytes, at);
        if (length > MaxChunkLength)
            return fail(TPngProblem::Damaged);
        if (bytes.size() - at - ChunkOverhead < length)
            return fail(TPngProblem::Truncated);
        const auto typeAndData = bytes.subspan(at + 4, 4 + std::size_t{length});
        if (ReadBigEndian(bytes, at + 8 + length) != PngCrc(typeAndData))
            return fail(TPngProblem::Damaged);
        const TChunk chunk{AsText(typeAndData.first(4)), typeAndData.subspan(4)};
        at += ChunkOverhead + length;
        if (first != (chunk.Type == "IHDR"))
            return fail(TPngProblem::Damaged);
        first = false;
        if (chunk.Type == "IEND")
            return at == bytes.size() ? result : fail(TPngProblem::Damaged);
        TPngText text;
        if ((chunk.Type == "tEXt" || chunk.Type == "iTXt") && ParseTextChunk(chunk, text))
            result.Texts.push_back(std::move(text));
    }
}

} // namespace rvfit
