// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TForm1.h"

#include "bus/MeterBus.h"
#include "caldav/CalendarServerTexts.h"
#include "history/ExportFile.h"
#include "history/HistoryStore.h"
#include "history/TeamHistory.h"
#include "meter/AlarmSound.h"
#include "resources/Pictures.h"
#include "resources/Texts.h"
#include "ui/Accessibility.h"
#include "ui/CalendarOpening.h"
#include "ui/CalendarServerView.h"
#include "ui/ConfigurationStrip.h"
#include "ui/ErrorReport.h"
#include "ui/FileDialogs.h"
#include "ui/HistoryWindow.h"
#include "ui/LanguageMenu.h"
#include "ui/LiveSharing.h"
#include "ui/LiveViewDialog.h"
#include "ui/MeterDisplay.h"
#include "ui/PreferencesDialog.h"
#include "ui/SecondScreenView.h"
#include "ui/TeamDialog.h"
#include "ui/TeamSharing.h"
#include "ui/TrayPresence.h"
#include "ui/WindowMenu.h"
#include "ui/WindowPlacer.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScopeGuard>
#include <QUrl>

// Builds the main window's parts and wires them to the meter, then handles what the user and those
// parts ask for. Menu, tray and strip choices go through tables of member functions, and most
// handlers run inside guarded, so that a failed settings write is reported and the program goes
// on. What the window shows comes back by the meter's signals. Construction has a fixed order: the
// menus and the tray, the meter's connections, the views that need the readouts' feed, and last
// FormCreate, which reads the settings. The destructor takes down the parts that depend on the
// meter while it still exists.
TForm1::TForm1(const QString &settingsPath, QWidget *parent)
    : QWidget(parent), Meter(settingsPath, QLocale()), timer(Meter.clock()), m_guard(this),
      m_preferences(Meter.windowPreferences())
{
    startAlarm = startAlarmSoundThread;
    startChime = startWarningChimeThread;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(Texts::applicationTitle);
    setWindowIcon(Pictures::programIcon());
    setFont(MeterDisplay::tahoma(11, false));
    setAutoFillBackground(true);
    Accessibility::install();
    // Made before the display, which is given a reference to it.
    m_placer = new WindowPlacer(this);
    setAcceptDrops(true); // a calendar file dropped on the window
    m_display = new MeterDisplay(Meter, m_locale, *m_placer, this);
    connect(m_placer, &WindowPlacer::framed, m_display, &MeterDisplay::applyMinimumSize);
    connect(m_display, &MeterDisplay::readoutClicked, this,
            [this](QObject *readout) { guarded([this, readout] { clickstart(readout); }); });
    connect(m_display, &MeterDisplay::splitterMoved, this,
            [this](QObject *splitter) { guarded([this, splitter] { SplitterMoved(splitter); }); });
    connect(m_display, &MeterDisplay::logoClicked, this, [this](QObject *logo) { imgOrlaLogoClick(logo); });
    // The order matters: connectMeter's handlers use the tray made in createMenus, and
    // connectViews hands on the feed made in connectMeter.
    createMenus();
    connectMeter();
    connectViews();
    connect(&timer, &QTimer::timeout, this, [this] { guarded([this] { timerTimer(&timer); }); });
    resize(410, 410);
    // A starting value only: FormCreate sets the split from the preferences when it ends, also
    // when it ends by an exception.
    m_display->splitAt(50);
    // Runs after all the connections, so what the meter announces while its settings are read
    // already reaches the window.
    guarded([this] { FormCreate(this); });
}

TForm1::~TForm1()
{
    // Meter is a member and is destroyed before QWidget's destructor deletes the child objects.
    // The parts deleted by hand below would otherwise outlive the meter they use, and a late
    // signal would reach a window half taken apart.
    disconnect(&Meter, nullptr, this, nullptr);
    // The server's thread ends before the meter its commands reach.
    delete m_liveSharing;
    m_liveSharing = nullptr;
    // A calendar still being read stops at its deadline.
    delete m_calendarOpening;
    m_calendarOpening = nullptr;
    // The calendar's client thread ends before the meter its meetings reach.
    delete m_calendarServerView;
    m_calendarServerView = nullptr;
    // The team's history goes while the history it reads from is still there: the history
    // window, told it is gone, reads that history once more.
    delete m_teamSharing;
    m_teamSharing = nullptr;
    // The inputs lose the focus while the window is taken apart; that is no exit to handle.
    if (Settings)
        disconnect(Settings, nullptr, this, nullptr);
}

