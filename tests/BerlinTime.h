// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <ctime>

// Where a test's days begin: the local day is Berlin's, whatever the machine's zone (a test
// makes one BerlinTime before its first local time).
struct BerlinTime
{
    BerlinTime()
    {
        qputenv("TZ", "Europe/Berlin");
        ::tzset();
    }
};

// A moment written in ISO form, taken as UTC.
inline QDateTime utc(const char *text)
{
    QDateTime t = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
    t.setTimeSpec(Qt::UTC);
    return t;
}
