// The main window's four screens (the introduction, the diagram with a curve, the data panel with
// the star's card, a transit planet's information card) as the core gives them to the views: every
// field the window shows, the table's cells, and the rasters' PNG bytes. The same test runs in the
// desktop build and under Node, against one fixture file, so both editions are byte-identical to
// it and to each other; a change to the core that alters a screen fails here first.
//
// After a deliberate change to a screen, write the fixture anew from the desktop build:
//   RVFIT_WRITE_FIXTURES=1 build/tests/test_main_window_screens
// and check the new PNGs (written beside the test, under main_window_screens/) by eye.

#include "program_core.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace rvfit;

namespace {

const std::filesystem::path FixtureFile = std::filesystem::path(RVFIT_FIXTURE_DIR) / "main_window_screens.txt";

std::uint64_t Fnv1a(const std::uint8_t* bytes, std::size_t count)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (std::size_t k = 0; k < count; ++k)
        hash = (hash ^ bytes[k]) * 1099511628211ULL;
    return hash;
}

std::string Hex(std::uint64_t value)
{
    std::ostringstream out;
    out << std::hex << value;
    return out.str();
}

// One screen as lines "key=value", in a fixed order.
class TScreenDump {
public:
    void Add(const std::string& key, const std::string& value) { Lines << key << '=' << value << '\n'; }
    void Add(const std::string& key, long long value) { Add(key, std::to_string(value)); }

    void AddState(const TFormState& state)
    {
        Add("Panel1Visible", state.Panel1Visible);
        Add("Panel2Visible", state.Panel2Visible);
        Add("Panel3Visible", state.Panel3Visible);
        const TScrollBarPositions& p = state.Positions;
        Add("Positions", std::to_string(p.Period) + ' ' + std::to_string(p.Mass) + ' ' + std::to_string(p.Eccentricity)
                             + ' ' + std::to_string(p.Angle) + ' ' + std::to_string(p.Offset));
        Add("Checked", state.Checked);
        Add("Label4", state.Label4);
        Add("Label4Colour", state.Label4Colour);
        Add("MassName", state.MassName);
        Add("Label9", state.Label9);
        const std::string* edits[] = {&state.Edit1, &state.Edit2, &state.Edit3, &state.Edit4,
                                      &state.Edit5, &state.Edit6, &state.Edit7, &state.Edit8};
        for (std::size_t k = 0; k < std::size(edits); ++k)
            Add("Edit" + std::to_string(k + 1), *edits[k]);
        Add("Button6Visible", state.Button6Visible);
        Add("Button6Enabled", state.Button6Enabled);
        Add("Button10Visible", state.Button10Visible);
        Add("Button7Enabled", state.Button7Enabled);
        std::string cards;
        for (std::size_t k = 0; k < state.StarCardVisible.size(); ++k)
            if (state.StarCardVisible[k])
                cards += 'I' + std::to_string(k);
        Add("StarCardsVisible", cards);
        Add("CurveOnView", state.CurveOnView);
        Add("AnalysisVisible", state.AnalysisVisible);
        Add("TimeCursorColumn", state.TimeCursorColumn);
        Add("Ended", state.Ended);
        Add("FocusTarget", state.FocusTarget);
        Add("FocusRequests", static_cast<long long>(state.FocusRequests));
    }

    void AddTable(const TTableState& table)
    {
        Add("TableRows", table.RowCount());
        Add("TableTopRow", table.TopRow());
        std::string cells;
        for (int row = 0; row < TTableState::MaxRows; ++row)
            for (int column = 0; column < TTableState::ColumnCount; ++column)
                cells.append(table.Cell(column, row)).push_back('\t');
        Add("TableCells", Hex(Fnv1a(reinterpret_cast<const std::uint8_t*>(cells.data()), cells.size())));
    }

    // The raster's PNG bytes by their hash; the PNG itself is kept for a look when the fixture
    // is written anew.
    void AddPicture(const std::string& name, const TRaster& raster)
    {
        const std::vector<std::uint8_t> png = EncodePng(raster);
        Add(name, std::to_string(raster.Width()) + 'x' + std::to_string(raster.Height()) + ' '
                      + Hex(Fnv1a(png.data(), png.size())));
        Pictures[name] = png;
    }

