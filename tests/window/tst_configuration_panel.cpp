// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowParts.h"
#include "WindowFixture.h"
#include "resources/Texts.h"
#include "ui/RolesDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using namespace WindowFixture;
using Currency::Raw;

// The configuration strip driven with keys: each input is stored when it is left, and the meter
// follows it. Also how the strip is laid out in the font at hand.
class ConfigurationPanelTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // The rows write numbers the German way: "1.234,50" typed, "12,50 €" read out, "RTime=6,25" in
    // the file. Under another default locale these comparisons would not hold.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // Qt Test runs the slot of the same name with _data added first and then the test once for
    // each row it made, so both names have to change together.
    void shouldStoreAnInputAndFollowIt_data();
    void shouldStoreAnInputAndFollowIt();
    void shouldKeepTheRunCountedSoFar_data();
    void shouldKeepTheRunCountedSoFar();
    void shouldStopAtAFailedWrite_data();
    void shouldStopAtAFailedWrite();
    void boxesShouldStoreThemselves();
    void stripShouldHoldEveryTextWithoutOverlap();
    void stripShouldKeepItsTabOrder();
    void stripShouldBeWalkedByKeysAndMouse_data();
    void stripShouldBeWalkedByKeysAndMouse();
    void hidingTheStripShouldTakeTheEntry();
    void anotherWindowActivatedShouldLeaveTheRunAlone();
    void aFileThatTakesNoWriteShouldBeReportedOncePerEntry();
    void closingShouldTakeAPendingEntry();
    void stripShouldStayInsideTheWindowAtAnyNumber();
    void theFirstCtrlKShouldMakeTheStripShowingTheMeter();
};

