#include "window_frame.h"

#include "unit1.h"

#include <algorithm>

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

namespace rvfit {

namespace {

// A control whose value a wheel turn changes and which can take the focus: the parameter scroll
// bars, and spin or combo boxes should the form gain any. The table scrolls its own rows.
bool TurnsWithWheel(const QWidget* control)
{
    const bool wheelControl = qobject_cast<const QAbstractSlider*>(control) != nullptr ||
                              qobject_cast<const QAbstractSpinBox*>(control) != nullptr ||
                              qobject_cast<const QComboBox*>(control) != nullptr;
    return wheelControl && (control->focusPolicy() & Qt::TabFocus) != 0;
}

} // namespace

QRect FrameOnScreen(const QRect& formBounds, const QRect& available)
{
    if (available.isEmpty())
        return formBounds;
    QRect bounds(formBounds.topLeft(), formBounds.size().boundedTo(available.size()));
    bounds.moveLeft(std::clamp(bounds.left(), available.left(), available.right() + 1 - bounds.width()));
    bounds.moveTop(std::clamp(bounds.top(), available.top(), available.bottom() + 1 - bounds.height()));
    return bounds;
}

TWindowFrame::TWindowFrame(TForm1* form) : Form1(form)
{
    const QRect formBounds = form->geometry();
    setObjectName(QStringLiteral("Form1Frame"));
    setWindowTitle(form->windowTitle());
    setWindowIcon(form->windowIcon());
    connect(form, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
    connect(form, &QWidget::windowIconChanged, this, &QWidget::setWindowIcon);

    // No border, no focus of its own: on a large screen the window looks and tabs as the form
    // alone. Tab still scrolls the focused control into view.
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The form fills a larger window and scrolls in a smaller one.
    form->setMinimumSize(LayoutExtent);
    setWidgetResizable(true);
    setWidget(form);
    form->installEventFilter(this);
    for (QWidget* control : form->findChildren<QWidget*>())
        if (TurnsWithWheel(control))
            control->installEventFilter(this);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        // The style draws the arrows in the window-text colour, which is white on this window.
        QPalette palette = bar->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        bar->setPalette(palette);
    }
    setGeometry(FrameOnScreen(formBounds, screen()->availableGeometry()));
}

bool TWindowFrame::Scrolls() const
{
    return verticalScrollBar()->maximum() > verticalScrollBar()->minimum() ||
           horizontalScrollBar()->maximum() > horizontalScrollBar()->minimum();
}

// "Ende" closes the form; the program ends with its window once the form has gone. While the
// window scrolls, a wheel turn over a control without the focus scrolls the window: a pupil who
// only wanted to scroll would otherwise change the fit. A click or Tab gives the control the
// wheel.
bool TWindowFrame::eventFilter(QObject* watched, QEvent* event)
{
    const auto* control = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::Wheel && control != Form1 && Form1->isAncestorOf(control) && Scrolls() &&
        !control->hasFocus()) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    if (watched == Form1 && event->type() == QEvent::Close)
        QMetaObject::invokeMethod(
            this, [this] { if (Form1->isHidden()) close(); }, Qt::QueuedConnection);
    return QScrollArea::eventFilter(watched, event);
}

} // namespace rvfit
