// SPDX-License-Identifier: GPL-3.0-or-later
// Placing the window: centred on its screen and at least 410 × 410 with the frame the window
// manager gives it, which may become known only after the window is shown.
#include "ui/FrameExtents.h"
#include "ui/TForm1.h"
#include "ui/TrayPresence.h"
#include "ui/WindowMetrics.h"

#include <QScreen>
#include <QWindow>

using namespace WindowMetrics;

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_tray->withdrawOverrunNotice(); // the window itself says it now
    // The readouts were left alone while the window was hidden: its first paint shows the run now.
    RefreshReadouts();
    // Under a window manager the frame is known only once the window is framed and shown.
    if (QWindow *w = windowHandle())
        w->installEventFilter(this);
    if (!m_frameWatch) {
        // Placed after Qt has taken in the frame stated.
        m_frameWatch = std::make_unique<FrameExtentsWatch>(
            winId(), [this] { QMetaObject::invokeMethod(this, &TForm1::placeWindow, Qt::QueuedConnection); });
    }
    placeWindow();
}

void TForm1::placeWindow()
{
    // Placed at the show, and again whenever the window manager's frame turns out other than the
    // one it was placed with (a window manager starting at the same moment states it late, or
    // states a first one that is not the final one), until the user has moved the window.
    // Maximised, full screen or minimised: the user has placed it; the window manager's frame
    // for that state says nothing about the window's own place.
    if (windowState() != Qt::WindowNoState) {
        m_userPlaced = true;
        return;
    }
    const QRect outerRect = frameGeometry(), inner = geometry();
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
    applyMinimumSize();
    if (m_userPlaced)
        return;
    if (const QScreen *s = screen()) {
        const QRect area = s->availableGeometry();
        const QSize outer = size() + QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
        // Centred; a window larger than the screen keeps its title bar on it.
        m_placedAt = QPoint(std::max(area.x(), area.x() + (area.width() - outer.width()) / 2),
                            std::max(area.y(), area.y() + (area.height() - outer.height()) / 2));
        move(m_placedAt + QPoint(frame.left() - qtFrame.left(), frame.top() - qtFrame.top()));
    }
}
