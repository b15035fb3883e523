#pragma once
// The x87 80-bit extended type as the model's arithmetic. With g++ on x86 `long double` is that
// type and TExtended is only its name. Where `long double` is wider (WebAssembly: 128-bit IEEE in
// software) TExtended rounds every result to the x87's 64-bit significand, ties to even, so that
// the readouts, the time shift, the integration constants and the fit sum get the desktop's bits.

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace rvfit {

#if LDBL_MANT_DIG == 64

using TExtended = long double;
constexpr long double RoundToExtended(long double value) { return value; }
inline TExtended ExtendedSqrt(TExtended x) { return sqrtl(x); }
inline TExtended ExtendedExp(TExtended x) { return expl(x); }
inline TExtended ExtendedLog(TExtended x) { return logl(x); }
inline TExtended ExtendedSin(TExtended x) { return sinl(x); }
inline TExtended ExtendedCos(TExtended x) { return cosl(x); }

#elif LDBL_MANT_DIG == 113

// binary128 keeps 112 significand bits; the x87 keeps 63 after the leading one, so the lowest 49
// go. Both formats have a 15-bit exponent, so nothing else changes (subnormals never occur here).
constexpr long double RoundToExtended(long double value)
{
    struct TBits {
        std::uint64_t Low, High;
    };
    TBits bits = __builtin_bit_cast(TBits, value);
    const std::uint64_t exponent = (bits.High >> 48) & 0x7fff;
    if (exponent == 0 || exponent == 0x7fff)
        return value;
    constexpr std::uint64_t Dropped = (std::uint64_t{1} << 49) - 1;
    constexpr std::uint64_t Half = std::uint64_t{1} << 48;
    const std::uint64_t rest = bits.Low & Dropped;
    bits.Low &= ~Dropped;
    const bool odd = (bits.Low >> 49) & 1;
    if (rest > Half || (rest == Half && odd)) {
        bits.Low += Dropped + 1;
        if (bits.Low == 0)
            ++bits.High; // the carry may reach the exponent: the next power of two, as it should
    }
    return __builtin_bit_cast(long double, bits);
}

class TExtended {
public:
    constexpr TExtended() = default;
    constexpr TExtended(long double value) : Value(RoundToExtended(value)) {}
    constexpr explicit operator long double() const { return Value; }
    constexpr explicit operator double() const { return static_cast<double>(Value); }

    friend constexpr TExtended operator+(TExtended a, TExtended b) { return a.Value + b.Value; }
    friend constexpr TExtended operator-(TExtended a, TExtended b) { return a.Value - b.Value; }
    friend constexpr TExtended operator*(TExtended a, TExtended b) { return a.Value * b.Value; }
    friend constexpr TExtended operator/(TExtended a, TExtended b) { return a.Value / b.Value; }
    friend constexpr TExtended operator-(TExtended a) { return -a.Value; }
    friend constexpr bool operator==(TExtended a, TExtended b) { return a.Value == b.Value; }
    friend constexpr bool operator<(TExtended a, TExtended b) { return a.Value < b.Value; }
    friend constexpr bool operator>(TExtended a, TExtended b) { return a.Value > b.Value; }

private:
    long double Value = 0;
};

// musl's sqrtl, sinl and cosl are exact to the 128-bit type, which rounds to the x87 result.
inline TExtended ExtendedSqrt(TExtended x) { return sqrtl(static_cast<long double>(x)); }
inline TExtended ExtendedSin(TExtended x) { return sinl(static_cast<long double>(x)); }
inline TExtended ExtendedCos(TExtended x) { return cosl(static_cast<long double>(x)); }
// musl's expl and logl for the 128-bit type are only the double functions; these are exact to
// about 1e-32 before the rounding.
TExtended ExtendedExp(TExtended x);
TExtended ExtendedLog(TExtended x);

#else
#error "long double is neither the x87 type nor 128-bit IEEE"
#endif

} // namespace rvfit
