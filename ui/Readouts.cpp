// SPDX-License-Identifier: GPL-3.0-or-later
// What the window shows of the meter: the two readouts with a font fitted anew on every call, the
// three looks (normal, early warning, overrun) and the pause in each, the boxes, the inputs and
// placement of the mode in force, and what the notification area shows of the run.
#include "resources/Texts.h"
#include "statusbar/SMBar.h"
#include "ui/ConfigurationStrip.h"
#include "ui/FitReadout.h"
#include "ui/Looks.h"
#include "ui/NumberEdit.h"
#include "ui/Panel.h"
#include "ui/TForm1.h"
#include "ui/TrayPresence.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>

QString TForm1::MoneyText() const
{
    return Meter.moneyText(m_locale);
}

QString TForm1::RemainingTimeText() const
{
    return Meter.remainingTimeText(m_locale);
}

void TForm1::SaveMeter(bool goesOnWhenFailing)
{
    // The program ends (or the session does): what was counted goes into the history with it.
    Meter.saveAtEnd(goesOnWhenFailing);
}

void TForm1::ResetMeter()
{
    Meter.reset();
}

void TForm1::FitReadout(const QString &text, TPanel *panel)
{
    const QFont measuring = font(); // the window's regular face
    // The loop's result, found from where this panel's last fit ended.
    const Fit::Result r = Fit::fitSearched(
        panel->width(), panel->height(), Meter.timeLimitMode(),
        [&](int height) { return Fit::textWidth(measuring, height, text); }, m_fitHints[panel]);
    panel->setFont(Fit::fontForHeight(m_readoutFont, r.height));
    panel->setCaption(text);
}

void TForm1::ShowMoneyReadout()
{
    FitReadout(MoneyText(), pCost);
}

void TForm1::ShowTimeReadout()
{
    FitReadout(RemainingTimeText(), pTime);
}

void TForm1::RefreshReadouts()
{
    ShowMoneyReadout();
    ShowTimeReadout();
}

void TForm1::showReadouts()
{
    // Out of sight (in the notification area, or minimised) nothing of the window is seen: the
    // readouts are fitted when it comes back.
    if (!isMinimized() && !(isHidden() && m_tray->iconShown()))
        RefreshReadouts();
    m_tray->showRun();
}

void TForm1::SetNormalLook()
{
    paintReadouts(MeterLook::Normal);
}

void TForm1::SetOverrunLook()
{
    paintReadouts(MeterLook::Overrun);
}

void TForm1::SetWarningLook()
{
    paintReadouts(MeterLook::Warning);
}

void TForm1::paintReadouts(MeterLook look, bool running)
{
    const Looks::Colors colors = Looks::colors(look, running);
    for (TPanel *readout : {pCost, pTime}) {
        readout->setFontColor(colors.text);
        readout->setColor(colors.background);
    }
    const MeterReadouts::Headers headers = MeterReadouts::headers(look, Meter.choices().countDown);
    pCostHeader->setCaption(headers.money);
    pTimeHeader->setCaption(headers.time);
}

void TForm1::showLook()
{
    paintReadouts(Meter.look(), running());
    m_tray->showRun();
    showAccessibleState();
}

void TForm1::showAccessibleState()
{
    // A readout is named as its header reads; names change with the mode and the overrun only.
    for (const auto &[readout, header] : {std::pair{pCost, pCostHeader}, std::pair{pTime, pTimeHeader}}) {
        QString name = header->Caption().trimmed();
        if (name.endsWith(QLatin1Char(':')))
            name.chop(1);
        if (readout->accessibleName() != name)
            readout->setAccessibleName(name);
    }
    // The state a screen reader announces as it changes: once, never the seconds.
    const bool over = Meter.state().alarmState != AlarmNone;
    const QString state = !running() ? (over ? Texts::accessibleOverrunWaiting : Texts::accessibleWaiting)
                          : over     ? Texts::accessibleOverrun
                          : Meter.inWarning() ? Texts::accessibleWarning
                                              : Texts::accessibleRunning;
    if (SysBar->accessibleName() != state)
        SysBar->setAccessibleName(state);
}

void TForm1::showInputs()
{
    if (Settings && Settings->showInputs() && stripShown())
        layoutChildren();
}

void TForm1::showChoices()
{
    showBoxes();
    showLimitMode();
    showLook();
}

void TForm1::showBoxes()
{
    if (Settings)
        Settings->showBoxes();
}

void TForm1::showLimitMode()
{
    if (!Meter.modeInForce())
        return;
    const bool timeLimit = *Meter.modeInForce();
    if (Settings)
        Settings->showLimitInputs();

    if (timeLimit) {
        moveHeaderMarks(pTimeHeader);
        m_splitterHeight = 0;
        Sizer->hide();
    } else {
        m_splitterHeight = SplitterHeight;
        moveHeaderMarks(pCostHeader);
        Sizer->show();
    }
    layoutChildren();
}

void TForm1::moveHeaderMarks(TPanel *header)
{
    for (QWidget *w : std::initializer_list<QWidget *>{imgOrlaLogo, lbVersionshinweis}) {
        if (w->parentWidget() == header)
            continue;
        const QPoint at = w->pos();
        w->setParent(header);
        w->move(at);
        w->show();
    }
}
