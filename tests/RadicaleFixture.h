// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A Radicale server of the test's own: a folder of its own for its collections, a free port on
// 127.0.0.1, and one user (anna, password "anna-pw") with a calendar "cal" (shown as "Arbeit").
// Events are put as a calendar program puts them, with curl. Stopped, held (SIGSTOP) and let go
// as a server that goes away does.
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

// Runs a radicale process on a loopback port, waits until it accepts connections, creates a
// calendar in it over HTTP and lets tests fill it or take it away. The constructor goes in a fixed
// order: user file, port, start(), then MKCALENDAR through curl(). A step found to fail leaves its
// reason in error, so a test checks error before it uses the server. put() and remove() also go
// through curl(). Port and folder stay the same over stop() and start(), so a restarted server
// finds its collections again.
struct RadicaleServer
{
    QTemporaryDir dir;
    QString error; // why there is none
    quint16 port = 0;
    QProcess process;

    // With onPort 0 a free port is looked up. A test that has already handed out an address passes
    // its port, so that the server appears there later.
    explicit RadicaleServer(quint16 onPort = 0)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("radicale")).isEmpty()) {
            error = QStringLiteral("radicale is not installed");
            return;
        }
        QFile users(dir.filePath(QStringLiteral("users")));
        users.open(QIODevice::WriteOnly);
        // One name:password line in plain text, to match the htpasswd encryption "plain" that
        // start() passes.
        users.write("anna:anna-pw\n");
        users.close();
        port = onPort ? onPort : freePort();
        if (!start())
            return;
        if (!curl(QStringLiteral("MKCALENDAR"), QStringLiteral("/anna/cal/"),
                  QByteArrayLiteral("<?xml version=\"1.0\"?><C:mkcalendar xmlns:D=\"DAV:\" "
                                    "xmlns:C=\"urn:ietf:params:xml:ns:caldav\"><D:set><D:prop>"
                                    "<D:displayname>Arbeit</D:displayname></D:prop></D:set></C:mkcalendar>")))
            error = QStringLiteral("MKCALENDAR failed");
    }
    // The body runs before the members are destroyed, so the process is stopped before dir removes
    // its files.
    ~RadicaleServer() { stop(); }

    static quint16 freePort()
    {
        // Port 0 lets the system choose; the socket closes on return, which leaves the number for
        // radicale to bind.
        QTcpServer s;
        s.listen(QHostAddress::LocalHost, 0);
        return s.serverPort();
    }

    bool start()
    {
        process.setProcessChannelMode(QProcess::MergedChannels);
        // Append keeps the output of an earlier run over a restart. Merged channels bring standard
        // error into the same file, where log() finds it.
        process.setStandardOutputFile(dir.filePath(QStringLiteral("log")), QIODevice::Append);
        process.start(QStringLiteral("radicale"),
                      {QStringLiteral("--config="), QStringLiteral("--storage-filesystem-folder=") + dir.filePath(QStringLiteral("collections")),
                       QStringLiteral("--server-hosts=127.0.0.1:%1").arg(port), QStringLiteral("--auth-type=htpasswd"),
                       QStringLiteral("--auth-htpasswd-filename=") + dir.filePath(QStringLiteral("users")),
                       QStringLiteral("--auth-htpasswd-encryption=plain"), QStringLiteral("--auth-delay=0"),
                       QStringLiteral("--rights-type=owner_only"), QStringLiteral("--logging-level=warning")});
        if (!process.waitForStarted(10000)) {
            error = QStringLiteral("radicale does not start");
            return false;
        }
        // Up when it takes a connection.
        for (int i = 0; i < 300; ++i) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, port);
            if (s.waitForConnected(100))
                return true;
            // A process that has ended will not listen any more, so the remaining rounds are
            // skipped and the error carries its log.
            if (process.state() == QProcess::NotRunning)
                break;
            QThread::msleep(50);
        }
        error = QStringLiteral("radicale does not listen: ") + log();
        return false;
    }
    void stop()
    {
        // Without a process processId() is 0, and kill() with 0 would signal the test's own
        // process group.
        if (process.state() == QProcess::NotRunning)
            return;
        ::kill(static_cast<pid_t>(process.processId()), SIGCONT);
        // SIGTERM is not acted on while a process is stopped, so the SIGCONT has to come first;
        // otherwise a held server would use up the 10 s and be killed.
        process.terminate();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    // A held server keeps its listening socket: connections can still be made, but nothing answers
    // them. After stop() they are refused instead.
    void hold() { ::kill(static_cast<pid_t>(process.processId()), SIGSTOP); }
    void letGo() { ::kill(static_cast<pid_t>(process.processId()), SIGCONT); }

    QString log() const
    {
        QFile f(dir.filePath(QStringLiteral("log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll().right(2000)) : QString();
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port); }
    QString calendar() const { return base() + QStringLiteral("/anna/cal/"); }

    // A request as anna; true for a 2xx answer.
    bool curl(const QString &method, const QString &path, const QByteArray &body,
              const QString &type = QStringLiteral("application/xml"), int timeoutMs = 30000) const
    {
        QProcess p;
        // The answer's body is thrown away and only the status code is printed, so standard output
        // is for example "201"; without any HTTP answer curl prints "000", which counts as a
        // failure.
        p.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                                         QStringLiteral("-w"), QStringLiteral("%{http_code}"), QStringLiteral("-u"),
                                         QStringLiteral("anna:anna-pw"), QStringLiteral("-X"), method,
                                         QStringLiteral("-H"), QStringLiteral("Content-Type: ") + type,
                                         QStringLiteral("--data-binary"), QStringLiteral("@-"), base() + path});
        p.write(body);
        // curl reads the body from standard input up to its end, so it would wait without this,
        // also for an empty body.
        p.closeWriteChannel();
        if (!p.waitForFinished(timeoutMs)) {
            p.kill();
            p.waitForFinished();
            return false;
        }
        return p.readAllStandardOutput().startsWith('2');
    }
    bool put(const QString &uid, const QByteArray &ics) const
    {
        // Here uid only names the file. The UID inside ics is set by event() and may differ; a
        // second put under the same name replaces the first.
        return curl(QStringLiteral("PUT"), QStringLiteral("/anna/cal/%1.ics").arg(uid), ics,
                    QStringLiteral("text/calendar"));
    }
    bool remove(const QString &uid) const
    {
        return curl(QStringLiteral("DELETE"), QStringLiteral("/anna/cal/%1.ics").arg(uid), QByteArray());
    }

    // Converted to UTC first, because the Z at the end claims it: 12:00 at +02:00 becomes
    // T100000Z.
    static QByteArray stamp(const QDateTime &t) { return t.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1(); }
    // An event from `start` for `minutes`, with an organizer and `people` attendees besides.
    static QByteArray event(const QString &uid, const QString &summary, const QDateTime &start, int minutes,
                            int people = 0, const QByteArray &extra = QByteArray())
    {
        QByteArray e = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:" + uid.toUtf8() +
                       "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:" + stamp(start) + "\r\nDTEND:" +
                       stamp(start.addSecs(minutes * 60LL)) + "\r\nSUMMARY:" + summary.toUtf8() + "\r\n";
        if (people > 0)
            e += "ORGANIZER:mailto:chef@example.org\r\n";
        for (int i = 0; i < people; ++i)
            e += "ATTENDEE;PARTSTAT=ACCEPTED:mailto:p" + QByteArray::number(i) + "@example.org\r\n";
        // extra goes inside the VEVENT, so it must consist of whole lines, each with its own CRLF.
        return e + extra + "END:VEVENT\r\nEND:VCALENDAR\r\n";
    }
};
