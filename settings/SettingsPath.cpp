// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsPath.h"

#include "settings/SettingsPlace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace SettingsPath {

QString besideProgram(const QString &programFile)
{
    const QFileInfo info(programFile);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    return info.absoluteDir().filePath(base + QStringLiteral(".ini"));
}

namespace {

bool within(const QString &folder, const QStringList &installFolders)
{
    // Compared as the system sees the folder: a link from elsewhere into /usr is still /usr.
    const QString real = QFileInfo(folder).canonicalFilePath();
    for (const QString &top : installFolders) {
        const QString base = QDir::cleanPath(top);
        if (real == base || real.startsWith(base + QLatin1Char('/')))
            return true;
    }
    return false;
}

} // namespace

QString forProgram(const QString &programFile, const QStringList &installFolders)
{
    const QString beside = besideProgram(programFile);
    const QString folder = QFileInfo(beside).absolutePath();
    const bool exists = QFileInfo::exists(beside);
    // A file is written by replacing it: the folder must take the new one.
    if (exists && SettingsPlace::replaceable(beside, folder))
        return beside;
    if (!exists && SettingsPlace::usersOwn(folder) && !within(folder, installFolders))
        return beside;

    const QString configDir = SettingsPlace::usersFolder();
    QDir().mkpath(configDir);
    const QString own = QDir(configDir).filePath(QStringLiteral("tarvo.ini"));
    // The settings someone left beside the program are this user's start, not a blank file.
    if (exists && !QFileInfo::exists(own) && QFile::copy(beside, own))
        QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                       QFileDevice::ReadOther);
    // No folder takes a file of this user's: the settings beside the program are still read and
    // shown, and the first write says it cannot be made.
    if (exists && !QFileInfo::exists(own) && QFileInfo(beside).isReadable())
        return beside;
    return own;
}

} // namespace SettingsPath
