#include "hand_in.h"

#include "fit_replay.h"

#include "analysis_pictures.h"
#include "catalogue.h"
#include "chi_square_chance.h"
#include "csv_export.h"
#include "diagram.h"
#include "number_format.h"
#include "outside_text.h"
#include "parameters.h"
#include "png_text.h"
#include "raster.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <memory>

namespace rvfit {

// --- Time -------------------------------------------------------------------------------------------

namespace {

// Digits only, whatever the view passes, so that a file name never takes another character.
std::string TwoDigits(int value)
{
    const int digits = std::clamp(value, 0, 99);
    return std::string(1, static_cast<char>('0' + digits / 10)) + static_cast<char>('0' + digits % 10);
}

std::string FourDigits(int value)
{
    const int digits = std::clamp(value, 0, 9999);
    return TwoDigits(digits / 100) + TwoDigits(digits % 100);
}

// A number of exactly `digits` ASCII digits at `at`.
std::optional<int> DigitsAt(std::string_view text, std::size_t at, std::size_t digits)
{
    if (at + digits > text.size())
        return std::nullopt;
    int value = 0;
    const char* begin = text.data() + at;
    const auto [end, ec] = std::from_chars(begin, begin + digits, value);
    if (ec != std::errc() || end != begin + digits || !std::all_of(begin, end, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return value;
}

bool Within(int value, int low, int high) { return value >= low && value <= high; }

int DaysInMonth(int year, int month)
{
    constexpr std::array<int, 12> Days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : Days[static_cast<std::size_t>(month - 1)];
}

} // namespace

std::string IsoDateTime(const THandInTime& time)
{
    return FourDigits(time.Year) + "-" + TwoDigits(time.Month) + "-" + TwoDigits(time.Day) + "T" + TwoDigits(time.Hour) +
           ":" + TwoDigits(time.Minute);
}

std::optional<THandInTime> ParseIsoDateTime(std::string_view text)
{
    constexpr std::string_view Form = "0000-00-00T00:00";
    if (text.size() != Form.size() || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':')
        return std::nullopt;
    const auto year = DigitsAt(text, 0, 4), month = DigitsAt(text, 5, 2), day = DigitsAt(text, 8, 2);
    const auto hour = DigitsAt(text, 11, 2), minute = DigitsAt(text, 14, 2);
    if (!year || !month || !day || !hour || !minute || !Within(*month, 1, 12) ||
        !Within(*day, 1, DaysInMonth(*year, *month)) || !Within(*hour, 0, 23) || !Within(*minute, 0, 59))
        return std::nullopt;
    return THandInTime{*year, *month, *day, *hour, *minute};
}

// --- Names ------------------------------------------------------------------------------------------

std::string CleanPupilName(std::string_view typed)
{
    std::string name;
    std::size_t characters = 0;
    const std::string kept = WithoutBidiControls(typed);
    for (std::size_t at = 0; at < kept.size() && characters < PupilNameCharacters; ++characters) {
        const std::size_t from = at;
        const char32_t c = NextCodePoint(kept, at);
        const bool control = c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0x2028 || c == 0x2029;
        name += control ? std::string(" ") : kept.substr(from, at - from);
    }
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos || !HasLetterOrDigit(name))
        return "";
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

namespace {

// Latin-1 letters U+00C0..U+00FF in ASCII; the two signs among them are dropped.
constexpr std::array<const char*, 64> Latin1Letters = {
    "A", "A", "A", "A", "Ae", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "Oe", "",  "O", "U", "U", "U", "Ue", "Y", "Th", "ss",
    "a", "a", "a", "a", "ae", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o", "o", "oe", "",  "o", "u", "u", "u", "ue", "y", "th", "y"};
// Latin Extended-A U+0100..U+017F by their base letters (Ĳ, ĳ, Œ, œ are written out apart).
constexpr std::string_view LatinExtendedABase = "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNn"
                                                "OoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
static_assert(LatinExtendedABase.size() == 128);

// Cyrillic U+0400..U+045F as passports write it in Latin letters (ICAO 9303), capitals first, as a
// name's first letter is written ("Shchukin").
constexpr std::array<const char*, 96> CyrillicLetters = {
    "E",  "E",  "D",  "G", "Ie", "Dz", "I",  "I",  "J",  "Lj", "Nj", "C",    "K",  "I",  "U",  "Dz",
    "A",  "B",  "V",  "G", "D",  "E",  "Zh", "Z",  "I",  "I",  "K",  "L",    "M",  "N",  "O",  "P",
    "R",  "S",  "T",  "U", "F",  "Kh", "Ts", "Ch", "Sh", "Shch", "Ie", "Y",  "",   "E",  "Iu", "Ia",
    "a",  "b",  "v",  "g", "d",  "e",  "zh", "z",  "i",  "i",  "k",  "l",    "m",  "n",  "o",  "p",
    "r",  "s",  "t",  "u", "f",  "kh", "ts", "ch", "sh", "shch", "ie", "y",  "",   "e",  "iu", "ia",
    "e",  "e",  "d",  "g", "ie", "dz", "i",  "i",  "j",  "lj", "nj", "c",    "k",  "i",  "u",  "dz"};
// Greek U+0386..U+03CE, accents dropped (ELOT 743); the gaps of the block are empty.
constexpr std::array<const char*, 73> GreekLetters = {
    "A", "",  "E", "I", "I",  "",  "O", "",  "Y", "O", "i", "A", "V", "G", "D", "E", "Z", "I", "Th",
    "I", "K", "L", "M", "N",  "X", "O", "P", "R", "",  "S", "T", "Y", "F", "Ch", "Ps", "O", "I", "Y",
    "a", "e", "i", "i", "y",  "a", "v", "g", "d", "e", "z", "i", "th", "i", "k", "l", "m", "n", "x",
    "o", "p", "r", "s", "s",  "t", "y", "f", "ch", "ps", "o", "i", "y", "o", "y", "o"};

// A character in letters a file name may hold; empty for one it drops, "-" for a separator.
std::string AsciiOf(char32_t c)
{
    const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (letterOrDigit)
        return std::string(1, static_cast<char>(c));
    if (c < 0x80)
        return "-";
    if (c >= 0xc0 && c <= 0xff)
        return Latin1Letters[c - 0xc0];
    switch (c) {
    case 0x132: return "IJ";
    case 0x133: return "ij";
    case 0x152: return "OE";
    case 0x153: return "oe";
    case 0x1e9e: return "SS";
    default: break;
    }
    if (c >= 0x100 && c <= 0x17f)
        return std::string(1, LatinExtendedABase[c - 0x100]);
    if (c >= 0x400 && c <= 0x45f)
        return CyrillicLetters[c - 0x400];
    if (c >= 0x386 && c <= 0x3ce)
        return GreekLetters[c - 0x386];
    return c == 0xa0 || c == 0x2010 || c == 0x2011 || c == 0x2013 || c == 0x2212 ? "-" : "";
}

// Letters and digits joined by single hyphens, none at either end. `dropped` tells whether a
// letter or digit had no Latin form.
std::string FileNamePart(std::string_view utf8, bool* dropped = nullptr)
{
    std::string part;
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = NextCodePoint(utf8, at);
        const std::string ascii = AsciiOf(c);
        if (dropped != nullptr && ascii.empty() && IsLetterOrDigit(c))
            *dropped = true;
        for (const char letter : ascii)
            if (letter != '-' || (!part.empty() && part.back() != '-'))
                part += letter;
    }
    while (!part.empty() && part.back() == '-')
        part.pop_back();
    return part;
}

// Six hex digits of the name (FNV-1a), so that names without Latin letters get distinct files.
std::string NameHash(std::string_view name)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    constexpr std::string_view Hex = "0123456789abcdef";
    std::string digits;
    for (int shift = 20; shift >= 0; shift -= 4)
        digits += Hex[(hash >> shift) & 0xf];
    return digits;
}

std::string PlanetFilePart(TPlanetId planet)
{
    std::string name(PlanetFullName(planet));
    std::erase(name, ' ');
    return FileNamePart(name);
}

} // namespace

std::string GermanDateTime(const THandInTime& time)
{
    return TwoDigits(time.Day) + "." + TwoDigits(time.Month) + "." + FourDigits(time.Year) + ", " + TwoDigits(time.Hour) +
           ":" + TwoDigits(time.Minute) + " Uhr";
}

std::string HandInFileName(std::string_view pupilName, TPlanetId planet, const THandInTime& time)
{
    const std::string prefix = "rvfit-Abgabe_";
    std::string stamp = IsoDateTime(time);
    std::erase(stamp, ':');
    const std::string suffix = "_" + PlanetFilePart(planet) + "_" + stamp + ".png";
    bool dropped = false;
    std::string name = FileNamePart(pupilName, &dropped);
    if (name.empty() && !dropped)
        name = "ohne-Name";
    const std::string hash = dropped ? (name.empty() ? "Name-" : "-") + NameHash(pupilName) : std::string();
    const std::size_t room = HandInFileNameLimit - prefix.size() - suffix.size() - hash.size();
    if (name.size() > room) {
        // Cut at the last hyphen that keeps most of the room, else within a word.
        const std::size_t lastBreak = name.rfind('-', room);
        name.resize(lastBreak != std::string::npos && lastBreak > room / 2 ? lastBreak : room);
        while (!name.empty() && name.back() == '-')
            name.pop_back();
    }
    return prefix + name + hash + suffix;
}

// --- Values -----------------------------------------------------------------------------------------

namespace {

std::string Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return "";
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// One parameter's printed line; the one place its form is chosen.
std::string ValueLine(TParameter parameter, const std::string& value, TPlanetId planet)
{
    return ParameterCaption(parameter, planet) + ": " + value;
}

} // namespace

THandInValues ReadHandInValues(const TFormCore& form, const TFitText& fit)
{
    THandInValues values;
    values.Fit = fit;
    values.Code = FitCode(fit);
    const TPlanetId planet = values.Fit.Planet;
    const TOrbitModel& model = form.Model();
    const std::string_view separator = model.DecimalSeparator();
    for (const TParameter parameter : AllParameters) {
        const auto at = static_cast<std::size_t>(parameter);
        values.Values[at] = ValueText(parameter, PositionOf(values.Fit.Positions, parameter), planet,
                                      ParameterDigits(parameter), separator);
        values.Lines[at] = ValueLine(parameter, values.Values[at], planet);
    }
    const TFormState& state = form.State();
    values.WindowChiSquare = Trimmed(state.Edit7);
    values.WindowChiSquareSum = planet == pidNone ? 0.0 : model.FitSum;
    values.SemiMajorAxis = Trimmed(state.Edit6);
    values.Amplitude = Trimmed(state.Edit5);
    values.Mass = ReadMass(model.OrbitState, planet);
    if (planet != pidNone) {
        const auto scan = std::make_unique<TValleyScan>();
        scan->Start(values.Fit.Positions, planet, form.Catalogue().ValidMeasurements());
        scan->Step(1); // the first unit is chi-squared here
        values.ExactChiSquare = scan->ChiSquareHere();
        values.MeasurementCount = scan->MeasurementCount();
    }
    return values;
}

// --- The page ---------------------------------------------------------------------------------------

namespace {

constexpr int Margin = 70;
constexpr int TitleFont = 40;
constexpr int HeadingFont = 26;
constexpr int BodyFont = 22;
constexpr int SmallFont = 18;
constexpr int CodeFont = 44;
constexpr int DiagramTop = 250;
// The results stand right of the diagram, which the page shows at its own size.
constexpr int ResultsLeft = Margin + DiagramWidth + 30;
static_assert(ResultsLeft + 300 <= HandInWidth - Margin, "room for the results beside the diagram");
constexpr TColor clHeadingBlue = Rgb(0, 60, 130);
constexpr TColor clNoteGrey = Rgb(90, 90, 90);

// Writes a line at (x, y) and returns the row below it.
int Write(TRaster& page, int x, int y, std::string_view text, int size, bool bold, TColor colour = clBlack)
{
    page.SetFont(size, bold);
    page.SetFontColor(colour);
    page.SetBrush(clWhite);
    page.TextOut(x, y, text);
    return y + page.TextHeight() + size / 4;
}

// A mass in the planet's unit, and beside Jupiter masses the Earth masses on a line of their own.
std::vector<std::string> MassLines(long double kilograms, TPlanetId planet, std::string_view separator)
{
    const std::string earth = FormatFixed(kilograms / EarthMassKg, 8, IsEarthLike(planet) ? 2 : 0, separator) + " Erdmassen";
    if (IsEarthLike(planet))
        return {earth};
    return {FormatFixed(kilograms / JupiterMassKg, 8, 3, separator) + " Jupitermassen", "= " + earth};
}

struct TResult {
    std::string Label;
    std::vector<std::string> Value; // a line or two
};

std::vector<TResult> Results(const THandInValues& values, std::string_view separator)
{
    const TPlanetId planet = values.Fit.Planet;
    const auto reduced = ReducedChiSquare(values.ExactChiSquare, values.MeasurementCount);
    std::vector<TResult> results = {
        {"χ² im Hauptfenster (Kurve in Pixelzeilen)", {values.WindowChiSquare}},
        {"χ² der exakten Kepler-Bahn", {planet == pidNone ? "–" : FormatFixed(values.ExactChiSquare, 15, 2, separator)}},
        {"Anzahl der Messwerte N", {std::to_string(values.MeasurementCount)}},
        {"reduziertes χ² = χ²/(N − 4)", {reduced ? FormatFixed(*reduced, 15, 2, separator) : "–"}},
        {"Große Halbachse", {values.SemiMajorAxis + " AE"}},
        {"Amplitude", {values.Amplitude + " m/s"}},
        {"Mindestmasse m·sin i", MassLines(values.Mass.MinimumMass, planet, separator)},
    };
    if (values.Mass.InclinationKnown)
        results.push_back({"wahre Masse (Bahnneigung i = " + FormatFixed(values.Mass.InclinationDegrees, 6, 2, separator) + "°)",
                           MassLines(values.Mass.FittedMass, planet, separator)});
    return results;
}

// The name's line in the body's size, else the small one, else cut with "…": a long name stays on
// the page (the file keeps it whole).
int WriteNameLine(TRaster& page, int y, std::string_view name)
{
    const std::string line = "Name: " + std::string(name.empty() ? "–" : name);
    const int width = HandInWidth - 2 * Margin;
    for (const int size : {BodyFont, SmallFont}) {
        page.SetFont(size, true);
        if (page.TextWidth(line) <= width)
            return Write(page, Margin, y, line, size, true);
    }
    std::string cut = line;
    while (!cut.empty() && page.TextWidth(cut + "…") > width) {
        std::size_t last = cut.size() - 1;
        while (last > 0 && (static_cast<unsigned char>(cut[last]) & 0xC0) == 0x80)
            --last;
        cut.resize(last);
    }
    return Write(page, Margin, y, cut + "…", SmallFont, true);
}

void DrawHeader(TRaster& page, std::string_view name, const THandInTime& time, TPlanetId planet)
{
    int y = Write(page, Margin, Margin - 10, "rvfit – Abgabe einer Anpassung", TitleFont, true, clHeadingBlue);
    y = WriteNameLine(page, y + 6, name);
    y = Write(page, Margin, y, "Datum: " + GermanDateTime(time), BodyFont, false);
    Write(page, Margin, y, "Planet: " + std::string(PlanetFullName(planet)), BodyFont, false);
}

// Returns the row below the last line.
int DrawResults(TRaster& page, const THandInValues& values, std::string_view separator)
{
    int y = DiagramTop;
    y = Write(page, ResultsLeft, y, "Ergebnisse", HeadingFont, true, clHeadingBlue);
    for (const TResult& result : Results(values, separator)) {
        y = Write(page, ResultsLeft, y, result.Label, SmallFont, false, clNoteGrey);
        for (const std::string& line : result.Value)
            y = Write(page, ResultsLeft, y, line, BodyFont, true);
        y += 4;
    }
    return y;
}

// Writes `text` from (x, y) in lines no wider than `width`, broken at blanks; returns the row below.
int WriteWrapped(TRaster& page, int x, int y, std::string_view text, int width, int size, bool bold)
{
    page.SetFont(size, bold);
    std::string line;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t blank = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, blank - at);
        const std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (!line.empty() && page.TextWidth(longer) > width) {
            y = Write(page, x, y, line, size, bold);
            line = std::string(word);
        } else {
            line = longer;
        }
        at = blank + 1;
    }
    return line.empty() ? y : Write(page, x, y, line, size, bold);
}

// The five values as the scroll bars stand and, beside each, its result with the uncertainty as
// the valleys' reading writes it (the others refitted, about 68 %), in a column right of the
// longest value.
int DrawValues(TRaster& page, int y, const THandInValues& values, const TValleyScan* scan, std::string_view separator)
{
    page.SetFont(BodyFont, false);
    int resultColumn = Margin + 400;
    for (const std::string& line : values.Lines)
        resultColumn = std::max(resultColumn, Margin + page.TextWidth(line) + 24);
    const int headingBottom = Write(page, Margin, y, "Die fünf Werte der Anpassung", HeadingFont, true, clHeadingBlue);
    if (scan != nullptr)
        Write(page, resultColumn, y, "Ergebnis mit Unsicherheit (etwa 68 %)", HeadingFont, true, clHeadingBlue);
    y = headingBottom;
    for (const TParameter parameter : AllParameters) {
        const std::size_t at = static_cast<std::size_t>(parameter);
        const int valueBottom = Write(page, Margin, y, values.Lines[at], BodyFont, false);
        const int resultBottom = scan == nullptr ? y
                                                 : WriteWrapped(page, resultColumn, y + 2, ValleyResult(*scan, parameter, separator),
                                                                HandInWidth - Margin - resultColumn, SmallFont, true);
        y = std::max(valueBottom, resultBottom);
    }
    return y;
}

int DrawPicture(TRaster& page, int y, std::string_view caption, const TRaster& picture)
{
    y = Write(page, Margin, y, caption, HeadingFont, true, clHeadingBlue);
    page.Draw(Margin, y, picture);
    return y + picture.Height();
}

int DrawValleys(TRaster& page, int y, const TAnalysisCore& analysis)
{
    y = Write(page, Margin, y, "χ²-Täler (rot: andere Werte fest, grün: andere Werte angepasst)", HeadingFont, true,
              clHeadingBlue);
    int x = Margin;
    for (const TParameter parameter : AllParameters) {
        page.Draw(x, y, analysis.ValleyPicture(parameter));
        x += ValleyPictureWidth;
    }
    return y + ValleyPictureHeight;
}

void DrawCode(TRaster& page, int y, const std::string& code)
{
    y = Write(page, Margin, y, "Code dieser Anpassung", HeadingFont, true, clHeadingBlue);
    y = Write(page, Margin, y, code, CodeFont, true);
    Write(page, Margin, y, "In rvfit unter „Abgaben öffnen“ öffnet diese Datei die Anpassung wieder.", SmallFont, false,
          clNoteGrey);
}

} // namespace

