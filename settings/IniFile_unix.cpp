// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file's system calls on Linux: read without blocking, replaced by a rename after
// fsync, the folder synced after it.
#include "settings/IniFile.h"

#include "settings/IniFileParts.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

using namespace IniFileParts;

namespace {

TIniFile::FileStamp stampOf(const struct stat &st)
{
    return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::int64_t(st.st_size),
            std::int64_t(st.st_mtim.tv_sec), std::int64_t(st.st_mtim.tv_nsec)};
}

} // namespace

const TIniFile::Content &TIniFile::content() const
{
    // Opened without blocking (a FIFO would hang the start) and read only as a regular file of at
    // most MaxSize bytes; a missing file, or a link to nothing, reads as empty. Parsed again only
    // when the file changed since the last read or write.
    const QByteArray path = QFile::encodeName(m_fileName);
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const bool missing = errno == ENOENT;
        m_content = Content{};
        m_content.readable = missing;
        return m_content;
    }
    struct stat st = {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= MaxSize;
    if (regular && m_content.stored && m_content.file == stampOf(st)) {
        ::close(fd);
        return m_content;
    }
    m_content = Content{};
    if (!regular) {
        ::close(fd);
        return m_content; // there, but not ours to read or to replace
    }
    QByteArray bytes(static_cast<qsizetype>(st.st_size) + 1, Qt::Uninitialized);
    qsizetype done = 0;
    bool failed = false;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.begin() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0)
            break;
        done += n;
    }
    ::close(fd);
    // Grown while read beyond what it was: read again next time.
    if (failed || done > st.st_size)
        return m_content;
    bytes.truncate(done);
    m_content = parse(bytes);
    m_content.stamp(stampOf(st));
    return m_content;
}

bool TIniFile::mayReplace() const
{
    return ::faccessat(AT_FDCWD, folder().constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

QByteArray TIniFile::replacedPath() const
{
    const QByteArray path = QFile::encodeName(m_fileName);
    struct stat link = {};
    if (::lstat(path.constData(), &link) != 0 || !S_ISLNK(link.st_mode))
        return path;
    // A link of the user's own (a dotfile manager's) is followed, and stays a link; a link or a
    // file of another user's is not written through.
    if (link.st_uid != ::geteuid())
        throw SettingsWriteError(m_fileName);
    if (char *resolved = ::realpath(path.constData(), nullptr)) {
        const QByteArray target(resolved);
        std::free(resolved);
        struct stat st = {};
        if (::stat(target.constData(), &st) == 0 && st.st_uid != ::geteuid())
            throw SettingsWriteError(m_fileName);
        return target;
    }
    return path; // a link to nothing: the first write puts a file in its place, as before
}

TIniFile::FileStamp TIniFile::replaceFile(const QByteArray &data) const
{
    // The whole new content reaches the disk in a temporary file beside the old one before it
    // takes the old one's place; a full disk or any other failure leaves the old file as it was.
    const QByteArray path = replacedPath();
    struct Temporary
    {
        QByteArray name;
        int fd = -1;
        bool renamed = false;
        ~Temporary()
        {
            if (fd >= 0)
                ::close(fd);
            if (!renamed)
                ::unlink(name.constData());
        }
    } temporary{temporaryPrefix(path) + "XXXXXX"};
    temporary.fd = injected("open") ? -1 : ::mkostemp(temporary.name.begin(), O_CLOEXEC);
    if (temporary.fd < 0) {
        temporary.renamed = true; // nothing was created
        throw SettingsWriteError(m_fileName);
    }
    struct stat old = {};
    mode_t mode = 0;
    if (::stat(path.constData(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(temporary.fd, mode) != 0)
        throw SettingsWriteError(m_fileName);
    for (qsizetype done = 0; done < data.size();) {
        const ssize_t n = injected("write") ? -1
                                            : ::write(temporary.fd, data.constData() + done,
                                                      static_cast<size_t>(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw SettingsWriteError(m_fileName);
        done += n;
    }
    const int fd = std::exchange(temporary.fd, -1);
    if (injected("fsync") || ::fsync(fd) != 0) {
        ::close(fd);
        throw SettingsWriteError(m_fileName);
    }
    // The rename keeps the file's inode and time: this is how the next read finds it.
    struct stat written = {};
    if (::fstat(fd, &written) != 0)
        written = {};
    if (::close(fd) != 0 || injected("close"))
        throw SettingsWriteError(m_fileName);
    if (beforeReplaceHook())
        beforeReplaceHook()();
    if (injected("rename") || ::rename(temporary.name.constData(), path.constData()) != 0)
        throw SettingsWriteError(m_fileName);
    temporary.renamed = true;
    // The rename itself is made lasting with the folder.
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    if (const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return stampOf(written);
}

int TIniFile::removeStaleTemporaries(const QString &fileName)
{
    // Ours are hidden, carry our marker and six letters or digits, and are regular files of this
    // user: a file the user named (tarvo.ini.backup), a link or a folder is never touched. Read
    // with the plain directory calls: this runs at every start.
    const QFileInfo info(fileName);
    const QByteArray prefix = temporaryPrefix(QFile::encodeName(info.fileName()));
    DIR *dir = ::opendir(QFile::encodeName(info.absolutePath()).constData());
    if (!dir)
        return 0;
    auto letterOrDigit = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    };
    int removed = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.size() != std::size_t(prefix.size()) + 6 || !name.starts_with(prefix.constData()) ||
            !std::all_of(name.end() - 6, name.end(), letterOrDigit))
            continue;
        struct stat st = {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    // A link's writes leave their temporaries beside its target.
    struct stat link = {};
    const QByteArray path = QFile::encodeName(info.absoluteFilePath());
    if (::lstat(path.constData(), &link) == 0 && S_ISLNK(link.st_mode) && link.st_uid == ::geteuid()) {
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty() && QFileInfo(target).absolutePath() != info.absolutePath())
            removed += removeStaleTemporaries(target);
    }
    return removed;
}

