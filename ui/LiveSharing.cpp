// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/LiveSharing.h"

#include "live/LiveServer.h"
#include "meter/MeterReadouts.h"
#include "resources/Texts.h"

// Keeps a live server in step with the stored choices. Start-up and later changes both end in
// putInForce, which stores the choices first, then stops, starts or rekeys the server, made on
// first need and kept while the view is off. The server's signals set the problem text and the
// page count, from which status() composes its line.
LiveSharing::LiveSharing(const MeterReadoutsFeed &readouts, LivePreferences &preferences, QObject *parent)
    : QObject(parent), m_readouts(readouts), m_preferences(preferences)
{
}

LiveSharing::~LiveSharing()
{
    // The server's thread ends before the meter its commands reach.
    delete m_server;
}

void LiveSharing::start()
{
    LivePreferences::Choices was = choices();
    if (!was.on)
        return;
    // Compared with themselves the stored choices would show no change; taken as a switch from off
    // they start the server.
    was.on = false;
    putInForce(was, choices());
}

void LiveSharing::setChoices(const LivePreferences::Choices &wanted)
{
    putInForce(choices(), wanted);
}

void LiveSharing::putInForce(LivePreferences::Choices was, const LivePreferences::Choices &wanted)
{
    // Copies: the choices stored, which `was` and `wanted` may be, change here.
    LivePreferences::Choices c = wanted;
    if (c.on && c.key.isEmpty())
        c.key = LiveServer::newKey(); // made when the view is first switched on
    m_preferences.set(c);

    if (!c.on) {
        if (m_server)
            m_server->stop();
        m_problem.clear();
    } else {
        if (!m_server)
            makeServer();
        // A new port or reach needs a new start, which hands over the key too; a new key alone
        // leaves the server listening. After a failed start the same choices try again, as nothing
        // listens yet.
        if (!was.on || was.lan != c.lan || was.port != c.port || !m_server->isListening()) {
            m_problem.clear();
            m_server->start(c.lan, c.port, c.key);
        } else if (was.key != c.key) {
            m_server->setKey(c.key);
        }
    }
    Q_EMIT statusChanged();
}

void LiveSharing::makeServer()
{
    m_server = new LiveServer(this);
    connect(m_server, &LiveServer::listening, this, [this] {
        m_problem.clear();
        Q_EMIT statusChanged();
    });
    connect(m_server, &LiveServer::failed, this, [this](const QString &message) {
        m_problem = message;
        Q_EMIT statusChanged();
        Q_EMIT failed(message);
    });
    connect(m_server, &LiveServer::clientsChanged, this, [this](int count) {
        m_clients = count;
        Q_EMIT statusChanged();
    });
    connect(m_server, &LiveServer::command, this, &LiveSharing::command);
    // What the pages show: the readouts, from the feed.
    m_server->publish(m_readouts.current().json());
    // With the server as context the link ends when it is deleted, and its captured pointer with
    // it.
    connect(&m_readouts, &MeterReadoutsFeed::changed, m_server,
            [server = m_server](const MeterReadouts &r) { server->publish(r.json()); });
}

QString LiveSharing::status() const
{
    const LivePreferences::Choices &c = choices();
    if (!c.on)
        return Texts::liveOff;
    // Asked before the listening state: a server that failed is not listening either and would
    // read as still starting.
    if (!m_problem.isEmpty())
        return m_problem;
    if (!m_server || !m_server->isListening())
        return Texts::liveStarting;
    return Texts::liveListening.arg(LiveServer::addresses(c.lan, m_server->port()).value(0).toString()).arg(m_clients);
}
