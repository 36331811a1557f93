// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TrayAreaWatch.h"

#include "bus/BusNameWatch.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

// Merges two sources of news about the notification area into one signal, changed(): the bus name,
// connected first so that it works without X11, and X11 events caught by a native event filter.
// The constructor subscribes to the screen's root window before it looks up the current manager.
// After that the filter keeps m_manager current, clearing it when that window is destroyed and
// looking it up again on an announcement.
QNativeInterface::QX11Application *x11()
{
    return qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
}

xcb_connection_t *xcbConnection()
{
    return x11() ? x11()->connection() : nullptr;
}

// Waits for the server's reply. A missing atom is created, so a result of 0 means the request
// failed; the constructor then leaves X11 out.
quint32 atom(xcb_connection_t *c, const QByteArray &name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<quint16>(name.size()), name.constData()), nullptr);
    if (!reply)
        return 0;
    const quint32 a = reply->atom;
    std::free(reply);
    return a;
}

// Adds the structure events of a window to what this connection hears of it; the toolkit may
// listen to the same window on the same connection, and keeps what it asked for.
bool hearStructure(xcb_connection_t *c, quint32 window)
{
    xcb_get_window_attributes_reply_t *attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    if (!attributes)
        return false; // gone already
    // The server replaces this client's whole mask with the new one, so leaving out the old bits
    // would end what the toolkit hears.
    const quint32 mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    std::free(attributes);
    // Checked, so that a window that went meanwhile is no error the toolkit reports.
    xcb_generic_error_t *error =
        xcb_request_check(c, xcb_change_window_attributes_checked(c, window, XCB_CW_EVENT_MASK, &mask));
    std::free(error);
    return !error;
}

} // namespace

TrayAreaWatch::TrayAreaWatch(QObject *parent) : QObject(parent)
{
    m_watcher = new BusNameWatch(QStringLiteral("org.kde.StatusNotifierWatcher"), this);
    connect(m_watcher, &BusNameWatch::changed, this, &TrayAreaWatch::changed);

    xcb_connection_t *c = xcbConnection();
    if (!c || !x11()->display())
        return;
    const int screen = DefaultScreen(x11()->display());
    m_selection = atom(c, "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen));
    m_managerMessage = atom(c, "MANAGER");
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Steps to the default screen: for screen 1 it moves on once. Too few roots leave rem at 0,
    // which is caught below.
    for (int i = 0; i < screen && it.rem; ++i)
        xcb_screen_next(&it);
    if (!m_selection || !m_managerMessage || !it.rem)
        return;
    m_root = it.data->root;
    // A new manager announces itself to the root window's structure listeners.
    hearStructure(c, m_root);
    followManager();
    qGuiApp->installNativeEventFilter(this);
}

TrayAreaWatch::~TrayAreaWatch()
{
    if (m_root && qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
}

void TrayAreaWatch::followManager()
{
    xcb_connection_t *c = xcbConnection();
    if (!c)
        return;
    // Cleared first, so that a failed reply, an unowned selection or a window already gone leaves
    // no manager.
    m_manager = 0;
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, m_selection), nullptr);
    if (!owner)
        return;
    const quint32 window = owner->owner;
    std::free(owner);
    if (window != XCB_NONE && hearStructure(c, window))
        m_manager = window;
}

bool TrayAreaWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks an event sent by a client, as announcements are: 161 & 0x7f gives 33,
    // XCB_CLIENT_MESSAGE.
    switch (event->response_type & 0x7f) {
    case XCB_DESTROY_NOTIFY:
        if (m_manager && reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window == m_manager) {
            m_manager = 0;
            Q_EMIT changed();
        }
        break;
    case XCB_CLIENT_MESSAGE: {
        const auto *m = reinterpret_cast<const xcb_client_message_event_t *>(event);
        // Managers of other selections announce themselves with the same message type; the second
        // data word names the selection.
        if (m->window == m_root && m->type == m_managerMessage && m->format == 32 &&
            m->data.data32[1] == m_selection) {
            followManager();
            Q_EMIT changed();
        }
        break;
    }
    default:
        break;
    }
    return false;
}
