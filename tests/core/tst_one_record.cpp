// SPDX-License-Identifier: GPL-3.0-or-later
// The run's two stores, the settings file and the history, agree with each other and with the
// meter after every operation that ends counting: with every write of either store failing in
// turn, and with the program killed at every write. What the history holds of a run plus what
// is still to count of it is what the file says was counted, to the ten-thousandth.
#include "SettingsFixture.h"
#include "history/HistoryStore.h"
#include "meter/MeterRun.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace SettingsFixture;
using Currency::Raw;

namespace {

// 3600 per hour: a second costs exactly 1,00.
const QByteArray counting =
    "[Default]\nHourlyRate=3600\nBudget=100\nRemain=100\nBAlarm=0\nCountDown=1\nTimestop=0\nTimeReset=1\n";
// Two people at 1800 per hour: the same second, charged by roles.
const QByteArray byRoles = counting + "[Roles]\nName1=A\nRate1=1800\nPeople1=2\n";
const QByteArray nearTheLimit =
    "[Default]\nHourlyRate=3600\nBudget=2,5\nRemain=2,5\nBAlarm=0\nCountDown=1\nTimestop=0\nTimeReset=1\n";

struct Scenario
{
    const char *name;
    QByteArray file;
    Raw budget; // where the run began: what the file's Remain is measured from
    int ticks;  // counted before the operation
    std::function<void(MeterRun &)> action;
};

const std::vector<Scenario> &scenarios()
{
    static const std::vector<Scenario> all = {
        {"Warten", counting, 1000000, 3, [](MeterRun &m) { m.stop(); }},
        {"a new rate", counting, 1000000, 3, [](MeterRun &m) { m.rateEntered(7200); }},
        {"the rate left as it was", counting, 1000000, 3, [](MeterRun &m) { m.rateEntered(3600); }},
        {"a new attendee count", counting, 1000000, 3, [](MeterRun &m) { m.attendeesEntered(2); }},
        {"roles instead of the rate", counting, 1000000, 3,
         [](MeterRun &m) { m.rolesEntered({{QStringLiteral("A"), 18000000, 3}, {QStringLiteral("B"), 36000000, 1}}); }},
        {"back from roles to the rate", byRoles, 1000000, 3, [](MeterRun &m) { m.rolesEntered({}); }},
        {"a meeting's people into the first role", byRoles, 1000000, 3,
         [](MeterRun &m) { m.attendeesEntered(4); }},
        {"the budget, saving the run", counting, 1000000, 3, [](MeterRun &m) { m.budgetEntered(200); }},
        {"into time-limit mode", counting, 1000000, 3, [](MeterRun &m) { m.timeLimitClicked(true); }},
        {"the overrun's tick", nearTheLimit, 25000, 2, [](MeterRun &m) { m.tick(); }},
        {"Warten in the overrun", nearTheLimit, 25000, 4, [](MeterRun &m) { m.stop(); }},
        {"the program's end", counting, 1000000, 3, [](MeterRun &m) { m.saveAtEnd(); }},
    };
    return all;
}

// The money the file says was counted of the budget run.
Raw countedByFile(const QString &path, Raw budget)
{
    MeterStore store(path, QLocale());
    const Raw amount = store.runAmount(false, 0);
    return store.runAlarm(false) != AlarmNone ? budget + amount : budget - amount;
}

// The money the history holds of the budget run, and how many rows.
Raw countedByHistory(const QString &path, int *rows = nullptr)
{
    HistoryStore history(HistoryStore::besideSettings(path));
    Raw sum = 0;
    int n = 0;
    for (const RunRecord &r : history.runs()) {
        if (!r.timeLimit) {
            sum += r.money;
            ++n;
        }
    }
    if (rows)
        *rows = n;
    return sum;
}

// A meter counting on a copy of the scenario's file, the seconds before the operation counted.
std::unique_ptr<MeterRun> counted(const Scenario &s, const QString &path)
{
    auto meter = std::make_unique<MeterRun>(path, QLocale());
    meter->startUp();
    meter->start();
    for (int i = 0; i < s.ticks; ++i)
        meter->tick();
    return meter;
}

struct Hooks
{
    static void clear()
    {
        TIniFile::setWriteHook(nullptr);
        TIniFile::setIoFaultHook(nullptr);
        TIniFile::setBeforeReplaceHook(nullptr);
        HistoryStore::setWriteFaultHook(nullptr);
    }
    ~Hooks() { clear(); }
};

} // namespace

class OneRecordTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void theStoresAndTheMeterShouldAgreeAfterEveryFailure_data();
    void theStoresAndTheMeterShouldAgreeAfterEveryFailure();
    void everyGrowingKeyAtItsBoundShouldStartAgain();
    void cleanupTestCase();

  private:
    // After the meter was left as a failure left it: the program ends normally, and a start
    // hands on what the file lists.
    void checkAgreement(const Scenario &s, std::unique_ptr<MeterRun> meter, const QString &path,
                        const QString &what);
    int m_points = 0, m_kills = 0;
};