// Each row gives the file the window starts from, the input to leave, what is typed, the writes
// expected in their order, and the two readouts afterwards. The amounts can be checked by hand:
// money is rate times time, and the time shown is money divided by rate.
void ConfigurationPanelTest::shouldStoreAnInputAndFollowIt_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("typed"); // empty: left without a change
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<QString>("money");
    QTest::addColumn<QString>("time");
    // Time-limit mode at 25 an hour for 15 minutes, so the full limit is worth 25 / 4 = 6,25. Rows
    // add their own lines to the same section, RTime being the money of the time-limit run.
    const QByteArray timeLimit = "[Default]\nTimestop=1\nTimeReset=0\nHourlyRate=25\nMin=15\n";
    // The time is kept and the money follows: 6,25 at 25 an hour is 15 minutes, and 15 minutes at
    // 50 an hour are 12,50. RTime is written before HourlyRate.
    QTest::newRow("rate 25 to 50 keeps the 15 minutes of the time-limit run")
        << timeLimit + "RTime=6,25\n"
        << QStringLiteral("edStunde") << QStringLiteral("50")
        << QStringList{QStringLiteral("RTime=12,5"), QStringLiteral("HourlyRate=50")}
        << QStringLiteral("12,50 €") << QStringLiteral("00:15:00");
    // In budget mode the money is kept and the time follows: 40 / 25 is 1:36:00, 40 / 50 is
    // 0:48:00. The time-limit run is converted too although the file has no RTime: 15 minutes at
    // 50 an hour give 12,5.
    QTest::newRow("rate 25 to 50 in budget mode halves the time, first change before any RTime")
        << QByteArray("[Default]\nHourlyRate=25\nMin=15\nRemain=40\n") << QStringLiteral("edStunde")
        << QStringLiteral("50") << QStringList{QStringLiteral("RTime=12,5"), QStringLiteral("HourlyRate=50")}
        << QStringLiteral("40,00 €") << QStringLiteral("00:48:00");
    // Leaving the input is enough to write, changed or not. The values stay the same: 3,50 / 25 is
    // 0,14 hours, which is 8 minutes 24 seconds.
    QTest::newRow("rate left unchanged writes again")
        << timeLimit + "RTime=3,5\n"
        << QStringLiteral("edStunde") << QString()
        << QStringList{QStringLiteral("RTime=3,5"), QStringLiteral("HourlyRate=25")}
        << QStringLiteral("3,50 €") << QStringLiteral("00:08:24");
    // At a rate of 0 the stored 5 stands for no length of time, so there is nothing to convert.
    // The run starts from the full limit instead: 15 minutes at 25 an hour, 6,25.
    QTest::newRow("from a stored rate of 0: the full time limit at the new rate")
        << QByteArray("[Default]\nTimestop=1\nTimeReset=0\nHourlyRate=0\nMin=15\nRTime=5\n")
        << QStringLiteral("edStunde") << QStringLiteral("25")
        << QStringList{QStringLiteral("RTime=6,25"), QStringLiteral("HourlyRate=25")}
        << QStringLiteral("6,25 €") << QStringLiteral("00:15:00");
    // A new limit while counting down replaces the run: 1:15 at 25 an hour is 31,25, whatever was
    // left of the 3,50. The alarm mark goes back to 0 with it.
    QTest::newRow("hours 0 to 1 with 15 minutes, counting down")
        << timeLimit + "RTime=3,5\n"
        << QStringLiteral("edStunden") << QStringLiteral("1")
        << QStringList{QStringLiteral("Hour=1"), QStringLiteral("RTime=31,25"), QStringLiteral("TAlarm=0")}
        << QStringLiteral("31,25 €") << QStringLiteral("01:15:00");
    // The same restart without any change: 1 was left and the alarm had been marked, and after Tab
    // the run is at 6,25 again with TAlarm=0. This is why losing the focus to another window must
    // not count as leaving the input.
    QTest::newRow("minutes left unchanged while counting down start the limit again")
        << timeLimit + "RTime=1\nTAlarm=1\n"
        << QStringLiteral("edMinuten") << QString()
        << QStringList{QStringLiteral("Min=15"), QStringLiteral("RTime=6,25"), QStringLiteral("TAlarm=0")}
        << QStringLiteral("6,25 €") << QStringLiteral("00:15:00");
    // Counting up, RTime is what has been spent and not what is left, so a new limit leaves it
    // alone and only Min is written. 2 / 25 is 0,08 hours, 4 minutes 48 seconds.
    QTest::newRow("minutes while counting up keep the time spent")
        << timeLimit + "CountDown=0\nRTime=2\n"
        << QStringLiteral("edMinuten") << QStringLiteral("30") << QStringList{QStringLiteral("Min=30")}
        << QStringLiteral("2,00 €") << QStringLiteral("00:04:48");
    // Remain is a stored run, and a new budget does not replace it: 10 stay, at 25 an hour 24
    // minutes.
    QTest::newRow("budget while waiting keeps the amount")
        << QByteArray("[Default]\nHourlyRate=25\nRemain=10\n") << QStringLiteral("edBudget")
        << QStringLiteral("60") << QStringList{QStringLiteral("Budget=60")} << QStringLiteral("10,00 €")
        << QStringLiteral("00:24:00");
    // With no Remain in the file the run is the budget itself, so 60 / 25 gives 2,4 hours,
    // 2:24:00. Only Budget is written; no Remain is made up.
    QTest::newRow("budget without a stored run becomes the run")
        << QByteArray("[Default]\nHourlyRate=25\n") << QStringLiteral("edBudget") << QStringLiteral("60")
        << QStringList{QStringLiteral("Budget=60")} << QStringLiteral("60,00 €")
        << QStringLiteral("02:24:00");
    // The number typed is not stored: Hour is written as the 0 it was. The rest goes on as for an
    // unchanged entry, so the run is put back from 3,50 to the full 6,25.
    QTest::newRow("hours beyond the meter are refused: the limit stays")
        << timeLimit + "RTime=3,5\n"
        << QStringLiteral("edStunden") << QStringLiteral("100000000000000")
        << QStringList{QStringLiteral("Hour=0"), QStringLiteral("RTime=6,25"), QStringLiteral("TAlarm=0")}
        << QStringLiteral("6,25 €") << QStringLiteral("00:15:00");
    // The dot groups thousands and the comma is the decimal mark. A quarter of an hour at 1234,5
    // is 308,625, and 40 / 1234,5 hours are 116,6 seconds, shown as 1:56 with the fraction
    // dropped.
    QTest::newRow("a rate with thousands separators")
        << QByteArray("[Default]\nHourlyRate=25\nMin=15\nRemain=40\n") << QStringLiteral("edStunde")
        << QStringLiteral("1.234,50")
        << QStringList{QStringLiteral("RTime=308,625"), QStringLiteral("HourlyRate=1234,5")}
        << QStringLiteral("40,00 €") << QStringLiteral("00:01:56");
}

