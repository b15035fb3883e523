#include "parameters.h"

#include "number_format.h"

#include <cmath>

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
    std::string caption(parameter == TParameter::Mass && IsEarthLike(planet) ? "Mindestmasse m·sin i"
                                                                              : ParameterName(parameter));
    if (!unit.empty())
        caption += " (" + std::string(unit) + ")";
    return caption;
}

} // namespace rvfit

namespace rvfit {

std::string ParameterObject(TParameter parameter, TPlanetId planet)
{
    switch (parameter) {
    case TParameter::Period: return "die Umlaufzeit";
    case TParameter::Mass: return IsEarthLike(planet) ? "die Mindestmasse m·sin i" : "die Masse";
    case TParameter::Eccentricity: return "die Exzentrizität";
    case TParameter::Angle: return "den Periastronwinkel";
    case TParameter::Offset: break;
    }
    return "den zeitlichen Offset";
}

std::string_view ParameterUnitDative(TParameter parameter, TPlanetId planet)
{
    switch (parameter) {
    case TParameter::Period:
    case TParameter::Offset: return "Tagen";
    case TParameter::Angle: return "Grad";
    case TParameter::Eccentricity: return "";
    case TParameter::Mass: break;
    }
    return IsEarthLike(planet) ? "Erdmassen" : "Jupitermassen";
}

std::string ValueText(TParameter parameter, long double position, TPlanetId planet, int digits,
                      std::string_view separator)
{
    if (parameter == TParameter::Angle) {
        const long double range = AngleRange.Max;
        position = fmodl(position, range);
        if (position < 0)
            position += range;
    }
    return FormatFixed(ParameterValue(parameter, position, planet), 15, digits, separator);
}

std::string ValueWithUnit(TParameter parameter, long double position, TPlanetId planet, int digits,
                          std::string_view separator)
{
    const std::string value = ValueText(parameter, position, planet, digits, separator);
    if (parameter == TParameter::Angle)
        return value + "°";
    const std::string_view unit = ParameterUnitDative(parameter, planet);
    return unit.empty() ? value : value + " " + std::string(unit);
}

} // namespace rvfit
