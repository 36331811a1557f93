// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// A marker held by one process of this user: a lock on a file in the user's private runtime
// folder ($XDG_RUNTIME_DIR, or a folder of the user's own under /tmp; owned by the user and open to
// no one else). The kernel frees the lock when the owning process ends in any way, kill -9
// included, so no stale lock is ever left behind; another user can neither take it nor reach it,
// and two users of one machine each hold their own. The holder listens on a socket beside it: a
// second copy knocks to have the first one come to the front.
// On Windows the marker is a named mutex private to the user's session (Local\), which the system
// frees with its last handle; the running copy hears knocks at its session door
// (platform/SessionDoor.h), so socket() is -1 and takeKnock() false there.
class InstanceLock
{
  public:
    enum class Result { Acquired, AlreadyHeld, Failed };

    explicit InstanceLock(const QString &name);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    Result result() const { return m_result; }

    // The listening socket of an acquired marker (-1 otherwise), to watch for knocks.
    int socket() const { return m_fd; }
    // Takes one waiting knock; true when it came from a process of this user (no other user's
    // process can bring this window forward).
    bool takeKnock() const;
    // Knocks at the holder of the name; true when it was there to hear it.
    static bool knock(const QString &name);

  private:
    int m_lockFd = -1;
    int m_fd = -1;
    QByteArray m_socketPath;
    [[maybe_unused]] void *m_mutex = nullptr; // the Windows marker's handle (unused on Linux)
    Result m_result = Result::Failed;
};