void ConfigurationPanelTest::shouldStoreAnInputAndFollowIt()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, input);
    QFETCH(QString, typed);
    QFETCH(QStringList, writes);
    QFETCH(QString, money);
    QFETCH(QString, time);
    Window w(file, true);
    auto *edit = stripControl<TNxNumberEdit>(*w.form, input);
    QVERIFY(edit && edit->isEnabled());
    // Made after the window is up, so the list holds what the entry writes and nothing from
    // starting.
    WriteLog log;
    // The empty rows are walked by hand, as the point is an input that gets the focus and loses it
    // by Tab with no key typed into it.
    if (typed.isEmpty()) {
        w.form->Konfiguration1Click(nullptr);
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClick(edit, Qt::Key_Tab);
    } else {
        w.enter(edit, typed);
    }
    // Compares the whole list, so an extra write or another order fails as well as a missing one.
    QTRY_COMPARE(log.writes, writes);
    QCOMPARE(w.money(), money);
    QCOMPARE(w.time(), time);
    // Neither a refused number nor an unchanged one brings up a message.
    QVERIFY(takeMessages().isEmpty());
}

// An input left while the meter runs: what has been counted is written first, then the entry with
// its own consequences. In the rate row 38 of 40 are left after two ticks, and the one-minute
// limit at the new 7200 an hour gives RTime=120.
void ConfigurationPanelTest::shouldKeepTheRunCountedSoFar_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("writes");
    // Raw counts ten-thousandths, so 38 euros are 380000.
    QTest::addColumn<Raw>("amount");
    QTest::addColumn<Raw>("limit");
    // 3600 per hour: one euro a tick; two ticks from 40.
    QTest::newRow("rate") << QByteArray("[Default]\nHourlyRate=3600\nBudget=40\nMin=1\n")
                          << QStringLiteral("edStunde") << QStringLiteral("7200")
                          << QStringList{QStringLiteral("Remain=38"), QStringLiteral("BAlarm=0"),
                                         QStringLiteral("RTime=120"), QStringLiteral("HourlyRate=7200")}
                          << Raw(380000) << Raw(400000);
    // The amount goes on from 38 and only the limit moves to 60. The two spent are not counted
    // against the new budget.
    QTest::newRow("budget") << QByteArray("[Default]\nHourlyRate=3600\nBudget=40\n")
                            << QStringLiteral("edBudget") << QStringLiteral("60")
                            << QStringList{QStringLiteral("Remain=38"), QStringLiteral("BAlarm=0"),
                                           QStringLiteral("Budget=60")}
                            << Raw(380000) << Raw(600000);
    // From 0 upwards: two ticks make 2, written as RTime before Min. The limit becomes two minutes
    // at 60 a minute, 120 or 1200000 raw. RTime is not written a second time, because counting up
    // keeps the time spent.
    QTest::newRow("minutes counting up")
        << QByteArray("[Default]\nHourlyRate=3600\nTimestop=1\nTimeReset=0\nCountDown=0\nRTime=0\nMin=1\n")
        << QStringLiteral("edMinuten") << QStringLiteral("2")
        << QStringList{QStringLiteral("RTime=2"), QStringLiteral("TAlarm=0"), QStringLiteral("Min=2")}
        << Raw(20000) << Raw(1200000);
}

void ConfigurationPanelTest::shouldKeepTheRunCountedSoFar()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, input);
    QFETCH(QString, typed);
    QFETCH(QStringList, writes);
    QFETCH(Raw, amount);
    QFETCH(Raw, limit);
    Window w(file, true);
    TForm1 &f = *w.form;
    f.Start1Click(nullptr);
    // With the clock stopped exactly two ticks are counted, however slow the machine is.
    f.timer.stop(); // the test ticks by hand
    f.timerTimer(nullptr);
    f.timerTimer(nullptr);
    // The entry is to meet a meter with its clock going, as it does for the user.
    f.timer.start();
    // Logging starts after the ticks, so the run's own lines seen below are written because of the
    // entry.
    WriteLog log;
    w.enter(stripControl<TNxNumberEdit>(f, input), typed);
    QCOMPARE(log.take(), writes);
    QVERIFY(f.running());
    QCOMPARE(f.Meter.state().amount, amount);
    QCOMPARE(f.Meter.state().limit, limit);
    f.Stop1Click(nullptr);
}

