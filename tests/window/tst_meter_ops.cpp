// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeterRuleCases.h"
#include "WindowFixture.h"
#include "WindowParts.h"

#include <QCheckBox>
#include <QDir>

#include <sys/stat.h>

using namespace WindowFixture;
using Currency::Raw;

// Puts a form's meter through a reset and through a save that fails. The reset test takes its rows
// from MeterRuleCases, brings the meter by hand into the state of an overrun time, resets it and
// then compares the meter, the captions and the whole settings file. The failure test gives the
// form a path it cannot write and checks that the guarded handler ends early, with one message and
// the amount left alone.
class MeterOpsTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // Captions and messages are compared in German below, so the default locale is set before the
    // first test builds a form.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void resetMeter_data();
    void resetMeter();
    void shouldReportWriteErrorAndStopTheHandler();
};

void MeterOpsTest::resetMeter_data()
{
    MeterRuleCases::addResetCases();
}

void MeterOpsTest::resetMeter()
{
    QFETCH(bool, timeLimit);
    QFETCH(bool, countDown);
    QFETCH(Raw, amount);
    QFETCH(QString, time);
    QFETCH(QString, timeHeader);
    QFETCH(QByteArray, after);
    Window w("[Default]\nBudget=40\n" + startKeys);
    MeterChoices choices = w.form->Meter.choices();
    choices.timeLimit = timeLimit;
    choices.countDown = countDown;
    w.form->Meter.setChoices(choices);
    w.form->Meter.setAmount(12345);
    // Both flags start at 1 and are expected at 0 after the reset, so a reset that skipped either
    // would show.
    w.form->Meter.setAlarmState(1);
    w.form->Meter.setCountdownRanOut(1);
    w.form->Meter.announce();
    QCOMPARE(parts(w.form).pTimeHeader->Caption(), QStringLiteral("Zeit überschritten um:"));
    w.form->ResetMeter();
    QCOMPARE(w.form->Meter.state().amount, amount);
    QCOMPARE(w.time(), time);
    QCOMPARE(w.form->Meter.state().alarmState, 0);
    QCOMPARE(w.form->Meter.state().countdownRanOut, 0);
    QCOMPARE(parts(w.form).pTimeHeader->Caption(), timeHeader);
    QCOMPARE(parts(w.form).pCost->Color(), QApplication::palette("QMenu").color(QPalette::Window));
    QCOMPARE(w.file(), after);
    QVERIFY(!w.form->running());
}

void MeterOpsTest::shouldReportWriteErrorAndStopTheHandler()
{
    // The settings path lies in a folder that does not exist, which no user can write.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/tarvo.ini"));
    TForm1 form(path);
    // The start-up's first write fails already and is reported.
    QCOMPARE(takeMessages(), QStringList{QStringLiteral("In %1 kann nicht geschrieben werden").arg(path)});
    form.Meter.setAmount(777);
    QVERIFY(!form.guarded([&] { form.Stop1Click(nullptr); }));
    // One entry again: the earlier take emptied the list, so this reports the stop's own failed
    // write.
    QCOMPARE(takeMessages(), QStringList{QStringLiteral("In %1 kann nicht geschrieben werden").arg(path)});
    // Stopped at the save: the status text still shows the start-up's, the meter goes on.
    QVERIFY(!QFile::exists(path));
    QCOMPARE(form.Meter.state().amount, Raw(777));
}

QTEST_MAIN(MeterOpsTest)
#include "tst_meter_ops.moc"
