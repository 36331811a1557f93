// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "meter/MeterCommand.h"
#include "meter/MeterReadouts.h"
#include "meter/MeterRun.h"
#include "meter/WindowPreferences.h"
#include "ui/HandlerGuard.h"

#include <QCoreApplication>
#include <QLocale>
#include <QWidget>

#include <functional>

class LiveServer;
class LiveViewDialog;
class MeterBus;
class QTimer;
class QUrl;
class SecondScreen;
class TPanel;

// The main window: the meter's controls and readouts. Each handler is a short wrapper: it takes
// the control's value and hands it to the meter (Meter); what the window shows follows the
// meter's signals, connected in one place (connectMeter). The controls mirror the meter; they are
// not its store. A settings-write error stops the handler that raised it and is reported in a
// message box, and the program goes on.
//
// Its code lies in ui/ by job: the views it makes and connects (TForm1.cpp), the layout's handlers
// (Layout.cpp), the start (StartUp.cpp), the run commands (RunCommands.cpp), the strip's handlers
// (StripHandlers.cpp), readouts and looks (Readouts.cpp), the window shown, hidden in the
// notification area, full screen and on top (TrayHandling.cpp). Its parts are classes of their own
// that reach none of its members: what it shows of the meter (MeterDisplay), the configuration
// strip (ConfigurationStrip), the context menu and keys (WindowMenu), the notification area and
// the notices (TrayPresence), the window's place (WindowPlacer); so are the views away from the
// window and the calendar's reading: LiveSharing, SecondScreenView, TeamSharing, CalendarOpening,
// MeterBus (bus/).
class TForm1 : public QWidget
{
    Q_OBJECT
  public:
    explicit TForm1(const QString &settingsPath, QWidget *parent = nullptr);
    ~TForm1() override;

    MeterRun Meter;

    // The meter's clock.
    QTimer &timer;

    // The meter's texts, and its run saved (the program ends) and reset. goesOnWhenFailing: the
    // program does not end when the save fails (Beenden, the session's save).
    QString MoneyText() const;
    QString RemainingTimeText() const;
    void SaveMeter(bool goesOnWhenFailing = false);
    void ResetMeter();

    // Readouts and looks.
    void FitReadout(const QString &text, TPanel *panel);
    void ShowMoneyReadout();
    void ShowTimeReadout();
    void RefreshReadouts();
    void SetNormalLook();
    void SetOverrunLook();
    void SetWarningLook();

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
    void ckTimerClick(QObject *Sender);
    void cbCountDownClick(QObject *Sender);
    void ckTimeResetClick(QObject *Sender);
    void edStundeExit(QObject *Sender);
    void edBudgetExit(QObject *Sender);
    void edStundenExit(QObject *Sender);
    void edMinutenExit(QObject *Sender);
    void cbCloserClick(QObject *Sender);
    void cbClickstartClick(QObject *Sender);
    void edTeilnehmerExit(QObject *Sender);
    void edVorwarnungExit(QObject *Sender);
    // "Rollen…": the rates by role, in a dialog of their own.
    void btRollenClick(QObject *Sender);
    class RolesDialog *rolesDialog() const { return m_rolesDialog; }
    class PreferencesDialog *preferencesDialog() const { return m_preferencesDialog; }

    // The window for a room: full screen, and above other windows.
    void Vollbild1Click(QObject *Sender);
    void Vordergrund1Click(QObject *Sender);

    // The notification area and the web link.
    void TrayClick(QObject *Sender);
    void imgOrlaLogoClick(QObject *Sender);
    // Shows the icon, then hides the window; without a notification area it raises TrayError.
    void hideInTray();
    // The window back in front, from the notification area or minimised, with its size and state.
    void bringToFront();
    // The address the logo opens: the manual of this program (PageOpener::manual).
    static QUrl webPage(const QString &programDir = QCoreApplication::applicationDirPath());

    // The run history beside the settings file, opened when first needed.
    HistoryStore &history() { return Meter.history(); }
    // The history window, made when first asked for, read anew each time it is asked for.
    void Verlauf1Click(QObject *Sender);
    class HistoryWindow *historyWindow() const { return m_historyWindow; }

    // The team's history: started after the first frame when one is set; "Team-Verlauf…" sets it
    // up (askTeam answers the dialog in tests). A write error leaves it as it was.
    void startTeam();
    void TeamVerlauf1Click(QObject *Sender);
    void setTeamChoices(const MeterStore::TeamChoices &choices, const QString &password);
    class TeamHistory *team() const;
    class TeamSharing *teamSharing() const { return m_teamSharing; }
    std::function<bool(class TeamDialog &)> askTeam;

    // A meeting from a calendar file: its length, its people, its name for the rows it counts.
    // The file is read on a thread of its own (CalendarOpening), the meter counting on, within its deadline;
    // `answered` learns then whether the file gives a meeting (an empty problem; the questions
    // follow) or what was said instead.
    void Termin1Click(QObject *Sender);
    void Kalender1Click(QObject *Sender);
    class CalendarServerView *calendarServerView() const { return m_calendarServerView; }
    void openCalendar(const QString &path, std::function<void(const QString &problem)> answered = {});
    bool calendarReading() const;
    class CalendarOpening *calendarOpening() const { return m_calendarOpening; }

