#include "chi_square_chance.h"

#include <cmath>

namespace rvfit {

namespace {

constexpr double Significance = 0.05;
constexpr int MaxTerms = 1000;
constexpr double Accuracy = 1e-14;
constexpr double Tiny = 1e-300;

// The regularised lower incomplete gamma function P(a, x) by its series (for x < a + 1).
double LowerSeries(double a, double x)
{
    double term = 1 / a;
    double sum = term;
    for (int n = 1; n < MaxTerms && std::fabs(term) > std::fabs(sum) * Accuracy; ++n) {
        term *= x / (a + n);
        sum += term;
    }
    return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// The regularised upper incomplete gamma function Q(a, x) by its continued fraction (for x >= a + 1),
// evaluated by the modified Lentz method.
double UpperFraction(double a, double x)
{
    double b = x + 1 - a;
    double c = 1 / Tiny;
    double d = 1 / b;
    double h = d;
    for (int i = 1; i < MaxTerms; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        d = std::fabs(d) < Tiny ? Tiny : d;
        c = b + an / c;
        c = std::fabs(c) < Tiny ? Tiny : c;
        d = 1 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1) < Accuracy)
            break;
    }
    return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

} // namespace

double ReducedChi2(double chiSquare, std::int32_t count)
{
    return count > FittedParameterCount ? chiSquare / (count - FittedParameterCount) : 0;
}

std::optional<double> ReducedChiSquare(double chiSquare, std::int32_t count)
{
    if (count <= FittedParameterCount)
        return std::nullopt;
    return ReducedChi2(chiSquare, count);
}

double ChiSquareChance(double chiSquare, int degrees)
{
    if (degrees <= 0 || !(chiSquare > 0))
        return 1;
    const double a = degrees / 2.0, x = chiSquare / 2;
    return x < a + 1 ? 1 - LowerSeries(a, x) : UpperFraction(a, x);
}

bool ScattersMoreThanErrors(double chiSquare, std::int32_t count)
{
    return count > FittedParameterCount && ChiSquareChance(chiSquare, count - FittedParameterCount) < Significance;
}

} // namespace rvfit
