#pragma once
// The stand-in for records 6 to 180 of HD 85512 b, used until the HARPS table is imported: a
// simulated HARPS table of 185 lines, run through the importer's own conversion.
//
// The table holds the ten published records, as the observations they imply under the assumed
// epoch and gamma (their period counts are fixed by their digits), and 175 simulated ones:
// 1. Time: a period count n from 0 to 46 and a folded time strictly between records 5 and 181,
//    both uniform, in whole 1e-5 d; drawn again if the observation would fall outside the night
//    at La Silla (BJD fraction 0.47 to 0.90) or the folded time is already taken.
// 2. sigma: with probability 0.9 normal around 0.38 m/s (sd 0.05 m/s), else uniform from 0.45
//    to 1.20 m/s; rounded to 0.01 m/s and kept within 0.27 to 1.20 m/s, the published range.
// 3. Velocity: the published orbit (P = 58.43 d, K = 0.769 m/s, e = 0.11, omega = 178 deg) plus
//    normal noise of the record's error sqrt(sigma^2 + 0.7^2), rounded to 0.01 m/s as HARPS
//    lists it; drawn again while it lies outside the data set's range (-2.74 to 3.76 m/s).
// 4. The data set's extremes belong to records 6 to 180, so the lowest and the highest of the
//    175 velocities are set to them (-2.74 and 3.76 m/s), and if no sigma came out 0.27 m/s,
//    the smallest does (the first of equal ones).
// The periastron time of the orbit is not published relative to our fold: PeriastronTime puts
// the curve where it lies closest (least squares over one period, rms 0.09 m/s) to the suggested
// fit of the program (P 58.43 d, 3.54 Earth masses, e 0.268, omega 168.2 deg, periastron at
// 18.04 d), which was made on the measurements.
//
// Random numbers: std::mt19937_64 (its sequence is fixed by the C++ standard), uniform numbers
// from its top 53 bits and normal ones by Box-Muller, both written here, so that the table does
// not depend on the standard library's distributions.

#include "hd85512b_table.h"

#include <cstdint>
#include <random>
#include <vector>

namespace rvfit::hd85512b {

inline constexpr std::uint64_t DefaultSeed = 85512;
inline constexpr int SimulatedCount = RecordCount - 2 * PublishedAtEachEnd;

struct TOrbit {
    double Period = hd85512b::Period; // d
    double Amplitude = 0.769;         // K, m/s
    double Eccentricity = 0.11;
    double PeriastronAngle = 178;     // omega, degrees
    double PeriastronTime = 19.57;    // d, in the folded time
};

// Radial velocity of the star in m/s at folded time t (d): K (cos(nu + omega) + e cos omega).
double OrbitVelocity(const TOrbit& orbit, double t);

class TRandom {
public:
    explicit TRandom(std::uint64_t seed) : Engine(seed) {}
    double Uniform();  // [0, 1)
    double Gaussian(); // mean 0, sd 1

private:
    std::mt19937_64 Engine;
};

// The simulated table, in order of BJD: 185 lines, ten of them the published records.
std::vector<TCdsRow> SimulateTable(std::uint64_t seed = DefaultSeed);

// Writes rows in fixed CDS-style columns: BJD (d), RV (km/s), sigma (km/s), to five decimals,
// all that simulated rows have.
void WriteCdsTable(std::ostream& out, std::span<const TCdsRow> rows);

} // namespace rvfit::hd85512b
