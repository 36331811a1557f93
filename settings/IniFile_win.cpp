// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file's system calls on Windows: read as a disk file only, replaced by ReplaceFileW
// (or MoveFileExW with MOVEFILE_WRITE_THROUGH where there is none yet) after FlushFileBuffers.
#include "settings/IniFile.h"

#include "settings/IniFileParts.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <windows.h>

using namespace IniFileParts;

namespace {

std::wstring native(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

TIniFile::FileStamp stampOf(const BY_HANDLE_FILE_INFORMATION &i)
{
    const auto wide = [](DWORD high, DWORD low) { return (std::uint64_t(high) << 32) | low; };
    // FILETIME counts 100 ns.
    const std::uint64_t written = wide(i.ftLastWriteTime.dwHighDateTime, i.ftLastWriteTime.dwLowDateTime);
    return {i.dwVolumeSerialNumber, wide(i.nFileIndexHigh, i.nFileIndexLow),
            std::int64_t(wide(i.nFileSizeHigh, i.nFileSizeLow)), std::int64_t(written / 10000000),
            std::int64_t(written % 10000000 * 100)};
}

struct Handle
{
    HANDLE h = INVALID_HANDLE_VALUE;
    ~Handle()
    {
        if (h != INVALID_HANDLE_VALUE)
            ::CloseHandle(h);
    }
    bool ok() const { return h != INVALID_HANDLE_VALUE; }
};

// Shared with every other reader and writer, as the settings file is on Linux.
constexpr DWORD Sharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

} // namespace

const TIniFile::Content &TIniFile::content() const
{
    // Read only as a regular disk file of at most MaxSize bytes; a missing file reads as empty.
    // Parsed again only when the file changed since the last read or write.
    Handle file{::CreateFileW(native(m_fileName).c_str(), GENERIC_READ, Sharing, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (!file.ok()) {
        const DWORD error = ::GetLastError();
        m_content = Content{};
        m_content.readable = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return m_content;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool regular = ::GetFileType(file.h) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file.h, &info) &&
                         !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && info.nFileSizeHigh == 0 &&
                         info.nFileSizeLow <= MaxSize;
    if (regular && m_content.stored && m_content.file == stampOf(info))
        return m_content;
    m_content = Content{};
    if (!regular)
        return m_content; // there, but not ours to read or to replace
    QByteArray bytes(qsizetype(info.nFileSizeLow) + 1, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        DWORD n = 0;
        if (!::ReadFile(file.h, bytes.begin() + done, DWORD(bytes.size() - done), &n, nullptr))
            return m_content;
        if (n == 0)
            break;
        done += n;
    }
    // Grown while read beyond what it was: read again next time.
    if (done > qsizetype(info.nFileSizeLow))
        return m_content;
    bytes.truncate(done);
    m_content = parse(bytes);
    m_content.stamp(stampOf(info));
    return m_content;
}

bool TIniFile::mayReplace() const
{
    // Windows' access rules are the folder's lists, which no attribute tells: a file made and
    // dropped at once is the plain answer.
    const QString probe = QFileInfo(m_fileName).absolutePath() + QStringLiteral("/.tarvo-probe-") +
                          QString::number(QRandomGenerator::global()->generate(), 36);
    const HANDLE h = ::CreateFileW(native(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(h);
    return true;
}

QByteArray TIniFile::replacedPath() const
{
    // A link is replaced as the file it stands for would be: ReplaceFileW keeps the name's entry.
    return m_fileName.toUtf8();
}

TIniFile::FileStamp TIniFile::replaceFile(const QByteArray &data) const
{
    // The whole new content reaches the disk in a temporary file beside the old one before it
    // takes the old one's place; a full disk or any other failure leaves the old file as it was.
    const QString path = QString::fromUtf8(replacedPath());
    const QString prefix = QString::fromUtf8(temporaryPrefix(path.toUtf8()));
    struct Temporary
    {
        std::wstring name;
        Handle file;
        bool renamed = false;
        ~Temporary()
        {
            if (file.ok())
                ::CloseHandle(std::exchange(file.h, INVALID_HANDLE_VALUE));
            if (!renamed && !name.empty())
                ::DeleteFileW(name.c_str());
        }
    } temporary;
    const auto letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    // Six letters or digits, as on Linux; a name taken is tried again, a few times.
    for (int attempt = 0; attempt < 64 && !temporary.file.ok() && !injected("open"); ++attempt) {
        QString name = prefix;
        for (int i = 0; i < 6; ++i)
            name += letters.at(QRandomGenerator::global()->bounded(int(letters.size())));
        temporary.name = native(name);
        temporary.file.h = ::CreateFileW(temporary.name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                         FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (!temporary.file.ok() && ::GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (!temporary.file.ok()) {
        temporary.renamed = true; // nothing was created
        throw SettingsWriteError(m_fileName);
    }
    for (qsizetype done = 0; done < data.size();) {
        DWORD n = 0;
        if (injected("write") ||
            !::WriteFile(temporary.file.h, data.constData() + done, DWORD(data.size() - done), &n, nullptr) || n == 0)
            throw SettingsWriteError(m_fileName);
        done += n;
    }
    if (injected("fsync") || !::FlushFileBuffers(temporary.file.h))
        throw SettingsWriteError(m_fileName);
    if (!::CloseHandle(std::exchange(temporary.file.h, INVALID_HANDLE_VALUE)) || injected("close"))
        throw SettingsWriteError(m_fileName);
    // Shown as the old file was: not hidden.
    ::SetFileAttributesW(temporary.name.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (beforeReplaceHook())
        beforeReplaceHook()();
    const std::wstring target = native(path);
    bool replaced = false;
    if (!injected("rename")) {
        // ReplaceFileW keeps the old file's lists and attributes; a file not there yet is moved in.
        replaced = ::ReplaceFileW(target.c_str(), temporary.name.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                                  nullptr, nullptr) ||
                   ::MoveFileExW(temporary.name.c_str(), target.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    }
    if (!replaced)
        throw SettingsWriteError(m_fileName);
    temporary.renamed = true;
    // What the next read finds, read from the file in its place.
    Handle now{::CreateFileW(target.c_str(), 0, Sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
    BY_HANDLE_FILE_INFORMATION info{};
    if (!now.ok() || !::GetFileInformationByHandle(now.h, &info))
        return {};
    return stampOf(info);
}

int TIniFile::removeStaleTemporaries(const QString &fileName)
{
    // Ours carry our marker and six letters or digits, and are plain files: a file the user named
    // (tarvo.ini.backup), a link or a folder is never touched. A folder of very many files is
    // looked through only so far.
    const QFileInfo info(fileName);
    const QString prefix = QString::fromUtf8(temporaryPrefix(info.fileName().toUtf8()));
    const QString folder = info.absolutePath();
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(native(folder + QLatin1Char('/') + prefix + QLatin1Char('*')).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    auto letterOrDigit = [](QChar c) {
        return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
               (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    };
    int removed = 0;
    int seen = 0;
    do {
        const QString name = QString::fromWCharArray(found.cFileName);
        if (name.size() != prefix.size() + 6 || !name.startsWith(prefix) ||
            !std::all_of(name.end() - 6, name.end(), letterOrDigit) ||
            (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
            continue;
        if (::DeleteFileW(native(folder + QLatin1Char('/') + name).c_str()))
            ++removed;
    } while (++seen < 10000 && ::FindNextFileW(search, &found));
    ::FindClose(search);
    return removed;
}
