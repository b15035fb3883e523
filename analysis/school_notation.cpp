#include "school_notation.h"

#include "number_format.h"

#include <algorithm>
#include <cmath>

namespace rvfit {

namespace {

constexpr int Significant = 15; // FormatFixed's limit: never the one that rounds

// `value` rounded to `decimals` places (tens for -1) and written with max(decimals, 0) decimals.
std::string Rounded(double value, int decimals, std::string_view separator)
{
    const double unit = std::pow(10.0, -decimals);
    const double rounded = std::round(value / unit) * unit;
    return FormatFixed(rounded == 0 ? 0.0 : rounded, Significant, std::max(decimals, 0), separator);
}

} // namespace

int UncertaintyDecimals(double uncertainty)
{
    const int exponent = static_cast<int>(std::floor(std::log10(uncertainty)));
    const double leading = uncertainty / std::pow(10.0, exponent); // 1 <= leading < 10
    // Two digits where the first is 1 or 2: rounding 0,14 to 0,1 would change it by a third.
    return leading < 3 ? 1 - exponent : -exponent;
}

std::string UncertaintyText(double below, double above, std::string_view separator)
{
    const int decimals = UncertaintyDecimals(std::min(below, above));
    const std::string minus = Rounded(below, decimals, separator);
    const std::string plus = Rounded(above, decimals, separator);
    return minus == plus ? "± " + plus : "+" + plus + " −" + minus;
}

std::string WithUncertainty(double value, double below, double above, std::string_view separator)
{
    const std::string centre = Rounded(value, UncertaintyDecimals(std::min(below, above)), separator);
    const std::string uncertainty = UncertaintyText(below, above, separator);
    return uncertainty[0] == '+' ? centre + " " + uncertainty : "(" + centre + " " + uncertainty + ")";
}

std::string OneSided(double bound, bool upper, std::string_view separator)
{
    const std::string text = Rounded(bound, bound != 0 ? UncertaintyDecimals(std::fabs(bound)) : 0, separator);
    return (upper ? "< " : "> ") + text;
}

} // namespace rvfit
