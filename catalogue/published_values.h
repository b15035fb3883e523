#pragma once
// What the discoverers published for each of the twelve planets, for the comparison with a
// pupil's fit. Every number was read in a public source named beside it (docs/published-values.md
// lists the addresses); where nothing could be read the value is missing and the program says
// "nicht veröffentlicht gefunden". Nothing here is filled in from memory.

#include "planet_id.h"

#include <string_view>

namespace rvfit {

// Where a value was read: the row's paper, another paper, a text that quotes a paper (Wikipedia,
// a blog), or a catalogue (exoplanet.eu), whose values may come from a later analysis.
enum class TValueOrigin : unsigned char { Paper, OtherPaper, Quoted, Catalogue };

// How the value was given: with its uncertainty (or none), as an upper or lower limit, as a round
// figure ("about 12 per cent"), or assumed by the authors rather than measured.
enum class TValueKind : unsigned char { Measured, UpperLimit, LowerLimit, Approximate, Assumed };

struct TPublishedValue {
    bool Known = false;
    double Value = 0;
    double Plus = 0;  // upper uncertainty, 0 where none was published
    double Minus = 0; // lower uncertainty as a positive number, 0 where none was published
    int Decimals = 0; // as published
    TValueKind Kind = TValueKind::Measured;
    TValueOrigin Origin = TValueOrigin::Paper;
    std::string_view Source; // where Origin is not Paper: "exoplanet.eu 2014", "Irwin 2008", ...
};

enum class TPublishedMassUnit : unsigned char { Jupiter, Earth };

// How the program's measurements relate to the paper the row's values come from.
enum class TDataRelation : unsigned char {
    SameData,      // the program's records are that paper's measurements
    PartOfData,    // a part of them
    OtherAnalysis, // the records come from another publication of the same planet
    Simulated,     // some records were simulated from the published orbit
};

struct TPublishedPlanet {
    TPlanetId Planet = pidNone;
    std::string_view Authors;  // "Pál et al."
    int Year = 0;
    std::string_view Journal;  // "MNRAS 401, 2665"
    std::string_view Address;  // "arXiv:0908.1705" or a DOI
    TDataRelation Relation = TDataRelation::SameData;
    TPublishedValue Period;       // days
    TPublishedValue Amplitude;    // K, m/s
    TPublishedValue Eccentricity;
    TPublishedValue Angle;        // the star's argument of periastron omega, degrees: the program's
                                  // periastron angle itself (v = K (cos(phi + omega) + e cos omega))
    TPublishedValue MinimumMass;  // m sin i, in MassUnit
    TPublishedValue TrueMass;     // transit planets, in MassUnit
    TPublishedMassUnit MassUnit = TPublishedMassUnit::Jupiter;
    TPublishedValue Inclination;  // degrees
    TPublishedValue StarMass;     // solar masses
    TPublishedValue MeasurementCount;
    std::string_view CountNote;   // written after the count: "Nächte", "(55 ELODIE + 6 HIRES)"
    // Why K need not follow from P, m sin i, e and the star's mass within K's uncertainty (values of
    // different analyses in one row); empty where it does or where K was not found.
    std::string_view AmplitudeNote;
};

// The row of one of the twelve planets; nullptr for "keine Daten".
const TPublishedPlanet* PublishedValues(TPlanetId planet);

} // namespace rvfit
