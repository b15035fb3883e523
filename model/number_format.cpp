#include "number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rvfit {

namespace {

// A value as a string of significant decimal digits and the count of digits before the
// decimal point: 0.D x 10^exponent.
struct DecimalDigits {
    bool negative = false;
    std::string digits; // no leading zeros; empty for zero
    int exponent = 0;
};

DecimalDigits ToDigits(long double value, int significant)
{
    DecimalDigits result;
    result.negative = std::signbit(value);
    if (value == 0)
        return result;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Le", significant - 1, std::fabs(value));
    // The radix character is the C library's current one: "," once a toolkit has switched to
    // German settings, more than one byte in some locales. Keep the digits only.
    const char* p = buffer;
    for (; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            result.digits.push_back(*p);
    result.exponent = std::atoi(p + 1) + 1;
    return result;
}

void DropTrailingZeros(DecimalDigits& number)
{
    while (!number.digits.empty() && number.digits.back() == '0')
        number.digits.pop_back();
}

// Keeps `keep` digits, rounding the digit string half up (in magnitude).
void RoundDigitsHalfUp(DecimalDigits& number, int keep)
{
    if (keep >= static_cast<int>(number.digits.size()))
        return;
    if (keep < 0) {
        number.digits.clear();
        return;
    }
    const bool roundUp = number.digits[static_cast<std::size_t>(keep)] >= '5';
    number.digits.resize(static_cast<std::size_t>(keep));
    if (roundUp) {
        int i = keep - 1;
        for (; i >= 0 && number.digits[static_cast<std::size_t>(i)] == '9'; --i)
            number.digits[static_cast<std::size_t>(i)] = '0';
        if (i >= 0) {
            ++number.digits[static_cast<std::size_t>(i)];
        } else {
            number.digits.insert(number.digits.begin(), '1');
            ++number.exponent;
        }
    }
    DropTrailingZeros(number);
}

std::string ScientificText(const DecimalDigits& number, int minExponentDigits, std::string_view separator)
{
    std::string text = number.negative ? "-" : "";
    text += number.digits.empty() ? '0' : number.digits[0];
    if (number.digits.size() > 1) {
        text += separator;
        text.append(number.digits, 1);
    }
    const int exponent = number.digits.empty() ? 0 : number.exponent - 1;
    text += 'E';
    if (exponent < 0)
        text += '-';
    std::string exponentDigits = std::to_string(std::abs(exponent));
    if (static_cast<int>(exponentDigits.size()) < minExponentDigits)
        exponentDigits.insert(0, static_cast<std::size_t>(minExponentDigits) - exponentDigits.size(), '0');
    return text + exponentDigits;
}

// Fixed notation with `decimals` digits after the separator (none and no separator for 0).
std::string FixedText(const DecimalDigits& number, int decimals, std::string_view separator)
{
    const auto digitAt = [&](int i) {
        return i >= 0 && i < static_cast<int>(number.digits.size()) ? number.digits[static_cast<std::size_t>(i)]
                                                                     : '0';
    };
    std::string text = number.negative && !number.digits.empty() ? "-" : "";
    if (number.exponent <= 0)
        text += '0';
    for (int i = 0; i < number.exponent; ++i)
        text += digitAt(i);
    if (decimals > 0) {
        text += separator;
        for (int i = 0; i < decimals; ++i)
            text += digitAt(number.exponent + i);
    }
    return text;
}

} // namespace

std::string FormatFixed(long double value, int precision, int digits, std::string_view separator)
{
    // 18 significant digits first, as many as the extended format carries, then the rounding
    // of the rule on that digit string.
    DecimalDigits number = ToDigits(value, 18);
    DropTrailingZeros(number);
    if (!number.digits.empty()) {
        const int keep = std::min(precision, number.exponent + digits);
        RoundDigitsHalfUp(number, keep);
    }
    if (number.digits.empty())
        number.exponent = 0;
    if (number.exponent > precision)
        return ScientificText(number, digits > 4 ? 0 : digits, separator);
    return FixedText(number, digits, separator);
}

std::string FormatGeneral(double value, std::string_view separator)
{
    constexpr int Significant = 15;
    DecimalDigits number = ToDigits(value, Significant);
    DropTrailingZeros(number);
    if (number.digits.empty())
        return "0";
    if (number.exponent > Significant || number.exponent < -3)
        return ScientificText(number, 0, separator);
    const int decimals = std::max(0, static_cast<int>(number.digits.size()) - number.exponent);
    return FixedText(number, decimals, separator);
}

} // namespace rvfit
