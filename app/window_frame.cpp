#include "window_frame.h"

#include "unit1.h"

#include <algorithm>

#include <QEvent>
#include <QScreen>
#include <QScrollBar>

namespace rvfit {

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
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        // The style draws the arrows in the window-text colour, which is white on this window.
        QPalette palette = bar->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        bar->setPalette(palette);
    }
    setGeometry(FrameOnScreen(formBounds, screen()->availableGeometry()));
}

// "Ende" closes the form; the program ends with its window once the form has gone.
bool TWindowFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Form1 && event->type() == QEvent::Close)
        QMetaObject::invokeMethod(
            this, [this] { if (Form1->isHidden()) close(); }, Qt::QueuedConnection);
    return QScrollArea::eventFilter(watched, event);
}

} // namespace rvfit
