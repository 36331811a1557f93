// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryFiles.h"

#include <QDir>

#include <windows.h>

namespace HistoryFiles {

std::optional<std::pair<quint64, quint64>> fileId(const QString &path)
{
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    const HANDLE h = ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(h, &info);
    ::CloseHandle(h);
    if (!known)
        return std::nullopt;
    return std::pair(quint64(info.dwVolumeSerialNumber), (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
}

// A file made in the user's folder takes that folder's access list, which is the user's alone
// (%APPDATA%), or the one the user gave the program's folder: nothing to close up.
void keepPrivate(const QString &) {}

// SQLite's holder has a shared lock on the byte (LockFileEx): an exclusive one fails at once.
bool heldElsewhere(const QString &path)
{
    const std::wstring shm = QDir::toNativeSeparators(path + QStringLiteral("-shm")).toStdWString();
    const HANDLE h = ::CreateFileW(shm.c_str(), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    OVERLAPPED at{};
    at.Offset = 128;
    const bool free = ::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
    if (free)
        ::UnlockFileEx(h, 0, 1, 0, &at);
    ::CloseHandle(h);
    return !free;
}

} // namespace HistoryFiles
