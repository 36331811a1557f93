// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsPath.h"
#include "settings/SettingsPlace.h"

#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace SettingsPath {

// Answers on Unix what SettingsPath::forProgram asks before it settles on a settings file: which
// folders hold installed programs, whether an existing file can be replaced, whether a folder is
// the user's, and where the user's own settings go.
QStringList systemFolders()
{
    return {QStringLiteral("/usr"),  QStringLiteral("/bin"),
            QStringLiteral("/sbin"), QStringLiteral("/lib"),
            QStringLiteral("/opt"),  QStringLiteral("/snap"),
            QStringLiteral("/app"),  QStringLiteral("/nix"),
            QStringLiteral("/gnu"),  QStringLiteral("/var/lib/flatpak")};
}

} // namespace SettingsPath

namespace SettingsPlace {

bool replaceable(const QString &file, const QString &folder)
{
    return ::access(QFile::encodeName(file).constData(), W_OK) == 0 &&
           ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

bool usersOwn(const QString &folder)
{
    struct stat st
    {
    };
    // Write access alone would not do: an ordinary user may write to a shared folder such as /tmp
    // without owning it.
    return ::stat(QFile::encodeName(folder).constData(), &st) == 0 && st.st_uid == ::geteuid() &&
           ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

QString usersFolder()
{
    // The folder's name is fixed: the application's name is for the desktop to show.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/tarvo");
}

} // namespace SettingsPlace
