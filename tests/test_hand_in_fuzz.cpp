// The hand-in reader under random mutations from a fixed seed, for the sanitizer build as much as
// for this one: valid hand-ins with bits flipped, bytes changed, inserted, removed and repeated,
// lengths forged and files cut never crash the reader nor make it read outside the bytes, and a
// file it accepts always carries the fit it was saved with. Codes with a symbol changed or two
// neighbours swapped are never accepted, even in a chunk with a correct CRC.

#include "catalogue.h"
#include "hand_in.h"
#include "program_core.h"
#include "png_text.h"
#include "raster.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <variant>
#include <vector>

using namespace rvfit;

namespace {

constexpr std::uint32_t Seed = 20261217;
constexpr std::string_view CodeSymbols = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

std::vector<std::uint8_t> SmallHandIn(const std::string& code)
{
    const std::vector<TPngText> texts = {
        {HandInCodeKeyword, code, false}, {HandInNameKeyword, "Zoë", true}, {HandInDateKeyword, "2026-12-17T15:30", false}};
    return AddPngTexts(EncodePng(TRaster(5, 3, clBlue)), texts);
}

TFitText FitOf(TPlanetId planet)
{
    TFitText fit;
    fit.Planet = planet;
    fit.Positions = FitSuggestions(planet).Positions();
    fit.SuggestionUnlocked = !IsEarthLike(planet);
    return fit;
}

class TMutator {
public:
    explicit TMutator(std::uint32_t seed) : Random(seed) {}

    std::size_t Below(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(Random); }
    std::uint8_t Byte() { return static_cast<std::uint8_t>(Below(256)); }

    void Mutate(std::vector<std::uint8_t>& bytes)
    {
        const std::size_t at = Below(bytes.size());
        switch (Below(7)) {
        case 0: if (!bytes.empty()) bytes[at] ^= static_cast<std::uint8_t>(1u << Below(8)); break;
        case 1: if (!bytes.empty()) bytes[at] = Byte(); break;
        case 2: bytes.resize(at); break;
        case 3: bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), 1 + Below(16), Byte()); break;
        case 4: ForgeLength(bytes, at); break;
        case 5: Repeat(bytes, at); break;
        default: bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                             bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), at + 1 + Below(64))));
        }
    }

private:
    // Four bytes at `at` replaced by a length that points past the end or wraps.
    void ForgeLength(std::vector<std::uint8_t>& bytes, std::size_t at)
    {
        static constexpr std::uint32_t Lengths[] = {0xffffffffu, 0x7fffffffu, 0x80000000u, 0xfffffff4u, 12, 0};
        const std::uint32_t length = Lengths[Below(std::size(Lengths))];
        for (int k = 0; k < 4 && at + static_cast<std::size_t>(k) < bytes.size(); ++k)
            bytes[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(length >> (24 - 8 * k));
    }

    void Repeat(std::vector<std::uint8_t>& bytes, std::size_t at)
    {
        const std::size_t end = std::min(bytes.size(), at + 1 + Below(64));
        const std::vector<std::uint8_t> part(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                             bytes.begin() + static_cast<std::ptrdiff_t>(end));
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(Below(bytes.size() + 1)), part.begin(), part.end());
    }

    std::mt19937 Random;
};

// Mutated copies of `original`: the reader says what is wrong or finds the saved fit.
void ExpectMutationsSafe(const std::vector<std::uint8_t>& original, const TFitText& fit, int rounds, std::uint32_t seed)
{
    TMutator mutator(seed);
    int accepted = 0;
    for (int round = 0; round < rounds; ++round) {
        std::vector<std::uint8_t> bytes = original;
        const std::size_t mutations = 1 + mutator.Below(3);
        for (std::size_t m = 0; m < mutations; ++m)
            mutator.Mutate(bytes);
        const auto read = ReadHandIn("f.png", bytes);
        if (const auto* handIn = std::get_if<THandIn>(&read)) {
            ++accepted;
            ASSERT_EQ(handIn->Fit, fit) << "round " << round;
        } else {
            ASSERT_TRUE(std::get<std::string>(read).starts_with("Die Datei „f.png“ ")) << "round " << round;
        }
    }
    EXPECT_LT(accepted, rounds / 2) << "most mutations must be refused";
}

} // namespace

TEST(HandInFuzz, SmallHandInsSurviveMutations)
{
    for (const TPlanetId planet : AllPlanetIds) {
        const TFitText fit = FitOf(planet);
        ExpectMutationsSafe(SmallHandIn(FitCode(fit)), fit, 20000, Seed + static_cast<std::uint32_t>(planet));
    }
}

TEST(HandInFuzz, ADrawnHandInSurvivesMutations)
{
    auto program = std::make_unique<TProgramCore>(",", [] { return 0.0; });
    program->Run(&TFormCore::FormCreate);
    TFitText fit = FitOf(pidCorot10b);
    fit.AnalysisOpen = true;
    program->OpenFit(fit);
    program->FinishValleys();
    const std::vector<std::uint8_t> png = HandInPng({program->MainWindowCore(), program->Fit(), program->Analysis(), program->AnalysisSettled()}, "Jonas", {2026, 12, 17, 15, 30});
    ASSERT_FALSE(png.empty());
    ExpectMutationsSafe(png, program->Fit(), 300, Seed);
}

TEST(HandInFuzz, NoEditedCodeIsAccepted)
{
    TMutator mutator(Seed);
    for (const TPlanetId planet : AllPlanetIds) {
        const std::string code = FitCode(FitOf(planet));
        std::string symbols = code;
        std::erase(symbols, '-');
        for (std::size_t at = 0; at < symbols.size(); ++at) {
            for (const char symbol : CodeSymbols) {
                if (symbol == symbols[at])
                    continue;
                std::string edited = symbols;
                edited[at] = symbol;
                ASSERT_TRUE(std::holds_alternative<std::string>(ReadHandIn("f.png", SmallHandIn(edited)))) << edited;
            }
            if (at + 1 < symbols.size() && symbols[at] != symbols[at + 1]) {
                std::string swapped = symbols;
                std::swap(swapped[at], swapped[at + 1]);
                ASSERT_TRUE(std::holds_alternative<std::string>(ReadHandIn("f.png", SmallHandIn(swapped)))) << swapped;
            }
        }
        // Any text at all: refused, or a code that reads back as itself.
        for (int round = 0; round < 500; ++round) {
            std::string edited = code;
            const std::size_t at = mutator.Below(edited.size() + 1);
            const char c = static_cast<char>(mutator.Byte());
            if (mutator.Below(2) == 0 && at < edited.size())
                edited[at] = c;
            else
                edited.insert(at, 1, c);
            const auto parsed = ParseFitText(edited);
            if (const auto* fit = std::get_if<TFitText>(&parsed)) {
                ASSERT_EQ(std::get<TFitText>(ParseFitText(FitCode(*fit))), *fit) << edited;
            }
        }
    }
}
