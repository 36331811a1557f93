// SPDX-License-Identifier: GPL-3.0-or-later
// The module's face: the client on its thread behind CalDavBackend.
#include "caldav/CalDavBackend.h"
#include "caldav/CalDavWorker.h"

#include <QThread>

namespace {

// Runs a CalDavWorker on a thread of its own and offers it as a CalDavBackend, made by the plugin
// object below. Each call is copied into a lambda and queued to the worker, so it returns at once
// and the calls run in the order made. The worker's signals come back through m_context on the
// thread that built the backend, which needs a running event loop.
class ThreadedBackend final : public CalDavBackend
{
  public:
    explicit ThreadedBackend(const Events &events) : m_worker(new CalDavWorker)
    {
        m_thread.setObjectName(QStringLiteral("calendar server"));
        m_worker->moveToThread(&m_thread);
        // The worker has no parent, as moveToThread() demands; Qt carries out this deferred delete
        // as the thread ends.
        QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
        // Handed on from the client's thread to this one; gone with the context, nothing arrives
        // after the end.
        QObject::connect(m_worker, &CalDavWorker::found, &m_context, events.found);
        QObject::connect(m_worker, &CalDavWorker::fetched, &m_context, events.fetched);
        QObject::connect(m_worker, &CalDavWorker::unchanged, &m_context,
                         [f = events.unchanged](qint64 sent, qint64 received) { f(sent, received); });
        QObject::connect(m_worker, &CalDavWorker::failed, &m_context, events.failed);
        m_thread.start();
    }
    ~ThreadedBackend() override
    {
        // quit() ends the worker's event loop and wait() blocks until its running call has
        // returned: a QThread destroyed while running brings the program down.
        m_thread.quit();
        m_thread.wait();
    }

    void discover(const QUrl &address, const QString &user, const QString &password,
                  const CalDavLimits &limits) override
    {
        QMetaObject::invokeMethod(m_worker, [w = m_worker, address, user, password, limits] {
            w->discover(address, user, password, limits);
        });
    }
    void watch(const QUrl &calendar, const QString &user, const QString &password, const QDateTime &from,
               const QDateTime &to, int refreshMs, const CalDavLimits &limits) override
    {
        QMetaObject::invokeMethod(m_worker, [=, w = m_worker] {
            w->watch(calendar, user, password, from, to, refreshMs, limits);
        });
    }
    void refresh(const QDateTime &from, const QDateTime &to) override
    {
        QMetaObject::invokeMethod(m_worker, [w = m_worker, from, to] { w->refresh(from, to); });
    }
    // Results already queued to m_context can still arrive after this returns.
    void stop() override
    {
        QMetaObject::invokeMethod(m_worker, [w = m_worker] { w->stop(); });
    }

  private:
    QObject m_context;
    QThread m_thread;
    CalDavWorker *m_worker;
};

} // namespace

class CalDavModuleObject final : public QObject, public CalDavModuleInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TARVO_CALDAV_MODULE_IID)
    Q_INTERFACES(CalDavModuleInterface)

  public:
    // No pointer is kept here: the caller owns the backend and has to delete it while the module
    // is still loaded.
    CalDavBackend *make(CalDavBackend::Events events) override { return new ThreadedBackend(events); }
};

#include "CalDavModule.moc"
