// SPDX-License-Identifier: GPL-3.0-or-later
// The module's face: the server on its thread behind LiveBackend, and the addresses it serves.
#include "live/LiveBackend.h"
#include "live/LiveWorker.h"

#include <QThread>

namespace {

class ThreadedBackend final : public LiveBackend
{
  public:
    explicit ThreadedBackend(Events events) : m_events(std::move(events)), m_worker(new LiveWorker)
    {
        m_thread.setObjectName(QStringLiteral("live view"));
        // Made here, working once its thread runs: what is asked before goes in order after.
        m_worker->moveToThread(&m_thread);
        QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
        // Handed on from the server's thread to this one, through the context's queue; gone with
        // it, nothing arrives after the end.
        QObject::connect(m_worker, &LiveWorker::listening, &m_context, [this](quint16 p) { m_events.listening(p); });
        QObject::connect(m_worker, &LiveWorker::failed, &m_context,
                         [this](const QString &message) { m_events.failed(message); });
        QObject::connect(m_worker, &LiveWorker::stopped, &m_context, [this] { m_events.stopped(); });
        QObject::connect(m_worker, &LiveWorker::command, &m_context,
                         [this](const QString &name) { m_events.command(name); });
        QObject::connect(m_worker, &LiveWorker::clientsChanged, &m_context,
                         [this](int count) { m_events.clientsChanged(count); });
    }
    ~ThreadedBackend() override
    {
        if (m_thread.isRunning()) {
            m_thread.quit();
            m_thread.wait();
        } else {
            delete m_worker;
        }
    }

    void start(bool lan, quint16 port, const QByteArray &key, const LiveLimits &limits) override
    {
        QMetaObject::invokeMethod(m_worker,
                                  [w = m_worker, lan, port, key, limits] { w->listen(lan, port, key, limits); });
        if (!m_thread.isRunning())
            m_thread.start();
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
    Events m_events;
    QObject m_context;
    QThread m_thread;
    LiveWorker *m_worker;
};

} // namespace

extern "C" Q_DECL_EXPORT int tarvo_live_interface()
{
    return LiveModule::Interface;
}

extern "C" Q_DECL_EXPORT LiveBackend *tarvo_live_backend(LiveBackend::Events events)
{
    return new ThreadedBackend(std::move(events));
}

extern "C" Q_DECL_EXPORT void tarvo_live_addresses(bool lan, quint16 port, QList<QUrl> *urls)
{
    *urls = liveAddresses(lan, port);
}
