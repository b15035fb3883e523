// The program core on a fake time: the analysis follows every handler and the diagram's cursor
// with it, a change restarts the valleys' quiet time, the valleys run in slices that keep to
// their budget, the playing cursor ticks at its interval, and a closed view wants no time. Then
// the tables both views loop over: handlers, scroll bars, state fields and the analysis layout.

#include "analysis_layout.h"
#include "handlers.h"
#include "layout.h"
#include "fit_text_page.h"
#include "hand_in_page.h"
#include "program_core.h"
#include "state_fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>
#include <set>
#include <string>
#include <string_view>
#include <variant>

using namespace rvfit;

namespace {

class ProgramCoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Every read of the slice clock lets one fake millisecond pass.
        Program = std::make_unique<TProgramCore>(",", [this] { return SliceMilliseconds++; });
        Program->Run(&TFormCore::FormCreate);
        Program->Run(&TFormCore::Button12Click);
    }

    // Kepler-5 b with the suggested fit, and "Auswertung" open.
    void OpenOnKepler()
    {
        Program->Click("RadioButton1");
        Program->Click("Button7");
        Program->Click("Button15");
    }

    const TScrollBarControl& MassBar() const { return *FindScrollBar("ScrollBar4"); }

    double SliceMilliseconds = 0;
    std::unique_ptr<TProgramCore> Program;
};

TEST_F(ProgramCoreTest, AClosedViewWantsNoTimeAndDrawsNoCursor)
{
    Program->Click("RadioButton1");
    EXPECT_EQ(Program->Step(0).At, StepNever);
    EXPECT_EQ(Program->State().TimeCursorColumn, -1);
}

