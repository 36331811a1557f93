// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CalendarServerView.h"

#include "bus/BusNames.h"
#include "caldav/CalendarServer.h"
#include "caldav/CalendarServerTexts.h"
#include "meter/MeterRun.h"
#include "resources/Texts.h"
#include "ui/CalendarServerDialog.h"
#include "ui/HandlerGuard.h"

#include <qt6keychain/keychain.h>

#include <QMessageBox>
#include <QWidget>

namespace {

// Follows a calendar on a server and brings its meetings to the meter when they are due. start()
// fetches the password from the secret store and watch() points the server at the calendar; each
// fetch leads to look(), which also sets the timer for the next look. A due meeting goes through
// take(), which sets up the meter and then starts it or asks first. openDialog() changes the
// calendar and ends in watch() again. It all runs by callbacks, so nothing but the dialog holds
// the caller up.
constexpr int KeychainPatienceMs = 3000;
// Looked at again at least this often, so a clock put forward or a wake from sleep is caught.
constexpr qint64 MostWaitMs = 60 * 1000;

QString keychainKey(const QString &server)
{
    // Reading, writing and deleting all build the key here; another form would leave passwords
    // already stored out of reach.
    return QStringLiteral("caldav:") + server;
}

} // namespace

CalendarServerView::CalendarServerView(MeterRun &meter, HandlerGuard &guard, const QLocale &locale, QWidget *window,
                                       std::function<void(const QString &asked)> toFront)
    : QObject(window), m_meter(meter), m_guard(guard), m_locale(locale), m_window(window), m_toFront(std::move(toFront))
{
    // Single shot, because look() works out a new wait after every reading.
    m_next.setSingleShot(true);
    connect(&m_next, &QTimer::timeout, this, &CalendarServerView::look);
}

CalendarServerView::~CalendarServerView() = default;

int CalendarServerView::refreshMs()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("TARVO_CALENDAR_REFRESH_SECONDS", &ok);
    // A value of 20 gives 20000 ms; an unset, non-numeric or out-of-range one, such as 0 or 3601,
    // gives three minutes.
    return ok && seconds >= 1 && seconds <= 3600 ? seconds * 1000 : 3 * 60 * 1000;
}

CalendarServer &CalendarServerView::ensureServer()
{
    // Made at first need and kept, so the signals are connected once, however often the calendar
    // changes.
    if (!m_server) {
        m_server = new CalendarServer(this);
        // A fetch may bring a meeting that is due sooner than the timer would fire, so it is
        // looked at straight away.
        connect(m_server, &CalendarServer::fetched, this, [this](int events, const QString &) {
            setState(Texts::calendarServerWatching.arg(events));
            look();
        });
        // No events are counted in this case, so the ellipsis takes the number's place. Other
        // states stay, a meeting's cost line among them.
        connect(m_server, &CalendarServer::unchanged, this, [this] {
            if (m_state == Texts::calendarServerAway)
                setState(Texts::calendarServerWatching.arg(QStringLiteral("…")));
        });
        connect(m_server, &CalendarServer::failed, this,
                [this](CalDavBackend::Problem, const QString &message) { setState(message); });
    }
    return *m_server;
}

void CalendarServerView::setState(const QString &state)
{
    // A repeated text is dropped, so listeners hear of real changes only.
    if (state == m_state)
        return;
    m_state = state;
    if (m_dialog)
        m_dialog->setState(state);
    Q_EMIT stateChanged(state);
}

void CalendarServerView::start()
{
    const CalendarPreferences::Choices c = m_meter.calendarPreferences().choices();
    if (c.server.isEmpty())
        return;
    if (c.user.isEmpty()) {
        watch(c, QString());
        return;
    }
    // The password as the secret store has it; a store that does not answer holds nothing up.
    auto *job = new QKeychain::ReadPasswordJob(BusNames::Program, this);
    job->setKey(keychainKey(c.server));
    // The store's answer and the timer below race for this flag. If the timer wins, the calendar
    // is watched with an empty password and a later answer is ignored.
    auto done = std::make_shared<bool>(false);
    connect(job, &QKeychain::Job::finished, this, [this, c, job, done] {
        if (std::exchange(*done, true))
            return;
        // An error, such as no entry for the key, also leads to watching with an empty password;
        // the server's own answer then shows in the state.
        watch(c, job->error() == QKeychain::NoError ? job->textData() : QString());
    });
    job->start();
    QTimer::singleShot(KeychainPatienceMs, this, [this, c, done] {
        if (!std::exchange(*done, true))
            watch(c, QString());
    });
}