TRaster DrawHandIn(const THandInSheet& sheet, std::string_view pupilName, const THandInTime& time)
{
    TRaster page(HandInWidth, HandInHeight, clWhite);
    const THandInValues values = ReadHandInValues(sheet.Form, sheet.Fit);
    const std::string_view separator = sheet.Form.Model().DecimalSeparator();
    DrawHeader(page, CleanPupilName(pupilName), time, values.Fit.Planet);
    page.Draw(Margin, DiagramTop, sheet.Form.DiagramOnView());
    const int resultsBottom = DrawResults(page, values, separator);
    const TValleyScan* scan =
        values.Fit.Planet != pidNone && sheet.ValleysDone ? &sheet.Analysis.ValleyScan() : nullptr;
    const int diagramBottom = DiagramTop + sheet.Form.DiagramOnView().Height();
    int y = DrawValues(page, std::max(diagramBottom, resultsBottom) + 20, values, scan,
                       separator);
    y = DrawPicture(page, y + 16, "Abweichungen (Messwert − Modell)", sheet.Analysis.ResidualPicture());
    if (values.Fit.Planet != pidNone)
        y = DrawValleys(page, y + 16, sheet.Analysis);
    DrawCode(page, y + 24, values.Code);
    return page;
}

bool HandInCanPrintName(std::string_view name)
{
    TRaster probe(1, 1);
    probe.SetFont(BodyFont, true);
    return probe.CanDraw(name);
}

