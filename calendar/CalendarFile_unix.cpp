// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/CalendarFile.h"

#include <QFile>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using Found = CalendarReading::Found;

CalendarReading CalendarFile::readFile(const QString &path, const QDateTime &now, QDeadlineTimer deadline)
{
    CalendarReading r;
    const auto unreadable = [&r](int error) {
        r.found = Found::Unreadable;
        r.problem = QString::fromLocal8Bit(std::strerror(error));
        return r;
    };
    // A FIFO would block the read until a writer comes, a device may never end: only a regular
    // file is opened, and that without waiting, and checked again once open.
    const QByteArray name = QFile::encodeName(path);
    struct stat st = {};
    if (::stat(name.constData(), &st) != 0)
        return unreadable(errno);
    if (!S_ISREG(st.st_mode)) {
        r.found = Found::NotAFile;
        return r;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return unreadable(errno);
    const auto closed = qScopeGuard([fd] { ::close(fd); });
    if (::fstat(fd, &st) != 0)
        return unreadable(errno);
    if (!S_ISREG(st.st_mode)) {
        r.found = Found::NotAFile;
        return r;
    }
    // One byte more than the most it takes: enough to tell it is too large.
    QByteArray bytes(MaxBytes + 1, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return unreadable(errno);
        if (n == 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    return read(bytes, now, deadline);
}