// One key is made to fail in each row, and the log lists the writes that came before it. That
// shows where the handler stopped: nothing after the failing key may appear.
void ConfigurationPanelTest::shouldStopAtAFailedWrite_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("failAt");
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<QString>("money"); // not reloaded: as before
    QTest::newRow("rate at the time-limit run")
        << QStringLiteral("edStunde") << QStringLiteral("RTime") << QStringList() << QStringLiteral("6,25 €");
    // RTime had already been accepted when the rate failed, yet the file has to end as it began. A
    // half-stored entry would pair the money of the new rate, 12,5, with the old rate of 25.
    QTest::newRow("rate at the rate")
        << QStringLiteral("edStunde") << QStringLiteral("HourlyRate")
        << QStringList{QStringLiteral("RTime=12,5")} << QStringLiteral("6,25 €");
    QTest::newRow("hours at the hours")
        << QStringLiteral("edStunden") << QStringLiteral("Hour") << QStringList() << QStringLiteral("6,25 €");
    // Here the 50 hours are accepted and the run belonging to them fails, so the hours must not
    // stay in force either.
    QTest::newRow("hours at the run") << QStringLiteral("edStunden") << QStringLiteral("RTime")
                                      << QStringList{QStringLiteral("Hour=50")} << QStringLiteral("6,25 €");
}

void ConfigurationPanelTest::shouldStopAtAFailedWrite()
{
    QFETCH(QString, input);
    QFETCH(QString, failAt);
    QFETCH(QStringList, writes);
    QFETCH(QString, money);
    Window w("[Default]\nTimestop=1\nTimeReset=0\nHourlyRate=25\nMin=15\nRTime=6,25\n", true);
    TForm1 &f = *w.form;
    const QByteArray before = w.file();
    WriteLog log(failAt);
    // 50 is typed in every row, as a rate or as hours.
    w.enter(stripControl<TNxNumberEdit>(f, input), QStringLiteral("50"));
    QCOMPARE(log.take(), writes);
    // A list of one: the failure is told once, although the entry consists of several writes.
    QCOMPARE(takeMessages(), QStringList{QStringLiteral("In tarvo.ini kann nicht geschrieben werden")});
    QCOMPARE(w.money(), money);
    // Nothing of the handler is in force: the meter and the input are as the file is.
    if (input == QStringLiteral("edStunde")) {
        // The rate in force is still 25, and the input shows it again in place of the 50 typed.
        QCOMPARE(f.Meter.state().hourlyRate, Raw(250000));
        QCOMPARE(parts(f).edStunde->Value(), 25.0);
    } else {
        // For the hours the same holds with 0, the file having no Hour line.
        QCOMPARE(f.Meter.state().alarmHours, 0.0);
        QCOMPARE(parts(f).edStunden->Value(), 0.0);
    }
    // Compared as a whole, so an accepted first write must not be left behind in the file.
    QCOMPARE(w.file(), before);
}

// A box stores its state at the click, without waiting to be left like the number inputs. One box
// is clicked twice to see both values written, with the other in between to see that each writes
// only its own key.
void ConfigurationPanelTest::boxesShouldStoreThemselves()
{
    Window w("[Default]\n", true);
    WriteLog log;
    parts(w.form).cbCloser->click();
    parts(w.form).cbClickstart->click();
    parts(w.form).cbCloser->click();
    // The extra parentheses are needed: the preprocessor would take the commas inside the braces
    // as separating macro arguments.
    QCOMPARE(log.take(), (QStringList{QStringLiteral("TrayClose=1"), QStringLiteral("Clickstart=1"),
                                      QStringLiteral("TrayClose=0")}));
    QVERIFY(parts(w.form).cbClickstart->isChecked());
}

