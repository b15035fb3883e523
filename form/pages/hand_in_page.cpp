#include "hand_in_page.h"

#include "analysis_core.h"
#include "hand_in.h"
#include "layout_parts.h"
#include "outside_text.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace rvfit {

namespace {

enum TCommand { SaveHandIn = 1, OpenHandIns, SaveClassTable };

constexpr const char* IntroKey = "handInText";
constexpr const char* NameKey = "pupilName";
constexpr const char* StatusKey = "handInStatus";
constexpr const char* SummaryKey = "classSummary";
constexpr const char* RowsKey = "classRows";

constexpr const char* PngMimeType = "image/png";

constexpr const char* IntroText =
    "Ergebnis abgeben: Namen eintragen und „Ergebnis speichern“ wählen. rvfit speichert ein PNG-Bild, "
    "das sich auf A4 drucken lässt: Diagramm, die fünf Werte mit ihren Unsicherheiten, χ², Abweichungen, "
    "χ²-Täler und den Code dieser Anpassung. Diese Datei abgeben, zum Beispiel über die Lernplattform.\n"
    "Der Name steht nur in dieser Datei: Er wird weder im Code oder Link noch sonst irgendwo gespeichert "
    "oder verschickt.\n"
    "Für Lehrkräfte: „Abgaben öffnen“ zeigt eine Abgabe so, wie sie abgegeben wurde, und mehrere "
    "als Klassentabelle. Dateien lassen sich auch auf das Programm ziehen.";

// What the page is for, the name with "Ergebnis speichern", what saving said, and for the teacher
// "Abgaben öffnen".
void AddHandInRows(TAnalysisLayout& layout)
{
    constexpr TAnalysisPage page = TAnalysisPage::HandIn;
    AddAnalysisPage(layout, page, "Abgabe", 90);
    auto& parts = layout.Entries;
    const int width = layout.Width - 2 * PartMargin;
    constexpr int introHeight = 120;
    TAnalysisEntry intro = MakeText("HandInText", page, PartMargin, PageTop, width, introHeight, nullptr, IntroKey);
    intro.FontSize = Font10pt;
    parts.push_back(std::move(intro));

    const int rowTop = PageTop + introHeight + 2 * PartGap;
    constexpr int fieldWidth = 260;
    TAnalysisEntry name =
        MakeField("PupilNameField", page, PartMargin, rowTop, fieldWidth, "Name",
                  "Name für die Abgabe; er steht nur in der gespeicherten Datei. Die Eingabetaste speichert.",
                  SaveHandIn, NameKey);
    name.FontSize = Font10pt;
    name.MaxCharacters = PupilNameCharacters;
    parts.push_back(std::move(name));
    parts.push_back(MakeCommandButton("SaveHandInButton", page, PartMargin + fieldWidth + PartGap, rowTop,
                                      PartWideButtonWidth, "Ergebnis speichern",
                                      "speichert diese Anpassung mit Namen als PNG-Datei zum Abgeben und Drucken",
                                      SaveHandIn));
    const int statusTop = rowTop + PartButtonHeight + PartGap;
    constexpr int statusHeight = 3 * PartButtonHeight;
    TAnalysisEntry status = MakeText("HandInStatus", page, PartMargin, statusTop, width, statusHeight, nullptr, StatusKey);
    status.Status = true;
    parts.push_back(std::move(status));
    parts.push_back(MakeCommandButton("OpenHandInsButton", page, PartMargin, statusTop + statusHeight + PartGap,
                                      PartWideButtonWidth, "Abgaben öffnen",
                                      "öffnet eine abgegebene Datei mit ihrer Anpassung oder mehrere als Klassentabelle",
                                      OpenHandIns));
}

// The class table: a page without a tab, opened by many hand-ins; a line what was read, the rows to
// scroll, and the button to save it.
void AddClassTableRows(TAnalysisLayout& layout)
{
    constexpr TAnalysisPage page = TAnalysisPage::ClassTable;
    AddAnalysisPage(layout, page, "Klassentabelle", 0, TAnalysisPage::HandIn);
    auto& parts = layout.Entries;
    constexpr int summaryHeight = 40;
    TAnalysisEntry summary = MakeText("ClassSummary", page, PartMargin, PageTop, layout.Width - 2 * PartMargin,
                                      summaryHeight, nullptr, SummaryKey);
    summary.Status = true;
    parts.push_back(std::move(summary));
    const int buttonTop = layout.Height - PartGap - PartButtonHeight;
    const int listTop = PageTop + summaryHeight + PartGap;
    TAnalysisEntry rows = MakePart("ClassList", TAnalysisPartKind::List, page, PartMargin, listTop,
                                   layout.Width - 2 * PartMargin, buttonTop - PartGap - listTop);
    rows.AccessibleName = "Klassentabelle";
    rows.Description = "eine Zeile je Abgabe, nach Planet und χ² sortiert";
    rows.TextKey = RowsKey;
    parts.push_back(std::move(rows));
    parts.push_back(MakeCommandButton("SaveClassTableButton", page, PartMargin, buttonTop, PartWideButtonWidth,
                                      "Tabelle speichern",
                                      "speichert die Klassentabelle als CSV für die Tabellenkalkulation",
                                      SaveClassTable));
}

void AddRows(TAnalysisLayout& layout)
{
    AddHandInRows(layout);
    AddClassTableRows(layout);
}

// A file read for opening, kept as what it came to.
TOpenedFile ReadOpened(std::string_view name, TFileProblem problem, std::span<const std::uint8_t> bytes)
{
    return {std::string(name), std::make_shared<const TReadHandIn>(ReadHandInFile(name, problem, bytes))};
}

class THandInPage final : public TPageWithTexts {
public:
    explicit THandInPage(TPagePort& port) : Port(port) {}

