// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stddef.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A folder of this user's that no one else may enter; empty when there is none.
QByteArray privateFolder()
{
    // lstat does not follow a link, so a symbolic link in the folder's place is refused; 077
    // covers the bits of the group and of others, so mode 0700 passes and 0750 does not.
    auto ours = [](const QByteArray &folder) {
        struct stat st = {};
        return ::lstat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
               (st.st_mode & 077) == 0;
    };
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && ours(runtime))
        return runtime;
    const QByteArray fallback = "/tmp/tarvo-" + QByteArray::number(::geteuid());
    ::mkdir(fallback.constData(), 0700);
    // Checked even after a failed mkdir, since the folder may stand from an earlier run or belong
    // to someone else.
    return ours(fallback) ? fallback : QByteArray();
}

// The marker's files in that folder: the name with anything but letters and digits as '-'.
QByteArray path(const QString &name, const char *suffix)
{
    const QByteArray folder = privateFolder();
    if (folder.isEmpty())
        return {};
    // Replaced byte by byte in UTF-8, where ü takes two bytes: "Büro 1" becomes "B--ro-1". Names
    // that differ only in such bytes share one file.
    QByteArray file = name.toUtf8();
    for (char &c : file) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            c = '-';
    }
    return folder + '/' + file + suffix;
}

bool address(const QByteArray &path, sockaddr_un *a)
{
    *a = {};
    a->sun_family = AF_UNIX;
    // The path must leave room for the closing NUL, which the cleared struct supplies: of Linux's
    // 108 bytes, 107 can be used.
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof a->sun_path)
        return false;
    std::memcpy(a->sun_path, path.constData(), std::size_t(path.size()));
    return true;
}

} // namespace

InstanceLock::InstanceLock(const QString &name)
{
    const QByteArray lockPath = path(name, ".lock");
    if (lockPath.isEmpty())
        return;
    // The file stays behind on release: the lock belongs to the open file, and removing it could
    // let two processes lock different files under one name.
    m_lockFd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lockFd < 0)
        return;
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        m_result = errno == EWOULDBLOCK ? Result::AlreadyHeld : Result::Failed;
        ::close(m_lockFd);
        m_lockFd = -1;
        return;
    }
    // Set before the socket is tried, so a failure there leaves socket() at -1 but the marker
    // held.
    m_result = Result::Acquired;
    // Only the holder binds the socket: one a killed holder left is stale, and goes.
    sockaddr_un a;
    m_socketPath = path(name, ".sock");
    if (!address(m_socketPath, &a))
        return; // the marker still marks; only knocks go unheard
    ::unlink(m_socketPath.constData());
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_fd >= 0 && (::bind(m_fd, reinterpret_cast<const sockaddr *>(&a), sizeof a) != 0 || ::listen(m_fd, 4) != 0)) {
        ::close(m_fd);
        m_fd = -1;
    }
}

InstanceLock::~InstanceLock()
{
    // The socket's file goes while the lock is still held; later, a new holder might have bound
    // its own there, and the unlink would remove that one.
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(m_socketPath.constData());
    }
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

bool InstanceLock::takeKnock() const
{
    if (m_fd < 0)
        return false;
    const int peer = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0)
        return false;
    ucred credentials{};
    socklen_t size = sizeof credentials;
    const bool ours = ::getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
                      credentials.uid == ::geteuid();
    ::close(peer);
    return ours;
}

bool InstanceLock::knock(const QString &name)
{
    sockaddr_un a;
    if (!address(path(name, ".sock"), &a))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool heard = ::connect(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a) == 0;
    ::close(fd);
    return heard;
}
