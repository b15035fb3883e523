#pragma once
// How well chi-squared fits the error bars. The analysis holds the period (the data are folded with
// it), so four parameters are fitted and N - 4 degrees of freedom remain.

#include <cstdint>
#include <optional>

namespace rvfit {

inline constexpr int FittedParameterCount = 4;

// chi-squared / (N - 4); 0 where N <= 4 (nothing left to judge the fit by).
double ReducedChi2(double chiSquare, std::int32_t count);
// The same for a reading: nothing where N <= 4.
std::optional<double> ReducedChiSquare(double chiSquare, std::int32_t count);

// The chance that chi-squared with `degrees` degrees of freedom reaches `chiSquare` or more when the
// error bars are right (the chi-squared distribution's upper tail); 1 for degrees <= 0.
double ChiSquareChance(double chiSquare, int degrees);

// True where a chi-squared this large with N - 4 degrees of freedom has a chance below 5 % with
// correct error bars: the data scatter more than their error bars say.
bool ScattersMoreThanErrors(double chiSquare, std::int32_t count);

} // namespace rvfit
