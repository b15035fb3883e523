#include "analysis_pictures.h"

#include "number_format.h"
#include "picture_kit.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rvfit {

namespace {

constexpr long double TwoPi = 6.283185307179586477L;
constexpr long double AstronomicalUnit = 1.49598e11L; // m, as the model's readout
constexpr int OrbitSamples = 360;

// The main view: the planet's orbit, centre of mass included.
constexpr int MainLeft = 10, MainRight = OrbitPictureSize - 11, MainTop = 20, MainBottom = 270;
// The inset with the star's orbit magnified, and the strip with the direction to Earth.
constexpr int InsetLeft = 10, InsetRight = 150, InsetTop = 282, InsetBottom = OrbitPictureSize - 6;
constexpr int ArrowX = OrbitPictureSize - 40, ArrowTop = 290, ArrowBottom = OrbitPictureSize - 14;
// Below this size (pixels) the star's orbit in the main view gets the inset, magnified by the
// largest factor 1, 2 or 5 times a power of ten that keeps it inside.
constexpr long double SmallestVisibleOrbit = 12;
constexpr long double InsetOrbitSize = InsetBottom - InsetTop - 24;

struct TBox {
    long double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
};

// Metres to pixels in a rectangle, the box centred in it, Y up.
struct TView {
    long double Scale = 1;                // pixels per metre
    long double CentreX = 0, CentreY = 0; // picture position of the origin
    int X(long double x) const { return Round(CentreX + x * Scale); }
    int Y(long double y) const { return Round(CentreY - y * Scale); }
};

TView FitView(const TBox& box, int left, int top, int right, int bottom)
{
    TView view;
    const long double width = std::max(box.MaxX - box.MinX, 1.0L);
    const long double height = std::max(box.MaxY - box.MinY, 1.0L);
    view.Scale = std::min((right - left) / width, (bottom - top) / height);
    view.CentreX = (left + right) / 2.0L - (box.MinX + box.MaxX) / 2 * view.Scale;
    view.CentreY = (top + bottom) / 2.0L + (box.MinY + box.MaxY) / 2 * view.Scale;
    return view;
}

using TOrbitSamples = std::array<TOrbitVector, OrbitSamples + 1>; // the first point again at the end
using TPosition = TOrbitVector (*)(const TOrbitState&, long double);

// A body's orbit sampled once per picture: the trigonometry is most of the picture's cost.
TOrbitSamples Samples(const TOrbitState& state, TPosition position)
{
    TOrbitSamples samples;
    for (int i = 0; i <= OrbitSamples; ++i)
        samples[static_cast<std::size_t>(i)] = position(state, TwoPi * i / OrbitSamples);
    return samples;
}

// The planet's orbit, the box around it with the centre of mass in it, and the main view that
// holds that box. The star's orbit is the planet's mirrored and shrunk by m / M: one box serves both.
struct TOrbitOutline {
    TOrbitSamples Planet;
    TBox PlanetBox;
    TView Main;
};

TOrbitOutline OutlineOf(const TOrbitState& state)
{
    TOrbitOutline outline{Samples(state, PlanetPosition), {}, {}};
    TBox& box = outline.PlanetBox;
    for (std::size_t i = 0; i < OrbitSamples; ++i) {
        const TOrbitVector& p = outline.Planet[i];
        box = {std::min(box.MinX, p.X), std::max(box.MaxX, p.X), std::min(box.MinY, p.Y), std::max(box.MaxY, p.Y)};
    }
    outline.Main = FitView(box, MainLeft + 8, MainTop + 8, MainRight - 8, MainBottom - 8);
    return outline;
}

void DrawOrbit(TRaster& picture, const TOrbitSamples& samples, const TView& view, TColor colour)
{
    picture.SetPen(colour, 1);
    picture.MoveTo(view.X(samples[0].X), view.Y(samples[0].Y));
    for (std::size_t i = 1; i < samples.size(); ++i)
        picture.LineTo(view.X(samples[i].X), view.Y(samples[i].Y));
}

void DrawCentreOfMass(TRaster& picture, const TView& view)
{
    const int x = view.X(0), y = view.Y(0);
    Line(picture, x - 4, y, x + 4, y, clBlack);
    Line(picture, x, y - 4, x, y + 4, clBlack);
}

void DrawEarthArrow(TRaster& picture)
{
    Line(picture, ArrowX, ArrowTop, ArrowX, ArrowBottom, clBlack, 2);
    for (int i = 0; i < 6; ++i)
        Line(picture, ArrowX - i, ArrowBottom - 6 + i, ArrowX + i, ArrowBottom - 6 + i, clBlack);
    LabelMiddle(picture, ArrowX - 6, (ArrowTop + ArrowBottom) / 2, "zur Erde", TAlign::Right);
}

// Below SmallestVisibleOrbit pixels in the main view the star's orbit gets the inset.
long double Magnification(const TOrbitState& state, const TOrbitOutline& outline)
{
    const TBox& box = outline.PlanetBox;
    const TOrbitSizes sizes = OrbitSizes(state);
    const long double starSize =
        std::max(box.MaxX - box.MinX, box.MaxY - box.MinY) * sizes.StarAxis / sizes.PlanetAxis * outline.Main.Scale;
    long double magnification = 1;
    if (!(starSize > 0) || starSize >= SmallestVisibleOrbit)
        return magnification;
    while (starSize * magnification * 10 <= InsetOrbitSize && magnification < 1e12L)
        magnification *= 10;
    for (long double factor : {5.0L, 2.0L})
        if (starSize * magnification * factor <= InsetOrbitSize)
            return magnification * factor;
    return magnification;
}

void DrawInset(TRaster& picture, const TOrbitState& state, const TOrbitOutline& outline, const TOrbitSamples& star,
               const TOrbitCursor& cursor, long double magnification)
{
    Frame(picture, InsetLeft, InsetTop, InsetRight, InsetBottom);
    const TBox& planet = outline.PlanetBox;
    const long double shrink = -OrbitSizes(state).StarAxis / OrbitSizes(state).PlanetAxis; // mirrored
    const TBox box = {planet.MaxX * shrink, planet.MinX * shrink, planet.MaxY * shrink, planet.MinY * shrink};
    // The main view's scale times the magnification, the star's orbit centred below the caption.
    TView view;
    view.Scale = outline.Main.Scale * magnification;
    view.CentreX = (InsetLeft + InsetRight) / 2.0L - (box.MinX + box.MaxX) / 2 * view.Scale;
    view.CentreY = (InsetTop + 16 + InsetBottom) / 2.0L + (box.MinY + box.MaxY) / 2 * view.Scale;
    DrawOrbit(picture, star, view, clBlue);
    DrawCentreOfMass(picture, view);
    Disc(picture, view.X(cursor.Star.X), view.Y(cursor.Star.Y), 3, clBlack, clStarYellow);
    Label(picture, InsetLeft + 3, InsetTop + 2, "Bahn des Sterns, " + FormatFixed(magnification, 19, 0, "") + "-fach vergrößert");
}

} // namespace

