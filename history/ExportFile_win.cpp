// SPDX-License-Identifier: GPL-3.0-or-later
// The export's rules on Windows: a link (a reparse point) is refused, a new name made with
// CREATE_NEW, an existing file of the user's replaced through a file beside it (FlushFileBuffers,
// then ReplaceFileW), a console or a pipe written in place.
#include "history/ExportFile.h"

#include "history/HistoryFiles.h"
#include "resources/Texts.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <windows.h>

namespace ExportFile {

namespace {

// The wide, backslashed form the Win32 calls here take; C:/a/b.csv becomes C:\a\b.csv.
std::wstring native(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

QString failed(const QString &file, DWORD error)
{
    return Texts::exportCannotWrite.arg(file, qt_error_string(int(error)));
}

bool isOwn(const QString &file, const QStringList &own)
{
    const auto target = HistoryFiles::fileId(file);
    // Without this return, a target with no id could equal an own path that has none either, such
    // as a -wal that does not exist.
    if (!target)
        return false;
    for (const QString &path : own) {
        if (!path.isEmpty() && HistoryFiles::fileId(path) == target)
            return true;
    }
    return false;
}

// What pouring left behind: error is the Win32 code of a failed step, 0 for none; unmade is the
// feed's own reason for stopping short.
struct Poured
{
    DWORD error = 0;
    std::optional<QString> unmade;
    bool ok() const { return !error && !unmade; }
};

// Fed, made lasting and closed.
Poured finish(HANDLE h, const Feed &feed, bool lasting)
{
    Poured p;
    p.unmade = feed([&](const char *data, qsizetype size) {
        while (size > 0) {
            DWORD n = 0;
            // WriteFile counts in 32 bits and may take only a part, so a piece goes in steps of at
            // most 1 GiB: 3 GiB takes at least three rounds.
            if (!::WriteFile(h, data, DWORD(std::min<qsizetype>(size, 1 << 30)), &n, nullptr) || n == 0) {
                // A write that took nothing without naming an error still has to count as failed,
                // since 0 means success in Poured.
                p.error = ::GetLastError() ? ::GetLastError() : ERROR_WRITE_FAULT;
                return false;
            }
            data += n;
            size -= n;
        }
        return true;
    });
    if (p.ok() && lasting && !::FlushFileBuffers(h))
        p.error = ::GetLastError();
    // Closed whatever happened before, but an earlier error is kept, as it is nearer the cause.
    if (!::CloseHandle(h) && !p.error)
        p.error = ::GetLastError();
    return p;
}

std::optional<QString> answer(const QString &file, const Poured &p)
{
    // The write error goes first: a feed stopped by a failed put may also give a reason, which
    // would only be a consequence.
    return p.error ? failed(file, p.error) : p.unmade;
}

std::optional<QString> writeNew(const QString &file, const Feed &feed)
{
    const HANDLE h = ::CreateFileW(native(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                   nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return failed(file, ::GetLastError());
    const Poured p = finish(h, feed, true);
    // finish has closed the handle by now; opened without sharing, the file could not be deleted
    // before that.
    if (!p.ok())
        ::DeleteFileW(native(file).c_str());
    return answer(file, p);
}

// A file of ours beside it, written whole, then put in its place: a reader sees the old or the new.
std::optional<QString> replace(const QString &file, const Feed &feed)
{
    const QFileInfo info(file);
    // In the same folder, hence on the same volume, as ReplaceFileW requires. A random 71 gives
    // .report.csv.tarvo-1z for report.csv; if that name is taken, CREATE_NEW fails.
    const QString temporary = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".tarvo-") +
                              QString::number(QRandomGenerator::global()->generate(), 36);
    const HANDLE h = ::CreateFileW(native(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return failed(file, ::GetLastError());
    Poured p = finish(h, feed, true);
    if (p.ok() && !::ReplaceFileW(native(file).c_str(), native(temporary).c_str(), nullptr,
                                  REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        p.error = ::GetLastError();
    if (!p.ok())
        ::DeleteFileW(native(temporary).c_str());
    return answer(file, p);
}

} // namespace

QStringList ownFiles(const QString &historyPath, const QString &settingsPath, const QString &programPath)
{
    return {historyPath, historyPath + QStringLiteral("-wal"), historyPath + QStringLiteral("-shm"), settingsPath,
            programPath};
}

std::optional<QString> write(const QString &file, const QByteArray &data, const QStringList &own)
{
    // The result of put can be ignored, because finish keeps the write error itself.
    const Feed whole = [&data](const Put &put) -> std::optional<QString> {
        put(data.constData(), data.size());
        return std::nullopt;
    };
    return write(file, whole, own);
}

// The feed runs only once every refusal is past, so a refused target costs no data.
std::optional<QString> write(const QString &file, const Feed &feed, const QStringList &own)
{
    // These are the attributes of the link itself, not of what it points to.
    const DWORD attributes = ::GetFileAttributesW(native(file).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            return failed(file, error);
        return writeNew(file, feed);
    }
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return Texts::exportLink.arg(file);
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return Texts::exportFolder.arg(file);
    if (isOwn(file, own))
        return Texts::exportOwnFile.arg(file);
    // Opening for writing asks whether the user may write there; OPEN_EXISTING leaves the content
    // untouched.
    const HANDLE h = ::CreateFileW(native(file).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_ACCESS_DENIED ? Texts::exportNotOwn.arg(file) : failed(file, ::GetLastError());
    const DWORD type = ::GetFileType(h);
    // Not flushed: on a pipe, FlushFileBuffers would wait until the reader has taken everything.
    if (type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE)
        return answer(file, finish(h, feed, false));
    ::CloseHandle(h);
    if (type != FILE_TYPE_DISK)
        return Texts::exportNoFile.arg(file);
    // The probing handle had to be closed first, since it does not share deletion and would block
    // the replacement.
    return replace(file, feed);
}

} // namespace ExportFile
