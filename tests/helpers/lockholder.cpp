// SPDX-License-Identifier: GPL-3.0-or-later
// Holds the instance marker until killed; says "held" or "busy" on stdout first.
#include "app/InstanceGuard.h"

#include <cstdio>
#include <unistd.h>

int main()
{
    const InstanceLock lock(InstanceGuard::Name);
    std::puts(lock.result() == InstanceLock::Result::Acquired ? "held" : "busy");
    std::fflush(stdout);
    if (lock.result() != InstanceLock::Result::Acquired)
        return 1;
    for (;;)
        ::pause();
}
