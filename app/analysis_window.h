#pragma once
// The analysis view "Auswertung", built from the analysis layout: a window of its own beside the
// main one where the screen has room, else a panel over the diagram's place. A row of tabs chooses
// the page the program core shows; it shows that page's pictures and texts and forwards clicks,
// pointer and keys to the program core by the part's name; what each does, when the valleys run
// and where the cursor stands, the core decides.

#include "controls.h"
#include "program_core.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace rvfit {

class TFileReading;

class TAnalysisWindow : public QWidget {
public:
    // What the view needs of the main window: `Run` runs an event on the program core and lets
    // the main window show the state (this view's too); `Closed` tells it that the user closed
    // this window.
    struct TMainWindowLink {
        std::function<void(const std::function<void(TProgramCore&)>&)> Run;
        std::function<void()> Closed;
    };

    TAnalysisWindow(TProgramCore& program, TMainWindowLink mainWindow);
    ~TAnalysisWindow() override;

    // Shows the analysis core's pictures and texts where they changed.
    void Show();
    const TAnalysisCore& AnalysisCore() const { return Program.Analysis(); }

    // The control of the layout's part `name` ("PlayButton", ...), or nullptr; for tests.
    QWidget* Part(std::string_view name) const;
    template <class TControl> TControl* Part(std::string_view name) const
    {
        return static_cast<TControl*>(Part(name));
    }
    // Whether the view can make a part of `kind`: every kind of the layout must be one.
    static bool MakesKind(TAnalysisPartKind kind);

    // Computes the valleys to the end at once (tests; the window does it in slices).
    void FinishValleys();

    // The file dialogs: a path to save to ("" for cancel) from a title, a proposed name and a
    // filter, and the paths picked to open. The platform's dialogs; tests answer in their place.
    std::function<QString(const QString& title, const QString& proposed, const QString& filter)> AskSavePath;
    std::function<QStringList(const QString& title, const QString& filter)> AskOpenPaths;

    // Serves the files and texts the core asks of the view (view_request.h); the main window takes
    // the requests after every event and Step and hands these here.
    void Serve(const TSaveFilesRequest& request);
    void Serve(const TCopyTextRequest& request);
    void Serve(const TPickFilesRequest& request);
    // Opens the files at `paths` (a folder as those in it that match) as dropped files open
    // (TProgramCore::Drops), each under its name without folders; one that cannot be read is named
    // with the reason. The files are read off the window's thread, so that a pipe or a stalled
    // network share never freezes the window; a newer open supersedes one still reading, whose
    // files then never open.
    void OpenFiles(const QStringList& paths);
    // Files dragged onto the program, here or onto the main window: a drag that carries local
    // files is welcome, and their drop opens them.
    static void WelcomeFiles(QDragEnterEvent* event);
    void OpenDroppedFiles(QDropEvent* event);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateControls();
    void ShowPage();
    QWidget* MakePart(const TAnalysisEntry& entry);
    void Connect(const TAnalysisEntry& entry, QWidget* part);
    // Writes the request's files where the user chooses; the first one's name, or "" for cancel or
    // failure (after a German message).
    std::string SaveWhereAsked(const TSaveFilesRequest& request);
    void OpenFiles(const QStringList& paths, const TPickFilesRequest& request);
    void OpenReadFiles(const std::shared_ptr<TFileReading>& reading, std::uint64_t request,
                       std::span<const TOpenedFile> files);
    const TAnalysisEntry* EntryOf(const QObject* control) const;

    TProgramCore& Program;
    TMainWindowLink Main;
    std::uint64_t ShownRevision = 0;
    int ShownPage = -1;
    std::vector<std::pair<const TAnalysisEntry*, QWidget*>> Parts; // in the layout's order
    std::shared_ptr<TFileReading> Reading; // the latest open's, while its files are read
};

} // namespace rvfit
