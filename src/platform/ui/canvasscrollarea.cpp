#include "canvasscrollarea.h"

#include <QApplication>
#include <QChildEvent>
#include <QEvent>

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
    canvas->installEventFilter(this);
    setWidget(canvas);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { showFocused(now); });
}

bool CanvasScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_canvas) {
        if (event->type() == QEvent::ChildAdded) {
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
    ensureVisible(area.center().x(), area.center().y(), area.width() / 2 + margin, area.height() / 2 + margin);
}
