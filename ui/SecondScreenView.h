// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "meter/ViewPreferences.h"

#include <QFont>
#include <QObject>
#include <QPointer>

class MeterReadoutsFeed;
class SecondScreen;
class QWidget;

// The second screen: the readouts alone on the screen the window is not on, opened and closed with
// its choice stored. It shows the readouts' feed and nothing else.
class SecondScreenView : public QObject
{
    Q_OBJECT
  public:
    SecondScreenView(const MeterReadoutsFeed &readouts, LivePreferences &preferences, const QFont &readoutFont,
                     QWidget *window);
    ~SecondScreenView() override;

    // Opens it on the screen stored, else on one the window is not on (with one screen, that one),
    // or closes it; the choice and the screen are stored. A write error leaves it as it was.
    void setOpen(bool open);
    bool isOpen() const { return !m_screen.isNull(); }
    SecondScreen *screen() const;

  Q_SIGNALS:
    // Escape, F12 or the window manager asked it to close.
    void closeAsked();

  private:
    const MeterReadoutsFeed &m_readouts;
    LivePreferences &m_preferences;
    QFont m_readoutFont;
    QWidget *m_window;
    QPointer<SecondScreen> m_screen; // a window of the window's, which may take it first
};
