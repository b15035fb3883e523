#include "look.h"

#include "embedded_fonts.h"
#include "qt_texts.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

namespace rvfit {

QFont SansFont(int pixelSize, bool bold)
{
    QFont font(SansFamily());
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont CaptionFont()
{
    QFont font(RoundedFamily());
    font.setPixelSize(Font11pt);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

namespace {

// The platform's standard control colours; the window's own colours are set per control.
QPalette WindowPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, Colour(clWindowGrey));
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xF0, 0xF0, 0xF0));
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Button, QColor(0xF0, 0xF0, 0xF0));
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0xA0, 0xA0, 0xA0));
    palette.setColor(QPalette::Highlight, QColor(0x00, 0x78, 0xD7));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Midlight, QColor(0xE3, 0xE3, 0xE3));
    palette.setColor(QPalette::Mid, QColor(0xA0, 0xA0, 0xA0));
    palette.setColor(QPalette::Dark, QColor(0x69, 0x69, 0x69));
    palette.setColor(QPalette::Shadow, QColor(0x40, 0x40, 0x40));
    return palette;
}

} // namespace

void ApplyLook(QApplication& application)
{
    RegisterEmbeddedFonts();
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    application.setPalette(WindowPalette());
    application.setFont(SansFont(Font8pt, false));
    SpeakGerman(application);
}

} // namespace rvfit
