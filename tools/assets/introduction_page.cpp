#include "introduction_page.h"

#include <vector>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>

#include "embedded_fonts.h"

namespace rvfit {

namespace {

// Page geometry in pixels.
constexpr int PageWidth = 1000;
constexpr int PageHeight = 650;
constexpr qreal Margin = 30;
constexpr qreal TitleBaseline = 42;
constexpr qreal RuleY = 58.5;
constexpr qreal ColumnTop = 84;
constexpr qreal ColumnGap = 36;
constexpr qreal ColumnWidth = (PageWidth - 2 * Margin - ColumnGap) / 2;
constexpr qreal PageBottom = PageHeight - 16;

// Type: the body text at 14 px; MathJax's em is set so that its x-height matches the text's.
constexpr int TitlePixels = 25;
constexpr int TextPixels = 14;
constexpr qreal LineAdvance = 19.5;
constexpr qreal ParagraphGap = 6;
constexpr qreal InlineEm = 16.5;
constexpr qreal DisplayEm = 17;
constexpr qreal DisplayGap = 4;
// Where the text file allows a word to be broken ("\-"); drawn as "-" at a line end only.
constexpr QChar SoftHyphen(u'\u00AD');

struct TParagraph {
    QString Text;        // running text with $…$ symbols, or the TeX of a displayed formula
    bool Display = false;
};

struct TPageText {
    QString Title;
    std::vector<TParagraph> Left;
    std::vector<TParagraph> Right;
};

std::vector<TParagraph> Paragraphs(std::span<const TIntroductionParagraph> column)
{
    std::vector<TParagraph> paragraphs;
    for (const TIntroductionParagraph& paragraph : column) {
        const QString text = QString::fromUtf8(paragraph.Text);
        paragraphs.push_back({paragraph.Display ? text.trimmed() : QString(text).replace(QLatin1String("\\-"), SoftHyphen),
                              paragraph.Display});
    }
    return paragraphs;
}

TPageText PageText(const TIntroductionText& text)
{
    return {QString::fromUtf8(text.Title), Paragraphs(text.Left), Paragraphs(text.Right)};
}

// A piece of a word: plain text, or a typeset symbol.
struct TPiece {
    QString Text;
    const TFormula* Formula = nullptr;
};

// What stands between two spaces; it is never broken.
struct TWord {
    std::vector<TPiece> Pieces;
    qreal Width = 0;
};

class TColumnSetter {
public:
    TColumnSetter(QPainter& painter, const TFormulaLibrary& formulas, qreal left)
        : Painter(painter), Formulas(formulas), Left(left), Metrics(TextFont())
    {
    }

    static QFont TextFont()
    {
        QFont font(SansFamily());
        font.setPixelSize(TextPixels);
        font.setHintingPreference(QFont::PreferNoHinting);
        return font;
    }

    bool Set(const std::vector<TParagraph>& paragraphs, QString* error)
    {
        for (const TParagraph& paragraph : paragraphs) {
            const bool ok = paragraph.Display ? SetDisplay(paragraph.Text, error) : SetText(paragraph.Text, error);
            if (!ok) {
                return false;
            }
        }
        if (Top > PageBottom) {
            *error = QStringLiteral("column at x %1 overflows the page by %2 px").arg(Left).arg(Top - PageBottom);
            return false;
        }
        return true;
    }

private:
    bool SetDisplay(const QString& tex, QString* error)
    {
        const TFormula* formula = Formulas.Find(tex, true);
        if (formula == nullptr) {
            *error = QStringLiteral("formula not typeset: %1").arg(tex);
            return false;
        }
        if (formula->Width(DisplayEm) > ColumnWidth) {
            *error = QStringLiteral("formula wider than the column: %1").arg(tex);
            return false;
        }
        Top += DisplayGap;
        const qreal x = Left + (ColumnWidth - formula->Width(DisplayEm)) / 2;
        formula->Draw(Painter, {x, Top + formula->Ascent(DisplayEm)}, DisplayEm);
        Top += formula->Height(DisplayEm) + DisplayGap + ParagraphGap;
        return true;
    }

    bool SetText(const QString& text, QString* error)
    {
        std::vector<TWord> words;
        if (!SplitWords(text, &words, error)) {
            return false;
        }
        const qreal space = Metrics.horizontalAdvance(QLatin1Char(' '));
        std::size_t first = 0;
        while (first < words.size()) {
            std::size_t end = first + 1;
            qreal width = words[first].Width;
            while (end < words.size() && width + space + words[end].Width <= ColumnWidth) {
                width += space + words[end].Width;
                ++end;
            }
            if (end < words.size() && Hyphenate(&words, end, ColumnWidth - width - space)) {
                width += space + words[end].Width;
                ++end;
            }
            const bool lastLine = end == words.size();
            const qreal gaps = qreal(end - first - 1);
            const qreal gap = lastLine || gaps == 0 ? space : space + (ColumnWidth - width) / gaps;
            SetLine(words, first, end, gap);
            first = end;
        }
        Top += ParagraphGap;
        return true;
    }

