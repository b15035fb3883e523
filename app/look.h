#pragma once
// The window's look: typefaces, colours, the widget style and Qt's language, shared by the
// program and its tests so that both see the same pixels and texts.

#include "layout.h"

#include <QColor>
#include <QFont>

class QApplication;

namespace rvfit {

// The colours and font sizes live in the core's layout (form/layout.h: clWindowGrey, clBoxGrey,
// clLightCyan, ...; diagram/raster.h: Font8pt ...), the one place both views take them from.
inline QColor Colour(TColor colour) { return QColor::fromRgba(colour); }

QFont SansFont(int pixelSize, bool bold);
// The rounded bold italic face of the group-box captions.
QFont CaptionFont();

// Registers the embedded fonts, sets the Fusion style with the window's palette and the
// window's default font, and has Qt's own texts speak German (qt_texts.h). Call once, after the
// QApplication exists.
void ApplyLook(QApplication& application);

} // namespace rvfit
