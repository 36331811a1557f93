// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/LinkedModule.h"

#include <QDir>

#include <windows.h>

namespace LinkedModule {

// Looks up an already loaded module, taking no reference to it, and returns its path.
QString path(const QString &file)
{
    const HMODULE module = ::GetModuleHandleW(file.toStdWString().c_str());
    if (!module)
        return {};
    wchar_t name[MAX_PATH + 1] = {};
    const DWORD n = ::GetModuleFileNameW(module, name, MAX_PATH);
    // A length of MAX_PATH means the path was cut short, so it counts as none.
    return n > 0 && n < MAX_PATH ? QDir::fromNativeSeparators(QString::fromWCharArray(name, int(n))) : QString();
}

} // namespace LinkedModule
