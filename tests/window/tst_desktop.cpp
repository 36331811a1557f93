// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsFixture.h"
#include "TestPaths.h"
#include "WindowFixture.h"
#include "WindowParts.h"
#include "app/QtTranslations.h"
#include "history/HistoryStore.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QDir>
#include <QUrl>

#include <functional>
#include <tuple>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace WindowFixture;

// What a Linux desktop expects of the program outside its window: the command line a user tries,
// a clear line instead of an abort without a display, and Qt's own texts in the user's language.
class DesktopTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // Qt Test runs a slot whose name ends in _data before the slot of the same name, which then
    // runs once for every row. The names must stay in pairs.
    void commandLine_data();
    void commandLine();
    void theExportShouldLeaveWhatIsNoRegularFile();
    void theExportShouldReadTheHistoryAsItIs();
    void theExportShouldWriteOnlyWhereItMay_data();
    void theExportShouldWriteOnlyWhereItMay();
    void qtTextsShouldFollowTheUsersLanguage();
    void theManualShouldBeTheProgramsOwn_data();
    void theManualShouldBeTheProgramsOwn();
    void noBrowserShouldBeSaid_data();
    void noBrowserShouldBeSaid();
};

// A row holds the arguments, the display and what must come of them. In these rows 0 is an answer
// given, 2 a command line that is wrong, 1 a display that is missing or silent. The texts out and
// err are beginnings, not whole outputs; an empty one means the stream must stay empty.
void DesktopTest::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("display"); // "-": DISPLAY unset
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << QStringLiteral("-") << 0
                               << QStringLiteral("Tarvo " TARVO_VERSION_TEXT "\n") << QString();
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << QStringLiteral("-") << 0
                            << QStringLiteral("Aufruf: tarvo [--help] [--version] [--export-csv DATEI [--from "
                                              "JJJJ-MM-TT] [--to JJJJ-MM-TT] [--separator ';'|','|tab]]\n"
                                              "       tarvo --start | --pause | --restart | --status\n"
                                              "       tarvo [--ics] DATEI.ics\n")
                            << QString();
    // A mistyped option is said at once, with the display there or not: nothing starts.
    QTest::newRow("an unknown option") << QStringList{QStringLiteral("--bogus")} << QStringLiteral(":0") << 2
                                       << QString()
                                       << QStringLiteral("tarvo: unbekannte Option „--bogus“ (tarvo --help zeigt alle)");
    QTest::newRow("an unknown option after a verb's place")
        << QStringList{QStringLiteral("-x")} << QStringLiteral("-") << 2 << QString()
        << QStringLiteral("tarvo: unbekannte Option „-x“");
    QTest::newRow("--ics without a file") << QStringList{QStringLiteral("--ics")} << QStringLiteral(":0") << 2
                                          << QString() << QStringLiteral("tarvo: --ics braucht eine Datei");
    // The export needs no display; with no history yet it is the header alone, and makes none.
    QTest::newRow("--export-csv to standard output, no history yet")
        << QStringList{QStringLiteral("--export-csv"), QStringLiteral("-")} << QStringLiteral("-") << 0
        << QStringLiteral(
               "\uFEFFDatum,Beginn,Ende,Dauer,Sekunden,Modus,Richtung,Stundensatz,Teilnehmer,Betrag,"
               "Überschreitung,Notiz,Stundensatz gesamt,Währung\r\n")
        << QString();
    // Month 13 does not exist, so the text has the right shape and still is no date. The line on
    // standard error must repeat the value as it was typed.
    QTest::newRow("--export-csv with a date that is none")
        << QStringList{QStringLiteral("--export-csv"), QStringLiteral("-"), QStringLiteral("--from"),
                       QStringLiteral("2026-13-01")}
        << QStringLiteral("-") << 2 << QString()
        << QStringLiteral("tarvo: ungültiges Datum: 2026-13-01 (erwartet: JJJJ-MM-TT)");
    // Four column names with tabs between them are enough here, because commandLine compares the
    // beginning of the output and not all of it.
    QTest::newRow("--export-csv with tabs")
        << QStringList{QStringLiteral("--export-csv"), QStringLiteral("-"), QStringLiteral("--separator"),
                       QStringLiteral("tab")}
        << QStringLiteral("-") << 0 << QStringLiteral("\uFEFFDatum\tBeginn\tEnde\tDauer\t") << QString();
    QTest::newRow("--export-csv with a separator that is none")
        << QStringList{QStringLiteral("--export-csv"), QStringLiteral("-"), QStringLiteral("--separator"),
                       QStringLiteral("|")}
        << QStringLiteral("-") << 2 << QString()
        << QStringLiteral("tarvo: ungültiges Trennzeichen: | (erwartet: \";\", \",\" oder tab)");
    QTest::newRow("--export-csv without a file")
        << QStringList{QStringLiteral("--export-csv")} << QStringLiteral("-") << 2 << QString()
        << QStringLiteral("tarvo: --export-csv braucht einen Wert");
    // The same -x alone ends with 2 in a row above; here it stands first and --version still
    // decides, with exit code 0 and nothing on standard error.
    QTest::newRow("--version wins over other arguments")
        << QStringList{QStringLiteral("-x"), QStringLiteral("--version")} << QStringLiteral(":0") << 0
        << QStringLiteral("Tarvo " TARVO_VERSION_TEXT "\n") << QString();
    QTest::newRow("no display") << QStringList() << QStringLiteral("-") << 1 << QString()
                                << QStringLiteral(
                                       "tarvo: keine Anzeige gefunden (DISPLAY ist nicht gesetzt)");
    // The word is no option, so it does not end the program with 2: the run gets as far as the
    // display, and the line must name the value of DISPLAY that was tried.
    QTest::newRow("a display that does not answer")
        << QStringList{QStringLiteral("irgendwas")} << QStringLiteral(":987") << 1 << QString()
        << QStringLiteral("tarvo: die Anzeige ist nicht erreichbar (DISPLAY=:987)");
}

