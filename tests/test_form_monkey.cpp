// A monkey on the behaviour core: from a fixed seed, many thousands of random handler calls as a
// user's clicks would cause them (only on controls that are on view and enabled), with the
// invariants checked after each one: the readouts against a fresh model, the selection, the
// table, the screens and the curve on view.

#include "form_core.h"
#include "support/monkey_random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

using namespace rvfit;

namespace {

constexpr std::uint32_t Seed = 9020;
constexpr int ActionCount = 20000;

using TRandom = testsupport::TMonkeyRandom;

// What the core must show, as the actions so far have set it.
struct TExpectation {
    TPlanetId Selected = pidNone;
    bool Recomputed = false;
    TPlanetId RecomputedWith = pidNone;
    std::string Edit7 = "          ";
    int RowCount = 186;
    bool CurveShown = false;
};

using TPositionHandler = void (TFormCore::*)(std::int32_t);
struct TBar {
    TPositionHandler Handler;
    const TScrollBarRange& Range;
};
const std::array<TBar, 5> Bars = {{{&TFormCore::ScrollBar1Change, EccentricityRange},
                                   {&TFormCore::ScrollBar2Change, AngleRange},
                                   {&TFormCore::ScrollBar3Change, PeriodRange},
                                   {&TFormCore::ScrollBar4Change, MassRange},
                                   {&TFormCore::ScrollBar5Change, OffsetRange}}};

class CoreMonkey : public testing::Test {
protected:
    void SetUp() override
    {
        Form = std::make_unique<TFormCore>(",");
        Form->FormCreate();
    }

    const TFormState& State() const { return Form->State(); }

    void Recomputed()
    {
        Expected.Recomputed = true;
        Expected.RecomputedWith = Expected.Selected;
        Expected.Edit7 = OracleReadouts().FitSum;
        Expected.CurveShown = true;
    }

    const TReadouts& OracleReadouts()
    {
        if (!Oracle || OraclePositions != State().Positions || OraclePlanet != Expected.RecomputedWith) {
            Oracle.emplace(",");
            TCatalogue catalogue;
            catalogue.SelectPlanet(Expected.RecomputedWith, Oracle->OrbitState);
            OracleResult = Oracle->Recompute(State().Positions, Expected.RecomputedWith, catalogue.ValidMeasurements());
            OraclePositions = State().Positions;
            OraclePlanet = Expected.RecomputedWith;
        }
        return OracleResult;
    }

    void PositionsMoved(const TScrollBarPositions& before)
    {
        if (State().Positions != before)
            Recomputed();
    }

    std::string MoveBar(TRandom& random)
    {
        const std::size_t index = random.Below(Bars.size());
        const TBar& bar = Bars[index];
        const int choice = static_cast<int>(random.Below(4));
        const std::int32_t to = choice == 0 ? bar.Range.Min : choice == 1 ? bar.Range.Max
                                                                          : random.Between(bar.Range.Min, bar.Range.Max);
        const TScrollBarPositions before = State().Positions;
        ((*Form).*bar.Handler)(to);
        PositionsMoved(before);
        return "ScrollBar" + std::to_string(index + 1) + " -> " + std::to_string(to);
    }

    std::string Select(TRandom& random)
    {
        const TPlanetId planet = AllPlanetIds[random.Below(AllPlanetIds.size())];
        // A radio button that is checked already fires no click.
        if (planet == State().Checked)
            return "same planet";
        Form->CheckPlanet(planet);
        Expected.Selected = planet;
        Expected.CurveShown = false;
        if (planet == pidNone)
            Expected.Edit7 = "          ";
        else
            Expected.RowCount = PlanetCatalogue(planet).MeasurementCount + 1;
        return std::string(PlanetIdName(planet));
    }

