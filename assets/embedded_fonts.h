#pragma once
// The typefaces built into the program, so that text looks the same on every machine.

#include <QString>

namespace rvfit {

// Registers the embedded fonts with the application's font database (once; later calls do
// nothing). Needs a QGuiApplication.
void RegisterEmbeddedFonts();

// Family names after registration.
QString SansFamily();    // Liberation Sans: every text of the window and the diagram
QString RoundedFamily(); // Comfortaa: the captions of the group boxes

} // namespace rvfit
