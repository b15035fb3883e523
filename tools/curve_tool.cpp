#include "curve_tool.h"

#include "catalogue.h"
#include "csv_export.h"
#include "orbit_model.h"
#include "raster.h"
#include "residuals.h"

#include <array>
#include <charconv>
#include <iomanip>
#include <locale>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <vector>

namespace rvfit {

namespace {

constexpr int Unwritable = 1;
constexpr int BadInput = 2;

struct TCurveRequest {
    bool Points = false;
    std::string PictureFile; // empty: no picture
    std::string CsvFile;     // empty: no CSV file
    TPlanetId Planet = pidNone;
    TScrollBarPositions Positions;
};

struct TPositionArgument {
    std::string_view Name;
    const TScrollBarRange& Range;
    std::int32_t TScrollBarPositions::*Field;
};

// In the column order of the fit suggestions: period, mass, eccentricity, angle, offset.
const std::array<TPositionArgument, 5> PositionArguments = {{
    {"PERIOD", PeriodRange, &TScrollBarPositions::Period},
    {"MASS", MassRange, &TScrollBarPositions::Mass},
    {"ECCENTRICITY", EccentricityRange, &TScrollBarPositions::Eccentricity},
    {"ANGLE", AngleRange, &TScrollBarPositions::Angle},
    {"OFFSET", OffsetRange, &TScrollBarPositions::Offset},
}};

constexpr std::string_view Usage =
    "usage: rvfit-curve [--points] [--png FILE] [--csv FILE] PLANET PERIOD MASS ECCENTRICITY ANGLE OFFSET | "
    "rvfit-curve [--points] [--png FILE] [--csv FILE] --suggest PLANET";

struct TParseError {
    std::string Message;
};

std::optional<TPlanetId> ParsePlanet(std::string_view text, TParseError& error)
{
    if (auto planet = PlanetIdFromName(text))
        return planet;
    std::ostringstream message;
    message << "PLANET: unknown planet '" << text << "'; allowed:";
    for (TPlanetId id : AllPlanetIds)
        message << ' ' << PlanetIdName(id);
    error.Message = message.str();
    return std::nullopt;
}

bool ParsePosition(std::string_view text, const TPositionArgument& argument, TScrollBarPositions& positions,
                   TParseError& error)
{
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool isInteger = ec == std::errc() && end == text.data() + text.size() && !text.empty();
    if (!isInteger || value < argument.Range.Min || value > argument.Range.Max) {
        std::ostringstream message;
        message << argument.Name << ": '" << text << "' is not an integer from " << argument.Range.Min << " to "
                << argument.Range.Max;
        error.Message = message.str();
        return false;
    }
    positions.*argument.Field = static_cast<std::int32_t>(value);
    return true;
}

std::optional<TCurveRequest> ParseRequest(std::span<const std::string_view> args, bool canWritePictures,
                                          TParseError& error)
{
    TCurveRequest request;
    bool suggest = false;
    std::vector<std::string_view> operands;
    for (auto arg = args.begin(); arg != args.end(); ++arg) {
        if (*arg == "--png") {
            if (!canWritePictures || std::next(arg) == args.end() || std::next(arg)->empty()) {
                error.Message = canWritePictures ? "--png: missing FILE" : "--png: pictures are not available here";
                return std::nullopt;
            }
            request.PictureFile = std::string(*++arg);
        } else if (*arg == "--csv") {
            if (std::next(arg) == args.end() || std::next(arg)->empty()) {
                error.Message = "--csv: missing FILE";
                return std::nullopt;
            }
            request.CsvFile = std::string(*++arg);
        } else if (*arg == "--points")
            request.Points = true;
        else if (*arg == "--suggest")
            suggest = true;
        else if (arg->starts_with("--")) {
            error.Message = "unknown option '" + std::string(*arg) + "'; " + std::string(Usage);
            return std::nullopt;
        } else
            operands.push_back(*arg);
    }
    const std::size_t expected = suggest ? 1 : 1 + PositionArguments.size();
    if (operands.size() != expected) {
        error.Message = (operands.size() < expected ? "missing arguments; " : "too many arguments; ") +
                        std::string(Usage);
        return std::nullopt;
    }
    const auto planet = ParsePlanet(operands[0], error);
    if (!planet)
        return std::nullopt;
    request.Planet = *planet;
    if (suggest) {
        request.Positions = FitSuggestions(*planet).Positions();
        return request;
    }
    for (std::size_t i = 0; i < PositionArguments.size(); ++i)
        if (!ParsePosition(operands[i + 1], PositionArguments[i], request.Positions, error))
            return std::nullopt;
    return request;
}

// The fewest significant digits that read back as the same double, with a point whatever the
// locale. Not std::to_chars: the web build's C++ library has no floating-point version of it.
std::string ShortestDouble(double value)
{
    std::string text;
    for (int digits = 1; digits <= 17; ++digits) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out << std::setprecision(digits) << value;
        text = out.str();
        std::istringstream in(text);
        in.imbue(std::locale::classic());
        double back = 0;
        if (in >> back && back == value)
            break;
    }
    return text;
}

void PrintResult(const TCurveRequest& request, const TOrbitModel& model, const TReadouts& readouts,
                 std::ostream& out)
{
    out << "Edit1=" << readouts.Parameters.Eccentricity << '\n'
        << "Edit2=" << readouts.Parameters.Angle << '\n'
        << "Edit3=" << readouts.Parameters.Period << '\n'
        << "Edit4=" << readouts.Parameters.Mass << '\n'
        << "Edit5=" << readouts.Curve.Amplitude << '\n'
        << "Edit6=" << readouts.Curve.SemiMajorAxis << '\n'
        << "Edit7=" << readouts.FitSum << '\n'
        << "TimeShift=" << model.OrbitState.TimeShift << '\n'
        << "CurvePointCount=" << model.CurvePointCount << '\n'
        << "FitSum=" << ShortestDouble(request.Planet == pidNone ? 0.0 : model.FitSum) << '\n';
    if (request.Points) {
        out << "CurvePoints\n";
        for (const TCurvePoint& point : model.Curve())
            out << point.X << ' ' << point.Y << '\n';
    }
}

// The analysis CSV of the request's curve; returns an empty string or the reason it failed.
std::string WriteCsv(const TCurveRequest& request, const TOrbitModel& model, const TCatalogue& catalogue,
                     const TReadouts& readouts)
{
    const auto residuals = std::make_unique<TResidualTable>(
        ComputeResiduals(model, request.Planet, request.Planet == pidNone ? std::span<const TMeasurement>()
                                                                          : catalogue.ValidMeasurements()));
    const std::vector<std::uint8_t> bytes =
        AnalysisCsv(request.Planet, request.Positions, readouts, *residuals, model.DecimalSeparator());
    return WriteFileAtomically(request.CsvFile, bytes);
}

} // namespace

