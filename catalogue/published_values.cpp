#include "published_values.h"

#include <array>

namespace rvfit {

namespace {

using enum TValueKind;
using enum TValueOrigin;
using enum TDataRelation;

constexpr TPublishedValue Missing{};

constexpr TPublishedValue Val(double value, double plus, double minus, int decimals)
{
    TPublishedValue published;
    published.Known = true;
    published.Value = value;
    published.Plus = plus;
    published.Minus = minus;
    published.Decimals = decimals;
    return published;
}
constexpr TPublishedValue Val(double value, double error, int decimals) { return Val(value, error, error, decimals); }
// A value published without an uncertainty.
constexpr TPublishedValue Bare(double value, int decimals) { return Val(value, 0, decimals); }
constexpr TPublishedValue As(TValueKind kind, TPublishedValue value)
{
    value.Kind = kind;
    return value;
}
constexpr TPublishedValue From(TValueOrigin origin, std::string_view source, TPublishedValue value)
{
    value.Origin = origin;
    value.Source = source;
    return value;
}

// exoplanet.eu: a June-2014 dump kept in the history of iastro-pt/SWEET-Cat (commit 1cbb87c) and a
// 2023 dump (exoplanet.eu_catalog.csv in YangJaeDeok/2023-2_cbnu_AstroPhysic_MidtermExam_Project).
constexpr std::string_view Eu2014 = "exoplanet.eu 2014";
constexpr std::string_view Eu2023 = "exoplanet.eu 2023";
constexpr std::string_view EuBoth = "exoplanet.eu 2014 und 2023";

const std::array<TPublishedPlanet, 12> Rows = {{
    // ApJ abstract (arXiv:1001.0913) for P and the mass; i, e and the star from Wikipedia citing it;
    // ar5iv full text: HIRES velocities "on 9 separate nights".
    {.Planet = pidKepler5b, .Authors = "Koch et al.", .Year = 2010, .Journal = "ApJ 713, L131",
     .Address = "arXiv:1001.0913", .Relation = SameData,
     .Period = Val(3.548460, 0.000032, 6),
     .Amplitude = From(Catalogue, Eu2023, Val(227.5, 2.8, 1)),
     .Eccentricity = From(Catalogue, "Wikipedia, exoplanet.eu 2014", Bare(0, 0)),
     .Angle = Missing,
     .MinimumMass = Missing,
     .TrueMass = Val(2.114, 0.057, 3),
     .MassUnit = TPublishedMassUnit::Jupiter,
     .Inclination = From(Quoted, "Wikipedia", Val(86.3, 0.6, 1)),
     .StarMass = From(Quoted, "Wikipedia", Val(1.374, 0.056, 3)),
     .MeasurementCount = Bare(9, 0),
     .CountNote = "Nächte",
     .AmplitudeNote = ""},
    // A&A abstract page; the RV discovery (Fischer 2007, ar5iv 0704.1191) gives m sin i, Irwin 2008
    // (arXiv:0801.1496) the inclination, Winn 2009 (ApJ 693, 794) the star.
    {.Planet = pidHD17156b, .Authors = "Gillon et al.", .Year = 2008, .Journal = "A&A 485, 871",
     .Address = "aanda.org, aa9238-07", .Relation = OtherAnalysis,
     .Period = Val(21.21747, 0.00070, 0.00067, 5),
     .Amplitude = Missing,
     .Eccentricity = Val(0.6719, 0.0052, 0.0063, 4),
     .Angle = From(Catalogue, Eu2014, Val(121.71, 0.43, 2)),
     .MinimumMass = From(OtherPaper, "Fischer 2007", Bare(3.12, 2)),
     .TrueMass = Val(3.09, 0.22, 0.17, 2),
     .MassUnit = TPublishedMassUnit::Jupiter,
     .Inclination = From(OtherPaper, "Irwin 2008", Val(86.5, 1.1, 0.7, 1)),
     .StarMass = From(OtherPaper, "Winn 2009", Val(1.263, 0.035, 0.047, 3)),
     .MeasurementCount = Missing,
     .CountNote = "",
     .AmplitudeNote = ""},
    // arXiv LaTeX source of 0712.4283 (its macros \vrvK, \vincl, \vMs, ...).
    {.Planet = pidXO3b, .Authors = "Johns-Krull et al.", .Year = 2008, .Journal = "ApJ 677, 657",
     .Address = "arXiv:0712.4283", .Relation = SameData,
     .Period = Val(3.1915426, 0.00014, 7),
     .Amplitude = Val(1471, 48, 0),
     .Eccentricity = Val(0.260, 0.017, 3),
     .Angle = From(Catalogue, Eu2014, Val(345.8, 7.3, 1)),
     .MinimumMass = Val(13.02, 0.64, 2),
     .TrueMass = Val(13.25, 0.64, 2),
     .MassUnit = TPublishedMassUnit::Jupiter,
     .Inclination = Val(79.32, 1.36, 2),
     .StarMass = Val(1.41, 0.08, 2),
     .MeasurementCount = Missing,
     .CountNote = "",
     .AmplitudeNote = ""},
    // A&A abstract (orbi.uliege.be); the paper's period is "13.24" days, the catalogue's has digits.
    {.Planet = pidCorot10b, .Authors = "Bonomo et al.", .Year = 2010, .Journal = "A&A 520, A65",
     .Address = "arXiv:1006.2949", .Relation = SameData,
     .Period = From(Catalogue, Eu2014, Val(13.2406, 0.0002, 4)),
     .Amplitude = Missing,
     .Eccentricity = Val(0.53, 0.04, 2),
     .Angle = From(Catalogue, Eu2014, Val(218.9, 6.4, 1)),
     .MinimumMass = Missing,
     .TrueMass = Val(2.75, 0.16, 2),
     .MassUnit = TPublishedMassUnit::Jupiter,
     .Inclination = From(Catalogue, Eu2014, Val(88.55, 0.2, 2)),
     .StarMass = From(Catalogue, EuBoth, Val(0.89, 0.05, 2)),
     .MeasurementCount = Missing,
     .CountNote = "",
     .AmplitudeNote = ""},
    // ApJ abstract (doi.org and authors.library.caltech.edu/36204); i from Wikipedia citing it.
    {.Planet = pidHATP14b, .Authors = "Torres et al.", .Year = 2010, .Journal = "ApJ 715, 458",
     .Address = "doi:10.1088/0004-637X/715/1/458", .Relation = SameData,
     .Period = Val(4.627669, 0.000005, 6),
     .Amplitude = Missing,
     .Eccentricity = Val(0.107, 0.013, 3),
     .Angle = Missing,
     .MinimumMass = Missing,
     .TrueMass = Val(2.232, 0.059, 3),
     .MassUnit = TPublishedMassUnit::Jupiter,
     .Inclination = From(Quoted, "Wikipedia", Val(83.50, 0.30, 2)),
     .StarMass = Val(1.386, 0.045, 3),
     .MeasurementCount = Missing,
     .CountNote = "",
     .AmplitudeNote = ""},
    // arXiv abstract 0908.1705 (omega = 185.22 +/- 0.95 degrees); K and i from Wikipedia, K citing
    // this paper, i with only its upper uncertainty readable.
    {.Planet = pidHATP2b, .Authors = "Pál et al.", .Year = 2010, .Journal = "MNRAS 401, 2665",
     .Address = "arXiv:0908.1705", .Relation = SameData,
     .Period = Val(5.6334729, 0.0000061, 7),
     .Amplitude = From(Quoted, "Wikipedia", Val(983.9, 17.2, 1)),
     .Eccentricity = Val(0.5171, 0.0033, 4),
     .Angle = Val(185.22, 0.95, 2),
     .MinimumMass = Missing,
     .TrueMass = Val(9.09, 0.24, 2),
     .MassUnit = TPublishedMassUnit::Jupiter,
     .Inclination = From(Quoted, "Wikipedia", Val(85.97, 0.28, 0, 2)),
     .StarMass = Val(1.36, 0.04, 2),
     .MeasurementCount = Missing,
     .CountNote = "",
     .AmplitudeNote = ""},
    // A&A letter, section 3 (aanda.org): 61 velocities, m2 sin i for an assumed 1.1 solar masses;
    // the period's uncertainty is cut off in the stored page. K, omega and i are transit-era values.
    {.Planet = pidHD80606b, .Authors = "Naef et al.", .Year = 2001, .Journal = "A&A 375, L27",
     .Address = "arXiv:astro-ph/0106256", .Relation = OtherAnalysis,
     .Period = Bare(111.81, 2),
     .Amplitude = From(Quoted, "Wikipedia, Quelle ungenannt", Val(472, 5, 0)),
     .Eccentricity = Val(0.927, 0.012, 3),
     .Angle = From(Catalogue, Eu2014, Val(300.651, 0.109, 3)),
     .MinimumMass = Val(3.90, 0.09, 2),
     .TrueMass = Missing,
     .MassUnit = TPublishedMassUnit::Jupiter,
     .Inclination = From(Catalogue, Eu2014, Val(89.285, 0.023, 3)),
     .StarMass = As(Assumed, Bare(1.1, 1)),
     .MeasurementCount = Bare(61, 0),
     .CountNote = "(55 ELODIE + 6 HIRES)",
     .AmplitudeNote = "K belongs to a later solution with e near 0.93 (Wikipedia names no source); "
                      "Naef 2001's P, e and m sin i for the assumed 1.1 solar masses give about 410 m/s"},
    // Nature abstract gives e and "95.274" days; the rest from a Wikipedia mirror citing the paper.
    {.Planet = pidCorot9b, .Authors = "Deeg et al.", .Year = 2010, .Journal = "Nature 464, 384",
     .Address = "nature.com/articles/nature08856", .Relation = SameData,
     .Period = From(Quoted, "Wikipedia", Val(95.2738, 0.0014, 4)),
     .Amplitude = Missing,
     .Eccentricity = Val(0.11, 0.04, 2),
     .Angle = From(Quoted, "Wikipedia", Val(37, 9, 37, 0)),
     .MinimumMass = Missing,
     .TrueMass = From(Quoted, "Wikipedia", Val(0.84, 0.07, 2)),
     .MassUnit = TPublishedMassUnit::Jupiter,
     .Inclination = From(Quoted, "Wikipedia", As(LowerLimit, Bare(89.9, 1))),
     .StarMass = From(Catalogue, EuBoth, Val(0.99, 0.04, 2)),
     .MeasurementCount = Missing,
     .CountNote = "",
     .AmplitudeNote = ""},
    // Nature abstract: "about 1.3 Earth masses", "about 12 per cent" of the Sun's mass; P, e and the
    // mass with uncertainties from French Wikipedia citing the paper; K from ESO's press text
    // ("about 5 kilometres per hour"); 54 of 60 planned nights of the 2016 campaign (palereddot.org).
    {.Planet = pidProximaCenb, .Authors = "Anglada-Escudé et al.", .Year = 2016, .Journal = "Nature 536, 437",
     .Address = "arXiv:1609.03449", .Relation = PartOfData,
     .Period = From(Quoted, "Wikipedia (fr.)", Val(11.186, 0.001, 0.002, 3)),
     .Amplitude = From(Quoted, "ESO-Pressetext", As(Approximate, Bare(1.4, 1))),
     .Eccentricity = From(Quoted, "Wikipedia (fr.)", As(UpperLimit, Bare(0.35, 2))),
     .Angle = Missing,
     .MinimumMass = From(Quoted, "Wikipedia (fr.)", Val(1.27, 0.19, 0.17, 2)),
     .TrueMass = Missing,
     .MassUnit = TPublishedMassUnit::Earth,
     .Inclination = Missing,
     .StarMass = As(Approximate, Bare(0.12, 2)),
     .MeasurementCount = Bare(54, 0),
     .CountNote = "im Jahr 2016, dazu ältere",
     .AmplitudeNote = "K is a press figure (about 5 km/h) without an uncertainty"},
    // A&A letter abstract: "5 Earth masses"; P, e and omega only in the catalogue (which may hold
    // Mayor 2009's re-analysis); the star from Bonfils 2005 (arXiv:astro-ph/0509211).
    {.Planet = pidGliese581c, .Authors = "Udry et al.", .Year = 2007, .Journal = "A&A 469, L43",
     .Address = "arXiv:0704.3841", .Relation = SameData,
     .Period = From(Catalogue, Eu2014, Val(12.9182, 0.0022, 4)),
     .Amplitude = Missing,
     .Eccentricity = From(Catalogue, Eu2014, Val(0.07, 0.06, 2)),
     .Angle = From(Catalogue, Eu2014, Val(235, 44, 0)),
     .MinimumMass = As(Approximate, Bare(5, 0)),
     .TrueMass = Missing,
     .MassUnit = TPublishedMassUnit::Earth,
     .Inclination = Missing,
     .StarMass = From(OtherPaper, "Bonfils 2005", Bare(0.31, 2)),
     .MeasurementCount = Missing,
     .CountNote = "",
     .AmplitudeNote = ""},
    // The paper's numbers only as others quote them: K from a blog citing Pepe 2011, the rest from
    // Wikipedia and exoplanet.eu (a Wikipedia mirror has P = 54.43; the catalogue and the blog 58.4,
    // as the data set's period). omega's published "+/- 0.58" is dropped as implausible.
    {.Planet = pidHD85512b, .Authors = "Pepe et al.", .Year = 2011, .Journal = "A&A 534, A58",
     .Address = "arXiv:1108.3447", .Relation = Simulated,
     .Period = From(Catalogue, EuBoth, Val(58.43, 0.13, 2)),
     .Amplitude = From(Quoted, "Blog, nach Pepe 2011", Val(0.769, 0.090, 3)),
     .Eccentricity = From(Catalogue, "Wikipedia, exoplanet.eu", Val(0.11, 0.10, 2)),
     .Angle = From(Catalogue, "Wikipedia, exoplanet.eu", Bare(178, 0)),
     .MinimumMass = From(Quoted, "Wikipedia", Val(3.6, 0.5, 1)),
     .TrueMass = Missing,
     .MassUnit = TPublishedMassUnit::Earth,
     .Inclination = Missing,
     .StarMass = From(Catalogue, "Wikipedia, exoplanet.eu", Bare(0.69, 2)),
     .MeasurementCount = Missing,
     .CountNote = "",
     .AmplitudeNote = ""},
    // VizieR ReadMe of J/A+A/622/A193 gives the period; K, e, m sin i and the star only from an
    // exoplanet.eu entry of 2019-05-27 (whether it follows Affer or Lalitha 2019 is not known).
    {.Planet = pidGliese686b, .Authors = "Affer et al.", .Year = 2019, .Journal = "A&A 622, A193",
     .Address = "VizieR J/A+A/622/A193", .Relation = SameData,
     .Period = Bare(15.53, 2),
     .Amplitude = From(Catalogue, Eu2023, Val(2.9, 0.2, 1)),
     .Eccentricity = From(Catalogue, Eu2023, Bare(0, 0)),
     .Angle = Missing,
     .MinimumMass = From(Catalogue, Eu2023, Val(0.02029, 0.0028, 5)),
     .TrueMass = Missing,
     .MassUnit = TPublishedMassUnit::Jupiter,
     .Inclination = Missing,
     .StarMass = From(Catalogue, Eu2023, Val(0.42, 0.05, 2)),
     .MeasurementCount = Missing,
     .CountNote = "",
     .AmplitudeNote = ""},
}};

} // namespace

const TPublishedPlanet* PublishedValues(TPlanetId planet)
{
    for (const TPublishedPlanet& row : Rows)
        if (row.Planet == planet)
            return &row;
    return nullptr;
}

} // namespace rvfit