void CalendarServerView::watch(const CalendarPreferences::Choices &c, const QString &password)
{
    m_password = password;
    // A look planned for the previous calendar must not fire for the new one; the next fetch sets
    // the timer again.
    m_next.stop();
    if (c.server.isEmpty()) {
        if (m_server)
            m_server->stop();
        setState(Texts::calendarServerOff);
        return;
    }
    ensureServer().watch(QUrl(c.server), c.user, password, refreshMs());
}

void CalendarServerView::openDialog()
{
    CalendarServerDialog dialog(m_window);
    m_dialog = &dialog;
    const CalendarPreferences::Choices was = m_meter.calendarPreferences().choices();
    dialog.load(was, m_password, m_state);
    dialog.search = [this](const QUrl &address, const QString &user, const QString &password) {
        ensureServer().discover(address, user, password);
    };
    // Needed before the dialog runs, as the results of a search reach it through these two
    // connections.
    CalendarServer &server = ensureServer();
    const auto found = connect(&server, &CalendarServer::found, &dialog, &CalendarServerDialog::found);
    const auto failed = connect(&server, &CalendarServer::failed, &dialog,
                                [&dialog](CalDavBackend::Problem, const QString &message) { dialog.failed(message); });
    // askDialog, when set, decides in place of the modal dialog.
    const bool accepted = askDialog ? askDialog(dialog) : dialog.exec() == QDialog::Accepted;
    disconnect(found);
    disconnect(failed);
    if (!accepted)
        return;
    const CalendarPreferences::Choices c = dialog.choices();
    const QString password = dialog.password();
    m_guard.run([&] { m_meter.calendarPreferences().set(c); });
    // The guard deals with the error, so reading the choices back shows whether they were stored.
    // If not, neither the secret store nor the watched calendar is touched.
    if (m_meter.calendarPreferences().choices() != c)
        return; // not stored: the error was told
    // The password goes to the secret store, and the old calendar's leaves it.
    if (!c.server.isEmpty() && !c.user.isEmpty()) {
        auto *write = new QKeychain::WritePasswordJob(BusNames::Program, this);
        write->setKey(keychainKey(c.server));
        write->setTextData(password);
        write->start();
    }
    // Only for a changed address: with the same one the key is the same, and this job would delete
    // the password just written.
    if (!was.server.isEmpty() && was.server != c.server) {
        auto *forget = new QKeychain::DeletePasswordJob(BusNames::Program, this);
        forget->setKey(keychainKey(was.server));
        forget->start();
    }
    watch(c, password);
}

void CalendarServerView::look()
{
    if (!m_server || !m_server->watching())
        return;
    // Taken once, so the reading, the arming and the wait are all judged at the same moment.
    const QDateTime now = clock();
    m_server->readAt(now, [this, now](const CalendarReading &reading) {
        const MeetingArming::Step step = m_arming.look(reading, now);
        if (step.due)
            take(*step.due);
        // A step 25 seconds ahead waits 25000 ms, one already past 0, and one ten minutes ahead is
        // cut to 60000. The cap also keeps the value within an int.
        const qint64 wait = step.next ? std::max<qint64>(0, now.msecsTo(*step.next)) : MostWaitMs;
        m_next.start(static_cast<int>(std::min(wait, MostWaitMs)));
        Q_EMIT looked();
    });
}

