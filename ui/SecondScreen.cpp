// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SecondScreen.h"

#include "ui/FitReadout.h"
#include "ui/Looks.h"
#include "ui/Panel.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

// Four panels fill a frameless window: a header over the money, and a header over the time.
// Readouts come in through showReadouts, which keeps them in m_shown and recolours or lays out the
// panels only when the look, the running state or the placement has changed. Every resize runs the
// same layout and fitting again from m_shown. The window never closes itself: its keys and the
// window manager both end in closeAsked, and whoever listens decides.
SecondScreen::SecondScreen(const QFont &readoutFont, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_readoutFont(readoutFont),
      m_moneyHeader(new TPanel(this)), m_money(new TPanel(this)), m_timeHeader(new TPanel(this)),
      m_time(new TPanel(this))
{
    setObjectName(QStringLiteral("SecondScreen"));
    setWindowTitle(QStringLiteral("Tarvo"));
    m_moneyHeader->setObjectName(QStringLiteral("secondMoneyHeader"));
    m_money->setObjectName(QStringLiteral("secondMoney"));
    m_timeHeader->setObjectName(QStringLiteral("secondTimeHeader"));
    m_time->setObjectName(QStringLiteral("secondTime"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SecondScreen::placeOn(QScreen *screen)
{
    // windowHandle() is null until the native window exists, and the screen is set on that handle,
    // so it is created first.
    if (!windowHandle())
        create();
    windowHandle()->setScreen(screen);
    setGeometry(screen->geometry());
    showFullScreen();
}

void SecondScreen::showReadouts(const MeterReadouts &r)
{
    if (m_showing && r.showsAlike(m_shown))
        return;
    m_showing = true;
    // Both comparisons need the readouts shown before, so they come ahead of the assignment to
    // m_shown.
    const bool placement = r.moneyShown != m_shown.moneyShown;
    const bool looks = r.look != m_shown.look || r.running != m_shown.running || placement;
    m_shown = r;
    m_moneyHeader->setCaption(r.moneyHeader);
    m_timeHeader->setCaption(r.timeHeader);
    m_money->setVisible(r.moneyShown);
    m_moneyHeader->setVisible(r.moneyShown);
    if (looks) {
        const Looks::Colors colors = Looks::colors(r.look, r.running);
        for (TPanel *readout : {m_money, m_time}) {
            readout->setFontColor(colors.text);
            readout->setColor(colors.background);
        }
    }
    // Before the fitting below, which takes its limits from the panels' new sizes.
    if (placement)
        layoutReadouts();
    m_money->setCaption(r.money);
    m_time->setCaption(r.time);
    fit(m_money);
    fit(m_time);
}

void SecondScreen::layoutReadouts()
{
    // Header bars a twentieth of the height; the readouts share the rest.
    const int w = width(), h = height();
    // At a height of 1080 the header is 54 high with 32 pixel text, and with both readouts shown
    // each gets 540 - 54 = 486. At 400 a twentieth would be 20, so the minimum of 24 holds.
    const int header = std::max(24, h / 20);
    m_moneyHeader->setFont([&] {
        QFont f = font();
        f.setPixelSize(header * 6 / 10);
        return f;
    }());
    m_timeHeader->setFont(m_moneyHeader->font());
    if (m_shown.moneyShown) {
        const int half = h / 2;
        m_moneyHeader->setGeometry(0, 0, w, header);
        m_money->setGeometry(0, header, w, half - header);
        m_timeHeader->setGeometry(0, half, w, header);
        m_time->setGeometry(0, half + header, w, h - half - header);
    } else {
        m_timeHeader->setGeometry(0, 0, w, header);
        m_time->setGeometry(0, header, w, h - header);
    }
}

void SecondScreen::fit(TPanel *readout)
{
    // The largest height at which the text fits nine tenths of the width and four fifths of the
    // height; the width grows with the height, so one measurement tells.
    const QString text = readout->Caption();
    if (text.isEmpty())
        return;
    constexpr int probe = 100;
    const int wide = std::max(1, Fit::textWidth(m_readoutFont, probe, text));
    // For a panel of 1920 by 486 the height allows 388. Text 600 wide at the probe size allows
    // 1728 * 100 / 600 = 288, which wins; text 400 wide would allow 432, so 388 would win. The
    // result never falls below 8, and the width is multiplied in 64 bits.
    const int height = std::max(
        8, std::min<int>(readout->height() * 4 / 5, qint64(readout->width()) * 9 / 10 * probe / wide));
    const QFont fitted = Fit::fontForHeight(m_readoutFont, height);
    if (readout->font() != fitted)
        readout->setFont(fitted);
}

void SecondScreen::resizeEvent(QResizeEvent *)
{
    layoutReadouts();
    fit(m_money);
    fit(m_time);
}

void SecondScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F12) {
        Q_EMIT closeAsked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SecondScreen::closeEvent(QCloseEvent *event)
{
    // Closed by the window manager: the same as Escape, so the choice is stored.
    event->ignore();
    Q_EMIT closeAsked();
}