    // Breaks words[index] at its last soft hyphen whose head, with "-", fits into `room`; the
    // head (ending in "-") then stands at words[index] and the tail after it.
    bool Hyphenate(std::vector<TWord>* words, std::size_t index, qreal room) const
    {
        const TWord& word = (*words)[index];
        if (word.Pieces.size() != 1 || word.Pieces.front().Formula != nullptr) {
            return false;
        }
        const QString& text = word.Pieces.front().Text;
        for (qsizetype at = text.lastIndexOf(SoftHyphen); at > 0; at = text.lastIndexOf(SoftHyphen, at - 1)) {
            const TWord head = TextWord(text.left(at) + QLatin1Char('-'));
            if (head.Width <= room) {
                const TWord tail = TextWord(text.mid(at + 1));
                (*words)[index] = tail;
                words->insert(words->begin() + qsizetype(index), head);
                return true;
            }
        }
        return false;
    }

    TWord TextWord(const QString& text) const
    {
        TWord word;
        word.Pieces.push_back({text, nullptr});
        word.Width = TextWidth(text);
        return word;
    }

    // Soft hyphens take no room and are not drawn.
    qreal TextWidth(const QString& text) const { return Metrics.horizontalAdvance(Visible(text)); }
    static QString Visible(QString text) { return text.remove(SoftHyphen); }

    void SetLine(const std::vector<TWord>& words, std::size_t first, std::size_t end, qreal gap)
    {
        const qreal baseline = Top + Metrics.ascent() + (LineAdvance - Metrics.height()) / 2;
        qreal x = Left;
        Painter.setFont(TextFont());
        Painter.setPen(Qt::black);
        for (std::size_t w = first; w < end; ++w) {
            for (const TPiece& piece : words[w].Pieces) {
                if (piece.Formula != nullptr) {
                    piece.Formula->Draw(Painter, {x, baseline}, InlineEm);
                    x += piece.Formula->Width(InlineEm);
                } else {
                    Painter.drawText(QPointF(x, baseline), Visible(piece.Text));
                    x += TextWidth(piece.Text);
                }
            }
            x += gap;
        }
        Top += LineAdvance;
    }

    bool SplitWords(const QString& text, std::vector<TWord>* words, QString* error) const
    {
        static const QRegularExpression symbol(QStringLiteral("\\$([^$]+)\\$"));
        TWord word;
        const auto closeWord = [&] {
            if (!word.Pieces.empty()) {
                words->push_back(word);
            }
            word = TWord();
        };
        const auto addText = [&](const QString& part) {
            const QStringList pieces = part.split(QLatin1Char(' '));
            for (qsizetype k = 0; k < pieces.size(); ++k) {
                if (k > 0) {
                    closeWord();
                }
                if (!pieces[k].isEmpty()) {
                    word.Pieces.push_back({pieces[k], nullptr});
                    word.Width += TextWidth(pieces[k]);
                }
            }
        };
        qsizetype position = 0;
        for (const QRegularExpressionMatch& match : symbol.globalMatch(text)) {
            addText(text.mid(position, match.capturedStart() - position));
            const TFormula* formula = Formulas.Find(match.captured(1).trimmed(), false);
            if (formula == nullptr) {
                *error = QStringLiteral("symbol not typeset: %1").arg(match.captured(1));
                return false;
            }
            word.Pieces.push_back({QString(), formula});
            word.Width += formula->Width(InlineEm);
            position = match.capturedEnd();
        }
        addText(text.mid(position));
        closeWord();
        return true;
    }

    QPainter& Painter;
    const TFormulaLibrary& Formulas;
    qreal Left;
    qreal Top = ColumnTop;
    QFontMetricsF Metrics;
};

void SetTitle(QPainter& painter, const QString& title)
{
    QFont font(SansFamily());
    font.setPixelSize(TitlePixels);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const qreal width = QFontMetricsF(font).horizontalAdvance(title);
    painter.drawText(QPointF((PageWidth - width) / 2, TitleBaseline), title);
    painter.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
    painter.drawLine(QPointF(Margin, RuleY), QPointF(PageWidth - Margin, RuleY));
}

} // namespace

QImage RenderIntroductionPage(const TIntroductionText& introduction, const TFormulaLibrary& formulas, QString* error)
{
    const TPageText text = PageText(introduction);
    QImage page(PageWidth, PageHeight, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    SetTitle(painter, text.Title);
    TColumnSetter left(painter, formulas, Margin);
    TColumnSetter right(painter, formulas, Margin + ColumnWidth + ColumnGap);
    if (!left.Set(text.Left, error) || !right.Set(text.Right, error)) {
        return QImage();
    }
    return page;
}

} // namespace rvfit
