// SPDX-License-Identifier: GPL-3.0-or-later
// On Windows the notification area comes back with Explorer, which announces it to every window
// with the registered message "TaskbarCreated".
#include "ui/TrayAreaWatch.h"

#include <QCoreApplication>

#include <windows.h>

TrayAreaWatch::TrayAreaWatch(QObject *parent) : QObject(parent)
{
    m_managerMessage = ::RegisterWindowMessageW(L"TaskbarCreated");
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TrayAreaWatch::~TrayAreaWatch()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

void TrayAreaWatch::followManager() {}

bool TrayAreaWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (m_managerMessage && eventType == "windows_generic_MSG" &&
        static_cast<const MSG *>(message)->message == m_managerMessage)
        Q_EMIT changed();
    return false;
}
