// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/CalendarFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <libical/ical.h>

#include <windows.h>

using Found = CalendarReading::Found;

namespace {

// Windows has no zone data of its own that libical reads: the installer puts libical's beside the
// program; a build folder's program reads the toolchain's, where libical was built to look.
void useZonesBesideProgram()
{
    static const bool once = [] {
        const QString zones = QCoreApplication::applicationDirPath() + QStringLiteral("/zoneinfo");
        if (QFileInfo(zones).isDir())
            set_zone_directory(QDir::toNativeSeparators(zones).toLocal8Bit().constData());
        return true;
    }();
    (void)once;
}

} // namespace

CalendarReading CalendarFile::readFile(const QString &path, const QDateTime &now, QDeadlineTimer deadline)
{
    useZonesBesideProgram();
    CalendarReading r;
    const auto unreadable = [&r](DWORD error) {
        r.found = Found::Unreadable;
        r.problem = qt_error_string(int(error));
        return r;
    };
    // Only a file on a disk is read: a pipe or a device may never end.
    const HANDLE h = ::CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return unreadable(::GetLastError());
    const auto closed = qScopeGuard([h] { ::CloseHandle(h); });
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(h) != FILE_TYPE_DISK || !::GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        r.found = Found::NotAFile;
        return r;
    }
    // One byte more than the most it takes: enough to tell it is too large.
    QByteArray bytes(MaxBytes + 1, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        DWORD n = 0;
        if (!::ReadFile(h, bytes.data() + done, DWORD(bytes.size() - done), &n, nullptr))
            return unreadable(::GetLastError());
        if (n == 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    return read(bytes, now, deadline);
}
