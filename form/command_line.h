#pragma once
// The program's command line: what it opens, what it answers on the terminal and with which exit
// code. It may hold a fit as a code or a link ("rvfit 1E2-ACW-2KZ-HE7-PB7-KD6"), which opens at
// once, or pupils' hand-ins ("rvfit anna.png ben.png", or a folder of them): one reopens its fit,
// several make the class table; "--help" and "--version" answer on the terminal. The arguments
// come without the program's name. Pure C++: the caller says which paths exist.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rvfit {

// What the program writes on the terminal when it ends without its window.
struct TTerminalAnswer {
    std::string Output; // for stdout
    std::string Errors; // for stderr
    int ExitCode = 0;
    bool operator==(const TTerminalAnswer&) const = default;
};

// "--help" (or "-h") and "--version" anywhere among all the arguments, the first one asked
// winning: asked before Qt starts, so that they need no display. Exit code 0.
std::optional<TTerminalAnswer> AnswerInformation(const std::vector<std::string>& arguments);

// The first option the program does not know, among the arguments Qt left: named on stderr with
// the usage, exit code 2. A code never starts with a hyphen, but a pasted one might carry a stray
// one; what reads as a fit stays a fit.
std::optional<TTerminalAnswer> RefuseUnknownOption(const std::vector<std::string>& arguments);

// What the command line asks to open once the window is on the screen.
struct TOpenings {
    // Hand-ins: every argument that names something that exists (a file or a folder of them) or
    // ends in ".png" in any case (a missing one is then named as missing), in order.
    std::vector<std::string> Files;
    // The others: a fit's code or link; a code may come in groups, as separate arguments, which
    // are joined by blanks. Empty when there is none.
    std::string Text;
    bool operator==(const TOpenings&) const = default;
};

TOpenings SplitOpenings(const std::vector<std::string>& arguments, const std::function<bool(const std::string&)>& exists);

// The reports of a start that fails, in German and English, each line starting "rvfit: ". The
// variables' values are empty where they are not set.
// No display to connect to (no X server, no Wayland compositor).
std::string NoDisplayReport(std::string_view display, std::string_view waylandDisplay);
// Any other fatal start: a platform plugin that is missing or will not load, a damaged Qt;
// `qtMessages` is what Qt said, trimmed.
std::string QtFaultReport(std::string_view platform, std::string_view qtMessages);

} // namespace rvfit
