#pragma once

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>

// Runs action on each modal window of type W that shows up while this lives, once the window is
// on screen with its geometry settled: a maximised window gets its size from the window system a
// moment after it shows, and an action that reads the size must not see the size before.
// The action is expected to close the window; one left open is not acted on again.
template<class W>
class WhenShown
{
public:
    explicit WhenShown(std::function<void(W *)> action)
    {
        m_poll.setInterval(20);
        QObject::connect(&m_poll, &QTimer::timeout, [this, action] {
            auto *window = qobject_cast<W *>(QApplication::activeModalWidget());
            if (!window || !window->isVisible() || window == m_lastActedOn)
                return;
            m_poll.stop();
            QTest::qWaitFor([window] { return settled(window); }, 2000);
            m_lastActedOn = window;
            ++shown;
            action(window);
            m_poll.start();
        });
        m_poll.start();
    }

    int shown = 0;

private:
    static bool settled(const QWidget *window)
    {
        if (!window->windowHandle() || !window->windowHandle()->isExposed())
            return false;
        return !window->isMaximized()
               || window->frameGeometry().size() == window->screen()->availableGeometry().size();
    }

    QTimer m_poll;
    QPointer<W> m_lastActedOn;
};
