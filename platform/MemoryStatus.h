// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The system's memory figures in bytes, with 64-bit counts.
struct MemoryStatus
{
    std::uint32_t memoryLoad = 0; // percent of physical memory in use
    std::uint64_t totalPhys = 0;
    std::uint64_t availPhys = 0;
    std::uint64_t totalPageFile = 0; // the commit limit: memory plus swap that can be promised
    std::uint64_t availPageFile = 0;
    std::uint64_t totalVirtual = 0; // the process's user address space
    std::uint64_t availVirtual = 0;
};

// From /proc/meminfo and /proc/self/statm on Linux, GlobalMemoryStatusEx on Windows; figures it
// cannot read stay 0.
MemoryStatus readMemoryStatus();
// How often readMemoryStatus has run in this process.
std::uint64_t memoryStatusReads();