    // What the readouts show, as every view of the meter is given it.
    const MeterReadouts &readouts() const { return m_readouts->current(); }

    // The live view in a browser and the second screen: what they show is what the readouts show.
    void LiveAnsicht1Click(QObject *Sender);
    void Einstellungen1Click(QObject *Sender);
    void ZweiteAnzeige1Click(QObject *Sender);
    // The language of the texts: stored, in force from the next start.
    void SpracheClick(QObject *Sender);
    const MeterStore::LiveViewChoices &liveChoices() const { return Meter.livePreferences().choices(); }
    // Stores the choices and puts them in force: the server started, moved or stopped, a new key
    // handed to it. A write error leaves them as they were.
    void setLiveChoices(const MeterStore::LiveViewChoices &choices);
    LiveServer *liveServer() const;
    SecondScreen *secondScreen() const;
    MeterBus *meterBus() const { return m_bus; }
    // The live view and the second screen as stored, and the meter on the session bus: after the
    // first frame.
    void startLiveViews();
    // What the live view tells: where it is reached, how many pages follow it, or why it is not.
    QString liveStatus() const;

    // The window's own choices: split, above other windows, close to the tray, start by a click.
    const WindowPreferences &preferences() const { return m_preferences; }

    // Runs a handler; a settings-write error ends it and is reported. True when it ran through.
    bool guarded(const std::function<void()> &handler) { return m_guard.run(handler); }

    bool running() const { return Meter.running(); }

  public Q_SLOTS:
    // A command from outside the window (the bus, the live view's remote, the command line): the
    // menu's own handler, inside guarded. True when it ran through.
    bool runCommand(MeterCommand command);

  public:
    // The money area's height for an outer window height: (h div 100) * percent, at least 50.
    static int moneyAreaHeight(int outerHeight, int splitPercent);
    int splitterHeight() const;
    // The configuration strip's height: 108, or more when its font needs it.
    int settingsHeight() const;
    // The configuration strip is made when it is first shown or reached, not with the window: the
    // first frame does without it. Its controls then show the meter.
    void ensureStrip();

    // How the alarm and the warning's chime are played; replaced where the tones are recorded.
    std::function<bool()> startAlarm;
    std::function<bool()> startChime;

  protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

  private:
    // The strip ("Settings"), made when first shown or reached.
    class ConfigurationStrip *Settings = nullptr;

    // The meter announces, the window shows: every view of the meter is kept here.
    void connectMeter();
    bool stripShown() const;
    // Hides the strip, and gives back the room it took (by any of the ways it is hidden).
    void hideStrip();
    void createMenus();

    // What the controls show of the meter: the boxes, the inputs of the mode in force, the
    // placement of the mode, and the look of the alarm state.
    void showChoices();
    void showInputs();
    void showBoxes();
    void showLimitMode();
    void showLook();
    void openSecondScreen(bool open);
    // The views away from the window, each made once and connected here.
    void connectViews();
    // Where a question of the team's stands: over the history window when that is in front.
    QWidget *questionsOver();
    // The readouts, unless the window is out of sight (they are fitted when it comes back), and
    // the notification area's tooltip.
    void showReadouts();
    // The alarm or the chime, and a desktop notice while the window is away.
    void announceOverrun();
    void announceWarning();
    void applyOnTop();
    // Runs a strip handler reached through a control's signal; the controls show the meter
    // afterwards, also when the handler failed.
    void fromStrip(const std::function<void()> &handler);

    HandlerGuard m_guard;
    MeterReadoutsFeed *m_readouts = nullptr;
    WindowPreferences &m_preferences;
    QLocale m_locale;
    // The window's size before the strip grew it: it goes back when the strip hides.
    QSize m_sizeBeforeStrip;
    class HistoryWindow *m_historyWindow = nullptr;
    class TrayPresence *m_tray = nullptr; // the notification area and the notices
    class WindowPlacer *m_placer = nullptr;
    class WindowMenu *m_menu = nullptr;      // the context menu and the keys
    class MeterDisplay *m_display = nullptr; // the readouts, the splitter, the status bar
    class LiveSharing *m_liveSharing = nullptr;
    LiveViewDialog *m_liveDialog = nullptr;
    class SecondScreenView *m_secondScreenView = nullptr;
    MeterBus *m_bus = nullptr;
    class RolesDialog *m_rolesDialog = nullptr;
    class PreferencesDialog *m_preferencesDialog = nullptr;
    class PageOpener *m_pageOpener = nullptr; // the manual, from the logo or F1
    class TeamSharing *m_teamSharing = nullptr;
    class CalendarOpening *m_calendarOpening = nullptr;
    class CalendarServerView *m_calendarServerView = nullptr;
};
