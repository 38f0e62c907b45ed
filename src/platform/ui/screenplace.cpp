/*
 * Measures the frame a window system adds around a window, and shifts a window so that it and that
 * frame lie inside its screen's available area.
 */
#include "screenplace.h"

#include <QScreen>
#include <QWidget>

namespace {

// A title bar and the borders of a usual desktop's window manager.
constexpr QSize usualFrame(10, 40);

} // namespace

QSize frameAllowance(const QWidget *window)
{
    const QSize frame = window->frameGeometry().size() - window->size();
    // A frame lower than usualFrame, as before the window is first shown, is replaced by the usual
    // allowance.
    return frame.height() >= usualFrame.height() ? frame : usualFrame;
}

void keepOnScreen(QWidget *window)
{
    const QRect available = window->screen()->availableGeometry();
    const QSize whole = window->size() + frameAllowance(window);
    const int left = qBound(available.left(), window->x(), available.right() + 1 - whole.width());
    const int top = qBound(available.top(), window->y(), available.bottom() + 1 - whole.height());
    if (left != window->x() || top != window->y())
        window->move(left, top);
}
