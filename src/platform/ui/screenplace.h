#pragma once

#include <QSize>

class QWidget;

// What the window system adds around a window: its frame once the window has been shown with one,
// before that as much as a title bar and borders usually take.
QSize frameAllowance(const QWidget *window);

// Moves a window, its frame included, into the available area of its screen, as little as it
// takes: a window placed beside a control low on a small screen would lose its bottom.
void keepOnScreen(QWidget *window);
