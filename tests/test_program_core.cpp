// The program core on a fake time: the analysis follows every handler and the diagram's cursor
// with it, a change restarts the valleys' quiet time, the valleys run in slices that keep to
// their budget, the playing cursor ticks at its interval, and a closed view wants no time. Then
// the tables both views loop over: handlers, scroll bars, state fields and the analysis layout.

#include "analysis_layout.h"
#include "handlers.h"
#include "layout.h"
#include "program_core.h"
#include "state_fields.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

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
    EXPECT_EQ(Program->Step(0), StepNever);
    EXPECT_EQ(Program->State().TimeCursorColumn, -1);
}

TEST_F(ProgramCoreTest, EveryHandlerSetsTheDiagramsCursorWhereTheAnalysisHasIt)
{
    OpenOnKepler();
    EXPECT_EQ(Program->Analysis().ResidualTable().ChiSquare, Program->Form().Model().FitSum);
    EXPECT_EQ(Program->State().TimeCursorColumn, Program->Analysis().CursorColumn());
    Program->MoveCursor(200);
    EXPECT_EQ(Program->Analysis().CursorColumn(), 200);
    EXPECT_EQ(Program->State().TimeCursorColumn, 200);
    Program->ScrollBarChange(MassBar(), 2500);
    EXPECT_EQ(Program->Analysis().ResidualTable().ChiSquare, Program->Form().Model().FitSum) << "follows a change";
    EXPECT_EQ(Program->State().TimeCursorColumn, 200);
    Program->Click("Button15");
    EXPECT_EQ(Program->State().TimeCursorColumn, -1) << "closed: no cursor on the diagram";
    EXPECT_EQ(Program->Step(10'000), StepNever);
}

TEST_F(ProgramCoreTest, EachChangeRestartsTheQuietTimeBeforeTheValleys)
{
    OpenOnKepler();
    EXPECT_EQ(Program->Step(1000), ValleyQuietMilliseconds) << "the quiet time starts at the first step";
    EXPECT_EQ(Program->Step(1100), ValleyQuietMilliseconds - 100);
    Program->ScrollBarChange(MassBar(), 2500);
    EXPECT_EQ(Program->Step(1120), ValleyQuietMilliseconds) << "restarted by the change";
    const double before = SliceMilliseconds;
    EXPECT_EQ(Program->Step(1120 + ValleyQuietMilliseconds - 1), 1);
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
        const int next = Program->Step(now);
        EXPECT_LE(SliceMilliseconds - before, ValleySliceMilliseconds + 1) << "slice " << slices;
        if (Program->Analysis().ValleysPending()) {
            ASSERT_EQ(next, 0) << "the next slice as soon as the events have had their turn";
        }
        ++slices;
        ASSERT_LT(slices, 10'000);
    }
    EXPECT_GT(slices, 1) << "the work is cut into slices";
    EXPECT_EQ(Program->Step(now), StepNever) << "nothing left to do";
}

TEST_F(ProgramCoreTest, ThePlayingCursorTicksAtItsIntervalOnBothPictures)
{
    OpenOnKepler();
    Program->FinishValleys();
    Program->MoveCursor(100);
    Program->PlayButtonClick();
    EXPECT_EQ(Program->Step(5000), CursorTickMilliseconds);
    EXPECT_EQ(Program->Step(5000 + 20), CursorTickMilliseconds - 20);
    EXPECT_EQ(Program->Analysis().CursorColumn(), 100) << "no tick before the interval";
    EXPECT_EQ(Program->Step(5000 + CursorTickMilliseconds), CursorTickMilliseconds);
    EXPECT_EQ(Program->Analysis().CursorColumn(), 100 + CursorColumnsPerTick);
    EXPECT_EQ(Program->State().TimeCursorColumn, 100 + CursorColumnsPerTick) << "the diagram's cursor moves along";
    Program->PlayButtonClick();
    EXPECT_EQ(Program->Step(6000), StepNever) << "Anhalten";
    EXPECT_EQ(Program->Analysis().CursorColumn(), 100 + CursorColumnsPerTick);
}

TEST_F(ProgramCoreTest, AValleyClickMovesItsScrollBarAsThePupilWould)
{
    OpenOnKepler();
    Program->FinishValleys();
    const std::int32_t before = Program->State().Positions.Mass;
    Program->ValleyClick(TParameter::Mass, 0);
    EXPECT_LT(Program->State().Positions.Mass, before) << "the left edge means a smaller mass";
    EXPECT_EQ(Program->Analysis().ResidualTable().ChiSquare, Program->Form().Model().FitSum);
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

// The view beside the window: residuals over shares on the left, orbit and mass on the right,
// the valleys in a row below; sizes worked out by hand from the pictures' sizes and the 8 px
// margins and 4 px gaps.
TEST(ProgramTables, TheAnalysisLayoutPlacesEveryPartInsideTheViewWithoutOverlap)
{
    const TAnalysisLayout layout = AnalysisLayout();
    EXPECT_EQ(layout.Width, 1128);
    EXPECT_EQ(layout.Height, 870);
    TProgramCore program;
    std::set<std::string> names;
    for (const TAnalysisEntry& part : layout.Entries) {
        EXPECT_TRUE(names.insert(part.Name).second) << part.Name;
        EXPECT_GE(part.Left, 0) << part.Name;
        EXPECT_GE(part.Top, 0) << part.Name;
        EXPECT_LE(part.Left + part.Width, layout.Width) << part.Name;
        EXPECT_LE(part.Top + part.Height, layout.Height) << part.Name;
        for (const TAnalysisEntry& other : layout.Entries) {
            if (&other == &part)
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
    EXPECT_EQ(names.size(), 14u); // nine pictures, three texts, two buttons
    const auto valley = [&layout](const char* name) {
        for (const TAnalysisEntry& part : layout.Entries)
            if (part.Name == name)
                return part;
        return TAnalysisEntry{};
    };
    EXPECT_EQ(valley("ValleyImage1").Top, 674);
    EXPECT_EQ(valley("ValleyImage5").Left, 8 + 4 * 224);
    EXPECT_EQ(valley("ValleyImage2").AccessibleName, "χ²-Tal: Masse (Jupitermassen)");
    EXPECT_EQ(valley("SaveButton").Left, 8 + 740 + 8 + 360 - 100);
}

} // namespace
