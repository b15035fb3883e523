#pragma once
// The words of the introduction page and of the twelve star cards, held once: the picture
// generator (tools/assets) sets the pictures from this table, and both views give the same words
// to a screen reader and to a pupil who selects, copies or prints them. Pure C++, no Qt.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rvfit {

// --- The introduction page -------------------------------------------------------------------

// A paragraph of running text with $…$ symbols in TeX, or (Display) the TeX of one displayed
// formula. "\-" marks where the picture may break a long word at a line end.
struct TIntroductionParagraph {
    const char* Text;
    bool Display;
};

struct TIntroductionText {
    const char* Title;
    std::span<const TIntroductionParagraph> Left;  // the left column, then
    std::span<const TIntroductionParagraph> Right; // the right one: the reading order
};

const TIntroductionText& IntroductionText();

// A formula as the picture sets it (TeX, typeset by MathJax at build time), as the page gives it
// (MathML from the same typesetting, formula_mathml.inc) and as the desktop speaks it (German).
struct TFormulaText {
    const char* Tex;
    bool Display;
    const char* Spoken;
    const char* MathMl;
};

// Every formula of the introduction, in the order they first appear.
std::span<const TFormulaText> IntroductionFormulas();
// The formula with this TeX (spaces at the ends ignored), or nullptr.
const TFormulaText* FindFormula(std::string_view tex, bool display);

// A paragraph's pieces in reading order: running text (break marks removed) or a formula.
struct TTextPiece {
    std::string Text;
    const TFormulaText* Formula = nullptr; // set for a formula; nullptr if the TeX is unknown
    std::string Tex;                       // the formula's TeX as the paragraph writes it
};
std::vector<TTextPiece> ParagraphPieces(const TIntroductionParagraph& paragraph);

// --- The star cards ----------------------------------------------------------------------------

// A mass or radius: the number as printed and the unit in words ("Sonnenmassen"). The transit
// stars' cards print the unit as a symbol with the subscript "Sonne" (" · M", " · r"); the others
// print the words.
struct TSolarQuantity {
    const char* Number;
    const char* Unit;
    bool AsSymbol;
};

// The words every card prints beside its values, and how the units are written and spoken.
struct TStarCardCaptions {
    const char* Star = "Stern:";
    const char* Distance = "Entfernung:";
    const char* Mass = "Masse:";
    const char* Radius = "Radius:";
    const char* InclinationLines[2] = {"Inklinationswinkel", "der Planetenbahn"};
    const char* Sources = "Daten (Radialgeschwindigkeit):";
    const char* MassSymbol = "M";
    const char* RadiusSymbol = "r";
    const char* SolarSubscript = "Sonne";
    const char* SymbolSeparator = " · ";
    const char* InclinationSymbol = "i";
    const char* Equals[2] = {"=", " = "}; // without and with spaces
    const char* DegreeSign = "°";
    const char* Unknown = "unbekannt";
    // What a reader speaks for the units printed as abbreviations and signs.
    const char* SpokenDistanceUnit = "Lichtjahre";
    const char* SpokenInclination = "Bahnneigung";
    const char* SpokenDegrees = "Grad";
};

struct TStarCardText {
    int PictureNumber; // the window's picture number: 2..14 without 7
    const char* Star;
    const char* Distance;     // the number of light years as printed
    const char* DistanceUnit; // as printed: "L J" or "LJ"
    TSolarQuantity Mass;
    TSolarQuantity Radius;
    const char* Inclination;  // degrees as printed ("86,3"); nullptr where it is unknown
    bool InclinationSpaced;   // "i = 86,3°" rather than "i=89,324°"
    std::span<const char* const> Sources; // the publications, one printed line each
};

const TStarCardCaptions& StarCardCaptions();
std::span<const TStarCardText> StarCardTexts();
// The card of picture `pictureNumber`, or nullptr.
const TStarCardText* FindStarCardText(int pictureNumber);

// What the card prints as the inclination: "i = 86,3°", "i=89,324°" or "unbekannt".
std::string PrintedInclination(const TStarCardText& card, const TStarCardCaptions& captions);

// One line of a card as a reader speaks it: the caption and the value in words.
struct TReadingLine {
    std::string Caption; // "Entfernung"
    std::string Value;   // "3200 Lichtjahre"
};
// The card's lines in reading order: star, distance, mass, radius, inclination, then the
// sources (one line, the printed lines joined).
std::vector<TReadingLine> StarCardReading(const TStarCardText& card);

// --- Spoken text: the desktop's screen reader and its text window --------------------------------

// The introduction's paragraphs, formulas in spoken German (the title not among them).
std::vector<std::string> IntroductionSpokenParagraphs();
// "Stern: Kepler 5", "Entfernung: 3200 Lichtjahre", … one line each.
std::vector<std::string> StarCardSpokenLines(const TStarCardText& card);

// What both views call the ways to the text: the picture's context menu and its key.
struct TPictureTextCommands {
    const char* Show = "Text anzeigen";
    const char* Key = "Strg+T";
    const char* Print = "Drucken …";
    const char* Close = "Schließen";
};
const TPictureTextCommands& PictureTextCommands();

} // namespace rvfit