    std::string Text(const TAnalysisEntry& part) const override
    {
        if (part.TextKey == IntroKey)
            return IntroText;
        if (part.TextKey == NameKey)
            return PupilName;
        if (part.TextKey == StatusKey)
            return Status;
        if (part.TextKey == SummaryKey)
            return ClassSummary;
        if (part.TextKey == RowsKey)
            return ClassRows;
        return {};
    }

    // A paste of any length keeps no more than a name may have, so that every step stays quick.
    void Type(const TAnalysisEntry&, std::string text) override { PupilName = FirstCharacters(text, PupilNameCharacters); }

    void Act(const TAnalysisEntry&, int command) override
    {
        switch (command) {
        case SaveHandIn: AskForHandIn(); break;
        case OpenHandIns: Port.Request(OpenRequest()); break;
        case SaveClassTable: RequestClassTable(); break;
        default: break;
        }
    }

    void FilesSaved(std::uint64_t request, std::string_view savedName) override
    {
        if (request != SaveRequest)
            return;
        SetText(Status, savedName.empty() ? std::string("Nicht gespeichert.")
                                          : "Gespeichert als „" + std::string(savedName) + "“. Diese Datei abgeben.");
    }

    std::optional<TPickFilesRequest> Drops() const override { return OpenRequest(); }

    // One file opens its fit as it was handed in, with the pupil's name; several make the class
    // table. Bad files are named with what is wrong, and change nothing else. "Auswertung" opens,
    // if it was closed, to show what came of it.
    void FilesPicked(std::span<const TOpenedFile> files) override
    {
        std::vector<TReadHandIn> read;
        read.reserve(files.size());
        for (const TOpenedFile& file : files)
            read.push_back(*std::static_pointer_cast<const TReadHandIn>(file.Content));
        if (read.size() == 1)
            Port.KeepingFocus([this, &read] { OpenOne(read.front()); });
        else if (read.size() > 1)
            Port.KeepingFocus([this, &read] { OpenClassTable(read); });
    }

    void AfterEvent() override
    {
        if (Port.AnalysisOpen())
            RequestWhenReady();
    }

    // The save waits for the valleys; the class table's ranges follow once they are done.
    void Step(double nowMilliseconds, TStepWish& wish) override
    {
        if (!Port.AnalysisOpen())
            return;
        RequestWhenReady();
        if (ClassRanges && Port.AnalysisSettled()) {
            ComputeClassRanges();
            if (ClassRanges)
                Want(wish, nowMilliseconds);
        }
    }

private:
    TPickFilesRequest OpenRequest() const
    {
        return {.Title = HandInOpenTitle,
                .FileType = HandInFileType,
                .Patterns = HandInPatterns,
                .Accept = std::string(".png,") + PngMimeType,
                .SizeLimit = HandInFileLimit,
                .Read = ReadOpened};
    }

    // A hand-in names its pupil; without a name the teacher could not tell whose it is. A name the
    // page cannot print is saved only when asked once more, after the pupil was told.
    void AskForHandIn()
    {
        const std::string name = CleanPupilName(PupilName);
        Wanted = !name.empty() && (HandInCanPrintName(name) || NameWarnedOf == name);
        if (name.empty()) {
            SetText(Status, "Bitte zuerst den Namen eintragen.");
        } else if (!Wanted) {
            NameWarnedOf = name;
            SetText(Status, UnprintableNameText(name));
        } else if (!Port.AnalysisSettled()) {
            SetText(Status, HandInWaitText);
        }
        RequestWhenReady();
    }

