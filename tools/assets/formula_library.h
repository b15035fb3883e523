#pragma once
// The typeset formulas of the introduction page: SVG files written by MathJax
// (mathjax/typeset_formulas.cjs) and listed in manifest.json, drawn here with QtSvg.

#include <map>
#include <memory>
#include <utility>

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QSvgRenderer>

namespace rvfit {

// One formula. MathJax measures its viewBox in thousandths of an em, with the baseline at y = 0.
struct TFormula {
    std::shared_ptr<QSvgRenderer> Renderer;
    QRectF ViewBox;

    qreal Width(qreal emPixels) const { return ViewBox.width() * emPixels / 1000.0; }
    qreal Height(qreal emPixels) const { return ViewBox.height() * emPixels / 1000.0; }
    qreal Ascent(qreal emPixels) const { return -ViewBox.top() * emPixels / 1000.0; }
    // Draws the formula with its baseline starting at `baselineLeft`.
    void Draw(QPainter& painter, QPointF baselineLeft, qreal emPixels) const;
};

class TFormulaLibrary {
public:
    // Reads `folder`/manifest.json and every SVG it names. Displayed formulas are drawn in
    // `displayColour`, formulas inside the text in `inlineColour`.
    bool Load(const QString& folder, QColor displayColour, QColor inlineColour, QString* error);
    // The formula typeset from `tex`, or nullptr if the manifest has none.
    const TFormula* Find(const QString& tex, bool display) const;

private:
    std::map<std::pair<bool, QString>, TFormula> Formulas;
};

} // namespace rvfit