std::string UnprintableNameText(std::string_view name)
{
    return "Einige Zeichen von " + QuotedOutsideText(name, 40) +
           " kann das Blatt nicht drucken (die Datei behält den Namen). Bitte den Namen auch in lateinischen "
           "Buchstaben eintragen oder noch einmal „Ergebnis speichern“ wählen.";
}

std::vector<std::uint8_t> HandInPng(const THandInSheet& sheet, std::string_view pupilName, const THandInTime& time)
{
    if (!sheet.ValleysDone)
        return {};
    const std::string name = CleanPupilName(pupilName);
    const std::array<TPngText, 3> texts = {{
        {HandInCodeKeyword, FitCode(sheet.Fit), false},
        {HandInNameKeyword, name, true},
        {HandInDateKeyword, IsoDateTime(time), false},
    }};
    return AddPngTexts(EncodePng(DrawHandIn(sheet, name, time)), texts);
}

// --- Reading ----------------------------------------------------------------------------------------

namespace {

// The file's name cleaned as a pupil's name is, so that no name breaks a line of the table.
std::string FileMessage(std::string_view fileName, std::string_view problem)
{
    return "Die Datei „" + CleanPupilName(fileName) + "“ " + std::string(problem);
}

std::string ProblemText(TPngProblem problem)
{
    switch (problem) {
    case TPngProblem::Empty: return "ist leer.";
    case TPngProblem::NotPng: return "ist kein PNG-Bild und damit keine Abgabe aus rvfit.";
    case TPngProblem::Truncated: return "ist unvollständig (abgeschnitten). Bitte die Abgabe noch einmal hochladen lassen.";
    case TPngProblem::Damaged: return "ist beschädigt: Sie ist kein gültiges PNG-Bild mehr.";
    case TPngProblem::None: break;
    }
    return "";
}

std::string ReadingProblemText(TFileProblem problem)
{
    switch (problem) {
    case TFileProblem::NotFound: return "wurde nicht gefunden.";
    case TFileProblem::Folder: return "ist ein Ordner ohne Abgaben darin.";
    case TFileProblem::NoPermission: return "lässt sich nicht lesen: keine Berechtigung.";
    case TFileProblem::TooLarge: return "ist zu groß für eine Abgabe aus rvfit.";
    case TFileProblem::NotRegular: return "ist keine gewöhnliche Datei (etwa eine Pipe oder ein Gerät) und wurde übersprungen.";
    case TFileProblem::Unreadable: return "lässt sich nicht lesen.";
    case TFileProblem::None: break;
    }
    return "";
}

const TPngText* FindText(const std::vector<TPngText>& texts, std::string_view keyword)
{
    const auto found = std::find_if(texts.begin(), texts.end(), [keyword](const TPngText& t) { return t.Keyword == keyword; });
    return found == texts.end() ? nullptr : &*found;
}

} // namespace

