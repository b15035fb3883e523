// rvfit-analysis-pictures FOLDER [PLANET...]: the pictures of the analysis view at the planets'
// suggested fits (Kepler-5 b and Gliese 581 c unless named), as FOLDER/analysis-<planet>-<picture>.png,
// and their texts on stdout. For the documentation and for looking at the pictures without a window.

#include "analysis_pictures.h"
#include "catalogue.h"
#include "raster.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace rvfit;

bool Save(const TRaster& picture, const std::string& path)
{
    const std::string failure = WriteFileAtomically(path, EncodePng(picture));
    if (!failure.empty())
        std::cerr << "rvfit-analysis-pictures: " << path << ": " << failure << '\n';
    return failure.empty();
}

bool WritePlanet(TPlanetId planet, const std::string& prefix)
{
    const std::string separator = ",";
    auto model = std::make_unique<TOrbitModel>(separator);
    TCatalogue catalogue;
    catalogue.SelectPlanet(planet, model->OrbitState);
    const TScrollBarPositions positions = FitSuggestions(planet).Positions();
    const TReadouts readouts = model->Recompute(positions, planet, catalogue.ValidMeasurements());

    const auto residuals =
        std::make_unique<TResidualTable>(ComputeResiduals(*model, planet, catalogue.ValidMeasurements()));
    TRaster residualPicture(ResidualPictureWidth, ResidualPictureHeight);
    DrawResidualPicture(residualPicture, planet, *residuals, separator);
    TRaster sharePicture(SharePictureWidth, SharePictureHeight);
    DrawSharePicture(sharePicture, *residuals, separator);
    std::cout << DescribeResidualPicture(*residuals, separator) << "\n\n"
              << DescribeSharePicture(*residuals, separator) << "\n\n";

    auto scan = std::make_unique<TValleyScan>();
    scan->Start(positions, planet, catalogue.ValidMeasurements());
    while (scan->Step(10)) { }
    TRaster valleys(ParameterCount * ValleyPictureWidth, ValleyPictureHeight);
    TRaster valley(ValleyPictureWidth, ValleyPictureHeight);
    for (TParameter parameter : AllParameters) {
        DrawValleyPicture(valley, scan->Valley(parameter), planet, separator);
        valleys.Draw(static_cast<int>(parameter) * ValleyPictureWidth, 0, valley);
        std::cout << DescribeValleyPicture(scan->Valley(parameter), planet, separator) << "\n\n";
    }
    std::cout << ValleyReadingSentence(*scan, readouts.FitSum, separator) << "\n\n";

    const TOrbitCursor cursor = OrbitAt(*model, planet, CursorSeconds(model->OrbitState, 390));
    TRaster orbit(OrbitPictureSize, OrbitPictureSize);
    DrawOrbitPicture(orbit, model->OrbitState, cursor, separator);
    std::cout << DescribeOrbitPicture(model->OrbitState, cursor, separator) << "\n\n";

    const TMassReading mass = ReadMass(model->OrbitState, planet);
    TRaster massPicture(MassPictureWidth, MassPictureHeight);
    DrawMassPicture(massPicture, mass, separator);
    std::cout << DescribeMassPicture(mass, separator) << "\n" << MassSentence(mass, separator) << "\n\n";

    return Save(residualPicture, prefix + "-residuals.png") && Save(sharePicture, prefix + "-shares.png") &&
           Save(valleys, prefix + "-valleys.png") && Save(orbit, prefix + "-orbit.png") &&
           Save(massPicture, prefix + "-mass.png");
}

} // namespace

// "pidKepler5b" -> "kepler5b"
std::string FileStem(TPlanetId planet)
{
    std::string stem(PlanetIdName(planet).substr(3));
    for (char& c : stem)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return stem;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: rvfit-analysis-pictures FOLDER [PLANET...]\n";
        return 2;
    }
    std::vector<TPlanetId> planets;
    for (int i = 2; i < argc; ++i) {
        const auto planet = PlanetIdFromName(argv[i]);
        if (!planet || *planet == pidNone) {
            std::cerr << "rvfit-analysis-pictures: PLANET: unknown planet '" << argv[i] << "'\n";
            return 2;
        }
        planets.push_back(*planet);
    }
    if (planets.empty())
        planets = {pidKepler5b, pidGliese581c};
    const std::string folder = argv[1];
    for (TPlanetId planet : planets)
        if (!WritePlanet(planet, folder + "/analysis-" + FileStem(planet)))
            return 1;
    return 0;
}
