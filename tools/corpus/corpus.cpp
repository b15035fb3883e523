#include "corpus.h"

#include "catalogue.h"

#include <array>
#include <charconv>
#include <cstring>
#include <iomanip>
#include <memory>
#include <ostream>
#include <string>

namespace rvfit {

namespace {

constexpr int BadInput = 2;
constexpr int CornerCases = 32;
constexpr std::uint64_t DefaultSeed = 20261216;
constexpr int DefaultPerPlanet = 300;

// SplitMix64: a fixed, platform-independent stream (the standard distributions are not).
std::uint64_t Mix(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

class TCaseRandom {
public:
    explicit TCaseRandom(std::uint64_t key) : State(key) {}
    std::int32_t Between(std::int32_t min, std::int32_t max)
    {
        State = Mix(State);
        const auto width = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min + 1);
        return static_cast<std::int32_t>(min + static_cast<std::int64_t>(State % width));
    }

private:
    std::uint64_t State;
};

constexpr std::array<const TScrollBarRange*, 5> Ranges = {&EccentricityRange, &AngleRange, &PeriodRange,
                                                          &MassRange, &OffsetRange};
constexpr std::array<std::int32_t TScrollBarPositions::*, 5> Fields = {
    &TScrollBarPositions::Eccentricity, &TScrollBarPositions::Angle, &TScrollBarPositions::Period,
    &TScrollBarPositions::Mass, &TScrollBarPositions::Offset};

std::string HexBits(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::array<char, 17> text{};
    const auto end = std::to_chars(text.data(), text.data() + 16, bits, 16).ptr;
    return std::string(static_cast<std::size_t>(16 - (end - text.data())), '0') + std::string(text.data(), end);
}

void PrintCase(const TCorpusCase& c, const TOrbitModel& model, const TReadouts& r, std::ostream& out)
{
    const TScrollBarPositions& p = c.Positions;
    out << PlanetIdName(c.Planet) << " positions=" << p.Eccentricity << ',' << p.Angle << ',' << p.Period
        << ',' << p.Mass << ',' << p.Offset << " Edit1=\"" << r.Parameters.Eccentricity << "\" Edit2=\""
        << r.Parameters.Angle << "\" Edit3=\"" << r.Parameters.Period << "\" Edit4=\"" << r.Parameters.Mass
        << "\" Edit5=\"" << r.Curve.Amplitude << "\" Edit6=\"" << r.Curve.SemiMajorAxis << "\" Edit7=\"" << r.FitSum
        << "\" TimeShift=" << model.OrbitState.TimeShift << " Points=" << model.CurvePointCount
        << " Hash=" << std::hex << std::setw(16) << std::setfill('0') << CurveHash(model.Curve()) << std::dec
        << " FitSum=" << HexBits(c.Planet == pidNone ? 0.0 : model.FitSum) << '\n';
}

// One model and catalogue for all cases; the curve buffer is large, so both live on the heap.
struct TRunner {
    std::unique_ptr<TOrbitModel> Model = std::make_unique<TOrbitModel>(",");
    std::unique_ptr<TCatalogue> Catalogue = std::make_unique<TCatalogue>();
    CosineMethod Method = CosineMethod::Fast;

