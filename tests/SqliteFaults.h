// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// SQLite's file calls failing one at a time, the way a failing disk would: a VFS that passes every
// call to the system's own and, while armed, lets a chosen one of its opens, writes, syncs,
// truncations, deletions, shared-memory maps and closes fail. Registered as the default, so Qt's
// SQLite driver (the same libsqlite3) opens every new connection through it.
#include <sqlite3.h>

#include <functional>

namespace SqliteFaults {

// Asked at each call that may fail, with its name; true makes it fail.
inline std::function<bool(const char *)> &hook()
{
    static std::function<bool(const char *)> h;
    return h;
}
inline bool fails(const char *call)
{
    return hook() && hook()(call);
}

struct File
{
    sqlite3_file base;
    sqlite3_file *real; // follows this struct in the same allocation
};

inline sqlite3_vfs *&realVfs()
{
    static sqlite3_vfs *vfs = nullptr;
    return vfs;
}

inline sqlite3_file *real(sqlite3_file *f)
{
    return reinterpret_cast<File *>(f)->real;
}

inline const sqlite3_io_methods *methods()
{
    static const sqlite3_io_methods m = {
        3,
        [](sqlite3_file *f) {
            const int rc = real(f)->pMethods->xClose(real(f));
            return rc == SQLITE_OK && fails("close") ? SQLITE_IOERR_CLOSE : rc;
        },
        [](sqlite3_file *f, void *b, int n, sqlite3_int64 o) {
            return real(f)->pMethods->xRead(real(f), b, n, o);
        },
        [](sqlite3_file *f, const void *b, int n, sqlite3_int64 o) {
            return fails("write") ? SQLITE_IOERR_WRITE : real(f)->pMethods->xWrite(real(f), b, n, o);
        },
        [](sqlite3_file *f, sqlite3_int64 size) {
            return fails("truncate") ? SQLITE_IOERR_TRUNCATE : real(f)->pMethods->xTruncate(real(f), size);
        },
        [](sqlite3_file *f, int flags) {
            return fails("fsync") ? SQLITE_IOERR_FSYNC : real(f)->pMethods->xSync(real(f), flags);
        },
        [](sqlite3_file *f, sqlite3_int64 *size) { return real(f)->pMethods->xFileSize(real(f), size); },
        [](sqlite3_file *f, int l) { return real(f)->pMethods->xLock(real(f), l); },
        [](sqlite3_file *f, int l) { return real(f)->pMethods->xUnlock(real(f), l); },
        [](sqlite3_file *f, int *out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); },
        [](sqlite3_file *f, int op, void *arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); },
        [](sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); },
        [](sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
        [](sqlite3_file *f, int page, int size, int extend, void volatile **p) {
            return fails("shm-map") ? SQLITE_IOERR_SHMMAP
                                    : real(f)->pMethods->xShmMap(real(f), page, size, extend, p);
        },
        [](sqlite3_file *f, int offset, int n, int flags) {
            return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
        },
        [](sqlite3_file *f) { real(f)->pMethods->xShmBarrier(real(f)); },
        [](sqlite3_file *f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); },
        [](sqlite3_file *f, sqlite3_int64 o, int n, void **p) {
            return real(f)->pMethods->xFetch(real(f), o, n, p);
        },
        [](sqlite3_file *f, sqlite3_int64 o, void *p) { return real(f)->pMethods->xUnfetch(real(f), o, p); },
    };
    return &m;
}

// Puts the failing VFS in front of the system's; once per process.
inline void install()
{
    if (realVfs())
        return;
    realVfs() = sqlite3_vfs_find(nullptr);
    static sqlite3_vfs vfs = *realVfs();
    vfs.zName = "tarvo-faults";
    vfs.pNext = nullptr;
    vfs.szOsFile = int(sizeof(File)) + realVfs()->szOsFile;
    vfs.xOpen = [](sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags) {
        auto *file = reinterpret_cast<File *>(f);
        file->base.pMethods = nullptr;
        if (fails("open"))
            return SQLITE_CANTOPEN;
        file->real = reinterpret_cast<sqlite3_file *>(file + 1);
        const int rc = realVfs()->xOpen(realVfs(), name, file->real, flags, outFlags);
        if (file->real->pMethods)
            file->base.pMethods = methods();
        return rc;
    };
    vfs.xDelete = [](sqlite3_vfs *, const char *name, int syncDir) {
        return fails("delete") ? SQLITE_IOERR_DELETE : realVfs()->xDelete(realVfs(), name, syncDir);
    };
    vfs.xAccess = [](sqlite3_vfs *, const char *name, int flags, int *out) {
        return realVfs()->xAccess(realVfs(), name, flags, out);
    };
    vfs.xFullPathname = [](sqlite3_vfs *, const char *name, int n, char *out) {
        return realVfs()->xFullPathname(realVfs(), name, n, out);
    };
    sqlite3_vfs_register(&vfs, 1);
}

} // namespace SqliteFaults
