// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/InstanceGuard.h"

#include "resources/Texts.h"

#include <QMessageBox>

namespace InstanceGuard {

bool refuseSecondCopy(const InstanceLock &lock)
{
    // A failed lock (no socket, say) lets the program run unguarded rather than not at all.
    if (lock.result() != InstanceLock::Result::AlreadyHeld)
        return false;
    // The running copy comes to the front; the message tells why nothing else opens.
    InstanceLock::knock(Name);
    QMessageBox box(QMessageBox::Information, Texts::information, Texts::alreadyRunning, QMessageBox::Ok);
    // Above the running copy, which raises itself at the knock: a message behind it would keep
    // this process waiting until someone finds it.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
    return true;
}

} // namespace InstanceGuard
