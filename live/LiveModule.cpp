// SPDX-License-Identifier: GPL-3.0-or-later
// The module's face: the server on its thread behind LiveBackend, and the addresses it serves.
#include "live/LiveBackend.h"
#include "live/LiveWorker.h"

#include <QThread>

namespace {

// Made by the program's first start of the view, so its thread runs from here on.
class ThreadedBackend final : public LiveBackend
{
  public:
    explicit ThreadedBackend(const Events &events) : m_worker(new LiveWorker)
    {
        m_thread.setObjectName(QStringLiteral("live view"));
        m_worker->moveToThread(&m_thread);
        QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
        // Handed on from the server's thread to this one, through the context's queue; gone with
        // it, nothing arrives after the end.
        QObject::connect(m_worker, &LiveWorker::listening, &m_context, events.listening);
        QObject::connect(m_worker, &LiveWorker::failed, &m_context, events.failed);
        QObject::connect(m_worker, &LiveWorker::stopped, &m_context, events.stopped);
        QObject::connect(m_worker, &LiveWorker::command, &m_context, events.command);
        QObject::connect(m_worker, &LiveWorker::clientsChanged, &m_context, events.clientsChanged);
        m_thread.start();
    }
    ~ThreadedBackend() override
    {
        m_thread.quit();
        m_thread.wait();
    }

    void start(bool lan, quint16 port, const QByteArray &key, const LiveLimits &limits) override
    {
        QMetaObject::invokeMethod(m_worker,
                                  [w = m_worker, lan, port, key, limits] { w->listen(lan, port, key, limits); });
    }
    void stop() override
    {
        QMetaObject::invokeMethod(m_worker, [w = m_worker] { w->close(); });
    }
    void setKey(const QByteArray &key) override
    {
        QMetaObject::invokeMethod(m_worker, [w = m_worker, key] { w->setKey(key); });
    }
    void publish(const QByteArray &readouts) override
    {
        QMetaObject::invokeMethod(m_worker, [w = m_worker, readouts] { w->publish(readouts); });
    }

  private:
    QObject m_context;
    QThread m_thread;
    LiveWorker *m_worker;
};

} // namespace

// The plugin's object: what the program's loader asks for.
class LiveModuleObject final : public QObject, public LiveModuleInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TARVO_LIVE_MODULE_IID)
    Q_INTERFACES(LiveModuleInterface)

  public:
    LiveBackend *make(LiveBackend::Events events) override { return new ThreadedBackend(events); }
    QList<QUrl> addresses(bool lan, quint16 port) override { return liveAddresses(lan, port); }
};

#include "LiveModule.moc"
