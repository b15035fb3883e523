#include "controls.h"

#include "look.h"
#include "raster_image.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <vector>

namespace rvfit {

namespace {

// Bevel colours of the platform's standard controls.
const QColor BevelLight{0xFF, 0xFF, 0xFF};
const QColor BevelShadow{0xA0, 0xA0, 0xA0};

// The focus has reached `control` by Tab, or by the program after Tab was used in the window.
bool HasKeyboardFocus(const QWidget* control)
{
    return control->hasFocus() && control->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

// A two-pixel frame in the highlight colour along the control's edge.
void DrawFocusMark(QWidget* control)
{
    QPainter painter(control);
    QPen pen(control->palette().color(QPalette::Highlight), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawRect(QRectF(control->rect()).adjusted(1, 1, -1, -1));
}

class TEnterClicks : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // Held down, the key clicks once, as Space does.
        if (!key->isAutoRepeat())
            static_cast<QAbstractButton*>(watched)->click();
        return true;
    }
};

class TPageFocus : public QObject {
public:
    TPageFocus(QWidget* page, QWidget* control) : QObject(page), Page(page), Control(control) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == Page && event->type() == QEvent::Show) {
            Control->setFocus(Qt::OtherFocusReason);
            return false;
        }
        if (watched == Control && event->type() == QEvent::KeyPress && Page->isVisible()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            return tab && (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
        }
        return false;
    }

private:
    QWidget* Page;
    QWidget* Control;
};

} // namespace

// Qt's scroll bar inverts its controls so that Up and Page Up move towards the start, as on
// every platform; on a horizontal bar that also turns Left and Right round. Right moves right.
void TScrollBar::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (orientation() == Qt::Horizontal && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        triggerAction((key == Qt::Key_Right) != isRightToLeft() ? SliderSingleStepAdd : SliderSingleStepSub);
        return;
    }
    QScrollBar::keyPressEvent(event);
}

void TScrollBar::paintEvent(QPaintEvent* event)
{
    QScrollBar::paintEvent(event);
    if (HasKeyboardFocus(this))
        DrawFocusMark(this);
}

void TEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    if (HasKeyboardFocus(this))
        DrawFocusMark(this);
}

// Qt makes the radio button that last had the focus the group's tab stop; a check by the program
// would leave the stop elsewhere.
void TabStopAtChecked(std::span<QRadioButton* const> group)
{
    const std::vector<QRadioButton*> buttons(group.begin(), group.end());
    const auto takeStop = [buttons](const QRadioButton* checked) {
        for (QRadioButton* button : buttons)
            button->setFocusPolicy(button == checked ? Qt::StrongFocus : Qt::ClickFocus);
    };
    for (QRadioButton* button : buttons) {
        if (button->isChecked())
            takeStop(button);
        QObject::connect(button, &QAbstractButton::toggled, button, [takeStop, button](bool checked) {
            if (checked)
                takeStop(button);
        });
    }
}

void ClickOnEnter(QAbstractButton* button) { button->installEventFilter(new TEnterClicks(button)); }

void KeepFocusOnPage(QWidget* page, QWidget* control)
{
    auto* filter = new TPageFocus(page, control);
    page->installEventFilter(filter);
    control->installEventFilter(filter);
}

TImage::TImage(QWidget* parent, const QRect& geometry) : QWidget(parent)
{
    setGeometry(geometry);
}

void TImage::SetPicture(QImage picture)
{
    Owned = std::move(picture);
    ShowPicture(&Owned);
}

void TImage::ShowPicture(const QImage* picture, QPoint offset)
{
    Source = picture;
    Offset = offset;
    update();
}

void TImage::ShowRaster(const TRaster& raster, QPoint offset)
{
    RasterView = RasterImage(raster);
    ShowPicture(&RasterView, offset);
}

void TImage::paintEvent(QPaintEvent* /*event*/)
{
    if (Source == nullptr || Source->isNull())
        return;
    QPainter painter(this);
    painter.drawImage(Offset, *Source);
}

TLabel::TLabel(QWidget* parent, const QRect& geometry, const QString& text, const QFont& font,
               const QColor& colour, bool autoSize)
    : QLabel(parent), AutoSize(autoSize), LayoutWidth(geometry.width())
{
    setGeometry(geometry);
    setFont(font);
    setMargin(0);
    setIndent(0);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
    SetFontColour(colour);
    SetText(text);
}

void TLabel::SetText(const QString& text)
{
    setText(text);
    FitToText();
}

void TLabel::SetFontColour(const QColor& colour)
{
    QPalette labelPalette = palette();
    labelPalette.setColor(QPalette::WindowText, colour);
    setPalette(labelPalette);
}

QColor TLabel::FontColour() const { return palette().color(QPalette::WindowText); }

// The embedded face runs a little wider than the one the layout was drawn with: a fixed-size
// label grows to the right rather than cut its text.
void TLabel::FitToText()
{
    // An empty label keeps a small width so that it can still be found and clicked.
    constexpr int EmptyWidth = 5;
    const int textWidth = fontMetrics().horizontalAdvance(text());
    resize(AutoSize ? std::max(EmptyWidth, textWidth) : std::max(LayoutWidth, textWidth), height());
}

