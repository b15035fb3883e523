#pragma once
// "Abgabe": a pupil's fit as one PNG file to hand in, and the teacher's class table read back from
// many of them. The file is an A4 page (portrait, 150 dpi) with the name, the date, the planet, the
// diagram with the curve, the values, both chi-squared sums, the residuals, the valleys and the fit's
// code; the code also sits in a text chunk, so the file reopens the fit. The name is only in the
// file (an iTXt chunk and the print), never in the code. Reading trusts nothing of a file but its
// name and date: every value of the class table is recomputed from the code. Pure C++.

#include "analysis_core.h"
#include "fit_code.h"
#include "form_core.h"
#include "mass_reading.h"
#include "outside_file.h"
#include "page.h"
#include "valleys.h"
#include "view_request.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rvfit {

using THandInTime = TLocalTime;
// A pupil's name has at most this many characters: the field takes no more, the core keeps no more.
inline constexpr std::size_t PupilNameCharacters = 200;

// A4 at 150 dots per inch.
inline constexpr int HandInWidth = 1240;
inline constexpr int HandInHeight = 1754;
// The PNG text chunks of a hand-in: the code (tEXt), the pupil's name (iTXt, UTF-8) and the date
// (tEXt, ISO 8601), the last two under the keywords image viewers show.
inline constexpr const char* HandInCodeKeyword = "rvfit-code";
inline constexpr const char* HandInNameKeyword = "Author";
inline constexpr const char* HandInDateKeyword = "Creation Time";
// File names stay within what school file servers and learning platforms accept.
inline constexpr std::size_t HandInFileNameLimit = 80;
// A hand-in is a few hundred kB; a view reads at most one byte more than this of a file, so that a
// film picked by mistake is named as too large rather than filling the memory.
inline constexpr std::size_t HandInFileLimit = 16 * 1024 * 1024;
// What the tab says while saving waits for the valleys.
inline constexpr const char* HandInWaitText =
    "Die χ²-Täler werden noch berechnet; danach wird das Ergebnis gespeichert …";
// "2026-12-17T15:30"; nothing for a text that is not such a time.
std::string IsoDateTime(const THandInTime& time);
std::optional<THandInTime> ParseIsoDateTime(std::string_view text);
// "17.12.2026, 15:30 Uhr"
std::string GermanDateTime(const THandInTime& time);

// The name as typed, made safe to print and to store: valid UTF-8 only, control characters as
// blanks, bidi controls dropped, blanks trimmed, at most PupilNameCharacters characters; empty
// where no letter or digit is left (a name of invisible characters is none).
std::string CleanPupilName(std::string_view typed);
// Whether the page's typeface draws every character of the name, and what the pupil is told
// before saving where it does not: the name is kept in the file, but the page would miss letters.
bool HandInCanPrintName(std::string_view name);
std::string UnprintableNameText(std::string_view name);
// "rvfit-Abgabe_Mueller-Jonas_HD80606b_2026-12-17T1530.png": the name transliterated (ä→ae, ß→ss,
// é→e, others dropped), every other character a hyphen, so that no name makes a path.
std::string HandInFileName(std::string_view pupilName, TPlanetId planet, const THandInTime& time);

// What a hand-in and a row of the class table show of a fit, read from a main window that shows it.
struct THandInValues {
    TFitText Fit;
    std::string Code;
    std::array<std::string, ParameterCount> Values; // numbers only, in the parameters' units
    std::array<std::string, ParameterCount> Lines;  // "Umlaufzeit: 111,430 Tage"
    std::string WindowChiSquare;                    // the main window's Edit7
    double WindowChiSquareSum = 0;                  // its unrounded sum, for sorting
    double ExactChiSquare = 0;                      // the exact Keplerian model's
    std::int32_t MeasurementCount = 0;
    std::string SemiMajorAxis; // AE, Edit6
    std::string Amplitude;     // m/s, Edit5
    TMassReading Mass;
};
THandInValues ReadHandInValues(const TFormCore& form, const TFitText& fit);

// What a hand-in prints: the fit, the main window that shows it and its analysis, whose valleys
// are printed with their results once `ValleysDone`.
struct THandInSheet {
    const TFormCore& Form;
    TFitText Fit;
    const TAnalysisCore& Analysis;
    bool ValleysDone = false;
};
TRaster DrawHandIn(const THandInSheet& sheet, std::string_view pupilName, const THandInTime& time);
// The hand-in's PNG bytes with its text chunks; empty until the valleys are done, so that the page
// never prints half of them.
std::vector<std::uint8_t> HandInPng(const THandInSheet& sheet, std::string_view pupilName, const THandInTime& time);

