#pragma once
// The five fit parameters as the analysis shows them: German names, units, and the value a
// scroll-bar position stands for.

#include "orbit_model.h"
#include "planet_id.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rvfit {

// In the order of the fit suggestions and the command-line tool.
enum class TParameter { Period, Mass, Eccentricity, Angle, Offset };
inline constexpr int ParameterCount = 5;
inline constexpr std::array<TParameter, ParameterCount> AllParameters = {
    TParameter::Period, TParameter::Mass, TParameter::Eccentricity, TParameter::Angle, TParameter::Offset};

std::string_view ParameterName(TParameter parameter); // "Umlaufzeit", ...
// "Tage", "°", "" (eccentricity), "Jupitermassen" or "Erdmassen" by the planet's mass unit.
std::string_view ParameterUnit(TParameter parameter, TPlanetId planet);
int ParameterDigits(TParameter parameter); // decimals the analysis writes
const TScrollBarRange& ParameterRange(TParameter parameter);
std::int32_t& PositionOf(TScrollBarPositions& positions, TParameter parameter);
std::int32_t PositionOf(const TScrollBarPositions& positions, TParameter parameter);

// The value a (possibly fractional) position stands for, in ParameterUnit: days, mass units,
// eccentricity, degrees, and days for the offset (position times the planet's time-shift factor).
long double ParameterValue(TParameter parameter, long double position, TPlanetId planet);
// The value with ParameterDigits decimals and `separator`.
std::string FormatParameter(TParameter parameter, long double position, TPlanetId planet, std::string_view separator);
// "Umlaufzeit (Tage)", "Exzentrizität": a caption or a CSV name. For the four Earth-like planets
// the fit gives only the minimum mass: "Mindestmasse m·sin i (Erdmassen)".
std::string ParameterCaption(TParameter parameter, TPlanetId planet);
// The name after "für": "die Umlaufzeit", "den zeitlichen Offset", "die Mindestmasse m·sin i".
std::string ParameterObject(TParameter parameter, TPlanetId planet);
// The unit after "in" and after a number: "Tagen", "Grad", "Jupitermassen"; empty for the eccentricity.
std::string_view ParameterUnitDative(TParameter parameter, TPlanetId planet);
// A value with its unit as a sentence writes it: "3,545 Tagen", "261,7°", "0,004". `digits`
// decimals; the angle is taken round the circle.
std::string ValueWithUnit(TParameter parameter, long double position, TPlanetId planet, int digits,
                          std::string_view separator);
// The value alone with `digits` decimals, the angle round the circle (0 to 360 degrees).
std::string ValueText(TParameter parameter, long double position, TPlanetId planet, int digits,
                      std::string_view separator);

} // namespace rvfit
