// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsPath.h"
#include "settings/SettingsPlace.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <windows.h>

namespace {

// Windows' access rules are the folders' lists, which no attribute tells: a file made and dropped
// at once is the plain answer (Program Files turns it away for a user).
bool takesFiles(const QString &folder)
{
    const QString probe = folder + QStringLiteral("/.tarvo-probe-") +
                          QString::number(QRandomGenerator::global()->generate(), 36);
    const HANDLE h = ::CreateFileW(QDir::toNativeSeparators(probe).toStdWString().c_str(), GENERIC_WRITE, 0, nullptr,
                                   CREATE_NEW, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(h);
    return true;
}

QString environmentFolder(const char *name)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString() : QDir::fromNativeSeparators(value);
}

} // namespace

namespace SettingsPath {

QStringList systemFolders()
{
    QStringList folders;
    for (const char *name : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432", "SystemRoot"}) {
        const QString folder = environmentFolder(name);
        if (!folder.isEmpty() && !folders.contains(folder, Qt::CaseInsensitive))
            folders.append(folder);
    }
    // Where a per-user installer puts programs: the user may write there, and the uninstaller
    // removes the folder whole.
    if (const QString local = environmentFolder("LOCALAPPDATA"); !local.isEmpty())
        folders.append(local + QStringLiteral("/Programs"));
    return folders;
}

} // namespace SettingsPath

namespace SettingsPlace {

bool replaceable(const QString &file, const QString &folder)
{
    const DWORD attributes = ::GetFileAttributesW(QDir::toNativeSeparators(file).toStdWString().c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_READONLY) && takesFiles(folder);
}

bool usersOwn(const QString &folder)
{
    return QFileInfo(folder).isDir() && takesFiles(folder);
}

QString usersFolder()
{
    // %APPDATA%\Tarvo: roams with the user's profile, as settings should.
    const QString appData = environmentFolder("APPDATA");
    return (appData.isEmpty() ? QDir::homePath() : appData) + QStringLiteral("/Tarvo");
}

} // namespace SettingsPlace
