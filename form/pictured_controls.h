#pragma once
// The controls that show a picture file (the introduction page and the star cards) with the words
// a reader gets in place of each picture. Declared once here: the window and the page loop over
// it to load the pictures and give them their words, so neither names a control or a file.

#include "picture_texts.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rvfit {

struct TPicturedControl {
    const char* Control; // the layout's name of the control
    const char* File;    // in assets/pictures: the desktop's resources, the site's pictures/
    int Card;            // the star card's picture number (2..14 without 7); 0 for the introduction
};

// The introduction first, then the star cards by picture number.
std::span<const TPicturedControl> PicturedControls();
// The row of `control`, or nullptr for a control that shows no picture file.
const TPicturedControl* FindPicturedControl(std::string_view control);

// The picture's words in reading order, the title (the control's accessible name) not among
// them: as the desktop speaks them, formulas in German ...
std::vector<std::string> SpokenParagraphs(const TPicturedControl& pictured);

// ... and as the page writes them: running text and formulas (MathML where typeset), a displayed
// formula as a paragraph of its own. The same paragraphs in the same order as the spoken ones.
struct TWrittenParagraph {
    std::vector<TTextPiece> Pieces;
    bool Display = false;
};
std::vector<TWrittenParagraph> WrittenParagraphs(const TPicturedControl& pictured);

} // namespace rvfit
