// The analysis view's behaviour without a window: following the main window's core (its curve
// after a recompute, an own one after a selection), the valleys in slices and their clicks, the
// shared time cursor and its animation, and the time cursor on the diagram.

#include "analysis_core.h"
#include "kepler.h"
#include "form_core.h"
#include "number_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

using namespace rvfit;

namespace {

class AnalysisCoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        Form = std::make_unique<TFormCore>(",");
        Form->FormCreate();
        Form->Button12Click();
        Analysis = std::make_unique<TAnalysisCore>(",");
    }

    // Kepler-5 b with the suggested fit, as a pupil gets there.
    void FitKepler()
    {
        Form->RadioButton1Click();
        Form->Button7Click();
        Analysis->Follow(*Form);
    }

    static double FreshFitSum(TPlanetId planet, const TScrollBarPositions& positions)
    {
        auto model = std::make_unique<TOrbitModel>(",");
        TCatalogue catalogue;
        catalogue.SelectPlanet(planet, model->OrbitState);
        model->Recompute(positions, planet, catalogue.ValidMeasurements());
        return model->FitSum;
    }

    std::unique_ptr<TFormCore> Form;
    std::unique_ptr<TAnalysisCore> Analysis;
};

TEST_F(AnalysisCoreTest, ResidualsFollowTheWindowsRecomputeAndAddUpToItsScore)
{
    FitKepler();
    EXPECT_EQ(Analysis->ResidualTable().Count, 8);
    EXPECT_EQ(Analysis->ResidualTable().ChiSquare, Form->Model().FitSum);
    EXPECT_EQ(FormatFixed(Analysis->ResidualTable().ChiSquare, 6, 2, ","), Form->State().Edit7);
    EXPECT_NE(Analysis->LargestSharesText().find("Messwerte Nr. 2, 5 und 1"), std::string::npos) << Analysis->LargestSharesText();
    EXPECT_NE(Analysis->MassText().find("Transit"), std::string::npos) << Analysis->MassText();

    Form->ScrollBar4Change(2500);
    Analysis->Follow(*Form);
    EXPECT_EQ(Analysis->ResidualTable().ChiSquare, Form->Model().FitSum) << "follows every change";
}

// After a selection the window shows no curve until the next change; the analysis shows the
// new planet at once, from its own curve at the same positions.
TEST_F(AnalysisCoreTest, ASelectionIsFollowedAtOnceWithAnOwnCurve)
{
    FitKepler();
    Form->RadioButton11Click();
    Analysis->Follow(*Form);
    EXPECT_EQ(Analysis->ResidualTable().Count, PlanetCatalogue(pidGliese581c).MeasurementCount);
    EXPECT_EQ(Analysis->ResidualTable().ChiSquare, FreshFitSum(pidGliese581c, Form->State().Positions));
    EXPECT_NE(Analysis->MassText().find("Wahrscheinlichkeit"), std::string::npos) << Analysis->MassText();
}

TEST_F(AnalysisCoreTest, ValleysWaitForRestRunInSlicesAndMapClicks)
{
    FitKepler();
    EXPECT_TRUE(Analysis->ValleysPending());
    EXPECT_FALSE(Analysis->ValleyClick(TParameter::Period, 100)) << "no valley before its points";
    EXPECT_NE(Analysis->ValleySentence().find("sobald"), std::string::npos);
    ASSERT_TRUE(Analysis->StepValleys(1)) << "one point is a slice, more remain";
    while (Analysis->StepValleys(8)) {
    }
    EXPECT_FALSE(Analysis->ValleysPending());
    EXPECT_NE(Analysis->ValleySentence().find("\nUmlaufzeit in Tagen: rot "), std::string::npos) << Analysis->ValleySentence();

    const auto floor = Analysis->ValleyFloor(TParameter::Mass);
    ASSERT_TRUE(floor);
    // The floor lies on no worse fit of the exact model than the current position, by a fresh sum.
    TScrollBarPositions at = Form->State().Positions;
    at.Mass = *floor;
    const TKeplerSystem system = KeplerSystem(pidKepler5b);
    const auto data = Form->Catalogue().ValidMeasurements();
    EXPECT_LE(ExactChiSquare(system, PositionVector(at), data),
              ExactChiSquare(system, PositionVector(Form->State().Positions), data) + 1e-9);
    const auto clicked = Analysis->ValleyClick(TParameter::Mass, 0);
    ASSERT_TRUE(clicked);
    EXPECT_GE(*clicked, MassRange.Min);
    EXPECT_LT(*clicked, Form->State().Positions.Mass) << "the left edge means a smaller mass";

    Form->ScrollBar4Change(*floor);
    Analysis->Follow(*Form);
    EXPECT_TRUE(Analysis->ValleysPending()) << "a move cancels the valleys";
    EXPECT_FALSE(Analysis->ValleyClick(TParameter::Mass, 0));
}

