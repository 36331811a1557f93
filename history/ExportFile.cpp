// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/ExportFile.h"

#include "resources/Texts.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ExportFile {

namespace {

QString failed(const QString &file, int error)
{
    return Texts::exportCannotWrite.arg(file, qt_error_string(error));
}

bool same(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the file is one of ours, by what it is: a hard link or another name of it is it too.
bool isOwn(const struct stat &target, const QStringList &own)
{
    for (const QString &path : own) {
        struct stat st = {};
        if (!path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && same(st, target))
            return true;
    }
    return false;
}

// All of it, or the error: a write may take a part, a signal may break into it.
int writeAll(int fd, const QByteArray &data)
{
    const char *at = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, std::size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        at += n;
        left -= n;
    }
    return 0;
}

// Written, made lasting and closed; the error, if any, of the first step that failed.
int finish(int fd, const QByteArray &data, bool lasting)
{
    int error = writeAll(fd, data);
    if (!error && lasting && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    return error;
}

std::optional<QString> writeNew(const QString &file, const QByteArray &name, const QByteArray &data)
{
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return failed(file, errno);
    if (const int error = finish(fd, data, true)) {
        ::unlink(name.constData());
        return failed(file, error);
    }
    return std::nullopt;
}

// A file of ours beside it, written whole, then renamed over it: a reader sees the old or the new.
std::optional<QString> replace(const QString &file, const QByteArray &name, const struct stat &was,
                               const QByteArray &data)
{
    const QFileInfo info(file);
    QByteArray temporary =
        QFile::encodeName(info.absolutePath()) + "/." + QFile::encodeName(info.fileName()) + ".tarvo-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failed(file, errno);
    ::fchmod(fd, was.st_mode & 0777);
    int error = finish(fd, data, true);
    // What stands there now is still the file that was looked at.
    struct stat now = {};
    if (!error && (::lstat(name.constData(), &now) != 0 || !S_ISREG(now.st_mode) || !same(now, was)))
        error = EEXIST;
    if (!error && ::rename(temporary.constData(), name.constData()) != 0)
        error = errno;
    if (error) {
        ::unlink(temporary.constData());
        return failed(file, error);
    }
    return std::nullopt;
}

// A pipe or a terminal: written in place, and it stays what it is.
std::optional<QString> writeInPlace(const QString &file, const QByteArray &name, const QByteArray &data)
{
    const int fd = ::open(name.constData(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failed(file, errno);
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) {
        ::close(fd);
        return Texts::exportNoFile.arg(file);
    }
    if (const int error = finish(fd, data, false))
        return failed(file, error);
    return std::nullopt;
}

} // namespace

QStringList ownFiles(const QString &historyPath, const QString &settingsPath, const QString &programPath)
{
    return {historyPath,
            historyPath + QStringLiteral("-wal"),
            historyPath + QStringLiteral("-shm"),
            settingsPath,
            programPath,
            QStringLiteral("/proc/self/exe")};
}

std::optional<QString> write(const QString &file, const QByteArray &data, const QStringList &own)
{
    const QByteArray name = QFile::encodeName(file);
    struct stat st = {};
    if (::lstat(name.constData(), &st) != 0) {
        if (errno != ENOENT)
            return failed(file, errno);
        return writeNew(file, name, data);
    }
    if (S_ISLNK(st.st_mode))
        return Texts::exportLink.arg(file);
    if (S_ISDIR(st.st_mode))
        return Texts::exportFolder.arg(file);
    if (isOwn(st, own))
        return Texts::exportOwnFile.arg(file);
    if (S_ISREG(st.st_mode)) {
        if (st.st_uid != ::geteuid())
            return Texts::exportNotOwn.arg(file);
        return replace(file, name, st, data);
    }
    if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))
        return writeInPlace(file, name, data);
    return Texts::exportNoFile.arg(file);
}

} // namespace ExportFile