// Runs a copy of the program in a fresh folder of its own, with the row's arguments and display,
// and compares exit code and both streams. The fresh folder is what makes the last checks
// possible: a settings file or history made beside the program would show there.
void DesktopTest::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, display);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An inherited platform choice such as offscreen would let the program start without a
    // display, and the rows that expect a complaint would fail. A Wayland session would offer
    // another way round DISPLAY in the same manner.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (display == QStringLiteral("-"))
        env.remove(QStringLiteral("DISPLAY"));
    else
        env.insert(QStringLiteral("DISPLAY"), display);
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("tarvo"));
    // QFile::copy carries the permissions over, so the copy can be executed like the program
    // itself.
    QVERIFY(QFile::copy(TestPaths::program(), program));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    // A program that opened its window instead of ending would run into this limit of ten seconds
    // and fail here.
    QVERIFY(p.waitForFinished(10000));
    // Asked before the exit code, because the code means nothing after a crash or an abort.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), exitCode);
    const QByteArray rawOut = p.readAllStandardOutput();
    // A byte-order mark, where one is expected, as the bytes say: decoding takes it away.
    if (out.startsWith(QChar(0xFEFF))) {
        QVERIFY(rawOut.startsWith("\xEF\xBB\xBF"));
        // The expected text loses its mark too, so that both sides begin with the first column
        // name.
        out.remove(0, 1);
    }
    const QString stdOut = QString::fromUtf8(rawOut);
    const QString stdErr = QString::fromUtf8(p.readAllStandardError());
    // An empty expectation needs its own branch: every string starts with the empty one, so
    // startsWith alone would let unexpected output pass.
    QVERIFY2(out.isEmpty() ? stdOut.isEmpty() : stdOut.startsWith(out), qPrintable(stdOut));
    // The conditional binds weaker than &&, so the newline count belongs to the second branch:
    // where a text is expected, it must be exactly one line.
    QVERIFY2(err.isEmpty() ? stdErr.isEmpty() : stdErr.startsWith(err) && stdErr.count(u'\n') == 1,
             qPrintable(stdErr));
    // Nothing was started: no settings file, no history.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("tarvo.ini"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("tarvo-history.sqlite"))));
}

