#pragma once
// Integers from the Mersenne Twister by multiply-and-shift, for the seeded monkey tests: the
// standard fixes mt19937's output, but not what uniform_int_distribution makes of it, so a run
// replays exactly on every standard library.

#include <cstddef>
#include <cstdint>
#include <random>

namespace rvfit::testsupport {

class TMonkeyRandom {
public:
    explicit TMonkeyRandom(std::uint32_t seed) : Engine(seed) {}
    // 0 .. n - 1, for n up to 2^32.
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>((std::uint64_t{Engine()} * n) >> 32); }
    int Between(int low, int high) { return low + static_cast<int>(Below(static_cast<std::size_t>(high - low) + 1)); }

private:
    std::mt19937 Engine;
};

} // namespace rvfit::testsupport
