// SPDX-License-Identifier: GPL-3.0-or-later
// The window for a meeting: attendees, the early warning, the pause seen, the strip's keys, full
// screen and above other windows, and what the notification area shows. A meeting taken from a
// calendar: budget mode with what it costs as planned, overrunning at its planned end.
#include "ClockedMeter.h"
#include "WindowFixture.h"
#include "WindowParts.h"
#include "meter/AlarmSound.h"
#include "platform/Beep.h"
#include "statusbar/SMBar.h"
#include "ui/TrayIcon.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QMenu>
#include <QTimeZone>
#include <QWindow>

#include <vector>

using namespace WindowFixture;

namespace {

// A meter on a clock of the test's own: each tick is one second.
struct MeetingMeter : ClockedMeter
{
    std::int64_t ms = 0;
    explicit MeetingMeter(const QByteArray &file)
        : ClockedMeter(file, QDateTime(QDate(2027, 1, 4), QTime(9, 0), QTimeZone::utc()))
    {
        meter->setMonotonicSource([this] { return ms; });
    }
    // Counts until the overrun (at most `most` seconds): the seconds it took, 0 for none.
    int secondsToOverrun(int most)
    {
        meter->start();
        for (int second = 1; second <= most; ++second) {
            ms += 1000;
            now = now.addSecs(1);
            if (meter->tick().overrunDue)
                return second;
        }
        return 0;
    }
};

struct Recorder : ToneSink
{
    std::vector<std::pair<int, int>> tones;
    void Beep(int frequency, int milliseconds) override { tones.emplace_back(frequency, milliseconds); }
};

// The three looks by their background.
enum class Look { Normal, Warning, Overrun };

Look lookOf(const TForm1 &f)
{
    const QColor menu = QApplication::palette("QMenu").color(QPalette::Window);
    const QColor menuText = QApplication::palette("QMenu").color(QPalette::WindowText);
    if (parts(f).pCost->Color() == menu)
        return Look::Normal;
    if (parts(f).pCost->Color() == menuText)
        return Look::Overrun;
    return Look::Warning;
}

// Records the addresses the desktop is asked to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
  public:
    QList<QUrl> opened;
  public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
};

} // namespace

class MeetingTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void aMeetingShouldBeTakenIntoBudgetMode_data();
    void aMeetingShouldBeTakenIntoBudgetMode();
    void aMeetingShouldOverrunAsItsTimeLimitWould_data();
    void aMeetingShouldOverrunAsItsTimeLimitWould();
    void aMeetingThatCannotBeWrittenShouldChangeNothing();
    void aTypedBudgetShouldSayItWaitsForTheNextRun_data();
    void aTypedBudgetShouldSayItWaitsForTheNextRun();
    void attendeesShouldMultiplyTheRate_data();
    void attendeesShouldMultiplyTheRate();
    void aRefusedAttendeeCountShouldLeaveTheMeter_data();
    void aRefusedAttendeeCountShouldLeaveTheMeter();
    void theWarningShouldChimeOnceAndLookAmber();
    void everyLookShouldShowThePause_data();
    void everyLookShouldShowThePause();
    void enterAndEscapeInEachBox_data();
    void enterAndEscapeInEachBox();
    void theStripShouldNeverHideAReadout_data();
    void theStripShouldNeverHideAReadout();
    void ctrlKShouldGoIntoTheFirstBox();
    void keysShouldOpenTheMenuAndTheManual();
    void fullScreenShouldComeAndGoWithItsKeys();
    void onTopShouldBeStoredAndKept();
    void theNotificationAreaShouldShowTheRunAndTheOverrun();
    void aSecondStartShouldBringTheWindowBack();
    void hiddenTheReadoutsShouldRestAndComeBackCurrent();
};

