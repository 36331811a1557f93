// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "meter/MeterReadouts.h"

#include <QFont>
#include <QWidget>

class QScreen;
class TPanel;

// The readouts alone, borderless and full screen on a screen of its own: for the room, while the
// window stays on the presenter's screen. Escape or F12 asks to close it.
class SecondScreen : public QWidget
{
    Q_OBJECT
  public:
    SecondScreen(const QFont &readoutFont, QWidget *parent);

    void showReadouts(const MeterReadouts &readouts);
    // Full screen on that screen.
    void placeOn(QScreen *screen);
    const MeterReadouts &shown() const { return m_shown; }

  Q_SIGNALS:
    void closeAsked();

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void layoutReadouts();
    void fit(TPanel *readout);

    QFont m_readoutFont;
    TPanel *m_moneyHeader;
    TPanel *m_money;
    TPanel *m_timeHeader;
    TPanel *m_time;
    MeterReadouts m_shown;
    bool m_showing = false; // given readouts at least once
};
