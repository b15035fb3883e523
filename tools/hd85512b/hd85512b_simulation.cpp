#include "hd85512b_simulation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <set>

namespace rvfit::hd85512b {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Times in whole 1e-5 d, velocities in um/s (1e-9 km/s), sigmas in 0.01 m/s.
constexpr std::int64_t TimeUnitsPerDay = 100'000;
constexpr std::int64_t NanoPerTimeUnit = 10'000;
constexpr std::int64_t MicroPerCenti = 10'000;
constexpr std::int64_t EpochUnits = 245'300'000'000; // AssumedEpoch
constexpr std::int64_t PeriodUnits = 5'843'000;
constexpr int LastCycle = 46;
constexpr double NightStart = 0.47; // BJD fractions of the night at La Silla, about 23 h to 9.6 h UT
constexpr double NightEnd = 0.90;
constexpr std::int64_t SmallestSigma = 27; // the data set's error range, in 0.01 m/s
constexpr std::int64_t LargestSigma = 120;
constexpr std::int64_t LowestVelocity = -2'738'676; // um/s, the data set's velocity range
constexpr std::int64_t HighestVelocity = 3'761'324;

// Period counts of the ten published records, in the order 1-5, 181-185. Records 1 to 5 and
// 185 allow no other within 0 to 46; 181 to 184 would fold the same with 25 more or fewer
// periods, and these put them in the night.
constexpr std::array<std::int64_t, 2 * PublishedAtEachEnd> PublishedCycles = {45, 33, 31, 46, 0,
                                                                              20, 21, 32, 30, 45};

struct TObservation {
    std::int64_t TimeUnits = 0; // folded
    std::int64_t Cycle = 0;
    std::int64_t Sigma = 0;     // 0.01 m/s
    std::int64_t Velocity = 0;  // um/s, systemic velocity removed (RV in whole 0.01 m/s minus gamma)
};

std::int64_t TimeUnits(double days) { return std::llround(days * TimeUnitsPerDay); }

double SigmaKms(std::int64_t sigma) { return static_cast<double>(sigma) / 1e5; }

// Velocity as HARPS would list it: RV rounded to 0.01 m/s, minus gamma.
std::int64_t ListedVelocity(double velocity)
{
    const std::int64_t rvCenti = std::llround((velocity + AssumedGammaKms * 1000) * 100);
    return rvCenti * MicroPerCenti - AssumedGammaMicroMs;
}

TCdsRow Row(const TObservation& o)
{
    const std::int64_t bjdUnits = EpochUnits + o.Cycle * PeriodUnits + o.TimeUnits;
    return {bjdUnits * NanoPerTimeUnit, o.Velocity + AssumedGammaMicroMs, o.Sigma * MicroPerCenti};
}

std::vector<TObservation> PublishedObservations()
{
    std::vector<TObservation> observations;
    const std::vector<TRecord> published = PublishedRecords();
    for (std::size_t k = 0; k < published.size(); ++k) {
        const TRecord& r = published[k];
        observations.push_back({TimeUnits(r.Time), PublishedCycles[k],
                                std::llround(std::sqrt(r.Error * r.Error - JitterSquared) * 100),
                                std::llround(r.Velocity * 1e6)});
    }
    return observations;
}

std::int64_t DrawSigma(TRandom& random)
{
    const double sigma =
        random.Uniform() < 0.9 ? 0.38 + 0.05 * random.Gaussian() : 0.45 + 0.75 * random.Uniform();
    return std::clamp<std::int64_t>(std::llround(sigma * 100), SmallestSigma, LargestSigma);
}

} // namespace

