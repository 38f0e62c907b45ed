/*
 * Keeps a canvas of absolutely placed controls inside a scroll area. The canvas stays at least its
 * design size and is refitted whenever one of its widget children moves, resizes, shows, hides or
 * is removed; the focused control is scrolled into view. Event filters on the canvas, on each
 * widget child and, through fillWindow, on the window drive this, and the window is sized to its
 * screen each time it is shown.
 */
#include "canvasscrollarea.h"

#include "screenplace.h"

#include <QApplication>
#include <QChildEvent>
#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Room left below and beside the outermost child, as between the other controls.
constexpr int margin = 5;

} // namespace

CanvasScrollArea::CanvasScrollArea(QWidget *canvas, QSize designSize, QWidget *parent)
    : QScrollArea(parent)
    , m_canvas(canvas)
    , m_designSize(designSize)
{
    // The area is no stop of its own when tabbing: the controls on the canvas are.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    canvas->setFixedSize(designSize);
    // Watching the canvas lets each new widget child receive this filter too.
    canvas->installEventFilter(this);
    setWidget(canvas);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { showFocused(now); });
}

CanvasScrollArea *CanvasScrollArea::fillWindow(QWidget *window, QWidget *canvas, QSize designSize)
{
    auto *area = new CanvasScrollArea(canvas, designSize, window);
    // Set before fitWindowToScreen, which dereferences it.
    area->m_window = window;
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    window->installEventFilter(area);
    area->fitWindowToScreen();
    return area;
}

// Sized before every showing: the window may be shown on another screen than the last time.
void CanvasScrollArea::fitWindowToScreen()
{
    const QRect available = m_window->screen()->availableGeometry();
    const QSize room = available.size() - frameAllowance(m_window);
    QSize size = m_designSize;
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // A scroll bar takes room from the other direction: a design of 800×900 in room of 1200×700
    // with 16 px bars grows to 816×900, then is bounded to 816×700.
    if (size.height() > room.height())
        size.rwidth() += scrollBar;
    if (size.width() > room.width())
        size.rheight() += scrollBar;
    m_window->setFixedSize(size.boundedTo(room));
    keepOnScreen(m_window);
}

bool CanvasScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Show)
            fitWindowToScreen();
        return QScrollArea::eventFilter(watched, event);
    }
    if (watched == m_canvas) {
        if (event->type() == QEvent::ChildAdded) {
            // Only widget children are watched; their moves, resizes, showings and hidings reach
            // the switch below.
            if (QObject *child = static_cast<QChildEvent *>(event)->child(); child->isWidgetType())
                child->installEventFilter(this);
        } else if (event->type() == QEvent::ChildRemoved) {
            fitCanvas();
        }
        return QScrollArea::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        fitCanvas();
        break;
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}

void CanvasScrollArea::fitCanvas()
{
    QSize size = m_designSize;
    for (QObject *object : m_canvas->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (!child || child->isHidden())
            continue;
        const QRect area = child->geometry();
        // right() is one pixel short of the edge: a child at x 10 and 100 wide ends at 109, so the
        // canvas needs 115 with the margin.
        size = size.expandedTo(QSize(area.right() + 1 + margin, area.bottom() + 1 + margin));
    }
    if (m_canvas->size() != size)
        m_canvas->setFixedSize(size);
}

void CanvasScrollArea::showFocused(QWidget *now)
{
    // The whole control, not only its text caret as ensureWidgetVisible would bring into view.
    if (!now || !m_canvas->isAncestorOf(now))
        return;
    const QRect area(now->mapTo(m_canvas, QPoint(0, 0)), now->size());
    // Half the size plus the margin as distances keeps the whole control and the margin around it
    // in view.
    ensureVisible(area.center().x(), area.center().y(), area.width() / 2 + margin, area.height() / 2 + margin);
}
