#pragma once
// The bytes of the embedded TrueType faces, built into the program from assets/fonts at build
// time (cmake/EmbedFile.cmake). Constant data only; pure C++, no Qt.

#include <span>

namespace rvfit {

std::span<const unsigned char> LiberationSansRegularData();
std::span<const unsigned char> LiberationSansBoldData();

} // namespace rvfit