TEST_F(AnalysisCoreTest, CursorIsClampedSweepsWhilePlayingAndReadsTheCurve)
{
    FitKepler();
    Analysis->SetCursorColumn(5);
    EXPECT_EQ(Analysis->CursorColumn(), PlotLeft);
    Analysis->SetCursorColumn(9999);
    EXPECT_EQ(Analysis->CursorColumn(), DiagramWidth - 1);
    EXPECT_FALSE(Analysis->Sweep(1000));
    EXPECT_EQ(Analysis->CursorColumn(), DiagramWidth - 1) << "no sweep before Abspielen";

    Analysis->PlayButtonClick();
    EXPECT_EQ(Analysis->PlayCaption(), "Anhalten");
    EXPECT_FALSE(Analysis->Sweep(2000)) << "the first step starts the sweep's clock";
    EXPECT_TRUE(Analysis->Sweep(2012)); // 1.08 columns
    EXPECT_EQ(Analysis->CursorColumn(), PlotLeft) << "the sweep starts again at the axis";
    Analysis->SetCursorColumn(300);
    EXPECT_FALSE(Analysis->Sweep(2100)) << "a move restarts the sweep where the cursor stands";
    EXPECT_TRUE(Analysis->Sweep(2200));
    EXPECT_EQ(Analysis->CursorColumn(), 300 + 9);
    Analysis->PlayButtonClick();
    EXPECT_EQ(Analysis->PlayCaption(), "Abspielen");
    EXPECT_FALSE(Analysis->Sweep(3000));

    for (int column : {100, 333, 600}) {
        Analysis->SetCursorColumn(column);
        const TOrbitCursor& c = Analysis->CursorReading();
        EXPECT_NEAR(static_cast<double>(c.RadialVelocity), static_cast<double>(c.CurveVelocity),
                    0.5 / static_cast<double>(VerticalScale(pidKepler5b)))
            << "the star's velocity at the cursor is the curve's value, column " << column;
    }
}

TEST_F(AnalysisCoreTest, WithoutDataThereAreNoValleysAndTheFileNamesThePlanet)
{
    Analysis->Follow(*Form);
    EXPECT_FALSE(Analysis->ValleysPending());
    EXPECT_EQ(Analysis->ResidualTable().Count, 0);
    EXPECT_NE(Analysis->ValleySentence().find("Ohne Messwerte"), std::string::npos);
    FitKepler();
    EXPECT_EQ(Analysis->FileStem(), "rvfit-kepler5b");
    const std::vector<std::uint8_t> csv = Analysis->Csv();
    ASSERT_GE(csv.size(), 3u);
    EXPECT_EQ(csv[0], 0xef) << "UTF-8 with byte-order mark";
}

TEST(FormCoreAnalysis, TheTimeCursorShowsOnTheDiagramOnlyWhileTheViewIsOpen)
{
    auto form = std::make_unique<TFormCore>(",");
    form->FormCreate();
    form->Button12Click();
    const auto greenInColumn = [&form](int column) {
        int count = 0;
        for (int y = 0; y < DiagramHeight; ++y)
            count += form->DiagramOnView().Pixel(column, y) == clCursorGreen;
        return count;
    };
    form->SetTimeCursor(300);
    EXPECT_EQ(greenInColumn(300), 0) << "closed: no cursor";
    form->Button15Click();
    EXPECT_TRUE(form->State().AnalysisVisible);
    form->SetTimeCursor(300);
    EXPECT_GT(greenInColumn(300), 400);
    form->Button15Click();
    EXPECT_FALSE(form->State().AnalysisVisible);
    EXPECT_EQ(greenInColumn(300), 0) << "closing takes the cursor away";
}

} // namespace

