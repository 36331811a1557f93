// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "meter/MeterReadouts.h"

#include <QFont>
#include <QHash>
#include <QObject>

class ConfigurationStrip;
class MeterRun;
class QLabel;
class QLocale;
class QWidget;
class TPanel;
class TSplitter;
class TSystembar;
class WindowPlacer;

// What the window shows of the meter: the money area with its header, the splitter, the time
// readout with its header, and the status bar; how they lie around the strip as the window is
// resized, the splitter dragged and the mode changes; the readouts fitted and painted in the
// look, and what a screen reader hears of them. It only reads the meter; a click on a readout, the
// logo or a released splitter goes out as a signal for the window's handlers. It does not make the
// strip, show it or hide it.
class MeterDisplay : public QObject
{
    Q_OBJECT
  public:
    static constexpr int SplitterHeight = 5;

    MeterDisplay(const MeterRun &meter, const QLocale &locale, const WindowPlacer &placer, QWidget *window);

    // The window's face, Tahoma or the face that stands for it.
    static QFont tahoma(int pixelSize, bool bold);
    // The money area's height for an outer window height: (h div 100) * percent, at least 50.
    static int moneyAreaHeight(int outerHeight, int splitPercent);

    // The strip, once it is made: laid out with the rest while it is shown.
    void setStrip(ConfigurationStrip *strip);
    int stripHeight() const;
    int splitterHeight() const { return m_splitterHeight; }

    // The money area at `percent` of the window's outer height, or where the splitter left it.
    void splitAt(int percent);
    int splitPercent() const;
    void layOut();
    // The 410 x 410 minimum of the outer window, and room for the readouts above a shown strip.
    void applyMinimumSize();

    // A readout with its font fitted anew to its panel; the money's and the time's.
    void fit(const QString &text, TPanel *readout);
    void showMoney();
    void showTime();
    // The readouts' colours and their headers' texts in a look.
    void paint(MeterLook look, bool running);
    // The placement of the mode in force: the money area hidden in time-limit mode.
    void showMode(bool timeLimit);
    // What a screen reader hears: the readouts' names, and the state in the status bar's.
    void showAccessibleState();
    // The status text: the hint, or what the run needs said (a budget that waits for the next run,
    // the meeting taken), and whether the meter waits.
    void showStatus();
    void setVersion(const QString &text);
    const QFont &readoutFont() const { return m_readoutFont; }

  Q_SIGNALS:
    void readoutClicked(QObject *readout);
    // The splitter let go, the money area already at its new height.
    void splitterMoved(QObject *splitter);
    void logoClicked(QObject *logo);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    int outerHeight() const;
    void moveHeaderMarks(TPanel *header);
    // The meeting taken, as the status text names it: its name and people.
    QString meetingShown() const;

    const MeterRun &m_meter;
    const QLocale &m_locale;
    const WindowPlacer &m_placer;
    QWidget *m_window;
    ConfigurationStrip *m_strip = nullptr;
    QFont m_readoutFont;
    int m_sizerHeight = 0;
    int m_splitterHeight = SplitterHeight;
    QHash<const TPanel *, int> m_fitHints;

    // Components, named as in the window's design; tests find them by these object names.
    TPanel *Sizer = nullptr;
    TPanel *pCostHeader = nullptr;
    QLabel *imgOrlaLogo = nullptr;
    QLabel *lbVersionshinweis = nullptr;
    TPanel *pCost = nullptr;
    TSplitter *Splitter = nullptr;
    TPanel *pTimeHeader = nullptr;
    TPanel *pTime = nullptr;
    TSystembar *SysBar = nullptr;
};
