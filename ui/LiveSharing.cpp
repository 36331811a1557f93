// SPDX-License-Identifier: GPL-3.0-or-later
// The views of the meter away from the window: the live view in a browser, with its remote, the
// second screen, and the meter on the session bus. Each shows what the window's readouts show,
// given by the readouts' feed, to which each connects once; none waits on anything on this thread.
#include "bus/MeterBus.h"
#include "live/LiveServer.h"
#include "resources/Texts.h"
#include "ui/LiveViewDialog.h"
#include "ui/SecondScreen.h"
#include "ui/TForm1.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

void TForm1::startLiveViews()
{
    if (!m_bus) {
        m_bus = new MeterBus(this);
        // The bus's commands are the menu's.
        connect(m_bus, &MeterBus::command, this, &TForm1::runCommand);
        m_bus->openCalendar = [this](const QString &path, std::function<void(const QString &)> answered) {
            bringToFront();
            openCalendar(path, std::move(answered));
        };
        m_bus->show(readouts());
        connect(m_readouts, &MeterReadoutsFeed::changed, m_bus, &MeterBus::show);
        m_bus->publish();
    }
    if (m_liveChoices.on) {
        // Put in force as a switch in the dialog would be (a view switched on in the file by hand
        // gets its key there).
        const MeterStore::LiveViewChoices c = m_liveChoices;
        m_liveChoices.on = false;
        guarded([&] { setLiveChoices(c); });
    }
    if (m_liveChoices.secondScreen)
        guarded([this] { openSecondScreen(true); });
    startTeam();
}

void TForm1::setLiveChoices(const MeterStore::LiveViewChoices &wanted)
{
    MeterStore::LiveViewChoices c = wanted;
    if (c.on && c.key.isEmpty())
        c.key = LiveServer::newKey(); // made when the view is first switched on
    const MeterStore::LiveViewChoices was = m_liveChoices;
    if (c != was)
        Meter.store().setLiveView(c);
    m_liveChoices = c;

    if (!c.on) {
        if (m_live)
            m_live->stop();
        m_liveProblem.clear();
    } else {
        if (!m_live) {
            m_live = new LiveServer(this);
            connect(m_live, &LiveServer::listening, this, [this] {
                m_liveProblem.clear();
                if (m_liveDialog)
                    m_liveDialog->refresh();
            });
            connect(m_live, &LiveServer::failed, this, [this](const QString &message) {
                m_liveProblem = message;
                if (m_liveDialog)
                    m_liveDialog->refresh();
                else
                    tellLater(message);
            });
            connect(m_live, &LiveServer::clientsChanged, this, [this](int count) {
                m_liveClients = count;
                if (m_liveDialog)
                    m_liveDialog->refresh();
            });
            // The remote's commands are the menu's: the same writes, the same history.
            connect(m_live, &LiveServer::command, this, &TForm1::runCommand);
            m_live->publish(readouts().json());
            connect(m_readouts, &MeterReadoutsFeed::changed, m_live,
                    [live = m_live](const MeterReadouts &r) { live->publish(r.json()); });
        }
        if (!was.on || was.lan != c.lan || was.port != c.port || !m_live->isListening()) {
            m_liveProblem.clear();
            m_live->start(c.lan, c.port, c.key);
        } else if (was.key != c.key) {
            m_live->setKey(c.key);
        }
    }
    if (m_liveDialog)
        m_liveDialog->refresh();
}

QString TForm1::liveStatus() const
{
    if (!m_liveChoices.on)
        return Texts::liveOff;
    if (!m_liveProblem.isEmpty())
        return m_liveProblem;
    if (!m_live || !m_live->isListening())
        return Texts::liveStarting;
    return Texts::liveListening
        .arg(LiveServer::addresses(m_liveChoices.lan, m_live->port()).value(0).toString())
        .arg(m_liveClients);
}

void TForm1::LiveAnsicht1Click(QObject *)
{
    if (!m_liveDialog)
        m_liveDialog = new LiveViewDialog(this);
    m_liveDialog->refresh();
    m_liveDialog->show();
    m_liveDialog->raise();
    m_liveDialog->activateWindow();
}

void TForm1::ZweiteAnzeige1Click(QObject *)
{
    openSecondScreen(!m_secondScreen);
}

void TForm1::openSecondScreen(bool open)
{
    QScreen *screen = nullptr;
    if (open) {
        // The screen the window is not on; with one screen, that one (beside the window is all
        // there is).
        QScreen *own = this->screen();
        const QList<QScreen *> screens = QGuiApplication::screens();
        for (QScreen *s : screens) {
            if (s->name() == m_liveChoices.secondScreenName && s != own)
                screen = s;
        }
        for (QScreen *s : screens) {
            if (!screen && s != own)
                screen = s;
        }
        if (!screen)
            screen = own ? own : QGuiApplication::primaryScreen();
    }
    MeterStore::LiveViewChoices c = m_liveChoices;
    c.secondScreen = open;
    if (screen)
        c.secondScreenName = screen->name();
    if (c != m_liveChoices)
        Meter.store().setLiveView(c);
    m_liveChoices = c;

    if (!open) {
        delete m_secondScreen;
        m_secondScreen = nullptr;
    } else {
        if (!m_secondScreen) {
            m_secondScreen = new SecondScreen(m_readoutFont, this);
            connect(m_secondScreen, &SecondScreen::closeAsked, this,
                    [this] { guarded([this] { openSecondScreen(false); }); });
            m_secondScreen->showReadouts(readouts());
            connect(m_readouts, &MeterReadoutsFeed::changed, m_secondScreen, &SecondScreen::showReadouts);
        }
        m_secondScreen->placeOn(screen);
    }
    ZweiteAnzeige1->setChecked(open);
}
