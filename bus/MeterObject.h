// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusContext>
#include <QObject>
#include <QString>

class MeterBus;

// The object the generated adaptor (MeterAdaptor, from docs/dbus/org.tarvo.Meter.xml) serves: its
// methods and properties are the interface's, by the same names; what they do is the bus's. Only
// the bus's own files see it.
class MeterObject : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_PROPERTY(bool Running READ running)
    Q_PROPERTY(QString Money READ money)
    Q_PROPERTY(QString Time READ time)
    Q_PROPERTY(qlonglong MoneyTenThousandths READ moneyTenThousandths)
    Q_PROPERTY(QString Currency READ currency)
    Q_PROPERTY(qlonglong TimeSeconds READ timeSeconds)
    Q_PROPERTY(QString Look READ look)

  public:
    explicit MeterObject(MeterBus *bus);

    bool running() const;
    QString money() const;
    QString time() const;
    qlonglong moneyTenThousandths() const;
    QString currency() const;
    qlonglong timeSeconds() const;
    QString look() const;

  public Q_SLOTS:
    void Start();
    void Pause();
    void Restart();
    void Show();
    // Answered when the file is read (on a thread of the window's): an error for a file that gives
    // no meeting; the questions a meeting may ask come after the answer.
    void OpenCalendar(const QString &path);

  private:
    QVariant value(const QString &name) const;

    MeterBus *m_bus;
};
