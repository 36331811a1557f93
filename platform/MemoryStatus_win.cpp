// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MemoryStatus.h"

#include <windows.h>

namespace {
// Counts its calls and copies the system's memory figures into MemoryStatus, leaving them all 0
// when the query fails.
std::uint64_t reads = 0;
}

std::uint64_t memoryStatusReads()
{
    return reads;
}

MemoryStatus readMemoryStatus()
{
    ++reads;
    MemoryStatus s;
    MEMORYSTATUSEX m{};
    // The call fails unless the structure's size is set first.
    m.dwLength = sizeof m;
    if (!::GlobalMemoryStatusEx(&m))
        return s;
    s.memoryLoad = m.dwMemoryLoad;
    s.totalPhys = m.ullTotalPhys;
    s.availPhys = m.ullAvailPhys;
    s.totalPageFile = m.ullTotalPageFile;
    s.availPageFile = m.ullAvailPageFile;
    s.totalVirtual = m.ullTotalVirtual;
    s.availVirtual = m.ullAvailVirtual;
    return s;
}