void ConfigurationPanelTest::stripShouldHoldEveryTextWithoutOverlap()
{
    // Long numbers too: each input grows to its text.
    Window w("[Default]\nHourlyRate=123456,78\nBudget=9999999\nHour=1000\nMin=59\n", true);
    TForm1 &f = *w.form;
    f.Konfiguration1Click(nullptr);
    // A hidden strip need not have been laid out, so the geometry below is worth measuring only
    // once it is visible.
    QVERIFY(parts(f).Settings->isVisible());
    // Only what is listed here is measured, so a control added to the strip has to be added here
    // as well.
    const QList<QWidget *> controls{parts(f).Label1,      parts(f).edStunde,   parts(f).lbBudget,    parts(f).edBudget,  parts(f).ckTimer,
                                    parts(f).ckTimeReset, parts(f).AlarmLabel, parts(f).edStunden,   parts(f).AlarmPlus, parts(f).edMinuten,
                                    parts(f).cbCountDown, parts(f).cbCloser,   parts(f).cbClickstart};
    for (QWidget *c : controls) {
        // The size hint follows the font and the text at hand, so no pixel widths are fixed in the
        // test.
        const QSize need = c->sizeHint();
        QVERIFY2(c->width() >= need.width() && c->height() >= need.height(),
                 qPrintable(c->objectName() + QStringLiteral(" is smaller than its text")));
        // The geometry is relative to the parent, which makes this comparison right only for
        // direct children of Setup.
        QVERIFY2(parts(f).Setup->rect().contains(c->geometry()),
                 qPrintable(c->objectName() + QStringLiteral(" is cut off")));
    }
    // Starting j behind i takes each pair once and never compares a control with itself.
    for (qsizetype i = 0; i < controls.size(); ++i)
        for (qsizetype j = i + 1; j < controls.size(); ++j)
            QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                     qPrintable(controls[i]->objectName() + QStringLiteral(" overlaps ") +
                                controls[j]->objectName()));
    // The arrangement stays: rows and order left to right.
    QVERIFY(parts(f).Label1->x() < parts(f).edStunde->x() && parts(f).edStunde->x() < parts(f).ckTimer->x() &&
            parts(f).ckTimer->x() < parts(f).AlarmLabel->x());
    QVERIFY(parts(f).edStunden->x() < parts(f).AlarmPlus->x() && parts(f).AlarmPlus->x() < parts(f).edMinuten->x());
    // The three boxes of the time limit stand in rows under each other; the last two boxes share
    // the row below them.
    QVERIFY(parts(f).ckTimer->y() < parts(f).ckTimeReset->y() && parts(f).ckTimeReset->y() < parts(f).cbCountDown->y());
    QVERIFY(parts(f).cbCountDown->y() < parts(f).cbCloser->y() && parts(f).cbCloser->x() < parts(f).cbClickstart->x());
    QCOMPARE(parts(f).cbCloser->y(), parts(f).cbClickstart->y());
    // Room below the strip for the status bar, the time readout above it.
    QCOMPARE(parts(f).Settings->geometry().bottom(), f.height() - 23 - 1);
    // The height the window reckons with for the strip and the one it really has must agree, or
    // the readout above would be covered or leave a gap.
    QCOMPARE(parts(f).Settings->height(), f.settingsHeight());
    QVERIFY(parts(f).Settings->height() >= 108);
}

void ConfigurationPanelTest::stripShouldKeepItsTabOrder()
{
    Window w("[Default]\nTimestop=1\n", true);
    TForm1 &f = *w.form;
    f.Konfiguration1Click(nullptr);
    // Focus moves by key only in an active window; without the wait the first Tab could go
    // nowhere.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    parts(f).edStunde->setFocus();
    QTRY_VERIFY(parts(f).edStunde->hasFocus());
    // edBudget is disabled in time-limit mode and is passed over.
    const QList<QWidget *> order{parts(f).edTeilnehmer, parts(f).ckTimer,      parts(f).ckTimeReset, parts(f).edStunden,   parts(f).edMinuten,
                                 parts(f).cbCountDown,  parts(f).edVorwarnung, parts(f).cbCloser,    parts(f).cbClickstart};
    // The walk begins in edStunde, so the list starts with the stop after it.
    for (QWidget *next : order) {
        // The key goes to whatever has the focus at that moment, so one wrong stop fails at once
        // instead of shifting all that follow.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), next);
    }
    // Each label's mnemonic leads to its input.
    QCOMPARE(parts(f).AlarmLabel->buddy(), parts(f).edStunden);
    QCOMPARE(parts(f).AlarmPlus->buddy(), parts(f).edMinuten);
    QCOMPARE(parts(f).lbTeilnehmer->buddy(), parts(f).edTeilnehmer);
    QCOMPARE(parts(f).lbVorwarnung->buddy(), parts(f).edVorwarnung);
}

// The names are the controls' object names, by which the test both recognises a stop and finds the
// control to click. Each mode disables the inputs of the other, and these are left out of its
// list.
void ConfigurationPanelTest::stripShouldBeWalkedByKeysAndMouse_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("order"); // every control the focus stops at, the disabled passed over
    const QString rate = QStringLiteral("edStunde"), attendees = QStringLiteral("edTeilnehmer"),
                  timer = QStringLiteral("ckTimer"), down = QStringLiteral("cbCountDown"),
                  warning = QStringLiteral("edVorwarnung"), closer = QStringLiteral("cbCloser"),
                  click = QStringLiteral("cbClickstart"), roles = QStringLiteral("btRollen");
    // Without a time limit ckTimeReset, edStunden and edMinuten are disabled, so Tab goes from
    // ckTimer straight to cbCountDown.
    QTest::newRow("budget mode: the time limit passed over")
        << QByteArray("[Default]\n")
        << QStringList{rate, QStringLiteral("edBudget"), attendees, timer, down, warning, closer, click, roles};
    QTest::newRow("time-limit mode: the budget passed over")
        << QByteArray("[Default]\nTimestop=1\n")
        << QStringList{rate,      attendees, timer,   QStringLiteral("ckTimeReset"), QStringLiteral("edStunden"),
                       QStringLiteral("edMinuten"), down, warning, closer, click, roles};
}