std::variant<THandIn, std::string> ReadHandIn(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    if (bytes.size() > HandInFileLimit)
        return FileMessage(fileName, ReadingProblemText(TFileProblem::TooLarge));
    const TPngTexts png = ReadPngTexts(bytes);
    if (png.Problem != TPngProblem::None)
        return FileMessage(fileName, ProblemText(png.Problem));
    const TPngText* code = FindText(png.Texts, HandInCodeKeyword);
    if (code == nullptr)
        return FileMessage(fileName, "ist ein Bild, aber keine Abgabe aus rvfit: Es enthält keinen Code einer Anpassung.");
    const auto parsed = ParseFitText(code->Text);
    if (const auto* error = std::get_if<TFitTextError>(&parsed))
        return FileMessage(fileName, "wurde verändert: Der Code darin stimmt nicht mehr. " + error->Message);
    THandIn handIn;
    handIn.Fit = std::get<TFitText>(parsed);
    if (const TPngText* name = FindText(png.Texts, HandInNameKeyword); name != nullptr && name->International)
        handIn.PupilName = CleanPupilName(name->Text);
    if (const TPngText* date = FindText(png.Texts, HandInDateKeyword); date != nullptr && ParseIsoDateTime(date->Text))
        handIn.DateTime = date->Text;
    return handIn;
}


