// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows build's own system pieces, under Wine: the one-copy marker, the settings file's
// replacement and its stale temporaries, the history's lock test, the number reading in the C
// locale, the memory figures.
#include "calendar/CalendarFile.h"
#include "history/HistoryFiles.h"
#include "platform/InstanceLock.h"
#include "platform/MemoryStatus.h"
#include "settings/IniFile.h"
#include "settings/ValueForms.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>

// Sets up real state, such as a temporary folder, a held lock or an open database, and checks what
// the program's own functions make of it. Each test builds what it needs, and the temporary
// folders vanish with their objects. Two things outlast a test unless it puts them back: the
// static fault hook of TIniFile and the C locale of the process. The tests that change them reset
// them before they end, so that the later ones start from the usual state.
class WindowsPlatformTest : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    void theMarkerShouldBeHeldOnceAndFreedWithItsHolder();
    void aReplacedFileShouldHoldTheNewContentAndLeaveNoTemporary();
    void aFailedReplacementShouldLeaveTheOldFileAsItWas_data();
    void aFailedReplacementShouldLeaveTheOldFileAsItWas();
    void staleTemporariesShouldGoAndTheUsersFilesStay();
    void anOpenHistoryShouldBeSeenAsHeld();
    void numbersShouldReadTheSameInAnyLocale();
    void memoryFiguresShouldBeThere();
    void aMeetingInANamedZoneShouldFindItsZone();
};

void WindowsPlatformTest::theMarkerShouldBeHeldOnceAndFreedWithItsHolder()
{
    // The process id keeps two runs at the same time from meeting under one name. The Global
    // prefix puts the name where all Windows sessions share it.
    const QString name = QStringLiteral("Global\\tarvo-test-%1").arg(QCoreApplication::applicationPid());
    {
        const InstanceLock first(name);
        QCOMPARE(first.result(), InstanceLock::Result::Acquired);
        // Even the same process is refused while first lives. The end of the block destroys both
        // objects, and the name must then be free at once.
        const InstanceLock second(name);
        QCOMPARE(second.result(), InstanceLock::Result::AlreadyHeld);
    }
    const InstanceLock again(name);
    QCOMPARE(again.result(), InstanceLock::Result::Acquired);
}

void WindowsPlatformTest::aReplacedFileShouldHoldTheNewContentAndLeaveNoTemporary()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarvo.ini"));
    TIniFile ini(path);
    ini.WriteString(QStringLiteral("Meter"), QStringLiteral("Rate"), QStringLiteral("120"));
    ini.WriteString(QStringLiteral("Meter"), QStringLiteral("Rate"), QStringLiteral("150"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("[Meter]\nRate=150\n"));
    // Hidden and system entries are listed too, so that a temporary left behind cannot escape the
    // comparison.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QStringLiteral("tarvo.ini")});
    // A second reader sees the same, and a change made behind the first reader's back is read.
    QCOMPARE(TIniFile(path).ReadString(QStringLiteral("Meter"), QStringLiteral("Rate"), {}), QStringLiteral("150"));
    file.close();
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[Meter]\nRate=99\n");
    file.close();
    QCOMPARE(ini.ReadString(QStringLiteral("Meter"), QStringLiteral("Rate"), {}), QStringLiteral("99"));
}

void WindowsPlatformTest::aFailedReplacementShouldLeaveTheOldFileAsItWas_data()
{
    QTest::addColumn<QByteArray>("call");
    for (const char *call : {"open", "write", "fsync", "close", "rename"})
        QTest::newRow(call) << QByteArray(call);
}

void WindowsPlatformTest::aFailedReplacementShouldLeaveTheOldFileAsItWas()
{
    QFETCH(QByteArray, call);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarvo.ini"));
    TIniFile ini(path);
    ini.WriteString(QStringLiteral("Meter"), QStringLiteral("Rate"), QStringLiteral("120"));
    // The hook is given the name of a step, and answering true makes that step fail. It keeps its
    // own copy of call.
    TIniFile::setIoFaultHook([call](const char *c) { return call == c; });
    QVERIFY_THROWS_EXCEPTION(SettingsWriteError,
                             ini.WriteString(QStringLiteral("Meter"), QStringLiteral("Rate"), QStringLiteral("150")));
    // Taken out before the check, since the hook is static and would reach other TIniFile objects
    // as well. The fresh object below then reads what is on the disk.
    TIniFile::setIoFaultHook({});
    QCOMPARE(TIniFile(path).ReadString(QStringLiteral("Meter"), QStringLiteral("Rate"), {}), QStringLiteral("120"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QStringLiteral("tarvo.ini")});
}

