// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <stddef.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Makes one process the holder of a name by binding a socket in Linux's abstract namespace, where
// a second bind to the same address fails. The constructor keeps the bound socket open for the
// object's lifetime; closing it, or the end of the process, frees the name. Other copies connect
// to that address to knock, and takeKnock collects those connections one at a time.
struct Address
{
    sockaddr_un addr{};
    socklen_t size = 0;
};

Address abstractAddress(const QString &name)
{
    Address a;
    a.addr.sun_family = AF_UNIX;
    const QByteArray bytes = name.toUtf8();
    // One byte goes to the leading NUL, so names that agree in the 107 bytes left of Linux's 108
    // share one address.
    const std::size_t length =
        std::min<std::size_t>(static_cast<std::size_t>(bytes.size()), sizeof a.addr.sun_path - 1);
    // A leading NUL puts the name in the abstract namespace: no file, nothing to clean up.
    std::memcpy(a.addr.sun_path + 1, bytes.constData(), length);
    // The length is exact because trailing zero bytes would count as part of an abstract name.
    a.size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
    return a;
}

} // namespace

InstanceLock::InstanceLock(const QString &name)
{
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_fd < 0)
        return;
    const Address a = abstractAddress(name);
    if (::bind(m_fd, reinterpret_cast<const sockaddr *>(&a.addr), a.size) == 0) {
        m_result = Result::Acquired;
        // Without it the marker still marks; only knocks go unheard.
        ::listen(m_fd, 4);
        return;
    }
    // errno is read first, as close may overwrite it.
    m_result = errno == EADDRINUSE ? Result::AlreadyHeld : Result::Failed;
    ::close(m_fd);
    m_fd = -1;
}

InstanceLock::~InstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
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
                      credentials.uid == ::getuid();
    ::close(peer);
    return ours;
}

bool InstanceLock::knock(const QString &name)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const Address a = abstractAddress(name);
    const bool heard = ::connect(fd, reinterpret_cast<const sockaddr *>(&a.addr), a.size) == 0;
    ::close(fd);
    return heard;
}