    // Once per "Ergebnis speichern", as soon as the valleys are computed.
    void RequestWhenReady()
    {
        if (!Wanted || !Port.AnalysisSettled())
            return;
        Wanted = false;
        const THandInTime now = Port.LocalTime();
        const TFitText fit = Port.Fit();
        const THandInSheet sheet{Port.MainWindow(), fit, Port.Analysis(), true};
        TSavedFile file{HandInFileName(CleanPupilName(PupilName), fit.Planet, now), HandInPng(sheet, PupilName, now)};
        SaveRequest = Port.Request(TSaveFilesRequest{.Files = {std::move(file)},
                                                     .Title = HandInSaveTitle,
                                                     .FileType = HandInFileType,
                                                     .Patterns = {HandInPatterns.front()},
                                                     .MimeType = PngMimeType});
    }

    void OpenOne(const TReadHandIn& file)
    {
        if (const auto* handIn = std::get_if<THandIn>(&file.HandIn)) {
            TFitText fit = handIn->Fit;
            fit.AnalysisOpen = true; // as it always is when a hand-in is saved
            Port.OpenFit(fit);
        }
        Port.ShowPage(TAnalysisPage::HandIn);
        if (const auto* message = std::get_if<std::string>(&file.HandIn)) {
            SetText(Status, *message);
            return;
        }
        const THandIn& handIn = std::get<THandIn>(file.HandIn);
        SetText(PupilName, handIn.PupilName);
        const auto time = ParseIsoDateTime(handIn.DateTime);
        SetText(Status, "Geöffnet: die Abgabe von „" + ShownPupilName(handIn) + "“" +
                            (time ? " vom " + GermanDateTime(*time) : std::string()) +
                            ", mit der Anpassung, wie sie abgegeben wurde.");
    }

    // The class table of those files that are hand-ins, or, where none is, why on "Abgabe".
    void OpenClassTable(std::span<const TReadHandIn> files)
    {
        auto table = std::make_unique<TClassTable>(
            ReadClassTable(files, Port.MainWindow().Model().DecimalSeparator(),
                           [this](const TFitText& fit) -> const TFormCore& { return Port.FormShowing(fit); }));
        if (!table->Rows.empty()) {
            Class = std::move(table);
            ClassRanges = std::make_unique<TClassRangeWork>();
            Port.ShowPage(TAnalysisPage::ClassTable);
            ShowClassTable();
            return;
        }
        // The status has room for a few reasons; the rest are counted.
        constexpr std::size_t shownReasons = 2;
        std::string message = "Keine der Dateien ist eine Abgabe aus rvfit:";
        for (std::size_t i = 0; i < std::min(shownReasons, table->Skipped.size()); ++i)
            message += "\n" + table->Skipped[i].Message;
        if (table->Skipped.size() > shownReasons)
            message += "\nund " + std::to_string(table->Skipped.size() - shownReasons) + " weitere.";
        Port.ShowPage(TAnalysisPage::HandIn);
        SetText(Status, std::move(message));
    }

    void ShowClassTable()
    {
        ClassSummary = ClassTableSummary(*Class);
        SetText(ClassRows, ClassTableLines(*Class));
    }

    void RequestClassTable()
    {
        if (!Class)
            return;
        TSavedFile file{ClassTableFileName(Port.LocalTime()), ClassTableCsv(*Class, Class->DecimalSeparator)};
        Port.Request(SpreadsheetSaveRequest({std::move(file)}, ClassTableSaveTitle));
    }

    // Class-table work until the slice's time is used; the table on view follows each finished row.
    void ComputeClassRanges()
    {
        const double start = Port.SliceClock();
        const std::size_t rowsBefore = ClassTableRowsWithRanges(*Class);
        bool more = true;
        while (more && Port.SliceClock() - start < ValleySliceMilliseconds)
            more = ClassRanges->Step(*Class);
        if (!more)
            ClassRanges.reset();
        if (ClassTableRowsWithRanges(*Class) != rowsBefore)
            ShowClassTable();
    }

    TPagePort& Port;
    std::string PupilName; // as typed; it lives here only
    std::string Status;
    std::string ClassSummary;
    std::string ClassRows;
    bool Wanted = false;          // "Ergebnis speichern" waits for the valleys
    std::string NameWarnedOf;     // the name whose unprintable characters the pupil was told of
    std::uint64_t SaveRequest = 0; // the save whose answer the status tells
    std::unique_ptr<TClassTable> Class;
    std::unique_ptr<TClassRangeWork> ClassRanges; // while rows remain without ranges
};

std::unique_ptr<TPage> Make(TPagePort& port) { return std::make_unique<THandInPage>(port); }

} // namespace

const TPageKind HandInPageKind = {AddRows, Make};

} // namespace rvfit