// The rates a meeting is charged at, each row with the meeting's length and people, and the second
// its run overruns: the planned end, or the second after it where the second the meter counts is
// a hair short of the rate's (as in time-limit mode).
static void meetingRows()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("people");
    QTest::addColumn<int>("counted"); // the people the meter then counts
    QTest::addColumn<Currency::Raw>("budget");
    QTest::addColumn<int>("overrunAt");
    const QByteArray roles =
        "[Roles]\nName1=Entwicklung\nRate1=80\nPeople1=3\nName2=Leitung\nRate2=120\nPeople2=2\n";
    const auto row = [](const char *name, const QByteArray &file, int minutes, int people,
                        Currency::Raw budget, int overrunAt) {
        const int counted = file.contains("[Roles]") ? people + 2 : people;
        QTest::newRow(name) << "[Default]\n" + file << minutes << people << counted << budget << overrunAt;
    };
    // 600 an hour each for six: exactly one euro a second.
    row("one rate, down", "HourlyRate=600\nBudget=10\nCountDown=1\n", 45, 6, 27000000, 2700);
    row("one rate, up", "HourlyRate=600\nBudget=10\nCountDown=0\n", 45, 6, 27000000, 2700);
    // Taken out of time-limit mode, and from a run in its overrun.
    row("from time-limit mode", "HourlyRate=600\nTimestop=1\nCountDown=1\nRTime=3\nTAlarm=1\n", 45, 6,
        27000000, 2700);
    // 400 an hour: a second of 0,1111… €, which the meter counts as 0,1111 €.
    row("an uneven second, down", "HourlyRate=80\nCountDown=1\nRemain=3\n", 90, 5, 6000000, 5401);
    row("an uneven second, up", "HourlyRate=80\nCountDown=0\nRemain=3\n", 90, 5, 6000000, 5401);
    // 7 minutes at 12,34 € for three: 4,319 €, to the ten-thousandth.
    row("cents, down", "HourlyRate=12,34\nCountDown=1\n", 7, 3, 43190, 420);
    // The meeting's four people go to the first role: 4 x 80 + 2 x 120 = 560 an hour, 280 for 30 min.
    row("roles, down", "HourlyRate=25\nAttendees=9\nCountDown=1\n" + roles, 30, 4, 2800000, 1800);
    row("roles, up", "HourlyRate=25\nAttendees=9\nCountDown=0\n" + roles, 30, 4, 2800000, 1800);
}

void MeetingTest::aMeetingShouldBeTakenIntoBudgetMode_data()
{
    meetingRows();
}

void MeetingTest::aMeetingShouldBeTakenIntoBudgetMode()
{
    QFETCH(QByteArray, file);
    QFETCH(int, minutes);
    QFETCH(int, people);
    QFETCH(int, counted);
    QFETCH(Currency::Raw, budget);
    MeetingMeter m(file);
    MeterRun &meter = *m.meter;
    const bool down = meter.choices().countDown;
    meter.takeMeeting(minutes / 60, minutes % 60, people, QStringLiteral("Planung"));
    QVERIFY(!meter.timeLimitMode());
    QCOMPARE(meter.state().limit, budget);
    QCOMPARE(meter.state().alarmState, std::int32_t(AlarmNone));
    QCOMPARE(meter.people(), counted);
    QCOMPARE(meter.meeting(), QStringLiteral("Planung"));
    // Down: the money left, lasting the meeting; up: nothing yet.
    const QLocale locale;
    QCOMPARE(meter.state().amount, down ? budget : 0);
    QCOMPARE(meter.moneyText(locale), MeterTexts::moneyText(down ? budget : 0, locale));
    const auto lasts = MeterTexts::remainingSeconds(meter.state().amount, meter.state().costPerSecond);
    QVERIFY(lasts);
    if (down)
        QVERIFY2(*lasts >= minutes * 60 - 1 && *lasts <= minutes * 60, QByteArray::number(*lasts));
    else
        QCOMPARE(*lasts, std::int64_t(0));
    // Stored so: the next start reads the same run and budget.
    m.startMeter();
    QVERIFY(!m.meter->timeLimitMode());
    QCOMPARE(m.meter->state().limit, budget);
    QCOMPARE(m.meter->choices().budget, Currency::toUnits(budget));
    QCOMPARE(m.meter->state().amount, down ? budget : 0);
    QCOMPARE(m.meter->meeting(), QStringLiteral("Planung"));
    // Time-limit mode is a click away, with the meeting's length and the same money.
    m.meter->timeLimitClicked(true);
    m.meter->reset();
    QCOMPARE(m.meter->state().alarmHours, double(minutes / 60));
    QCOMPARE(m.meter->state().alarmMinutes, double(minutes % 60));
    QCOMPARE(m.meter->state().limit, budget);
    QCOMPARE(m.meter->meeting(), QStringLiteral("Planung"));
}

