// rvfit-make-pictures: renders the program's pictures into assets/pictures (and the scalable
// icon into assets/), their words from the table in assets/texts. Usage:
// rvfit-make-pictures <tools/assets folder> <assets folder>, or with --formulas <file> the list
// of formulas that typeset_formulas.cjs typesets.
// Needs no display: the Qt platform defaults to "offscreen". The text uses the fonts embedded
// in rvfit_assets, so the output does not depend on the fonts of the machine.

#include <cstdio>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include "embedded_fonts.h"
#include "formula_library.h"
#include "introduction_page.h"
#include "jpeg_writer.h"
#include "program_icon.h"
#include "star_cards.h"

namespace {

// Quality of the two JPEGs: high enough that text shows no visible ringing.
constexpr int IntroductionQuality = 90;
constexpr int CardQuality = 92;

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    const bool ok = !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    std::printf("%s %s (%lld bytes)\n", ok ? "wrote" : "FAILED", qPrintable(path), static_cast<long long>(bytes.size()));
    return ok;
}

bool WritePng(const QString& path, const QImage& image)
{
    const bool ok = image.save(path, "PNG", 9);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

QString CardFileName(const rvfit::TStarCardPicture& card)
{
    return QStringLiteral("image%1.%2").arg(card.ImageNumber, 2, 10, QLatin1Char('0')).arg(card.Jpeg ? "jpg" : "png");
}

bool MakeIntroductionPage(const QString& tools, const QString& pictures)
{
    rvfit::TFormulaLibrary formulas;
    QString error;
    if (!formulas.Load(tools + QStringLiteral("/formulas"), rvfit::FormulaBlue, Qt::black, &error)) {
        std::fprintf(stderr, "formulas: %s\n", qPrintable(error));
        return false;
    }
    const QImage page = rvfit::RenderIntroductionPage(rvfit::IntroductionText(), formulas, &error);
    if (page.isNull()) {
        std::fprintf(stderr, "introduction page: %s\n", qPrintable(error));
        return false;
    }
    return WriteBytes(pictures + QStringLiteral("/introduction.jpg"), rvfit::EncodeJpeg(page, IntroductionQuality));
}

bool MakeStarCards(const QString& pictures)
{
    bool ok = true;
    for (const rvfit::TStarCardPicture& card : rvfit::StarCardPictures()) {
        const rvfit::TStarCardText* text = rvfit::FindStarCardText(card.ImageNumber);
        if (text == nullptr) {
            std::fprintf(stderr, "star card %d: no words in the table\n", card.ImageNumber);
            return false;
        }
        const QImage image = rvfit::RenderStarCard(card, *text, rvfit::StarCardCaptions());
        const QString path = pictures + QLatin1Char('/') + CardFileName(card);
        ok = (card.Jpeg ? WriteBytes(path, rvfit::EncodeJpeg(image, CardQuality)) : WritePng(path, image)) && ok;
    }
    return ok;
}

bool MakeIcon(const QString& assets)
{
    const QByteArray svg = rvfit::ProgramIconSvg();
    return WriteBytes(assets + QStringLiteral("/rvfit.svg"), svg)
        && WritePng(assets + QStringLiteral("/pictures/icon32.png"), rvfit::RenderProgramIcon(svg));
}

// The introduction's formulas as JSON, for typeset_formulas.cjs: {tex, display} in order of
// appearance, each once.
bool WriteFormulaList(const QString& path)
{
    QJsonArray list;
    QSet<QString> seen;
    const rvfit::TIntroductionText& text = rvfit::IntroductionText();
    for (const auto column : {text.Left, text.Right})
        for (const rvfit::TIntroductionParagraph& paragraph : column)
            for (const rvfit::TTextPiece& piece : rvfit::ParagraphPieces(paragraph)) {
                const QString tex = QString::fromStdString(piece.Tex);
                const QString key = (paragraph.Display ? QStringLiteral("D:") : QStringLiteral("I:")) + tex;
                if (tex.isEmpty() || seen.contains(key))
                    continue;
                seen.insert(key);
                list.append(QJsonObject{{QStringLiteral("tex"), tex}, {QStringLiteral("display"), paragraph.Display}});
            }
    return WriteBytes(path, QJsonDocument(list).toJson());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--formulas") {
        return WriteFormulaList(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: rvfit-make-pictures <tools/assets folder> <assets folder>\n"
                             "       rvfit-make-pictures --formulas <formulas.json>\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    rvfit::RegisterEmbeddedFonts();
    const QString tools = QString::fromLocal8Bit(argv[1]);
    const QString assets = QString::fromLocal8Bit(argv[2]);
    const QString pictures = assets + QStringLiteral("/pictures");
    const bool ok = MakeIntroductionPage(tools, pictures) && MakeStarCards(pictures) && MakeIcon(assets);
    return ok ? 0 : 1;
}
