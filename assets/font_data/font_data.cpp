#include "font_data.h"

#include <cstddef>

namespace rvfit {

namespace fontdata {
// Defined in the sources generated from the .ttf files.
extern const unsigned char LiberationSansRegular[];
extern const std::size_t LiberationSansRegular_size;
extern const unsigned char LiberationSansBold[];
extern const std::size_t LiberationSansBold_size;
} // namespace fontdata

std::span<const unsigned char> LiberationSansRegularData()
{
    return {fontdata::LiberationSansRegular, fontdata::LiberationSansRegular_size};
}

std::span<const unsigned char> LiberationSansBoldData()
{
    return {fontdata::LiberationSansBold, fontdata::LiberationSansBold_size};
}

} // namespace rvfit
