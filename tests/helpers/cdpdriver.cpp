// SPDX-License-Identifier: GPL-3.0-or-later
// Drives one page of a running Chromium over its DevTools protocol, for the end-to-end tests of
// the live view: a command a line on standard input, one answer a line on standard output.
//   cdpdriver PROFILE-FOLDER     (Chromium started with --remote-debugging-port=0
//                                 --user-data-dir=PROFILE-FOLDER)
// Commands:
//   size W H           the page's viewport
//   open URL           loads the address, answers when the document is complete
//   eval EXPRESSION    the value as JSON
//   wait SECONDS EXPR  until the expression is true: "ok", or "timeout" and its last value
//   shot FILE          a PNG of the viewport
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>
#include <QWebSocket>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// Turns lines of text into DevTools calls on a WebSocket. After connectTo() has found the page and
// opened the socket, main() feeds run() one line at a time, and run() uses call(), directly or
// through evaluate() and waitUntil(). Everything stays on one thread: call() spins a local event
// loop until the reply with its id has landed in m_last, so commands never overlap. Each answer is
// flushed at once, because the process at the other end of the pipe waits for it before going on.
void answer(const QString &line)
{
    std::cout << line.toStdString() << std::endl;
}

class Driver
{
  public:
    // Goes from port file to page list to WebSocket; the first two steps share one limit of 60
    // seconds.
    bool connectTo(const QString &profile)
    {
        // Chromium writes its port into the profile once it listens.
        QFile portFile(profile + QStringLiteral("/DevToolsActivePort"));
        QElapsedTimer waited;
        waited.start();
        // The file may exist before its content does, so an empty one counts as not ready. It is
        // closed before the next round because QFile does not open a file that is already open.
        while (!portFile.open(QIODevice::ReadOnly) || portFile.size() == 0) {
            portFile.close();
            if (waited.elapsed() > 60000)
                return false;
            QThread::msleep(100);
        }
        const QByteArray port = portFile.readLine().trimmed();
        const QUrl list(QStringLiteral("http://127.0.0.1:%1/json/list").arg(QString::fromLatin1(port)));
        QString target;
        // The browser can answer before it has a page. A failed request or an unreadable body
        // parses to an empty array, which simply leads to another try.
        while (target.isEmpty() && waited.elapsed() < 60000) {
            QNetworkReply *reply = m_network.get(QNetworkRequest(list));
            QEventLoop loop;
            QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            loop.exec();
            for (const QJsonValue &t : QJsonDocument::fromJson(reply->readAll()).array()) {
                if (t[QStringLiteral("type")].toString() == QLatin1String("page")) {
                    target = t[QStringLiteral("webSocketDebuggerUrl")].toString();
                    break;
                }
            }
            reply->deleteLater();
            if (target.isEmpty())
                QThread::msleep(100);
        }
        if (target.isEmpty())
            return false;
        QEventLoop loop;
        QObject::connect(&m_socket, &QWebSocket::connected, &loop, &QEventLoop::quit);
        QObject::connect(&m_socket, &QWebSocket::disconnected, &loop, &QEventLoop::quit);
        // Connected before any handler of call(): Qt runs slots in the order of connection, so
        // m_last already holds the new message when call() checks its id.
        QObject::connect(&m_socket, &QWebSocket::textMessageReceived, &m_socket,
                         [this](const QString &m) { m_last = QJsonDocument::fromJson(m.toUtf8()).object(); });
        // 256 MiB, as a screenshot arrives as one long base64 text. Both limits are raised because
        // a message may come in a single frame.
        m_socket.setMaxAllowedIncomingMessageSize(256 * 1024 * 1024);
        m_socket.setMaxAllowedIncomingFrameSize(256 * 1024 * 1024);
        m_socket.open(QUrl(target));
        loop.exec();
        return m_socket.state() == QAbstractSocket::ConnectedState;
    }

