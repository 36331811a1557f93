// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/InstanceLock.h"

#include "platform/SessionDoor.h"

#include <windows.h>

namespace {

// Local\: the mutex is the session's, not the machine's; the name with anything but letters and
// digits as '-' (a backslash would name a folder of the object manager).
std::wstring mutexName(const QString &name)
{
    QString plain = name;
    for (QChar &c : plain) {
        if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
              (c >= QLatin1Char('0') && c <= QLatin1Char('9'))))
            c = QLatin1Char('-');
    }
    return (QStringLiteral("Local\\Tarvo-") + plain).toStdWString();
}

} // namespace

InstanceLock::InstanceLock(const QString &name)
{
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, mutexName(name).c_str());
    if (!mutex)
        return; // Failed: the program runs unguarded rather than not at all
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(mutex);
        m_result = Result::AlreadyHeld;
        return;
    }
    m_mutex = mutex;
    m_result = Result::Acquired;
}

InstanceLock::~InstanceLock()
{
    if (m_mutex)
        ::CloseHandle(static_cast<HANDLE>(m_mutex));
}

bool InstanceLock::takeKnock() const
{
    return false; // knocks arrive at the session door
}

bool InstanceLock::knock(const QString &)
{
    // The door is a named pipe: a plain client writes its one line without Qt's network library.
    const std::wstring pipe = (QStringLiteral("\\\\.\\pipe\\") + SessionDoor::name()).toStdWString();
    if (!::WaitNamedPipeW(pipe.c_str(), 2000))
        return false;
    HANDLE h = ::CreateFileW(pipe.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const char line[] = "Show\n";
    DWORD written = 0;
    const bool sent = ::WriteFile(h, line, sizeof line - 1, &written, nullptr) && written == sizeof line - 1;
    char answer[8] = {};
    DWORD read = 0;
    const bool heard = sent && ::ReadFile(h, answer, sizeof answer - 1, &read, nullptr) && read >= 2 &&
                       answer[0] == 'o' && answer[1] == 'k';
    ::CloseHandle(h);
    return heard;
}
