#include "csv_export.h"

#include "raster.h"

namespace rvfit {

std::string CsvWriteFailedText(const std::string& path)
{
    return "Die Datei „" + path +
           "“ konnte nicht gespeichert werden. Bitte einen anderen Ordner wählen oder prüfen, ob die Datei gerade in "
           "einem anderen Programm geöffnet ist.";
}

std::string SaveAnalysisCsv(const std::string& path, std::span<const std::uint8_t> bytes)
{
    return WriteFileAtomically(path, bytes).empty() ? std::string() : CsvWriteFailedText(path);
}

} // namespace rvfit
