#pragma once
// The kinds of controls of the window that Qt has no exact counterpart for: pictures that show
// a raster pixel for pixel, labels that size themselves to their text, group boxes and panels
// drawn with the window's own colours, a button whose caption wraps, and the measurement grid.

#include "catalogue.h"
#include "layout.h"
#include "measurement_table.h"
#include "raster.h"

#include <array>
#include <span>
#include <utility>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>

class QAbstractButton;
class QRadioButton;

namespace rvfit {

// A picture: shows a raster with its top-left corner at `Offset` of the control, clipped to the
// control. The raster is either held by the control (SetPicture) or by its owner (ShowPicture),
// which then draws on it and calls update(). Nothing is scaled.
class TImage : public QWidget {
public:
    TImage(QWidget* parent, const QRect& geometry);

    void SetPicture(QImage picture);
    void ShowPicture(const QImage* picture, QPoint offset = {});
    // Shows the owner's raster through a view of its pixels (RasterImage); the raster must
    // outlive the control's showing it.
    void ShowRaster(const TRaster& raster, QPoint offset = {});
    QImage& Picture() { return Owned; }
    const QImage* Shown() const { return Source; }

    // The picture's words, paragraph by paragraph, given by GivePictureText (picture_text.h).
    // Empty for the drawn pictures.
    void SetReadingText(QStringList paragraphs) { Reading = std::move(paragraphs); }
    const QStringList& ReadingText() const { return Reading; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList Reading;
    QImage Owned;
    QImage RasterView; // over an owner's raster, no copy
    const QImage* Source = nullptr;
    QPoint Offset;
};

// A label whose text starts at its top-left corner. With `autoSize` it is as wide as its text,
// growing to the right; otherwise it keeps its layout width unless the text needs more.
class TLabel : public QLabel {
public:
    TLabel(QWidget* parent, const QRect& geometry, const QString& text, const QFont& font,
           const QColor& colour, bool autoSize = false);

    void SetText(const QString& text);
    void SetFontColour(const QColor& colour);
    QColor FontColour() const;

private:
    void FitToText();
    bool AutoSize;
    int LayoutWidth;
};

// A group box: a caption in the rounded italic face on the box's colour, over an etched frame.
class TGroupBox : public QWidget {
public:
    // The box and the caption's cell in `background`, the caption in `captionColour`.
    TGroupBox(QWidget* parent, const QRect& geometry, const QString& caption, const QColor& background,
              const QColor& captionColour);
    const QString& Caption() const { return CaptionText; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString CaptionText;
    QColor CaptionColour;
};

// A panel with the raised one-pixel bevel and no caption.
class TPanel : public QWidget {
public:
    TPanel(QWidget* parent, const QRect& geometry, const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Keyboard use. The style marks keyboard focus on buttons and radio buttons but not on scroll
// bars or on edit fields with a border of their own; those two draw the mark themselves, and only
// once the focus has moved by keyboard, so that a mouse user sees the window unchanged.
class TScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

class TEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Tab enters the group of radio buttons at the checked one, wherever the check came from; the
// arrow keys move within the group and check as they go.
void TabStopAtChecked(std::span<QRadioButton* const> group);

// Return and Enter click `button` as Space does: push buttons outside a dialog and radio buttons
// ignore them otherwise.
void ClickOnEnter(QAbstractButton* button);

// While `page` is shown it lies over the window: `control` takes the focus when the page appears
// and Tab keeps it there, instead of moving on to controls that the page hides.
void KeepFocusOnPage(QWidget* page, QWidget* control);

// A push button whose caption breaks between words to fit the button.
class TWrapButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The measurement table with a fixed header row (row 0) and a fixed row-number column
// (column 0), addressed by column and row like the cells of a string grid. RowCount counts the
// header row. Cells keep their text beyond the row count too, as a string grid's do: a selection
// writes its rows before it sets the new count, and the rows then appear filled.
class TStringGrid : public QTableWidget, public TMeasurementTable {
public:
    TStringGrid(QWidget* parent, const QRect& geometry);

    int RowCount() const override;
    void SetRowCount(int rows);
    QString Cell(int column, int row) const;
    void SetCell(int column, int row, const QString& text);
    void SetCell(int column, int row, const std::string& text) override;
    void ClearRow(int row) override;
    int TopRow() const;
    void SetTopRow(int row) override;

    static constexpr int ColumnCount = 4;
    static constexpr int RowHeight = GridRowHeight;
    static constexpr int MaxRows = MaxMeasurements + 1;

private:
    void ShowCell(int column, int row);

    // Every cell's text, shown or not; fixed in size like the measurement buffer.
    std::array<std::array<QString, ColumnCount>, MaxRows> Texts;
};

} // namespace rvfit
