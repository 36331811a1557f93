#include "platform/InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <stddef.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

InstanceLock::InstanceLock(const QString &name)
{
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray bytes = name.toUtf8();
    const std::size_t length =
        std::min<std::size_t>(static_cast<std::size_t>(bytes.size()), sizeof addr.sun_path - 1);
    // A leading NUL puts the name in the abstract namespace: no file, nothing to clean up.
    std::memcpy(addr.sun_path + 1, bytes.constData(), length);
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
    if (::bind(m_fd, reinterpret_cast<const sockaddr *>(&addr), size) == 0) {
        m_result = Result::Acquired;
        return;
    }
    m_result = errno == EADDRINUSE ? Result::AlreadyHeld : Result::Failed;
    ::close(m_fd);
    m_fd = -1;
}

InstanceLock::~InstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
