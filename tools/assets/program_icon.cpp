#include "program_icon.h"

#include <cmath>
#include <numbers>

#include <QPainter>
#include <QString>
#include <QSvgRenderer>

namespace rvfit {

namespace {

constexpr int IconSide = 32;
constexpr double AxisX = 3.5;       // vertical axis, near the left edge
constexpr double AxisY = 16.0;      // horizontal axis, across the middle
constexpr double WaveLeft = 1.5;    // the wave starts at the left edge, on the axis
constexpr double WaveRight = 30.5;
constexpr double WaveAmplitude = 10.5;

// One full sine period as a polyline fine enough to look smooth at any size.
QString WavePath()
{
    constexpr int Steps = 64;
    QString path;
    for (int k = 0; k <= Steps; ++k) {
        const double fraction = double(k) / Steps;
        const double x = WaveLeft + fraction * (WaveRight - WaveLeft);
        const double y = AxisY - WaveAmplitude * std::sin(2.0 * std::numbers::pi * fraction);
        path += QStringLiteral("%1%2,%3 ").arg(k == 0 ? "M" : "L").arg(x, 0, 'f', 3).arg(y, 0, 'f', 3);
    }
    return path.trimmed();
}

} // namespace

QByteArray ProgramIconSvg()
{
    const QString svg = QStringLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n"
        "  <rect width=\"32\" height=\"32\" fill=\"#141414\"/>\n"
        "  <path d=\"M%1,1.5 V30.5 M0.5,%2 H31.5\" stroke=\"#9c9c9c\" stroke-width=\"1\" fill=\"none\"/>\n"
        "  <path d=\"%3\" stroke=\"#ffe41c\" stroke-width=\"2.4\" stroke-linecap=\"round\" "
        "stroke-linejoin=\"round\" fill=\"none\"/>\n"
        "</svg>\n")
        .arg(AxisX).arg(AxisY + 0.5).arg(WavePath());
    return svg.toUtf8();
}

QImage RenderProgramIcon(const QByteArray& svg)
{
    QImage image(IconSide, IconSide, QImage::Format_RGB32);
    image.fill(Qt::black);
    QSvgRenderer renderer(svg);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, IconSide, IconSide));
    painter.end();
    return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
}

} // namespace rvfit