void OneRecordTest::checkAgreement(const Scenario &s, std::unique_ptr<MeterRun> meter, const QString &path,
                                   const QString &what)
{
    if (meter) {
        meter->saveAtEnd();
        const Raw inMemory = meter->state().alarmState != AlarmNone ? s.budget + meter->state().amount
                                                                     : s.budget - meter->state().amount;
        // Counted in the budget run, whatever mode the meter is in now.
        if (!meter->choices().timeLimit)
            QVERIFY2(inMemory == countedByFile(path, s.budget), qPrintable(what + QStringLiteral(": meter")));
        meter.reset();
    }
    MeterRun again(path, QLocale());
    again.startUp();
    QVERIFY2(again.waitingRows().isEmpty(), qPrintable(what + QStringLiteral(": rows left waiting")));
    const Raw file = countedByFile(path, s.budget), history = countedByHistory(path);
    QVERIFY2(file == history, qPrintable(QStringLiteral("%1: the file says %2 counted, the history %3")
                                             .arg(what)
                                             .arg(file)
                                             .arg(history)));
    ++m_points;
}

void OneRecordTest::theStoresAndTheMeterShouldAgreeAfterEveryFailure_data()
{
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < scenarios().size(); ++i)
        QTest::newRow(scenarios()[i].name) << int(i);
}

void OneRecordTest::theStoresAndTheMeterShouldAgreeAfterEveryFailure()
{
    QFETCH(int, index);
    const Scenario &s = scenarios()[std::size_t(index)];
    Hooks hooks;

    // Once as it should go: how many writes of each kind the operation makes, and what it counts.
    int writes = 0, calls = 0, historyWrites = 0;
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tarvo.ini"));
        writeFile(path, s.file);
        auto meter = counted(s, path);
        TIniFile::setWriteHook([&](const QString &, const QString &) { ++writes; });
        TIniFile::setIoFaultHook([&](const char *) { return ++calls, false; });
        HistoryStore::setWriteFaultHook([&] { return ++historyWrites, false; });
        s.action(*meter);
        Hooks::clear();
        checkAgreement(s, std::move(meter), path, QStringLiteral("as it should go"));
        QVERIFY(writes > 0 && calls > 0);
    }

    // Each write failing in turn: a key refused, a system call of the replacement, the history's.
    struct Failure
    {
        QString what;
        std::function<void(int &seen)> arm;
    };
    std::vector<Failure> failures;
    for (int k = 1; k <= writes; ++k)
        failures.push_back({QStringLiteral("settings write %1").arg(k), [k](int &seen) {
                                TIniFile::setWriteHook([&seen, k](const QString &, const QString &) {
                                    if (++seen == k)
                                        throw SettingsWriteError(QStringLiteral("tarvo.ini"));
                                });
                            }});
    for (int j = 1; j <= calls; ++j)
        failures.push_back({QStringLiteral("system call %1").arg(j), [j](int &seen) {
                                TIniFile::setIoFaultHook([&seen, j](const char *) { return ++seen == j; });
                            }});
    // The history failing from its h-th write on, up to the program's end: the rows wait in the
    // file, and the next start hands them over.
    for (int h = 1; h <= std::max(1, historyWrites); ++h)
        failures.push_back({QStringLiteral("history from write %1 on").arg(h), [h](int &seen) {
                                HistoryStore::setWriteFaultHook([&seen, h] { return ++seen >= h; });
                            }});
    for (const Failure &f : failures) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tarvo.ini"));
        writeFile(path, s.file);
        auto meter = counted(s, path);
        int seen = 0;
        f.arm(seen);
        try {
            s.action(*meter);
        } catch (const SettingsWriteError &) {
        }
        TIniFile::setWriteHook(nullptr);
        TIniFile::setIoFaultHook(nullptr);
        if (f.what.startsWith(QStringLiteral("history"))) {
            meter->saveAtEnd(); // the program ends with the history still failing
            meter.reset();
            HistoryStore::setWriteFaultHook(nullptr);
        }
        checkAgreement(s, std::move(meter), path, f.what);
        if (QTest::currentTestFailed())
            return;
    }

    // Killed at each replacement of the settings file and at each write of the history, and
    // right after the operation.
    const int kills = 2 + std::max(1, historyWrites);
    for (int point = 1; point <= kills; ++point) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tarvo.ini"));
        writeFile(path, s.file);
        const pid_t child = ::fork();
        if (child == 0) {
            auto meter = counted(s, path);
            int replacements = 0, historyWritesSeen = 0;
            if (point == 1)
                TIniFile::setBeforeReplaceHook([&] {
                    if (++replacements == 1)
                        ::_exit(0);
                });
            else if (point < kills)
                HistoryStore::setWriteFaultHook([&, point] {
                    if (++historyWritesSeen == point - 1)
                        ::_exit(0);
                    return false;
                });
            try {
                s.action(*meter);
            } catch (...) {
            }
            ::_exit(point == kills ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // A kill point the operation does not reach (no history write) ends the child with 1.
        QVERIFY(WIFEXITED(status));
        checkAgreement(s, nullptr, path, QStringLiteral("killed at point %1").arg(point));
        if (QTest::currentTestFailed())
            return;
        ++m_kills;
    }
}

