#include "fit_code.h"

#include "outside_text.h"
#include "parameters.h"
#include "raster.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

namespace rvfit {

namespace {

// --- The content, field by field ------------------------------------------------------------------

// The link's name of each parameter, in the order of AllParameters. Fixed by the version: a
// renamed caption must not break the links already handed out.
constexpr std::array<const char*, ParameterCount> ParameterKeys = {"umlaufzeit", "masse", "exzentrizitaet", "winkel",
                                                                   "offset"};
constexpr const char* VersionKey = "rvfit";
constexpr const char* PlanetKey = "planet";
constexpr const char* SuggestionKey = "vorschlag";
constexpr const char* AnalysisKey = "auswertung";

// "Auswertung" closed, or open on one of its pages; the number is the code's.
struct TAnalysisChoice {
    const char* LinkName;
    bool Open;
    TAnalysisPage Page;
};
constexpr std::array<TAnalysisChoice, 1 + AnalysisPageCount> AnalysisChoices = {{
    {"zu", false, TAnalysisPage::Residuals},
    {"residuen", true, TAnalysisPage::Residuals},
    {"taeler", true, TAnalysisPage::Valleys},
    {"bahn", true, TAnalysisPage::OrbitAndMass},
}};

int AnalysisChoiceOf(const TFitText& fit)
{
    return fit.AnalysisOpen ? 1 + static_cast<int>(fit.Page) : 0;
}

void SetAnalysisChoice(TFitText& fit, std::size_t choice)
{
    fit.AnalysisOpen = AnalysisChoices[choice].Open;
    fit.Page = AnalysisChoices[choice].Page;
}

std::string AsciiLower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

// Outside text in a message is cut after this many characters, so that no link can fill the
// status line.
constexpr std::size_t QuotedCharacters = 24;

std::string Quote(std::string_view text) { return QuotedOutsideText(text, QuotedCharacters); }

// --- The code's symbols ---------------------------------------------------------------------------

constexpr std::string_view Symbols = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int Base = 32;
constexpr int PayloadLength = FitCodeLength - 2;

// A symbol's value; I and L are read as 1 and O as 0, as they are easily written for them.
std::optional<int> SymbolValue(char c)
{
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    const char read = upper == 'I' || upper == 'L' ? '1' : upper == 'O' ? '0' : upper;
    const std::size_t at = Symbols.find(read);
    if (at == std::string_view::npos)
        return std::nullopt;
    return static_cast<int>(at);
}

// Multiplication by x in GF(32) = GF(2)[x] / (x^5 + x^2 + 1); x generates the field's 31
// non-zero elements, so the weights x^k differ for every position of a code up to 31 symbols.
int TimesX(int value)
{
    value <<= 1;
    return (value & Base) != 0 ? value ^ 0x25 : value;
}

// sum of value_i * x^(n - i) over the symbols, by Horner's rule; zero when the last symbol checks.
int CheckSum(const std::vector<int>& values)
{
    int sum = 0;
    for (const int value : values)
        sum = TimesX(sum) ^ value;
    return sum;
}

// The code's content as one number in base 32, most significant symbol first; the fields are
// its digits in mixed radix, each field's radix the count of its values.
class TPayload {
public:
    void Push(std::int64_t radix, std::int64_t value)
    {
        std::int64_t carry = value;
        for (auto digit = Digits.rbegin(); digit != Digits.rend(); ++digit) {
            const std::int64_t next = *digit * radix + carry;
            *digit = static_cast<int>(next % Base);
            carry = next / Base;
        }
    }
    std::int64_t Pop(std::int64_t radix)
    {
        std::int64_t remainder = 0;
        for (int& digit : Digits) {
            const std::int64_t next = remainder * Base + digit;
            digit = static_cast<int>(next / radix);
            remainder = next % radix;
        }
        return remainder;
    }
    bool IsZero() const
    {
        return std::all_of(Digits.begin(), Digits.end(), [](int digit) { return digit == 0; });
    }
    std::array<int, PayloadLength> Digits{};
};

std::int64_t RangeCount(const TScrollBarRange& range) { return std::int64_t{range.Max} - range.Min + 1; }

// The fields from the most significant: planet, "Auswertung", "!!", the positions.
TPayload Pack(const TFitText& fit)
{
    TPayload payload;
    payload.Push(PlanetIdCount, fit.Planet);
    payload.Push(AnalysisChoices.size(), AnalysisChoiceOf(fit));
    payload.Push(2, fit.SuggestionUnlocked ? 1 : 0);
    for (const TParameter parameter : AllParameters) {
        const TScrollBarRange& range = ParameterRange(parameter);
        payload.Push(RangeCount(range), PositionOf(fit.Positions, parameter) - range.Min);
    }
    return payload;
}

// Nothing is left over when the number lies inside the fields' ranges.
std::optional<TFitText> Unpack(TPayload payload)
{
    TFitText fit;
    for (auto parameter = AllParameters.rbegin(); parameter != AllParameters.rend(); ++parameter) {
        const TScrollBarRange& range = ParameterRange(*parameter);
        PositionOf(fit.Positions, *parameter) = static_cast<std::int32_t>(payload.Pop(RangeCount(range)) + range.Min);
    }
    fit.SuggestionUnlocked = payload.Pop(2) == 1;
    SetAnalysisChoice(fit, static_cast<std::size_t>(payload.Pop(AnalysisChoices.size())));
    fit.Planet = static_cast<TPlanetId>(payload.Pop(PlanetIdCount));
    if (!payload.IsZero())
        return std::nullopt;
    return fit;
}

using TParsed = std::variant<TFitText, TFitTextError>;

TFitTextError CodeError(std::string text) { return {"Der Code " + std::move(text)}; }

// The symbols' values, or the first character that no code has.
std::variant<std::vector<int>, TFitTextError> CodeValues(std::string_view text)
{
    std::vector<int> values;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t from = at;
        const char32_t c = NextCodePoint(text, at);
        if (c == '-' || c == ' ' || c == '\t' || c == '\n' || c == '\r')
            continue;
        const auto value = c < 0x80 ? SymbolValue(static_cast<char>(c)) : std::nullopt;
        if (!value)
            return CodeError("enthält " + Quote(text.substr(from, at - from)) + ", ein Zeichen, das in keinem Code von rvfit vorkommt" +
                             (c < 0x80 ? "." : " (nur Ziffern und Buchstaben ohne Umlaute)."));
        values.push_back(*value);
    }
    return values;
}

std::optional<TFitTextError> LengthError(int length)
{
    if (length < FitCodeLength) {
        const int missing = FitCodeLength - length;
        return CodeError("ist unvollständig: " +
                         (missing == 1 ? std::string("es fehlt ein Zeichen.") : "es fehlen " + std::to_string(missing) + " Zeichen."));
    }
    if (length > FitCodeLength)
        return CodeError("ist zu lang: ein Code von rvfit hat " + std::to_string(FitCodeLength) + " Zeichen, dieser " +
                         std::to_string(length) + ".");
    return std::nullopt;
}

// The version first, as a newer version may have another length; then the length, the check and
// the ranges.
TParsed ParseCode(std::string_view text)
{
    auto read = CodeValues(text);
    if (const auto* error = std::get_if<TFitTextError>(&read))
        return *error;
    const std::vector<int>& values = std::get<std::vector<int>>(read);
    const int length = static_cast<int>(values.size());
    if (length == 0)
        return CodeError("ist leer.");
    const bool checks = length >= 2 && CheckSum(values) == 0;
    if (values.front() == 0)
        return CodeError("stammt nicht von rvfit: ein Code von rvfit beginnt mit seiner Versionsnummer, nie mit 0.");
    if (checks && values.front() > FitTextVersion)
        return CodeError("stammt von einer neueren Version von rvfit. Bitte rvfit aktualisieren.");
    if (auto error = LengthError(length))
        return *error;
    if (!checks)
        return CodeError("ist fehlerhaft: das Prüfzeichen am Ende passt nicht. Bitte jedes Zeichen vergleichen.");
    TPayload payload;
    std::copy(values.begin() + 1, values.end() - 1, payload.Digits.begin());
    if (const auto fit = Unpack(payload))
        return *fit;
    return CodeError("enthält Werte außerhalb der Bereiche von rvfit.");
}

// --- The link's fragment --------------------------------------------------------------------------

struct TPair {
    std::string Key;
    std::string Value;
};

std::vector<TPair> SplitPairs(std::string_view fragment)
{
    std::vector<TPair> pairs;
    while (!fragment.empty()) {
        const std::size_t end = std::min(fragment.find('&'), fragment.size());
        const std::string_view pair = fragment.substr(0, end);
        const std::size_t equals = pair.find('=');
        if (!pair.empty())
            pairs.push_back({std::string(pair.substr(0, equals)),
                             equals == std::string_view::npos ? std::string() : std::string(pair.substr(equals + 1))});
        fragment.remove_prefix(std::min(end + 1, fragment.size()));
    }
    return pairs;
}

TFitTextError LinkError(std::string text) { return {"Der Link " + std::move(text)}; }

std::optional<std::int32_t> WholeNumber(std::string_view text)
{
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

// Every key a link of this version holds, in the order it writes them.
std::vector<std::string> LinkKeys()
{
    std::vector<std::string> keys = {VersionKey, PlanetKey};
    keys.insert(keys.end(), ParameterKeys.begin(), ParameterKeys.end());
    keys.push_back(SuggestionKey);
    keys.push_back(AnalysisKey);
    return keys;
}

// The link's pairs by key, or what is wrong with them; a pair cut short at the end of the text
// counts as a link cut short, the commonest damage of a link copied by hand.
class TLinkReader {
public:
    explicit TLinkReader(std::vector<TPair> pairs) : Pairs(std::move(pairs)) {}

    const TPair* Find(std::string_view key) const
    {
        const auto found = std::find_if(Pairs.begin(), Pairs.end(), [key](const TPair& pair) { return pair.Key == key; });
        return found == Pairs.end() ? nullptr : &*found;
    }
    bool IsLast(const TPair& pair) const { return &pair == &Pairs.back(); }

    // Keys this version does not know, twice given, or missing.
    std::optional<TFitTextError> CheckKeys() const
    {
        const std::vector<std::string> keys = LinkKeys();
        for (const TPair& pair : Pairs) {
            const bool known = std::find(keys.begin(), keys.end(), pair.Key) != keys.end();
            if (!known && IsLast(pair) && IsPrefixOfAny(pair.Key, keys))
                return Truncated();
            if (!known)
                return LinkError("ist beschädigt: " + Quote(pair.Key) + " gehört nicht in einen Link von rvfit.");
            if (&pair != Find(pair.Key))
                return LinkError("ist beschädigt: " + Quote(pair.Key) + " steht zweimal darin.");
        }
        for (const std::string& key : keys)
            if (Find(key) == nullptr)
                return LinkError("ist unvollständig: es fehlt " + Quote(key) + ".");
        return std::nullopt;
    }

    std::variant<std::int32_t, TFitTextError> Number(std::string_view key) const
    {
        const TPair& pair = *Find(key);
        if (const auto number = WholeNumber(pair.Value))
            return *number;
        if (IsLast(pair) && (pair.Value.empty() || pair.Value == "-"))
            return Truncated();
        return LinkError("ist beschädigt: bei " + Quote(key) + " steht " + Quote(pair.Value) + " statt einer ganzen Zahl.");
    }

    // The value among `names`, or what is wrong; `unknown` names an unknown value in the message
    // ("einen unbekannten Planeten").
    std::variant<std::size_t, TFitTextError> Choice(std::string_view key, const std::vector<std::string>& names,
                                                    const char* unknown) const
    {
        const TPair& pair = *Find(key);
        const auto found = std::find(names.begin(), names.end(), pair.Value);
        if (found != names.end())
            return static_cast<std::size_t>(found - names.begin());
        if (IsLast(pair) && IsPrefixOfAny(pair.Value, names))
            return Truncated();
        return LinkError("nennt " + std::string(unknown) + " " + Quote(pair.Value) + ".");
    }

private:
    static bool IsPrefixOfAny(std::string_view text, const std::vector<std::string>& names)
    {
        return std::any_of(names.begin(), names.end(),
                           [text](const std::string& name) { return name.size() > text.size() && name.starts_with(text); });
    }
    static TFitTextError Truncated() { return LinkError("ist unvollständig: er bricht mitten in einer Angabe ab."); }

    std::vector<TPair> Pairs;
};

std::vector<std::string> PlanetLinkNames()
{
    std::vector<std::string> names;
    for (const TPlanetId planet : AllPlanetIds)
        names.push_back(PlanetLinkName(planet));
    return names;
}

std::vector<std::string> AnalysisLinkNames()
{
    std::vector<std::string> names;
    for (const TAnalysisChoice& choice : AnalysisChoices)
        names.emplace_back(choice.LinkName);
    return names;
}

std::optional<TFitTextError> ReadVersion(const TLinkReader& link)
{
    const TPair* version = link.Find(VersionKey);
    if (version == nullptr)
        return LinkError("gehört nicht zu rvfit: ihm fehlt " + Quote(std::string(VersionKey) + "=") + ".");
    const auto number = WholeNumber(version->Value);
    if (!number || *number < 1)
        return LinkError("ist beschädigt: " + Quote(std::string(VersionKey) + "=" + version->Value) + " nennt keine Version.");
    if (*number > FitTextVersion)
        return LinkError("stammt von einer neueren Version von rvfit. Bitte rvfit aktualisieren.");
    return std::nullopt;
}

std::optional<TFitTextError> ReadPositions(const TLinkReader& link, TScrollBarPositions& positions)
{
    for (const TParameter parameter : AllParameters) {
        const char* key = ParameterKeys[static_cast<std::size_t>(parameter)];
        const auto number = link.Number(key);
        if (const auto* error = std::get_if<TFitTextError>(&number))
            return *error;
        const std::int32_t position = std::get<std::int32_t>(number);
        const TScrollBarRange& range = ParameterRange(parameter);
        if (position < range.Min || position > range.Max)
            return TFitTextError{"Im Link steht der Regler " + Quote(key) + " auf " + std::to_string(position) +
                                 ", außerhalb seines Bereichs von " + std::to_string(range.Min) + " bis " +
                                 std::to_string(range.Max) + "."};
        PositionOf(positions, parameter) = position;
    }
    return std::nullopt;
}

TParsed ParseFragment(std::string_view fragment)
{
    const TLinkReader link(SplitPairs(AsciiLower(fragment)));
    if (auto error = ReadVersion(link))
        return *error;
    if (auto error = link.CheckKeys())
        return *error;
    TFitText fit;
    const auto planet = link.Choice(PlanetKey, PlanetLinkNames(), "einen unbekannten Planeten");
    if (const auto* error = std::get_if<TFitTextError>(&planet))
        return *error;
    fit.Planet = AllPlanetIds[std::get<std::size_t>(planet)];
    if (auto error = ReadPositions(link, fit.Positions))
        return *error;
    const auto suggestion = link.Choice(SuggestionKey, {"0", "1"}, "bei „vorschlag“ statt 0 oder 1 den Wert");
    if (const auto* error = std::get_if<TFitTextError>(&suggestion))
        return *error;
    fit.SuggestionUnlocked = std::get<std::size_t>(suggestion) == 1;
    const auto analysis = link.Choice(AnalysisKey, AnalysisLinkNames(), "eine unbekannte Seite der Auswertung");
    if (const auto* error = std::get_if<TFitTextError>(&analysis))
        return *error;
    SetAnalysisChoice(fit, std::get<std::size_t>(analysis));
    return fit;
}

// A link has a '#' or its fragment's pairs; a code has neither.
bool LooksLikeLink(std::string_view text)
{
    return text.find_first_of("#=&/:") != std::string_view::npos;
}

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A fragment that is a code rather than a page's own anchor ("#abschnitt2"): symbols only, and
// either grouped or of a code's length.
bool HasCodeShape(std::string_view text)
{
    int symbols = 0;
    bool grouped = false;
    for (const char c : Trimmed(text)) {
        if (c == '-' || c == ' ')
            grouped = true;
        else if (SymbolValue(c))
            ++symbols;
        else
            return false;
    }
    return symbols > 0 && (grouped || symbols == FitCodeLength);
}

// "Code: 1E2-…" as a worksheet or a message writes it.
std::string_view WithoutCodeLabel(std::string_view text)
{
    constexpr std::string_view Label = "code:";
    if (text.size() < Label.size() || AsciiLower(text.substr(0, Label.size())) != Label)
        return text;
    return Trimmed(text.substr(Label.size()));
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "%E2%80%93" as the bytes it stands for; a '%' without two hex digits stays.
std::string PercentDecoded(std::string_view text)
{
    std::string decoded;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const bool escape = text[at] == '%' && at + 2 < text.size();
        const int high = escape ? HexValue(text[at + 1]) : -1;
        const int low = escape ? HexValue(text[at + 2]) : -1;
        if (high >= 0 && low >= 0) {
            decoded += static_cast<char>(high * 16 + low);
            at += 2;
        } else {
            decoded += text[at];
        }
    }
    return decoded;
}

} // namespace

std::string PlanetLinkName(TPlanetId planet)
{
    if (planet == pidNone)
        return "keine";
    std::string_view name = PlanetIdName(planet);
    name.remove_prefix(3); // "pid"
    return AsciiLower(name);
}

std::string FitCode(const TFitText& fit)
{
    std::vector<int> values = {FitTextVersion};
    const TPayload payload = Pack(fit);
    values.insert(values.end(), payload.Digits.begin(), payload.Digits.end());
    values.push_back(TimesX(CheckSum(values)));
    std::string code;
    for (std::size_t index = 0; index < values.size(); ++index) {
        if (index > 0 && index % FitCodeGroupLength == 0)
            code += '-';
        code += Symbols[static_cast<std::size_t>(values[index])];
    }
    return code;
}

std::string FitFragment(const TFitText& fit)
{
    std::string text = std::string(VersionKey) + "=" + std::to_string(FitTextVersion);
    text += std::string("&") + PlanetKey + "=" + PlanetLinkName(fit.Planet);
    for (const TParameter parameter : AllParameters)
        text += std::string("&") + ParameterKeys[static_cast<std::size_t>(parameter)] + "=" +
                std::to_string(PositionOf(fit.Positions, parameter));
    text += std::string("&") + SuggestionKey + "=" + (fit.SuggestionUnlocked ? "1" : "0");
    text += std::string("&") + AnalysisKey + "=" + AnalysisChoices[static_cast<std::size_t>(AnalysisChoiceOf(fit))].LinkName;
    return text;
}

bool FitCodeChecks(std::string_view symbols)
{
    auto read = CodeValues(symbols);
    const auto* values = std::get_if<std::vector<int>>(&read);
    return values != nullptr && values->size() >= 2 && CheckSum(*values) == 0;
}

std::variant<TFitText, TFitTextError> ParseFitText(std::string_view text)
{
    const std::string folded = FoldTypedVariants(text);
    const std::string_view trimmed = WithoutCodeLabel(Trimmed(folded));
    if (trimmed.empty())
        return TFitTextError{"Es wurde weder ein Link noch ein Code eingegeben."};
    if (!LooksLikeLink(trimmed))
        return ParseCode(trimmed);
    const std::size_t hash = trimmed.find('#');
    if (hash == std::string_view::npos && trimmed.find("://") != std::string_view::npos)
        return LinkError("enthält keine Aufgabe von rvfit: ihm fehlt der Teil ab „#“.");
    const std::string_view fragment = hash == std::string_view::npos ? trimmed : trimmed.substr(hash + 1);
    // A code put behind the page's address: the browser hands it on percent-encoded.
    if (hash != std::string_view::npos) {
        const std::string code = FoldTypedVariants(PercentDecoded(fragment));
        if (HasCodeShape(code))
            return ParseCode(Trimmed(code));
    }
    return ParseFragment(fragment);
}

} // namespace rvfit
