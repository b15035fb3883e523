/*
 * Interprets the program's arguments and words the messages for a failed start, without printing
 * or exiting itself. Two functions return a finished answer with text and exit code, or nothing
 * when the start may go on. SplitOpenings then sorts arguments into files and one joined text.
 * What comes from outside, such as the file check and the environment values, is passed in.
 */
#include "command_line.h"

#include "fit_code.h"

#include <algorithm>
#include <cctype>
#include <variant>

namespace rvfit {

namespace {

constexpr std::string_view Usage =
    "rvfit – die Radialgeschwindigkeitsmethode im Unterricht: eine Kurve an echte Messdaten von\n"
    "Exoplaneten anpassen, das Ergebnis als Abgabe speichern, Abgaben als Klassentabelle öffnen.\n"
    "\n"
    "Aufruf:\n"
    "  rvfit [CODE|LINK]      startet das Programm, auf Wunsch mit der Anpassung eines Codes oder\n"
    "                         Links, etwa: rvfit 1E2-ACW-2KZ-HE7-PB7-KD6\n"
    "  rvfit DATEI.png …      öffnet Abgaben: eine zeigt ihre Anpassung, mehrere die Klassentabelle\n"
    "  rvfit ORDNER           öffnet die Abgaben (PNG-Dateien) in einem Ordner als Klassentabelle\n"
    "  rvfit --help           zeigt diesen Text\n"
    "  rvfit --version        zeigt die Version\n";

bool IsHelp(std::string_view argument) { return argument == "--help" || argument == "-h"; }
bool IsVersion(std::string_view argument) { return argument == "--version"; }

bool IsOption(const std::string& argument)
{
    // A leading dash alone does not make an option: what ParseFitText can read stays a fit text.
    // Help and version get no exemption here, so AnswerInformation has to be asked first.
    return argument.starts_with('-') && std::holds_alternative<TFitTextError>(ParseFitText(argument));
}

bool EndsInPng(std::string_view argument)
{
    constexpr std::string_view png = ".png";
    // Without this check the subtraction below would wrap around for an argument shorter than four
    // characters, and substr would throw.
    if (argument.size() < png.size())
        return false;
    const std::string_view tail = argument.substr(argument.size() - png.size());
    // The cast is needed because std::tolower is undefined for negative values, which bytes of
    // UTF-8 umlauts can be where char is signed. Only the argument is lowered, so "A.PNG" matches.
    return std::equal(tail.begin(), tail.end(), png.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// "DISPLAY=:0", or the name and `unset` when the variable is not set.
std::string Setting(std::string_view name, std::string_view value, std::string_view unset)
{
    std::string text(name);
    // An empty value is reported like a missing one, so callers can pass an empty view for both.
    if (value.empty())
        return text.append(unset);
    return text.append("=").append(value);
}

} // namespace

std::optional<TTerminalAnswer> AnswerInformation(const std::vector<std::string>& arguments)
{
    // The first match decides, wherever it stands: "--version --help" gives the version, and file
    // names before it do not matter.
    for (const std::string& argument : arguments) {
        if (IsHelp(argument))
            return TTerminalAnswer{.Output = std::string(Usage), .Errors = {}, .ExitCode = 0};
        if (IsVersion(argument))
            return TTerminalAnswer{.Output = "rvfit " RVFIT_PROGRAM_VERSION "\n", .Errors = {}, .ExitCode = 0};
    }
    return std::nullopt;
}

std::optional<TTerminalAnswer> RefuseUnknownOption(const std::vector<std::string>& arguments)
{
    // Only the first unknown option is named. The text goes to Errors with exit code 2, whereas
    // the information above goes to Output with 0.
    for (const std::string& argument : arguments)
        if (IsOption(argument))
            return TTerminalAnswer{
                .Output = {}, .Errors = "rvfit: Unbekannte Option „" + argument + "“.\n\n" + std::string(Usage), .ExitCode = 2};
    return std::nullopt;
}

TOpenings SplitOpenings(const std::vector<std::string>& arguments, const std::function<bool(const std::string&)>& exists)
{
    TOpenings openings;
    bool first = true;
    for (const std::string& argument : arguments) {
        // A name ending in .png counts as a file even if `exists` denies it, so a mistyped file
        // name is not taken for a fit text.
        if (exists(argument) || EndsInPng(argument)) {
            openings.Files.push_back(argument);
            continue;
        }
        // Joins what the shell split: "1E2-ACW" and "2KZ" become "1E2-ACW 2KZ". A file between
        // them leaves no extra space.
        openings.Text.append(first ? "" : " ").append(argument);
        first = false;
    }
    return openings;
}

std::string NoDisplayReport(std::string_view display, std::string_view waylandDisplay)
{
    // Each variable is worded twice, once per language, so a change to one half needs the same
    // change in the other.
    return "rvfit: Das Programmfenster kann nicht geöffnet werden: keine Verbindung zu einer grafischen Oberfläche (" +
           Setting("DISPLAY", display, " nicht gesetzt") + ", " + Setting("WAYLAND_DISPLAY", waylandDisplay, " nicht gesetzt") +
           "). Bitte in einer grafischen Sitzung starten.\n"
           "rvfit: Cannot open the program window: no connection to a graphical display (" +
           Setting("DISPLAY", display, " not set") + ", " + Setting("WAYLAND_DISPLAY", waylandDisplay, " not set") +
           "). Please start it in a graphical session.\n";
}

std::string QtFaultReport(std::string_view platform, std::string_view qtMessages)
{
    // Qt's own messages come last and unchanged, because they may run over several lines.
    return "rvfit: Das Programmfenster kann nicht geöffnet werden: Qt konnte nicht starten, meist fehlt ein "
           "Plattform-Plugin oder die Qt-Installation ist beschädigt (" +
           Setting("QT_QPA_PLATFORM", platform, " nicht gesetzt") +
           ").\n"
           "rvfit: Cannot open the program window: Qt failed to start, usually because a platform plugin is "
           "missing or the Qt installation is damaged (" +
           Setting("QT_QPA_PLATFORM", platform, " not set") + ").\nrvfit: Meldung von Qt / Qt's message: " +
           std::string(qtMessages) + "\n";
}

} // namespace rvfit
