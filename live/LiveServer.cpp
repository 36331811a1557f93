// SPDX-License-Identifier: GPL-3.0-or-later
// The live view's server from the program's side: the module with its code found and loaded on the
// first start (a plugin of Qt's, through QPluginLoader), its events turned into signals.
#include "live/LiveServer.h"

#include "live/ModuleLoader.h"
#include "resources/Texts.h"

#include <QRandomGenerator>
#include <QTimer>

#include <array>

namespace {

// Found and loaded on the first call, kept for the program's life.
const ModuleLoader::Module<LiveModuleInterface> &module()
{
    static const auto m = ModuleLoader::load<LiveModuleInterface>(LiveModule::File);
    return m;
}

} // namespace

LiveServer::LiveServer(QObject *parent) : QObject(parent) {}

LiveServer::~LiveServer() = default;

void LiveServer::start(bool lan, quint16 port, const QByteArray &key, Limits limits)
{
    if (!m_backend) {
        if (!module().module) {
            // Told as the server tells its own failures: after the call.
            QTimer::singleShot(0, this,
                               [this] { Q_EMIT failed(Texts::liveCannotListen.arg(module().problem)); });
            return;
        }
        m_backend.reset(module().module->make({
            [this](quint16 p) {
                m_port = p;
                Q_EMIT listening(p);
            },
            [this](const QString &message) {
                m_port = 0;
                Q_EMIT failed(message);
            },
            [this] { m_port = 0; },
            [this](const QString &name) {
                // The page's words for the commands; any other is none.
                if (name == QLatin1String("start"))
                    Q_EMIT command(MeterCommand::Start);
                else if (name == QLatin1String("pause"))
                    Q_EMIT command(MeterCommand::Pause);
                else if (name == QLatin1String("restart"))
                    Q_EMIT command(MeterCommand::Restart);
            },
            [this](int count) { Q_EMIT clientsChanged(count); },
        }));
        if (!m_readouts.isEmpty())
            m_backend->publish(m_readouts);
    }
    m_backend->start(lan, port, key, limits);
}

void LiveServer::stop()
{
    if (m_backend)
        m_backend->stop();
}

void LiveServer::setKey(const QByteArray &key)
{
    if (m_backend)
        m_backend->setKey(key);
}

void LiveServer::publish(const QByteArray &readouts)
{
    // The pages draw the texts alone: numbers behind them that moved are nothing to send.
    if (readouts == m_readouts)
        return;
    m_readouts = readouts;
    if (m_backend)
        m_backend->publish(readouts);
}

QList<QUrl> LiveServer::addresses(bool lan, quint16 port)
{
    QList<QUrl> urls;
    if (module().module)
        urls = module().module->addresses(lan, port);
    else
        urls.append(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
    return urls;
}

QByteArray LiveServer::newKey()
{
    std::array<quint32, 6> bits; // 192 random bits
    QRandomGenerator::system()->fillRange(bits.data(), bits.size());
    return QByteArray(reinterpret_cast<const char *>(bits.data()), sizeof(bits))
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}