// Does nothing once the strip exists, so any path that needs the strip may call it first.
void TForm1::ensureStrip()
{
    if (Settings)
        return;
    Settings = new ConfigurationStrip(Meter, m_preferences, m_locale, this);
    m_display->setStrip(Settings);
    connect(Settings, &ConfigurationStrip::changed, this,
            [this](ConfigurationStrip::Control control, QObject *sender) {
                // In the order of the strip's controls.
                static constexpr void (TForm1::*handlers[])(QObject *) = {
                    &TForm1::edStundeExit,  &TForm1::edBudgetExit,      &TForm1::edTeilnehmerExit,
                    &TForm1::edStundenExit, &TForm1::edMinutenExit,     &TForm1::edVorwarnungExit,
                    &TForm1::ckTimerClick,  &TForm1::ckTimeResetClick,  &TForm1::cbCountDownClick,
                    &TForm1::cbCloserClick, &TForm1::cbClickstartClick, &TForm1::btRollenClick};
                // The control's value is the index, so the table must keep the enum's order. All
                // handlers have the same signature: the compiler would not notice two entries
                // swapped.
                const auto handler = handlers[control];
                // The roles button opens a dialog and enters no value, so it needs only the guard.
                // The other controls go through fromStrip, which sets them back to the meter when
                // the handler fails.
                if (control == ConfigurationStrip::Roles)
                    guarded([=, this] { (this->*handler)(sender); });
                else
                    fromStrip([=, this] { (this->*handler)(sender); });
            });
    // A new strip has missed the meter's earlier signals, so it is filled once here.
    Settings->showInputs();
    Settings->showBoxes();
    Settings->showLimitInputs();
}

bool TForm1::stripShown() const
{
    // isHidden asks about the strip alone: it stays false while the whole window is hidden, where
    // isVisible would say the strip is not shown.
    return Settings && !Settings->isHidden();
}

void TForm1::createMenus()
{
    m_menu = new WindowMenu(this);
    m_menu->showLanguage(Meter.languagePreferences().choice());
    connect(m_menu, &WindowMenu::chosen, this, [this](WindowMenu::Item item, QObject *sender) {
        // In the order of the menu's items, then its keys.
        static constexpr void (TForm1::*handlers[])(QObject *) = {
            &TForm1::Start1Click,         &TForm1::Stop1Click,        &TForm1::Konfiguration1Click,
            &TForm1::Neustart1Click,      &TForm1::Verlauf1Click,     &TForm1::Termin1Click,
            &TForm1::Kalender1Click,      &TForm1::Vollbild1Click,    &TForm1::Vordergrund1Click,
            &TForm1::ZweiteAnzeige1Click, &TForm1::LiveAnsicht1Click, &TForm1::SpracheClick,
            &TForm1::Einstellungen1Click, &TForm1::Beenden1Click,     &TForm1::imgOrlaLogoClick,
            &TForm1::Vollbild1Click};
        // LeaveFullScreen is dropped here unless the window is full screen, before any handler
        // runs.
        if (item != WindowMenu::LeaveFullScreen || isFullScreen())
            guarded([this, handler = handlers[item], sender] { (this->*handler)(sender); });
    });

    m_tray = new TrayPresence(Meter, m_locale, this);
    connect(m_tray, &TrayPresence::chosen, this, [this](TrayPresence::Item item, QObject *sender) {
        // In the order of the tray's items.
        static constexpr void (TForm1::*handlers[])(QObject *) = {
            &TForm1::Beenden1Click, &TForm1::Start1Click, &TForm1::Stop1Click, &TForm1::Verlauf1Click};
        guarded([this, handler = handlers[item], sender] { (this->*handler)(sender); });
    });
    connect(m_tray, &TrayPresence::clicked, this, [this] { guarded([this] { TrayClick(m_tray); }); });
    // Without the notification area a hidden window could not be reached: it comes back.
    connect(m_tray, &TrayPresence::lost, this, [this] {
        // A window still on the desktop stays as it is, so losing the notification area does not
        // pull it to the front.
        if (isHidden())
            guarded([this] { TrayClick(m_tray); });
    });
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    guarded([this] { FormResize(this); });
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (m_preferences.trayClose()) {
        // Refused before the window is hidden: if hiding fails for want of a notification area,
        // the window is still not closed.
        event->ignore();
        guarded([this] { hideInTray(); });
        return;
    }
    // Closing ends the program even when the run cannot be saved; that is reported first. What was
    // typed into an input counts.
    try {
        // The typed entry is taken before the save, so that the saved run includes it.
        m_guard.within([this] {
            if (Settings)
                Settings->takePendingEntry();
        });
        SaveMeter();
    } catch (const UserError &error) {
        ErrorReport::showAndWait(this, error.message());
    }
    event->accept();
}