    // One call, and its result.
    QJsonObject call(const QString &method, const QJsonObject &params = {})
    {
        // Ids start at 1. An event carries no id and reads as 0, so it can never pass for a reply.
        const int id = ++m_id;
        m_socket.sendTextMessage(
            QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("id"), id},
                                                        {QStringLiteral("method"), method},
                                                        {QStringLiteral("params"), params}})
                                  .toJson(QJsonDocument::Compact)));
        QEventLoop loop;
        // The loop is the context object, so this connection ends with it and the captured locals
        // are not used after the return.
        QObject::connect(&m_socket, &QWebSocket::textMessageReceived, &loop, [&] {
            if (m_last[QStringLiteral("id")].toInt() == id)
                loop.quit();
        });
        QObject::connect(&m_socket, &QWebSocket::disconnected, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        // The loop also ends on a lost connection or after 30 seconds; the id tells these from a
        // reply. They yield an empty object, as does a reply that carries no result.
        return m_last[QStringLiteral("id")].toInt() == id ? m_last[QStringLiteral("result")].toObject()
                                                          : QJsonObject();
    }

    // Asks for the value itself instead of a handle to an object in the page. call() has already
    // removed the reply's outer "result"; the one read here is nested inside it. If the call
    // failed, the value is undefined.
    QJsonValue evaluate(const QString &expression)
    {
        const QJsonObject r =
            call(QStringLiteral("Runtime.evaluate"),
                 {{QStringLiteral("expression"), expression}, {QStringLiteral("returnByValue"), true}});
        return r[QStringLiteral("result")].toObject()[QStringLiteral("value")];
    }

    // A QJsonDocument holds an array or an object, not a bare value, so the value is wrapped and
    // the brackets are cut off again: 5 becomes [5], then 5. Compact output escapes line breaks
    // within strings, which keeps the answer on one line.
    static QString text(const QJsonValue &v)
    {
        return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact))
            .mid(1)
            .chopped(1);
    }

    // Evaluates before looking at the clock, so even 0 seconds gives one check and last is filled
    // in either case.
    bool waitUntil(const QString &expression, double seconds, QJsonValue *last)
    {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            *last = evaluate(expression);
            // Only a JSON true counts: toBool() gives false for 1 or "yes", so the expression must
            // yield a real boolean.
            if (last->toBool())
                return true;
            if (waited.elapsed() > seconds * 1000)
                return false;
            // Pauses in an event loop, not a sleep, so the socket is still served.
            QEventLoop pause;
            QTimer::singleShot(100, &pause, &QEventLoop::quit);
            pause.exec();
        }
    }

    // Each branch gives exactly one answer. Only the first space splits off the command, so an
    // expression keeps its own: "wait 2.5 a == b" leaves "2.5 a == b", which the wait branch
    // splits into 2.5 and "a == b".
    void run(const QString &line)
    {
        const QString command = line.section(QLatin1Char(' '), 0, 0);
        const QString rest = line.section(QLatin1Char(' '), 1);
        if (command == QLatin1String("size")) {
            // With a scale factor of 1, "size 800 600" makes later shots 800 by 600 pixels.
            call(QStringLiteral("Emulation.setDeviceMetricsOverride"),
                 {{QStringLiteral("width"), rest.section(QLatin1Char(' '), 0, 0).toInt()},
                  {QStringLiteral("height"), rest.section(QLatin1Char(' '), 1, 1).toInt()},
                  {QStringLiteral("deviceScaleFactor"), 1},
                  {QStringLiteral("mobile"), false}});
            answer(QStringLiteral("ok"));
        } else if (command == QLatin1String("open")) {
            // The reply to the navigation does not mean the page has loaded, hence the polling for
            // up to 30 seconds.
            call(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), rest}});
            QJsonValue last;
            answer(waitUntil(QStringLiteral("document.readyState === 'complete'"), 30, &last)
                       ? QStringLiteral("ok")
                       : QStringLiteral("timeout"));
        } else if (command == QLatin1String("eval")) {
            answer(text(evaluate(rest)));
        } else if (command == QLatin1String("wait")) {
            QJsonValue last;
            const bool ok = waitUntil(rest.section(QLatin1Char(' '), 1),
                                      rest.section(QLatin1Char(' '), 0, 0).toDouble(), &last);
            answer(ok ? QStringLiteral("ok") : QStringLiteral("timeout ") + text(last));
        } else if (command == QLatin1String("shot")) {
            const QJsonObject r = call(QStringLiteral("Page.captureScreenshot"),
                                       {{QStringLiteral("format"), QStringLiteral("png")}});
            QFile out(rest);
            // The order matters: opening empties the file, so it is done only once there is image
            // data, and a failed capture leaves an earlier file as it was.
            const bool ok =
                r.contains(QStringLiteral("data")) && out.open(QIODevice::WriteOnly) &&
                out.write(QByteArray::fromBase64(r[QStringLiteral("data")].toString().toLatin1())) > 0;
            answer(ok ? QStringLiteral("ok") : QStringLiteral("failed"));
        } else {
            answer(QStringLiteral("unknown command"));
        }
    }

  private:
    QNetworkAccessManager m_network;
    QWebSocket m_socket;
    // The newest message, reply or event; each one replaces the one before.
    QJsonObject m_last;
    int m_id = 0;
};

} // namespace

// Exits with 2 on wrong usage, 1 when no page could be reached and 0 at the end of input.
int main(int argc, char **argv)
{
    // The sockets and local event loops need the application object, though its own exec() is
    // never called.
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: cdpdriver PROFILE-FOLDER\n");
        return 2;
    }
    Driver driver;
    if (!driver.connectTo(QString::fromLocal8Bit(argv[1]))) {
        answer(QStringLiteral("no browser"));
        return 1;
    }
    answer(QStringLiteral("ready"));
    std::string line;
    // Qt handles no events while this waits for input; messages that came in meanwhile are
    // delivered in the next command's loop, where their ids do not match.
    while (std::getline(std::cin, line)) {
        // A blank line gets no answer, so a caller must not wait for one.
        if (!line.empty())
            driver.run(QString::fromStdString(line));
    }
    return 0;
}
