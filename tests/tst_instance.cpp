/*
 * Checks that one named marker can be held by a single process at a time and comes free however
 * its holder ends. The test process takes it through InstanceLock, the other side is a helper
 * program that prints "held" or "busy". The marker is shared by the whole machine, so each test
 * has to let go of it before the next one starts.
 */
#include "app/InstanceGuard.h"

#include <QProcess>
#include <QTest>

namespace {

// A helper process that takes the marker and says whether it holds it.
struct Holder
{
    QProcess process;
    // Waits up to 10 seconds for the helper's first line. On a timeout the result is empty, which
    // matches neither answer, so the comparison in the test fails.
    QString start()
    {
        process.start(QStringLiteral(TARVO_LOCKHOLDER), QStringList());
        if (!process.waitForReadyRead(10000))
            return QString();
        return QString::fromUtf8(process.readLine()).trimmed();
    }
    // Waiting after the kill matters: the marker must be free again before the next test asks for
    // it.
    ~Holder()
    {
        process.kill();
        process.waitForFinished();
    }
};

} // namespace

class InstanceTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase()
    {
        // Held only until this function returns. If it fails, Qt Test runs none of the tests.
        const InstanceLock probe(InstanceGuard::Name);
        QVERIFY2(probe.result() == InstanceLock::Result::Acquired,
                 "the marker is taken: is a copy of Tarvo running on this machine?");
    }
    void shouldHoldTheMarkerAgainstOtherProcesses();
    void shouldBeFreeAgainAfterHolderWasKilled();
    void shouldBeFreeAgainAfterThisProcessLetGo();
};

void InstanceTest::shouldHoldTheMarkerAgainstOtherProcesses()
{
    Holder first;
    QCOMPARE(first.start(), QStringLiteral("held"));
    const InstanceLock here(InstanceGuard::Name);
    QCOMPARE(here.result(), InstanceLock::Result::AlreadyHeld);
    // Started while first is still alive; it must report "busy" and leave by itself with exit code
    // 1.
    Holder second;
    QCOMPARE(second.start(), QStringLiteral("busy"));
    QVERIFY(second.process.waitForFinished(5000));
    QCOMPARE(second.process.exitCode(), 1);
}

void InstanceTest::shouldBeFreeAgainAfterHolderWasKilled()
{
    {
        Holder holder;
        QCOMPARE(holder.start(), QStringLiteral("held"));
        holder.process.kill(); // SIGKILL: no chance to clean up
        // The marker can be expected free only once the process is really gone, not when the
        // signal is sent.
        QVERIFY(holder.process.waitForFinished(5000));
        QCOMPARE(holder.process.exitStatus(), QProcess::CrashExit);
    }
    const InstanceLock here(InstanceGuard::Name);
    QCOMPARE(here.result(), InstanceLock::Result::Acquired);
}

void InstanceTest::shouldBeFreeAgainAfterThisProcessLetGo()
{
    {
        // The inner block ends the lock's life before the last helper starts; the helper inside
        // shows that the marker was in force until then.
        const InstanceLock here(InstanceGuard::Name);
        QCOMPARE(here.result(), InstanceLock::Result::Acquired);
        Holder other;
        QCOMPARE(other.start(), QStringLiteral("busy"));
    }
    Holder after;
    QCOMPARE(after.start(), QStringLiteral("held"));
}

QTEST_GUILESS_MAIN(InstanceTest)
#include "tst_instance.moc"
