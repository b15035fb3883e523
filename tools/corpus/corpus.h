#pragma once
// rvfit-corpus: many recomputes from a fixed seed, one line each, so that two builds of the model
// (the desktop's x87 one and the web's) can be compared line by line.
//
//   rvfit-corpus [--double] [--per-planet N] [--seed S]
//                                                N cases for each of the thirteen choices; with
//                                                --double the desktop build integrates as the web
//                                                build does (CosineMethod::Double)
//   rvfit-corpus --points PLANET S1 S2 S3 S4 S5  one case with all its curve points
//
// A line holds the planet, the five positions (in the scroll bars' order: eccentricity, angle,
// period, mass, offset), Edit1..Edit7, TimeShift, the point
// count, a 64-bit FNV-1a hash of all curve points and the fit sum's bits in hex.

#include "orbit_model.h"
#include "planet_id.h"

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string_view>

namespace rvfit {

struct TCorpusCase {
    TPlanetId Planet;
    TScrollBarPositions Positions;
};

// Case `index` of a planet's corpus: the first 32 are the corners of the five ranges, the
// longest period with the other bars at their start comes next, then random positions.
TCorpusCase CorpusCase(TPlanetId planet, int index, std::uint64_t seed);

std::uint64_t CurveHash(std::span<const TCurvePoint> curve);

// The command line above; returns the exit code (2 for bad input).
int RunCorpusTool(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

} // namespace rvfit
