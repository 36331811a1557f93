// SPDX-License-Identifier: GPL-3.0-or-later
// Windows draws the frame itself and Qt knows it from the start: there is nothing to watch.
#include "ui/FrameExtents.h"

FrameExtentsWatch::FrameExtentsWatch(quintptr, std::function<void()> changed) : m_changed(std::move(changed)) {}

FrameExtentsWatch::~FrameExtentsWatch() = default;

std::optional<QMargins> FrameExtentsWatch::extents() const
{
    return std::nullopt;
}

bool FrameExtentsWatch::nativeEventFilter(const QByteArray &, void *, qintptr *)
{
    return false;
}
