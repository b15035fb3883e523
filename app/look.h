#pragma once
// The window's look: typefaces, colours, the widget style and Qt's language, shared by the
// program and its tests so that both see the same pixels and texts.

#include <QColor>
#include <QFont>

class QApplication;

namespace rvfit {

// Colours of the layout (RGB).
inline const QColor WindowGrey{0x59, 0x59, 0x59};   // the window's background
inline const QColor BoxGrey{0x41, 0x41, 0x41};      // group boxes, data panel, introduction page
inline const QColor CardGrey{0x5C, 0x5C, 0x5C};     // the information card
inline const QColor DiagramGrey{0xEE, 0xEE, 0xEE};  // the diagram's background
inline const QColor LightCyan{0x97, 0xFF, 0xFF};    // group-box captions
inline const QColor LightGrey{0xDA, 0xDA, 0xDA};
inline const QColor Silver{0xC0, 0xC0, 0xC0};
inline const QColor Navy{0x00, 0x00, 0x80};

// The window's fonts by character height in pixels at 96 dpi: 11 px = 8 pt, 13 px = 10 pt,
// 15 px = 11 pt, 16 px = 12 pt.
inline constexpr int Pt8 = 11;
inline constexpr int Pt10 = 13;
inline constexpr int Pt11 = 15;
inline constexpr int Pt12 = 16;

QFont SansFont(int pixelSize, bool bold);
// The rounded bold italic face of the group-box captions.
QFont CaptionFont();

// Registers the embedded fonts, sets the Fusion style with the window's palette and the
// window's default font, and has Qt's own texts speak German (qt_texts.h). Call once, after the
// QApplication exists.
void ApplyLook(QApplication& application);

} // namespace rvfit