TReadHandIn ReadHandInFile(std::string_view fileName, TFileProblem problem, std::span<const std::uint8_t> bytes)
{
    if (problem != TFileProblem::None)
        return {std::string(fileName), FileMessage(fileName, ReadingProblemText(problem))};
    return {std::string(fileName), ReadHandIn(fileName, bytes)};
}

std::vector<TReadHandIn> ReadHandInsAt(std::span<const std::string> paths, THandInNaming naming,
                                       const std::function<bool()>& stopped)
{
    std::vector<TReadHandIn> read;
    ReadFilesAt(paths, HandInPatterns, HandInFileLimit, naming, stopped,
                [&read](const std::string& name, TFileProblem problem, std::span<const std::uint8_t> bytes) {
                    read.push_back(ReadHandInFile(name, problem, bytes));
                });
    return read;
}

// --- The class table --------------------------------------------------------------------------------

std::vector<TReadHandIn> ReadHandInFiles(std::span<const TSavedFile> files)
{
    std::vector<TReadHandIn> read;
    read.reserve(files.size());
    for (const TSavedFile& file : files)
        read.push_back(ReadHandInFile(file.Name, TFileProblem::None, file.Bytes));
    return read;
}

TClassTable ReadClassTable(std::span<const THandInFile> files, std::string_view decimalSeparator)
{
    return ReadClassTable(ReadHandInFiles(files), decimalSeparator);
}