void MeetingTest::aMeetingShouldOverrunAsItsTimeLimitWould_data()
{
    meetingRows();
}

void MeetingTest::aMeetingShouldOverrunAsItsTimeLimitWould()
{
    QFETCH(QByteArray, file);
    QFETCH(int, minutes);
    QFETCH(int, people);
    QFETCH(int, overrunAt);
    MeetingMeter meeting(file);
    meeting.meter->takeMeeting(minutes / 60, minutes % 60, people, QStringLiteral("Planung"));
    // The same meeting in time-limit mode.
    MeetingMeter limit(file);
    limit.meter->timeLimitClicked(true);
    limit.meter->hoursEntered(minutes / 60);
    limit.meter->minutesEntered(minutes % 60);
    limit.meter->attendeesEntered(people);
    limit.meter->reset();
    const int most = minutes * 60 + 5;
    const int byTime = limit.secondsToOverrun(most);
    QCOMPARE(meeting.secondsToOverrun(most), byTime);
    QCOMPARE(byTime, overrunAt);
    QCOMPARE(meeting.meter->look(), MeterLook::Overrun);
}

void MeetingTest::aMeetingThatCannotBeWrittenShouldChangeNothing()
{
    const QByteArray file = "[Default]\nHourlyRate=80\nBudget=300\nCountDown=1\nRemain=120\nTimestop=1\n";
    MeetingMeter m(file);
    const QByteArray before = m.file();
    const MeterState state = m.meter->state();
    const MeterChoices choices = m.meter->choices();
    SettingsFixture::WriteLog log(QStringLiteral("Budget"));
    QVERIFY_THROWS_EXCEPTION(SettingsWriteError, m.meter->takeMeeting(1, 0, 4, QStringLiteral("Planung")));
    QCOMPARE(m.file(), before);
    QCOMPARE(m.meter->state(), state);
    QCOMPARE(m.meter->choices(), choices);
    QVERIFY(m.meter->timeLimitMode());
}

void MeetingTest::aTypedBudgetShouldSayItWaitsForTheNextRun_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("waits");
    QTest::addColumn<QString>("money"); // after the new budget
    QTest::newRow("a stored run, down")
        << QByteArray("[Default]\nHourlyRate=36\nBudget=100\nCountDown=1\nRemain=40\n") << true
        << QStringLiteral("40,00 €");
    QTest::newRow("a stored overrun, down")
        << QByteArray("[Default]\nHourlyRate=36\nBudget=100\nCountDown=1\nRemain=3\nBAlarm=1\n") << true
        << QStringLiteral("3,00 €");
    // Counting up the budget is the limit at once; with no run stored the new one begins from it.
    QTest::newRow("a stored run, up")
        << QByteArray("[Default]\nHourlyRate=36\nBudget=100\nCountDown=0\nRemain=40\n") << false
        << QStringLiteral("40,00 €");
    QTest::newRow("no run stored, down") << QByteArray("[Default]\nHourlyRate=36\nBudget=100\nCountDown=1\n")
                                         << false << QStringLiteral("250,00 €");
}

void MeetingTest::aTypedBudgetShouldSayItWaitsForTheNextRun()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, waits);
    QFETCH(QString, money);
    Window w(file, true);
    TForm1 &f = *w.form;
    const QString hint = QStringLiteral("Steuerung: Rechtsklick | Hilfe: Logo oben | WARTE");
    const QString waiting = QStringLiteral("Budget gilt ab Neustart | WARTE");
    QCOMPARE(parts(f).SysBar->SimpleText(), hint);
    w.enter(parts(f).edBudget, QStringLiteral("250"));
    // The run is kept, the budget stored; the status text says when it applies.
    QCOMPARE(w.value(QStringLiteral("Budget")), QStringLiteral("250"));
    QCOMPARE(w.money(), money);
    QCOMPARE(parts(f).SysBar->SimpleText(), waits ? waiting : hint);
    if (!waits)
        return;
    // Counting, it still says so; the budget the run began from, typed again, agrees with it.
    f.Start1Click(nullptr);
    QCOMPARE(parts(f).SysBar->SimpleText(), QStringLiteral("Budget gilt ab Neustart "));
    f.Stop1Click(nullptr);
    w.enter(parts(f).edBudget, QStringLiteral("100"));
    QCOMPARE(parts(f).SysBar->SimpleText(), hint);
    w.enter(parts(f).edBudget, QStringLiteral("250"));
    QCOMPARE(parts(f).SysBar->SimpleText(), waiting);
    // Neustart begins the run from the new budget.
    f.Neustart1Click(nullptr);
    QCOMPARE(w.money(), QStringLiteral("250,00 €"));
    QCOMPARE(parts(f).SysBar->SimpleText(), hint);
}

