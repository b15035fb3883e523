#include "picture_texts.h"

#include <array>
#include <string_view>

namespace rvfit {

namespace {

constexpr TIntroductionParagraph Text(const char* text) { return {text, false}; }
constexpr TIntroductionParagraph Display(const char* tex) { return {tex, true}; }

constexpr std::array IntroductionLeft = {
    Text(R"(Ein Stern und sein Planet bewegen sich beide um ihren gemeinsamen Schwerpunkt. Von der Erde aus gesehen kommt der Stern uns deshalb abwechselnd ein wenig entgegen und entfernt sich wieder. Durch den Doppler-Effekt verschieben sich dabei die Linien in seinem Spektrum im Takt des Planeten\-umlaufs. Aus dieser Verschiebung bestimmt man die Radial\-geschwindigkeit des Sterns, also seine Geschwindigkeit in unserer Blickrichtung. Für sie gilt:)"),
    Display(R"(v_z\bigl(\varphi(t)\bigr) = -\frac{2\pi\, a\, m \sin i}{T\,(M+m)\,\sqrt{1-e^2}}\,\bigl(\cos(\varphi(t)+\omega) + e\cos\omega\bigr))"),
    Text(R"(Die große Halbachse $a$ der Planeten\-bahn folgt aus dem dritten Kepler\-schen Gesetz:)"),
    Display(R"(a = \left(\frac{G\,(m+M)\,T^2}{4\pi^2}\right)^{1/3})"),
    Text(R"(Dabei ist $i$ die Inklination, also die Neigung der Bahnebene zum Beobachter hin (bei $i = 90^\circ$ sehen wir genau auf die Kante der Bahn), $e$ die Exzen\-trizität der Ellipse und $\omega$ der Periastron\-winkel. Er gibt an, wie die Ellipse zum Beobachter hin gedreht ist. $T$ ist die Umlaufzeit, $m$ die Masse des Planeten, $M$ die Masse des Sterns und $G$ die Gravitations\-konstante. Der Winkel $\varphi(t)$ gibt an, wo der Planet gerade auf seiner Ellipse steht. Er wächst nicht gleichmäßig; das Programm berechnet ihn Schritt für Schritt numerisch aus der Bewegungs\-gleichung)"),
    Display(R"(\frac{d\varphi}{dt} = \frac{2\pi}{T}\cdot\frac{\bigl(1+e\cos\varphi(t)\bigr)^2}{\bigl(\sqrt{1-e^2}\,\bigr)^3})"),
};

constexpr std::array IntroductionRight = {
    Text(R"(Mit diesen Formeln berechnet und zeichnet das Programm die Radial\-geschwindigkeits\-kurve. Frei einstellbar sind die Umlaufzeit $T$, die Planeten\-masse $m$, die Exzen\-trizität $e$ und der Periastron\-winkel $\omega$. So lässt sich die Kurve an echte Messwerte der ausgewählten Exoplaneten anpassen. Wie gut sie passt, zeigt die Summe der Abweichungs\-quadrate: Je kleiner sie ist, desto näher liegt die Kurve an den Messwerten.)"),
    Display(R"(\chi^2 = \sum_{i=1}^{n}\left(\frac{y_{i,\mathrm{Theorie}} - y_{i,\mathrm{Messung}}}{\sigma_i}\right)^2)"),
    Text(R"(Dabei ist $y_{i,\mathrm{Messung}}$ der $i$-te Messwert, $y_{i,\mathrm{Theorie}}$ der Wert der Kurve zur selben Zeit, $\sigma_i$ der Messfehler und $n$ die Anzahl der Messwerte.)"),
    Text(R"(Die Messwerte stammen aus Veröffent\-lichungen, die im Internet zugänglich sind. Die Geschwindigkeit, mit der sich das ganze System auf uns zu oder von uns weg bewegt (die Translations\-geschwindigkeit), ist schon abgezogen. Außerdem sind die Messwerte „phasen\-gefaltet“: Sie wurden um ganze Umlaufzeiten verschoben, sodass alle innerhalb einer einzigen Periode liegen.)"),
    Text(R"(Die ersten acht, jupiterähnlichen Planeten sind Transit\-planeten: Von uns aus gesehen ziehen sie vor ihrem Stern vorüber. Deshalb kennt man ihre Inklination und damit $\sin i$. Die angepassten Massen sind also im Rahmen der Mess\-genauigkeit die wahren Massen der Planeten.)"),
    Text(R"(Die vier erdähnlichen Planeten Proxima-Centauri-b, Gliese 581c, HD85512b und Gliese 686b sind keine Transit\-planeten. Ihre Inklination ist unbekannt. Für sie lässt sich deshalb nur die Mindestmasse $m \cdot \sin i$ bestimmen.)"),
};

// A formula as MathJax typeset it (generated, see the header) and as it is spoken.
struct TTypesetFormula {
    const char* Tex;
    bool Display;
    const char* MathMl;
};

constexpr TTypesetFormula TypesetFormulas[] = {
#include "formula_mathml.inc"
};

struct TSpokenFormula {
    const char* Tex;
    const char* Spoken;
};

// Spoken as a teacher reads the formula aloud: the structure in words, Greek letters by name.
constexpr TSpokenFormula SpokenFormulas[] = {
    {R"(v_z\bigl(\varphi(t)\bigr) = -\frac{2\pi\, a\, m \sin i}{T\,(M+m)\,\sqrt{1-e^2}}\,\bigl(\cos(\varphi(t)+\omega) + e\cos\omega\bigr))",
     "v z von phi von t gleich minus der Bruch 2 pi mal a mal m mal Sinus i, geteilt durch T mal Klammer "
     "M plus m Klammer zu mal Wurzel aus 1 minus e Quadrat; Bruch Ende; mal Klammer auf Kosinus von phi "
     "von t plus omega, plus e mal Kosinus omega, Klammer zu"},
    {"a", "a"},
    {R"(a = \left(\frac{G\,(m+M)\,T^2}{4\pi^2}\right)^{1/3})",
     "a gleich Klammer auf G mal Klammer m plus M Klammer zu mal T Quadrat, geteilt durch 4 pi Quadrat, "
     "Klammer zu hoch ein Drittel"},
    {"i", "i"},
    {R"(i = 90^\circ)", "i gleich 90 Grad"},
    {"e", "e"},
    {R"(\omega)", "omega"},
    {"T", "T"},
    {"m", "m"},
    {"M", "M"},
    {"G", "G"},
    {R"(\varphi(t))", "phi von t"},
    {R"(\frac{d\varphi}{dt} = \frac{2\pi}{T}\cdot\frac{\bigl(1+e\cos\varphi(t)\bigr)^2}{\bigl(\sqrt{1-e^2}\,\bigr)^3})",
     "d phi nach d t gleich 2 pi geteilt durch T, mal der Bruch Klammer auf 1 plus e mal Kosinus phi von t, "
     "Klammer zu zum Quadrat, geteilt durch Wurzel aus 1 minus e Quadrat hoch 3; Bruch Ende"},
    {R"(\chi^2 = \sum_{i=1}^{n}\left(\frac{y_{i,\mathrm{Theorie}} - y_{i,\mathrm{Messung}}}{\sigma_i}\right)^2)",
     "Chi Quadrat gleich Summe für i von 1 bis n über Klammer auf y i Theorie minus y i Messung, geteilt "
     "durch sigma i, Klammer zu zum Quadrat"},
    {R"(y_{i,\mathrm{Messung}})", "y i Messung"},
    {R"(y_{i,\mathrm{Theorie}})", "y i Theorie"},
    {R"(\sigma_i)", "sigma i"},
    {"n", "n"},
    {R"(\sin i)", "Sinus i"},
    {R"(m \cdot \sin i)", "m mal Sinus i"},
};

const char* SpokenFormula(std::string_view tex)
{
    for (const TSpokenFormula& formula : SpokenFormulas)
        if (tex == formula.Tex)
            return formula.Spoken;
    return nullptr;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// The text without the picture's break marks.
std::string WithoutBreakMarks(std::string_view text)
{
    std::string plain;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text.compare(at, 2, "\\-") == 0)
            ++at;
        else
            plain += text[at];
    }
    return plain;
}

constexpr std::array KeplerSources = {"Koch et al. 2010, The Astrophysical Journal Letters 713, L131"};
constexpr std::array HD17156Sources = {"Winn et al. 2009, The Astrophysical Journal 693, 794"};
constexpr std::array XO3Sources = {"Stern: Winn et al. 2008, The Astrophysical Journal 683, 1076",
                                   "Messwerte: Johns-Krull et al. 2008, The Astrophysical Journal 677, 657"};
constexpr std::array Corot10Sources = {"Bonomo et al. 2010, Astronomy & Astrophysics 520, A65"};
constexpr std::array HATP14Sources = {"Torres et al. 2010, The Astrophysical Journal 715, 458"};
constexpr std::array HATP2Sources = {"Pál et al. 2010, Monthly Notices of the RAS 401, 2665"};
constexpr std::array HD80606Sources = {"Winn et al. 2009, The Astrophysical Journal 703, 2091"};
constexpr std::array Corot9Sources = {"Deeg et al. 2010, Nature 464, 384"};
constexpr std::array ProximaSources = {"Anglada-Escudé et al. 2016, Nature 536, 437"};
constexpr std::array Gliese581Sources = {"Udry et al. 2007, Astronomy & Astrophysics 469, L43"};
constexpr std::array HD85512Sources = {"Pepe et al. 2011, Astronomy & Astrophysics 534, A58;",
                                       "Messwerte 6 bis 180 sind vorläufig aus der veröffentlichten Bahn simuliert,",
                                       "bis die Messtabelle der Veröffentlichung eingelesen ist."};
constexpr std::array Gliese686Sources = {"Affer et al. 2019, Astronomy & Astrophysics 622, A193"};

constexpr TSolarQuantity SolarMasses(const char* number) { return {number, "Sonnenmassen", true}; }
constexpr TSolarQuantity SolarRadii(const char* number) { return {number, "Sonnenradien", true}; }
constexpr TSolarQuantity Words(const char* number, const char* unit) { return {number, unit, false}; }

// The figures as the cards print them, in the order of the planet list.
constexpr std::array<TStarCardText, 12> Cards = {{
    {2, "Kepler 5", "3200", "L J", SolarMasses("1,374"), SolarRadii("1,792"), "86,3", true, KeplerSources},
    {3, "HD 17156", "255", "L J", SolarMasses("1,285"), SolarRadii("1,507"), "87,8", true, HD17156Sources},
    {4, "XO-3", "570", "LJ", SolarMasses("1,213"), SolarRadii("1,377"), "84,2", true, XO3Sources},
    {5, "Corot-10", "1125", "L J", SolarMasses("0,93"), SolarRadii("0,79"), "88,6", true, Corot10Sources},
    {6, "HAT-P-14", "668", "L J", SolarMasses("1,386"), SolarRadii("1,468"), "83,5", true, HATP14Sources},
    {8, "HAT-P-2", "388", "L J", SolarMasses("1,36"), SolarRadii("1,64"), "86,7", true, HATP2Sources},
    {10, "HD-80606", "201", "L J", SolarMasses("1,05"), SolarRadii("0,968"), "89,324", false, HD80606Sources},
    {11, "Corot-9", "1500", "L J", SolarMasses("0,99"), SolarRadii("0,94"), "89,99", false, Corot9Sources},
    {9, "Proxima Centauri", "4,2", "LJ", Words("0,12", "Sonnenmassen"), Words("0,14", "Sonnenradien"), nullptr, false,
     ProximaSources},
    {12, "Gliese 581", "20,3", "LJ", Words("0,33", "Sonnenmasse"), Words("0,38", "Sonnenradius"), nullptr, false,
     Gliese581Sources},
    {13, "HD 85512", "36,4", "LJ", Words("0,69", "Sonnenmassen"), Words("0,533", "Sonnenradius"), nullptr, false,
     HD85512Sources},
    {14, "Gliese 686", "26,5", "LJ", Words("0,42", "Sonnenmasse"), Words("0,42", "Sonnenradius"), nullptr, false,
     Gliese686Sources},
}};

// "Entfernung:" as a caption of a spoken line: without the colon.
std::string Caption(std::string_view printed)
{
    return std::string(printed.ends_with(':') ? printed.substr(0, printed.size() - 1) : printed);
}

std::string Spoken(const TSolarQuantity& quantity) { return std::string(quantity.Number) + ' ' + quantity.Unit; }

std::string SpokenInclination(const TStarCardText& card, const TStarCardCaptions& captions)
{
    if (card.Inclination == nullptr)
        return captions.Unknown;
    return std::string(captions.SpokenInclination) + ' ' + card.Inclination + ' ' + captions.SpokenDegrees;
}

std::string JoinedSources(const TStarCardText& card)
{
    std::string joined;
    for (const char* line : card.Sources) {
        if (!joined.empty())
            joined += ' ';
        joined += line;
    }
    return joined;
}

std::string SpokenParagraph(const TIntroductionParagraph& paragraph)
{
    std::string spoken;
    for (const TTextPiece& piece : ParagraphPieces(paragraph))
        spoken += piece.Formula != nullptr && piece.Formula->Spoken != nullptr ? piece.Formula->Spoken
                  : piece.Tex.empty()                                          ? piece.Text
                                                                               : piece.Tex;
    return spoken;
}

} // namespace

