/*
 * Drives the form's SaveMeter, ReloadMeter and ResetMeter directly and compares the meter, the
 * readouts and the settings file byte for byte. Budget mode keeps its state in Remain and BAlarm,
 * time-limit mode in RTime and TAlarm, and neither may disturb the other's keys. Amounts are Raw,
 * in ten-thousandths, so 6,25 is 62500. The last test gives the form a path it cannot write and
 * follows the error to the message.
 */
#include "WindowFixture.h"

#include <QCheckBox>
#include <QDir>

#include <sys/stat.h>

using namespace WindowFixture;
using Currency::Raw;

class MeterOpsTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void saveMeterTouchesOnlyTheModesKeys_data();
    void saveMeterTouchesOnlyTheModesKeys();
    void reloadMeterInBudgetMode();
    void reloadMeterInTimeLimitMode_data();
    void reloadMeterInTimeLimitMode();
    void resetMeter_data();
    void resetMeter();
    void shouldReportWriteErrorAndStopTheHandler();
};

void MeterOpsTest::saveMeterTouchesOnlyTheModesKeys_data()
{
    QTest::addColumn<bool>("timeLimit");
    QTest::addColumn<Raw>("amount");
    QTest::addColumn<int>("alarm");
    QTest::addColumn<QByteArray>("after");
    // Raw(-56) is -0,0056: a small overrun keeps all four decimals and its sign. RTime and TAlarm
    // stay as they were.
    QTest::newRow("budget mode") << false << Raw(-56) << 1
                                 << "[Default]\nRemain=-0,0056\nBAlarm=1\nRTime=2\nTAlarm=0\n" + startKeys;
    QTest::newRow("time-limit mode") << true << Raw(62500) << 0
                                     << "[Default]\nRemain=1\nBAlarm=0\nRTime=6,25\nTAlarm=0\n" + startKeys;
    // TAlarm=1 comes from the alarm state. The countdown flag is set in all the rows and shows up
    // in no key.
    QTest::newRow("countdown flag is never stored")
        << true << Raw(125000) << 1 << "[Default]\nRemain=1\nBAlarm=0\nRTime=12,5\nTAlarm=1\n" + startKeys;
}

void MeterOpsTest::saveMeterTouchesOnlyTheModesKeys()
{
    QFETCH(bool, timeLimit);
    QFETCH(Raw, amount);
    QFETCH(int, alarm);
    QFETCH(QByteArray, after);
    Window w("[Default]\nRemain=1\nBAlarm=0\nRTime=2\nTAlarm=0\n" + startKeys);
    setQuietly(w.form->ckTimer, timeLimit);
    // Set past the readouts, so the money text still shows the old amount and would change if
    // SaveMeter repainted.
    w.form->Meter.amount = amount;
    w.form->setAlarmState(alarm);
    w.form->setCountdownRanOut(1);
    const QString moneyBefore = w.money();
    w.form->SaveMeter();
    QCOMPARE(w.file(), after);
    QCOMPARE(w.money(), moneyBefore); // the readouts are not touched
}

void MeterOpsTest::reloadMeterInBudgetMode()
{
    // No Remain stored: the amount is the budget in force before the call, and the new budget
    // comes from the box.
    Window w("[Default]\nBudget=40\nHourlyRate=25\n");
    // The old limit is checked first because ReloadMeter falls back on it for the amount before it
    // takes 60 from the box.
    QCOMPARE(w.form->Meter.limit, Raw(400000));
    w.form->edBudget->setValue(60);
    // Only the rate is changed here; ReloadMeter has to work out costPerSecond from it.
    w.form->Meter.hourlyRate = 500000;
    w.form->setAlarmState(1);
    w.form->ReloadMeter();
    QCOMPARE(w.form->Meter.amount, Raw(400000));
    QCOMPARE(w.form->Meter.limit, Raw(600000));
    QCOMPARE(w.form->Meter.costPerSecond, Currency::costPerSecond(500000));
    QCOMPARE(w.money(), QStringLiteral("40,00 €"));
    // 40 at 50 an hour lasts 0.8 hours, which is 48 minutes, so the time already follows the new
    // rate.
    QCOMPARE(w.time(), QStringLiteral("00:48:00"));
    QCOMPARE(w.form->alarmState(), 1); // left alone

    // A stored Remain wins.
    writeFile(w.path, "[Default]\nRemain=12,5\n");
    // The file was rewritten behind the form's back, so this passes only if ReloadMeter reads it
    // afresh.
    w.form->ReloadMeter();
    QCOMPARE(w.form->Meter.amount, Raw(125000));
}

