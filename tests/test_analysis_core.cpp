// The analysis view's behaviour without a window: following the main window's core (its curve
// after a recompute, an own one after a selection), the valleys in slices and their clicks, the
// shared time cursor and its animation, and the time cursor on the diagram.

#include "analysis_core.h"
#include "analysis_layout.h"
#include "raster.h"
#include "kepler.h"
#include "form_core.h"
#include "number_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <regex>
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
    EXPECT_NE(Analysis->ValleySentence().find("\nUmlaufzeit: T = "), std::string::npos) << Analysis->ValleySentence();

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
// start: no more rows than its box holds, and each parameter once with its result in school
// notation and its red range.
namespace {

// A result as the reading writes it: school notation with symbol and unit, the held period, or
// "nicht bestimmbar" with its reason; then the slider's value where it lies outside, then the red
// range ("; rot ", or ". Rot " after a sentence).
bool IsResultLine(const std::string& line, const std::string& name)
{
    const std::string n = "-?[0-9]+(,[0-9]+)?";
    const std::string uncertainty = "(± " + n + "|\\+" + n + " −" + n + ")";
    const std::string number = "(\\(" + n + " ± " + n + "\\)|" + n + " \\+" + n + " −" + n + "|< " + n + "|> " + n + ")";
    const std::string result = "((T|m|m·sin i|e) (= )?)?" + number + "(°| [A-Za-z]+)?( \\(skaliert (" + uncertainty +
                               "|< " + n + "|> " + n + "|nicht bestimmbar)\\))?(, Regler " + n + "(°)?)?";
    const std::string held = "T = " + n + " Tage \\(fest: die Messwerte sind damit gefaltet\\)";
    const std::string bounds = "(nicht bestimmbar|ab " + n + "(°)?|(0 )?bis " + n + "(°)?|" + n + "(°)? bis " + n + "(°)?)";
    const std::regex pattern(name + ": ((" + result + "|" + held + "); rot |nicht bestimmbar: [^;]*\\. Rot )" + bounds);
    return std::regex_match(line, pattern);
}

// The rows the text takes in its box: each line's width in the box's font over nine tenths of the
// box's width (a little kept for breaking at blanks), at least one.
int Rows(const std::vector<std::string>& lines, const TAnalysisEntry& box)
{
    TRaster measure(1, 1);
    measure.SetFont(box.FontSize, box.Bold);
    int rows = 0;
    for (const std::string& line : lines)
        rows += std::max(1, static_cast<int>(std::ceil(measure.TextWidth(line) / (0.9 * box.Width))));
    return rows;
}

const TAnalysisEntry& ValleyTextBox()
{
    static const TAnalysisLayout layout = AnalysisLayout();
    return *std::find_if(layout.Entries.begin(), layout.Entries.end(),
                         [](const TAnalysisEntry& part) { return part.Name == "ValleyText"; });
}

// The chi-squared distribution's upper tail, integrated here by Simpson's rule over its density.
double TailChance(double chiSquare, int degrees)
{
    const double k = degrees / 2.0;
    const auto density = [&](double x) {
        return x <= 0 ? 0.0 : std::exp((k - 1) * std::log(x) - x / 2 - k * std::log(2.0) - std::lgamma(k));
    };
    const int steps = 20000;
    const double h = chiSquare / steps;
    double sum = density(0) + density(chiSquare);
    for (int i = 1; i < steps; ++i)
        sum += density(i * h) * (i % 2 ? 4 : 2);
    return 1 - sum * h / 3;
}

class ValleyReadingTest : public testing::TestWithParam<std::tuple<TPlanetId, bool>> {};

} // namespace

TEST_P(ValleyReadingTest, FitsItsBoxAndNamesEachParameterOnceWithItsResult)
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
    const TAnalysisEntry& box = ValleyTextBox();
    EXPECT_LE(Rows(lines, box) * static_cast<int>(std::ceil(1.2 * box.FontSize)), box.Height) << text;
    if (planet == pidNone)
        return;

    const std::string mass = IsEarthLike(planet) ? "Mindestmasse" : "Masse";
    for (const std::string& name :
         {std::string("Umlaufzeit"), mass, std::string("Exzentrizität"), std::string("Periastronwinkel"),
          std::string("Zeitlicher Offset")}) {
        const auto matching = std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.rfind(name + ": ", 0) == 0;
        });
        EXPECT_EQ(matching, 1) << name << "\n" << text;
        for (const std::string& line : lines) {
            if (line.rfind(name + ": ", 0) == 0) {
                EXPECT_TRUE(IsResultLine(line, name)) << line;
            }
        }
    }
    const auto exact = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("Exakte Kepler-Bahn", 0) == 0;
    });
    ASSERT_NE(exact, lines.end()) << text;
    const std::string shown = readouts.FitSum.substr(readouts.FitSum.find_first_not_of(' '));
    EXPECT_NE(exact->find("(Hauptfenster: " + shown + ")"), std::string::npos) << *exact;
    EXPECT_EQ(exact[1].rfind("N = " + std::to_string(scan->MeasurementCount()) + " Messwerte, bei T = ", 0), 0u)
        << exact[1];
    // The sentence about the error bars where chi-squared this large has a chance below 5 % with
    // N - 4 degrees of freedom, and only while the period is set: within half its red range's
    // width of the period the data were folded with (the suggestion's).
    const TValley& period = scan->Valley(TParameter::Period);
    const bool periodOff = std::fabs(period.Current - FitSuggestions(planet).Period) >
                           (period.Conditional.Upper - period.Conditional.Lower) / 2;
    const bool unlikely = TailChance(scan->BestChiSquare(), scan->MeasurementCount() - 4) < 0.05;
    EXPECT_EQ(text.find("Die Messwerte streuen stärker als ihre Fehlerbalken") != std::string::npos,
              unlikely && !periodOff)
        << text;
    EXPECT_EQ(text.rfind("Zuerst die Umlaufzeit einstellen", 0) == 0, periodOff) << text;
}

INSTANTIATE_TEST_SUITE_P(
    AllChoices, ValleyReadingTest, testing::Combine(testing::ValuesIn(AllPlanetIds), testing::Bool()),
    [](const testing::TestParamInfo<ValleyReadingTest::ParamType>& choice) {
        return std::string(PlanetIdName(std::get<0>(choice.param)).substr(3)) +
               (std::get<1>(choice.param) ? "AtSuggestion" : "AtStart");
    });
