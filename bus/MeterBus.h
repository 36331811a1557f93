// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "meter/MeterCommand.h"
#include "meter/MeterReadouts.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

class MeterObject;

// The meter on the session bus, for scripts and other programs: service org.tarvo.Tarvo, object
// /Meter, interface org.tarvo.Meter, its adaptor generated from docs/dbus/org.tarvo.Meter.xml. Its
// commands are the menu's; its properties are the readouts as shown, each change announced with
// PropertiesChanged. Calls are answered from the readouts last given; nothing here waits on the bus
// once connected: the name is asked for without waiting for the answer, and changes are sent
// without one.
class MeterBus : public QObject
{
    Q_OBJECT
  public:
    explicit MeterBus(QObject *parent);
    ~MeterBus() override;

    // A meeting from a file: `answered` once the file is read, with an empty problem when it gives
    // a meeting, else what was said. The bus's caller waits for that answer.
    std::function<void(const QString &path, std::function<void(const QString &problem)> answered)> openCalendar;

    // Registers the object on the session bus and asks for the name, on the next turn of the loop.
    void publish();
    // The readouts as shown now: the properties, and PropertiesChanged for those that changed.
    void show(const MeterReadouts &readouts);

    // The properties of some readouts.
    static QVariantMap properties(const MeterReadouts &readouts);

    const QVariantMap &current() const { return m_properties; }

  Q_SIGNALS:
    // On the bus with its object (the name may follow a moment later).
    void published();
    // Start, Pause, Restart, Show, as called on the bus.
    void command(MeterCommand command);

  private:
    void registerObject();

    MeterObject *m_object;
    QVariantMap m_properties;
    bool m_registered = false;
};
