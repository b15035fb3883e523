#pragma once
// The window's layout as data: every control with its place and size in pixels (relative to its
// parent), caption, font, colours, the German name and description a screen reader announces,
// and whether it starts visible and enabled. The desktop window and the web page both build
// their controls from this table, so the two cannot drift apart. Pure C++.

#include "planet_id.h"
#include "raster.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace rvfit {

enum class TControlKind {
    Form,        // the window's client area
    GroupBox,    // a frame with a caption in the rounded face (Comfortaa bold italic)
    Panel,       // a raised area without caption
    Image,       // shows a raster or picture pixel for pixel
    Label,
    ScrollBar,   // horizontal; range and steps from its parameter (handlers.h: ScrollBarControls)
    Edit,        // a read-only readout with a one-pixel black border
    Button,
    WrapButton,  // a button whose caption breaks between words
    RadioButton, // all radio buttons form one group
    StringGrid,  // the measurement table (the last kind)
};

// Each kind's name, as the page's layout JSON gives it, at the kind's own index.
struct TControlKindName {
    TControlKind Kind;
    const char* Name;
};
inline constexpr std::array<TControlKindName, 11> ControlKindNames = {{
    {TControlKind::Form, "Form"},
    {TControlKind::GroupBox, "GroupBox"},
    {TControlKind::Panel, "Panel"},
    {TControlKind::Image, "Image"},
    {TControlKind::Label, "Label"},
    {TControlKind::ScrollBar, "ScrollBar"},
    {TControlKind::Edit, "Edit"},
    {TControlKind::Button, "Button"},
    {TControlKind::WrapButton, "WrapButton"},
    {TControlKind::RadioButton, "RadioButton"},
    {TControlKind::StringGrid, "StringGrid"},
}};
static_assert(
    [] {
        for (std::size_t index = 0; index < ControlKindNames.size(); ++index)
            if (static_cast<std::size_t>(ControlKindNames[index].Kind) != index)
                return false;
        return ControlKindNames.back().Kind == TControlKind::StringGrid;
    }(),
    "ControlKindNames lists every kind in the enum's order");
inline const char* ControlKindName(TControlKind kind) { return ControlKindNames[static_cast<std::size_t>(kind)].Name; }

// A colour with alpha 0: the control paints no background of its own.
inline constexpr TColor clTransparent = 0x00000000;

// Colours of the layout.
inline constexpr TColor clWindowGrey = 0xff595959; // the window's background
inline constexpr TColor clBoxGrey = 0xff414141;    // group boxes, data panel, introduction page
inline constexpr TColor clLightCyan = 0xff97ffff;  // group-box captions
inline constexpr TColor clButtonFace = 0xfff0f0f0;
inline constexpr TColor clSilver = 0xffc0c0c0;
inline constexpr TColor clNavy = 0xff000080;

struct TLayoutEntry {
    const char* Name;
    TControlKind Kind;
    const char* Parent; // "" for the window itself
    int Left, Top, Width, Height;
    const char* Caption; // UTF-8
    int FontSize;        // character height in pixels at 96 dpi: Font8pt ... Font12pt
    bool Bold;
    TColor TextColour;
    TColor Background; // clTransparent: the parent shows through
    const char* AccessibleName; // "" where the behaviour sets it (the mass bar and readout)
    const char* Description;
    bool Visible;
    bool Enabled;
};

// Every field of an entry by the key the page reads it by, in one place: `visit(key, value)` for
// each, the kind by its name.
template <class TVisit> void VisitLayoutFields(const TLayoutEntry& entry, TVisit&& visit);

// Every control in creation order, which is stacking order: a later sibling lies above an
// earlier one, and a parent comes before its children. The first entry is the window (Form1).
std::span<const TLayoutEntry> FormLayout();

// The control named `name`; nullptr for an unknown name.
const TLayoutEntry* FindControl(std::string_view name);

// The order in which Tab moves through the controls (names from FormLayout).
std::span<const char* const> TabOrder();

// The radio buttons in the order of TPlanetId (pidNone first): the one place that pairs them.
std::span<const char* const> PlanetRadioButtons();
// The planet the radio button `control` checks; pidNone for "keine Daten" and for a control that
// is no planet's radio button.
TPlanetId PlanetOfRadioButton(std::string_view control);

// The page that lies over the whole window (the introduction): while it shows, it holds the
// keyboard focus, which its one button takes whenever the page opens.
struct TFocusPage {
    const char* Page;
    const char* Control;
};
inline constexpr TFocusPage FocusPage = {"Panel3", "Button12"};

// The star card of picture number 2..14 (not 7): the control's name, or nullptr.
const char* StarCardControl(int pictureNumber);

// Messages a view shows besides the controls, by key: the ended program, and a refused clipboard
// with the download offered instead (which the picture's copy request carries). German, like
// every text of the window.
struct TViewMessage {
    const char* Key;
    const char* Text;
};
std::span<const TViewMessage> ViewMessages();

// The measurement table's column widths (column 0 numbers the rows) and its row height.
inline constexpr std::array<int, 4> GridColumnWidths = {40, 89, 184, 105};
inline constexpr int GridRowHeight = 24;

// The client area that the controls reach.
inline constexpr int LayoutWidth = 1024;
inline constexpr int LayoutHeight = 704;

template <class TVisit> void VisitLayoutFields(const TLayoutEntry& entry, TVisit&& visit)
{
    visit("name", entry.Name);
    visit("kind", ControlKindName(entry.Kind));
    visit("parent", entry.Parent);
    visit("left", entry.Left);
    visit("top", entry.Top);
    visit("width", entry.Width);
    visit("height", entry.Height);
    visit("caption", entry.Caption);
    visit("fontSize", entry.FontSize);
    visit("bold", entry.Bold);
    visit("textColour", entry.TextColour);
    visit("background", entry.Background);
    visit("accessibleName", entry.AccessibleName);
    visit("description", entry.Description);
    visit("visible", entry.Visible);
    visit("enabled", entry.Enabled);
}

} // namespace rvfit