TEST_F(ProgramCoreTest, EveryHandlerSetsTheDiagramsCursorWhereTheAnalysisHasIt)
{
    OpenOnKepler();
    EXPECT_EQ(Program->Analysis().ResidualTable().ChiSquare, Program->MainWindowCore().Model().FitSum);
    EXPECT_EQ(Program->State().TimeCursorColumn, Program->Analysis().CursorColumn());
    Program->MoveCursor(200);
    EXPECT_EQ(Program->Analysis().CursorColumn(), 200);
    EXPECT_EQ(Program->State().TimeCursorColumn, 200);
    Program->ScrollBarChange(MassBar(), 2500);
    EXPECT_EQ(Program->Analysis().ResidualTable().ChiSquare, Program->MainWindowCore().Model().FitSum) << "follows a change";
    EXPECT_EQ(Program->State().TimeCursorColumn, 200);
    Program->Click("Button15");
    EXPECT_EQ(Program->State().TimeCursorColumn, -1) << "closed: no cursor on the diagram";
    EXPECT_EQ(Program->Step(10'000).At, StepNever);
}

// The shown page is the core's: both views show the same one, and only its parts are on view.
TEST_F(ProgramCoreTest, TheTabsChooseThePageThatEveryViewShows)
{
    OpenOnKepler();
    EXPECT_EQ(Program->AnalysisPage(), TAnalysisPage::Residuals) << "the residuals first";
    Program->ShowAnalysisPage(TAnalysisPage::Valleys);
    EXPECT_EQ(Program->AnalysisPage(), TAnalysisPage::Valleys);
    int shown = 0;
    for (const TAnalysisEntry& part : AnalysisLayout().Entries)
        shown += Program->AnalysisPartShown(part) ? 1 : 0;
    EXPECT_EQ(shown, 4 + 5 + 1 + 1) << "the tabs, the five valleys, their sentence and the comparison's button";
}

// "Vergleich mit der Forschung": nothing published is on view before the button; then the
// comparison fills its page, says while the valleys are computed that the uncertainties follow,
// measures by the green ranges once they are found, and the button back returns to the valleys.
TEST_F(ProgramCoreTest, TheComparisonShowsOnlyAfterItsButtonAndFollowsTheValleys)
{
    OpenOnKepler();
    const TAnalysisEntry& text = *FindAnalysisPart("ResearchText");
    const auto published = [&] {
        for (const TAnalysisEntry& part : AnalysisLayout().Entries)
            if (Program->AnalysisPartShown(part) && Program->AnalysisText(part).find("veröffentlicht") != std::string::npos)
                return true;
        return false;
    };
    for (const char* tab : {"Tab1", "Tab2", "Tab3"}) {
        Program->AnalysisClick(tab);
        EXPECT_FALSE(published()) << tab;
    }
    Program->AnalysisClick("Tab2");
    EXPECT_EQ(Program->AnalysisClick("ResearchButton"), TAnalysisAction::OpenPage);
    EXPECT_EQ(Program->AnalysisPage(), TAnalysisPage::Research);
    EXPECT_TRUE(Program->AnalysisPartShown(text));
    EXPECT_TRUE(published());
    const std::string waiting = Program->AnalysisText(text);
    EXPECT_NE(waiting.find("Kepler-5 b"), std::string::npos) << waiting;
    EXPECT_NE(waiting.find("werden noch berechnet"), std::string::npos) << waiting;
    EXPECT_EQ(waiting.find("Unsicherheiten daneben"), std::string::npos) << "no range yet to measure by";

    Program->FinishValleys();
    const std::string found = Program->AnalysisText(text);
    EXPECT_EQ(found.find("werden noch berechnet"), std::string::npos) << found;
    EXPECT_NE(found.find("Unsicherheiten daneben"), std::string::npos) << found;
    EXPECT_NE(found.find("durch die Faltung der Daten festgelegt"), std::string::npos) << "the period is held";
    EXPECT_EQ(found.find("nicht bestimmbar"), std::string::npos) << found;
    const std::string code = FitCode(Program->Fit());
    Program->AnalysisClick("Tab2");
    EXPECT_EQ(code, FitCode(Program->Fit())) << "a fit's text keeps the valleys' page";
    Program->AnalysisClick("ResearchButton");

    Program->ScrollBarChange(MassBar(), 2500);
    EXPECT_NE(Program->AnalysisText(text).find("werden noch berechnet"), std::string::npos) << "a change: wait again";
    EXPECT_NE(Program->AnalysisText(text).find("2,500"), std::string::npos) << "with the pupil's new mass";

    EXPECT_EQ(Program->AnalysisClick("BackButton3"), TAnalysisAction::Back);
    EXPECT_EQ(Program->AnalysisPage(), TAnalysisPage::Valleys);
    EXPECT_FALSE(published());
}

// Pictures are drawn when asked for: one asked for after changes it was not shown during shows
// the latest state, the same pixels as a program that went there directly.
TEST_F(ProgramCoreTest, APictureAskedForAfterUnseenChangesShowsTheLatestState)
{
    OpenOnKepler();
    Program->ShowAnalysisPage(TAnalysisPage::Valleys);
    Program->ScrollBarChange(MassBar(), 2500);
    Program->MoveCursor(300);
    TProgramCore direct;
    direct.Run(&TFormCore::FormCreate);
    direct.Run(&TFormCore::Button12Click);
    direct.Click("RadioButton1");
    direct.Click("Button7");
    direct.Click("Button15");
    direct.ScrollBarChange(MassBar(), 2500);
    direct.MoveCursor(300);
    for (const char* name : {"ResidualImage", "ShareImage", "OrbitImage", "MassImage", "ValleyImage1"}) {
        const TRaster& late = *Program->AnalysisPicture(name);
        const TRaster& early = *direct.AnalysisPicture(name);
        EXPECT_TRUE(std::equal(late.Pixels().begin(), late.Pixels().end(), early.Pixels().begin())) << name;
    }
}

TEST_F(ProgramCoreTest, EachChangeRestartsTheQuietTimeBeforeTheValleys)
{
    OpenOnKepler();
    EXPECT_EQ(Program->Step(1000).At, 1000 + ValleyQuietMilliseconds) << "the quiet time starts at the first step";
    EXPECT_EQ(Program->Step(1100).At, 1000 + ValleyQuietMilliseconds) << "the same end, on the view's clock";
    Program->ScrollBarChange(MassBar(), 2500);
    EXPECT_EQ(Program->Step(1120).At, 1120 + ValleyQuietMilliseconds) << "restarted by the change";
    const double before = SliceMilliseconds;
    EXPECT_EQ(Program->Step(1120 + ValleyQuietMilliseconds - 1).At, 1120 + ValleyQuietMilliseconds);
    EXPECT_EQ(SliceMilliseconds, before) << "no valley work before the rest is over";
    EXPECT_TRUE(Program->Analysis().ValleysPending());
}

TEST_F(ProgramCoreTest, ValleysRunInSlicesWithinTheirBudgetUntilDone)
{
    OpenOnKepler();
    Program->Step(0);
    const double now = ValleyQuietMilliseconds;
    int slices = 0;
    while (Program->Analysis().ValleysPending()) {
        const double before = SliceMilliseconds;
        const TStepWish next = Program->Step(now);
        EXPECT_LE(SliceMilliseconds - before, ValleySliceMilliseconds + 1) << "slice " << slices;
        if (Program->Analysis().ValleysPending()) {
            ASSERT_EQ(next.At, now) << "the next slice as soon as the events have had their turn";
        }
        ++slices;
        ASSERT_LT(slices, 10'000);
    }
    EXPECT_GT(slices, 1) << "the work is cut into slices";
    EXPECT_EQ(Program->Step(now).At, StepNever) << "nothing left to do";
}

// The sweep's column follows from the time alone: frames that come late or irregularly put the
// cursor where regular ones would have, and both pictures show it.
TEST_F(ProgramCoreTest, ThePlayingCursorSweepsAtItsSpeedWhateverTheFrames)
{
    OpenOnKepler();
    Program->FinishValleys();
    Program->MoveCursor(100);
    Program->PlayButtonClick();
    const TStepWish first = Program->Step(5000);
    EXPECT_EQ(first.At, 5000 + CursorFrameMilliseconds) << "a step at every frame while playing";
    EXPECT_TRUE(first.AtFrame);
    EXPECT_EQ(Program->Step(5000 + 10).At, 5000 + 10 + CursorFrameMilliseconds);
    EXPECT_EQ(Program->Analysis().CursorColumn(), 100) << "0.9 columns are not yet one";
    const struct { double At; int Column; } frames[] = {
        {5000 + 16.7, 101}, {5000 + 50, 104}, {5000 + 200, 118}, {5000 + 400, 136}, {5000 + 600, 154},
    };
    for (const auto& frame : frames) {
        Program->Step(frame.At);
        EXPECT_EQ(Program->Analysis().CursorColumn(), frame.Column) << "at " << frame.At << " ms";
        EXPECT_EQ(Program->State().TimeCursorColumn, frame.Column) << "the diagram's cursor moves along";
    }

    // Past the right edge the sweep starts again at the axis: 2 s after 700 it stands at
    // PlotLeft + (700 - PlotLeft + 180) mod the plot's width.
    Program->MoveCursor(700);
    Program->Step(8000);
    for (double at = 8000; at <= 10000; at += 100)
        Program->Step(at);
    EXPECT_EQ(Program->Analysis().CursorColumn(), PlotLeft + (700 - PlotLeft + 180) % (DiagramWidth - PlotLeft));

    // A pause (a hidden tab) goes on from where the cursor stood.
    const int before = Program->Analysis().CursorColumn();
    Program->Step(20000);
    EXPECT_EQ(Program->Analysis().CursorColumn(), before);
    Program->Step(20000 + 100);
    EXPECT_EQ(Program->Analysis().CursorColumn(), before + 9);

    Program->PlayButtonClick();
    EXPECT_EQ(Program->Step(30000).At, StepNever) << "Anhalten";
    EXPECT_EQ(Program->Analysis().CursorColumn(), before + 9);
}

TEST_F(ProgramCoreTest, AValleyClickMovesItsScrollBarAsThePupilWould)
{
    OpenOnKepler();
    Program->FinishValleys();
    const std::int32_t before = Program->State().Positions.Mass;
    Program->ValleyClick(TParameter::Mass, 0);
    EXPECT_LT(Program->State().Positions.Mass, before) << "the left edge means a smaller mass";
    EXPECT_EQ(Program->Analysis().ResidualTable().ChiSquare, Program->MainWindowCore().Model().FitSum);
    EXPECT_TRUE(Program->Analysis().ValleysPending()) << "the move starts new valleys";
    const std::int32_t clicked = Program->State().Positions.Mass;
    Program->ValleyEnter(TParameter::Mass);
    EXPECT_EQ(Program->State().Positions.Mass, clicked) << "no floor before the valley has points";
    Program->FinishValleys();
    const auto floor = Program->Analysis().ValleyFloor(TParameter::Mass);
    ASSERT_TRUE(floor);
    Program->ValleyEnter(TParameter::Mass);
    EXPECT_EQ(Program->State().Positions.Mass, *floor) << "Enter puts the bar on the valley's floor";
}

// The inputs go by part name; what each does is the layout's: the residuals' arrows and drag move
// the cursor, a valley moves its bar at a press (not a drag) and Enter puts it on the floor, a tab
// shows its page, "Abspielen" plays, "Speichern" comes back to the view.
TEST_F(ProgramCoreTest, EachPartsInputsDoWhatTheLayoutSays)
{
    OpenOnKepler();
    Program->MoveCursor(300);
    EXPECT_TRUE(Program->AnalysisKey("ResidualImage", "ArrowLeft"));
    EXPECT_EQ(Program->Analysis().CursorColumn(), 299);
    EXPECT_TRUE(Program->AnalysisKey("ResidualImage", "ArrowRight"));
    EXPECT_EQ(Program->Analysis().CursorColumn(), 300);
    EXPECT_FALSE(Program->AnalysisKey("ResidualImage", "Enter")) << "a key the part does not take goes on";
    EXPECT_FALSE(Program->AnalysisKey("NoSuchPart", "ArrowLeft"));
    Program->AnalysisPointer("ResidualImage", 200, true);
    EXPECT_EQ(Program->State().TimeCursorColumn, 200) << "a drag moves the cursor";

    Program->FinishValleys();
    const std::int32_t before = Program->State().Positions.Mass;
    Program->AnalysisPointer("ValleyImage2", 0, true);
    EXPECT_EQ(Program->State().Positions.Mass, before) << "a drag over a valley moves nothing";
    Program->AnalysisPointer("ValleyImage2", 0, false);
    EXPECT_LT(Program->State().Positions.Mass, before) << "a press at the left edge: a smaller mass";
    Program->FinishValleys();
    const auto floor = Program->Analysis().ValleyFloor(TParameter::Mass);
    ASSERT_TRUE(floor);
    EXPECT_TRUE(Program->AnalysisKey("ValleyImage2", "Enter"));
    EXPECT_EQ(Program->State().Positions.Mass, *floor);

    EXPECT_EQ(Program->AnalysisClick("Tab3"), TAnalysisAction::ShowPage);
    EXPECT_EQ(Program->AnalysisPage(), TAnalysisPage::OrbitAndMass);
    EXPECT_EQ(Program->AnalysisClick("PlayButton"), TAnalysisAction::PlayOrStop);
    EXPECT_TRUE(Program->Analysis().Playing());
    EXPECT_EQ(Program->AnalysisClick("SaveButton"), TAnalysisAction::SaveFiles);
    EXPECT_EQ(Program->AnalysisClick("ResidualImage"), TAnalysisAction::None);
}

// "Speichern": the table and the diagram with its curve, never the data panel, and the "Diagramm"
// export stays what it was.
TEST_F(ProgramCoreTest, SpeichernGivesTheTableAndTheDiagramWithItsCurve)
{
    OpenOnKepler();
    const std::vector<std::uint8_t> closedPanelExport = EncodePng(Program->MainWindowCore().Button3Click());
    Program->Click("Button6"); // the data panel over the diagram
    const TRaster panel(DiagramWidth, DiagramHeight, 0xff123456);
    const std::vector<std::uint8_t> panelExport = EncodePng(Program->MainWindowCore().Button3Click(&panel));
    ASSERT_NE(panelExport, closedPanelExport);

    const std::vector<TSavedFile> files = Program->AnalysisFiles("dir/rvfit-kepler5b");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].Name, "dir/rvfit-kepler5b.csv");
    EXPECT_EQ(files[0].Bytes, Program->Analysis().Csv());
    EXPECT_EQ(files[1].Name, "dir/rvfit-kepler5b-diagramm.png");
    EXPECT_EQ(files[1].Bytes, closedPanelExport) << "the diagram with its curve, not the data panel";
    EXPECT_EQ(EncodePng(Program->MainWindowCore().ExportBitmap()), panelExport) << "the export untouched";
}

// "Diagramm" and "Oberfäche" through the core: the click asks the view for the pixels only it can
// paint (or, needing none, for the copy at once); the answer gives the picture the main window's
// core composes from the same pixels, with the words and the download's name the views show.
struct TPictureCase {
    const char* Name;
    const char* Button;
    bool PanelOpen;
    const char* CapturedPart; // nullptr: the copy is asked for at once
    bool WholeScreen;
    bool Unreadable; // the view could read nothing
    const char* FileName;
};

class PictureExportTest : public testing::TestWithParam<TPictureCase> {
protected:
    // Kepler-5 b with its suggested fit, the data panel open where the case says.
    static void Prepare(TProgramCore& program, bool panelOpen)
    {
        program.Run(&TFormCore::FormCreate);
        for (const char* control : {"Button12", "RadioButton1", "Button7"})
            program.Click(control);
        if (panelOpen)
            program.Click("Button6");
        program.TakeViewRequests();
    }
};

TEST_P(PictureExportTest, AClickAsksForThePixelsAndTheCopyOfThePictureComposedAsBefore)
{
    const TPictureCase& c = GetParam();
    TProgramCore program(",");
    TProgramCore before(",");
    Prepare(program, c.PanelOpen);
    Prepare(before, c.PanelOpen);
    const TRaster panel(DiagramWidth, DiagramHeight, 0xff123456);
    const TRaster screen(800, 600, 0xff2040c0);
    const bool isScreen = std::string_view(c.Button) == "Button4";
    const TRaster& pixels = isScreen ? screen : panel;
    const int atX = isScreen ? 30 : 0;
    const int atY = isScreen ? 20 : 0;

    ASSERT_TRUE(program.Click(c.Button));
    std::vector<TViewRequest> requests = program.TakeViewRequests();
    ASSERT_EQ(requests.size(), 1u);
    if (c.CapturedPart != nullptr) {
        const auto* capture = std::get_if<TCapturePictureRequest>(&requests.front());
        ASSERT_NE(capture, nullptr) << "a capture first";
        EXPECT_EQ(capture->Part, c.CapturedPart);
        EXPECT_EQ(capture->WholeScreen, c.WholeScreen);
        const std::uint64_t captureId = capture->Id; // the request itself goes with the next take
        program.PictureCaptured(captureId, c.Unreadable ? nullptr : &pixels, atX, atY);
        requests = program.TakeViewRequests();
        ASSERT_EQ(requests.size(), 1u);
        program.PictureCaptured(captureId, &pixels, atX, atY);
        EXPECT_TRUE(program.TakeViewRequests().empty()) << "a capture is answered once";
    }
    const auto* copy = std::get_if<TCopyPictureRequest>(&requests.front());
    ASSERT_NE(copy, nullptr);

    TFormCore& form = before.MainWindowCore();
    const TRaster& expected = isScreen ? (c.Unreadable ? form.ScreenBitmap() : form.Button4Click(pixels, atX, atY))
                                       : form.Button3Click(c.CapturedPart != nullptr ? &pixels : nullptr);
    EXPECT_EQ(EncodePng(copy->Picture), EncodePng(expected));
    EXPECT_EQ(copy->FileName, c.FileName);
    EXPECT_EQ(copy->CopiedText, "In die Zwischenablage kopiert.");
    EXPECT_EQ(copy->RefusedText, "Zwischenablage kann nicht geöffnet werden");
    EXPECT_EQ(copy->DownloadedText,
              "Zwischenablage kann nicht geöffnet werden. Das Bild wird stattdessen als PNG-Datei heruntergeladen.");
}

INSTANTIATE_TEST_SUITE_P(
    Exports, PictureExportTest,
    testing::Values(TPictureCase{"DiagramOnView", "Button3", false, nullptr, false, false, "rvfit-diagramm.png"},
                    TPictureCase{"DataPanel", "Button3", true, "Panel1", false, false, "rvfit-diagramm.png"},
                    TPictureCase{"Screen", "Button4", false, "Form1", true, false, "rvfit-oberflaeche.png"},
                    TPictureCase{"ScreenUnderPanel", "Button4", true, "Form1", true, false, "rvfit-oberflaeche.png"},
                    TPictureCase{"UnreadableScreen", "Button4", false, "Form1", true, true, "rvfit-oberflaeche.png"}),
    [](const testing::TestParamInfo<TPictureCase>& c) { return std::string(c.param.Name); });

// "Link kopieren" gives the link where the page has a web address (its own fragment replaced) and
// the code elsewhere, puts it in the field and says which; "Code öffnen" on that text brings the
// fit back, and bad text leaves the fit alone with the core's German message.
TEST_F(ProgramCoreTest, TheFitRowCopiesTheLinkOrTheCodeAndOpensWhatTheFieldHolds)
{
    ASSERT_NE(FindAnalysisPart("FitStatus"), nullptr);
    EXPECT_TRUE(FindAnalysisPart("FitStatus")->Status) << "screen readers announce what it says";
    OpenOnKepler();
    const TFitText handedOut = Program->Fit();
    const std::string code = FitCode(Program->Fit());
    const struct {
        const char* Address;
        std::string Copied;
        const char* Says;
    } copies[] = {
        {"https://schule.example/rvfit/#rvfit=1&planet=keine", "https://schule.example/rvfit/#" + FitFragment(Program->Fit()),
         "Link kopiert"},
        {"http://localhost:8000/index.html", "http://localhost:8000/index.html#" + FitFragment(Program->Fit()),
         "Link kopiert"},
        {"file:///home/lehrer/rvfit.html", code, "Code kopiert"},
        {"", code, "Code kopiert"},
    };
    for (const auto& copy : copies) {
        SCOPED_TRACE(copy.Address);
        Program->SetPageAddress(copy.Address);
        Program->AnalysisClick("CopyFitButton");
        const std::vector<TViewRequest> requests = Program->TakeViewRequests();
        ASSERT_EQ(requests.size(), 1u);
        const auto& copied = std::get<TCopyTextRequest>(requests.front());
        EXPECT_EQ(copied.Text, copy.Copied);
        EXPECT_EQ(Program->PartText("FitField"), copy.Copied);
        EXPECT_TRUE(Program->PartText("FitStatus").starts_with(copy.Says)) << Program->PartText("FitStatus");
        Program->CopyRefused(copied.Id);
        EXPECT_NE(Program->PartText("FitStatus").find(std::string(copy.Says).substr(0, 4) + " steht markiert"),
                  std::string::npos)
            << Program->PartText("FitStatus");

        Program->ScrollBarChange(MassBar(), ParameterRange(TParameter::Mass).Min);
        ASSERT_NE(Program->Fit(), handedOut);
        const std::uint64_t focusRequests = Program->State().FocusRequests;
        EXPECT_EQ(Program->AnalysisClick("OpenFitButton"), TAnalysisAction::Command);
        EXPECT_EQ(Program->Fit(), handedOut);
        EXPECT_EQ(Program->State().FocusRequests, focusRequests) << "the focus stays where the pupil has it";
        EXPECT_EQ(Program->PartText("FitStatus"), "Aufgabe geöffnet.");
    }

    const std::string damaged = code.substr(0, code.size() - 1) + (code.back() == 'A' ? "B" : "A");
    Program->ScrollBarChange(MassBar(), ParameterRange(TParameter::Mass).Min);
    const TFitText shown = Program->Fit();
    for (const std::string& bad : {damaged, code.substr(0, 7), std::string("#rvfit=9&planet=hd80606b")}) {
        SCOPED_TRACE(bad);
        Program->AnalysisFieldText("FitField", bad);
        const std::uint64_t revision = Program->AnalysisRevision();
        EXPECT_TRUE(Program->AnalysisKey("FitField", "Enter")) << "Enter in the field opens it";
        EXPECT_EQ(Program->Fit(), shown) << "bad text changes nothing";
        TProgramCore reference;
        const TOpenResult expected = reference.OpenText(bad);
        ASSERT_FALSE(expected.Ok);
        EXPECT_EQ(Program->PartText("FitStatus"), expected.Message);
        EXPECT_GT(Program->AnalysisRevision(), revision) << "the view shows the message";
    }
}

// Where the page asks for it, the fragment is ready once the fit has stood unchanged for the
// settling time, once per settled fit; a stream of changes publishes nothing until it stops, so the
// address never changes more often than once a second; the introduction publishes nothing.
TEST_F(ProgramCoreTest, TheFragmentFollowsTheFitOnceItHasSettled)
{
    TProgramCore fresh;
    fresh.PublishAddress();
    fresh.Run(&TFormCore::FormCreate);
    EXPECT_EQ(fresh.Step(0).At, StepNever) << "the introduction is on view";
    EXPECT_EQ(fresh.Step(5000).At, StepNever);
    EXPECT_EQ(fresh.AddressToPublish(), "");

    EXPECT_EQ(Program->Step(0).At, StepNever) << "a view without an address never waits for it";
    Program->PublishAddress();
    Program->Click("RadioButton1");
    EXPECT_EQ(Program->Step(100).At, 100 + FitSettleMilliseconds);
    int published = 0;
    for (int change = 0; change < 300; ++change) { // a bar dragged for 30 s, a step every 100 ms
        Program->ScrollBarChange(MassBar(), ParameterRange(TParameter::Mass).Min + change);
        const double now = 200 + 100.0 * change;
        EXPECT_EQ(Program->Step(now).At, now + FitSettleMilliseconds);
        published += !Program->AddressToPublish().empty();
    }
    EXPECT_EQ(published, 0);
    const double lastChange = 200 + 100.0 * 299;
    EXPECT_EQ(Program->Step(lastChange + FitSettleMilliseconds - 1).At, lastChange + FitSettleMilliseconds);
    EXPECT_EQ(Program->AddressToPublish(), "");
    EXPECT_EQ(Program->Step(lastChange + FitSettleMilliseconds).At, StepNever);
    EXPECT_EQ(Program->AddressToPublish(), FitFragment(Program->Fit()));
    EXPECT_EQ(Program->AddressToPublish(), "") << "once per settled fit";
    EXPECT_EQ(Program->Step(lastChange + 5000).At, StepNever);
    EXPECT_EQ(Program->AddressToPublish(), "");
}

// A link pasted into the open page opens as at start, and the address then stands for what is on
// view: a fit that was settling when it came (or, for a bad link, the fit left on view) is never
// published over the pasted address; a change afterwards is, once it has settled.
TEST_F(ProgramCoreTest, AnAddressOpenedStopsAnOlderFitFromReplacingIt)
{
    TProgramCore other;
    other.Run(&TFormCore::FormCreate);
    other.Run(&TFormCore::Button12Click);
    other.Click("RadioButton4");
    other.Click("Button7");
    const std::string pasted = std::string("#").append(FitFragment(other.Fit()));

    double now = 0;
    const auto publishedUntil = [this, &now](double end) {
        std::vector<std::string> published;
        for (; now <= end; now += 100) {
            Program->Step(now);
            if (std::string fragment = Program->AddressToPublish(); !fragment.empty())
                published.push_back(fragment);
        }
        return published;
    };

    Program->PublishAddress();
    OpenOnKepler();
    std::int32_t mass = ParameterRange(TParameter::Mass).Min;
    const auto changeAndLetItSettleHalfway = [&] {
        Program->ScrollBarChange(MassBar(), ++mass);
        publishedUntil(now + FitSettleMilliseconds / 2);
    };
    for (const std::string& address : {pasted, std::string("#rvfit=9&planet=hd80606b")}) {
        SCOPED_TRACE(address);
        changeAndLetItSettleHalfway();
        const TFitText before = Program->Fit();
        TProgramCore fresh;
        fresh.Run(&TFormCore::FormCreate);
        const TOpenResult expected = fresh.OpenAddress(address);
        const TOpenResult opened = Program->OpenAddress(address);
        EXPECT_EQ(opened.Ok, address == pasted);
        EXPECT_EQ(opened.Message, expected.Message) << "the same message as at start";
        EXPECT_EQ(Program->Fit(), opened.Ok ? fresh.Fit() : before);
        EXPECT_EQ(publishedUntil(now + 3 * FitSettleMilliseconds), std::vector<std::string>{})
            << "the older fit never replaces the address";
    }

    // An address without a fit holds none to keep: the fit on view follows into it as before.
    for (const char* address : {"#", ""}) {
        SCOPED_TRACE(address);
        changeAndLetItSettleHalfway();
        const TFitText before = Program->Fit();
        EXPECT_TRUE(Program->OpenAddress(address).Ok);
        EXPECT_EQ(Program->Fit(), before);
        EXPECT_EQ(publishedUntil(now + 3 * FitSettleMilliseconds), std::vector<std::string>{FitFragment(Program->Fit())});
    }
}

// --- The tables both views loop over ------------------------------------------------------------

TEST(ProgramTables, EveryClickHandlerAndScrollBarNamesAControlOfItsKind)
{
    std::set<std::string> names;
    for (const TClickHandler& handler : ClickHandlers()) {
        const TLayoutEntry* control = FindControl(handler.Control);
        ASSERT_NE(control, nullptr) << handler.Control;
        EXPECT_TRUE(control->Kind == TControlKind::Button || control->Kind == TControlKind::WrapButton ||
                    control->Kind == TControlKind::RadioButton)
            << handler.Control;
        EXPECT_TRUE(names.insert(handler.Control).second) << handler.Control;
    }
    EXPECT_EQ(FindClickHandler("Button3"), nullptr) << "the exports need the view's pixels";
    EXPECT_EQ(FindClickHandler("Button4"), nullptr);

    std::set<TParameter> parameters;
    int layoutBars = 0;
    for (const TLayoutEntry& entry : FormLayout())
        if (entry.Kind == TControlKind::ScrollBar) {
            ++layoutBars;
            const TScrollBarControl* bar = FindScrollBar(entry.Name);
            ASSERT_NE(bar, nullptr) << entry.Name;
            EXPECT_TRUE(parameters.insert(bar->Parameter).second) << entry.Name;
            EXPECT_EQ(&ScrollBarOf(bar->Parameter), bar);
        }
    EXPECT_EQ(layoutBars, ParameterCount);
    EXPECT_EQ(ScrollBarOf(TParameter::Period).Control, std::string("ScrollBar3"));
    EXPECT_EQ(ScrollBarOf(TParameter::Offset).Control, std::string("ScrollBar5"));
}

TEST(ProgramTables, StateFieldsNameControlsOfTheLayout)
{
    for (const TControlFlag& flag : ControlFlags())
        EXPECT_NE(FindControl(flag.Control), nullptr) << flag.Key;
    for (const TTextField& field : ReadoutFields()) {
        const TLayoutEntry* control = FindControl(field.Key);
        ASSERT_NE(control, nullptr) << field.Key;
        EXPECT_EQ(control->Kind, TControlKind::Edit) << field.Key;
    }
}

// The compact view, the diagram's size: the tabs along the top and three pages under them. Parts of
// one page never overlap, nor a part the tabs; sizes worked out by hand from the pictures' sizes,
// the 8 px margins and 4 px gaps.
TEST(ProgramTables, TheAnalysisLayoutPlacesEveryPartOfAPageInsideTheViewWithoutOverlap)
{
    const TAnalysisLayout layout = AnalysisLayout();
    EXPECT_EQ(layout.Width, 740);
    EXPECT_EQ(layout.Height, 500);
    TProgramCore program;
    std::set<std::string> names;
    for (const TAnalysisEntry& part : layout.Entries) {
        EXPECT_TRUE(names.insert(part.Name).second) << part.Name;
        EXPECT_GE(part.Left, 0) << part.Name;
        EXPECT_GE(part.Top, 0) << part.Name;
        EXPECT_LE(part.Left + part.Width, layout.Width) << part.Name;
        EXPECT_LE(part.Top + part.Height, layout.Height) << part.Name;
        for (const TAnalysisEntry& other : layout.Entries) {
            const bool together = part.Kind == TAnalysisPartKind::Tab || other.Kind == TAnalysisPartKind::Tab ||
                                  part.Page == other.Page;
            if (&other == &part || !together)
                continue;
            const bool apart = part.Left + part.Width <= other.Left || other.Left + other.Width <= part.Left ||
                               part.Top + part.Height <= other.Top || other.Top + other.Height <= part.Top;
            EXPECT_TRUE(apart) << part.Name << " overlaps " << other.Name;
        }
        if (part.Kind == TAnalysisPartKind::Picture) {
            const TRaster* picture = program.AnalysisPicture(part.Name);
            ASSERT_NE(picture, nullptr) << part.Name;
            EXPECT_EQ(picture->Width(), part.Width) << part.Name;
            EXPECT_EQ(picture->Height(), part.Height) << part.Name;
            EXPECT_FALSE(part.AccessibleName.empty()) << part.Name;
        }
    }
    EXPECT_EQ(names.size(), 34u); // four tabs, nine pictures, eight texts, ten buttons, two fields, a list
    const auto find = [&layout](const char* name) {
        for (const TAnalysisEntry& part : layout.Entries)
            if (part.Name == name)
                return part;
        return TAnalysisEntry{};
    };
    EXPECT_EQ(find("Tab1").Caption, "Abweichungen");
    EXPECT_EQ(find("Tab2").Caption, "χ²-Täler");
    EXPECT_EQ(find("Tab3").Caption, "Bahn und Masse");
    EXPECT_EQ(find("ResidualImage").Left, 0) << "its columns stand over the diagram's";
    EXPECT_EQ(find("ResidualImage").Top, 32);
    // Three valleys with four equal gaps of (740 - 660) / 4 = 20, then two centred under them.
    EXPECT_EQ(find("ValleyImage1").Left, 20);
    EXPECT_EQ(find("ValleyImage3").Left, 500);
    EXPECT_EQ(find("ValleyImage4").Top, 32 + 140 + 8);
    EXPECT_EQ(find("ValleyImage4").Left, (740 - 460) / 2);
    EXPECT_EQ(find("ValleyImage2").AccessibleName, "χ²-Tal: Masse");
    EXPECT_EQ(find("SaveButton").Left, 8 + 360 - 100);
    EXPECT_EQ(find("MassImage").Left, 740 - 8 - 360);
}

// Each part carries what it shows and what its inputs do: a picture its raster and description, a
// text its getter and the key the page reads it by, a button or tab its click.
TEST(ProgramTables, EveryAnalysisPartSaysWhatItShowsAndWhatItsInputsDo)
{
    TProgramCore program;
    program.Run(&TFormCore::FormCreate);
    std::set<std::string> textKeys;
    for (const TAnalysisEntry& part : AnalysisLayout().Entries) {
        EXPECT_EQ(FindAnalysisPart(part.Name), &part) << part.Name;
        const bool picture = part.Kind == TAnalysisPartKind::Picture;
        EXPECT_EQ(part.Picture != nullptr, picture) << part.Name;
        EXPECT_EQ(part.Describe != nullptr, picture) << part.Name;
        // A text comes from the analysis (its getter) or from the page that owns the part.
        const bool hasSource = part.Text != nullptr || part.Owner != nullptr;
        if (part.Kind == TAnalysisPartKind::Text) {
            EXPECT_TRUE(hasSource) << part.Name;
        }
        if (part.Text != nullptr || part.Kind == TAnalysisPartKind::Text) {
            EXPECT_FALSE(part.TextKey.empty()) << part.Name;
        }
        if (!part.TextKey.empty()) {
            EXPECT_TRUE(hasSource) << part.Name;
            EXPECT_TRUE(textKeys.insert(part.TextKey).second) << part.Name;
        }
        const bool clickable = part.Kind == TAnalysisPartKind::Button || part.Kind == TAnalysisPartKind::Tab;
        EXPECT_EQ(part.Click != TAnalysisAction::None, clickable) << part.Name;
        EXPECT_TRUE(!part.Drags || part.Pointer != TAnalysisAction::None) << part.Name << " drags without a press";
        if (part.Valley) {
            EXPECT_EQ(part.Name, ValleyPartName(*part.Valley));
        }
    }
    EXPECT_EQ(program.AnalysisText(*FindAnalysisPart("PlayButton")), "Abspielen");
    EXPECT_EQ(KeyShortcuts(*FindAnalysisPart("ResidualImage")), "ArrowLeft ArrowRight");
    EXPECT_EQ(KeyShortcuts(*FindAnalysisPart("ValleyImage5")), "Enter");
    std::set<std::string> kindNames;
    for (const TAnalysisPartKind kind : AnalysisPartKinds)
        EXPECT_TRUE(kindNames.insert(AnalysisPartKindName(kind)).second) << AnalysisPartKindName(kind);
}

// The quoted literals outside comments in the files of `folder` (under the source tree) whose
// name starts with `prefix` that equal one of `words`, as "file:line word".
std::vector<std::string> QuotedIn(const char* folder, std::string_view prefix, const std::set<std::string>& words)
{
    std::vector<std::string> found;
    for (const auto& file : std::filesystem::directory_iterator(std::filesystem::path(RVFIT_SOURCE_DIR) / folder)) {
        if (!file.path().filename().string().starts_with(prefix))
            continue;
        std::ifstream in(file.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string code = line.substr(0, line.find("//"));
            for (const std::string& word : words)
                for (const char quote : {'"', '\'', '`'})
                    if (code.find(quote + word + quote) != std::string::npos)
                        found.push_back(file.path().filename().string() + ":" + std::to_string(number) + " " + word);
        }
    }
    return found;
}

// The views name no part, key or text of "Auswertung": they loop over the layout. The keys are
// the main window's too, so they are looked for in the analysis view's own files.
TEST(ProgramTables, NoViewNamesAnAnalysisPartKeyOrText)
{
    std::set<std::string> words = {AnalysisSaveTitle, AnalysisTableFileType, HandInSaveTitle, HandInFileType,
                                   HandInOpenTitle, ClassTableSaveTitle, "Abspielen", "Anhalten"};
    std::set<std::string> keys;
    for (const TAnalysisEntry& part : AnalysisLayout().Entries) {
        words.insert(part.Name);
        for (const TAnalysisKey& key : part.Keys)
            keys.insert(ViewKeyName(key.Key));
        for (const std::string& text : {part.Caption, part.AccessibleName, part.Description})
            if (!text.empty())
                words.insert(text);
    }
    ASSERT_GT(words.size(), 30u) << "the names and texts of the layout";
    ASSERT_EQ(keys.size(), 3u);
    for (const char* folder : {"app", "web/src"}) {
        EXPECT_EQ(QuotedIn(folder, "", words), std::vector<std::string>{}) << folder;
        EXPECT_EQ(QuotedIn(folder, "analysis", keys), std::vector<std::string>{}) << folder;
    }
}

// The code of the files in `folder` (under the source tree) without its comments, line by line.
std::vector<std::pair<std::string, std::string>> CodeLinesIn(const char* folder)
{
    std::vector<std::pair<std::string, std::string>> lines;
    for (const auto& file : std::filesystem::directory_iterator(std::filesystem::path(RVFIT_SOURCE_DIR) / folder)) {
        std::ifstream in(file.path());
        std::string line;
        bool inBlock = false;
        for (int number = 1; std::getline(in, line); ++number) {
            std::string code;
            for (std::size_t at = 0; at < line.size(); ++at) {
                if (inBlock) {
                    if (line.compare(at, 2, "*/") == 0) {
                        inBlock = false;
                        ++at;
                    }
                } else if (line.compare(at, 2, "/*") == 0) {
                    inBlock = true;
                    ++at;
                } else if (line.compare(at, 2, "//") == 0 && (at == 0 || line[at - 1] != ':')) {
                    break;
                } else {
                    code += line[at];
                }
            }
            lines.emplace_back(file.path().filename().string() + ":" + std::to_string(number), code);
        }
    }
    return lines;
}

// The views know no feature: no identifier, include or literal of theirs names one, in German or
// English, so that a feature is added or changed in the core alone.
TEST(ProgramTables, NoViewNamesAFeature)
{
    const std::vector<std::string> features = {
        "abgabe", "klassentabelle", "forschung", "vergleich", "schüler", "aufgabe", "handin", "hand_in", "classtable",
        "class_table", "research", "fitcode", "fit_code", "fittext", "fit_text", "pupil", "csv", "comparison"};
    for (const char* folder : {"app", "web/src"}) {
        std::vector<std::string> found;
        for (const auto& [where, code] : CodeLinesIn(folder)) {
            std::string lower = code;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            for (const std::string& feature : features)
                if (lower.find(feature) != std::string::npos)
                    found.push_back(where + " " + feature);
        }
        EXPECT_EQ(found, std::vector<std::string>{}) << folder;
    }
}

// Files saved beside the first follow the name the user chose for it; a dialog's filter lists the
// patterns after the type's name.
TEST(ViewRequestFiles, FilesBesideTheFirstFollowItsChosenName)
{
    const struct {
        const char *First, *Other, *Chosen, *Beside;
    } cases[] = {
        {"rvfit-kepler5b.csv", "rvfit-kepler5b-diagramm.png", "kepler.csv", "kepler-diagramm.png"},
        {"rvfit-kepler5b.csv", "rvfit-kepler5b.csv", "kepler.txt", "kepler.csv"},
        {"rvfit-kepler5b.csv", "rvfit-kepler5b.csv", "kepler", "kepler.csv"},
        {"a.b.csv", "a.b-x.png", "c.csv", "c-x.png"},
        {"tabelle", "tabelle.png", "klasse.csv", "klasse.png"},
        {"a.csv", "anders.png", "b.csv", "anders.png"},
        {"a.csv", "notiz.txt", "b.csv", "notiz.txt"},
    };
    for (const auto& names : cases)
        EXPECT_EQ(NameBeside(names.First, names.Other, names.Chosen), names.Beside) << names.First << " " << names.Other;
    EXPECT_EQ(FileFilter("Abgabe (PNG-Bild)", {"*.png", "*.PNG"}), "Abgabe (PNG-Bild) (*.png *.PNG)");
    EXPECT_EQ(FileFilter("Tabelle", {"*.csv"}), "Tabelle (*.csv)");
}

// The tab order: the tabs first, then each page's parts in reading order.
TEST(ProgramTables, TheAnalysisTabsComeFirstAndEachPageIsOneRunOfTheTabOrder)
{
    const TAnalysisLayout layout = AnalysisLayout();
    std::vector<TAnalysisPage> pages;
    for (std::size_t i = 0; i < layout.Entries.size(); ++i) {
        const TAnalysisEntry& part = layout.Entries[i];
        constexpr std::array tabPages = {TAnalysisPage::Residuals, TAnalysisPage::Valleys, TAnalysisPage::OrbitAndMass,
                                         TAnalysisPage::HandIn};
        if (i < tabPages.size()) {
            EXPECT_EQ(part.Kind, TAnalysisPartKind::Tab) << part.Name;
            EXPECT_EQ(part.Page, tabPages[i]) << part.Name;
            continue;
        }
        if (pages.empty() || pages.back() != part.Page)
            pages.push_back(part.Page);
    }
    EXPECT_EQ(pages, (std::vector<TAnalysisPage>{TAnalysisPage::Residuals, TAnalysisPage::Valleys,
                                                  TAnalysisPage::OrbitAndMass, TAnalysisPage::Research,
                                                  TAnalysisPage::HandIn, TAnalysisPage::ClassTable}));
}

// A part's place in the program's area: its own offset plus its parents'.
struct TArea {
    int Left, Top, Width, Height;
};

TArea AreaOf(const TLayoutEntry& entry)
{
    TArea area{entry.Left, entry.Top, entry.Width, entry.Height};
    for (const char* parent = entry.Parent; parent != nullptr && *parent != '\0';) {
        const TLayoutEntry* up = FindControl(parent);
        if (up == nullptr || up->Kind == TControlKind::Form)
            break;
        area.Left += up->Left;
        area.Top += up->Top;
        parent = up->Parent;
    }
    return area;
}

struct TScreenCase {
    const char* Name;
    int Width, Height;
    TAnalysisPlace Place;
};

class AnalysisPlacementTest : public testing::TestWithParam<TScreenCase> {};

// Beside the program where 1024 + 8 + 740 columns and 704 rows fit; else over the diagram, where
// it hides none of the five scroll bars nor their readouts.
TEST_P(AnalysisPlacementTest, PutsTheViewBesideOrOverTheDiagramLeavingTheScrollBarsInSight)
{
    const TScreenCase& screen = GetParam();
    const TAnalysisPlacement placement = ChooseAnalysisPlacement(screen.Width, screen.Height);
    const TAnalysisLayout view = AnalysisLayout(placement.Arrangement);
    ASSERT_EQ(placement.Place, screen.Place);
    EXPECT_LE(placement.ExtentWidth, std::max(screen.Width, LayoutWidth));
    EXPECT_LE(placement.ExtentHeight, std::max(screen.Height, LayoutHeight));
    if (placement.Place == TAnalysisPlace::Beside) {
        EXPECT_EQ(placement.Left, 1032);
        EXPECT_EQ(placement.Top, 0);
        EXPECT_EQ(placement.ExtentWidth, 1772);
        return;
    }
    const TArea diagram = AreaOf(*FindControl("Image1"));
    EXPECT_EQ(placement.Left, diagram.Left);
    EXPECT_EQ(placement.Top, diagram.Top);
    EXPECT_EQ(view.Width, diagram.Width);
    EXPECT_EQ(view.Height, diagram.Height);
    std::vector<const char*> inSight;
    for (const TScrollBarControl& bar : ScrollBarControls())
        inSight.push_back(bar.Control);
    for (const TTextField& readout : ReadoutFields())
        inSight.push_back(readout.Key);
    ASSERT_EQ(inSight.size(), 13u);
    for (const char* name : inSight) {
        const TArea area = AreaOf(*FindControl(name));
        const bool apart = area.Left >= placement.Left + view.Width || area.Top >= placement.Top + view.Height ||
                           area.Left + area.Width <= placement.Left || area.Top + area.Height <= placement.Top;
        EXPECT_TRUE(apart) << name << " lies under the view";
    }
}

INSTANTIATE_TEST_SUITE_P(
    SchoolScreens, AnalysisPlacementTest,
    testing::Values(TScreenCase{"FullHd", 1920, 1080, TAnalysisPlace::Beside},
                    TScreenCase{"JustWideEnough", 1772, 704, TAnalysisPlace::Beside},
                    TScreenCase{"OneColumnShort", 1771, 1080, TAnalysisPlace::OverDiagram},
                    TScreenCase{"OneRowShort", 1920, 703, TAnalysisPlace::OverDiagram},
                    TScreenCase{"Laptop1366x768", 1366, 768, TAnalysisPlace::OverDiagram},
                    TScreenCase{"Laptop1280x800", 1280, 800, TAnalysisPlace::OverDiagram},
                    TScreenCase{"Tablet1024x768", 1024, 768, TAnalysisPlace::OverDiagram}),
    [](const testing::TestParamInfo<TScreenCase>& screen) { return std::string(screen.param.Name); });

} // namespace
