#include "parameters.h"

#include "number_format.h"

namespace rvfit {

namespace {

constexpr long double SecondsPerDay = 86400;

struct TParameterInfo {
    std::string_view Name;
    std::string_view Unit; // empty for the mass: it depends on the planet
    int Digits;
    const TScrollBarRange& Range;
    std::int32_t TScrollBarPositions::*Field;
};

const std::array<TParameterInfo, ParameterCount> Infos = {{
    {"Umlaufzeit", "Tage", 3, PeriodRange, &TScrollBarPositions::Period},
    {"Masse", "", 3, MassRange, &TScrollBarPositions::Mass},
    {"Exzentrizität", "", 3, EccentricityRange, &TScrollBarPositions::Eccentricity},
    {"Periastronwinkel", "°", 1, AngleRange, &TScrollBarPositions::Angle},
    {"Zeitlicher Offset", "Tage", 4, OffsetRange, &TScrollBarPositions::Offset},
}};

const TParameterInfo& Info(TParameter parameter) { return Infos[static_cast<std::size_t>(parameter)]; }

} // namespace

std::string_view ParameterName(TParameter parameter) { return Info(parameter).Name; }

std::string_view ParameterUnit(TParameter parameter, TPlanetId planet)
{
    if (parameter == TParameter::Mass)
        return IsEarthLike(planet) ? "Erdmassen" : "Jupitermassen";
    return Info(parameter).Unit;
}

int ParameterDigits(TParameter parameter) { return Info(parameter).Digits; }

const TScrollBarRange& ParameterRange(TParameter parameter) { return Info(parameter).Range; }

std::int32_t& PositionOf(TScrollBarPositions& positions, TParameter parameter)
{
    return positions.*(Info(parameter).Field);
}

std::int32_t PositionOf(const TScrollBarPositions& positions, TParameter parameter)
{
    return positions.*(Info(parameter).Field);
}

long double ParameterValue(TParameter parameter, long double position, TPlanetId planet)
{
    switch (parameter) {
    case TParameter::Angle: return position / 10;
    case TParameter::Offset: return position * TimeShiftFactor(planet) / SecondsPerDay;
    case TParameter::Period:
    case TParameter::Mass:
    case TParameter::Eccentricity: break;
    }
    return position / 1000;
}

std::string FormatParameter(TParameter parameter, long double position, TPlanetId planet, std::string_view separator)
{
    return FormatFixed(ParameterValue(parameter, position, planet), 12, ParameterDigits(parameter), separator);
}

std::string ParameterCaption(TParameter parameter, TPlanetId planet)
{
    const std::string_view unit = ParameterUnit(parameter, planet);
    std::string caption(ParameterName(parameter));
    if (!unit.empty())
        caption += " (" + std::string(unit) + ")";
    return caption;
}

} // namespace rvfit
