#include "kepler_fit.h"

#include <algorithm>
#include <cmath>

namespace rvfit {

namespace {

constexpr double SecondsPerDay = 86400;
constexpr double FullCircle = 3600; // angle units
constexpr double LambdaLimit = 1e12;
constexpr int RunEvaluations = 24;
constexpr double Settled = 1e-10; // relative chi-squared gain below which a fit has converged

std::size_t Index(int i) { return static_cast<std::size_t>(i); }

// Solves m x = y (n x n, the leading block) by elimination with partial pivoting; a pivot that
// vanishes leaves its unknown at 0.
TPositionVector Solve(TCurvature m, TPositionVector y, int n)
{
    std::array<int, ParameterCount> row{};
    for (int i = 0; i < n; ++i)
        row[Index(i)] = i;
    TPositionVector x{};
    for (int c = 0; c < n; ++c) {
        int pivot = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(m[Index(r)][Index(c)]) > std::fabs(m[Index(pivot)][Index(c)]))
                pivot = r;
        std::swap(m[Index(c)], m[Index(pivot)]);
        std::swap(y[Index(c)], y[Index(pivot)]);
        if (!(std::fabs(m[Index(c)][Index(c)]) > 0))
            continue;
        for (int r = c + 1; r < n; ++r) {
            const double f = m[Index(r)][Index(c)] / m[Index(c)][Index(c)];
            for (int k = c; k < n; ++k)
                m[Index(r)][Index(k)] -= f * m[Index(c)][Index(k)];
            y[Index(r)] -= f * y[Index(c)];
        }
    }
    for (int c = n - 1; c >= 0; --c) {
        if (!(std::fabs(m[Index(c)][Index(c)]) > 0))
            continue;
        double sum = y[Index(c)];
        for (int k = c + 1; k < n; ++k)
            sum -= m[Index(c)][Index(k)] * x[Index(k)];
        x[Index(c)] = sum / m[Index(c)][Index(c)];
    }
    return x;
}

} // namespace

TParameterMask AllBut(TParameter held)
{
    TParameterMask mask = AllFree;
    mask[static_cast<std::size_t>(held)] = false;
    return mask;
}

double ClampPosition(TParameter parameter, double position)
{
    if (parameter == TParameter::Angle) {
        const double wrapped = std::fmod(position, FullCircle);
        return wrapped < 0 ? wrapped + FullCircle : wrapped;
    }
    const TScrollBarRange& range = ParameterRange(parameter);
    return std::clamp(position, static_cast<double>(range.Min), static_cast<double>(range.Max));
}

TKeplerFit::TKeplerFit(const TKeplerSystem& system, std::span<const TMeasurement> measurements)
    : Kepler(system), Data(measurements)
{
}

double TKeplerFit::Normal(const TPositionVector& positions, TCurvature& a, TPositionVector& b) const
{
    a = {};
    b = {};
    const TKeplerOrbit orbit = KeplerOrbit(Kepler, positions);
    double sum = 0;
    for (const TMeasurement& m : Data) {
        const TVelocityGradient g = KeplerVelocityGradient(Kepler, orbit, m.Time * SecondsPerDay);
        const double r = (m.Velocity - g.Velocity) / m.Error;
        sum += r * r;
        for (std::size_t i = 0; i < ParameterCount; ++i) {
            if (!Free[i])
                continue;
            const double gi = g.Derivatives[i] / m.Error;
            b[i] += gi * r;
            for (std::size_t j = 0; j <= i; ++j)
                if (Free[j])
                    a[i][j] += gi * g.Derivatives[j] / m.Error;
        }
    }
    for (std::size_t i = 0; i < ParameterCount; ++i)
        for (std::size_t j = 0; j < i; ++j)
            a[j][i] = a[i][j];
    return sum;
}

TCurvature TKeplerFit::Curvature(const TPositionVector& positions) const
{
    TKeplerFit all(Kepler, Data);
    all.Free = AllFree;
    TCurvature a;
    TPositionVector b;
    all.Normal(positions, a, b);
    return a;
}