void MeetingTest::attendeesShouldMultiplyTheRate_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("money");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("moneyAfterTick");
    QTest::addColumn<QString>("timeAfterTick");
    // Five people at 80 per hour: 400 per hour, 0,1111 a second.
    const QByteArray common = "[Default]\nHourlyRate=80\nBudget=600\nHour=1\nMin=30\nTimeReset=1\n";
    QTest::newRow("budget, down") << common + "Timestop=0\nCountDown=1\n"
                                  << QStringLiteral("600,00 €") << QStringLiteral("01:30:00")
                                  << QStringLiteral("599,89 €") << QStringLiteral("01:29:59");
    // Counting up, 0,1111 lasts a hair under a second at 0,11111… a second.
    QTest::newRow("budget, up") << common + "Timestop=0\nCountDown=0\nRemain=0\n"
                                << QStringLiteral("0,00 €") << QStringLiteral("00:00:00")
                                << QStringLiteral("0,11 €") << QStringLiteral("00:00:00");
    QTest::newRow("time limit, down") << common + "Timestop=1\nCountDown=1\n"
                                      << QStringLiteral("600,00 €") << QStringLiteral("01:30:00")
                                      << QStringLiteral("599,89 €") << QStringLiteral("01:29:59");
    QTest::newRow("time limit, up") << common + "Timestop=1\nCountDown=0\nRTime=0\n"
                                    << QStringLiteral("0,00 €") << QStringLiteral("00:00:00")
                                    << QStringLiteral("0,11 €") << QStringLiteral("00:00:00");
}

void MeetingTest::attendeesShouldMultiplyTheRate()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, money);
    QFETCH(QString, time);
    QFETCH(QString, moneyAfterTick);
    QFETCH(QString, timeAfterTick);
    Window w(file, true);
    w.enter(parts(w.form).edTeilnehmer, QStringLiteral("5"));
    QCOMPARE(w.value(QStringLiteral("Attendees")), QStringLiteral("5"));
    QCOMPARE(parts(w.form).edTeilnehmer->text(), QStringLiteral("5"));
    QCOMPARE(w.money(), money);
    QCOMPARE(w.time(), time);
    w.form->Start1Click(nullptr);
    w.form->timerTimer(nullptr);
    QCOMPARE(w.money(), moneyAfterTick);
    QCOMPARE(w.time(), timeAfterTick);
    // The rate box still shows the rate of one.
    QCOMPARE(parts(w.form).edStunde->text(), QStringLiteral("80,00€"));
}

void MeetingTest::aRefusedAttendeeCountShouldLeaveTheMeter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("none") << QStringLiteral("0");
    QTest::newRow("a part of a person") << QStringLiteral("2,5");
    QTest::newRow("beyond ten thousand") << QStringLiteral("10001");
    QTest::newRow("negative") << QStringLiteral("-3");
}

void MeetingTest::aRefusedAttendeeCountShouldLeaveTheMeter()
{
    QFETCH(QString, typed);
    Window w("[Default]\nHourlyRate=80\nBudget=600\nAttendees=3\n", true);
    const QString time = w.time();
    w.enter(parts(w.form).edTeilnehmer, typed);
    QCOMPARE(parts(w.form).edTeilnehmer->text(), QStringLiteral("3"));
    QCOMPARE(w.form->Meter.state().attendees, 3);
    QCOMPARE(w.time(), time);
    QVERIFY(takeMessages().isEmpty());
}