    std::string Press(TRandom& random)
    {
        const TScrollBarPositions before = State().Positions;
        const TRaster panel(DiagramWidth, DiagramHeight, clBlack);
        switch (random.Below(13)) {
        case 0: Form->Button1Click(); Expected.CurveShown = false; return "Button1";
        case 1: Form->Button3Click(random.Below(2) == 0 ? &panel : nullptr); return "Button3";
        case 2: Form->Button4Click(panel, random.Between(-100, 900), random.Between(-100, 700)); return "Button4";
        case 3: Form->Button5Click(); return "Button5";
        case 4:
            if (!State().Button6Visible || !State().Button6Enabled)
                return "Button6 unusable";
            Form->Button6Click();
            Expected.RowCount = PlanetCatalogue(Expected.Selected).MeasurementCount + 1;
            return "Button6";
        case 5:
            if (!State().Button7Enabled)
                return "Button7 unusable";
            Form->Button7Click();
            PositionsMoved(before);
            return "Button7";
        case 6:
            if (!State().Panel1Visible)
                return "Button8 unusable";
            Form->Button8Click(); Recomputed(); return "Button8";
        case 7: Form->Button9Click(); Recomputed(); return "Button9";
        case 8:
            if (!State().Button10Visible)
                return "Button10 unusable";
            Form->Button10Click(); Recomputed(); return "Button10";
        case 9: Form->Button11Click(); Recomputed(); return "Button11";
        case 10:
            if (!State().Panel3Visible)
                return "Button12 unusable";
            Form->Button12Click(); Recomputed(); return "Button12";
        case 11:
            if (!State().Panel2Visible)
                return "Button13 unusable";
            Form->Button13Click(); return "Button13";
        default: Form->Button14Click(); return "Button14";
        }
    }

    std::string Act(TRandom& random)
    {
        const std::size_t category = random.Below(100);
        if (category < 50)
            return MoveBar(random);
        if (category < 70)
            return Select(random);
        return Press(random);
    }

    std::string Broken()
    {
        std::ostringstream broken;
        const TFormState& s = State();
        if (s.Button6Visible == s.Button10Visible)
            broken << "\"Daten \" and \"Diagramm\" both " << (s.Button6Visible ? "shown" : "hidden");
        else if (s.Checked != Expected.Selected)
            broken << "selected " << PlanetIdName(s.Checked);
        else if (Form->Catalogue().MeasurementCount != PlanetCatalogue(Expected.Selected).MeasurementCount)
            broken << "MeasurementCount " << Form->Catalogue().MeasurementCount;
        else if (Form->Table().RowCount() != Expected.RowCount)
            broken << "RowCount " << Form->Table().RowCount() << ", expected " << Expected.RowCount;
        else if (s.CurveOnView != Expected.CurveShown)
            broken << "curve " << (s.CurveOnView ? "shown" : "hidden");
        else if (s.Edit7 != Expected.Edit7)
            broken << "Edit7 \"" << s.Edit7 << "\", expected \"" << Expected.Edit7 << '"';
        else if (Expected.Recomputed) {
            const TReadouts& r = OracleReadouts();
            const std::array<std::pair<const std::string*, const std::string*>, 6> edits = {{
                {&s.Edit1, &r.Parameters.Eccentricity}, {&s.Edit2, &r.Parameters.Angle}, {&s.Edit3, &r.Parameters.Period},
                {&s.Edit4, &r.Parameters.Mass}, {&s.Edit5, &r.Curve.Amplitude},     {&s.Edit6, &r.Curve.SemiMajorAxis},
            }};
            for (std::size_t i = 0; i < edits.size(); ++i)
                if (*edits[i].first != *edits[i].second) {
                    broken << "Edit" << i + 1 << " \"" << *edits[i].first << "\", expected \"" << *edits[i].second << '"';
                    break;
                }
        }
        return broken.str();
    }

    std::unique_ptr<TFormCore> Form;
    TExpectation Expected;
    std::optional<TOrbitModel> Oracle;
    TScrollBarPositions OraclePositions;
    TPlanetId OraclePlanet = pidNone;
    TReadouts OracleResult;
};

TEST_F(CoreMonkey, EveryActionKeepsTheInvariants)
{
    TRandom random(Seed);
    for (int action = 1; action <= ActionCount; ++action) {
        const std::string what = Act(random);
        const std::string broken = Broken();
        ASSERT_TRUE(broken.empty()) << "action " << action << " (" << what << "): " << broken;
    }
    Form->Button2Click();
    EXPECT_TRUE(State().Ended);
}

} // namespace