void TKeplerFit::Begin(const TPositionVector& start, const TParameterMask& free)
{
    Free = free;
    Best = start;
    Lambda = 1e-3;
    BestChiSquare = Normal(Best, A, B);
    Converged = std::none_of(Free.begin(), Free.end(), [](bool f) { return f; });
}

bool TKeplerFit::Iterate()
{
    if (Converged)
        return false;
    while (Lambda < LambdaLimit) {
        // The free parameters packed into the leading block; one that sits at its scroll bar's end
        // and would step beyond it is held for this step, so that the others still move.
        TParameterMask moving = Free;
        std::array<int, ParameterCount> which{};
        int n = 0;
        TPositionVector step{};
        for (int round = 0; round <= ParameterCount; ++round) {
            n = 0;
            for (int i = 0; i < ParameterCount; ++i)
                if (moving[Index(i)])
                    which[Index(n++)] = i;
            TCurvature m{};
            TPositionVector y{};
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j)
                    m[Index(i)][Index(j)] = A[Index(which[Index(i)])][Index(which[Index(j)])];
                const double diagonal = A[Index(which[Index(i)])][Index(which[Index(i)])];
                m[Index(i)][Index(i)] += Lambda * (diagonal > 0 ? diagonal : 1);
                y[Index(i)] = B[Index(which[Index(i)])];
            }
            step = Solve(m, y, n);
            bool pinned = false;
            for (int i = 0; i < n; ++i) {
                const int k = which[Index(i)];
                const double next = Best[Index(k)] + step[Index(i)];
                if (ClampPosition(static_cast<TParameter>(k), next) != next && k != static_cast<int>(TParameter::Angle) &&
                    ClampPosition(static_cast<TParameter>(k), Best[Index(k)]) == Best[Index(k)] &&
                    (Best[Index(k)] == ParameterRange(static_cast<TParameter>(k)).Min ||
                     Best[Index(k)] == ParameterRange(static_cast<TParameter>(k)).Max)) {
                    moving[Index(k)] = false;
                    pinned = true;
                }
            }
            if (!pinned)
                break;
        }
        TPositionVector trial = Best;
        for (int i = 0; i < n; ++i) {
            const auto parameter = static_cast<TParameter>(which[Index(i)]);
            trial[Index(which[Index(i)])] = ClampPosition(parameter, Best[Index(which[Index(i)])] + step[Index(i)]);
        }
        TCurvature trialA;
        TPositionVector trialB;
        const double chi = Normal(trial, trialA, trialB);
        ++Evaluations;
        if (chi < BestChiSquare) {
            const double gain = BestChiSquare - chi;
            Best = trial;
            BestChiSquare = chi;
            A = trialA;
            B = trialB;
            Lambda = std::max(Lambda / 10, 1e-9);
            Converged = gain <= Settled * std::max(chi, 1.0);
            return !Converged;
        }
        Lambda *= 10;
    }
    Converged = true;
    return false;
}

// Bounded by chi-squared sums as well as by steps, so that one run stays within a few milliseconds.
void TKeplerFit::Run(const TPositionVector& start, const TParameterMask& free, int maxIterations)
{
    Begin(start, free);
    Evaluations = 0;
    for (int i = 0; i < maxIterations && Evaluations < RunEvaluations && Iterate(); ++i) {
    }
}

double ConditionalHalfWidth(const TCurvature& a, TParameter parameter)
{
    const auto i = static_cast<std::size_t>(parameter);
    return a[i][i] > 0 ? 1 / std::sqrt(a[i][i]) : 0;
}

double ProfileHalfWidth(const TCurvature& a, TParameter parameter)
{
    const auto i = static_cast<std::size_t>(parameter);
    TPositionVector unit{};
    unit[i] = 1;
    const TPositionVector column = Solve(a, unit, ParameterCount);
    return column[i] > 0 && std::isfinite(column[i]) ? std::sqrt(column[i]) : 0;
}

} // namespace rvfit
