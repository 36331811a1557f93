// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A machine-wide marker held by one process: an abstract-namespace Unix socket bound to a name.
// The kernel frees the name when the owning process ends in any way, kill -9 included, so no stale
// lock is ever left behind. The holder listens on it: a second copy knocks to have the first one
// come to the front.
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
    int m_fd = -1;
    Result m_result = Result::Failed;
};
