#pragma once
// The selectable data sets: "keine Daten" and the twelve exoplanets.

#include <array>
#include <optional>
#include <string_view>

namespace rvfit {

enum TPlanetId : int {
    pidNone,
    pidKepler5b,
    pidHD17156b,
    pidXO3b,
    pidCorot10b,
    pidHATP14b,
    pidHATP2b,
    pidHD80606b,
    pidCorot9b,
    pidProximaCenb,
    pidGliese581c,
    pidHD85512b,
    pidGliese686b,
};

inline constexpr int PlanetIdCount = 13;

inline constexpr std::array<TPlanetId, PlanetIdCount> AllPlanetIds = {
    pidNone,        pidKepler5b,   pidHD17156b, pidXO3b,       pidCorot10b,
    pidHATP14b,     pidHATP2b,     pidHD80606b, pidCorot9b,    pidProximaCenb,
    pidGliese581c,  pidHD85512b,   pidGliese686b,
};

// The enumerator's own name ("pidKepler5b"), as the command-line tools take it.
std::string_view PlanetIdName(TPlanetId id);
std::optional<TPlanetId> PlanetIdFromName(std::string_view name);

// The four planets without a transit: mass in Earth masses, inclination unknown.
bool IsEarthLike(TPlanetId id);

} // namespace rvfit
