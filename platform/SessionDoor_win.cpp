// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SessionDoor.h"

#include <windows.h>

namespace SessionDoor {

// Builds the name from user and session number, so "office" in session 2 gets "Tarvo-office-2";
// when a query fails, an empty user or session 0 stands in.
QString name()
{
    DWORD session = 0;
    ::ProcessIdToSessionId(::GetCurrentProcessId(), &session);
    wchar_t user[257] = {};
    DWORD size = 257;
    if (!::GetUserNameW(user, &size))
        user[0] = L'\0';
    QString own = QString::fromWCharArray(user);
    // A pipe's name takes no backslash.
    own.replace(QLatin1Char('\\'), QLatin1Char('-'));
    return QStringLiteral("Tarvo-%1-%2").arg(own).arg(session);
}

} // namespace SessionDoor
