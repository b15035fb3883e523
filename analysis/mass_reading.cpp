#include "mass_reading.h"

#include "catalogue.h"
#include "number_format.h"

#include <cmath>

namespace rvfit {

namespace {

constexpr long double DegreesToRadians = 3.14159265358979323846264338327950288L / 180;
constexpr long double TwiceAsHeavyInclination = 30; // sin 30° = 1/2

std::string Mass(long double kg, bool earthMasses, std::string_view separator)
{
    return earthMasses ? FormatFixed(kg / EarthMassKg, 8, 1, separator) + " Erdmassen"
                       : FormatFixed(kg / JupiterMassKg, 8, 2, separator) + " Jupitermassen";
}

} // namespace

TMassReading ReadMass(const TOrbitState& state, TPlanetId planet)
{
    TMassReading mass;
    mass.InclinationKnown = planet != pidNone && !IsEarthLike(planet);
    mass.InclinationDegrees = PlanetCatalogue(planet).InclinationDegrees;
    mass.FittedMass = state.PlanetMass;
    mass.MinimumMass = state.PlanetMass * sinl(mass.InclinationDegrees * DegreesToRadians);
    mass.JupiterMasses = static_cast<double>(state.PlanetMass / JupiterMassKg);
    mass.EarthMasses = static_cast<double>(state.PlanetMass / EarthMassKg);
    return mass;
}

long double TrueMass(long double minimumMass, long double inclinationDegrees)
{
    return minimumMass / sinl(inclinationDegrees * DegreesToRadians);
}

long double InclinationAboveProbability(long double inclinationDegrees)
{
    return cosl(inclinationDegrees * DegreesToRadians);
}

std::string MassSentence(const TMassReading& mass, std::string_view separator)
{
    if (mass.InclinationKnown)
        return "Die Bahnneigung i = " + FormatFixed(mass.InclinationDegrees, 6, 2, separator) +
               "° ist aus dem Transit bekannt, deshalb ist die angepasste Masse von " +
               Mass(mass.FittedMass, false, separator) + " (" + Mass(mass.FittedMass, true, separator) +
               ") die wahre Masse des Planeten.";
    // Twice the shown value, so that a pupil's own doubling agrees with the sentence.
    const long double percent = 100 * InclinationAboveProbability(TwiceAsHeavyInclination);
    const long double shown = std::round(mass.MinimumMass / EarthMassKg * 100) / 100;
    return "Bei zufällig ausgerichteter Bahn ist die wahre Masse mit " + FormatFixed(percent, 3, 0, separator) +
           " % Wahrscheinlichkeit höchstens doppelt so groß wie die Mindestmasse m·sin i = " +
           FormatFixed(shown, 8, 2, separator) + " Erdmassen, also höchstens " +
           FormatFixed(2 * shown, 8, 2, separator) + " Erdmassen.";
}

} // namespace rvfit
