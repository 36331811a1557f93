// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MemoryStatus.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Builds the memory figures from two /proc files, each read as text into one buffer: field picks a
// labelled kB figure out of it as bytes, and free amounts found by subtraction stop at 0 instead
// of wrapping.
std::uint64_t field(const char *text, const char *name)
{
    const char *at = std::strstr(text, name);
    if (!at)
        return 0;
    unsigned long long kib = 0;
    if (std::sscanf(at + std::strlen(name), " %llu", &kib) != 1)
        return 0;
    return static_cast<std::uint64_t>(kib) * 1024;
}

// Keeps one byte for the NUL that the text searches need, so a longer file is cut.
std::size_t readSmallFile(const char *path, char *buf, std::size_t size)
{
    std::FILE *f = std::fopen(path, "re");
    if (!f)
        return 0;
    const std::size_t n = std::fread(buf, 1, size - 1, f);
    std::fclose(f);
    buf[n] = '\0';
    return n;
}

} // namespace

namespace {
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
    char buf[8192];
    if (readSmallFile("/proc/meminfo", buf, sizeof buf) > 0) {
        s.totalPhys = field(buf, "MemTotal:");
        s.availPhys = field(buf, "MemAvailable:");
        s.totalPageFile = field(buf, "CommitLimit:");
        const std::uint64_t committed = field(buf, "Committed_AS:");
        // Under overcommit the promised memory can exceed the limit, and the unsigned difference
        // would wrap.
        s.availPageFile = s.totalPageFile > committed ? s.totalPageFile - committed : 0;
        // 16 GiB in all with 4 GiB available give 12 * 100 / 16 = 75; a missing MemTotal would
        // divide by zero.
        if (s.totalPhys > 0)
            s.memoryLoad = static_cast<std::uint32_t>((s.totalPhys - std::min(s.availPhys, s.totalPhys)) *
                                                      100 / s.totalPhys);
    }
    // x86-64 user space: 47 bits of address.
    s.totalVirtual = std::uint64_t{1} << 47;
    if (readSmallFile("/proc/self/statm", buf, sizeof buf) > 0) {
        unsigned long long pages = 0;
        if (std::sscanf(buf, "%llu", &pages) == 1) {
            const std::uint64_t used =
                static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
            s.availVirtual = s.totalVirtual > used ? s.totalVirtual - used : 0;
        }
    }
    return s;
}