// The reading under the valleys, for every choice at its suggested fit and at the scroll bars'
// start: at most nine lines that a box of the view holds, and each parameter once, with its unit
// and both ranges ("rot" held, "grün" refitted, a scaled refitted range in parentheses).
namespace {

// A number as the reading writes it: "-?[0-9]+(,[0-9]+)?", with a degree sign where it has one.
bool IsReadingNumber(std::string_view text)
{
    constexpr std::string_view Degree = "°";
    if (text.size() >= Degree.size() && text.substr(text.size() - Degree.size()) == Degree)
        text.remove_suffix(Degree.size());
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    const auto digits = [](std::string_view part) {
        return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const auto comma = text.find(',');
    return comma == std::string_view::npos ? digits(text)
                                           : digits(text.substr(0, comma)) && digits(text.substr(comma + 1));
}

// One range: "a bis b", "ab a", "bis b", or the words for a bound beyond the scroll bar.
bool IsReadingBounds(std::string_view text)
{
    for (const std::string_view phrase : {"ganzer Regler", "jeder Winkel", "über einen halben Kreis"})
        if (text == phrase)
            return true;
    for (const std::string_view lead : {"ab ", "bis "})
        if (text.substr(0, lead.size()) == lead && IsReadingNumber(text.substr(lead.size())))
            return true;
    const auto to = text.find(" bis ");
    return to != std::string_view::npos && IsReadingNumber(text.substr(0, to)) &&
           IsReadingNumber(text.substr(to + 5));
}

// "<name>: rot <range>; grün <range>" with an optional " (<range>)", the scaled refitted range.
bool IsRangeLine(std::string_view line, std::string_view name)
{
    const std::string head = std::string(name) + ": rot ";
    constexpr std::string_view Green = "; grün ";
    if (line.substr(0, head.size()) != head)
        return false;
    line.remove_prefix(head.size());
    const auto green = line.find(Green);
    if (green == std::string_view::npos || !IsReadingBounds(line.substr(0, green)))
        return false;
    line.remove_prefix(green + Green.size());
    const auto scaled = line.find(" (");
    if (scaled == std::string_view::npos)
        return IsReadingBounds(line);
    return line.back() == ')' && IsReadingBounds(line.substr(0, scaled)) &&
           IsReadingBounds(line.substr(scaled + 2, line.size() - scaled - 3));
}

class ValleyReadingTest : public testing::TestWithParam<std::tuple<TPlanetId, bool>> {};

std::size_t CodePoints(const std::string& text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

} // namespace

TEST_P(ValleyReadingTest, FitsItsBoxAndNamesEachParameterOnceWithBothRanges)
{
    const auto [planet, suggested] = GetParam();
    auto form = std::make_unique<TFormCore>(",");
    form->FormCreate();
    TScrollBarPositions positions = form->State().Positions;
    if (suggested && planet != pidNone)
        positions = FitSuggestions(planet).Positions();
    auto model = std::make_unique<TOrbitModel>(",");
    TCatalogue catalogue;
    catalogue.SelectPlanet(planet, model->OrbitState);
    const TReadouts readouts = model->Recompute(positions, planet, catalogue.ValidMeasurements());
    auto scan = std::make_unique<TValleyScan>();
    scan->Start(positions, planet, catalogue.ValidMeasurements());
    while (scan->Step(64)) {
    }
    const std::string text = planet == pidNone ? TAnalysisCore(",").ValleySentence()
                                               : ValleyReadingSentence(*scan, readouts.FitSum, ",");
    std::vector<std::string> lines;
    for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
        end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    }
    EXPECT_LE(lines.size(), 9u) << text;
    for (const std::string& line : lines)
        EXPECT_LE(CodePoints(line), 110u) << line;
    if (planet == pidNone)
        return;

    const std::string mass = IsEarthLike(planet) ? "Mindestmasse m·sin i in Erdmassen" : "Masse in Jupitermassen";
    for (const std::string& name : {std::string("Umlaufzeit in Tagen"), mass, std::string("Exzentrizität"),
                                    std::string("Periastronwinkel"), std::string("Zeitlicher Offset in Tagen")}) {
        const auto named = std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.rfind(name + ": ", 0) == 0;
        });
        EXPECT_EQ(named, 1) << name << "\n" << text;
        const auto matching = std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return IsRangeLine(line, name);
        });
        EXPECT_EQ(matching, 1) << name << "\n" << text;
    }
    const std::string shown = readouts.FitSum.substr(readouts.FitSum.find_first_not_of(' '));
    EXPECT_NE(lines[0].find("(Hauptfenster: " + shown + ")"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1].rfind("N = " + std::to_string(scan->MeasurementCount()) + " Messwerte, ", 0), 0u) << lines[1];
    const double reduced = scan->BestChiSquare() / (scan->MeasurementCount() - ParameterCount);
    EXPECT_EQ(text.find("Fehlerbalken sind zu klein") != std::string::npos, reduced > 1) << text;
}

INSTANTIATE_TEST_SUITE_P(
    AllChoices, ValleyReadingTest, testing::Combine(testing::ValuesIn(AllPlanetIds), testing::Bool()),
    [](const testing::TestParamInfo<ValleyReadingTest::ParamType>& choice) {
        return std::string(PlanetIdName(std::get<0>(choice.param)).substr(3)) +
               (std::get<1>(choice.param) ? "AtSuggestion" : "AtStart");
    });
