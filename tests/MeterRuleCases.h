// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The cases of the meter's rules that hold the same with and without a window: each function adds
// a data table's columns and rows, for the core's test and the window's test alike.
#include "SettingsFixture.h"
#include "meter/Currency.h"

#include <QTest>

namespace MeterRuleCases {

// A started meter, the tick its overrun is announced at, and what it shows then and a tick later.
inline void addOverrunCases()
{
    using Currency::Raw;
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("timeLimit");
    QTest::addColumn<int>("announcedAt");
    QTest::addColumn<Raw>("amountThen");
    QTest::addColumn<QString>("moneyThen");
    QTest::addColumn<QString>("timeThen");
    QTest::addColumn<Raw>("amountNext");
    QTest::newRow("25 counting down from 25")
        << QByteArray("[Default]\nBudget=25\nHourlyRate=25\n") << false << 3624 << Raw(56)
        << QStringLiteral("0,01 €") << QStringLiteral("00:00:00") << Raw(125);
    QTest::newRow("36 counting down runs out at exactly zero")
        << QByteArray("[Default]\nBudget=36\nHourlyRate=36\n") << false << 3600 << Raw(0)
        << QStringLiteral("0,00 €") << QStringLiteral("00:00:00") << Raw(100);
    QTest::newRow("25 counting up past the limit")
        << QByteArray("[Default]\nBudget=25\nHourlyRate=25\nCountDown=0\nRemain=0\n") << false << 3624
        << Raw(56) << QStringLiteral("0,01 €") << QStringLiteral("00:00:00") << Raw(125);
    QTest::newRow("counting up against limit 0")
        << QByteArray("[Default]\nBudget=0\nHourlyRate=25\nCountDown=0\nRemain=0\n") << false << 1 << Raw(69)
        << QStringLiteral("0,01 €") << QStringLiteral("00:00:00") << Raw(138);
    QTest::newRow("counting down from zero at rate 0")
        << QByteArray("[Default]\nHourlyRate=0\nRemain=0\n") << false << 1 << Raw(0)
        << QStringLiteral("0,00 €") << QString() << Raw(0);
    // Started in time-limit mode, "Zeit Reset" puts the run at the full limit.
    QTest::newRow("time limit of 15 minutes counting down")
        << QByteArray("[Default]\nHourlyRate=25\nMin=15\nTimestop=1\n") << true << 906 << Raw(14)
        << QStringLiteral("0,00 €") << QStringLiteral("00:00:00") << Raw(83);
}

// The mode a run is reset in, and the run, the readout and the file after the reset. The file
// before is "[Default]\nBudget=40\n" + startKeys.
inline void addResetCases()
{
    using Currency::Raw;
    using SettingsFixture::startKeys;
    QTest::addColumn<bool>("timeLimit");
    QTest::addColumn<bool>("countDown");
    QTest::addColumn<Raw>("amount");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("timeHeader");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("budget counting down")
        << false << true << Raw(400000) << QStringLiteral("01:36:00") << QStringLiteral("Restzeit")
        << "[Default]\nBudget=40\n" + startKeys + "Remain=40\nBAlarm=0\n";
    QTest::newRow("budget counting up")
        << false << false << Raw(0) << QStringLiteral("00:00:00") << QStringLiteral("Dauer:")
        << "[Default]\nBudget=40\n" + startKeys + "Remain=0\nBAlarm=0\n";
    QTest::newRow("time limit counting down")
        << true << true << Raw(62500) << QStringLiteral("00:15:00") << QStringLiteral("Restzeit")
        << "[Default]\nBudget=40\n" + startKeys + "RTime=6,25\nTAlarm=0\n";
    QTest::newRow("time limit counting up")
        << true << false << Raw(0) << QStringLiteral("00:00:00") << QStringLiteral("Dauer:")
        << "[Default]\nBudget=40\n" + startKeys + "RTime=0\nTAlarm=0\n";
}

// A file with both runs, what the switch to the time limit shows and writes, and what the switch
// back shows and writes.
inline void addModeSwitchCases()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("timeThere");
    QTest::addColumn<bool>("overrunThere");
    QTest::addColumn<QStringList>("writesThere");
    QTest::addColumn<QString>("moneyBack");
    QTest::addColumn<bool>("overrunBack");
    QTest::addColumn<QStringList>("writesBack");
    QTest::newRow("40 left, a parked time-limit run of 3,50 at 25 per hour")
        << QByteArray("[Default]\nHourlyRate=25\nRemain=40\nBAlarm=0\nRTime=3,5\nTimeReset=0\n")
        << QStringLiteral("00:08:24") << false
        << QStringList{QStringLiteral("Timestop=1"), QStringLiteral("Remain=40"), QStringLiteral("BAlarm=0")}
        << QStringLiteral("40,00 €") << false
        << QStringList{QStringLiteral("Timestop=0"), QStringLiteral("RTime=3,5"), QStringLiteral("TAlarm=0")};
    QTest::newRow("a budget overrun and a time-limit run without one")
        << QByteArray("[Default]\nHourlyRate=25\nRemain=0,5\nBAlarm=1\nRTime=3,5\nTAlarm=0\nTimeReset=0\n")
        << QStringLiteral("00:08:24") << false
        << QStringList{QStringLiteral("Timestop=1"), QStringLiteral("Remain=0,5"), QStringLiteral("BAlarm=1")}
        << QStringLiteral("0,50 €") << true
        << QStringList{QStringLiteral("Timestop=0"), QStringLiteral("RTime=3,5"), QStringLiteral("TAlarm=0")};
    QTest::newRow("a time-limit overrun is resumed as one")
        << QByteArray("[Default]\nHourlyRate=25\nRemain=40\nRTime=0,5\nTAlarm=1\nTimeReset=0\n")
        << QStringLiteral("00:01:12") << true
        << QStringList{QStringLiteral("Timestop=1"), QStringLiteral("Remain=40"), QStringLiteral("BAlarm=0")}
        << QStringLiteral("40,00 €") << false
        << QStringList{QStringLiteral("Timestop=0"), QStringLiteral("RTime=0,5"), QStringLiteral("TAlarm=1")};
    QTest::newRow("Zeit Reset starts the full time limit and stores it")
        << QByteArray("[Default]\nHourlyRate=25\nMin=15\nRemain=40\nRTime=0,5\nTAlarm=1\nTimeReset=1\n")
        << QStringLiteral("00:15:00") << false
        << QStringList{QStringLiteral("Timestop=1"), QStringLiteral("Remain=40"), QStringLiteral("BAlarm=0"),
                       QStringLiteral("RTime=6,25"), QStringLiteral("TAlarm=0")}
        << QStringLiteral("40,00 €") << false
        << QStringList{QStringLiteral("Timestop=0"), QStringLiteral("RTime=6,25"),
                       QStringLiteral("TAlarm=0")};
}

} // namespace MeterRuleCases