void ConfigurationPanelTest::stripShouldBeWalkedByKeysAndMouse()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, order);
    Window w(file, true);
    TForm1 &f = *w.form;
    f.Konfiguration1Click(nullptr);
    QVERIFY(QTest::qWaitForWindowActive(&f));
    parts(f).edStunde->setFocus();
    QTRY_VERIFY(parts(f).edStunde->hasFocus());
    // By Tab through every control and back by Shift+Tab, each stop once.
    const auto [forth, back] = walkByTab(order.size(), [] { return QApplication::focusWidget()->objectName(); });
    // The number of stops comes from the list, so an additional stop shows up as a wrong name in
    // it.
    QCOMPARE(forth, order);
    // Compared with the same list, so walkByTab has to hand over the way back already turned
    // round.
    QCOMPARE(back, order);

    // By mouse: a click puts the focus on the control; a box clicked runs its own handler (the
    // choice it stands for follows it) and clicked again goes back.
    const QHash<QString, std::function<bool()>> choice{
        {QStringLiteral("ckTimer"), [&f] { return f.Meter.choices().timeLimit; }},
        {QStringLiteral("ckTimeReset"), [&f] { return f.Meter.choices().timeReset; }},
        {QStringLiteral("cbCountDown"), [&f] { return f.Meter.choices().countDown; }},
        {QStringLiteral("cbCloser"), [&f] { return f.preferences().trayClose(); }},
        {QStringLiteral("cbClickstart"), [&f] { return f.preferences().clickstart(); }}};
    for (const QString &name : order) {
        auto *control = f.findChild<QWidget *>(name);
        // A disabled control in the list would be a mistake in the row: it could take neither Tab
        // nor click.
        QVERIFY2(control && control->isEnabled(), qPrintable(name));
        if (auto *box = qobject_cast<QCheckBox *>(control)) {
            const bool was = box->isChecked();
            // Every box in the list needs an entry in the table above. For one without, value()
            // gives an empty function, and calling that throws.
            QVERIFY2(choice.value(name)() == was, qPrintable(name));
            // The second click puts the box back. That matters for ckTimer: left switched over, it
            // would disable the hours and minutes that come later in the time-limit list.
            for (const bool now : {!was, was}) {
                QTest::mouseClick(box, Qt::LeftButton);
                QTRY_COMPARE(QApplication::focusWidget(), control);
                QCOMPARE(box->isChecked(), now);
                QVERIFY2(choice.value(name)() == now, qPrintable(name));
            }
        } else if (qobject_cast<QPushButton *>(control)) {
            QTest::mouseClick(control, Qt::LeftButton);
            // The click returns with the dialog open, so the test can look at it and close it
            // itself.
            QTRY_VERIFY(f.rolesDialog() && f.rolesDialog()->isVisible());
            f.rolesDialog()->close();
            // Until the main window is active again, a click on a further control could not be
            // seen to give it the focus.
            QTRY_VERIFY(QApplication::activeWindow() == &f);
        } else {
            QTest::mouseClick(control, Qt::LeftButton);
            QTRY_COMPARE(QApplication::focusWidget(), control);
        }
    }
    QVERIFY(takeMessages().isEmpty());
}

// The entry is typed but not left by Tab; hiding the strip has to do what leaving would have done.
// Otherwise the 70 would vanish with the strip.
void ConfigurationPanelTest::hidingTheStripShouldTakeTheEntry()
{
    Window w("[Default]\nHourlyRate=25\nRemain=10\n", true);
    TForm1 &f = *w.form;
    w.typeInto(parts(f).edBudget, QStringLiteral("70"));
    WriteLog log;
    parts(f).Konfiguration1->trigger();
    QVERIFY(parts(f).Settings->isHidden());
    // The stored run of 10 stays as in any change of budget while waiting, so Budget is the only
    // write.
    QCOMPARE(log.take(), QStringList{QStringLiteral("Budget=70")});
    QCOMPARE(f.Meter.state().limit, Raw(700000));
}