QString CalendarServerView::takeMeeting(const CalendarEvent &e)
{
    // Rounded to the nearest minute, then held between one minute and a day: 20 seconds would
    // round to 0 and become 1.
    const qint64 minutes = std::clamp<qint64>((e.seconds() + 30) / 60, 1, 24 * 60);
    if (!m_guard.run([&] {
            m_meter.takeMeeting(static_cast<double>(minutes / 60), static_cast<double>(minutes % 60),
                                std::min<std::int32_t>(e.attendees, MeterRun::MaxAttendees), e.summary);
        }))
        return QString();
    // Must follow the meter's takeMeeting(), which the budget read here depends on.
    const QString cost = CalendarFile::repeatCost(
        e.repeat, Currency::fromUnits(m_meter.choices().budget).value_or(-1), m_locale, m_meter.currency());
    Q_EMIT meetingTaken(e.summary);
    Q_EMIT meetingRepeats(e.summary, cost);
    if (!cost.isEmpty())
        setState(m_state + QLatin1Char('\n') + e.summary + QStringLiteral(" – ") + cost);
    return cost;
}

void CalendarServerView::take(const MeetingArming::Due &due)
{
    const CalendarEvent e = due.event;
    // Told before any of the returns below, so a meeting that is skipped or declined is recorded
    // as well.
    m_arming.taken(e);
    // Longer than a working day: no meeting to arm unasked.
    if (e.seconds() > CalendarFile::WorkingDaySeconds || m_question)
        return;
    // Over a running meter nothing is changed until the user agrees. ask() returns at once, so the
    // return is needed to keep the code below from taking the meeting anyway.
    if (m_meter.running()) {
        ask(Texts::calendarAskRunning.arg(e.summary), QMessageBox::Yes | QMessageBox::No, [this, e](int button) {
            if (button == QMessageBox::Yes)
                takeMeeting(e);
        });
        return;
    }
    const QString cost = takeMeeting(e);
    const QString costLine = cost.isEmpty() ? QString() : QStringLiteral("\n\n") + cost;
    // Worked out when called, not now: a meeting begun at 10:00:00 and answered at 10:05:30 counts
    // from 330 seconds. A start still ahead gives 0.
    const auto since = [this, e] { return std::max<qint64>(0, e.start.secsTo(clock())); };
    // Begun more than a minute ago: counted from its start only when the user says so.
    if (due.lateSeconds >= 60) {
        // The meeting is already in the meter here; the answer decides only the count. Yes counts
        // from the meeting's start, No from now, and Cancel leaves the meter stopped. 150 seconds
        // late is told as 2 minutes.
        ask(Texts::calendarServerLate(due.lateSeconds / 60) + costLine, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
            [this, since](int button) {
                if (button == QMessageBox::Yes)
                    m_guard.run([&] { m_meter.startSince(since()); });
                else if (button == QMessageBox::No)
                    m_guard.run([&] { m_meter.start(); });
            });
        return;
    }
    if (m_meter.calendarPreferences().choices().start) {
        m_guard.run([&] { m_meter.startSince(since()); });
        // An empty text, as there is no question to announce.
        if (m_toFront)
            m_toFront(QString());
        return;
    }
    ask(Texts::calendarServerStartsNow(e.summary, e.attendees) + costLine, QMessageBox::Yes | QMessageBox::No,
        [this, since](int button) {
            if (button == QMessageBox::Yes)
                m_guard.run([&] { m_meter.startSince(since()); });
        });
}

void CalendarServerView::ask(const QString &text, int buttons, std::function<void(int button)> answer)
{
    if (m_toFront)
        m_toFront(text);
    // Open, not exec: the meter counts on, and the window answers, while the question waits.
    auto *box = new QMessageBox(QMessageBox::Question, Texts::calendarServerTitle, text,
                                QMessageBox::StandardButtons(buttons), m_window);
    box->setObjectName(QStringLiteral("calendarQuestion"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // While this is set, take() passes over further meetings, so questions do not pile up.
    m_question = box;
    // The handler's own number is ignored; the clicked button is turned into its standard value,
    // which is what the answers compare with.
    connect(box, &QMessageBox::finished, this, [box, answer = std::move(answer)](int) {
        answer(box->standardButton(box->clickedButton()));
    });
    box->open();
}
