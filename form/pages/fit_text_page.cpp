#include "fit_text_page.h"

#include "layout_parts.h"

#include <utility>

namespace rvfit {

namespace {

enum TCommand { OpenField = 1, CopyText };

constexpr const char* FieldKey = "fitField";
constexpr const char* StatusKey = "fitStatus";
constexpr const char* FieldPart = "FitField";

void AddRows(TAnalysisLayout& layout)
{
    constexpr TAnalysisPage page = TAnalysisPage::Residuals;
    constexpr int fieldWidth = 190;
    const int top = layout.Height - PartGap - PartButtonHeight;
    auto& parts = layout.Entries;
    parts.push_back(MakeField(FieldPart, page, PartMargin, top, fieldWidth, "Code oder Link",
                              "Code oder Link einer Aufgabe; die Eingabetaste öffnet sie", OpenField, FieldKey));
    const int openLeft = PartMargin + fieldWidth + PartGap;
    parts.push_back(MakeCommandButton("OpenFitButton", page, openLeft, top, PartButtonWidth, "Code öffnen",
                                      "öffnet die Aufgabe aus dem Code oder Link im Feld", OpenField));
    const int copyLeft = openLeft + PartButtonWidth + PartGap;
    parts.push_back(MakeCommandButton("CopyFitButton", page, copyLeft, top, PartButtonWidth, "Link kopieren",
                                      "kopiert einen Link oder Code, der genau diese Anpassung öffnet", CopyText));
    const int statusLeft = copyLeft + PartButtonWidth + PartGap;
    TAnalysisEntry status = MakeText("FitStatus", page, statusLeft, top - PartGap, layout.Width - PartMargin - statusLeft,
                                     PartButtonHeight + 2 * PartGap, nullptr, StatusKey);
    status.Status = true;
    parts.push_back(std::move(status));
}

bool IsWebAddress(std::string_view address)
{
    return address.starts_with("https://") || address.starts_with("http://");
}

class TFitTextPage final : public TPageWithTexts {
public:
    explicit TFitTextPage(TPagePort& port) : Port(port) {}

    std::string Text(const TAnalysisEntry& part) const override
    {
        if (part.TextKey == FieldKey)
            return Field;
        if (part.TextKey == StatusKey)
            return Status;
        return {};
    }

    // Typed text is the view's already, so it shows no change.
    void Type(const TAnalysisEntry&, std::string text) override { Field = std::move(text); }

    void Act(const TAnalysisEntry&, int command) override
    {
        if (command == OpenField)
            OpenFieldText();
        else if (command == CopyText)
            Copy();
    }

    void CopyRefused(std::uint64_t request) override
    {
        if (request == CopyRequest)
            SetText(Status, CopiedLink ? "Der Link steht markiert im Feld: mit Strg+C kopieren."
                                       : "Der Code steht markiert im Feld: mit Strg+C kopieren.");
    }

    std::optional<TOpenResult> OpenText(std::string_view text) override
    {
        const auto parsed = ParseFitText(text);
        if (const auto* error = std::get_if<TFitTextError>(&parsed))
            return TOpenResult{false, error->Message};
        Port.OpenFit(std::get<TFitText>(parsed));
        return TOpenResult{};
    }

    // The address then stands for the fit on view, good link or bad, so that a fit that was
    // settling never puts an older address back; only a change after this is published. An
    // address without a fragment ("" or "#") changes nothing.
    std::optional<TOpenResult> OpenAddress(std::string_view fragment) override
    {
        if (fragment.empty() || fragment == "#")
            return TOpenResult{};
        const auto opened = OpenText(fragment);
        PublishedFragment = SettlingFragment = FitFragment(Port.Fit());
        FragmentReady = false;
        return opened;
    }

    std::string AddressToPublish() override
    {
        if (!std::exchange(FragmentReady, false))
            return {};
        return PublishedFragment;
    }

    void PublishAddress() override { PublishesFragments = true; }

    void Step(double nowMilliseconds, TStepWish& wish) override { WatchFragment(nowMilliseconds, wish); }

private:
    // The link where the page has a web address (its own fragment replaced), else the code; it
    // stands in the field, so that the pupil can copy it by hand where the clipboard refuses.
    void Copy()
    {
        const std::string& address = Port.Address();
        CopiedLink = IsWebAddress(address);
        const TFitText fit = Port.Fit();
        std::string text = CopiedLink ? address.substr(0, address.find('#')) + "#" + FitFragment(fit) : FitCode(fit);
        SetText(Field, text);
        SetText(Status, CopiedLink ? "Link kopiert: Er öffnet genau diese Anpassung."
                                   : "Code kopiert: Er öffnet genau diese Anpassung.");
        CopyRequest = Port.Request(TCopyTextRequest{.Text = std::move(text), .SelectPart = FieldPart});
    }

    void OpenFieldText()
    {
        std::optional<TOpenResult> opened;
        Port.KeepingFocus([this, &opened] { opened = OpenText(Field); });
        SetText(Status, opened->Ok ? std::string("Aufgabe geöffnet.") : opened->Message);
    }

    // Publishes the fragment once it has stood unchanged for the settling time; nothing while the
    // introduction is on view, so that a reload of a fresh page still shows it.
    void WatchFragment(double nowMilliseconds, TStepWish& wish)
    {
        if (!PublishesFragments || Port.MainWindow().State().Panel3Visible)
            return;
        std::string fragment = FitFragment(Port.Fit());
        if (fragment != SettlingFragment) {
            SettlingFragment = std::move(fragment);
            SettledAt = nowMilliseconds + FitSettleMilliseconds;
        }
        if (SettlingFragment == PublishedFragment)
            return;
        if (nowMilliseconds >= SettledAt) {
            PublishedFragment = SettlingFragment;
            FragmentReady = true;
            return;
        }
        Want(wish, SettledAt);
    }

    TPagePort& Port;
    std::string Field;
    std::string Status;
    bool CopiedLink = false; // the last "Link kopieren" gave a link, not a code
    std::uint64_t CopyRequest = 0;

    // The fit's fragment: the one last published, the one waiting to settle, and since when.
    std::string PublishedFragment;
    std::string SettlingFragment;
    double SettledAt = 0;
    bool FragmentReady = false;
    bool PublishesFragments = false;
};

std::unique_ptr<TPage> Make(TPagePort& port) { return std::make_unique<TFitTextPage>(port); }

} // namespace

const TPageKind FitTextPageKind = {AddRows, Make};

} // namespace rvfit