TClassTable ReadClassTable(std::span<const TReadHandIn> files, std::string_view decimalSeparator,
                           const TFormShowing& showing)
{
    TClassTable table;
    table.DecimalSeparator = decimalSeparator;
    std::unique_ptr<TFitReplayer> own;
    TFormShowing show = showing;
    if (!show) {
        own = std::make_unique<TFitReplayer>(std::string(decimalSeparator));
        show = [&own](const TFitText& fit) -> const TFormCore& { return own->Show(fit); };
    }
    for (const TReadHandIn& file : files) {
        if (const auto* message = std::get_if<std::string>(&file.HandIn)) {
            table.Skipped.push_back({file.File, *message});
            continue;
        }
        TClassRow row;
        row.File = file.File;
        row.HandIn = std::get<THandIn>(file.HandIn);
        TFitText fit = row.HandIn.Fit;
        fit.AnalysisOpen = false; // the values need only the main window
        row.Values = ReadHandInValues(show(fit), row.HandIn.Fit);
        table.Rows.push_back(std::move(row));
    }
    std::stable_sort(table.Rows.begin(), table.Rows.end(), [](const TClassRow& a, const TClassRow& b) {
        if (a.Values.Fit.Planet != b.Values.Fit.Planet)
            return a.Values.Fit.Planet < b.Values.Fit.Planet;
        return a.Values.WindowChiSquareSum < b.Values.WindowChiSquareSum;
    });
    return table;
}

