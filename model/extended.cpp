#include "extended.h"

namespace rvfit {

#if LDBL_MANT_DIG == 113

namespace {

constexpr long double Ln2 = 0.693147180559945309417232121458176568L;

// e^x from x = k ln 2 + r, |r| <= ln 2 / 2, and the Taylor series of e^r to below 1e-34.
long double PreciseExp(long double x)
{
    const long double k = nearbyintl(x / Ln2);
    const long double r = x - k * Ln2;
    long double term = 1;
    long double sum = 1;
    for (int n = 1; n <= 32; ++n) {
        term = term * r / n;
        sum += term;
    }
    return ldexpl(sum, static_cast<int>(k));
}

} // namespace

TExtended ExtendedExp(TExtended x) { return PreciseExp(static_cast<long double>(x)); }

// One Newton step y + x e^-y - 1 from the double logarithm squares its error of about 1e-16.
TExtended ExtendedLog(TExtended x)
{
    const long double value = static_cast<long double>(x);
    const long double y = std::log(static_cast<double>(value));
    return y + value * PreciseExp(-y) - 1;
}

#endif

} // namespace rvfit
