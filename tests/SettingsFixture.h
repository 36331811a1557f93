// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A settings file in a test: its bytes, what every start writes into it, and a record of the
// writes made to it (with one made to fail). No window.
#include "settings/IniFile.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <utility>

namespace SettingsFixture {

// A string literal with its embedded NUL bytes.
template <std::size_t N> QByteArray bytes(const char (&s)[N])
{
    return QByteArray(s, N - 1);
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(data);
}

// A file with the rows it lists for the history told by what they counted, not by their names
// and times, which differ from run to run.
inline QByteArray withoutRowNames(const QByteArray &file)
{
    static const QRegularExpression named(QStringLiteral("(?m)^[0-9a-f-]{36}=-?\\d+;-?\\d+;"));
    return QString::fromUtf8(file).replace(named, QStringLiteral("row=")).toUtf8();
}

// What every start writes into a file that already holds these keys: nothing new. A test that
// looks at what an operation writes starts from a file that holds them.
inline const QByteArray startKeys = "TimeReset=1\nCountDown=1\nTimestop=0\n";

// Records every settings write as "Key=value", in order, while it lives. A write of the key
// failAt (the first one from the given count on) fails as a full disk would.
struct WriteLog
{
    QStringList writes;
    QString failAt;
    int failFrom = 1;

    explicit WriteLog(const QString &failKey = QString(), int failOccurrence = 1)
        : failAt(failKey), failFrom(failOccurrence)
    {
        TIniFile::setWriteHook([this](const QString &key, const QString &value) {
            if (!failAt.isEmpty() && key == failAt && --failFrom <= 0)
                throw SettingsWriteError(QStringLiteral("tarvo.ini"));
            writes << key + QLatin1Char('=') + value;
        });
    }
    ~WriteLog() { TIniFile::setWriteHook(nullptr); }
    WriteLog(const WriteLog &) = delete;
    WriteLog &operator=(const WriteLog &) = delete;

    QStringList take() { return std::exchange(writes, {}); }
};

} // namespace SettingsFixture