double OrbitVelocity(const TOrbit& orbit, double t)
{
    const double e = orbit.Eccentricity;
    double phase = std::fmod((t - orbit.PeriastronTime) / orbit.Period, 1.0);
    if (phase < 0)
        phase += 1;
    const double meanAnomaly = 2 * Pi * phase;
    double eccentricAnomaly = meanAnomaly;
    for (int k = 0; k < 50; ++k) {
        const double step = (eccentricAnomaly - e * std::sin(eccentricAnomaly) - meanAnomaly) /
                            (1 - e * std::cos(eccentricAnomaly));
        eccentricAnomaly -= step;
        if (std::fabs(step) < 1e-15)
            break;
    }
    const double trueAnomaly = 2 * std::atan2(std::sqrt(1 + e) * std::sin(eccentricAnomaly / 2),
                                              std::sqrt(1 - e) * std::cos(eccentricAnomaly / 2));
    const double omega = orbit.PeriastronAngle * Pi / 180;
    return orbit.Amplitude * (std::cos(trueAnomaly + omega) + e * std::cos(omega));
}

double TRandom::Uniform() { return static_cast<double>(Engine() >> 11) * 0x1.0p-53; }

double TRandom::Gaussian()
{
    const double u1 = 1 - Uniform(); // (0, 1]: the logarithm stays finite
    const double u2 = Uniform();
    return std::sqrt(-2 * std::log(u1)) * std::cos(2 * Pi * u2);
}

std::vector<TCdsRow> SimulateTable(std::uint64_t seed)
{
    TRandom random(seed);
    const TOrbit orbit;
    const std::vector<TObservation> published = PublishedObservations();
    const std::int64_t firstTime = published[PublishedAtEachEnd - 1].TimeUnits;
    const std::int64_t lastTime = published[PublishedAtEachEnd].TimeUnits;

    std::set<std::int64_t> taken;
    for (const TObservation& o : published)
        taken.insert(o.TimeUnits);
    std::vector<TObservation> simulated;
    while (simulated.size() < static_cast<std::size_t>(SimulatedCount)) {
        TObservation o;
        o.Cycle = static_cast<std::int64_t>(random.Uniform() * (LastCycle + 1));
        const double gap = static_cast<double>(lastTime - firstTime - 1);
        o.TimeUnits = firstTime + 1 + static_cast<std::int64_t>(random.Uniform() * gap);
        const std::int64_t bjdUnits = EpochUnits + o.Cycle * PeriodUnits + o.TimeUnits;
        const double night = static_cast<double>(bjdUnits % TimeUnitsPerDay) / TimeUnitsPerDay;
        if (night < NightStart || night > NightEnd || !taken.insert(o.TimeUnits).second)
            continue;
        o.Sigma = DrawSigma(random);
        const double error = ErrorMs(SigmaKms(o.Sigma));
        const double model = OrbitVelocity(orbit, static_cast<double>(o.TimeUnits) / TimeUnitsPerDay);
        do
            o.Velocity = ListedVelocity(model + error * random.Gaussian());
        while (o.Velocity < LowestVelocity || o.Velocity > HighestVelocity);
        simulated.push_back(o);
    }

    std::ranges::min_element(simulated, {}, &TObservation::Velocity)->Velocity = LowestVelocity;
    std::ranges::max_element(simulated, {}, &TObservation::Velocity)->Velocity = HighestVelocity;
    std::ranges::min_element(simulated, {}, &TObservation::Sigma)->Sigma = SmallestSigma;

    std::vector<TObservation> all = published;
    all.insert(all.end(), simulated.begin(), simulated.end());
    const auto bjd = [](const TObservation& o) { return o.Cycle * PeriodUnits + o.TimeUnits; };
    std::ranges::sort(all, {}, bjd);
    std::vector<TCdsRow> rows;
    for (const TObservation& o : all)
        rows.push_back(Row(o));
    return rows;
}

void WriteCdsTable(std::ostream& out, std::span<const TCdsRow> rows)
{
    for (const TCdsRow& row : rows) {
        std::array<char, 64> line{};
        std::snprintf(line.data(), line.size(), "%13s %9s %7s",
                      ScaledDecimal(row.BjdNano / NanoPerTimeUnit, 5).c_str(),
                      ScaledDecimal(row.RvMicroMs / MicroPerCenti, 5).c_str(),
                      ScaledDecimal(row.SigmaMicroMs / MicroPerCenti, 5).c_str());
        out << line.data() << '\n';
    }
}

} // namespace rvfit::hd85512b
