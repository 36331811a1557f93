// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "meter/MeterCommand.h"
#include "meter/ViewPreferences.h"

#include <QObject>
#include <QString>

class LiveServer;
class MeterReadoutsFeed;

// The live view in a browser, with its remote: the server, made when the view is first switched
// on, and the choices it runs with. It shows the readouts' feed and nothing else; the remote's
// commands go out as the window's vocabulary. Nothing here waits on the network.
class LiveSharing : public QObject
{
    Q_OBJECT
  public:
    LiveSharing(const MeterReadoutsFeed &readouts, LivePreferences &preferences, QObject *parent);
    ~LiveSharing() override;

    const LivePreferences::Choices &choices() const { return m_preferences.choices(); }
    // Stores the choices and puts them in force: the server started, moved or stopped, a new key
    // handed to it (made when the view is first switched on). A write error leaves them as they
    // were.
    void setChoices(const LivePreferences::Choices &choices);
    // The view as stored, at the start: put in force as a switch in the dialog would be (a view
    // switched on in the file by hand gets its key there).
    void start();

    // What the view tells: where it is reached, how many pages follow it, or why it is not.
    QString status() const;
    LiveServer *server() const { return m_server; }

  Q_SIGNALS:
    // The status changed.
    void statusChanged();
    // The server could not listen: what to tell the user.
    void failed(const QString &message);
    // From the remote: the menu's commands.
    void command(MeterCommand command);

  private:
    void putInForce(LivePreferences::Choices was, const LivePreferences::Choices &wanted);
    void makeServer();

    const MeterReadoutsFeed &m_readouts;
    LivePreferences &m_preferences;
    LiveServer *m_server = nullptr;
    QString m_problem;
    int m_clients = 0;
};