void ConfigurationPanelTest::anotherWindowActivatedShouldLeaveTheRunAlone()
{
    // Counting down a time-limit run with the cursor in the minutes: switching to another window,
    // or hiding this one, is no exit of the input, so the run is not put back at its full limit.
    Window w("[Default]\nTimestop=1\nTimeReset=0\nHourlyRate=3600\nMin=15\nRTime=900\n", true);
    TForm1 &f = *w.form;
    f.Konfiguration1Click(nullptr);
    QVERIFY(QTest::qWaitForWindowActive(&f));
    parts(f).edMinuten->setFocus();
    QTRY_VERIFY(parts(f).edMinuten->hasFocus());
    f.Meter.start();
    for (int tick = 0; tick < 5; ++tick)
        f.timerTimer(nullptr);
    // 900 at 3600 an hour is one a second: five ticks leave 895, which is 14:55.
    QCOMPARE(w.time(), QStringLiteral("00:14:55"));
    WriteLog log;
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    // The input must really have lost the focus, or the empty log below would prove nothing.
    QTRY_VERIFY(!parts(f).edMinuten->hasFocus());
    f.hide();
    // Lets an exit that was merely queued be handled before the log is looked at.
    QCoreApplication::processEvents();
    // A real exit would have written Min, RTime=900 and TAlarm, and put the readout back to 15:00.
    QCOMPARE(log.take(), QStringList());
    QCOMPARE(w.time(), QStringLiteral("00:14:55"));
    QCOMPARE(f.Meter.state().amount, Raw(8950000));
    f.Stop1Click(nullptr);
}

void ConfigurationPanelTest::aFileThatTakesNoWriteShouldBeReportedOncePerEntry()
{
    // Every write fails, as in a read-only folder: an entry left with Tab reports once, though
    // the message box takes the activation from the next input.
    Window w("[Default]\nHourlyRate=25\nRemain=10\n", true);
    TForm1 &f = *w.form;
    const QByteArray before = w.file();
    // The hook is static and so holds for every TIniFile in the process, not only for this
    // window's.
    TIniFile::setIoFaultHook([](const char *) { return true; });
    w.enter(parts(f).edStunde, QStringLiteral("50"));
    // Time for a second report to arrive, set off by the message box taking the focus away.
    QTest::qWait(50);
    const QStringList messages = takeMessages();
    // Taken out before the first comparison: a failing QCOMPARE returns from the function, and the
    // tests after it would then run with every write failing.
    TIniFile::setIoFaultHook(nullptr);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(parts(f).edStunde->Value(), 25.0);
    QCOMPARE(w.file(), before);
}

// Another window takes the focus first, which leaves the entry of 70 pending. Closing is then the
// last chance to store it.
void ConfigurationPanelTest::closingShouldTakeAPendingEntry()
{
    Window w("[Default]\nHourlyRate=25\nRemain=10\n", true);
    TForm1 &f = *w.form;
    w.typeInto(parts(f).edBudget, QStringLiteral("70"));
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QTRY_VERIFY(!parts(f).edBudget->hasFocus());
    WriteLog log;
    f.close();
    // The entry comes first, then the run with its alarm mark. Remain is still 10, as a new budget
    // does not touch a stored run.
    QCOMPARE(log.take(), (QStringList{QStringLiteral("Budget=70"), QStringLiteral("Remain=10"),
                                      QStringLiteral("BAlarm=0")}));
    QVERIFY(takeMessages().isEmpty());
}

void ConfigurationPanelTest::stripShouldStayInsideTheWindowAtAnyNumber()
{
    // The largest numbers the inputs take, in the least window.
    Window w("[Default]\nHourlyRate=922337203685477\nBudget=922337203685477\nHour=922337203685\nMin=59\n",
             true);
    TForm1 &f = *w.form;
    // Checked before the strip opens, so the window starts from its least size and has to make the
    // room itself.
    QCOMPARE(f.size(), QSize(410, 410));
    f.Konfiguration1Click(nullptr);
    QVERIFY(parts(f).Settings->isVisible());
    // Takes whatever children Setup has, so a new control is covered here without being listed.
    for (QWidget *c : parts(f).Setup->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // A child's position is relative to Setup and has to be turned into the window's
        // coordinates before the two can be compared.
        const QRect inWindow(c->mapTo(&f, QPoint(0, 0)), c->size());
        QVERIFY2(f.rect().contains(inWindow),
                 qPrintable(c->objectName() + QStringLiteral(" leaves the window")));
    }
    // The readouts still fit the wider window.
    QTRY_COMPARE(parts(f).pTime->width(), f.width());
}

