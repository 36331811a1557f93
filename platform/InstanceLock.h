#pragma once

#include <QString>

// A machine-wide marker held by one process: an abstract-namespace Unix socket bound to a name.
// The kernel frees the name when the owning process ends in any way, kill -9 included, so no stale
// lock is ever left behind.
class InstanceLock
{
  public:
    enum class Result { Acquired, AlreadyHeld, Failed };

    explicit InstanceLock(const QString &name);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    Result result() const { return m_result; }

  private:
    int m_fd = -1;
    Result m_result = Result::Failed;
};
