#pragma once
// A page of "Auswertung" that a feature brings: it owns its layout rows, texts, state, actions and
// timing, and reaches the rest of the program only through the port the program core implements.
// The program core composes the pages and routes to each what belongs to it (a click on one of its
// parts, a field typed into, the answer to one of its requests, a step of time); the views never
// learn which pages there are. Pure C++.

#include "analysis_layout.h"
#include "fit_code.h"
#include "form_core.h"
#include "view_request.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace rvfit {

class TAnalysisCore;

// When Step wants to run again, on the clock the view passed in: `At` in milliseconds, StepNever
// for not before the next event; `AtFrame` when the wish is the playing cursor's next frame, which
// a view with a display's frame signal takes from that signal instead.
inline constexpr double StepNever = std::numeric_limits<double>::infinity();
struct TStepWish {
    double At = StepNever;
    bool AtFrame = false;
};
// The earlier of the wish so far and one to run at `at`.
void Want(TStepWish& wish, double at, bool atFrame = false);

// The local time, as the view's clock shows it (for the names and dates of saved files).
struct TLocalTime {
    int Year = 2000, Month = 1, Day = 1, Hour = 0, Minute = 0;
    bool operator==(const TLocalTime&) const = default;
};

// What opening a text (a link, a code) came to: Ok, or a German message that names the text and
// says what is wrong with it.
struct TOpenResult {
    bool Ok = true;
    std::string Message;
};

// What a page may ask of the program.
class TPagePort {
public:
    virtual const TFormCore& MainWindow() const = 0;
    // Made at the first asking; the view is open while a page is shown.
    virtual const TAnalysisCore& Analysis() const = 0;
    virtual bool AnalysisOpen() const = 0;
    // "Auswertung" is open and its valleys are computed.
    virtual bool AnalysisSettled() const = 0;
    // The fit on view, and a fit replayed as a pupil would make it.
    virtual TFitText Fit() const = 0;
    virtual void OpenFit(const TFitText& fit) = 0;
    // Runs `open` (opening fits, showing pages) without moving the main window's focus: the pupil
    // stays where the text or the files came in.
    virtual void KeepingFocus(const std::function<void()>& open) = 0;
    // A main window core of its own showing `fit`, apart from the one on view (its readouts for
    // fits that are not shown); valid until the next call.
    virtual const TFormCore& FormShowing(const TFitText& fit) = 0;
    // The page `page` shown, "Auswertung" opened first where it was closed (from the introduction
    // as "zum Programm" would).
    virtual void ShowPage(TAnalysisPage page) = 0;
    // Asks the view; the answer (FilesSaved, CopyRefused, FilesPicked) comes back to the page
    // that asked, by the returned id.
    virtual std::uint64_t Request(TViewRequest request) = 0;
    virtual TLocalTime LocalTime() const = 0;
    // Milliseconds on any steady scale, to time a slice of work.
    virtual double SliceClock() const = 0;
    // The page's web address ("" on the desktop and from a file).
    virtual const std::string& Address() const = 0;

protected:
    ~TPagePort() = default;
};

class TPage {
public:
    virtual ~TPage() = default;

    // What a part of the page shows ("" where it shows nothing of the page's).
    virtual std::string Text(const TAnalysisEntry& part) const = 0;
    // Counts the changes of the page's texts, so that a view shows them again only then.
    virtual std::uint64_t Revision() const = 0;
    // The page's own command `command` (a part's Command), from a click or a key.
    virtual void Act(const TAnalysisEntry& /*part*/, int /*command*/) {}
    // The pupil typed `text` into a field of the page.
    virtual void Type(const TAnalysisEntry& /*part*/, std::string /*text*/) {}

    // Time, as TProgramCore::Step: the page's work due at `now`, and when it wants to run again.
    virtual void Step(double /*nowMilliseconds*/, TStepWish& /*wish*/) {}
    // After every event the program ran outside Step (a handler, a click, the valleys finished at
    // once): what waited for the program's state may go on.
    virtual void AfterEvent() {}

    // Answers to the page's requests.
    virtual void FilesSaved(std::uint64_t /*request*/, std::string_view /*savedName*/) {}
    virtual void CopyRefused(std::uint64_t /*request*/) {}
    virtual void FilesPicked(std::span<const TOpenedFile> /*files*/) {}
    // What dropping files on the program opens with this page (none: the page takes no drops).
    virtual std::optional<TPickFilesRequest> Drops() const { return std::nullopt; }

    // A text given to the program from outside (a pasted address, a command line's argument), the
    // page's if it takes such texts: what opening it came to.
    virtual std::optional<TOpenResult> OpenText(std::string_view /*text*/) { return std::nullopt; }
    // The page's web address: at start or after a link was pasted into it (`fragment`), and the
    // fragment it should carry now ("" while nothing new is to be published).
    virtual std::optional<TOpenResult> OpenAddress(std::string_view /*fragment*/) { return std::nullopt; }
    virtual std::string AddressToPublish() { return {}; }
    // Only a view with an address asks for it; until it does, a page never waits for it.
    virtual void PublishAddress() {}
};

// A page whose texts are strings it sets: each change counts.
class TPageWithTexts : public TPage {
public:
    std::uint64_t Revision() const override { return Changes; }

protected:
    void SetText(std::string& shown, std::string text)
    {
        shown = std::move(text);
        ++Changes;
    }

private:
    std::uint64_t Changes = 0;
};

// A kind of page, as the program core's table lists it: its rows in the layout and how it is made.
struct TPageKind {
    // Adds the page's parts to the layout (their Owner set to this kind by the composer).
    void (*AddRows)(TAnalysisLayout& layout);
    std::unique_ptr<TPage> (*Make)(TPagePort& port);
};

} // namespace rvfit