void ConfigurationPanelTest::theFirstCtrlKShouldMakeTheStripShowingTheMeter()
{
    // A time-limit run: every part of the strip has something of the meter to show.
    Window w("[Default]\nHourlyRate=25\nAttendees=4\nBudget=120\nTimestop=1\nHour=1\nMin=30\nWarning=5\n",
             true);
    TForm1 &f = *w.form;
    // The strip is made on first use. The other checks in this test are of value only if it is not
    // there yet.
    QVERIFY2(!f.findChild<TPanel *>(QStringLiteral("Settings")), "the strip was made with the window");
    // A shortcut is acted on only in the active window.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QTest::keyClick(&f, Qt::Key_K, Qt::ControlModifier);

    // Looked up afresh by name, since the control came into being with the key press.
    auto *rate = f.findChild<TNxNumberEdit *>(QStringLiteral("edStunde"));
    QVERIFY(rate);
    QVERIFY(rate->isVisible());
    // Into the rate, its text selected to be typed over, as from a strip made with the window.
    QTRY_VERIFY(rate->hasFocus());
    QCOMPARE(rate->selectedText(), rate->text());
    const WindowParts &p = parts(f);
    QCOMPARE(rate->Value(), 25.0);
    QCOMPARE(p.edTeilnehmer->Value(), 4.0);
    QCOMPARE(p.edBudget->Value(), 120.0);
    // The stored budget is shown although the time-limit mode keeps it from being changed.
    QVERIFY(!p.edBudget->isEnabled());
    QVERIFY(p.ckTimer->isChecked());
    QVERIFY(p.edStunden->isEnabled());
    QCOMPARE(p.edStunden->Value(), 1.0);
    QCOMPARE(p.edMinuten->Value(), 30.0);
    QCOMPARE(p.edVorwarnung->Value(), 5.0);
    // Laid out across the window, between the time readout and the status bar.
    QCOMPARE(p.Settings->width(), f.width());
    // The strip was made after the window was laid out, so it has to be fitted in afterwards.
    QVERIFY(p.Settings->geometry().bottom() < p.SysBar->geometry().top());
    // bottom() is the last row of pixels inside a rectangle, so one more is where the strip
    // begins: neither gap nor overlap.
    QCOMPARE(p.pTime->geometry().bottom() + 1, p.Settings->geometry().top());

    // Ctrl+K again hides it; the next one shows the same strip, not a second one.
    QTest::keyClick(&f, Qt::Key_K, Qt::ControlModifier);
    QVERIFY(p.Settings->isHidden());
    QTest::keyClick(&f, Qt::Key_K, Qt::ControlModifier);
    QVERIFY(p.Settings->isVisible());
    // Counts all the panels of that name, which would find a second strip made on top of the
    // first.
    QCOMPARE(f.findChildren<TPanel *>(QStringLiteral("Settings")).size(), 1);
    QVERIFY(takeMessages().isEmpty());

    // Charged by roles before the strip is made: it shows their sum under its own label.
    Window roles("[Default]\nHourlyRate=25\n[Roles]\nName1=Entwicklung\nRate1=80\nPeople1=3\n"
                 "Name2=Leitung\nRate2=120\nPeople2=2\n",
                 true);
    QVERIFY(!roles.form->findChild<TPanel *>(QStringLiteral("Settings")));
    roles.form->Konfiguration1Click(nullptr);
    const WindowParts &r = parts(roles.form);
    QCOMPARE(r.Label1->text(), Texts::labelRateByRoles);
    // 3 people at 80 and 2 at 120 make 240 + 240 = 480 an hour. The stored HourlyRate of 25 is not
    // shown while there are roles.
    QCOMPARE(r.edStunde->Value(), 480.0);
    // The sum comes from the roles, so it cannot be typed over here; the 5 people below are their
    // sum as well.
    QVERIFY(!r.edStunde->isEnabled());
    QCOMPARE(r.edTeilnehmer->Value(), 5.0);
}

// Supplies a main() with a QApplication, which widgets need. The .moc file is included at the end
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ConfigurationPanelTest)
#include "tst_configuration_panel.moc"
