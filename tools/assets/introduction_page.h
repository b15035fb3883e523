#pragma once
// The introduction page: a 1000 x 650 white page with the title above a thin rule and two
// justified columns of text with displayed formulas in blue, set from the words of the
// introduction in assets/texts.

#include <QColor>
#include <QImage>
#include <QString>

#include "formula_library.h"
#include "picture_texts.h"

namespace rvfit {

// The colour of the displayed formulas.
inline const QColor FormulaBlue(0x10, 0x30, 0xB8);

// Sets the page from `text` (IntroductionText(), or any other words for a test) and the typeset
// formulas. Fails, with `error` set, when a formula is missing from the library or a column
// overflows.
QImage RenderIntroductionPage(const TIntroductionText& text, const TFormulaLibrary& formulas, QString* error);

} // namespace rvfit