namespace {

std::vector<TClassRow>::iterator FirstWithoutRanges(TClassTable& table)
{
    return std::find_if(table.Rows.begin(), table.Rows.end(), [](const TClassRow& row) { return !row.HasRanges; });
}

} // namespace

TClassRangeWork::TClassRangeWork() = default;
TClassRangeWork::~TClassRangeWork() = default;

bool TClassRangeWork::Step(TClassTable& table)
{
    const auto row = FirstWithoutRanges(table);
    if (row == table.Rows.end())
        return false;
    const TPlanetId planet = row->Values.Fit.Planet;
    if (planet != pidNone) {
        if (!Scan) {
            Catalogue = std::make_unique<TCatalogue>();
            TOrbitState state;
            Catalogue->SelectPlanet(planet, state);
            Scan = std::make_unique<TValleyScan>();
            Scan->Start(row->Values.Fit.Positions, planet, Catalogue->ValidMeasurements());
        }
        if (Scan->Step(1))
            return true;
        for (const TParameter parameter : AllParameters) {
            const auto at = static_cast<std::size_t>(parameter);
            row->Ranges[at] = Scan->Valley(parameter).Refitted;
            row->Results[at] = ValleyResult(*Scan, parameter, table.DecimalSeparator);
        }
        Scan.reset();
    }
    row->HasRanges = true;
    return FirstWithoutRanges(table) != table.Rows.end();
}

std::size_t ClassTableRowsWithRanges(const TClassTable& table)
{
    return static_cast<std::size_t>(
        std::count_if(table.Rows.begin(), table.Rows.end(), [](const TClassRow& row) { return row.HasRanges; }));
}

bool ComputeNextRanges(TClassTable& table)
{
    const auto row = FirstWithoutRanges(table);
    TClassRangeWork work;
    while (row != table.Rows.end() && !row->HasRanges)
        work.Step(table);
    return FirstWithoutRanges(table) != table.Rows.end();
}

namespace {

constexpr int RangeDigits = 6;

void AddRow(std::string& text, const std::vector<std::string>& cells)
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            text += CsvSeparator;
        text += cells[i];
    }
    text += CsvLineEnd;
}

// A parameter's column with its unit; the mass's unit varies by planet and has a column of its own.
std::string ColumnName(TParameter parameter)
{
    return parameter == TParameter::Mass ? "Masse bzw. Mindestmasse m·sin i" : ParameterCaption(parameter, pidKepler5b);
}

} // namespace

std::vector<std::string> ClassTableHeader()
{
    std::vector<std::string> cells = {"Datei", "Name", "Datum", "Planet"};
    for (const TParameter parameter : AllParameters)
        cells.push_back(ColumnName(parameter));
    cells.push_back("Einheit der Masse");
    for (const char* cell : {"χ² im Hauptfenster", "χ² der exakten Kepler-Bahn", "Anzahl der Messwerte N",
                             "χ²/(N − 4)", "Große Halbachse (AE)", "Amplitude (m/s)"})
        cells.push_back(cell);
    for (const TParameter parameter : AllParameters)
        for (const char* bound : {": untere Grenze (Δχ² = 1, andere angepasst)", ": obere Grenze (Δχ² = 1, andere angepasst)"})
            cells.push_back(ColumnName(parameter) + bound);
    cells.push_back("Code");
    return cells;
}

namespace {

std::string Bound(TParameter parameter, bool has, double position, TPlanetId planet, std::string_view separator)
{
    return has ? ValueText(parameter, position, planet, RangeDigits, separator) : std::string();
}

} // namespace

