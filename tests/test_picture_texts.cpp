// The words of the introduction and the star cards as a reader gets them: every formula has its
// MathML and its spoken German, the cards' figures are spoken with their units in words, and the
// table covers exactly the cards the program shows.

#include "catalogue.h"
#include "picture_texts.h"
#include "star_card_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace rvfit;

namespace {

std::vector<TIntroductionParagraph> AllParagraphs()
{
    const TIntroductionText& text = IntroductionText();
    std::vector<TIntroductionParagraph> all(text.Left.begin(), text.Left.end());
    all.insert(all.end(), text.Right.begin(), text.Right.end());
    return all;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(IntroductionText, EveryFormulaIsTypesetAndSpokenAndEveryTypesetOneIsUsed)
{
    std::set<const TFormulaText*> used;
    for (const TIntroductionParagraph& paragraph : AllParagraphs())
        for (const TTextPiece& piece : ParagraphPieces(paragraph)) {
            if (piece.Tex.empty())
                continue;
            ASSERT_NE(piece.Formula, nullptr) << "not typeset: " << piece.Tex;
            used.insert(piece.Formula);
        }
    for (const TFormulaText& formula : IntroductionFormulas()) {
        EXPECT_TRUE(used.count(&formula)) << "typeset but not in the text: " << formula.Tex;
        ASSERT_NE(formula.Spoken, nullptr) << formula.Tex;
        EXPECT_FALSE(Contains(formula.Spoken, "\\")) << formula.Spoken;
        const std::string mathMl = formula.MathMl;
        EXPECT_TRUE(mathMl.starts_with("<math ") && mathMl.ends_with("</math>")) << mathMl;
        EXPECT_EQ(Contains(mathMl, "display=\"block\""), formula.Display) << formula.Tex;
    }
}

// Running text around a symbol keeps its spaces and loses the break marks; "$i$-te" stays one word.
TEST(IntroductionText, PiecesSplitAtSymbolsAndDropBreakMarks)
{
    const std::vector<TTextPiece> pieces = ParagraphPieces({R"(der $i$-te Mess\-wert und $\omega$)", false});
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[0].Text, "der ");
    EXPECT_EQ(pieces[1].Tex, "i");
    EXPECT_EQ(pieces[2].Text, "-te Messwert und ");
    ASSERT_NE(pieces[3].Formula, nullptr);
    EXPECT_STREQ(pieces[3].Formula->Spoken, "omega");
}

TEST(IntroductionText, SpokenTextReadsBothColumnsWithFormulasInWords)
{
    std::string plain;
    for (const std::string& paragraph : IntroductionSpokenParagraphs())
        plain.append(paragraph).append("\n");
    EXPECT_TRUE(plain.starts_with("Ein Stern und sein Planet"));
    EXPECT_TRUE(plain.ends_with("nur die Mindestmasse m mal Sinus i bestimmen.\n")) << plain.substr(plain.size() - 80);
    EXPECT_TRUE(Contains(plain, "Planetenumlaufs")) << "break marks removed";
    EXPECT_TRUE(Contains(plain, "bei i gleich 90 Grad sehen wir"));
    EXPECT_TRUE(Contains(plain, "Chi Quadrat gleich Summe"));
    // The left column ends before the right one begins.
    EXPECT_LT(plain.find("Bewegungsgleichung"), plain.find("Mit diesen Formeln"));
    for (const char* markup : {"$", "\\", "{", "}", "^", "_"})
        EXPECT_FALSE(Contains(plain, markup)) << markup;
    // About 480 words, as the picture shows them.
    const auto words = std::count(plain.begin(), plain.end(), ' ') + 1;
    EXPECT_GT(words, 450);
}

// --- The star cards ----------------------------------------------------------------------------

struct SpokenCardCase {
    const char* Name;
    int PictureNumber;
    const char* Star;
    const char* Distance;
    const char* Mass;
    const char* Radius;
    const char* Inclination;
    const char* Printed; // the inclination as the picture prints it
};

class SpokenCard : public ::testing::TestWithParam<SpokenCardCase> {};

// The values are the published ones the pictures print; the units are read out in words.
TEST_P(SpokenCard, SaysEveryLineInWords)
{
    const SpokenCardCase& expected = GetParam();
    const TStarCardText* card = FindStarCardText(expected.PictureNumber);
    ASSERT_NE(card, nullptr);
    const std::vector<TReadingLine> lines = StarCardReading(*card);
    ASSERT_EQ(lines.size(), 6u);
    const std::vector<std::pair<std::string, std::string>> want = {
        {"Stern", expected.Star},
        {"Entfernung", expected.Distance},
        {"Masse", expected.Mass},
        {"Radius", expected.Radius},
        {"Inklinationswinkel der Planetenbahn", expected.Inclination},
    };
    for (std::size_t line = 0; line < want.size(); ++line) {
        EXPECT_EQ(lines[line].Caption, want[line].first);
        EXPECT_EQ(lines[line].Value, want[line].second);
    }
    EXPECT_EQ(lines[5].Caption, "Daten (Radialgeschwindigkeit)");
    EXPECT_EQ(PrintedInclination(*card, StarCardCaptions()), expected.Printed);
}

INSTANTIATE_TEST_SUITE_P(
    Cards, SpokenCard,
    ::testing::Values(
        SpokenCardCase{"Kepler5", 2, "Kepler 5", "3200 Lichtjahre", "1,374 Sonnenmassen", "1,792 Sonnenradien",
                       "Bahnneigung 86,3 Grad", "i = 86,3°"},
        SpokenCardCase{"XO3", 4, "XO-3", "570 Lichtjahre", "1,213 Sonnenmassen", "1,377 Sonnenradien",
                       "Bahnneigung 84,2 Grad", "i = 84,2°"},
        SpokenCardCase{"HD80606", 10, "HD-80606", "201 Lichtjahre", "1,05 Sonnenmassen", "0,968 Sonnenradien",
                       "Bahnneigung 89,324 Grad", "i=89,324°"},
        SpokenCardCase{"ProximaCentauri", 9, "Proxima Centauri", "4,2 Lichtjahre", "0,12 Sonnenmassen",
                       "0,14 Sonnenradien", "unbekannt", "unbekannt"},
        SpokenCardCase{"Gliese581", 12, "Gliese 581", "20,3 Lichtjahre", "0,33 Sonnenmasse", "0,38 Sonnenradius",
                       "unbekannt", "unbekannt"}),
    [](const ::testing::TestParamInfo<SpokenCardCase>& param) { return std::string(param.param.Name); });

TEST(StarCardTexts, CoverExactlyTheCardsThePlanetsShow)
{
    std::set<int> planets;
    for (int planet = 0; planet < PlanetIdCount; ++planet)
        if (const int number = PlanetCatalogue(static_cast<TPlanetId>(planet)).StarCardImage; number != 0)
            planets.insert(number);
    std::set<int> files;
    for (const TStarCardFile& file : StarCardFiles)
        files.insert(file.Number);
    std::set<int> texts;
    for (const TStarCardText& card : StarCardTexts()) {
        texts.insert(card.PictureNumber);
        EXPECT_FALSE(card.Sources.empty()) << card.Star;
    }
    EXPECT_EQ(texts, files);
    EXPECT_EQ(texts, planets);
    EXPECT_EQ(FindStarCardText(7), nullptr) << "picture 7 is the introduction";
}

// Two sources on two printed lines are read as one line, in print order.
TEST(StarCardTexts, SpokenLinesOnePerRow)
{
    EXPECT_EQ(StarCardSpokenLines(*FindStarCardText(4)),
              (std::vector<std::string>{
                  "Stern: XO-3", "Entfernung: 570 Lichtjahre", "Masse: 1,213 Sonnenmassen", "Radius: 1,377 Sonnenradien",
                  "Inklinationswinkel der Planetenbahn: Bahnneigung 84,2 Grad",
                  "Daten (Radialgeschwindigkeit): Stern: Winn et al. 2008, The Astrophysical Journal 683, 1076 "
                  "Messwerte: Johns-Krull et al. 2008, The Astrophysical Journal 677, 657"}));
}

} // namespace
