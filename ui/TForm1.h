#pragma once

#include "meter/MeterState.h"

#include <QHash>
#include <QLocale>
#include <QMargins>
#include <QTimer>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace Keys {
struct Key;
}

class FrameExtentsWatch;
class QAction;
class QUrl;
class QCheckBox;
class QLabel;
class QMenu;
class TNxNumberEdit;
class TPanel;
class TSplitter;
class TSystembar;
class TTrayIcon;

// The main window. Its handlers are short sequences over the meter, the settings file and the
// readouts; the handlers live in the folders of the subsystems they belong to (meter/, settings/,
// ui/). A settings-write error stops the handler that raised it and is reported in a message box,
// and the program goes on.
class TForm1 : public QWidget
{
    Q_OBJECT
  public:
    explicit TForm1(const QString &settingsPath, QWidget *parent = nullptr);
    ~TForm1() override;

    MeterState Meter;

    static constexpr int SplitterHeight = 5;

    // Components, named as in the window's design.
    TPanel *Sizer = nullptr;
    TPanel *pCostHeader = nullptr;
    QLabel *imgOrlaLogo = nullptr;
    QLabel *lbVersionshinweis = nullptr;
    TPanel *pCost = nullptr;
    TSplitter *Splitter = nullptr;
    TPanel *pTimeHeader = nullptr;
    TPanel *pTime = nullptr;
    TPanel *Settings = nullptr;
    TPanel *Setup = nullptr;
    TSystembar *SysBar = nullptr;

    QLabel *Label1 = nullptr;
    TNxNumberEdit *edStunde = nullptr;
    QLabel *lbBudget = nullptr;
    TNxNumberEdit *edBudget = nullptr;
    QCheckBox *ckTimer = nullptr;
    QCheckBox *ckTimeReset = nullptr;
    QLabel *AlarmLabel = nullptr;
    TNxNumberEdit *edStunden = nullptr;
    QLabel *AlarmPlus = nullptr;
    TNxNumberEdit *edMinuten = nullptr;
    QCheckBox *cbCountDown = nullptr;
    QCheckBox *cbCloser = nullptr;
    QCheckBox *cbClickstart = nullptr;

    QMenu *Menu = nullptr;
    QAction *Start1 = nullptr;
    QAction *Stop1 = nullptr;
    QAction *Konfiguration1 = nullptr;
    QAction *Neustart1 = nullptr;
    QAction *Beenden1 = nullptr;
    QMenu *pmTray = nullptr;
    QAction *pmTrayEnde = nullptr;
    QAction *pmTrayStart = nullptr;
    QAction *pmTrayStop = nullptr;
    TTrayIcon *Tray = nullptr;
    QTimer timer;

    // The meter's texts and operations.
    QString MoneyText() const;
    QString RemainingTimeText() const;
    void ReloadMeter();
    void SaveMeter();
    void ResetMeter();

    // Readouts and looks.
    void FitReadout(const QString &text, TPanel *panel);
    void ShowMoneyReadout();
    void ShowTimeReadout();
    void RefreshReadouts();
    void SetNormalLook();
    void SetOverrunLook();

    // Handlers.
    void FormCreate(QObject *Sender);
    void FormResize(QObject *Sender);
    void SplitterMoved(QObject *Sender);
    void Konfiguration1Click(QObject *Sender);
    void timerTimer(QObject *Sender);
    void Start1Click(QObject *Sender);
    void Stop1Click(QObject *Sender);
    void Neustart1Click(QObject *Sender);
    void Beenden1Click(QObject *Sender);
    void clickstart(QObject *Sender);

    // The limit modes and the configuration strip.
    void ApplyLimitMode(bool timeLimit);
    void ckTimerClick(QObject *Sender);
    void cbCountDownClick(QObject *Sender);
    void ckTimeResetClick(QObject *Sender);
    void edStundeExit(QObject *Sender);
    void edBudgetExit(QObject *Sender);
    void edStundenExit(QObject *Sender);
    void edMinutenExit(QObject *Sender);
    void cbCloserClick(QObject *Sender);
    void cbClickstartClick(QObject *Sender);

    // The notification area and the web link.
    void TrayClick(QObject *Sender);
    void imgOrlaLogoClick(QObject *Sender);
    // Shows the icon, then hides the window; without a notification area it raises TrayError.
    void hideInTray();
    // The address the logo opens: the build's setting, or, when that names a local file that is not
    // there, the manual where a build folder or a package puts it beside the program.
    static QUrl webPage();

    // Runs a handler; a settings-write error ends it and is reported. True when it ran through.
    bool guarded(const std::function<void()> &handler);
    // Runs a handler reached through a Qt signal (a box set, an input left). Inside another handler
    // its error is kept for that handler, since it must not unwind through Qt's code.
    void fromSignal(const std::function<void()> &handler);
    // Raises the error kept by fromSignal, so the handler that caused the signal stops there.
    void rethrowPendingError();

    // The alarm state and the count-down flag, held in the readouts' tags.
    std::int32_t alarmState() const;
    void setAlarmState(std::int32_t state);
    std::int32_t countdownRanOut() const;
    void setCountdownRanOut(std::int32_t value);

    bool timeLimitMode() const;
    // Set by the first ApplyLimitMode; held in the Setup panel's tag.
    bool modeApplied() const;
    // The money the time limit costs at the current rate: as Currency, and unrounded in units.
    Currency::Raw timeLimitValue() const;
    double timeLimitUnits() const;
    bool running() const { return timer.isActive(); }

    // The money area's height for an outer window height: (h div 100) * percent, at least 50.
    static int moneyAreaHeight(int outerHeight, int splitPercent);
    int outerHeight() const;
    int sizerHeight() const { return m_sizerHeight; }
    int splitterHeight() const { return m_splitterHeight; }
    // The configuration strip's height: 108, or more when its font needs it.
    int settingsHeight() const;
    void setSizerHeight(int height);

    // How the alarm is played; replaced where the tones are to be recorded.
    std::function<bool()> startAlarm;

  protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void createComponents();
    void createMenus();
    void layoutChildren();
    void setStatusWaiting(bool waiting);
    void layoutStrip();
    void moveHeaderMarks(TPanel *header);
    void timeLimitEdited(const TNxNumberEdit *edit, double &part, const Keys::Key &key);
    void setBoxFromFile(QCheckBox *box, const Keys::Key &key);
    void placeWindow();
    TIniFile &ini();

    QString m_settingsPath;
    QLocale m_locale;
    QFont m_readoutFont;
    int m_sizerHeight = 0;
    int m_splitterHeight = 5;
    int m_stripHeight = 108;
    bool m_appliedMode = false;
    int m_handlerDepth = 0;
    std::exception_ptr m_pendingError;
    std::unique_ptr<FrameExtentsWatch> m_frameWatch;
    std::optional<QMargins> m_placedFrame; // the frame the window was last placed with
    QPoint m_placedAt;                     // where its outer top left was put
    QHash<const TPanel *, int> m_fitHints;
};