void MeetingTest::theWarningShouldChimeOnceAndLookAmber()
{
    // 36 per hour is 0,01 a second; a minute's warning comes at 0,60 left.
    Window w("[Default]\nHourlyRate=36\nBudget=10\nRemain=0,62\nCountDown=1\nTimestop=0\nWarning=1\n", true);
    Recorder tones;
    int chimes = 0;
    w.form->startChime = [&] {
        ++chimes;
        WarningChime(tones);
        return true;
    };
    QCOMPARE(lookOf(*w.form), Look::Normal);
    w.form->Start1Click(nullptr);
    w.form->timerTimer(nullptr); // 0,61
    QCOMPARE(lookOf(*w.form), Look::Normal);
    w.form->timerTimer(nullptr); // 0,60: the warning
    QCOMPARE(lookOf(*w.form), Look::Warning);
    QCOMPARE(chimes, 1);
    QCOMPARE(tones.tones.size(), std::size_t(2));
    QVERIFY(tones.tones[0].first > tones.tones[1].first); // two tones, falling
    QCOMPARE(parts(w.form).pCostHeader->Caption(), QStringLiteral("Rest-Budget"));
    for (int tick = 0; tick < 5; ++tick)
        w.form->timerTimer(nullptr);
    QCOMPARE(chimes, 1);
    QCOMPARE(w.alarms, 0);
    w.form->Stop1Click(nullptr);

    // The next start shows the warning at once and does not chime again.
    const QByteArray stored = w.file();
    Window again(stored, true);
    QCOMPARE(lookOf(*again.form), Look::Warning);
    again.form->Start1Click(nullptr);
    for (int tick = 0; tick < 3; ++tick)
        again.form->timerTimer(nullptr);
    QCOMPARE(again.chimes, 0);

    // Run out: the overrun's look and alarm, no chime.
    again.form->Meter.setAmount(50);
    again.form->timerTimer(nullptr);
    QCOMPARE(lookOf(*again.form), Look::Overrun);
    QCOMPARE(again.alarms, 1);
    QCOMPARE(again.chimes, 0);
}

void MeetingTest::everyLookShouldShowThePause_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("look");
    QTest::newRow("normal") << QByteArray("[Default]\nHourlyRate=36\nBudget=10\nRemain=5\n")
                            << int(Look::Normal);
    QTest::newRow("warning") << QByteArray("[Default]\nHourlyRate=36\nBudget=10\nRemain=0,3\nWarning=1\n")
                             << int(Look::Warning);
    QTest::newRow("overrun") << QByteArray("[Default]\nHourlyRate=36\nBudget=10\nRemain=1\nBAlarm=1\n")
                             << int(Look::Overrun);
}

void MeetingTest::everyLookShouldShowThePause()
{
    QFETCH(QByteArray, file);
    QFETCH(int, look);
    Window w(file, true);
    TForm1 &f = *w.form;
    QCOMPARE(int(lookOf(f)), look);
    const QColor waiting = parts(f).pTime->FontColor(), background = parts(f).pTime->Color();
    f.Start1Click(nullptr);
    QCOMPARE(int(lookOf(f)), look);
    const QColor running = parts(f).pTime->FontColor();
    QCOMPARE(parts(f).pTime->Color(), background);
    QCOMPARE(parts(f).pCost->FontColor(), running);
    // Waiting, the text lies between the running text and the background, clearly apart from both.
    auto distance = [](const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    QVERIFY(distance(waiting, running) > 90);
    QVERIFY(distance(waiting, background) > 90);
    QVERIFY(distance(waiting, running) + distance(waiting, background) <= distance(running, background) + 3);
    f.Stop1Click(nullptr);
    QCOMPARE(parts(f).pTime->FontColor(), waiting);
    QCOMPARE(parts(f).pCost->FontColor(), waiting);
    // The status text stays as it was.
    QVERIFY(parts(f).SysBar->SimpleText().endsWith(QStringLiteral("| WARTE")));
}

void MeetingTest::enterAndEscapeInEachBox_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    auto row = [](const char *name, const char *edit, const char *key, const char *typed, const char *shown,
                  const char *stored) {
        QTest::newRow(name) << QString::fromUtf8(edit) << QString::fromUtf8(key) << QString::fromUtf8(typed)
                            << QString::fromUtf8(shown) << QString::fromUtf8(stored);
    };
    row("rate", "edStunde", "HourlyRate", "42", "42,00€", "42");
    row("budget", "edBudget", "Budget", "99,5", "99,50€", "99,5");
    row("attendees", "edTeilnehmer", "Attendees", "4", "4", "4");
    row("hours", "edStunden", "Hour", "2", "2 h", "2");
    row("minutes", "edMinuten", "Min", "45", "45 m", "45");
    row("warning", "edVorwarnung", "Warning", "5", "5 m", "5");
}