void TForm1::contextMenuEvent(QContextMenuEvent *event)
{
    m_menu->popup(event->globalPos());
}

void TForm1::connectMeter()
{
    // The boxes and the placement of the mode, before the readouts are fitted to it.
    connect(&Meter, &MeterRun::choicesChanged, this, [this] { showChoices(); });
    connect(&Meter, &MeterRun::inputsChanged, this, [this] {
        showInputs();
        m_display->showStatus();
        m_tray->showRun();
    });
    connect(&Meter, &MeterRun::lookChanged, this, [this] {
        showLook();
        if (Meter.state().alarmState == AlarmNone)
            m_tray->withdrawOverrunNotice(); // a new run
    });
    connect(&Meter, &MeterRun::runningChanged, this, [this](bool running) {
        m_tray->setAnimate(running);
        m_display->showStatus();
        m_display->showAccessibleState();
    });
    // Seen also where nothing is heard: in the notification area and on the desktop.
    connect(&Meter, &MeterRun::overrun, this, [this] { announceOverrun(); });
    connect(&Meter, &MeterRun::warningReached, this, [this] { announceWarning(); });
    connect(&Meter, &MeterRun::historyProblem, this,
            [this](const QString &message) { ErrorReport::showLater(this, message); });
    // The readouts after the placement and the look they are fitted and painted in: the feed
    // listens after the window's own handlers.
    m_readouts = new MeterReadoutsFeed(Meter, m_locale, this);
    connect(m_readouts, &MeterReadoutsFeed::changed, this, [this] { showReadouts(); });
}

void TForm1::connectViews()
{
    // The live view and the second screen, each on the readouts' feed and the core's choices; the
    // window hears only what they tell.
    m_liveSharing = new LiveSharing(*m_readouts, Meter.livePreferences(), this);
    connect(m_liveSharing, &LiveSharing::command, this, &TForm1::runCommand);
    connect(m_liveSharing, &LiveSharing::statusChanged, this, [this] {
        if (m_liveDialog)
            m_liveDialog->refresh();
    });
    connect(m_liveSharing, &LiveSharing::failed, this, [this](const QString &message) {
        if (!m_liveDialog)
            ErrorReport::showLater(this, message);
    });
    m_secondScreenView =
        new SecondScreenView(*m_readouts, Meter.livePreferences(), m_display->readoutFont(), this);
    // The second screen only asks. Going through openSecondScreen stores the choice and updates
    // the menu as well as closing the window.
    connect(m_secondScreenView, &SecondScreenView::closeAsked, this,
            [this] { guarded([this] { openSecondScreen(false); }); });
    m_calendarOpening = new CalendarOpening(Meter, m_guard, m_locale, this);
    m_calendarServerView =
        new CalendarServerView(Meter, m_guard, m_locale, this, [this](const QString &asked) {
            // An empty text means there is nothing to tell in a notice; the window comes to the
            // front either way.
            if (!asked.isEmpty())
                m_tray->notifyAway(Texts::calendarServerTitle, asked);
            bringToFront();
        });
    connect(m_calendarOpening, &CalendarOpening::meetingRepeats, m_tray, &TrayPresence::showMeetingRepeat);
    connect(m_calendarServerView, &CalendarServerView::meetingRepeats, m_tray,
            &TrayPresence::showMeetingRepeat);
    // The team's history; its password's question over the history window when that is in front.
    m_teamSharing = new TeamSharing(
        Meter, m_guard, [this] { return questionsOver(); }, this);
    // Only a history window already made is told here; one made later gets the current team in
    // Verlauf1Click.
    connect(m_teamSharing, &TeamSharing::teamChanged, this, [this](TeamHistory *team) {
        if (m_historyWindow)
            m_historyWindow->setTeam(team);
    });
}