TGroupBox::TGroupBox(QWidget* parent, const QRect& geometry, const QString& caption, const QColor& background,
                     const QColor& captionColour)
    : QWidget(parent), CaptionText(caption), CaptionColour(captionColour)
{
    setGeometry(geometry);
    setAccessibleName(caption.trimmed());
    setAutoFillBackground(true);
    QPalette boxPalette = palette();
    boxPalette.setColor(QPalette::Window, background);
    setPalette(boxPalette);
}

void TGroupBox::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QFont font = CaptionFont();
    const QFontMetrics metrics(font);
    // The etched frame starts at the middle of the caption's line.
    const int frameTop = metrics.height() / 2;
    painter.setPen(BevelShadow);
    painter.drawRect(0, frameTop, width() - 2, height() - frameTop - 2);
    painter.setPen(BevelLight);
    painter.drawRect(1, frameTop + 1, width() - 2, height() - frameTop - 2);

    const QRect captionRect(8, 0, metrics.horizontalAdvance(CaptionText), metrics.height());
    painter.fillRect(captionRect, palette().color(QPalette::Window));
    painter.setFont(font);
    painter.setPen(CaptionColour);
    painter.drawText(captionRect, Qt::AlignLeft | Qt::AlignTop, CaptionText);
}

TPanel::TPanel(QWidget* parent, const QRect& geometry, const QColor& colour) : QWidget(parent)
{
    setGeometry(geometry);
    setAutoFillBackground(true);
    QPalette panelPalette = palette();
    panelPalette.setColor(QPalette::Window, colour);
    setPalette(panelPalette);
}

void TPanel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const int right = width() - 1;
    const int bottom = height() - 1;
    painter.setPen(BevelLight);
    painter.drawLine(0, 0, right, 0);
    painter.drawLine(0, 0, 0, bottom);
    painter.setPen(BevelShadow);
    painter.drawLine(0, bottom, right, bottom);
    painter.drawLine(right, 0, right, bottom);
}

void TWrapButton::paintEvent(QPaintEvent* /*event*/)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    constexpr int Inset = 2;
    painter.drawItemText(rect().adjusted(Inset, Inset, -Inset, -Inset), Qt::AlignCenter | Qt::TextWordWrap,
                         palette(), isEnabled(), caption, QPalette::ButtonText);
}

TStringGrid::TStringGrid(QWidget* parent, const QRect& geometry) : QTableWidget(parent)
{
    setGeometry(geometry);
    setColumnCount(ColumnCount - 1);
    setHorizontalHeaderLabels({QString(), QString(), QString()});
    verticalHeader()->setFixedWidth(GridColumnWidths[0]);
    for (int column = 1; column < ColumnCount; ++column)
        setColumnWidth(column - 1, GridColumnWidths[static_cast<std::size_t>(column)]);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setFixedHeight(RowHeight);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    verticalHeader()->setMinimumSectionSize(RowHeight);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setHighlightSections(false);
    setCornerButtonEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control instead of walking through its cells.
    setTabKeyNavigation(false);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setShowGrid(true);
    // A value too long for its cell is cut at the cell's edge, as a string grid cuts it; an
    // ellipsis would hide the digits a pupil compares. The headers cut their captions alike.
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    horizontalHeader()->setTextElideMode(Qt::ElideNone);
    verticalHeader()->setTextElideMode(Qt::ElideNone);
    setFont(SansFont(Font10pt, false));
    // The grid's own colours, not the dark panel's it lies on.
    QPalette gridPalette = palette();
    gridPalette.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    gridPalette.setColor(QPalette::WindowText, Qt::black);
    gridPalette.setColor(QPalette::Base, Qt::white);
    gridPalette.setColor(QPalette::Text, Qt::black);
    setPalette(gridPalette);
}

int TStringGrid::RowCount() const { return rowCount() + 1; }

void TStringGrid::SetRowCount(int rows)
{
    const int oldRows = rowCount();
    setRowCount(std::clamp(rows - 1, 0, MaxRows - 1));
    for (int row = oldRows + 1; row <= rowCount(); ++row)
        for (int column = 0; column < ColumnCount; ++column)
            ShowCell(column, row);
}

QString TStringGrid::Cell(int column, int row) const
{
    if (column < 0 || column >= ColumnCount || row < 0 || row >= MaxRows)
        return {};
    return Texts[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void TStringGrid::SetCell(int column, int row, const QString& text)
{
    if (column < 0 || column >= ColumnCount || row < 0 || row >= MaxRows)
        return;
    Texts[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
    ShowCell(column, row);
}

// Puts a cell's text into the widget where that row exists now. Column 0 is the row-number
// header, row 0 the column header.
void TStringGrid::ShowCell(int column, int row)
{
    const QString& text = Texts[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    if (row == 0) {
        if (column > 0)
            setHorizontalHeaderItem(column - 1, new QTableWidgetItem(text));
    } else if (row > rowCount()) {
        return;
    } else if (column == 0) {
        setVerticalHeaderItem(row - 1, new QTableWidgetItem(text));
    } else {
        setItem(row - 1, column - 1, new QTableWidgetItem(text));
    }
}

void TStringGrid::SetCell(int column, int row, const std::string& text)
{
    SetCell(column, row, QString::fromStdString(text));
}

void TStringGrid::ClearRow(int row)
{
    for (int column = 0; column < ColumnCount; ++column)
        SetCell(column, row, QString());
}

int TStringGrid::TopRow() const { return verticalScrollBar()->value() + 1; }

void TStringGrid::SetTopRow(int row) { verticalScrollBar()->setValue(row - 1); }

} // namespace rvfit
