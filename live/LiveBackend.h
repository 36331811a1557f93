// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>

// What the server lets a client have: connections, bytes sent to it unanswered, and bytes waiting to
// go to it (our updates and the answers to its pings alike); how long a request's head, and how big,
// may take; how many frames a page may send in a second; how long a page may leave our ping unanswered.
struct LiveLimits
{
    int connections = 256;
    std::int64_t unansweredBytes = 64 * 1024;
    std::int64_t backlogBytes = 256 * 1024;
    std::int64_t headerBytes = 16 * 1024;
    int requestMs = 5000;
    int framesPerSecond = 50;
    int pingMs = 15000;
    int pongMs = 30000;
};

// The live view's server as the program sees it. Its code and the network libraries under it live
// in a module of their own, loaded when the view is first wanted: a start that shows no view loads
// none of them. Only Qt's own types cross, and events arrive on the thread that made it.
class LiveBackend
{
  public:
    struct Events
    {
        std::function<void(quint16 port)> listening;
        std::function<void(const QString &message)> failed;
        std::function<void()> stopped;
        std::function<void(const QString &name)> command;
        std::function<void(int count)> clientsChanged;
    };

    virtual ~LiveBackend() = default;
    virtual void start(bool lan, quint16 port, const QByteArray &key, const LiveLimits &limits) = 0;
    virtual void stop() = 0;
    virtual void setKey(const QByteArray &key) = 0;
    virtual void publish(const QByteArray &readouts) = 0;
};

// The module is a plugin of Qt's whose object offers this. A module of another interface (one left
// beside a newer copy of the program, say) is told by its id, read from the file before any of its
// code runs: the number at the id's end counts up with every change to LiveBackend, Events or this.
class LiveModuleInterface
{
  public:
    virtual ~LiveModuleInterface() = default;
    virtual LiveBackend *make(LiveBackend::Events events) = 0;
    // The addresses the page is opened at: 127.0.0.1, or this machine's addresses in the network.
    virtual QList<QUrl> addresses(bool lan, quint16 port) = 0;
};

#define TARVO_LIVE_MODULE_IID "org.tarvo.Tarvo.LiveModule/3"
Q_DECLARE_INTERFACE(LiveModuleInterface, TARVO_LIVE_MODULE_IID)

namespace LiveModule {
inline constexpr char File[] = "libtarvo-live.so";
} // namespace LiveModule
