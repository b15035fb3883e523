#include "kepler_fit.h"

#include <algorithm>
#include <cmath>

namespace rvfit {

namespace {

constexpr double SecondsPerDay = 86400;
constexpr double FullCircle = 3600; // angle units
// A fit has converged when a step gains less than this share of chi-squared, or when a full step
// (not cut short by the trust region) gains less than SettledGain: the next would gain far less.
constexpr double Settled = 1e-10;
constexpr double SettledGain = 1e-4;
// The damping only steadies a step along a direction the data do not fix (the angle and the offset
// of a circular orbit); the trust region decides how far a step goes.
constexpr double InitialLambda = 1e-3;
constexpr double MinimumLambda = 1e-7;
constexpr double MaximumLambda = 1e6;
// Trust radius in half-widths (the step's length with each parameter divided by its conditional
// half-width at the start): it doubles after a step the quadratic model foresaw well and shrinks
// fourfold after one it did not.
constexpr double InitialRadius = 3;
constexpr double MaximumRadius = 1e4;
constexpr double SmallestRadius = 1e-6;
constexpr double WellPredicted = 0.25;
constexpr double VeryWellPredicted = 0.75;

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
    Lambda = InitialLambda;
    Radius = InitialRadius;
    Iterations = 0;
    BestChiSquare = Normal(Best, A, B);
    // Each parameter's scale is its conditional half-width here; one the data do not feel gets a
    // hundredth of its scroll bar.
    for (std::size_t i = 0; i < ParameterCount; ++i) {
        const TScrollBarRange& range = ParameterRange(static_cast<TParameter>(i));
        Scale[i] = A[i][i] > 0 ? std::sqrt(A[i][i]) : 100.0 / (range.Max - range.Min);
    }
    Converged = std::none_of(Free.begin(), Free.end(), [](bool f) { return f; });
}

bool TKeplerFit::Iterate()
{
    if (Converged)
        return false;
    ++Iterations;
    // The free parameters packed into the leading block; one that sits at its scroll bar's end and
    // would step beyond it is held for this step, so that the others still move.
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
            const auto parameter = static_cast<TParameter>(k);
            const TScrollBarRange& range = ParameterRange(parameter);
            const double next = Best[Index(k)] + step[Index(i)];
            if (parameter != TParameter::Angle && ClampPosition(parameter, next) != next &&
                (Best[Index(k)] == range.Min || Best[Index(k)] == range.Max)) {
                moving[Index(k)] = false;
                pinned = true;
            }
        }
        if (!pinned)
            break;
    }
    // The trust region: a step longer than Radius half-widths is shortened to it.
    double length = 0;
    for (int i = 0; i < n; ++i) {
        const double scaled = step[Index(i)] * Scale[Index(which[Index(i)])];
        length += scaled * scaled;
    }
    length = std::sqrt(length);
    const double shorten = length > Radius ? Radius / length : 1;
    TPositionVector trial = Best;
    TPositionVector d{};
    for (int i = 0; i < n; ++i) {
        const std::size_t k = Index(which[Index(i)]);
        trial[k] = ClampPosition(static_cast<TParameter>(k), Best[k] + step[Index(i)] * shorten);
        d[k] = step[Index(i)] * shorten;
    }
    // The drop the local quadratic model promises: 2 d.b - d.A.d.
    double predicted = 0;
    for (std::size_t i = 0; i < ParameterCount; ++i) {
        predicted += 2 * d[i] * B[i];
        for (std::size_t j = 0; j < ParameterCount; ++j)
            predicted -= d[i] * A[i][j] * d[j];
    }
    TCurvature trialA;
    TPositionVector trialB;
    const double chi = Normal(trial, trialA, trialB);
    const double gain = BestChiSquare - chi;
    // Taken only where the model foresaw the drop fairly well: a step that lands in another valley
    // by luck is refused, and the region shrinks until the model holds again.
    if (gain > 0 && predicted > 0 && gain >= WellPredicted * predicted) {
        Best = trial;
        BestChiSquare = chi;
        A = trialA;
        B = trialB;
        Lambda = std::max(Lambda / 10, MinimumLambda);
        if (gain >= VeryWellPredicted * predicted && shorten < 1)
            Radius = std::min(2 * Radius, MaximumRadius);
        Converged = gain <= Settled * std::max(chi, 1.0) || (shorten == 1 && gain <= SettledGain);
    } else {
        Radius = std::min(Radius, length) / 4;
        Lambda = std::min(Lambda * 10, MaximumLambda);
        Converged = Radius < SmallestRadius;
    }
    return !Converged;
}

// Bounded by iterations, each one chi-squared sum with its derivatives.
void TKeplerFit::Run(const TPositionVector& start, const TParameterMask& free, int maxIterations)
{
    Begin(start, free);
    while (Iterations < maxIterations && Iterate()) {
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