void WindowsPlatformTest::staleTemporariesShouldGoAndTheUsersFilesStay()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarvo.ini"));
    const QStringList stale{QStringLiteral(".tarvo.ini.tarvo-tmp-a1B2c3"), QStringLiteral(".tarvo.ini.tarvo-tmp-ZZZZZZ")};
    // The names show the rule for a temporary: six letters or digits after the prefix. Here abc is
    // too short, and abc-de has six characters but one is a hyphen. The folder made below has a
    // fitting name but is no file, so it stays as well.
    const QStringList kept{QStringLiteral("tarvo.ini"), QStringLiteral("tarvo.ini.backup"),
                           QStringLiteral(".tarvo.ini.tarvo-tmp-abc"), QStringLiteral(".tarvo.ini.tarvo-tmp-abc-de")};
    for (const QString &name : stale + kept) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral(".tarvo.ini.tarvo-tmp-folder")));
    QCOMPARE(TIniFile::removeStaleTemporaries(path), 2);
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QStringList expected = kept + QStringList{QStringLiteral(".tarvo.ini.tarvo-tmp-folder")};
    left.sort();
    expected.sort();
    QCOMPARE(left, expected);
}

void WindowsPlatformTest::anOpenHistoryShouldBeSeenAsHeld()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.db"));
    QVERIFY(!HistoryFiles::heldElsewhere(path));
    {
        // The inner block ends db and q before removeDatabase() is called, which must not happen
        // while a connection object or a query is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("held"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode = WAL")));
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE t (x)")));
        // The holder is the test's own connection, so the check needs no second process.
        QVERIFY(HistoryFiles::heldElsewhere(path));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("held"));
    QVERIFY(!HistoryFiles::heldElsewhere(path));
    QVERIFY(HistoryFiles::fileId(path).has_value());
    // On Windows the second path is written with backslashes; both spellings must lead to the same
    // file id.
    QCOMPARE(HistoryFiles::fileId(path), HistoryFiles::fileId(QDir::toNativeSeparators(path)));
}

void WindowsPlatformTest::numbersShouldReadTheSameInAnyLocale()
{
    for (const char *locale : {"C", "German_Germany.1252", "de-DE"}) {
        // The German locales have a decimal comma, which C functions such as strtod follow. The
        // point in 1.5 must be understood all the same.
        std::setlocale(LC_ALL, locale);
        QCOMPARE(ValueForms::parseNumber(QStringLiteral("1.5")), std::optional<double>(1.5));
        // 1e400 lies beyond the largest double, about 1.8e308, and must give no value rather than
        // infinity.
        QCOMPARE(ValueForms::parseNumber(QStringLiteral("1e400")), std::nullopt);
    }
    std::setlocale(LC_ALL, "C");
}

void WindowsPlatformTest::memoryFiguresShouldBeThere()
{
    const MemoryStatus s = readMemoryStatus();
    QVERIFY(s.totalPhys > 0);
    QVERIFY(s.availPhys <= s.totalPhys);
    QVERIFY(s.memoryLoad <= 100);
    QVERIFY(s.totalVirtual > 0);
}

void WindowsPlatformTest::aMeetingInANamedZoneShouldFindItsZone()
{
    // No VTIMEZONE in the file: Berlin's rules come from libical's own zone data.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("team.ics"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:a\r\n"
            "DTSTAMP:20261201T080000Z\r\nSUMMARY:Team\r\nDTSTART;TZID=Europe/Berlin:20260717T100000\r\n"
            "DTEND;TZID=Europe/Berlin:20260717T110000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    f.close();
    // Berlin is two hours ahead of UTC in July, so the meeting runs from 08:00 to 09:00 UTC and
    // 08:30 falls inside it. Were the zone ignored and 10:00 taken as UTC, the meeting would still
    // lie ahead and InProgress would be wrong.
    const QDateTime now = QDateTime::fromString(QStringLiteral("2026-07-17T08:30:00Z"), Qt::ISODate);
    const CalendarReading r = CalendarFile::readFile(path, now, QDeadlineTimer(10000));
    QCOMPARE(r.found, CalendarReading::Found::InProgress);
    QCOMPARE(r.events.value(0).start.toUTC(), QDateTime::fromString(QStringLiteral("2026-07-17T08:00:00Z"), Qt::ISODate));
}

QTEST_GUILESS_MAIN(WindowsPlatformTest)
#include "tst_windows_platform.moc"
