#include "analysis_pictures.h"

#include "number_format.h"
#include "picture_kit.h"

#include <cmath>

namespace rvfit {

namespace {

constexpr int MassLeft = 44, MassRight = MassPictureWidth - 40, MassTop = 30, MassBottom = MassPictureHeight - 44;
constexpr long double DoublingInclination = 30; // sin 30° = 1/2: twice m sin(i)

// Masses in Earth masses for the Earth-like planets, else in Jupiter masses.
long double InUnit(const TMassReading& mass, long double kg)
{
    return kg / (mass.InclinationKnown ? JupiterMassKg : EarthMassKg);
}

std::string_view UnitName(const TMassReading& mass) { return mass.InclinationKnown ? "Jupitermassen" : "Erdmassen"; }

constexpr TAxisMap Inclinations{MassCurveHighestInclination, MassCurveLowestInclination, MassLeft, MassRight};

TAxisMap MassRows(const TMassReading& mass)
{
    const long double highest = InUnit(mass, TrueMass(mass.MinimumMass, MassCurveLowestInclination));
    return {0, NiceCeiling(static_cast<double>(highest)), MassBottom, MassTop};
}

constexpr TAxisMap PercentRows{0, 100, MassBottom, MassTop};

void DrawAxes(TRaster& picture, const TAxisMap& massRows, std::string_view separator)
{
    for (int i = MassCurveHighestInclination; i >= MassCurveLowestInclination; i -= 10) {
        const int x = Inclinations.Pixel(i);
        Line(picture, x, MassBottom, x, MassBottom + 3, clBlack);
        Label(picture, x, MassBottom + 5, std::to_string(i) + "°", TAlign::Centre);
    }
    Label(picture, (MassLeft + MassRight) / 2, MassBottom + 17, "Bahnneigung i (90° = Blick genau auf die Kante,",
          TAlign::Centre);
    Label(picture, (MassLeft + MassRight) / 2, MassBottom + 29, "0° = Blick senkrecht auf die Bahn)", TAlign::Centre);
    const double step = NiceStep(massRows.Value1, 5);
    for (double m = 0; m <= massRows.Value1 * (1 + 1e-9); m += step) {
        Line(picture, MassLeft - 3, massRows.Pixel(m), MassLeft, massRows.Pixel(m), clBlack);
        LabelMiddle(picture, MassLeft - 5, massRows.Pixel(m), FormatTick(m, step, separator), TAlign::Right,
                    clCurveRed);
    }
    for (int p = 0; p <= 100; p += 25) {
        Line(picture, MassRight, PercentRows.Pixel(p), MassRight + 3, PercentRows.Pixel(p), clBlack);
        LabelMiddle(picture, MassRight + 5, PercentRows.Pixel(p), std::to_string(p) + " %", TAlign::Left, clBlue);
    }
}

template <typename Function>
void DrawCurve(TRaster& picture, const TAxisMap& rows, TColor colour, Function valueAt)
{
    picture.SetPen(colour, 2);
    for (int x = MassLeft; x <= MassRight; ++x) {
        const int y = rows.Pixel(valueAt(static_cast<long double>(Inclinations.Value(x))));
        if (x == MassLeft)
            picture.MoveTo(x, y);
        else
            picture.LineTo(x, y);
    }
}

// A dashed line at the inclination, its caption on the side with more room.
void MarkInclination(TRaster& picture, long double degrees, const std::string& caption)
{
    const int x = Inclinations.Pixel(static_cast<double>(degrees));
    DashedLine(picture, x, MassTop + 1, x, MassBottom - 1, clBlack);
    const bool rightOfLine = x < (MassLeft + MassRight) / 2;
    constexpr int LineStep = 13;
    int y = MassTop + 3;
    // One label per line of the caption, so that a long one stays inside the plot.
    for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 1, y += LineStep) {
        end = caption.find('\n', start);
        Label(picture, rightOfLine ? x + 3 : x - 3, y, std::string_view(caption).substr(start, end - start),
              rightOfLine ? TAlign::Left : TAlign::Right);
    }
}

} // namespace

void DrawMassPicture(TRaster& picture, const TMassReading& mass, std::string_view separator)
{
    Clear(picture);
    Label(picture, 2, 1, "wahre Masse (" + std::string(UnitName(mass)) + ")", TAlign::Left, clCurveRed);
    Label(picture, MassPictureWidth - 2, 14, "Wahrscheinlichkeit, dass die wahre Masse höchstens so groß ist", TAlign::Right,
          clBlue);
    if (!(mass.MinimumMass > 0))
        return;
    const TAxisMap massRows = MassRows(mass);
    DrawAxes(picture, massRows, separator);
    DrawCurve(picture, PercentRows, clBlue,
              [](long double i) { return static_cast<double>(100 * InclinationAboveProbability(i)); });
    DrawCurve(picture, massRows, clCurveRed,
              [&](long double i) { return static_cast<double>(InUnit(mass, TrueMass(mass.MinimumMass, i))); });
    if (mass.InclinationKnown)
        MarkInclination(picture, mass.InclinationDegrees,
                        "Transit: i = " + FormatFixed(mass.InclinationDegrees, 6, 2, separator) + "°");
    else
        MarkInclination(picture, DoublingInclination,
                        "i = 30°: doppelte Masse,\nWahrscheinlichkeit " +
                            FormatFixed(100 * InclinationAboveProbability(DoublingInclination), 3, 0, separator) +
                            " %");
    Frame(picture, MassLeft, MassTop, MassRight, MassBottom);
}

std::string DescribeMassPicture(const TMassReading& mass, std::string_view separator)
{
    const std::string unit(UnitName(mass));
    std::string text = "Wahre Masse und Wahrscheinlichkeit nach der Bahnneigung i, aus m·sin(i) = " +
                       FormatFixed(InUnit(mass, mass.MinimumMass), 8, 2, separator) + " " + unit + ":";
    for (int i = MassCurveHighestInclination; i >= MassCurveLowestInclination; i -= 10)
        text.append(" i = ")
            .append(std::to_string(i))
            .append("°: ")
            .append(FormatFixed(InUnit(mass, TrueMass(mass.MinimumMass, i)), 8, 2, separator))
            .append(" ")
            .append(unit)
            .append(", Wahrscheinlichkeit, dass die wahre Masse höchstens so groß ist, ")
            .append(FormatFixed(100 * InclinationAboveProbability(i), 4, 1, separator))
            .append(" %;");
    text.back() = '.';
    if (mass.InclinationKnown)
        text += " Aus dem Transit ist i = " + FormatFixed(mass.InclinationDegrees, 6, 2, separator) + "° bekannt.";
    return text;
}

} // namespace rvfit
