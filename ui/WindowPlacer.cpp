// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowPlacer.h"

#include "ui/FrameExtents.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

WindowPlacer::WindowPlacer(QWidget *window) : QObject(window), m_window(window) {}

WindowPlacer::~WindowPlacer() = default;

void WindowPlacer::shown()
{
    // Under a window manager the frame is known only once the window is framed and shown.
    if (QWindow *w = m_window->windowHandle())
        w->installEventFilter(this);
    if (!m_frameWatch) {
        // Placed after Qt has taken in the frame stated.
        m_frameWatch = std::make_unique<FrameExtentsWatch>(m_window->winId(), [this] {
            QMetaObject::invokeMethod(this, &WindowPlacer::place, Qt::QueuedConnection);
        });
    }
    place();
}

bool WindowPlacer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window->windowHandle() &&
        (event->type() == QEvent::Expose || event->type() == QEvent::Move))
        place();
    return QObject::eventFilter(watched, event);
}

void WindowPlacer::place()
{
    // Placed at the show, and again whenever the window manager's frame turns out other than the
    // one it was placed with (a window manager starting at the same moment states it late, or
    // states a first one that is not the final one), until the user has moved the window.
    // Maximised, full screen or minimised: the user has placed it; the window manager's frame
    // for that state says nothing about the window's own place.
    if (m_window->windowState() != Qt::WindowNoState) {
        m_userPlaced = true;
        return;
    }
    const QRect outerRect = m_window->frameGeometry(), inner = m_window->geometry();
    QMargins frame(inner.left() - outerRect.left(), inner.top() - outerRect.top(),
                   outerRect.right() - inner.right(), outerRect.bottom() - inner.bottom());
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
        frame = QMargins();         // one that does not surround the window is none yet
    const QMargins qtFrame = frame; // what move() takes the frame to be
    // The window manager's own word, where Qt has not taken it in (one that started late).
    if (const auto stated = m_frameWatch ? m_frameWatch->extents() : std::nullopt; stated && *stated != frame)
        frame = *stated;
    if (m_placedFrame && frame == *m_placedFrame) {
        // Moved elsewhere under a known frame: the user's doing (a window manager taking the
        // window over moves it before its frame is known).
        const QPoint clientWasPut = m_placedAt + QPoint(frame.left(), frame.top());
        if (!frame.isNull() && inner.topLeft() != clientWasPut && outerRect.topLeft() != m_placedAt)
            m_userPlaced = true;
        return;
    }
    m_placedFrame = frame;
    // The 410 x 410 minimum and the centring are of the outer window, frame and title bar included.
    Q_EMIT framed();
    if (m_userPlaced)
        return;
    if (const QScreen *s = m_window->screen()) {
        const QRect area = s->availableGeometry();
        const QSize outer =
            m_window->size() + QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
        // Centred; a window larger than the screen keeps its title bar on it.
        m_placedAt = QPoint(std::max(area.x(), area.x() + (area.width() - outer.width()) / 2),
                            std::max(area.y(), area.y() + (area.height() - outer.height()) / 2));
        m_window->move(m_placedAt + QPoint(frame.left() - qtFrame.left(), frame.top() - qtFrame.top()));
    }
}

void WindowPlacer::toggleFullScreen()
{
    if (m_window->isFullScreen()) {
        m_window->setWindowState(m_stateBeforeFullScreen);
    } else {
        m_stateBeforeFullScreen = m_window->windowState() & ~(Qt::WindowFullScreen | Qt::WindowMinimized);
        m_window->setWindowState(m_stateBeforeFullScreen | Qt::WindowFullScreen);
    }
}

void WindowPlacer::keepOnTop(bool onTop)
{
    if (m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    // On the window itself once it exists: setting the widget's flags would hide it.
    m_window->overrideWindowFlags(onTop ? m_window->windowFlags() | Qt::WindowStaysOnTopHint
                                        : m_window->windowFlags() & ~Qt::WindowStaysOnTopHint);
    if (QWindow *w = m_window->windowHandle())
        w->setFlag(Qt::WindowStaysOnTopHint, onTop);
}