void MeterOpsTest::reloadMeterInTimeLimitMode_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Raw>("amount");
    QTest::addColumn<QString>("time");
    // 3,5 at 25 an hour is 0.14 hours, or 504 seconds: 00:08:24.
    QTest::newRow("stored run") << "[Default]\nRTime=3,5\n" + startKeys << Raw(35000)
                                << QStringLiteral("00:08:24");
    // The full limit is 15 minutes at 25 an hour, 6,25.
    QTest::newRow("no run: the full time limit")
        << "[Default]\n" + startKeys << Raw(62500) << QStringLiteral("00:15:00");
    // Text that is no number counts as missing, not as zero, which would look like a limit already
    // used up.
    QTest::newRow("unparsable run: the full time limit")
        << "[Default]\nRTime=x\n" + startKeys << Raw(62500) << QStringLiteral("00:15:00");
}

void MeterOpsTest::reloadMeterInTimeLimitMode()
{
    QFETCH(QByteArray, file);
    QFETCH(Raw, amount);
    QFETCH(QString, time);
    Window w(file);
    setQuietly(w.form->ckTimer, true);
    w.form->ReloadMeter();
    QCOMPARE(w.form->Meter.amount, amount);
    QCOMPARE(w.form->Meter.limit, Raw(62500));
    QCOMPARE(w.time(), time);
    // Reloading only reads: neither a missing nor an unparsable RTime is written back.
    QCOMPARE(w.file(), file);
}

void MeterOpsTest::resetMeter_data()
{
    QTest::addColumn<bool>("timeLimit");
    QTest::addColumn<bool>("countDown");
    QTest::addColumn<Raw>("amount");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("timeHeader");
    QTest::addColumn<QByteArray>("after");
    // Counting down starts from the full limit, counting up from zero. 40 at 25 an hour is 1.6
    // hours, 01:36:00. The mode's two keys are new to the file and therefore land at the end.
    QTest::newRow("budget counting down")
        << false << true << Raw(400000) << QStringLiteral("01:36:00") << QStringLiteral("Restzeit")
        << "[Default]\nBudget=40\n" + startKeys + "Remain=40\nBAlarm=0\n";
    QTest::newRow("budget counting up")
        << false << false << Raw(0) << QStringLiteral("00:00:00") << QStringLiteral("Dauer:")
        << "[Default]\nBudget=40\n" + startKeys + "Remain=0\nBAlarm=0\n";
    // The same rule with the time limit's worth, 6,25 for 15 minutes; Remain and BAlarm must not
    // appear.
    QTest::newRow("time limit counting down")
        << true << true << Raw(62500) << QStringLiteral("00:15:00") << QStringLiteral("Restzeit")
        << "[Default]\nBudget=40\n" + startKeys + "RTime=6,25\nTAlarm=0\n";
    QTest::newRow("time limit counting up")
        << true << false << Raw(0) << QStringLiteral("00:00:00") << QStringLiteral("Dauer:")
        << "[Default]\nBudget=40\n" + startKeys + "RTime=0\nTAlarm=0\n";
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
    setQuietly(w.form->ckTimer, timeLimit);
    setQuietly(w.form->cbCountDown, countDown);
    // Leaves traces of a finished run, namely an odd amount, both flags and the overrun colours,
    // so that each check below has something to undo.
    w.form->Meter.amount = 12345;
    w.form->setAlarmState(1);
    w.form->setCountdownRanOut(1);
    w.form->SetOverrunLook();
    w.form->ResetMeter();
    QCOMPARE(w.form->Meter.amount, amount);
    QCOMPARE(w.time(), time);
    QCOMPARE(w.form->alarmState(), 0);
    QCOMPARE(w.form->countdownRanOut(), 0);
    QCOMPARE(w.form->pTimeHeader->Caption(), timeHeader);
    QCOMPARE(w.form->pCost->Color(), QApplication::palette("QMenu").color(QPalette::Window));
    QCOMPARE(w.file(), after);
    QVERIFY(!w.form->running());
}

void MeterOpsTest::shouldReportWriteErrorAndStopTheHandler()
{
    // The settings path lies in a folder that does not exist, which no user can write.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/tarvo.ini"));
    // Built directly on the path instead of through Window, which is given the contents of a
    // settings file that can be written.
    TForm1 form(path);
    // The start-up's first write fails already and is reported.
    QCOMPARE(takeMessages(), QStringList{QStringLiteral("In %1 kann nicht geschrieben werden").arg(path)});
    // A recognisable amount: if the handler went on after the failed save and reset the meter, it
    // would be lost.
    form.Meter.amount = 777;
    // guarded returns false when the handler was broken off by an error, and the error arrives as
    // a message.
    QVERIFY(!form.guarded([&] { form.Stop1Click(nullptr); }));
    QCOMPARE(takeMessages(), QStringList{QStringLiteral("In %1 kann nicht geschrieben werden").arg(path)});
    // Stopped at the save: the status text still shows the start-up's, the meter goes on.
    QVERIFY(!QFile::exists(path));
    QCOMPARE(form.Meter.amount, Raw(777));
}

QTEST_MAIN(MeterOpsTest)
#include "tst_meter_ops.moc"
