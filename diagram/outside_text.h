#pragma once
// Text that comes from outside the program: a name typed, a file's name, a pasted link or code.
// Such text reaches printed pages, status lines and spreadsheets, so it is made valid UTF-8 and
// stripped of what could reorder or hide what the reader sees. Pure C++.

#include <cstddef>
#include <string>
#include <string_view>

namespace rvfit {

// Characters that reorder the text around them (Arabic letter mark, left-to-right and
// right-to-left marks, embeddings, overrides and isolates): a name starting with U+202E would show
// a table row's numbers mirrored.
bool IsBidiControl(char32_t c);
// Letters and digits of any script, as far as a name needs to tell: false for blanks, controls,
// format characters, fillers, combining marks, punctuation and symbols (emoji among them).
bool IsLetterOrDigit(char32_t c);
// Whether any character of the UTF-8 text is a letter or a digit.
bool HasLetterOrDigit(std::string_view utf8);

// The text as valid UTF-8: each malformed byte becomes U+FFFD.
std::string ValidUtf8(std::string_view text);
// Without bidi controls and malformed bytes.
std::string WithoutBidiControls(std::string_view utf8);
// What typing and copying make of a code's hyphens and blanks, folded back: Unicode dashes and
// minus signs to '-', Unicode spaces to ' ', full-width forms to ASCII, and format characters
// (soft hyphen, zero-width characters, byte-order mark, bidi controls) dropped.
std::string FoldTypedVariants(std::string_view utf8);

// Outside text quoted in a German message: „…“, control characters as '?', bidi controls dropped,
// cut after `characters` characters with "…", so that no input can fill or break a status line.
std::string QuotedOutsideText(std::string_view text, std::size_t characters);

// The first `characters` characters of UTF-8 text (malformed bytes count as one each).
std::string FirstCharacters(std::string_view utf8, std::size_t characters);

// One character as UTF-8.
std::string Utf8Of(char32_t c);

} // namespace rvfit