void MeetingTest::enterAndEscapeInEachBox()
{
    QFETCH(QString, edit);
    QFETCH(QString, key);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    // Time-limit inputs take input in time-limit mode, the budget in budget mode.
    const bool timeLimit = edit == QStringLiteral("edStunden") || edit == QStringLiteral("edMinuten");
    Window w(timeLimit ? "[Default]\nTimestop=1\n" : "[Default]\n", true);
    auto *box = stripControl<TNxNumberEdit>(*w.form, edit);
    QVERIFY(box && box->isEnabled());

    // Enter applies and keeps the focus.
    w.typeInto(box, typed);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->text(), shown);
    QCOMPARE(w.value(key), stored);
    QVERIFY(box->hasFocus());
    QVERIFY(!box->isModified());

    // Escape puts back the applied value and writes nothing.
    const QByteArray file = w.file();
    QTest::keyClicks(box, QStringLiteral("7"));
    QVERIFY(box->text() != shown);
    QTest::keyClick(box, Qt::Key_Escape);
    QCOMPARE(box->text(), shown);
    QVERIFY(box->hasFocus());
    QCOMPARE(w.file(), file);
    // Leaving it then is an exit with the applied value.
    QTest::keyClick(box, Qt::Key_Tab);
    QTRY_VERIFY(!box->hasFocus());
    QCOMPARE(box->text(), shown);
    QCOMPARE(w.value(key), stored);
}

void MeetingTest::theStripShouldNeverHideAReadout_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("size");
    QTest::newRow("budget, 410 x 410") << QByteArray("[Default]\n") << QSize(410, 410);
    QTest::newRow("budget, money area at 90 %") << QByteArray("[Default]\nSplit=90\n") << QSize(410, 410);
    QTest::newRow("time limit, 410 x 410") << QByteArray("[Default]\nTimestop=1\n") << QSize(410, 410);
    QTest::newRow("budget, large") << QByteArray("[Default]\nSplit=70\n") << QSize(900, 700);
}

void MeetingTest::theStripShouldNeverHideAReadout()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, size);
    Window w(file, true);
    TForm1 &f = *w.form;
    f.resize(size);
    f.Konfiguration1Click(nullptr);
    // Made as small as it may be: it grows back to what both readouts and the strip need.
    f.resize(f.width(), 100);
    QTRY_VERIFY(f.height() >= f.minimumHeight());
    for (TPanel *readout : {parts(f).pCost, parts(f).pTime}) {
        if (!readout->isVisibleTo(&f))
            continue;
        QVERIFY2(readout->height() >= 50, readout->objectName().toUtf8());
        const QRect onWindow(readout->mapTo(&f, QPoint(0, 0)), readout->size());
        QVERIFY2(onWindow.bottom() < parts(f).Settings->y(), readout->objectName().toUtf8());
    }
    QVERIFY(parts(f).Settings->geometry().bottom() < parts(f).SysBar->y());
    // Hidden again, the window is free to be as small as before.
    f.Konfiguration1Click(nullptr);
    QVERIFY(f.minimumHeight() <= 410);
}

void MeetingTest::ctrlKShouldGoIntoTheFirstBox()
{
    Window w("[Default]\n", true);
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    QTest::keyClick(w.form.get(), Qt::Key_K, Qt::ControlModifier);
    QVERIFY(parts(w.form).Settings->isVisible());
    QTRY_VERIFY(parts(w.form).edStunde->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier);
    QVERIFY(parts(w.form).Settings->isHidden());
    QVERIFY(!parts(w.form).edStunde->hasFocus());
    // From the menu the focus stays where it was.
    parts(w.form).Konfiguration1->trigger();
    QVERIFY(parts(w.form).Settings->isVisible());
    QVERIFY(!parts(w.form).edStunde->hasFocus());
}

