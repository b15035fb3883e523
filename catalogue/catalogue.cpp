#include "catalogue.h"

#include "extended.h"

#include "datasets/datasets.h"

#include <string>

namespace rvfit {

namespace {

constexpr TExtended Pi = 3.14159265358979323846264338327950288L;

using enum TVelocityRule;

// Star masses are solar masses times 1.998e30 kg; "keine Daten" takes Kepler-5's values.
constexpr std::array<TPlanetEntry, PlanetIdCount> Entries = {{
    {2.745252e30L, 90, 8, 432000, Plus46_7, "keine Daten", "            ", 0, "", 0, ""},
    {2.745252e30L, 86.3L, 8, 432000, Plus46_7, "Kepler 5b", " Kepler 5 ", 2, "Kepler 5b", 5,
     "              T = 3,546 Tage"},
    {2.56743e30L, 87.82L, 43, 3110400, Listed, "HD 17156 b", " HD-17156 ", 3, "HD 17156 b", 0,
     "              T = 21,218 Tage"},
    {2.423574e30L, 84.2L, 23, 432000, Listed, "XO-3b", " XO-3 ", 4, "XO-3b", 10,
     "              T = 3,191 Tage"},
    {1.77822e30L, 88.55L, 19, 1728000, Minus15330, "Corot-10b", " Corot-10 ", 5, "Corot-10b", 5,
     "              T = 13,244 Tage"},
    {2.769228e30L, 83.5L, 14, 604800, Listed, "HAT-P-14b", " HAT-P-14 ", 6, "HAT-P-14b", 2,
     "              T = 4,630 Tage"},
    {2.71728e30L, 86.72L, 47, 604800, Listed, "HAT-P-2b", " HAT-P-2 ", 8, "HAT-P-2b", 4,
     "              T = 5,628 Tage"},
    {2.0979e30L, 89.32L, 73, 10368000, GroupOffset, "HD 80606", " HD 80606 ", 10, "HD 80606", 4,
     "              T = 111,43 Tage"},
    {1.97802e30L, 89.99L, 14, 10368000, Listed, "Corot-9b", " Corot-9b ", 11, "Corot-9b", 6,
     "              T = 95,274 Tage"},
    {2.3976e29L, 90, 52, 1036800, Listed, "Proxima C.-b", " Proxima Centauri b ", 9, "", 0, ""},
    {6.1938e29L, 90, 49, 1209600, Listed, "Gliese 581 c", " Gliese 581 c ", 12, "", 0, ""},
    {1.37862e30L, 90, 185, 5616000, Listed, "HD 85512 b", " HD 85512 b ", 13, "", 0, ""},
    {8.3916e29L, 90, 84, 1382400, Listed, "Gliese 686 b", " Gliese 686 b ", 14, "", 0, ""},
}};

constexpr std::array<TFitSuggestion, PlanetIdCount> Suggestions = {{
    {4000, 1000, 0, 0, 0},
    {3546, 2120, 0, 0, -139430},
    {21218, 3290, 679, 1219, -638213},
    {3191, 11990, 276, 3469, 80637},
    {13244, 2763, 529, 2193, 570480},
    {4630, 2234, 106, 942, 26568},
    {5628, 9089, 535, 1849, 127116},
    {111430, 4201, 933, 3010, -291458},
    {95274, 871, 224, 0, 318504},
    {11186, 1272, 68, 3103, 410822},
    {12932, 5030, 160, 2670, -962},
    {58430, 3540, 268, 1682, 155866},
    {15532, 7100, 0, 0, -161321},
}};

std::span<const datasets::TListedRecord> ListedRecords(TPlanetId planet)
{
    using namespace datasets;
    switch (planet) {
    case pidNone:
    case pidKepler5b: return Kepler5bRecords;
    case pidHD17156b: return HD17156bRecords;
    case pidXO3b: return XO3bRecords;
    case pidCorot10b: return Corot10bRecords;
    case pidHATP14b: return HATP14bRecords;
    case pidHATP2b: return HATP2bRecords;
    case pidHD80606b: return HD80606bRecords;
    case pidCorot9b: return Corot9bRecords;
    case pidProximaCenb: return ProximaCenbRecords;
    case pidGliese581c: return Gliese581cRecords;
    case pidHD85512b: return HD85512bRecords;
    case pidGliese686b: return Gliese686bRecords;
    }
    return {};
}

std::size_t Index(TPlanetId planet) { return static_cast<std::size_t>(planet); }

} // namespace

const TPlanetEntry& PlanetCatalogue(TPlanetId planet) { return Entries.at(Index(planet)); }

const TFitSuggestion& FitSuggestions(TPlanetId planet) { return Suggestions.at(Index(planet)); }

std::string_view PlanetFullName(TPlanetId planet)
{
    constexpr std::array<std::string_view, PlanetIdCount> Names = {
        "keine Daten", "Kepler-5 b",         "HD 17156 b",   "XO-3 b",     "CoRoT-10 b",   "HAT-P-14 b", "HAT-P-2 b",
        "HD 80606 b",  "CoRoT-9 b",          "Proxima Centauri b", "Gliese 581 c", "HD 85512 b", "Gliese 686 b"};
    return Names[static_cast<std::size_t>(planet)];
}

long double InclinationRadians(TPlanetId planet)
{
    return static_cast<long double>(TExtended(PlanetCatalogue(planet).InclinationDegrees) * (Pi / 180));
}

TTransitLines TransitLines(TPlanetId planet)
{
    const TPlanetEntry& entry = PlanetCatalogue(planet);
    if (entry.TransitName.empty())
        return {};
    std::string line1 = "\"";
    line1.append(entry.TransitName).append("\" ist ein Transitplanet.");
    line1.append(static_cast<std::size_t>(entry.BlanksAfterTransitLine), ' ');
    return {line1, "Daher ist seine Umlaufzeit bekannt:", std::string(entry.TransitPeriodLine)};
}

void TCatalogue::StorePlanetValues(TPlanetId planet, TOrbitState& state)
{
    const TPlanetEntry& entry = PlanetCatalogue(planet);
    state.Inclination = InclinationRadians(planet);
    state.StarMass = RoundToExtended(entry.StarMass);
    MeasurementCount = entry.MeasurementCount;
    if (planet == pidHD80606b) {
        HD80606OffsetA = HD80606OffsetAValue;
        HD80606OffsetB = HD80606OffsetBValue;
    }
    state.DiagramTimeSpan = entry.DiagramTimeSpan;
}

void TCatalogue::LoadDataSet(TPlanetId planet)
{
    const TVelocityRule rule = PlanetCatalogue(planet).VelocityRule;
    const auto records = ListedRecords(planet);
    for (std::size_t k = 0; k < records.size() && k < Measurements.size(); ++k) {
        const datasets::TListedRecord& r = records[k];
        // The constant is added in extended precision and the sum rounded once to double.
        TExtended velocity = r.Listed;
        switch (rule) {
        case Listed: break;
        case Plus46_7: velocity = velocity + 46.7; break;
        case Minus15330: velocity = velocity - 15330.0; break;
        case GroupOffset:
            velocity = velocity + (r.Group == datasets::TGroup::A ? HD80606OffsetA : HD80606OffsetB);
            break;
        }
        Measurements[k] = {r.Time, static_cast<double>(velocity), r.Error};
    }
}

void TCatalogue::SelectPlanet(TPlanetId planet, TOrbitState& state)
{
    StorePlanetValues(planet, state);
    LoadDataSet(planet);
}

std::span<const TMeasurement> TCatalogue::ValidMeasurements() const
{
    return {Measurements.data(), static_cast<std::size_t>(MeasurementCount)};
}

} // namespace rvfit
