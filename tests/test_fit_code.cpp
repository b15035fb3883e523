// A fit as a link and as a code: what a pupil made, opened in a fresh program, is exactly what the
// pupil saw (every state field, the table, the diagram, the card, the analysis page) for every
// choice at the scroll bars' ends; bad input changes nothing and says in German what is wrong;
// the check symbol catches every single substitution and every swap of neighbours.

#include "analysis_layout.h"
#include "fit_code.h"
#include "handlers.h"
#include "layout.h"
#include "program_core.h"
#include "state_fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <variant>
#include <vector>

using namespace rvfit;

namespace {

constexpr std::string_view CodeSymbols = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

std::unique_ptr<TProgramCore> StartedProgram()
{
    auto program = std::make_unique<TProgramCore>(",", [] { return 0.0; });
    program->Run(&TFormCore::FormCreate);
    return program;
}

const TScrollBarRange& RangeOf(TParameter parameter)
{
    // The model's ranges, independent of the parameter table the code packs by.
    switch (parameter) {
    case TParameter::Period: return PeriodRange;
    case TParameter::Mass: return MassRange;
    case TParameter::Eccentricity: return EccentricityRange;
    case TParameter::Angle: return AngleRange;
    case TParameter::Offset: return OffsetRange;
    }
    return PeriodRange;
}

TScrollBarPositions Ends(bool top)
{
    TScrollBarPositions positions;
    for (const TParameter parameter : AllParameters)
        PositionOf(positions, parameter) = top ? RangeOf(parameter).Max : RangeOf(parameter).Min;
    return positions;
}

// A pupil's session: the introduction closed, the planet chosen, "!!", the bars moved from the
// last to the first (not the order a link replays them in), "Auswertung" on its page.
void PupilMakes(TProgramCore& program, const TFitText& fit)
{
    program.Click("Button12");
    program.Click(PlanetRadioButtons()[static_cast<std::size_t>(fit.Planet)]);
    if (fit.SuggestionUnlocked)
        program.Click("Button14");
    for (auto bar = ScrollBarControls().rbegin(); bar != ScrollBarControls().rend(); ++bar)
        program.ScrollBarChange(*bar, PositionOf(fit.Positions, bar->Parameter));
    if (fit.AnalysisOpen) {
        program.Click("Button15");
        program.ShowAnalysisPage(fit.Page);
    }
}

bool SamePixels(const TRaster& a, const TRaster& b)
{
    return a.Width() == b.Width() && a.Height() == b.Height() && std::equal(a.Pixels().begin(), a.Pixels().end(), b.Pixels().begin(), b.Pixels().end());
}

// Everything a view shows. The focus requests and the count of recomputes are no part of it: a
// session asked for the focus before, and the card's picture counts only while it is on view.
void ExpectSameView(const TProgramCore& seen, const TProgramCore& opened)
{
    const TFormState& a = seen.State();
    const TFormState& b = opened.State();
    for (const TControlFlag& flag : ControlFlags())
        EXPECT_EQ(a.*flag.Member, b.*flag.Member) << flag.Key;
    for (const auto& fields : {ReadoutFields(), TextFields()})
        for (const TTextField& field : fields)
            if (std::string_view(field.Key) != "focusTarget") {
                EXPECT_EQ(a.*field.Member, b.*field.Member) << field.Key;
            }
    for (const TFlagField& flag : FlagFields())
        EXPECT_EQ(a.*flag.Member, b.*flag.Member) << flag.Key;
    for (const TNumberField& number : NumberFields())
        if (std::string_view(number.Key) != "focusRequests") {
            EXPECT_EQ(number.Read(a), number.Read(b)) << number.Key;
        }
    EXPECT_EQ(a.Positions, b.Positions);
    EXPECT_EQ(a.StarCardVisible, b.StarCardVisible);
    EXPECT_EQ(a.CurvePlanet, b.CurvePlanet);
    EXPECT_EQ(seen.Fit(), opened.Fit());

    const TTableState& tableA = seen.MainWindowCore().Table();
    const TTableState& tableB = opened.MainWindowCore().Table();
    ASSERT_EQ(tableA.RowCount(), tableB.RowCount());
    for (int row = 0; row < tableA.RowCount(); ++row)
        for (int column = 0; column < TTableState::ColumnCount; ++column)
            EXPECT_EQ(tableA.Cell(column, row), tableB.Cell(column, row)) << "cell " << column << ", " << row;
    EXPECT_TRUE(SamePixels(seen.MainWindowCore().DiagramOnView(), opened.MainWindowCore().DiagramOnView())) << "the diagram";
    if (a.Panel2Visible) {
        EXPECT_TRUE(SamePixels(seen.MainWindowCore().InformationCard(), opened.MainWindowCore().InformationCard())) << "the card";
    }

    ASSERT_EQ(seen.AnalysisOpen(), opened.AnalysisOpen());
    if (!seen.AnalysisOpen())
        return;
    EXPECT_EQ(seen.AnalysisPage(), opened.AnalysisPage());
    for (const TAnalysisEntry& part : AnalysisLayout().Entries) {
        const TRaster* picture = seen.AnalysisPicture(part.Name);
        if (picture == nullptr || !seen.AnalysisPartShown(part))
            continue;
        EXPECT_TRUE(SamePixels(*picture, *opened.AnalysisPicture(part.Name))) << part.Name;
        EXPECT_EQ(seen.AnalysisDescription(part.Name), opened.AnalysisDescription(part.Name)) << part.Name;
    }
}

// --- Round trip -------------------------------------------------------------------------------------

struct TRoundTrip {
    TPlanetId Planet;
    bool TopEnds;
};

// Both ends for each choice; the low ends with "!!" and the view closed, the high ones open on a
// page that changes with the planet.
TFitText FitOf(const TRoundTrip& trip)
{
    TFitText fit;
    fit.Planet = trip.Planet;
    fit.Positions = Ends(trip.TopEnds);
    fit.SuggestionUnlocked = !trip.TopEnds && !IsEarthLike(trip.Planet);
    fit.AnalysisOpen = trip.TopEnds;
    if (fit.AnalysisOpen)
        fit.Page = static_cast<TAnalysisPage>(static_cast<int>(trip.Planet) % AnalysisPageCount);
    return fit;
}

class FitRoundTrip : public testing::TestWithParam<TRoundTrip> {};

TEST_P(FitRoundTrip, TheCodeAndTheLinkOpenWhatThePupilSaw)
{
    const TFitText fit = FitOf(GetParam());
    const auto pupil = StartedProgram();
    PupilMakes(*pupil, fit);
    ASSERT_EQ(pupil->Fit(), fit) << "the pupil's session holds the fit";

    for (const std::string& text : {FitCode(pupil->Fit()), FitFragment(pupil->Fit()), "https://schule.example/rvfit/#" + FitFragment(pupil->Fit())}) {
        SCOPED_TRACE(text);
        const auto opened = StartedProgram();
        const TOpenResult result = opened->OpenText(text);
        ASSERT_TRUE(result.Ok) << result.Message;
        EXPECT_FALSE(opened->State().Panel3Visible) << "a link skips the introduction";
        ExpectSameView(*pupil, *opened);
    }
}

std::vector<TRoundTrip> RoundTrips()
{
    std::vector<TRoundTrip> trips;
    for (const TPlanetId planet : AllPlanetIds)
        for (const bool top : {false, true})
            trips.push_back({planet, top});
    return trips;
}

INSTANTIATE_TEST_SUITE_P(EveryChoiceAtBothEnds, FitRoundTrip, testing::ValuesIn(RoundTrips()),
                         [](const testing::TestParamInfo<TRoundTrip>& testCase) {
                             return std::string(PlanetIdName(testCase.param.Planet)).substr(3) +
                                    (testCase.param.TopEnds ? "_Max" : "_Min");
                         });

// --- The two forms --------------------------------------------------------------------------------

TFitText SampleFit()
{
    TFitText fit;
    fit.Planet = pidHD80606b;
    fit.Positions = {111436, 3940, 933, 3000, -1234};
    fit.SuggestionUnlocked = true;
    fit.AnalysisOpen = true;
    fit.Page = TAnalysisPage::Valleys;
    return fit;
}

constexpr const char* SampleFragment = "rvfit=1&planet=hd80606b&umlaufzeit=111436&masse=3940&exzentrizitaet=933&winkel=3000"
                                       "&offset=-1234&vorschlag=1&auswertung=taeler";

TEST(FitText, TheLinkReadsAsItsFieldsAndTheCodeAsGroupsOfThree)
{
    EXPECT_EQ(FitFragment(SampleFit()), SampleFragment);
    const std::string code = FitCode(SampleFit());
    ASSERT_EQ(code.size(), 23u) << code;
    for (std::size_t at = 0; at < code.size(); ++at)
        if (at % 4 == 3) {
            EXPECT_EQ(code[at], '-') << code;
        } else {
            EXPECT_NE(CodeSymbols.find(code[at]), std::string_view::npos) << code;
        }
    EXPECT_EQ(code.front(), '1') << "the version leads";
    // The largest content still fits the code's 16 symbols.
    TFitText largest{pidGliese686b, Ends(true), true, true, TAnalysisPage::OrbitAndMass};
    EXPECT_EQ(FitCode(largest).size(), 23u);
    EXPECT_EQ(std::get<TFitText>(ParseFitText(FitCode(largest))), largest);
}

TEST(FitText, TypedCodesAndLinksAreReadWhateverTheCaseAndTheSeparators)
{
    const TFitText fit = SampleFit();
    const std::string code = FitCode(fit);
    std::string plain;
    std::copy_if(code.begin(), code.end(), std::back_inserter(plain), [](char c) { return c != '-'; });
    std::string lower = code;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    std::string blanks;
    for (const char c : plain)
        blanks += std::string(1, c) + (blanks.size() % 5 == 2 ? "  " : "");
    std::string misread = code; // 0 written as O, 1 as I or l
    std::replace(misread.begin(), misread.end(), '0', 'O');
    std::replace(misread.begin(), misread.end(), '1', 'l');
    std::string upperLink = std::string("#") + SampleFragment;
    std::transform(upperLink.begin(), upperLink.end(), upperLink.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
    for (const std::string& text : {plain, lower, blanks, " " + code + "\n", misread, std::string("#") + SampleFragment,
                                    upperLink, "file:///home/lehrer/rvfit.html#" + std::string(SampleFragment)}) {
        const auto parsed = ParseFitText(text);
        ASSERT_TRUE(std::holds_alternative<TFitText>(parsed)) << text << ": " << std::get<TFitTextError>(parsed).Message;
        EXPECT_EQ(std::get<TFitText>(parsed), fit) << text;
    }
}

// What word processors, chat programs and keyboards make of a code's hyphens and blanks, a label
// before it, and a code put behind the page's address.
TEST(FitText, CodesOpenWithTheDashesAndSpacesThatCopyingBrings)
{
    const TFitText fit = SampleFit();
    const std::string code = FitCode(fit);
    const auto withSeparator = [&code](std::string_view separator) {
        std::string text;
        for (const char c : code)
            text += c == '-' ? std::string(separator) : std::string(1, c);
        return text;
    };
    std::string fullWidth; // U+FF10.. for the digits, U+FF21.. for the capitals, U+FF0D for '-'
    for (const char c : code) {
        const int low = c == '-' ? 0x8D : c <= '9' ? 0x90 + (c - '0') : 0xA1 + (c - 'A');
        fullWidth += std::string{static_cast<char>(0xEF), static_cast<char>(0xBC), static_cast<char>(low)};
    }
    const std::string enDashFragment = "#" + [&code] {
        std::string text;
        for (const char c : code)
            text += c == '-' ? std::string("%E2%80%93") : std::string(1, c);
        return text;
    }();
    for (const std::string& text :
         {withSeparator("\u2013"), withSeparator("\u2014"), withSeparator("\u2212"), withSeparator("\u2011"),
          withSeparator("\u00A0"), withSeparator("\u202F"), withSeparator("\u00AD"), withSeparator("\u200B"),
          withSeparator(" \u2013 "), "\uFEFF" + code, fullWidth, "Code: " + code, "CODE:" + withSeparator("\u2013"),
          "#" + code, enDashFragment, "https://schule.example/rvfit/#" + code}) {
        const auto parsed = ParseFitText(text);
        ASSERT_TRUE(std::holds_alternative<TFitText>(parsed)) << text << ": " << std::get<TFitTextError>(parsed).Message;
        EXPECT_EQ(std::get<TFitText>(parsed), fit) << text;
    }
    // A character no rule folds is named, whatever script it is from.
    for (const auto& [typed, named] : {std::pair{code + "€", "„€“"}, std::pair{"Code: " + code + "ß", "„ß“"}}) {
        const auto parsed = ParseFitText(typed);
        ASSERT_TRUE(std::holds_alternative<TFitTextError>(parsed)) << typed;
        EXPECT_NE(std::get<TFitTextError>(parsed).Message.find(named), std::string::npos) << std::get<TFitTextError>(parsed).Message;
    }
}

// Outside text quoted in a message cannot turn the message around.
TEST(FitText, QuotedOutsideTextCarriesNoBidiControls)
{
    const auto parsed = ParseFitText("#rvfit=1&\xE2\x80\xAE" "planet=kepler5b&x=1");
    ASSERT_TRUE(std::holds_alternative<TFitTextError>(parsed));
    const std::string& message = std::get<TFitTextError>(parsed).Message;
    for (const char* control : {"\xE2\x80\xAE", "\xE2\x81\xA6", "\xE2\x80\x8F"})
        EXPECT_EQ(message.find(control), std::string::npos) << message;
}

// Codes and links handed out keep opening: version 1 is fixed, here with the one the README shows.
TEST(FitText, AHandedOutCodeAndLinkKeepTheirMeaning)
{
    TFitText fit;
    fit.Planet = pidHD80606b;
    fit.Positions = {111430, 4201, 933, 3010, -291458}; // the suggestion
    fit.SuggestionUnlocked = true;
    EXPECT_EQ(fit.Positions, FitSuggestions(pidHD80606b).Positions());
    EXPECT_EQ(FitCode(fit), "1E2-ACW-2KZ-HE7-PB7-KD6");
    const auto parsed = ParseFitText("1E2-ACW-2KZ-HE7-PB7-KD6");
    ASSERT_TRUE(std::holds_alternative<TFitText>(parsed));
    EXPECT_EQ(std::get<TFitText>(parsed), fit);
    EXPECT_EQ(std::get<TFitText>(ParseFitText(SampleFragment)), SampleFit());
}

// --- The check symbol -----------------------------------------------------------------------------

TEST(FitCodeCheck, EverySubstitutionAndEverySwapOfNeighboursIsCaught)
{
    for (const TFitText& fit : {SampleFit(), TFitText{}, TFitText{pidGliese686b, Ends(true), true, true, TAnalysisPage::OrbitAndMass}}) {
        std::string symbols = FitCode(fit);
        symbols.erase(std::remove(symbols.begin(), symbols.end(), '-'), symbols.end());
        ASSERT_TRUE(FitCodeChecks(symbols)) << symbols;
        int caught = 0;
        for (std::size_t at = 0; at < symbols.size(); ++at)
            for (const char other : CodeSymbols) {
                if (other == symbols[at])
                    continue;
                std::string damaged = symbols;
                damaged[at] = other;
                EXPECT_FALSE(FitCodeChecks(damaged)) << damaged;
                ++caught;
            }
        EXPECT_EQ(caught, 18 * 31);
        for (std::size_t at = 0; at + 1 < symbols.size(); ++at) {
            if (symbols[at] == symbols[at + 1])
                continue;
            std::string swapped = symbols;
            std::swap(swapped[at], swapped[at + 1]);
            EXPECT_FALSE(FitCodeChecks(swapped)) << swapped;
        }
    }
}

// --- Bad input --------------------------------------------------------------------------------------

// The sample's code with `symbols` set from the start on and the check symbol made to fit, so that
// only what the test means to be wrong is wrong.
std::string CheckedCode(const std::string& symbols)
{
    for (const char check : CodeSymbols)
        if (FitCodeChecks(symbols + check))
            return symbols + check;
    return symbols;
}

std::string SampleSymbols()
{
    std::string code = FitCode(SampleFit());
    code.erase(std::remove(code.begin(), code.end(), '-'), code.end());
    return code;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

struct TBadInput {
    const char* Name;
    std::string Text;
    std::string Message;
};

std::vector<TBadInput> BadInputs()
{
    const std::string code = FitCode(SampleFit());
    const std::string symbols = SampleSymbols();
    const std::string link = SampleFragment;
    std::string damaged = code;
    damaged[5] = damaged[5] == 'X' ? 'Y' : 'X';
    return {
        {"Empty", "  ", "Es wurde weder ein Link noch ein Code eingegeben."},
        {"CodeTruncated", code.substr(0, code.size() - 4), "Der Code ist unvollständig: es fehlen 3 Zeichen."},
        {"CodeOneSymbolShort", code.substr(0, code.size() - 1), "Der Code ist unvollständig: es fehlt ein Zeichen."},
        {"CodeTooLong", code + "7", "Der Code ist zu lang: ein Code von rvfit hat 18 Zeichen, dieser 19."},
        {"CodeDamaged", damaged, "Der Code ist fehlerhaft: das Prüfzeichen am Ende passt nicht. Bitte jedes Zeichen vergleichen."},
        {"CodeWithU", Replaced(code, code.substr(4, 1), "U"),
         "Der Code enthält „U“, ein Zeichen, das in keinem Code von rvfit vorkommt."},
        {"CodeWithUmlaut", "1K7-Ä2M", "Der Code enthält „Ä“, ein Zeichen, das in keinem Code von rvfit vorkommt (nur Ziffern und "
                                      "Buchstaben ohne Umlaute)."},
        {"CodeForeign", CheckedCode("0" + symbols.substr(1, 16)),
         "Der Code stammt nicht von rvfit: ein Code von rvfit beginnt mit seiner Versionsnummer, nie mit 0."},
        {"CodeNewerVersion", CheckedCode("2" + symbols.substr(1, 16)),
         "Der Code stammt von einer neueren Version von rvfit. Bitte rvfit aktualisieren."},
        {"CodeNewerAndLonger", CheckedCode("2" + symbols.substr(1, 16) + "77"),
         "Der Code stammt von einer neueren Version von rvfit. Bitte rvfit aktualisieren."},
        {"CodeOutOfRange", CheckedCode("1" + std::string(16, 'Z')), "Der Code enthält Werte außerhalb der Bereiche von rvfit."},
        {"LinkForeign", "https://example.org/seite.html#abschnitt2", "Der Link gehört nicht zu rvfit: ihm fehlt „rvfit=“."},
        {"LinkWithoutFragment", "https://example.org/rvfit.html", "Der Link enthält keine Aufgabe von rvfit: ihm fehlt der Teil ab „#“."},
        {"LinkNewerVersion", "#" + Replaced(link, "rvfit=1", "rvfit=2") + "&farbe=rot",
         "Der Link stammt von einer neueren Version von rvfit. Bitte rvfit aktualisieren."},
        {"LinkWithoutVersion", Replaced(link, "rvfit=1", "rvfit=eins"), "Der Link ist beschädigt: „rvfit=eins“ nennt keine Version."},
        {"LinkCutAfterAPair", "#" + link.substr(0, link.find("&exzentrizitaet")),
         "Der Link ist unvollständig: es fehlt „exzentrizitaet“."},
        {"LinkCutInAWord", "#" + link.substr(0, link.size() - 3), "Der Link ist unvollständig: er bricht mitten in einer Angabe ab."},
        {"LinkCutInAKey", "#" + link.substr(0, link.find("&auswertung") + 5),
         "Der Link ist unvollständig: er bricht mitten in einer Angabe ab."},
        {"LinkNotANumber", Replaced(link, "masse=3940", "masse=39x0"),
         "Der Link ist beschädigt: bei „masse“ steht „39x0“ statt einer ganzen Zahl."},
        {"LinkUnknownKey", link + "&name=anna", "Der Link ist beschädigt: „name“ gehört nicht in einen Link von rvfit."},
        {"LinkHugeKey", link + "&" + std::string(10'000, 'x') + "=1",
         "Der Link ist beschädigt: „" + std::string(24, 'x') + "…“ gehört nicht in einen Link von rvfit."},
        {"LinkControlCharacters", Replaced(link, "hd80606b", "hd\x1b[2J\nb"),
         "Der Link nennt einen unbekannten Planeten „hd?[2j?b“."},
        {"LinkTwiceAKey", link + "&masse=100", "Der Link ist beschädigt: „masse“ steht zweimal darin."},
        {"LinkBelowABar", Replaced(link, "umlaufzeit=111436", "umlaufzeit=99"),
         "Im Link steht der Regler „umlaufzeit“ auf 99, außerhalb seines Bereichs von 100 bis 120000."},
        {"LinkAboveABar", Replaced(link, "offset=-1234", "offset=600001"),
         "Im Link steht der Regler „offset“ auf 600001, außerhalb seines Bereichs von -900000 bis 600000."},
        {"LinkHugeNumber", Replaced(link, "winkel=3000", "winkel=99999999999"),
         "Der Link ist beschädigt: bei „winkel“ steht „99999999999“ statt einer ganzen Zahl."},
        {"LinkUnknownPlanet", Replaced(link, "hd80606b", "hd209458b"), "Der Link nennt einen unbekannten Planeten „hd209458b“."},
        {"LinkUnknownPage", Replaced(link, "taeler", "spektrum"), "Der Link nennt eine unbekannte Seite der Auswertung „spektrum“."},
        {"LinkBadSuggestion", Replaced(link, "vorschlag=1", "vorschlag=ja"),
         "Der Link nennt bei „vorschlag“ statt 0 oder 1 den Wert „ja“."},
    };
}

class FitTextRefused : public testing::TestWithParam<TBadInput> {};

// A program with a fit of its own on view, which bad input must leave exactly as it is.
TEST_P(FitTextRefused, SaysWhatIsWrongAndChangesNothing)
{
    const auto program = StartedProgram();
    PupilMakes(*program, TFitText{pidKepler5b, FitSuggestions(pidKepler5b).Positions(), true, true, TAnalysisPage::OrbitAndMass});
    const auto before = StartedProgram();
    PupilMakes(*before, program->Fit());
    const std::uint64_t recomputes = program->State().Recomputes;
    const std::uint64_t pictures = program->MainWindowCore().PictureRevision();

    const TOpenResult result = program->OpenText(GetParam().Text);
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Message, GetParam().Message);
    EXPECT_EQ(program->State().Recomputes, recomputes);
    EXPECT_EQ(program->MainWindowCore().PictureRevision(), pictures);
    ExpectSameView(*before, *program);
}

INSTANTIATE_TEST_SUITE_P(Table, FitTextRefused, testing::ValuesIn(BadInputs()),
                         [](const testing::TestParamInfo<TBadInput>& testCase) { return std::string(testCase.param.Name); });

// --- Opening over a session -------------------------------------------------------------------------

// A code opened over a pupil's session ends where a fresh program does: the data panel and a card
// over the choice are closed with their "X", "Auswertung" is closed where the fit has it closed.
TEST(FitOpenedOverASession, EndsWhereAFreshProgramEnds)
{
    const TFitText fit{pidProximaCenb, FitSuggestions(pidProximaCenb).Positions(), false, false, TAnalysisPage::Residuals};
    const auto session = StartedProgram();
    PupilMakes(*session, TFitText{pidKepler5b, Ends(true), true, true, TAnalysisPage::Valleys});
    session->Click("Button6"); // the data panel over the diagram
    ASSERT_TRUE(session->State().Panel1Visible);
    ASSERT_TRUE(session->State().Panel2Visible) << "Kepler-5 b's card lies over Proxima Cen b's radio button";

    const auto fresh = StartedProgram();
    ASSERT_TRUE(fresh->OpenText(FitCode(fit)).Ok);
    ASSERT_TRUE(session->OpenText(FitCode(fit)).Ok);
    EXPECT_FALSE(session->State().Panel1Visible);
    EXPECT_FALSE(session->State().Panel2Visible);
    ExpectSameView(*fresh, *session);
}

// Where every bar already stands where the fit has it, the curve is computed all the same.
TEST(FitOpenedOverASession, TheCurveIsComputedWhereNoBarMoves)
{
    const auto program = StartedProgram();
    program->Click("Button12");
    program->Click("RadioButton2");
    program->Click("Button14");
    program->Click("Button7");
    program->Click("RadioButton2"); // the curve hidden, the positions kept
    ASSERT_FALSE(program->State().CurveOnView);
    const TFitText fit = program->Fit();
    const auto pupil = StartedProgram();
    PupilMakes(*pupil, fit);
    ASSERT_TRUE(program->OpenText(FitFragment(fit)).Ok);
    EXPECT_TRUE(program->State().CurveOnView);
    EXPECT_EQ(program->State().CurvePlanet, pidHD17156b);
    ExpectSameView(*pupil, *program);
}

} // namespace