void MeetingTest::keysShouldOpenTheMenuAndTheManual()
{
    Window w("[Default]\n", true);
    TForm1 &f = *w.form;
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.Konfiguration1Click(nullptr);
    for (const auto &[key, modifiers] :
         {std::pair{Qt::Key_F10, Qt::ShiftModifier}, std::pair{Qt::Key_Menu, Qt::NoModifier}}) {
        parts(f).cbCloser->setFocus();
        QTRY_VERIFY(parts(f).cbCloser->hasFocus());
        QTest::keyClick(parts(f).cbCloser, key, modifiers);
        QTRY_VERIFY(parts(f).Menu->isVisible());
        parts(f).Menu->hide();
        // In a number input the keys are the input's own.
        parts(f).edBudget->setFocus();
        QTRY_VERIFY(parts(f).edBudget->hasFocus());
        QTest::keyClick(parts(f).edBudget, key, modifiers);
        QVERIFY(!parts(f).Menu->isVisible());
        for (QWidget *popup = QApplication::activePopupWidget(); popup;
             popup = QApplication::activePopupWidget())
            popup->close();
    }

    // Without xdg-open on the path the page goes through Qt's own call, whose handlers catch it
    // here (xdg-open's way is the end-to-end test's).
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir noTools;
    qputenv("PATH", QFile::encodeName(noTools.path()));
    f.setFocus();
    QTest::keyClick(&f, Qt::Key_F1);
    qputenv("PATH", path);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(catcher.opened, QList<QUrl>{TForm1::webPage()});
}

void MeetingTest::fullScreenShouldComeAndGoWithItsKeys()
{
    Window w("[Default]\nRemain=12,34\n", true);
    TForm1 &f = *w.form;
    QVERIFY(QTest::qWaitForWindowActive(&f));
    const QRect normal = f.geometry();
    const int font = parts(f).pCost->font().pixelSize();
    QTest::keyClick(&f, Qt::Key_F11);
    QTRY_VERIFY(f.isFullScreen());
    QVERIFY(parts(f).Vollbild1->isChecked());
    QTRY_COMPARE(f.geometry(), f.screen()->geometry());
    QVERIFY(parts(f).pCost->font().pixelSize() > font); // fitted to the screen
    // Escape in an input with typed text is the input's; without, it leaves full screen.
    f.Konfiguration1Click(nullptr);
    w.typeInto(parts(f).edBudget, QStringLiteral("3"));
    QTest::keyClick(parts(f).edBudget, Qt::Key_Escape);
    QVERIFY(f.isFullScreen());
    QTest::keyClick(parts(f).edBudget, Qt::Key_Escape);
    QTRY_VERIFY(!f.isFullScreen());
    QVERIFY(!parts(f).Vollbild1->isChecked());
    QTRY_COMPARE(f.geometry().size(), normal.size());
    // F11 both ways; and Escape outside full screen does nothing.
    QTest::keyClick(&f, Qt::Key_F11);
    QTRY_VERIFY(f.isFullScreen());
    QTest::keyClick(&f, Qt::Key_F11);
    QTRY_VERIFY(!f.isFullScreen());
    QTest::keyClick(&f, Qt::Key_Escape);
    QVERIFY(!f.isFullScreen());
}

