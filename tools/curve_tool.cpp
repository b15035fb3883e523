#include "curve_tool.h"

#include "catalogue.h"
#include "csv_export.h"
#include "orbit_model.h"
#include "raster.h"
#include "residuals.h"
#include "valleys.h"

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
    bool Help = false;
    bool Points = false;
    bool Valleys = false;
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
    "usage: rvfit-curve [--points] [--valleys] [--png FILE] [--csv FILE] PLANET PERIOD MASS ECCENTRICITY ANGLE OFFSET | "
    "rvfit-curve [--points] [--valleys] [--png FILE] [--csv FILE] --suggest PLANET | rvfit-curve --hand-ins FILE... | "
    "rvfit-curve --help";

constexpr std::string_view Help =
    "\n"
    "Computes the orbit model's curve at the given scroll-bar positions and prints the readouts\n"
    "Edit1..Edit7, TimeShift, CurvePointCount and FitSum, one NAME=VALUE per line.\n"
    "\n"
    "  PLANET        a planet id: pidNone, pidKepler5b, pidHD17156b, ... (see an error for the list)\n"
    "  PERIOD        period bar, thousandths of a day (100..120000)\n"
    "  MASS          mass bar, thousandths of a Jupiter mass (Earth mass for the four Earth-like planets) (100..15000)\n"
    "  ECCENTRICITY  eccentricity bar, thousandths (0..950)\n"
    "  ANGLE         periastron angle bar, tenths of a degree (0..3600)\n"
    "  OFFSET        time offset bar, seconds (tens of seconds for three planets) (-900000..600000)\n"
    "  --suggest     take the planet's suggested fit instead of the five positions\n"
    "  --points      also print every curve point, 'X Y' per line, after a line CurvePoints\n"
    "  --valleys     also print chi-squared of the exact Keplerian model (Chi2Exact), the smallest\n"
    "                with the period held (Chi2Best), the number of measurements (a record repeated\n"
    "                one period later counted once), Chi2Best / (N - 4) and, per parameter, the Delta\n"
    "                chi-squared = 1 range with the other four held and with the others refitted (the\n"
    "                period always held: '-' for its own refitted bounds):\n"
    "                Valley.NAME=<held low> <held high> <refitted low> <refitted high>, in days (period,\n"
    "                offset), the mass bar's unit, -, degrees; '-' for a bound beyond the scroll bar's end\n"
    "  --png FILE    write the diagram picture as PNG\n"
    "  --csv FILE    write the analysis table as CSV\n"
    "  --help        print this text\n"
    "  --hand-ins FILE...  read pupils' hand-in PNG files and write the class table as CSV, every\n"
    "                value recomputed from each file's code; a folder stands for the PNG files in\n"
    "                it; each skipped file is named on stderr with the reason\n"
    "                (exit code 0 when at least one file was read, 2 when none)\n"
    "\n"
    "Exit codes: 0 done, 1 a file could not be written, 2 bad input.\n";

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
        else if (*arg == "--valleys")
            request.Valleys = true;
        else if (*arg == "--help") {
            request.Help = true;
            return request;
        }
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

// Six significant digits at least: the shortest text that reads back as the double, from six up.
std::string Number(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::setprecision(6) << value;
    std::istringstream in(out.str());
    in.imbue(std::locale::classic());
    double back = 0;
    return in >> back && back == value ? out.str() : ShortestDouble(value);
}

void PrintBounds(std::ostream& out, TParameter parameter, const TValleyRange& range, TPlanetId planet)
{
    const auto value = [&](bool has, double position) {
        if (!has)
            return std::string("-");
        if (parameter == TParameter::Angle)
            position = ClampPosition(parameter, position);
        return Number(static_cast<double>(ParameterValue(parameter, position, planet)));
    };
    out << value(range.HasLower, range.Lower) << ' ' << value(range.HasUpper, range.Upper);
}

constexpr std::array<std::string_view, ParameterCount> ValleyNames = {"Period", "Mass", "Eccentricity", "Angle",
                                                                      "Offset"};

void PrintValleys(const TValleyScan& scan, TPlanetId planet, std::ostream& out)
{
    const std::int32_t n = scan.MeasurementCount();
    const auto reduced = ReducedChiSquare(scan.BestChiSquare(), n);
    out << "Chi2Exact=" << Number(scan.ChiSquareHere()) << '\n'
        << "Chi2Best=" << Number(scan.BestChiSquare()) << '\n'
        << "Measurements=" << n << '\n'
        << "ReducedChi2=" << (reduced ? Number(*reduced) : "-") << '\n';
    for (TParameter parameter : AllParameters) {
        const TValley& valley = scan.Valley(parameter);
        out << "Valley." << ValleyNames[static_cast<std::size_t>(parameter)] << '=';
        PrintBounds(out, parameter, valley.Conditional, planet);
        out << ' ';
        PrintBounds(out, parameter, valley.Refitted, planet);
        out << '\n';
    }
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
                     const TReadouts& readouts, const TValleyScan& scan)
{
    const auto residuals = std::make_unique<TResidualTable>(
        ComputeResiduals(model, request.Planet, request.Planet == pidNone ? std::span<const TMeasurement>()
                                                                          : catalogue.ValidMeasurements()));
    const std::vector<std::uint8_t> bytes =
        AnalysisCsv(request.Planet, request.Positions, readouts, *residuals, scan, model.DecimalSeparator());
    return WriteFileAtomically(request.CsvFile, bytes);
}

} // namespace

int RunCurveTool(std::span<const std::string_view> args, std::string_view decimalSeparator, std::ostream& out,
                 std::ostream& err, const TCurvePictureWriter& writePicture, const THandInTableWriter& writeHandIns)
{
    if (!args.empty() && args.front() == "--hand-ins") {
        const char* refusal = !writeHandIns ? "--hand-ins: hand-ins are not available here"
                              : args.size() < 2 ? "--hand-ins: missing FILE"
                                                : nullptr;
        if (refusal != nullptr) {
            err << "rvfit-curve: " << refusal << '\n';
            return BadInput;
        }
        return writeHandIns(args.subspan(1), decimalSeparator, out, err);
    }
    TParseError error;
    const auto request = ParseRequest(args, static_cast<bool>(writePicture), error);
    if (!request) {
        err << "rvfit-curve: " << error.Message << '\n';
        return BadInput;
    }
    if (request->Help) {
        out << Usage << '\n' << Help;
        return 0;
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
    // The valleys when they are asked for or go into the CSV; "keine Daten" has none.
    const auto scan = std::make_unique<TValleyScan>();
    if (request->Valleys || !request->CsvFile.empty()) {
        scan->Start(request->Positions, request->Planet,
                    request->Planet == pidNone ? std::span<const TMeasurement>() : catalogue->ValidMeasurements());
        while (scan->Step(ValleyCapacity)) {
        }
    }
    if (!request->CsvFile.empty()) {
        const std::string failure = WriteCsv(*request, *model, *catalogue, readouts, *scan);
        if (!failure.empty()) {
            err << "rvfit-curve: " << request->CsvFile << ": " << failure << '\n';
            return Unwritable;
        }
    }
    PrintResult(*request, *model, readouts, out);
    if (request->Valleys)
        PrintValleys(*scan, request->Planet, out);
    return 0;
}

} // namespace rvfit
