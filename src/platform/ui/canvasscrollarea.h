#pragma once

#include <QScrollArea>
#include <QSize>

// A scroll area over a canvas of absolutely placed controls. The canvas keeps at least its design
// size and grows to hold every shown child, so a control that grows or moves (a panel uncovering
// rows, a box added below the others) is never cut off; and a control that takes the focus, by
// Tab, Enter or a click, is scrolled into view.
class CanvasScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    CanvasScrollArea(QWidget *canvas, QSize designSize, QWidget *parent = nullptr);

    // Makes the canvas the whole content of a window (a dialog of absolutely placed controls):
    // the window takes the design size, or, when the available area of its screen is smaller, as
    // much of it as the window system's frame leaves, and then scrolls.
    static CanvasScrollArea *fillWindow(QWidget *window, QWidget *canvas, QSize designSize);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitCanvas();
    void showFocused(QWidget *now);
    void fitWindowToScreen();

    QWidget *m_canvas;
    QSize m_designSize;
    QWidget *m_window = nullptr; // the window the canvas fills, if any
};
