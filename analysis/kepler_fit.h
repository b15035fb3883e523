#pragma once
// Least squares on the exact Keplerian model: Levenberg-Marquardt over the scroll-bar positions
// (real-valued), some held and the others free within their scroll bars' ranges (the angle wraps
// round the circle), and the curvature that turns chi-squared into expected half-widths.

#include "kepler.h"

#include <array>
#include <span>

namespace rvfit {

using TParameterMask = std::array<bool, ParameterCount>;
inline constexpr TParameterMask AllFree = {true, true, true, true, true};
TParameterMask AllBut(TParameter held);

// Keeps a position inside its scroll bar's range; the angle is taken round the circle instead.
double ClampPosition(TParameter parameter, double position);

// J^T J of the normalised residuals (v - model) / sigma by the positions: near a minimum,
// chi-squared rises by d^T A d for a step d.
using TCurvature = std::array<std::array<double, ParameterCount>, ParameterCount>;

class TKeplerFit {
public:
    // The measurements must outlive the fit.
    TKeplerFit(const TKeplerSystem& system, std::span<const TMeasurement> measurements);

    // Starts at `start` with the masked parameters free.
    void Begin(const TPositionVector& start, const TParameterMask& free);
    // One step: one chi-squared sum with its derivatives; false once converged. Steps stay within a
    // trust region and are taken only where the local quadratic model foresaw their drop, so that
    // a fit follows its own valley down and never leaps into a distant one.
    bool Iterate();
    int IterationCount() const { return Iterations; }
    // Begin, then Iterate up to `maxIterations` times.
    void Run(const TPositionVector& start, const TParameterMask& free, int maxIterations = 40);

    const TPositionVector& Positions() const { return Best; }
    double ChiSquare() const { return BestChiSquare; }
    // At any positions, over all five.
    TCurvature Curvature(const TPositionVector& positions) const;
    const TKeplerSystem& System() const { return Kepler; }
    std::span<const TMeasurement> Measurements() const { return Data; }

private:
    // Chi-squared, and J^T J and J^T r over the free parameters.
    double Normal(const TPositionVector& positions, TCurvature& a, TPositionVector& b) const;

    TKeplerSystem Kepler;
    std::span<const TMeasurement> Data;
    TParameterMask Free{};
    TPositionVector Best{};
    double BestChiSquare = 0;
    TCurvature A{};
    TPositionVector B{};
    TPositionVector Scale{}; // 1 / conditional half-width at the start
    double Lambda = 0;
    double Radius = 0;
    int Iterations = 0;
    bool Converged = true;
};

// Expected half-widths of the Delta chi-squared = 1 ranges from the curvature: with the other four
// held, 1 / sqrt(A_ii); with them refitted, sqrt((A^-1)_ii). Zero where the curvature says nothing.
double ConditionalHalfWidth(const TCurvature& a, TParameter parameter);
double ProfileHalfWidth(const TCurvature& a, TParameter parameter);

} // namespace rvfit
