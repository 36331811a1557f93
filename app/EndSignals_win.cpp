// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EndSignals.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <windows.h>

namespace EndSignals {

namespace {

QPointer<QObject> target;
std::function<void()> ending;

// Called on a thread of the system's: the save runs on the window's thread, and the handler waits
// for it, since the system ends the process once a close or shut-down handler returns. Before
// there is a window to save, the demand ends the process as it would without a handler.
BOOL WINAPI onControl(DWORD)
{
    if (!target)
        return FALSE;
    QMetaObject::invokeMethod(target, ending, Qt::BlockingQueuedConnection);
    return TRUE;
}

} // namespace

void catchThem()
{
    ::SetConsoleCtrlHandler(onControl, TRUE);
}

void deliverTo(QObject *context, std::function<void()> onEnd)
{
    ending = std::move(onEnd);
    target = context;
}

} // namespace EndSignals