void MeetingTest::onTopShouldBeStoredAndKept()
{
    Window w("[Default]\n", true);
    QVERIFY(!parts(w.form).Vordergrund1->isChecked());
    QVERIFY(!(w.form->windowHandle()->flags() & Qt::WindowStaysOnTopHint));
    parts(w.form).Vordergrund1->trigger();
    QVERIFY(parts(w.form).Vordergrund1->isChecked());
    QCOMPARE(w.value(QStringLiteral("OnTop")), QStringLiteral("1"));
    QVERIFY(w.form->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    QVERIFY(w.form->isVisible());

    Window again(w.file(), true);
    QVERIFY(parts(again.form).Vordergrund1->isChecked());
    QVERIFY(again.form->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    parts(again.form).Vordergrund1->trigger();
    QCOMPARE(again.value(QStringLiteral("OnTop")), QStringLiteral("0"));
    QVERIFY(!(again.form->windowHandle()->flags() & Qt::WindowStaysOnTopHint));
}

void MeetingTest::theNotificationAreaShouldShowTheRunAndTheOverrun()
{
    // 18 per hour is 0,005 a second, a double just over it: a readout's time truncates.
    Window w("[Default]\nHourlyRate=18\nBudget=10\nRemain=0,025\nCountDown=1\n", true);
    TForm1 &f = *w.form;
    f.Start1Click(nullptr);
    // The icon's state as it is while the window is in the notification area.
    parts(f).Tray->setVisible(true);
    // The tooltip is the readouts', live.
    auto readouts = [&] { return QStringLiteral("Tarvo – %1 · %2").arg(w.money(), w.time()); };
    f.timerTimer(nullptr);
    QCOMPARE(w.money(), QStringLiteral("0,02 €"));
    QCOMPARE(parts(f).Tray->toolTip(), readouts());
    QVERIFY(!parts(f).Tray->Alarm());
    QVERIFY(parts(f).Tray->animating());
    for (int tick = 0; tick < 10 && w.alarms == 0; ++tick)
        f.timerTimer(nullptr); // until it runs out
    QCOMPARE(w.alarms, 1);
    QVERIFY(parts(f).Tray->Alarm());
    QVERIFY(!parts(f).Tray->animating()); // the alarm picture stays
    f.timerTimer(nullptr);
    QCOMPARE(parts(f).Tray->toolTip(), readouts());
    QVERIFY(parts(f).Tray->toolTip().contains(QStringLiteral(" € · 00:00:0")));
    // A new run ends the overrun, and its picture.
    f.Neustart1Click(nullptr);
    QVERIFY(!parts(f).Tray->Alarm());
    QCOMPARE(parts(f).Tray->toolTip(), readouts());
    QVERIFY(parts(f).Tray->toolTip().startsWith(QStringLiteral("Tarvo – 10,00 € · 00:33:")));
    parts(f).Tray->setVisible(false);
}

void MeetingTest::aSecondStartShouldBringTheWindowBack()
{
    Window w("[Default]\n", true);
    TForm1 &f = *w.form;
    f.showMinimized();
    QTRY_VERIFY(f.isMinimized() || f.isHidden());
    f.bringToFront();
    QTRY_VERIFY(f.isVisible() && !f.isMinimized());
    f.hide();
    f.bringToFront();
    QVERIFY(f.isVisible());
    QVERIFY(!parts(f).Tray->Visible());
}

void MeetingTest::hiddenTheReadoutsShouldRestAndComeBackCurrent()
{
    Window w("[Default]\nHourlyRate=3600\nBudget=500\nCountDown=1\n", true);
    TForm1 &f = *w.form;
    f.Start1Click(nullptr);
    f.timerTimer(nullptr);
    QCOMPARE(w.money(), QStringLiteral("499,00 €"));
    const QFont fitted = parts(f).pCost->font();
    // Hidden, as in the notification area: the meter counts, the readouts are neither made nor fitted.
    f.hide();
    parts(f).Tray->setVisible(true);
    for (int tick = 0; tick < 5; ++tick)
        f.timerTimer(nullptr);
    QCOMPARE(f.Meter.state().amount, Currency::Raw(4940000));
    QCOMPARE(w.money(), QStringLiteral("499,00 €"));
    QCOMPARE(w.time(), QStringLiteral("00:08:19"));
    QCOMPARE(parts(f).Tray->toolTip(), QStringLiteral("Tarvo – 494,00 € · 00:08:14")); // the icon is current
    // Shown again: the first paint shows the run as it is now.
    parts(f).Tray->setVisible(false);
    f.show();
    QCOMPARE(w.money(), QStringLiteral("494,00 €"));
    QCOMPARE(w.time(), QStringLiteral("00:08:14"));
    QCOMPARE(parts(f).pCost->font(), fitted);
    // Minimised the same.
    f.showMinimized();
    QTRY_VERIFY(f.isMinimized());
    f.timerTimer(nullptr);
    QCOMPARE(w.money(), QStringLiteral("494,00 €"));
    f.showNormal();
    QTRY_COMPARE(w.money(), QStringLiteral("493,00 €"));
}

QTEST_MAIN(MeetingTest)
#include "tst_meeting.moc"
