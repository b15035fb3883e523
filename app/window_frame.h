#pragma once
// The program's top-level window: Form1 inside a scroll area. The layout is fixed in pixels; on a
// screen smaller than the layout the window fits the screen and scrolls, so every control stays
// reachable while the diagram and the pictures keep their pixels. Scaling the layout down to fit
// would blur the diagram's lines and make the small texts unreadable on a projector. While it
// scrolls, the mouse wheel scrolls the window except over the control that has the focus.

#include <QRect>
#include <QScrollArea>

namespace rvfit {

class TForm1;

// The window's place: the form's restored bounds, shrunk to `available` and moved inside it;
// unchanged when nothing is available. The restored form is taller than most screens, and
// without a window manager that maximises the window it would reach past the screen's edge.
QRect FrameOnScreen(const QRect& formBounds, const QRect& available);

class TWindowFrame : public QScrollArea {
public:
    // Takes `form` over; the window bears its title and icon, and closes when the form does.
    explicit TWindowFrame(TForm1* form);

    TForm1* Form() const { return Form1; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The form is larger than the window in one direction at least.
    bool Scrolls() const;

    TForm1* Form1;
};

} // namespace rvfit
