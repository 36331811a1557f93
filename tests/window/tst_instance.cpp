// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestPaths.h"
#include "app/InstanceGuard.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <stddef.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A helper process that takes the marker and says whether it holds it.
struct Holder
{
    QProcess process;
    // Waits up to ten seconds for the helper's first output and returns that line without its
    // newline. On a timeout the answer is an empty string, so a comparison with "held" or "busy"
    // fails.
    QString start()
    {
        process.start(TestPaths::lockholder(), QStringList());
        if (!process.waitForReadyRead(10000))
            return QString();
        return QString::fromUtf8(process.readLine()).trimmed();
    }
    // Killing and then waiting makes sure the helper is gone, and its hold on the marker with it,
    // before the next step of a test asks for the marker.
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
        // The probe lives only until this function returns, which leaves the marker free for the
        // tests. If the check fails, Qt Test does not run them.
        const InstanceLock probe(InstanceGuard::Name);
        QVERIFY2(probe.result() == InstanceLock::Result::Acquired,
                 "the marker is taken: is a copy of Tarvo running on this machine?");
    }
    void shouldHoldTheMarkerAgainstOtherProcesses();
    void shouldBeFreeAgainAfterHolderWasKilled();
    void shouldBeFreeAgainAfterThisProcessLetGo();
    void aKnockShouldReachTheHolderFromThisUserOnly();
    void anotherUserShouldNeitherBlockNorBeBlocked();
};

void InstanceTest::shouldHoldTheMarkerAgainstOtherProcesses()
{
    Holder first;
    QCOMPARE(first.start(), QStringLiteral("held"));
    const InstanceLock here(InstanceGuard::Name);
    QCOMPARE(here.result(), InstanceLock::Result::AlreadyHeld);
    // `first` is still running here, so the second helper is refused; it says so and ends by
    // itself with exit code 1.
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
        QVERIFY(holder.process.waitForFinished(5000));
        QCOMPARE(holder.process.exitStatus(), QProcess::CrashExit);
    }
    const InstanceLock here(InstanceGuard::Name);
    QCOMPARE(here.result(), InstanceLock::Result::Acquired);
}

void InstanceTest::shouldBeFreeAgainAfterThisProcessLetGo()
{
    {
        // The inner block ends this process's hold before `after` is started below; in one common
        // scope the last helper would still find the marker taken.
        const InstanceLock here(InstanceGuard::Name);
        QCOMPARE(here.result(), InstanceLock::Result::Acquired);
        Holder other;
        QCOMPARE(other.start(), QStringLiteral("busy"));
    }
    Holder after;
    QCOMPARE(after.start(), QStringLiteral("held"));
}

void InstanceTest::aKnockShouldReachTheHolderFromThisUserOnly()
{
    // Nobody holds the marker: nobody hears.
    QVERIFY(!InstanceLock::knock(InstanceGuard::Name));
    // A new lock starts with no knock waiting, although the line before has knocked. The temporary
    // is gone at the end of the statement, so `here` can take the marker next.
    QVERIFY(!InstanceLock(InstanceGuard::Name).takeKnock());

    const InstanceLock here(InstanceGuard::Name);
    QVERIFY(here.socket() >= 0);
    QVERIFY(!here.takeKnock()); // none waiting: no wait either
    // A second copy of this user, as a process of its own.
    const pid_t copy = ::fork();
    // The exit code carries the answer, 0 for a knock that arrived. ::_exit ends the child without
    // running the destructors and exit handlers it shares with the test process.
    if (copy == 0)
        ::_exit(InstanceLock::knock(InstanceGuard::Name) ? 0 : 1);
    int status = 0;
    QCOMPARE(::waitpid(copy, &status, 0), copy);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QVERIFY(here.takeKnock());
    QVERIFY(!here.takeKnock()); // one knock, taken once

    // Another user's process cannot reach it (where this test may become another user).
    if (::getuid() != 0)
        return;
    const pid_t stranger = ::fork();
    if (stranger == 0) {
        // The group has to change first, since after setuid the process may no longer do it. Exit
        // code 2 keeps a failed change of user apart from the 1 of a knock that reached nobody.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        ::_exit(InstanceLock::knock(InstanceGuard::Name) ? 0 : 1);
    }
    QCOMPARE(::waitpid(stranger, &status, 0), stranger);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    QVERIFY(!here.takeKnock());
}

void InstanceTest::anotherUserShouldNeitherBlockNorBeBlocked()
{
    if (::getuid() != 0)
        QSKIP("needs root to act as another user");
    // Another user in this network namespace holds a marker of its own and squats the abstract
    // name a marker could have: this user's marker is still free, and both run.
    QTemporaryDir dir;
    // The execute bit for others lets the second user pass through to its own directory inside.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner | QFileDevice::ExeOther));
    const QByteArray theirs = QFile::encodeName(dir.path()) + "/runtime-nobody";
    QCOMPARE(::mkdir(theirs.constData(), 0700), 0);
    QCOMPARE(::chown(theirs.constData(), 65534, 65534), 0);
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const pid_t other = ::fork();
    if (other == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        qputenv("XDG_RUNTIME_DIR", theirs);
        const int squat = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        const QByteArray name = InstanceGuard::Name.toUtf8();
        // The name starts at the second byte: the zero left in the first marks an abstract name on
        // Linux. The length given to bind stops right after the name, because each byte it counts
        // belongs to such a name.
        std::memcpy(a.sun_path + 1, name.constData(), std::size_t(name.size()));
        const bool squatting =
            ::bind(squat, reinterpret_cast<sockaddr *>(&a), socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size())) == 0 &&
            ::listen(squat, 1) == 0;
        const InstanceLock mine(InstanceGuard::Name);
        const char said = squatting && mine.result() == InstanceLock::Result::Acquired ? 'y' : 'n';
        // The byte is sent once socket and marker have been tried; the child then sleeps until it
        // is killed, to keep both while the parent takes its own marker.
        if (::write(ready[1], &said, 1) != 1)
            ::_exit(3);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    // With the parent's write end closed, a child that dies early makes read return 0 instead of
    // leaving the test waiting.
    char said = 0;
    QCOMPARE(::read(ready[0], &said, 1), ssize_t(1));
    ::close(ready[0]);
    QCOMPARE(said, 'y');
    {
        const InstanceLock here(InstanceGuard::Name);
        QCOMPARE(here.result(), InstanceLock::Result::Acquired);
    }
    ::kill(other, SIGKILL);
    int status = 0;
    QCOMPARE(::waitpid(other, &status, 0), other);
}

// No widget is used here, so the test runs without a display.
QTEST_GUILESS_MAIN(InstanceTest)
#include "tst_instance.moc"