std::vector<std::string> ClassTableRow(const TClassRow& row, std::string_view separator)
{
    const THandInValues& values = row.Values;
    const TPlanetId planet = values.Fit.Planet;
    std::vector<std::string> cells = {row.File, row.HandIn.PupilName, row.HandIn.DateTime,
                                      std::string(PlanetFullName(planet))};
    cells.insert(cells.end(), values.Values.begin(), values.Values.end());
    cells.push_back(std::string(ParameterUnit(TParameter::Mass, planet)));
    const auto reduced = ReducedChiSquare(values.ExactChiSquare, values.MeasurementCount);
    const bool data = planet != pidNone;
    cells.push_back(values.WindowChiSquare);
    cells.push_back(data ? FormatFixed(values.ExactChiSquare, 15, 4, separator) : "");
    cells.push_back(std::to_string(values.MeasurementCount));
    cells.push_back(reduced ? FormatFixed(*reduced, 15, 4, separator) : "");
    cells.push_back(values.SemiMajorAxis);
    cells.push_back(values.Amplitude);
    for (const TParameter parameter : AllParameters) {
        const TValleyRange& range = row.Ranges[static_cast<std::size_t>(parameter)];
        const bool shown = row.HasRanges && data;
        cells.push_back(Bound(parameter, shown && range.HasLower, range.Lower, planet, separator));
        cells.push_back(Bound(parameter, shown && range.HasUpper, range.Upper, planet, separator));
    }
    cells.push_back(values.Code);
    return cells;
}

std::string ShownPupilName(const THandIn& handIn)
{
    return handIn.PupilName.empty() ? std::string("(ohne Namen)") : handIn.PupilName;
}

std::string ClassTableSummary(const TClassTable& table)
{
    const std::size_t rows = table.Rows.size();
    const std::size_t computed = ClassTableRowsWithRanges(table);
    std::string text = "Klassentabelle: " + std::to_string(rows) + (rows == 1 ? " Abgabe" : " Abgaben") +
                       ", nach Planet und χ² sortiert";
    if (!table.Skipped.empty())
        text += "; " + std::to_string(table.Skipped.size()) +
                (table.Skipped.size() == 1 ? " Datei übersprungen" : " Dateien übersprungen") + " (am Ende der Liste)";
    text += ".\nUnsicherheiten (die anderen Werte angepasst, etwa 68 %): ";
    text += computed == rows ? "alle berechnet."
                             : std::to_string(computed) + " von " + std::to_string(rows) + " berechnet …";
    return text;
}

namespace {

std::string ClassTableLine(const TClassRow& row, std::string_view separator)
{
    const THandInValues& values = row.Values;
    std::string line = ShownPupilName(row.HandIn) + " – " + std::string(PlanetFullName(values.Fit.Planet));
    if (values.Fit.Planet != pidNone) {
        line += " – χ² = " + values.WindowChiSquare + ", N = " + std::to_string(values.MeasurementCount);
        if (const auto reduced = ReducedChiSquare(values.ExactChiSquare, values.MeasurementCount))
            line += ", χ²/(N − 4) = " + FormatFixed(*reduced, 15, 2, separator);
    }
    for (const std::string& value : values.Lines)
        line += " – " + value;
    if (row.HasRanges && values.Fit.Planet != pidNone) {
        line += " – Ergebnisse:";
        for (const std::string& result : row.Results)
            line += " " + result + (result.ends_with('.') ? "" : ";");
        if (line.back() == ';')
            line.back() = '.';
    }
    return line;
}

} // namespace

std::string ClassTableLines(const TClassTable& table)
{
    std::string text;
    for (const TClassRow& row : table.Rows)
        text += ClassTableLine(row, table.DecimalSeparator) + "\n";
    for (const TSkippedHandIn& skipped : table.Skipped)
        text += "Übersprungen: " + skipped.Message + "\n";
    return text;
}

std::string ClassTableFileName(const THandInTime& time)
{
    std::string stamp = IsoDateTime(time);
    std::erase(stamp, ':');
    return "rvfit-Klassentabelle_" + stamp + ".csv";
}

std::vector<std::uint8_t> ClassTableCsv(const TClassTable& table, std::string_view decimalSeparator)
{
    std::string text(CsvByteOrderMark);
    AddRow(text, ClassTableHeader());
    for (const TClassRow& row : table.Rows) {
        std::vector<std::string> cells = ClassTableRow(row, decimalSeparator);
        for (const std::size_t outside : {ClassTableFileColumn, ClassTableNameColumn})
            cells[outside] = CsvTextCell(cells[outside]);
        AddRow(text, cells);
    }
    if (!table.Skipped.empty()) {
        text += CsvLineEnd;
        AddRow(text, {"Übersprungene Datei", "Grund"});
        for (const TSkippedHandIn& skipped : table.Skipped)
            AddRow(text, {CsvTextCell(skipped.File), CsvTextCell(skipped.Message)});
    }
    return {text.begin(), text.end()};
}

} // namespace rvfit
