#pragma once
// The words of a picture (the introduction page, a star card) for those who cannot see it or want
// to select, copy or print them. A screen reader meets the picture by its name and then its
// paragraphs, each a static text below it, as Qt's accessibility speaks a label's text; the
// picture's context menu and Strg+T open the text in a window of its own.

#include <QString>
#include <QStringList>

class QWidget;

namespace rvfit {

class TImage;

// Makes Qt's accessibility give every TImage the role of a graphic and its reading text's
// paragraphs as children. Installed once per application, before the first TImage is made; more
// calls do nothing.
void InstallPictureAccessibility();

// Gives `picture` its words: a screen reader reads them after its name, and its context menu
// ("Text anzeigen") opens them as text. Nothing more for a picture without words.
void GivePictureText(TImage& picture, QStringList paragraphs);

// Opens `picture`'s text (title = its accessible name) in a window over `parent`, selectable,
// with "Drucken …" and "Schließen"; returns that window. Nothing for a picture without text.
QWidget* ShowPictureText(const TImage& picture, QWidget* parent);

} // namespace rvfit