const TIntroductionText& IntroductionText()
{
    static const TIntroductionText text{"Kurvenanpassung bei der Radialgeschwindigkeitsmethode", IntroductionLeft,
                                        IntroductionRight};
    return text;
}

std::span<const TFormulaText> IntroductionFormulas()
{
    static const auto formulas = [] {
        std::array<TFormulaText, std::size(TypesetFormulas)> all{};
        for (std::size_t index = 0; index < all.size(); ++index) {
            const TTypesetFormula& typeset = TypesetFormulas[index];
            all[index] = {typeset.Tex, typeset.Display, SpokenFormula(typeset.Tex), typeset.MathMl};
        }
        return all;
    }();
    return formulas;
}

const TFormulaText* FindFormula(std::string_view tex, bool display)
{
    tex = Trimmed(tex);
    for (const TFormulaText& formula : IntroductionFormulas())
        if (formula.Display == display && tex == formula.Tex)
            return &formula;
    return nullptr;
}

std::vector<TTextPiece> ParagraphPieces(const TIntroductionParagraph& paragraph)
{
    if (paragraph.Display)
        return {{"", FindFormula(paragraph.Text, true), std::string(Trimmed(paragraph.Text))}};
    std::vector<TTextPiece> pieces;
    std::string_view rest = paragraph.Text;
    while (!rest.empty()) {
        const std::size_t open = rest.find('$');
        const std::size_t close = open == std::string_view::npos ? open : rest.find('$', open + 1);
        if (close == std::string_view::npos) {
            pieces.push_back({WithoutBreakMarks(rest), nullptr, ""});
            break;
        }
        if (open > 0)
            pieces.push_back({WithoutBreakMarks(rest.substr(0, open)), nullptr, ""});
        const std::string_view tex = Trimmed(rest.substr(open + 1, close - open - 1));
        pieces.push_back({"", FindFormula(tex, false), std::string(tex)});
        rest.remove_prefix(close + 1);
    }
    return pieces;
}

