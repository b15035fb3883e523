#include "formula_library.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace rvfit {

namespace {

QByteArray ReadFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return QByteArray();
    }
    return file.readAll();
}

} // namespace

void TFormula::Draw(QPainter& painter, QPointF baselineLeft, qreal emPixels) const
{
    const QRectF target(baselineLeft.x(), baselineLeft.y() - Ascent(emPixels), Width(emPixels), Height(emPixels));
    Renderer->render(&painter, target);
}

bool TFormulaLibrary::Load(const QString& folder, QColor displayColour, QColor inlineColour, QString* error)
{
    const QByteArray manifest = ReadFile(folder + QStringLiteral("/manifest.json"), error);
    if (manifest.isEmpty()) {
        return false;
    }
    for (const QJsonValue entry : QJsonDocument::fromJson(manifest).array()) {
        const QJsonObject object = entry.toObject();
        const bool display = object.value(QStringLiteral("display")).toBool();
        QByteArray svg = ReadFile(folder + QLatin1Char('/') + object.value(QStringLiteral("file")).toString(), error);
        if (svg.isEmpty()) {
            return false;
        }
        // QtSvg does not resolve currentColor; MathJax uses it for every glyph and rule.
        svg.replace("currentColor", (display ? displayColour : inlineColour).name().toLatin1());
        auto renderer = std::make_shared<QSvgRenderer>(svg);
        if (!renderer->isValid()) {
            *error = QStringLiteral("invalid SVG for %1").arg(object.value(QStringLiteral("tex")).toString());
            return false;
        }
        const QString tex = object.value(QStringLiteral("tex")).toString();
        Formulas[{display, tex}] = TFormula{renderer, renderer->viewBoxF()};
    }
    return true;
}

const TFormula* TFormulaLibrary::Find(const QString& tex, bool display) const
{
    const auto found = Formulas.find({display, tex});
    return found != Formulas.end() ? &found->second : nullptr;
}

} // namespace rvfit
