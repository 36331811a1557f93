// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>

#include <functional>
#include <optional>

// Tells when the window manager states the frame it puts around a window (_NET_FRAME_EXTENTS). Qt
// reads the frame from it as well but tells nobody, and the window may neither move nor be exposed
// again after it. Without an X11 display it never tells.
class FrameExtentsWatch : public QAbstractNativeEventFilter
{
  public:
    // Calls `changed` from within the event's delivery, before Qt has taken in the new frame.
    FrameExtentsWatch(quintptr window, std::function<void()> changed);
    ~FrameExtentsWatch() override;
    FrameExtentsWatch(const FrameExtentsWatch &) = delete;
    FrameExtentsWatch &operator=(const FrameExtentsWatch &) = delete;

    // The frame as the window manager states it now; nothing before it has stated one. Qt's own
    // idea of the frame may lag behind, when the window manager started after the window was shown.
    std::optional<QMargins> extents() const;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

  private:
    quint32 m_window = 0;
    quint32 m_atom = 0;
    std::function<void()> m_changed;
};
