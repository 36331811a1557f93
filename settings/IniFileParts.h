// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <functional>

// What the settings file's system parts (IniFile_unix.cpp, IniFile_win.cpp) share with the rest.
namespace IniFileParts {

// The tests' hooks: before the new file takes the old one's place, and a system call to fail.
std::function<void()> &beforeReplaceHook();
std::function<bool(const char *)> &ioFaultHook();
// Whether a test wants this system call to fail (then errno is EIO).
bool injected(const char *call);
// The start of our temporary files' names in the file's folder: hidden, and with a marker no
// user would choose.
QByteArray temporaryPrefix(const QByteArray &fileName);

} // namespace IniFileParts
