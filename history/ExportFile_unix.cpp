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
int writeAll(int fd, const char *at, qsizetype left)
{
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

// What became of pouring the data into a file: the first write's error, or why it was not made.
struct Poured
{
    int error = 0;
    std::optional<QString> unmade;
    bool ok() const { return !error && !unmade; }
};

// Fed, made lasting and closed.
Poured finish(int fd, const Feed &feed, bool lasting)
{
    Poured p;
    p.unmade = feed([&](const char *data, qsizetype size) {
        p.error = writeAll(fd, data, size);
        return p.error == 0;
    });
    if (p.ok() && lasting && ::fsync(fd) != 0)
        p.error = errno;
    if (::close(fd) != 0 && !p.error)
        p.error = errno;
    return p;
}

std::optional<QString> answer(const QString &file, const Poured &p)
{
    return p.error ? failed(file, p.error) : p.unmade;
}

std::optional<QString> writeNew(const QString &file, const QByteArray &name, const Feed &feed)
{
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return failed(file, errno);
    const Poured p = finish(fd, feed, true);
    if (!p.ok())
        ::unlink(name.constData());
    return answer(file, p);
}

// A file of ours beside it, written whole, then renamed over it: a reader sees the old or the new.
std::optional<QString> replace(const QString &file, const QByteArray &name, const struct stat &was,
                               const Feed &feed)
{
    const QFileInfo info(file);
    QByteArray temporary =
        QFile::encodeName(info.absolutePath()) + "/." + QFile::encodeName(info.fileName()) + ".tarvo-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failed(file, errno);
    ::fchmod(fd, was.st_mode & 0777);
    Poured p = finish(fd, feed, true);
    // What stands there now is still the file that was looked at.
    struct stat now = {};
    if (p.ok() && (::lstat(name.constData(), &now) != 0 || !S_ISREG(now.st_mode) || !same(now, was)))
        p.error = EEXIST;
    if (p.ok() && ::rename(temporary.constData(), name.constData()) != 0)
        p.error = errno;
    if (!p.ok())
        ::unlink(temporary.constData());
    return answer(file, p);
}

// A pipe or a terminal: written in place, and it stays what it is.
std::optional<QString> writeInPlace(const QString &file, const QByteArray &name, const Feed &feed)
{
    const int fd = ::open(name.constData(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failed(file, errno);
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) {
        ::close(fd);
        return Texts::exportNoFile.arg(file);
    }
    return answer(file, finish(fd, feed, false));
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
    const Feed whole = [&data](const Put &put) -> std::optional<QString> {
        put(data.constData(), data.size());
        return std::nullopt;
    };
    return write(file, whole, own);
}

std::optional<QString> write(const QString &file, const Feed &feed, const QStringList &own)
{
    const QByteArray name = QFile::encodeName(file);
    struct stat st = {};
    if (::lstat(name.constData(), &st) != 0) {
        if (errno != ENOENT)
            return failed(file, errno);
        return writeNew(file, name, feed);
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
        return replace(file, name, st, feed);
    }
    if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))
        return writeInPlace(file, name, feed);
    return Texts::exportNoFile.arg(file);
}

} // namespace ExportFile
