#pragma once
// Text chunks in PNG files: added to the bytes EncodePng makes (spliced in before IEND, each with
// its CRC) and read back from any file without trusting it: the signature, every length against
// the bytes left, every CRC, and the IEND at the end are checked before a text is believed.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace rvfit {

// A keyword (1 to 79 Latin-1 letters, no NUL) and its text. International: an iTXt chunk whose text
// is UTF-8 (uncompressed, no language tag); else a tEXt chunk (Latin-1; the writer keeps to ASCII).
struct TPngText {
    std::string Keyword;
    std::string Text;
    bool International = false;
    bool operator==(const TPngText&) const = default;
};

// `png` with the texts' chunks inserted before its IEND; empty where `png` has no IEND chunk at
// its end.
std::vector<std::uint8_t> AddPngTexts(std::span<const std::uint8_t> png, std::span<const TPngText> texts);

enum class TPngProblem {
    None,
    Empty,     // no bytes at all
    NotPng,    // no PNG signature
    Truncated, // a chunk reaches past the end, or the file stops before IEND
    Damaged,   // a CRC does not match, a chunk is malformed, or bytes follow IEND
};

struct TPngTexts {
    TPngProblem Problem = TPngProblem::None;
    std::vector<TPngText> Texts; // tEXt and uncompressed iTXt chunks, in file order; empty on a problem
};
TPngTexts ReadPngTexts(std::span<const std::uint8_t> bytes);

// The CRC-32 of PNG chunks (ISO 3309) over `bytes`.
std::uint32_t PngCrc(std::span<const std::uint8_t> bytes);

} // namespace rvfit