// Exports to a pipe and to character devices and checks the type of the target afterwards. A
// program that wrote a temporary file and renamed it over the target would turn these into regular
// files.
void DesktopTest::theExportShouldLeaveWhatIsNoRegularFile()
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("tarvo"));
    QVERIFY(QFile::copy(TestPaths::program(), program));
    // Keeps the file type bits alone, so permissions do not matter in the comparison. A path that
    // cannot be looked up gives 0, which equals neither type the test expects.
    auto mode = [](const QString &path) {
        struct stat st = {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & S_IFMT : mode_t(0);
    };
    // Returns the exit code, or -1 for a run that did not end in time or crashed, which matches
    // neither 0 nor 1. The error text is filled in only once the program has finished.
    auto exportTo = [&](const QString &target, QByteArray *err) {
        QProcess p;
        p.start(program, {QStringLiteral("--export-csv"), target});
        if (!p.waitForFinished(10000))
            return -1;
        *err = p.readAllStandardError();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    QByteArray err;

    // A FIFO with a reader: the CSV goes through it, and it stays a FIFO.
    const QString fifo = dir.filePath(QStringLiteral("rohr"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess reader;
    // The reader is started before the export because opening a FIFO for writing waits until
    // somebody reads, or fails at once if it is opened without waiting.
    reader.start(QStringLiteral("cat"), {fifo});
    QVERIFY(reader.waitForStarted());
    QCOMPARE(exportTo(fifo, &err), 0);
    // cat ends when the last writer has closed the pipe, so its end also shows that the program
    // let go of the FIFO.
    QVERIFY(reader.waitForFinished(10000));
    QVERIFY(reader.readAllStandardOutput().startsWith("\xEF\xBB\xBF"));
    QCOMPARE(mode(fifo), mode_t(S_IFIFO));

    // Device nodes of the test's own making: the null device takes the CSV, the full one fails with
    // the reason and exit 1; both stay devices.
    if (::geteuid() != 0)
        QSKIP("making device nodes needs root");
    const QString null = dir.filePath(QStringLiteral("null")), full = dir.filePath(QStringLiteral("full"));
    // On Linux the character device 1,3 is the null device and 1,7 the full one, where each write
    // fails for lack of space. With nodes in the temporary folder, a replaced target would not
    // cost the system its own in /dev.
    QCOMPARE(::mknod(QFile::encodeName(null).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    QCOMPARE(::mknod(QFile::encodeName(full).constData(), S_IFCHR | 0666, makedev(1, 7)), 0);
    QCOMPARE(exportTo(null, &err), 0);
    QCOMPARE(mode(null), mode_t(S_IFCHR));
    QCOMPARE(exportTo(full, &err), 1);
    // The text is compared up to the opening bracket; the reason that follows comes from outside
    // this test and may be worded differently.
    QVERIFY2(err.contains("kann nicht geschrieben werden ("), err.constData());
    QCOMPARE(mode(full), mode_t(S_IFCHR));
}

// The kind is a key that the test compares by its text. A new one needs a branch that prepares the
// target and, if the export is to succeed, one in the checks at the end; otherwise it is treated
// as refused.
void DesktopTest::theExportShouldWriteOnlyWhereItMay_data()
{
    QTest::addColumn<QString>("kind");   // what stands where the CSV is to go, made in the test
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("told");   // a part of the line on standard error
    const QString own = QStringLiteral("ist eine Datei von Tarvo selbst und wird nicht überschrieben");
    const QString link = QStringLiteral("ist eine symbolische Verknüpfung");
    QTest::newRow("the history") << QStringLiteral("history") << 1 << own;
    QTest::newRow("the history by another name") << QStringLiteral("hard link") << 1 << own;
    QTest::newRow("its -wal") << QStringLiteral("wal") << 1 << own;
    QTest::newRow("the settings file") << QStringLiteral("settings") << 1 << own;
    QTest::newRow("the program") << QStringLiteral("program") << 1 << own;
    QTest::newRow("a link to a file") << QStringLiteral("link") << 1 << link;
    QTest::newRow("a link to nothing") << QStringLiteral("dangling") << 1 << link;
    QTest::newRow("another's link in a sticky folder") << QStringLiteral("sticky") << 1 << link;
    QTest::newRow("another's file") << QStringLiteral("foreign") << 1
                                    << QStringLiteral("gehört einem anderen Benutzer und wird nicht ersetzt");
    QTest::newRow("a folder") << QStringLiteral("folder") << 1 << QStringLiteral("ist ein Ordner");
    // The count matches the single run that the test appends to the history before it exports.
    QTest::newRow("a file of the user's") << QStringLiteral("existing") << 0 << QStringLiteral("1 Einträge");
    QTest::newRow("a new name") << QStringLiteral("new") << 0 << QStringLiteral("1 Einträge");
    QTest::newRow("a FIFO") << QStringLiteral("fifo") << 0 << QStringLiteral("1 Einträge");
}

// --export-csv writes a new file, a file of the user's (replaced whole) or a pipe; never one of the
// program's own files, whatever name reaches it, nor through a link someone put there.
void DesktopTest::theExportShouldWriteOnlyWhereItMay()
{
    QFETCH(QString, kind);
    QFETCH(int, exitCode);
    QFETCH(QString, told);
    const bool root = ::geteuid() == 0;
    // Giving a file to another user takes root, so these two kinds are skipped before anything is
    // set up.
    if ((kind == QStringLiteral("foreign") || kind == QStringLiteral("sticky")) && !root)
        QSKIP("another user's file needs root to be made");
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("tarvo"));
    QVERIFY(QFile::copy(TestPaths::program(), program));
    const QString settings = dir.filePath(QStringLiteral("tarvo.ini"));
    SettingsFixture::writeFile(settings, QByteArray("[Default]\nHourlyRate=36\n"));
    const QString historyPath = dir.filePath(QStringLiteral("tarvo-history.sqlite"));
    // Held open, as the running window holds it: its -wal is there.
    HistoryStore history(historyPath);
    // A run that agrees with itself: 60 seconds at 360000 an hour are 360000 * 60 / 3600 = 6000,
    // and the end lies 60 seconds after the start, which is about now.
    RunRecord run;
    run.start = QDateTime::currentDateTimeUtc().addSecs(-60);
    run.end = run.start.addSecs(60);
    run.seconds = 60;
    run.hourlyRate = 360000;
    run.money = 6000;
    QVERIFY(history.append(run));
    // Makes sure of the state the test relies on; the row for the -wal also needs this file as its
    // target.
    QVERIFY(QFileInfo::exists(historyPath + QStringLiteral("-wal")));

    const QString other = dir.filePath(QStringLiteral("anderes.txt"));
    SettingsFixture::writeFile(other, QByteArray("frei\n"));
    auto encoded = [](const QString &path) { return QFile::encodeName(path); };
    // The usual target, not yet there. The branches below put something in its place or point
    // target elsewhere; for the kind "new" none of them applies and the name stays free.
    QString target = dir.filePath(QStringLiteral("verlauf.csv"));
    QString kept; // a file that must stay as it was
    QProcess reader;
    if (kind == QStringLiteral("history"))
        target = kept = historyPath;
    else if (kind == QStringLiteral("hard link")) {
        // A hard link is a second name for the same inode, so comparing paths would not reveal the
        // history behind it. What must stay unchanged is the history itself.
        QCOMPARE(::link(encoded(historyPath).constData(), encoded(target).constData()), 0);
        kept = historyPath;
    } else if (kind == QStringLiteral("wal"))
        target = kept = historyPath + QStringLiteral("-wal");
    else if (kind == QStringLiteral("settings"))
        target = kept = settings;
    else if (kind == QStringLiteral("program"))
        target = kept = program;
    else if (kind == QStringLiteral("link")) {
        QVERIFY(QFile::link(other, target));
        kept = other;
    } else if (kind == QStringLiteral("dangling"))
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("nirgends.csv")), target));
    else if (kind == QStringLiteral("sticky")) {
        const QString shared = dir.filePath(QStringLiteral("geteilt"));
        QVERIFY(QDir().mkdir(shared));
        // Write access for everybody plus the sticky bit, the mode usual for a shared temporary
        // folder.
        QCOMPARE(::chmod(encoded(shared).constData(), 01777), 0);
        target = QDir(shared).filePath(QStringLiteral("verlauf.csv"));
        QVERIFY(QFile::link(other, target));
        // lchown changes the owner of the link itself; chown would follow it and give away the
        // file it points to.
        QCOMPARE(::lchown(encoded(target).constData(), 65534, 65534), 0);
        kept = other;
    } else if (kind == QStringLiteral("foreign")) {
        SettingsFixture::writeFile(target, QByteArray("fremd\n"));
        QCOMPARE(::chown(encoded(target).constData(), 65534, 65534), 0);
        kept = target;
    } else if (kind == QStringLiteral("folder"))
        QVERIFY(QDir().mkdir(target));
    else if (kind == QStringLiteral("existing")) {
        SettingsFixture::writeFile(target, QByteArray("alt\n"));
        // A mode that differs from what a new file gets under a common umask: 0666 with 022 taken
        // away is 0644. So the check below can tell a kept mode from a fresh one.
        QCOMPARE(::chmod(encoded(target).constData(), 0640), 0);
    } else if (kind == QStringLiteral("fifo")) {
        QCOMPARE(::mkfifo(encoded(target).constData(), 0600), 0);
        reader.start(QStringLiteral("cat"), {target});
        QVERIFY(reader.waitForStarted());
    }
    // lstat looks at a link and not through it. For the kind "new" it finds nothing and before
    // stays zero, which does no harm because that branch does not read it.
    struct stat before = {};
    ::lstat(encoded(target).constData(), &before);
    // What must stay, by stat alone: the history is held open in SQLite here, and reading it through
    // another descriptor would drop the locks.
    auto state = [&encoded](const QString &path) {
        struct stat st = {};
        ::stat(encoded(path).constData(), &st);
        // The inode shows a file replaced under the same name, even by one of equal size; size and
        // modification time, down to nanoseconds, show one written in place.
        return std::tuple(st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    };
    // Must be taken after the append and the preparation above, since these change the files
    // themselves. With kept empty the result is not used.
    const auto keptBefore = state(kept);
    // Hidden lists names with a leading dot, as temporary files often have; System lists FIFOs and
    // links that lead nowhere, which QDir otherwise leaves out. The folder is the target's, so for
    // "sticky" it is the shared one.
    const QStringList entriesBefore = QDir(QFileInfo(target).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);

    QProcess p;
    p.start(program, {QStringLiteral("--export-csv"), target});
    QVERIFY(p.waitForFinished(30000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    // Both conditions stand in one check so that a wrong exit code also prints what the program
    // said.
    QVERIFY2(p.exitCode() == exitCode && err.contains(told), qPrintable(err));

    if (!kept.isEmpty())
        QVERIFY(state(kept) == keptBefore);
    struct stat after = {};
    const bool there = ::lstat(encoded(target).constData(), &after) == 0;
    if (kind == QStringLiteral("new") || kind == QStringLiteral("existing")) {
        QVERIFY(there && S_ISREG(after.st_mode));
        QVERIFY(SettingsFixture::readFile(target).startsWith("\xEF\xBB\xBF"));
        // The umask can be read only by setting it, so it is set to 0 and put back at once. The
        // program was started with the same one.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // A replaced file keeps its 0640, while a new one gets 0666 less the umask, for example
        // 0644 with 022.
        QCOMPARE(after.st_mode & 0777, kind == QStringLiteral("existing") ? mode_t(0640) : mode_t(0666 & ~mask));
    } else if (kind == QStringLiteral("fifo")) {
        QVERIFY(reader.waitForFinished(10000));
        QVERIFY(reader.readAllStandardOutput().startsWith("\xEF\xBB\xBF"));
        // The CSV went through and the name still stands for a pipe, not for a regular file put in
        // its place.
        QVERIFY(S_ISFIFO(after.st_mode));
    } else {
        // Refused: what stood there stands as it was, and nothing was made beside it.
        QVERIFY(there);
        // The same inode and mode mean the same object: a link is still that link, a folder still
        // that folder.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
    }
    // The only new name in the folder is the new file's: no file of ours is left behind.
    QStringList entriesAfter = QDir(QFileInfo(target).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // For the other kinds the name was there before or must not appear, so their lists have to be
    // equal as they are.
    if (kind == QStringLiteral("new"))
        entriesAfter.removeOne(QFileInfo(target).fileName());
    QCOMPARE(entriesAfter, entriesBefore);
    // The history the program read is still held here, whole: the next row goes in.
    QVERIFY(history.append(run));
}

// Prepares a history for each case, exports beside it and compares the file byte for byte before
// and after. A failing check leaves the function, so the cases after it do not run.
void DesktopTest::theExportShouldReadTheHistoryAsItIs()
{
    // What the export finds beside the program, and what it makes of it: it never changes the file.
    struct Case
    {
        const char *name;
        // Makes the history at the given path and returns false if that did not work, so that a
        // failed preparation is not taken for a fault of the export.
        std::function<bool(const QString &history)> make;
        int exitCode;
        const char *err;
    };
    const Case cases[] = {
        {"no database",
         [](const QString &h) {
             // An SQLite file begins with a fixed header; 4096 times the letter x has none and
             // cannot be opened as a database.
             SettingsFixture::writeFile(h, QByteArray(4096, 'x'));
             return true;
         },
         1, "kann nicht gelesen werden"},
        {"a newer schema",
         [](const QString &h) {
             if (!HistoryStore::createVersion1(h))
                 return false;
             QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
             db.setDatabaseName(h);
             // The query is a temporary that is gone at the end of this statement, before the
             // connection is closed. The version number 99 is all that changes in an otherwise
             // ordinary first schema.
             const bool ok = db.open() && QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = 99"));
             db.close();
             // Drops the last reference to the connection. removeDatabase warns that the
             // connection is still in use if a QSqlDatabase object still holds it.
             db = QSqlDatabase();
             QSqlDatabase::removeDatabase(QStringLiteral("newer"));
             return ok;
         },
         1, "neueren Version"},
        {"the first schema, read as it is", [](const QString &h) { return HistoryStore::createVersion1(h); },
         0, "0 Einträge"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("tarvo"));
        QVERIFY(QFile::copy(TestPaths::program(), program));
        const QString history = dir.filePath(QStringLiteral("tarvo-history.sqlite"));
        QVERIFY2(c.make(history), c.name);
        // Reading the bytes is possible here because the test holds no HistoryStore open on this
        // file, unlike in the test for the targets.
        const QByteArray before = SettingsFixture::readFile(history);
        QProcess p;
        p.start(program, {QStringLiteral("--export-csv"), dir.filePath(QStringLiteral("out.csv"))});
        QVERIFY(p.waitForFinished(10000));
        const QByteArray err = p.readAllStandardError();
        QVERIFY2(p.exitCode() == c.exitCode && err.contains(c.err),
                 qPrintable(QString::fromLatin1(c.name) + QStringLiteral(": ") + QString::fromUtf8(err)));
        QVERIFY2(SettingsFixture::readFile(history) == before, c.name);
        // A history that cannot be read must stay under its own name; no file with this word in
        // its name may turn up beside it.
        QVERIFY2(QDir(dir.path()).entryList({QStringLiteral("*beschaedigt*")}).isEmpty(), c.name);
    }
}

void DesktopTest::qtTextsShouldFollowTheUsersLanguage()
{
    // The locale is named outright, so the result does not depend on the machine's language. It is
    // loaded before the window and the buttons are made, so that they get their texts with the
    // translation in place.
    QVERIFY(QtTranslations::load(QLocale(QLocale::German, QLocale::Germany)));
    Window w;
    // NativeText gives the translated names of the keys; PortableText would give Ctrl+A in any
    // language and prove nothing.
    QCOMPARE(parts(w.form).Start1->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Strg+A"));
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    // Our own texts stay as they are.
    QCOMPARE(parts(w.form).Start1->text(), QStringLiteral("&Start"));
}

void DesktopTest::theManualShouldBeTheProgramsOwn_data()
{
    QTest::addColumn<QString>("program"); // the program's folder, within the test's
    QTest::addColumn<QString>("manual");  // where its manual stands; none: the program alone
    QTest::newRow("in its build folder") << QStringLiteral("build") << QStringLiteral("build/doc/index.html");
    // Seen from the program's folder the manual is at ../share/doc/tarvo/index.html, the usual
    // layout below a prefix.
    QTest::newRow("installed or unpacked")
        << QStringLiteral("opt/bin") << QStringLiteral("opt/share/doc/tarvo/index.html");
    QTest::newRow("copied alone") << QStringLiteral("elsewhere") << QString();
}

// Lays out folders as the row says and asks for the page that belongs to the program's folder. No
// program is copied there, since webPage is given the folder as an argument.
void DesktopTest::theManualShouldBeTheProgramsOwn()
{
    QFETCH(QString, program);
    QFETCH(QString, manual);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(program));
    const QByteArray page = readFile(TestPaths::source(QStringLiteral("docs/index.html")));
    // Guards the comparison at the end: an empty or wrong source page must not serve as the
    // expected text.
    QVERIFY(page.contains("<html"));
    if (!manual.isEmpty()) {
        QVERIFY(QDir(dir.path()).mkpath(QFileInfo(manual).path()));
        writeFile(dir.filePath(manual), "<html>this program's own</html>");
    }
    const QUrl opened = TForm1::webPage(dir.filePath(program));
    QVERIFY2(opened.isLocalFile() && QFileInfo::exists(opened.toLocalFile()), qPrintable(opened.toString()));
    if (!manual.isEmpty())
        QCOMPARE(opened.toLocalFile(), QFileInfo(dir.filePath(manual)).canonicalFilePath());
    else if (!opened.toLocalFile().startsWith(QStringLiteral("/usr/"))) // an installed copy would do too
        QCOMPARE(readFile(opened.toLocalFile()), page);                 // the one built in, written out
}

void DesktopTest::noBrowserShouldBeSaid_data()
{
    // The environment F1 is pressed in: the variables set, and those taken away.
    QTest::addColumn<QStringList>("set");
    QTest::addColumn<bool>("told");
    // This PATH replaces the one the test sets for all rows, so that no helper program is found by
    // name.
    QTest::newRow("nothing that opens a web address on the way")
        << QStringList{QStringLiteral("PATH=/nonexistent")} << true;
    // xdg-open itself, on a desktop it does not know, with no browser of the user's: it ends
    // with its status 3, which is all it tells.
    QTest::newRow("xdg-open finds no browser")
        << QStringList{QStringLiteral("BROWSER=/nonexistent/browser")} << true;
    // The command true ignores its arguments and ends with 0, so it passes for a browser that took
    // the page.
    QTest::newRow("a browser takes the page") << QStringList{QStringLiteral("BROWSER=true")} << false;
}

void DesktopTest::noBrowserShouldBeSaid()
{
    QFETCH(QStringList, set);
    QFETCH(bool, told);
    Window w(QByteArray(), true);
    QTemporaryDir empty;
    // No desktop's nor user's choice of a browser, no display for a graphical one.
    QStringList changed{QStringLiteral("PATH"),
                        QStringLiteral("BROWSER"),
                        QStringLiteral("DISPLAY"),
                        QStringLiteral("XDG_CURRENT_DESKTOP"),
                        QStringLiteral("DESKTOP_SESSION"),
                        QStringLiteral("XDG_DATA_HOME"),
                        QStringLiteral("XDG_DATA_DIRS"),
                        QStringLiteral("XDG_CONFIG_HOME"),
                        QStringLiteral("XDG_CONFIG_DIRS")};
    QHash<QByteArray, QByteArray> before;
    for (const QString &name : changed)
        before.insert(name.toUtf8(), qgetenv(name.toUtf8().constData()));
    // A failing check returns from the middle of the function, so restoring is left to the guard;
    // otherwise the changed environment would reach the rows that follow. qgetenv gives a null
    // array for a variable that was not set, and such a one is unset again instead of being left
    // empty.
    auto restore = qScopeGuard([&] {
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            it.value().isNull() ? qunsetenv(it.key().constData()) : qputenv(it.key().constData(), it.value());
    });
    for (const QString &name : changed.mid(2, 3))
        qunsetenv(name.toUtf8().constData());
    for (const QString &name : changed.mid(5))
        qputenv(name.toUtf8().constData(), empty.path().toUtf8());
    // A known search path first; the row's own variables come after it and may override it.
    qputenv("PATH", "/usr/bin:/bin");
    // Splits at the first equals sign: PATH=/nonexistent gives the name PATH and the value
    // /nonexistent. Further equals signs would stay in the value.
    for (const QString &variable : set)
        qputenv(variable.section(QLatin1Char('='), 0, 0).toUtf8().constData(),
                variable.section(QLatin1Char('='), 1).toUtf8());

    QTest::keyClick(w.form.get(), Qt::Key_F1);
    // Whatever was started to open the page has ended.
    QTRY_VERIFY_WITH_TIMEOUT(w.form->findChildren<QProcess *>().isEmpty(), 20000);
    // Lets events that are still queued after the process has ended run, so that a message they
    // lead to is there before the messages are taken.
    QCoreApplication::processEvents();
    const QStringList messages = takeMessages();
    // Exactly one message where the user must be told, so a second one for the same key press
    // fails as well; none where a browser took the page.
    QCOMPARE(messages.size(), told ? 1 : 0);
    if (told)
        QVERIFY2(messages.first().startsWith(QStringLiteral("Es konnte kein Webbrowser gestartet werden")),
                 qPrintable(messages.first()));
}

// Provides main with the application object and runs the private slots as tests. The moc file has
// to be included here because the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_MAIN(DesktopTest)
#include "tst_desktop.moc"
