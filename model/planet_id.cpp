#include "planet_id.h"

namespace rvfit {

namespace {
constexpr std::array<std::string_view, PlanetIdCount> Names = {
    "pidNone",        "pidKepler5b",   "pidHD17156b", "pidXO3b",       "pidCorot10b",
    "pidHATP14b",     "pidHATP2b",     "pidHD80606b", "pidCorot9b",    "pidProximaCenb",
    "pidGliese581c",  "pidHD85512b",   "pidGliese686b",
};
} // namespace

std::string_view PlanetIdName(TPlanetId id) { return Names.at(static_cast<std::size_t>(id)); }

std::optional<TPlanetId> PlanetIdFromName(std::string_view name)
{
    for (TPlanetId id : AllPlanetIds)
        if (Names[static_cast<std::size_t>(id)] == name)
            return id;
    return std::nullopt;
}

bool IsEarthLike(TPlanetId id)
{
    return id == pidProximaCenb || id == pidGliese581c || id == pidHD85512b || id == pidGliese686b;
}

} // namespace rvfit