QWidget *TForm1::questionsOver()
{
    // The history window is kept after it is closed, so its existence alone does not show that it
    // is in front of the user. The cast gives both branches the same pointer type.
    return m_historyWindow && m_historyWindow->isVisible() ? static_cast<QWidget *>(m_historyWindow) : this;
}

void TForm1::startTeam()
{
    m_teamSharing->start();
}

TeamHistory *TForm1::team() const
{
    return m_teamSharing->team();
}

void TForm1::setTeamChoices(const MeterStore::TeamChoices &choices, const QString &password)
{
    m_teamSharing->setChoices(choices, password);
}

void TForm1::TeamVerlauf1Click(QObject *)
{
    TeamDialog dialog(questionsOver());
    // Without a running team there is no connection to take the password from, and the dialog
    // starts with an empty one.
    dialog.load(m_teamSharing->choices(), team() ? team()->connection().password : QString());
    // askTeam, when set, answers in place of the modal dialog. A refusal by either way returns
    // before anything is stored.
    if (askTeam ? !askTeam(dialog) : dialog.exec() != QDialog::Accepted)
        return;
    setTeamChoices(dialog.choices(), dialog.password());
}

void TForm1::startLiveViews()
{
    // The bus is made once, so a second call does not connect its commands or the feed twice.
    if (!m_bus) {
        m_bus = new MeterBus(this);
        // The bus's commands are the menu's.
        connect(m_bus, &MeterBus::command, this, &TForm1::runCommand);
        m_bus->openCalendar = [this](const QString &path, std::function<void(const QString &)> answered) {
            bringToFront();
            openCalendar(path, std::move(answered));
        };
        // The bus gets the current readouts before it is published, so it has values to give from
        // the start; the feed brings the later ones.
        m_bus->show(readouts());
        connect(m_readouts, &MeterReadoutsFeed::changed, m_bus, &MeterBus::show);
        m_bus->publish();
    }
    // Each start has a guard of its own: a write error in the live view does not keep the second
    // screen or the team from starting.
    guarded([this] { m_liveSharing->start(); });
    if (liveChoices().secondScreen)
        guarded([this] { openSecondScreen(true); });
    startTeam();
    m_calendarServerView->start();
}

void TForm1::setLiveChoices(const MeterStore::LiveViewChoices &choices)
{
    m_liveSharing->setChoices(choices);
}

QString TForm1::liveStatus() const
{
    return m_liveSharing->status();
}

LiveServer *TForm1::liveServer() const
{
    return m_liveSharing->server();
}

SecondScreen *TForm1::secondScreen() const
{
    return m_secondScreenView->screen();
}

void TForm1::LiveAnsicht1Click(QObject *)
{
    if (!m_liveDialog) {
        m_liveDialog = new LiveViewDialog(Meter.livePreferences(), *m_liveSharing, this);
        // The choices are captured by reference, which holds because guarded runs the handler
        // before it returns.
        connect(
            m_liveDialog, &LiveViewDialog::choicesWanted, this,
            [this](const LivePreferences::Choices &choices) { guarded([&] { setLiveChoices(choices); }); });
    }
    m_liveDialog->refresh();
    m_liveDialog->show();
    m_liveDialog->raise();
    m_liveDialog->activateWindow();
}

void TForm1::Einstellungen1Click(QObject *)
{
    if (!m_preferencesDialog)
        m_preferencesDialog = new PreferencesDialog(Meter, m_guard, this);
    m_preferencesDialog->refresh();
    m_preferencesDialog->show();
    m_preferencesDialog->raise();
    m_preferencesDialog->activateWindow();
}

void TForm1::ZweiteAnzeige1Click(QObject *)
{
    // Toggles by whether the window exists, not by the stored choice.
    openSecondScreen(!m_secondScreenView->isOpen());
}

