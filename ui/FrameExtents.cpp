// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FrameExtents.h"

#include <QGuiApplication>

#include <cstdlib>
#include <xcb/xcb.h>

// Looks up the atom of the frame property once, then filters the application's native events for
// changes of that property on one window and calls back. The callback carries no value: extents()
// asks the X server afresh and waits for the reply. m_atom also records that the filter is
// installed; without an X11 connection it stays 0, and extents() then returns nothing.
FrameExtentsWatch::FrameExtentsWatch(quintptr window, std::function<void()> changed)
    : m_window(static_cast<quint32>(window)), m_changed(std::move(changed))
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    static const char name[] = "_NET_FRAME_EXTENTS";
    // The 0 creates the atom if nobody has yet, so a window manager started later gets the same
    // one.
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (!reply)
        return;
    m_atom = reply->atom;
    std::free(reply);
    qGuiApp->installNativeEventFilter(this);
}

FrameExtentsWatch::~FrameExtentsWatch()
{
    if (m_atom && qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
}

std::optional<QMargins> FrameExtentsWatch::extents() const
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection || !m_atom)
        return std::nullopt;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, m_window, m_atom, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    if (!reply)
        return std::nullopt;
    std::optional<QMargins> frame;
    // Four 32-bit values are 16 bytes. A property that is not set has format 0 and ends as
    // nothing.
    if (reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        const auto *v = static_cast<const quint32 *>(xcb_get_property_value(reply));
        // left, right, top, bottom
        if (v[0] < 1000 && v[1] < 1000 && v[2] < 1000 && v[3] < 1000)
            frame = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
    }
    std::free(reply);
    return frame;
}

bool FrameExtentsWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit only marks an event sent by another client, so it is masked out.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
    if (property->window == m_window && property->atom == m_atom)
        m_changed();
    // False in every case, so Qt still handles the event itself.
    return false;
}