    // The steps of TOrbitModel::Recompute, with the chosen integration.
    TReadouts Run(const TCorpusCase& c)
    {
        Catalogue->SelectPlanet(c.Planet, Model->OrbitState);
        TReadouts readouts;
        readouts.Parameters = Model->ReadParameters(c.Positions, c.Planet);
        Model->ResetIntegration();
        readouts.Curve = Model->ComputeCurve(c.Planet, Method);
        readouts.FitSum = Model->ScoreText(c.Planet, Catalogue->ValidMeasurements());
        return readouts;
    }
};

bool ParseInteger(std::string_view text, std::int64_t& value)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

int RunOneWithPoints(std::span<const std::string_view> args, std::ostream& out, std::ostream& err)
{
    const auto planet = args.size() == 6 ? PlanetIdFromName(args[0]) : std::nullopt;
    if (!planet) {
        err << "rvfit-corpus: --points takes PLANET and five positions\n";
        return BadInput;
    }
    TCorpusCase c{*planet, {}};
    for (std::size_t bar = 0; bar < Fields.size(); ++bar) {
        std::int64_t value = 0;
        if (!ParseInteger(args[bar + 1], value) || value < Ranges[bar]->Min || value > Ranges[bar]->Max) {
            err << "rvfit-corpus: position " << bar + 1 << " '" << args[bar + 1] << "' out of range\n";
            return BadInput;
        }
        c.Positions.*Fields[bar] = static_cast<std::int32_t>(value);
    }
    TRunner runner;
    const TReadouts readouts = runner.Run(c);
    PrintCase(c, *runner.Model, readouts, out);
    for (const TCurvePoint& point : runner.Model->Curve())
        out << point.X << ' ' << point.Y << '\n';
    return 0;
}

} // namespace

TCorpusCase CorpusCase(TPlanetId planet, int index, std::uint64_t seed)
{
    TCorpusCase c{planet, {}};
    if (index < CornerCases) {
        for (std::size_t bar = 0; bar < Fields.size(); ++bar)
            c.Positions.*Fields[bar] = (index >> bar) & 1 ? Ranges[bar]->Max : Ranges[bar]->Min;
        return c;
    }
    if (index == CornerCases) {
        c.Positions.Period = PeriodRange.Max;
        return c;
    }
    TCaseRandom random(Mix(seed ^ Mix(static_cast<std::uint64_t>(planet) << 32 | static_cast<std::uint32_t>(index))));
    for (std::size_t bar = 0; bar < Fields.size(); ++bar)
        c.Positions.*Fields[bar] = random.Between(Ranges[bar]->Min, Ranges[bar]->Max);
    // One case in five with a short period, where few points make every pixel count.
    if (index % 5 == 0)
        c.Positions.Period = random.Between(PeriodRange.Min, 6000);
    return c;
}

std::uint64_t CurveHash(std::span<const TCurvePoint> curve)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    const auto add = [&hash](std::int32_t value) {
        for (int byte = 0; byte < 4; ++byte) {
            hash ^= (static_cast<std::uint32_t>(value) >> (8 * byte)) & 0xffU;
            hash *= 0x100000001b3ULL;
        }
    };
    for (const TCurvePoint& point : curve) {
        add(point.X);
        add(point.Y);
    }
    return hash;
}

int RunCorpusTool(std::span<const std::string_view> args, std::ostream& out, std::ostream& err)
{
    if (!args.empty() && args[0] == "--points")
        return RunOneWithPoints(args.subspan(1), out, err);
    std::int64_t perPlanet = DefaultPerPlanet;
    std::int64_t seed = DefaultSeed;
    TRunner runner;
    if (!args.empty() && args[0] == "--double") {
        runner.Method = CosineMethod::Double;
        args = args.subspan(1);
    }
    for (std::size_t k = 0; k < args.size(); k += 2) {
        const bool hasValue = k + 1 < args.size();
        if (!hasValue || !((args[k] == "--per-planet" && ParseInteger(args[k + 1], perPlanet) && perPlanet > 0) ||
                           (args[k] == "--seed" && ParseInteger(args[k + 1], seed)))) {
            err << "rvfit-corpus: usage: rvfit-corpus [--double] [--per-planet N] [--seed S] | "
                   "--points PLANET S1 S2 S3 S4 S5\n";
            return BadInput;
        }
    }
    for (TPlanetId planet : AllPlanetIds)
        for (int index = 0; index < perPlanet; ++index) {
            const TCorpusCase c = CorpusCase(planet, index, static_cast<std::uint64_t>(seed));
            const TReadouts readouts = runner.Run(c);
            PrintCase(c, *runner.Model, readouts, out);
        }
    err << "rvfit-corpus: " << runner.Model->ExactFallbackCount << " of " << perPlanet * PlanetIdCount
        << " curves fell back from the double path to the long double loop\n";
    return 0;
}

} // namespace rvfit