    std::string Text() const { return Lines.str(); }
    std::map<std::string, std::vector<std::uint8_t>> Pictures;

private:
    std::ostringstream Lines;
};

struct TScreen {
    const char* Name;
    // The clicks from a fresh program to the screen, then what the screen shows.
    std::function<void(TProgramCore&, TScreenDump&)> Show;
};

void ClickAll(TProgramCore& program, std::initializer_list<const char*> controls)
{
    for (const char* control : controls)
        ASSERT_TRUE(program.Click(control)) << control;
}

const std::vector<TScreen>& Screens()
{
    static const std::vector<TScreen> screens = {
        {"introduction", [](TProgramCore& program, TScreenDump& dump) {
             dump.AddState(program.State());
             dump.AddPicture("DiagramOnView", program.MainWindowCore().DiagramOnView());
         }},
        {"diagram_with_curve", [](TProgramCore& program, TScreenDump& dump) {
             // Gliese 581 c with the fit suggestion: a curve over the measurements.
             ClickAll(program, {"Button12", "RadioButton11", "Button7"});
             dump.AddState(program.State());
             dump.AddPicture("DiagramOnView", program.MainWindowCore().DiagramOnView());
             dump.AddPicture("DiagramExport", program.MainWindowCore().Button3Click());
         }},
        {"data_panel_with_card", [](TProgramCore& program, TScreenDump& dump) {
             ClickAll(program, {"Button12", "RadioButton11", "Button7", "Button6"});
             dump.AddState(program.State());
             dump.AddTable(program.MainWindowCore().Table());
         }},
        {"transit_planet_card", [](TProgramCore& program, TScreenDump& dump) {
             // Kepler-5 b, its card in the planet box, and the suggestion after "!!".
             ClickAll(program, {"Button12", "RadioButton1", "Button14", "Button7"});
             dump.AddState(program.State());
             dump.AddPicture("InformationCard", program.MainWindowCore().InformationCard());
             dump.AddPicture("DiagramOnView", program.MainWindowCore().DiagramOnView());
         }},
    };
    return screens;
}

std::string ScreenText(const TScreen& screen, TScreenDump& dump)
{
    TProgramCore program;
    program.Run(&TFormCore::FormCreate);
    screen.Show(program, dump);
    return dump.Text();
}

// The fixture file: "[screen]" headers, each followed by its lines.
std::map<std::string, std::string> ReadFixture()
{
    std::ifstream in(FixtureFile);
    std::map<std::string, std::string> screens;
    std::string line;
    std::string* current = nullptr;
    while (std::getline(in, line)) {
        if (line.size() > 2 && line.front() == '[' && line.back() == ']')
            current = &screens[line.substr(1, line.size() - 2)];
        else if (current)
            current->append(line).push_back('\n');
    }
    return screens;
}

bool WritingFixtures()
{
    const char* write = std::getenv("RVFIT_WRITE_FIXTURES");
    return write && std::string(write) == "1";
}

TEST(MainWindowScreens, AreTheFixturesByteForByte)
{
    if (WritingFixtures()) {
        std::ofstream out(FixtureFile);
        for (const TScreen& screen : Screens()) {
            TScreenDump dump;
            out << '[' << screen.Name << "]\n" << ScreenText(screen, dump);
            const std::filesystem::path dir = std::filesystem::path("main_window_screens");
            std::filesystem::create_directories(dir);
            for (const auto& [name, png] : dump.Pictures)
                EXPECT_EQ(WriteFileAtomically((dir / (std::string(screen.Name) + '-' + name + ".png")).string(), png), "");
        }
        GTEST_SKIP() << "fixture written to " << FixtureFile;
    }
    const std::map<std::string, std::string> expected = ReadFixture();
    ASSERT_EQ(expected.size(), Screens().size()) << "fixture " << FixtureFile;
    for (const TScreen& screen : Screens()) {
        TScreenDump dump;
        const auto found = expected.find(screen.Name);
        ASSERT_NE(found, expected.end()) << screen.Name;
        EXPECT_EQ(ScreenText(screen, dump), found->second) << "screen " << screen.Name;
    }
}

} // namespace
