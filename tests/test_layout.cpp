// The layout table that both views build from: its names must resolve, parents must come before
// their children (creation order is stacking order), and the lists that point into it (tab
// order, planet radio buttons, star cards) must name controls of the right kind. The slider
// value texts that a screen reader announces on the page are checked here as well.

#include "form_core.h"
#include "handlers.h"
#include "layout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

using namespace rvfit;

namespace {

bool TakesFocus(TControlKind kind)
{
    switch (kind) {
    case TControlKind::ScrollBar:
    case TControlKind::Edit:
    case TControlKind::Button:
    case TControlKind::WrapButton:
    case TControlKind::RadioButton:
    case TControlKind::StringGrid: return true;
    default: return false;
    }
}

TEST(Layout, NamesAreUniqueAndParentsComeFirst)
{
    const auto layout = FormLayout();
    ASSERT_FALSE(layout.empty());
    EXPECT_EQ(layout.front().Kind, TControlKind::Form);
    std::set<std::string_view> created;
    for (const TLayoutEntry& entry : layout) {
        EXPECT_TRUE(created.insert(entry.Name).second) << "twice: " << entry.Name;
        if (&entry != &layout.front()) {
            EXPECT_TRUE(*entry.Parent == '\0' || created.contains(entry.Parent))
                << entry.Name << " comes before its parent " << entry.Parent;
        }
        EXPECT_GT(entry.Width, 0) << entry.Name;
        EXPECT_GT(entry.Height, 0) << entry.Name;
        EXPECT_EQ(FindControl(entry.Name), &entry);
    }
    EXPECT_EQ(FindControl("NoSuchControl"), nullptr);
}

TEST(Layout, TabOrderReachesEveryControlThatTakesFocusOnce)
{
    std::set<std::string_view> inOrder;
    for (const char* name : TabOrder()) {
        const TLayoutEntry* entry = FindControl(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_TRUE(TakesFocus(entry->Kind)) << name;
        EXPECT_TRUE(inOrder.insert(name).second) << "twice: " << name;
    }
    for (const TLayoutEntry& entry : FormLayout())
        if (TakesFocus(entry.Kind)) {
            EXPECT_TRUE(inOrder.contains(entry.Name)) << "no tab stop: " << entry.Name;
        }
}

TEST(Layout, PlanetRadioButtonsAndStarCardsNameTheirControls)
{
    std::set<std::string_view> radios;
    for (const char* name : PlanetRadioButtons()) {
        ASSERT_NE(FindControl(name), nullptr) << name;
        EXPECT_EQ(FindControl(name)->Kind, TControlKind::RadioButton) << name;
        radios.insert(name);
    }
    EXPECT_EQ(radios.size(), static_cast<std::size_t>(PlanetIdCount));
    EXPECT_STREQ(PlanetRadioButtons()[pidNone], "RadioButton5");

    for (int number = -1; number <= 15; ++number) {
        const char* card = StarCardControl(number);
        if (number < 2 || number > 14 || number == 7) {
            EXPECT_EQ(card, nullptr) << number;
            continue;
        }
        ASSERT_NE(card, nullptr) << number;
        EXPECT_EQ(std::string(card), "Image" + std::to_string(number));
        EXPECT_STREQ(FindControl(card)->Parent, "Panel1");
    }
}

struct SliderTextCase {
    const char* Name;
    const char* Bar;
    bool EarthMass;
    const char* Expected;
};

class SliderValueTexts : public testing::TestWithParam<SliderTextCase> {};

TEST_P(SliderValueTexts, CarryTheReadoutWithItsUnit)
{
    const SliderTextCase& c = GetParam();
    TFormState state;
    state.Positions.Offset = -139430;
    state.Edit1 = "0,120";
    state.Edit2 = "12,5";
    state.Edit3 = "3,546";
    state.Edit4 = "2,120";
    state.Checked = c.EarthMass ? pidGliese581c : pidKepler5b; // the unit is the planet's
    state.Label4Colour = c.EarthMass ? clCaptionYellow : clCaptionWhite;
    EXPECT_EQ(SliderValueText(state, *FindScrollBar(c.Bar)), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Layout, SliderValueTexts,
                         testing::Values(SliderTextCase{"Eccentricity", "ScrollBar1", false, "0,120"},
                                         SliderTextCase{"Angle", "ScrollBar2", false, "12,5 Grad"},
                                         SliderTextCase{"Period", "ScrollBar3", false, "3,546 Tage"},
                                         SliderTextCase{"JupiterMass", "ScrollBar4", false, "2,120 Jupitermassen"},
                                         SliderTextCase{"EarthMass", "ScrollBar4", true, "2,120 Erdmassen"},
                                         SliderTextCase{"Offset", "ScrollBar5", false, "Stellung -139430"}),
                         [](const testing::TestParamInfo<SliderTextCase>& param) { return param.param.Name; });

TEST(Layout, SliderValueTextFallsBackToThePositionBeforeTheFirstRecompute)
{
    TFormCore core;
    EXPECT_EQ(SliderValueText(core.State(), *FindScrollBar("ScrollBar3")), "4000");
    core.FormCreate();
    core.Button12Click();
    EXPECT_EQ(SliderValueText(core.State(), *FindScrollBar("ScrollBar3")), "4,000 Tage");
}

} // namespace