// --- Reading hand-ins.
struct THandIn {
    std::string PupilName; // cleaned
    std::string DateTime;  // ISO, or empty where the file's is not one
    TFitText Fit;
};
// The hand-in in a file's bytes, or a German message that names the file and says what is wrong.
std::variant<THandIn, std::string> ReadHandIn(std::string_view fileName, std::span<const std::uint8_t> bytes);
// A file read for opening: its name as shown and its hand-in or the message why it is none. Views
// read and parse one file at a time, so that only the small results of many files are kept.
struct TReadHandIn {
    std::string File;
    std::variant<THandIn, std::string> HandIn;
};
// `problem` is what kept the reader from the file's bytes (then `bytes` is not looked at).
TReadHandIn ReadHandInFile(std::string_view fileName, TFileProblem problem, std::span<const std::uint8_t> bytes);
// Files whose bytes are all at hand (tests, tools), read as above.
std::vector<TReadHandIn> ReadHandInFiles(std::span<const TSavedFile> files);
using THandInNaming = TFileNaming;
// The patterns of a hand-in's file name, for dialogs and for the files of a folder.
inline const std::vector<std::string> HandInPatterns = {"*.png", "*.PNG"};
// The hand-ins behind the paths a teacher gave (folders as the PNG files in them, ExpandFolders),
// read and parsed one file at a time (ReadFilesAt). Reading ends
// early, with what was read so far, once `stopped` says so (asked before each file).
std::vector<TReadHandIn> ReadHandInsAt(std::span<const std::string> paths, THandInNaming naming,
                                       const std::function<bool()>& stopped = {});

using THandInFile = TSavedFile;
struct TClassRow {
    std::string File;
    THandIn HandIn;
    THandInValues Values;
    bool HasRanges = false;
    std::array<TValleyRange, ParameterCount> Ranges{}; // the other four refitted, Delta chi-squared = 1
    std::array<std::string, ParameterCount> Results;   // as the valleys' reading writes them
};
struct TSkippedHandIn {
    std::string File;
    std::string Message;
};
struct TClassTable {
    std::vector<TClassRow> Rows; // by planet, then by the window's chi-squared
    std::vector<TSkippedHandIn> Skipped;
    std::string DecimalSeparator = ",";
};
// The table of the readable files, every value recomputed from its code (ranges not yet) on the main
// window that `showing` gives for each fit (by default one of the table's own).
using TFormShowing = std::function<const TFormCore&(const TFitText& fit)>;
TClassTable ReadClassTable(std::span<const TReadHandIn> files, std::string_view decimalSeparator,
                           const TFormShowing& showing = {});
TClassTable ReadClassTable(std::span<const THandInFile> files, std::string_view decimalSeparator);
// The ranges of the rows, worked out a unit of a valley scan at a time, so that a view stays
// responsive while a class's ranges are found (the page's Step runs it in slices).
// One work serves one table.
class TClassRangeWork {
public:
    TClassRangeWork();
    ~TClassRangeWork();
    // One unit of work on the first row without ranges; true while rows remain without.
    bool Step(TClassTable& table);

private:
    std::unique_ptr<TCatalogue> Catalogue; // the row's measurements, which the scan reads
    std::unique_ptr<TValleyScan> Scan;     // the first row's without ranges, once started
};
// The ranges of the next row without them, at once; true while rows remain without.
bool ComputeNextRanges(TClassTable& table);
std::size_t ClassTableRowsWithRanges(const TClassTable& table);
// The class table's columns and a row's cells as a view shows them: file, name, date, planet, the
// five values, the mass's unit, both chi-squared sums, N, chi-squared / (N - 4), semi-major axis,
// amplitude, each parameter's lower and upper bound (empty until computed or beyond the bar), code.
std::vector<std::string> ClassTableHeader();
std::vector<std::string> ClassTableRow(const TClassRow& row, std::string_view decimalSeparator);
// The pupil's name as a page shows it: "(ohne Namen)" for none.
std::string ShownPupilName(const THandIn& handIn);
// The columns whose text comes from outside: the file's name and the pupil's.
inline constexpr std::size_t ClassTableFileColumn = 0;
inline constexpr std::size_t ClassTableNameColumn = 1;
// The class table on screen: a line what was read and how far the ranges are, and a line for each
// row ("Name – Planet – chi-squared … – the five values – the results") and each skipped file.
std::string ClassTableSummary(const TClassTable& table);
std::string ClassTableLines(const TClassTable& table);
// "rvfit-Klassentabelle_2026-12-17T1530.csv"
std::string ClassTableFileName(const THandInTime& time);
// The table for spreadsheets, as the analysis CSV (UTF-8 with BOM, ';', CRLF); names as text cells.
std::vector<std::uint8_t> ClassTableCsv(const TClassTable& table, std::string_view decimalSeparator);

} // namespace rvfit