void OneRecordTest::everyGrowingKeyAtItsBoundShouldStartAgain()
{
    Hooks hooks;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarvo.ini"));
    // A start keeps the time-limit run the meeting counts (no Zeit Reset).
    writeFile(path, QByteArray(counting).replace("TimeReset=1", "TimeReset=0"));
    // Each character as long as a percent-encoded one gets (a euro sign: nine bytes), and a last
    // character of two halves where a cut falls.
    const QString longest = QString(MeterStore::MaxNote - 1, QChar(0x20AC)) + QString::fromUtf8("\U0001F600") +
                            QString(5000, QChar(0x20AC));
    const int rows = int(MeterStore::MaxListedRows + MeterStore::MaxSideRows);
    Raw counted = 0;
    {
        MeterRun meter(path, QLocale());
        meter.startUp();
        QVector<MeterRole> roles;
        for (int i = 0; i < MeterRun::MaxRoles; ++i)
            roles.push_back({longest, 360000, 1}); // 36 per hour, a hundred of them: 1,00 a second
        meter.rolesEntered(roles);
        QCOMPARE(meter.state().roles.size(), MeterRun::MaxRoles);
        meter.teamPreferences().set({QString(5000, QLatin1Char('h')), longest});
        MeterStore::LiveViewChoices view;
        view.key = QByteArray(128, 'k');
        view.secondScreenName = longest;
        meter.livePreferences().set(view);
        meter.takeMeeting(1, 0, 1, longest);
        QCOMPARE(meter.choices().note.size(), MeterStore::MaxNote - 1); // not half a character
        // The history takes nothing: every stretch waits in the files, each with the longest note,
        // up to one short of what they hold; the next start adds the last.
        HistoryStore::setWriteFaultHook([] { return true; });
        for (int i = 0; i < rows - 1; ++i) {
            meter.start();
            meter.tick();
            meter.stop();
        }
        QCOMPARE(meter.waitingRows().size(), rows - 1);
        counted = meter.state().amount;
    }
    QVERIFY2(QFileInfo(path).size() <= TIniFile::MaxSize, qPrintable(QString::number(QFileInfo(path).size())));
    const QString side = MeterStore::sidePath(path);
    QVERIFY(QFileInfo(side).size() <= TIniFile::MaxSize);
    QCOMPARE(QFileInfo(side).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
             QFile::Permissions());
    qInfo("every growing key at its bound: the settings file %lld bytes, the side file %lld bytes",
          static_cast<long long>(QFileInfo(path).size()), static_cast<long long>(QFileInfo(side).size()));

    // A start reads it all and writes again, the history still away.
    {
        MeterRun meter(path, QLocale());
        meter.startUp();
        QVERIFY(meter.settingsFile().readable());
        QCOMPARE(meter.state().amount, counted);
        QCOMPARE(meter.state().roles.size(), MeterRun::MaxRoles);
        QCOMPARE(meter.choices().note.size(), MeterStore::MaxNote - 1);
        QCOMPARE(meter.waitingRows().size(), rows - 1);
        meter.start();
        meter.tick();
        meter.stop(); // no write refused
        QCOMPARE(meter.waitingRows().size(), rows);
    }
    QVERIFY(QFileInfo(path).size() <= TIniFile::MaxSize && QFileInfo(side).size() <= TIniFile::MaxSize);
    // With the history back, every row goes into it once and the side file is gone.
    HistoryStore::setWriteFaultHook(nullptr);
    MeterRun meter(path, QLocale());
    meter.startUp();
    QVERIFY(meter.waitingRows().isEmpty());
    QCOMPARE(HistoryStore(HistoryStore::besideSettings(path)).runs().size(), rows);
    meter.settleRows(); // as the window does once the history took them
    QVERIFY(!QFileInfo::exists(side));
    QVERIFY(MeterStore(path, QLocale()).pendingRows().isEmpty());
    QCOMPARE(meter.state().amount, counted - Raw(Currency::Scale));
}

void OneRecordTest::cleanupTestCase()
{
    qInfo("%d points of agreement checked, %d of them after a kill", m_points, m_kills);
}

QTEST_GUILESS_MAIN(OneRecordTest)
#include "tst_one_record.moc"
