#pragma once
// The program icon: on a near-black ground a grey vertical axis near the left edge, a grey
// horizontal axis across the middle and a yellow wave of one full period over them.

#include <QByteArray>
#include <QImage>

namespace rvfit {

// The design as SVG on a 32 x 32 canvas; the desktop entry uses it as it is.
QByteArray ProgramIconSvg();

// The SVG drawn at 32 x 32 and reduced to an indexed image of at most 256 colours.
QImage RenderProgramIcon(const QByteArray& svg);

} // namespace rvfit
