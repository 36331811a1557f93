#include "settings/SettingsPath.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace SettingsPath {

QString besideProgram(const QString &programFile)
{
    const QFileInfo info(programFile);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    return info.absoluteDir().filePath(base + QStringLiteral(".ini"));
}

QString forProgram(const QString &programFile)
{
    const QString beside = besideProgram(programFile);
    const QString folder = QFileInfo(beside).absolutePath();
    if (QFileInfo::exists(beside) || ::access(QFile::encodeName(folder).constData(), W_OK) == 0)
        return beside;
    const QString configDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(configDir);
    return QDir(configDir).filePath(QStringLiteral("tarvo.ini"));
}

} // namespace SettingsPath