void TForm1::openSecondScreen(bool open)
{
    m_secondScreenView->setOpen(open);
    m_menu->showSecondScreen(open);
}

void TForm1::Verlauf1Click(QObject *)
{
    // The stretches counted so far; the one being counted comes when its counting stops.
    if (!m_historyWindow) {
        m_historyWindow = new HistoryWindow(history(), this);
        m_historyWindow->ownFiles = ExportFile::ownFiles(history().path(), Meter.settingsFile().FileName(),
                                                         QCoreApplication::applicationFilePath());
        // The result of guarded is handed back, so the history window learns whether the meter's
        // rows were settled before it removes any.
        m_historyWindow->beforeRemove = [this] { return guarded([this] { Meter.settleRows(); }); };
        connect(m_historyWindow, &HistoryWindow::teamWanted, this,
                [this] { guarded([this] { TeamVerlauf1Click(m_historyWindow); }); });
        // A new window gets the team here; afterwards teamChanged keeps it up to date.
        m_historyWindow->setTeam(team());
    } else
        m_historyWindow->refresh();
    // takeReport gives a message only when there is one, and it is shown before the history window
    // comes up.
    if (const auto message = history().takeReport())
        ErrorReport::show(this, *message);
    m_historyWindow->show();
    // Only the minimised bit is cleared, so a maximised window comes back maximised.
    m_historyWindow->setWindowState(m_historyWindow->windowState() & ~Qt::WindowMinimized);
    m_historyWindow->raise();
    m_historyWindow->activateWindow();
}

namespace {

bool isCalendarDrop(const QMimeData *data)
{
    // Exactly one local file passes: two files dropped together or a web address are refused. The
    // kind of file is not looked at here, so a file that is no calendar is turned down only when
    // it is read.
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return false;
    const QUrl url = data->urls().constFirst();
    return url.isLocalFile();
}

} // namespace

void TForm1::Termin1Click(QObject *)
{
    const QString path = FileDialogs::openFile(this, Texts::calendarTitle, Texts::calendarFilter);
    // An empty path means the file dialog was cancelled.
    if (!path.isEmpty())
        openCalendar(path);
}

void TForm1::Kalender1Click(QObject *)
{
    m_calendarServerView->openDialog();
}

void TForm1::openCalendar(const QString &path, std::function<void(const QString &problem)> answered)
{
    // Returns while the file is still being read; the outcome comes later through answered, which
    // may be empty.
    m_calendarOpening->open(path, std::move(answered));
}

bool TForm1::calendarReading() const
{
    return m_calendarOpening->reading();
}

void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt sends the drop only when the drag was accepted on entering, so other data is turned away
    // from the start.
    if (isCalendarDrop(event->mimeData()))
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent *event)
{
    if (!isCalendarDrop(event->mimeData()))
        return;
    event->acceptProposedAction();
    // Copied out now, since the event and its data are gone when the queued call runs. With the
    // window as the call's context, Qt drops the call if the window is destroyed first.
    const QString path = event->mimeData()->urls().constFirst().toLocalFile();
    // After the drop is done: the questions a calendar may ask are not asked inside it.
    QMetaObject::invokeMethod(
        this, [this, path] { openCalendar(path); }, Qt::QueuedConnection);
}

void TForm1::SpracheClick(QObject *Sender)
{
    const auto *item = qobject_cast<QAction *>(Sender);
    LanguagePreferences &language = Meter.languagePreferences();
    // Kept to compare after the write, so that choosing the language already in force brings no
    // message about the next start.
    const LanguagePreferences::Choice was = language.choice();
    // Checked as stored, also when the write failed.
    const auto showStored = qScopeGuard([this, &language] { m_menu->showLanguage(language.choice()); });
    // A sender that is no QAction carries no language. The scope guard above still runs on this
    // return and sets the menu's mark again.
    if (!item)
        return;
    // If storing throws, the message below is skipped and the guard puts the mark back on the
    // choice that holds.
    language.set(LanguagePreferences::fromText(item->data().toString()));
    if (language.choice() != was)
        LanguageMenu::tellFromNextStart(language.choice(), this);
}