long double StarOrbitMagnification(const TOrbitState& state) { return Magnification(state, OutlineOf(state)); }

void DrawOrbitPicture(TRaster& picture, const TOrbitState& state, const TOrbitCursor& cursor,
                      std::string_view separator)
{
    Clear(picture);
    Label(picture, 2, 1, "Blick von oben (Bahnen maßstabsgetreu, Stern und Planet nicht)");
    if (!(state.SemiMajorAxis > 0))
        return;
    const TOrbitOutline outline = OutlineOf(state);
    const TOrbitSamples star = Samples(state, StarPosition);
    const TView& view = outline.Main;
    Frame(picture, MainLeft, MainTop, MainRight, MainBottom);
    DrawOrbit(picture, outline.Planet, view, clBlack);
    DrawOrbit(picture, star, view, clBlue);
    DrawCentreOfMass(picture, view);
    Disc(picture, view.X(cursor.Star.X), view.Y(cursor.Star.Y), 5, clBlack, clStarYellow);
    Disc(picture, view.X(cursor.Planet.X), view.Y(cursor.Planet.Y), 4, clCurveRed, clCurveRed);
    Label(picture, view.X(cursor.Planet.X) + 7, view.Y(cursor.Planet.Y) - 6, "Planet", TAlign::Left, clCurveRed);
    Label(picture, MainLeft + 3, MainBottom - 14,
          "a = " + FormatFixed(OrbitSizes(state).SemiMajorAxis / AstronomicalUnit, 6, 4, separator) + " AE");
    const long double magnification = Magnification(state, outline);
    if (magnification > 1)
        DrawInset(picture, state, outline, star, cursor, magnification);
    DrawEarthArrow(picture);
}

std::string DescribeOrbitPicture(const TOrbitState& state, const TOrbitCursor& cursor, std::string_view separator)
{
    const TOrbitSizes sizes = OrbitSizes(state);
    const auto au = [&](long double metres) { return FormatFixed(metres / AstronomicalUnit, 8, 6, separator) + " AE"; };
    std::string text =
        "Bahnen von oben: Der Planet umläuft den gemeinsamen Schwerpunkt auf einer Ellipse mit der großen "
        "Halbachse ";
    text += au(sizes.PlanetAxis) + " und der Exzentrizität " + FormatFixed(state.Eccentricity, 6, 3, separator) +
            ", der Stern auf einer gegenüberliegenden kleinen Ellipse mit der großen Halbachse " +
            // The star's orbit is far below an AU: in km a pupil can picture it (Earth's diameter is 12 742 km).
            FormatFixed(sizes.StarAxis / 1000, 15, 0, separator) + " km.";
    const long double magnification = StarOrbitMagnification(state);
    if (magnification > 1)
        text += " Die Sternbahn ist zusätzlich " + FormatFixed(magnification, 19, 0, "") + "-fach vergrößert gezeigt.";
    text += " Zum gewählten Zeitpunkt bewegt sich der Stern mit " +
            FormatFixed(std::fabs(cursor.RadialVelocity), 8, 2, separator) + " m/s " +
            (cursor.RadialVelocity >= 0 ? "von der Erde weg" : "auf die Erde zu") +
            "; die Erde liegt in Richtung des Pfeils nach unten.";
    return text;
}

} // namespace rvfit
