// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "caldav/CalDavBackend.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// One element of a server's XML answer: its namespace and name, its text, its children.
struct CalDavXml
{
    QString ns;
    QString name;
    QString text;
    QString attribute; // its "name", where it has one (a calendar's component)
    QList<CalDavXml> children;

    // The first child (or, with deep, descendant) of that namespace and name; null for none.
    const CalDavXml *child(QStringView ns, QStringView name) const;
    const CalDavXml *find(QStringView ns, QStringView name) const;
};

// The client itself: lives and works on its thread only. One request at a time; a refresh asked
// for while one runs comes after it.
class CalDavWorker : public QObject
{
    Q_OBJECT
  public:
    CalDavWorker();
    ~CalDavWorker() override;

    void discover(const QUrl &address, const QString &user, const QString &password, const CalDavLimits &limits);
    void watch(const QUrl &calendar, const QString &user, const QString &password, const QDateTime &from,
               const QDateTime &to, int refreshMs, const CalDavLimits &limits);
    void refresh(const QDateTime &from, const QDateTime &to);
    void stop();

    // TLS, unless the host is this machine.
    static bool allowed(const QUrl &url);
    // A server's XML read within the limits; false (and *problem) for one beyond them or none.
    static bool parse(const QByteArray &xml, const CalDavLimits &limits, CalDavXml *root, QString *problem);
    // The events of a calendar's objects as one iCalendar text: each time zone once.
    static QByteArray merged(const QList<QByteArray> &objects);

  Q_SIGNALS:
    void found(const QList<CalDavCalendarInfo> &calendars);
    void fetched(const QByteArray &calendar, int events, const QString &sync);
    void unchanged(qint64 sent, qint64 received);
    void failed(CalDavBackend::Problem problem, const QString &detail);

  private:
    using Answer = std::function<void(const CalDavXml &multistatus)>;
    // One WebDAV request; `answer` hears a multistatus that parsed, `status` (when given) any other
    // HTTP status first; everything else is a failure.
    void send(const QByteArray &method, const QUrl &url, int depth, const QByteArray &body, Answer answer,
              std::function<bool(int status)> status = {});
    void fail(CalDavBackend::Problem problem, const QString &detail);
    void discoverHome(const QUrl &home);
    void askToken();
    void fullQuery();
    void syncQuery();
    void etagQuery();
    void next();

    QNetworkAccessManager *m_net = nullptr;
    QTimer *m_timer = nullptr;
    CalDavLimits m_limits;
    QString m_user;
    QString m_password;
    QUrl m_calendar;
    QDateTime m_from;
    QDateTime m_to;
    QString m_syncToken;
    bool m_fetchedOnce = false;
    // Each object of the days fetched: its ETag and text.
    struct Item
    {
        QString etag;
        QByteArray data;
    };
    QHash<QString, Item> m_items;
    bool m_busy = false;
    bool m_refreshDue = false;
    qint64 m_sent = 0;
    qint64 m_received = 0;
    QNetworkReply *m_reply = nullptr;
};