int RunCurveTool(std::span<const std::string_view> args, std::string_view decimalSeparator, std::ostream& out,
                 std::ostream& err, const TCurvePictureWriter& writePicture)
{
    TParseError error;
    const auto request = ParseRequest(args, static_cast<bool>(writePicture), error);
    if (!request) {
        err << "rvfit-curve: " << error.Message << '\n';
        return BadInput;
    }
    // The curve buffer is large; keep it off the stack.
    auto model = std::make_unique<TOrbitModel>(std::string(decimalSeparator));
    auto catalogue = std::make_unique<TCatalogue>();
    catalogue->SelectPlanet(request->Planet, model->OrbitState);
    const TReadouts readouts = model->Recompute(request->Positions, request->Planet, catalogue->ValidMeasurements());
    if (!request->PictureFile.empty()) {
        const std::string failure = writePicture(request->Planet, request->Positions, request->PictureFile);
        if (!failure.empty()) {
            err << "rvfit-curve: " << request->PictureFile << ": " << failure << '\n';
            return Unwritable;
        }
    }
    if (!request->CsvFile.empty()) {
        const std::string failure = WriteCsv(*request, *model, *catalogue, readouts);
        if (!failure.empty()) {
            err << "rvfit-curve: " << request->CsvFile << ": " << failure << '\n';
            return Unwritable;
        }
    }
    PrintResult(*request, *model, readouts, out);
    return 0;
}

} // namespace rvfit