const TStarCardCaptions& StarCardCaptions()
{
    static const TStarCardCaptions captions{};
    return captions;
}

std::span<const TStarCardText> StarCardTexts() { return Cards; }

const TStarCardText* FindStarCardText(int pictureNumber)
{
    for (const TStarCardText& card : Cards)
        if (card.PictureNumber == pictureNumber)
            return &card;
    return nullptr;
}

std::string PrintedInclination(const TStarCardText& card, const TStarCardCaptions& captions)
{
    if (card.Inclination == nullptr)
        return captions.Unknown;
    const char* equals = captions.Equals[card.InclinationSpaced ? 1 : 0];
    return std::string(captions.InclinationSymbol) + equals + card.Inclination + captions.DegreeSign;
}

std::vector<TReadingLine> StarCardReading(const TStarCardText& card)
{
    const TStarCardCaptions& captions = StarCardCaptions();
    return {
        {Caption(captions.Star), card.Star},
        {Caption(captions.Distance), std::string(card.Distance) + ' ' + captions.SpokenDistanceUnit},
        {Caption(captions.Mass), Spoken(card.Mass)},
        {Caption(captions.Radius), Spoken(card.Radius)},
        {std::string(captions.InclinationLines[0]) + ' ' + captions.InclinationLines[1],
         SpokenInclination(card, captions)},
        {Caption(captions.Sources), JoinedSources(card)},
    };
}

std::vector<std::string> IntroductionSpokenParagraphs()
{
    const TIntroductionText& text = IntroductionText();
    std::vector<std::string> paragraphs;
    for (const auto column : {text.Left, text.Right})
        for (const TIntroductionParagraph& paragraph : column)
            paragraphs.push_back(SpokenParagraph(paragraph));
    return paragraphs;
}

std::vector<std::string> StarCardSpokenLines(const TStarCardText& card)
{
    std::vector<std::string> lines;
    for (const TReadingLine& line : StarCardReading(card))
        lines.push_back(line.Caption + ": " + line.Value);
    return lines;
}

const TPictureTextCommands& PictureTextCommands()
{
    static const TPictureTextCommands commands{};
    return commands;
}

} // namespace rvfit
