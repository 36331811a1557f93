// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsFixture.h"
#include "TestPaths.h"
#include "meter/StoredMoney.h"
#include "settings/IniFile.h"
#include "settings/KeyAccess.h"
#include "settings/SettingsPath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <QFileInfo>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A file that can't be opened and an empty one both give an empty array, so only a comparison with
// non-empty bytes proves that the file is there.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed QVERIFY returns from this helper alone: the test is marked as failed, but its function
// runs on after the call.
void writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The bytes are flushed when f is destroyed at the end of the function, so callers may read
    // the file or set its time stamp right after the call.
    f.write(data);
}

// Runs f in a child process, as an unprivileged user when this process is root (root writes
// through folder permissions) unless asked not to. Returns f's result as the child's exit code.
int inChild(const std::function<int()> &f, bool unprivileged = true)
{
    // The child works on a copy of the memory. Lambdas may capture by reference, but what they
    // change never reaches the parent, and a QCOMPARE that fails there wouldn't count, so the exit
    // code has to carry the result.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The group goes first, because a process that has given up root may no longer change its
        // group. 99 marks a failed switch and lies apart from the small codes that the tests
        // return. _exit skips the exit handlers and the destructors of the parent's objects, so
        // the child neither deletes the temporary folders nor resets the modes.
        if (unprivileged && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(99);
        ::_exit(f());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A death by signal maps above the codes in use here: SIGKILL, 9, gives 137. Comparing with 0
    // thus also catches a crash in the child.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Sets file modes for one test and puts the old ones back when it ends.
class Modes
{
  public:
    // Takes effect at once and returns the object, so that one statement can set a folder, its
    // file and their parent. The object must live until the child has ended, or the modes go back
    // too early.
    Modes &set(const QString &path, mode_t mode)
    {
        struct stat st
        {
        };
        ::stat(QFile::encodeName(path).constData(), &st);
        // The mask drops the file type bits from st_mode and keeps the permissions with the
        // setuid, setgid and sticky bits, which is what chmod takes.
        m_old.append({path, st.st_mode & 07777});
        ::chmod(QFile::encodeName(path).constData(), mode);
        return *this;
    }
    ~Modes()
    {
        // Newest first, so a path that was set twice ends with the mode it had before the first
        // call.
        for (auto it = m_old.crbegin(); it != m_old.crend(); ++it)
            ::chmod(QFile::encodeName(it->first).constData(), it->second);
    }

  private:
    // Each path with its mode before the change, in the order of the calls.
    QList<QPair<QString, mode_t>> m_old;
};

// A type of its own for the hook to throw, so that catching it can't be mistaken for a
// SettingsWriteError from the write itself.
struct Interrupted
{
};

// Taking the array by reference keeps its length, so zero bytes inside the literal survive, where
// a plain char pointer would end at the first one. N counts the closing zero: for "\x00\x01" N is
// 3 and the result has 2 bytes.
template <std::size_t N> QByteArray bytes(const char (&s)[N])
{
    return QByteArray(s, N - 1);
}

} // namespace

// Checks TIniFile, the typed readers and writers in Ini and the choice of the settings path
// against real files, mostly by comparing whole files byte for byte after a write. Qt Test runs
// each private slot as a test; a slot ending in _data fills the table from which the test of that
// name fetches one row per run. Cases that need another user, a size limit or a sudden death run
// in a forked child, and the parent then looks at what is left on disk.
class IniFileTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void aFileBesideShouldBeReadWhenNoFolderCanBeWritten();
    void aByteOrderMarkShouldBeSkippedAndKept();
    void aLinkOfTheUsersOwnShouldBeWrittenThrough();
    void aLinkToAnotherUsersFileShouldNotBeWrittenThrough();
    void aSectionShouldBeWrittenWhole_data();
    void aSectionShouldBeWrittenWhole();
    void shouldReadThroughCaseQuotesAndBlanks();
    void shouldKeepEveryOtherLineWhenWriting();
    void shouldCreateFileAndSectionOnFirstWrite();
    void shouldKeepTheFilesLineEnds();
    void shouldEndTheLastLineBeforeWhatFollows_data();
    void shouldEndTheLastLineBeforeWhatFollows();
    void shouldGiveDefaultsForMissingAndUnparsableValues_data();
    void shouldGiveDefaultsForMissingAndUnparsableValues();
    void shouldWriteEachTypeInItsForm();
    void shouldReadEitherDecimalSeparatorUnderAnyLocale();
    void shouldRefuseWriteAndKeepOldFile_data();
    void shouldRefuseWriteAndKeepOldFile();
    void shouldRewriteOnlyWhatChangesOrCannotBeWritten_data();
    void shouldRewriteOnlyWhatChangesOrCannotBeWritten();
    void shouldKeepOldFileWholeWhenWriteIsInterrupted();
    void shouldKeepOldFileWholeWhenTheDiskIsFull_data();
    void shouldKeepOldFileWholeWhenTheDiskIsFull();
    void shouldRemoveOnlyOurStaleTemporaries();
    void shouldKeepOldFileWholeWhenProcessDiesBeforeReplacing();
    void shouldSurviveHugeAndBinaryContent();
    void shouldLeaveAloneWhatIsNoFileToRead_data();
    void shouldLeaveAloneWhatIsNoFileToRead();
    void shouldReplaceALinkToNothingOnTheFirstWrite();
    void shouldParseAgainOnlyWhenTheFileChanged();
    void shouldFindEachSectionAsItsLinesMove();
    void shouldDeclareEachKeyOnce();
    void shouldPlaceFileBesideTheProgram_data();
    void shouldPlaceFileBesideTheProgram();
    void shouldKeepAnInstalledCopysSettingsInTheUsersFolder_data();
    void shouldKeepAnInstalledCopysSettingsInTheUsersFolder();

  private:
    // One folder for the whole run, so a file stays there for later rows and tests: use a file
    // name of your own, or remove the file first. QTemporaryDir opens it to its owner only, which
    // is why tests with an unprivileged child set it to 0755 before the fork.
    QTemporaryDir m_dir;
};

// Has a comma as its decimal point, so a written 12.5 is expected as 12,5 in the files.
static const QLocale German(QLocale::German, QLocale::Germany);

// The expected values are those in fixture.ini, so the two change together. The test only reads,
// and so can open the file in the test data itself.
void IniFileTest::shouldReadThroughCaseQuotesAndBlanks()
{
    const TIniFile ini(TestPaths::testData(QStringLiteral("fixture.ini")), German);
    // As a string the value comes back as stored, comma included; only ReadFloat turns such text
    // into a number.
    QCOMPARE(ini.ReadString(QStringLiteral("Default"), QStringLiteral("HourlyRate"), QString()),
             QStringLiteral("30,5"));
    QCOMPARE(ini.ReadFloat(QStringLiteral("DEFAULT"), QStringLiteral("budget"), 0), 40.0);
    QCOMPARE(ini.ReadFloat(QStringLiteral("Default"), QStringLiteral("Remain"), 0), 12.5);
    QCOMPARE(ini.ReadFloat(QStringLiteral("Other"), QStringLiteral("Remain"), 0), 999.0);
    QCOMPARE(ini.ReadString(QStringLiteral("Other"), QStringLiteral("key"), QString()),
             QStringLiteral("kept"));
    // A commented line is no key, and a key of another section is not this section's.
    QCOMPARE(ini.ReadString(QStringLiteral("Default"), QStringLiteral("; a comment inside"),
                            QStringLiteral("none")),
             QStringLiteral("none"));
    QCOMPARE(ini.ReadInteger(QStringLiteral("Default"), QStringLiteral("x"), -1), -1);
}

void IniFileTest::shouldKeepEveryOtherLineWhenWriting()
{
    const QString path = m_dir.filePath(QStringLiteral("fixture.ini"));
    // QFile::copy doesn't overwrite, so a file left from before would make the copy fail.
    QFile::remove(path);
    QVERIFY(QFile::copy(TestPaths::testData(QStringLiteral("fixture.ini")), path));
    // The copy takes over the permissions of its source, which may be read-only in the source
    // tree.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    TIniFile ini(path, German);
    // No batch is open, so each of the four writes works on the file that the one before it left.
    // Comparing the whole file with fixture.ref at the end shows a slip in any of them.
    ini.WriteFloat(QStringLiteral("Default"), QStringLiteral("Remain"), 7.25);
    ini.WriteInteger(QStringLiteral("Default"), QStringLiteral("BAlarm"), 1);
    ini.WriteString(QStringLiteral("DEFAULT"), QStringLiteral("HourlyRate"), QStringLiteral("31"));
    ini.WriteBool(QStringLiteral("Extra"), QStringLiteral("Flag"), true);
    QCOMPARE(QString::fromUtf8(readAll(path)),
             QString::fromUtf8(readAll(TestPaths::testData(QStringLiteral("fixture.ref")))));
}

void IniFileTest::shouldFindEachSectionAsItsLinesMove()
{
    // Sections are found once and remembered: a write that adds lines moves every section below
    // it, in a batch and out of it; a name in another case is the same section, and of two
    // sections with one name the first counts.
    const QString path = m_dir.filePath(QStringLiteral("moving.ini"));
    // [b] and [B] are one name, so y=2 in the first must win over y=3 in the second.
    writeAll(path, "[A]\nx=1\n[b]\ny=2\n[B]\ny=3\n[C]\nz=4\n");
    TIniFile ini(path, German);
    // The default "-" appears nowhere in the file, so a section looked up at a wrong line shows as
    // "-" or as another key's value.
    auto read = [&](const char *section, const char *key) {
        return ini.ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("-"));
    };
    QCOMPARE(read("B", "y"), QStringLiteral("2"));
    ini.beginBatch();
    // Adds a line to the first section, so [b] moves from the third line to the fourth and [C]
    // from the seventh to the eighth. The reads that follow, still inside the batch, must see both
    // the new value and the moved sections.
    ini.WriteString(QStringLiteral("a"), QStringLiteral("new"), QStringLiteral("5"));
    QCOMPARE(read("B", "y"), QStringLiteral("2"));
    QCOMPARE(read("c", "z"), QStringLiteral("4"));
    // Changes y in the first [b] only; the y=3 under [B] has to be there unchanged after the
    // commit.
    ini.WriteString(QStringLiteral("B"), QStringLiteral("y"), QStringLiteral("6"));
    ini.WriteString(QStringLiteral("C"), QStringLiteral("w"), QStringLiteral("7"));
    QCOMPARE(read("C", "w"), QStringLiteral("7"));
    // No section has this name, so it is added at the end of the file.
    ini.WriteString(QStringLiteral("D"), QStringLiteral("v"), QStringLiteral("8"));
    ini.commitBatch();
    QCOMPARE(readAll(path), QByteArray("[A]\nx=1\nnew=5\n[b]\ny=6\n[B]\ny=3\n[C]\nz=4\nw=7\n[D]\nv=8\n"));
    // The same shift again, now outside a batch: [D] moves down one line and must still be found.
    ini.WriteString(QStringLiteral("A"), QStringLiteral("more"), QStringLiteral("9"));
    QCOMPARE(read("d", "v"), QStringLiteral("8"));
    QCOMPARE(read("B", "y"), QStringLiteral("6"));
}

void IniFileTest::shouldCreateFileAndSectionOnFirstWrite()
{
    const QString path = m_dir.filePath(QStringLiteral("new.ini"));
    TIniFile ini(path, German);
    // The file doesn't exist yet, so the default is what comes back.
    QCOMPARE(ini.ReadBool(QStringLiteral("Default"), QStringLiteral("TimeReset"), true), true);
    QVERIFY2(!QFile::exists(path), "a read creates nothing");
    // Stored although it equals the default that was just read: a write isn't dropped because the
    // value would read the same without it.
    ini.WriteBool(QStringLiteral("Default"), QStringLiteral("TimeReset"), true);
    ini.WriteBool(QStringLiteral("Default"), QStringLiteral("CountDown"), true);
    ini.WriteBool(QStringLiteral("Default"), QStringLiteral("Timestop"), false);
    QCOMPARE(readAll(path), QByteArray("[Default]\nTimeReset=1\nCountDown=1\nTimestop=0\n"));
    QCOMPARE(ini.FileName(), QFileInfo(path).absoluteFilePath());
}

void IniFileTest::shouldKeepTheFilesLineEnds()
{
    const QString path = m_dir.filePath(QStringLiteral("crlf.ini"));
    // The lines end in CR LF, and the last one has no end at all.
    writeAll(path, "[Default]\r\nSplit=30\r\n\r\n[Other]\r\nA=1");
    TIniFile ini(path, German);
    ini.WriteInteger(QStringLiteral("Default"), QStringLiteral("Split"), 45);
    // A new key goes below the last filled line of its section, above the blank line, and ends in
    // CR LF like the others. A=1 gets its line end too, though it stands in a section that is not
    // written to.
    ini.WriteInteger(QStringLiteral("Default"), QStringLiteral("BAlarm"), 0);
    QCOMPARE(readAll(path), QByteArray("[Default]\r\nSplit=45\r\nBAlarm=0\r\n\r\n[Other]\r\nA=1\r\n"));
}

void IniFileTest::shouldEndTheLastLineBeforeWhatFollows_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QByteArray>("after"); // once K=1 is written into the section
    // With no line end in the file to follow, a plain LF is used.
    QTest::newRow("empty") << QByteArray() << "Default" << QByteArray("[Default]\nK=1\n");
    QTest::newRow("only a note") << QByteArray("; a note") << "Default"
                                 << QByteArray("; a note\n[Default]\nK=1\n");
    QTest::newRow("a value replaced in the last line")
        << QByteArray("[Default]\nK=0") << "Default" << QByteArray("[Default]\nK=1\n");
    // The lines above end in CR LF, so both the end added to B=2 and the new line take that form.
    QTest::newRow("a line added to the last section")
        << QByteArray("[Default]\r\nA=0\r\n[Other]\r\nB=2") << "Other"
        << QByteArray("[Default]\r\nA=0\r\n[Other]\r\nB=2\r\nK=1\r\n");
    QTest::newRow("a section added after one without an end")
        << QByteArray("[Other]\nB=2") << "Default" << QByteArray("[Other]\nB=2\n[Default]\nK=1\n");
    // The key joins the lines of its section instead of following the blank ones, which go on
    // separating it from what comes next.
    QTest::newRow("blank lines stay below")
        << QByteArray("[Default]\nA=0\n\n\n") << "Default" << QByteArray("[Default]\nA=0\nK=1\n\n\n");
    // Found in spite of the other case, and the header keeps the spelling it has in the file.
    QTest::newRow("a header alone at the end")
        << QByteArray("[Default]") << "default" << QByteArray("[Default]\nK=1\n");
    // K=2 belongs to the second section of the name, so it doesn't count as the key to replace:
    // K=1 is added to the first section, and the second stays as it is.
    QTest::newRow("the first of two sections of a name")
        << QByteArray("\n[A]\nx=1\n\n[a]\nK=2") << "A" << QByteArray("\n[A]\nx=1\nK=1\n\n[a]\nK=2\n");
    // Blanks before a header and text after it don't hide it, and its line is kept as it stands.
    // The value's line is replaced whole, so the blanks around its equals sign go.
    QTest::newRow("a header among spaces, a value after it")
        << QByteArray(" \t[Default] ; note\nK = 0\n[x]") << "Default"
        << QByteArray(" \t[Default] ; note\nK=1\n[x]\n");
}

void IniFileTest::shouldEndTheLastLineBeforeWhatFollows()
{
    // Writes change only the lines of their section; a last line without an end gets one before
    // anything follows it.
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QByteArray, after);
    const QString path = m_dir.filePath(QStringLiteral("ends.ini"));
    // The rows share one file, which is cut to nothing and filled afresh each time.
    writeAll(path, before);
    TIniFile ini(path, German);
    ini.WriteString(section, QStringLiteral("K"), QStringLiteral("1"));
    QCOMPARE(readAll(path), after);
    // Asks the object that made the write, with the key in another case, so its own view must
    // agree with the file.
    QCOMPARE(ini.ReadString(section, QStringLiteral("k"), QString()), QStringLiteral("1"));
    // Read afresh, the same.
    QCOMPARE(TIniFile(path, German).ReadString(section, QStringLiteral("K"), QString()), QStringLiteral("1"));
}

// The columns hold what must be read, and 50, false and 25 are the defaults of the three keys. A
// row expecting those values expects its text to be turned down.
void IniFileTest::shouldGiveDefaultsForMissingAndUnparsableValues_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("split");
    QTest::addColumn<bool>("trayClose");
    QTest::addColumn<double>("budget");
    QTest::newRow("missing") << QByteArray() << 50 << false << 25.0;
    // Hexadecimal is taken, 0x1F being 31, and a number other than 0 counts as true.
    QTest::newRow("hex and true") << QByteArray("Split=0x1F\nTrayClose=2\nBudget=40\n") << 31 << true << 40.0;
    // 50.5 is not cut or rounded to a whole number, and the word true is no boolean here, so all
    // three fall back to their defaults.
    QTest::newRow("fraction and word")
        << QByteArray("Split=50.5\nTrayClose=true\nBudget=abc\n") << 50 << false << 25.0;
    QTest::newRow("empty values") << QByteArray("Split=\nTrayClose=\nBudget=\n") << 50 << false << 25.0;
    QTest::newRow("nan and inf") << QByteArray("Split=nan\nTrayClose=inf\nBudget=nan\n") << 50 << false
                                 << 25.0;
    QTest::newRow("infinite budget") << QByteArray("Budget=inf\n") << 50 << false << 25.0;
    QTest::newRow("budget beyond the meter") << QByteArray("Budget=1e300\n") << 50 << false << 25.0;
    // Money is held as ten-thousandths in 64 bits. 922337203685478 times 10000 is
    // 9223372036854780000, just above the largest value, 9223372036854775807, so it must give the
    // default and not wrap to a negative amount.
    QTest::newRow("budget just beyond the raw range")
        << QByteArray("Budget=922337203685478\n") << 50 << false << 25.0;
    // More than a 32-bit int can hold, the largest being 2147483647.
    QTest::newRow("huge split") << QByteArray("Split=99999999999\n") << 50 << false << 25.0;
    // Too many decimals are rounded, not refused: 123456.7 ten-thousandths become 123457, which is
    // 12.3457.
    QTest::newRow("five decimals") << QByteArray("Budget=12,34567\n") << 50 << false << 12.3457;
}

void IniFileTest::shouldGiveDefaultsForMissingAndUnparsableValues()
{
    QFETCH(QByteArray, line);
    QFETCH(int, split);
    QFETCH(bool, trayClose);
    QFETCH(double, budget);
    const QString path = m_dir.filePath(QStringLiteral("defaults.ini"));
    writeAll(path, "[Default]\n" + line);
    const TIniFile ini(path, German);
    QCOMPARE(Ini::readInteger(ini, Keys::Split), split);
    QCOMPARE(Ini::readBool(ini, Keys::TrayClose), trayClose);
    // QCOMPARE allows a tiny relative difference between doubles, so the way back from the whole
    // raw number needn't be exact to the last bit.
    QCOMPARE(Currency::toUnits(Ini::readMoney(ini, Keys::Budget)), budget);
}

void IniFileTest::shouldWriteEachTypeInItsForm()
{
    const QString path = m_dir.filePath(QStringLiteral("forms.ini"));
    // Starts without a file, so that the lines come out in the order of the writes below.
    QFile::remove(path);
    // The second round writes over the file of the first, so the values with a comma must be
    // replaced by ones with a point.
    for (const QLocale &locale : {German, QLocale(QLocale::C)}) {
        TIniFile ini(path, locale);
        Ini::writeInteger(ini, Keys::Split, -45);
        Ini::writeBool(ini, Keys::TrayClose, true);
        Ini::writeNumber(ini, Keys::Hour, 1.5);
        // -56 is in ten-thousandths, thus -0.0056. The whole part is 0 and can't carry the sign,
        // so the minus has to be written on its own account.
        Ini::writeMoney(ini, Keys::Remain, -56);
        const QString sep = locale.decimalPoint();
        // The # holds the place of the decimal separator, so one text serves both locales.
        QCOMPARE(QString::fromUtf8(readAll(path)),
                 QStringLiteral("[Default]\nSplit=-45\nTrayClose=1\nHour=1#5\nRemain=-0#0056\n")
                     .replace(QLatin1Char('#'), sep));
        QCOMPARE(Ini::readMoney(ini, Keys::Remain), Currency::Raw(-56));
        QCOMPARE(Ini::readNumber(ini, Keys::Hour), 1.5);
    }
}

// Either character may be a thousands separator in one of these locales: a strict German reader
// could take 3.5 for 35, and an American one 12,5 for 125. Both have to be read as decimals, raw
// 35000 and 125000.
void IniFileTest::shouldReadEitherDecimalSeparatorUnderAnyLocale()
{
    const QString path = m_dir.filePath(QStringLiteral("locales.ini"));
    writeAll(path, "[Default]\nRemain=12,5\nRTime=3.5\n");
    for (const QLocale &locale :
         {German, QLocale(QLocale::C), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        const TIniFile ini(path, locale);
        QCOMPARE(Ini::readMoney(ini, Keys::Remain, 0), Currency::Raw(125000));
        QCOMPARE(Ini::readMoney(ini, Keys::RTime, 0), Currency::Raw(35000));
    }
}

void IniFileTest::shouldRefuseWriteAndKeepOldFile_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<qint64>("rateRead"); // an unreadable file reads as missing
    // Raw 800000 is the stored rate of 80: the file can be read, and only the folder refuses the
    // write.
    QTest::newRow("unwritable folder") << 0555 << 0666 << qint64(800000);
    // Here the folder would allow a replacement. The write must fail all the same, since the other
    // lines can't be read and would be lost; raw 250000 is the default rate of 25.
    QTest::newRow("file that cannot be read") << 0777 << 0222 << qint64(250000);
}

void IniFileTest::shouldRefuseWriteAndKeepOldFile()
{
    QFETCH(int, folderMode);
    QFETCH(int, fileMode);
    QFETCH(qint64, rateRead);
    // Each row gets a folder named after its tag, so modes and leftovers of one row can't touch
    // the next.
    const QString folder = m_dir.filePath(
        QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/tarvo.ini");
    const QByteArray before = "[Default]\nRemain=12,5\nHourlyRate=80\n";
    writeAll(path, before);
    Modes modes;
    // Without 0755 on the outer folder the unprivileged child couldn't reach the file at all, and
    // the test would fail for the wrong reason.
    modes.set(m_dir.path(), 0755).set(path, mode_t(fileMode)).set(folder, mode_t(folderMode));
    const int result = inChild([&] {
        TIniFile ini(path, German);
        // Each way to fail has its own code, which the parent shows: 3 for a wrong value read, 2
        // for a wrong message, 1 for a write that went through.
        if (Ini::readMoney(ini, Keys::HourlyRate) != rateRead)
            return 3;
        try {
            ini.WriteFloat(QStringLiteral("Default"), QStringLiteral("Remain"), 1);
        } catch (const SettingsWriteError &error) {
            return error.message() == QStringLiteral("In %1 kann nicht geschrieben werden").arg(path) ? 0 : 2;
        }
        return 1;
    });
    QCOMPARE(result, 0);
    QCOMPARE(readAll(path), before);
    // Also shows that the refused write left no temporary file, hidden ones included.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("tarvo.ini")});
}

void IniFileTest::shouldRewriteOnlyWhatChangesOrCannotBeWritten_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("expected"); // 0 left alone, 1 replaced, 2 refused
    const QByteArray same = "[Default]\nRemain=12,5\nBAlarm=0\n";
    QTest::newRow("same bytes") << same << 0777 << 0;
    // 12,50 and 12,5 are the same number, but the comparison is one of bytes, so the file is
    // replaced.
    QTest::newRow("same number, other text")
        << QByteArray("[Default]\nRemain=12,50\nBAlarm=0\n") << 0777 << 1;
    QTest::newRow("same bytes, folder not writable") << same << 0555 << 2;
}

// A write that would give the very bytes already stored leaves the file as it is, unless the
// folder cannot be written: that is still reported.
void IniFileTest::shouldRewriteOnlyWhatChangesOrCannotBeWritten()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, folderMode);
    QFETCH(int, expected);
    const QString folder = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag())
                                              .replace(QLatin1Char(' '), QLatin1Char('-'))
                                              .remove(QLatin1Char(',')));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/tarvo.ini");
    writeAll(path, stored);
    // A replacement puts a new file under the old name, which shows as another inode number. The
    // contents couldn't tell an untouched file from one rewritten with the same bytes.
    auto inode = [&] {
        struct stat st = {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_ino;
    };
    const ino_t before = inode();
    Modes modes;
    modes.set(m_dir.path(), 0755).set(path, 0666).set(folder, mode_t(folderMode));
    // The child gives up root, because root could write to the 0555 folder and the refusal would
    // never come.
    const int result = inChild([&] {
        TIniFile ini(path, German);
        try {
            ini.WriteFloat(QStringLiteral("Default"), QStringLiteral("Remain"), 12.5);
        } catch (const SettingsWriteError &) {
            return 2;
        }
        // The child has its own copy of the earlier number, and looks the current one up itself
        // after the write.
        return inode() == before ? 0 : 1;
    });
    QCOMPARE(result, expected);
    // A refused write keeps the stored bytes; in the other two cases the file ends up with the
    // same text, whether it was left alone or replaced.
    QCOMPARE(readAll(path), expected == 2 ? stored : QByteArray("[Default]\nRemain=12,5\nBAlarm=0\n"));
}

void IniFileTest::shouldKeepOldFileWholeWhenWriteIsInterrupted()
{
    const QString folder = m_dir.filePath(QStringLiteral("interrupted"));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/tarvo.ini");
    const QByteArray before = "[Default]\nRemain=12,5\nBAlarm=0\n";
    writeAll(path, before);
    TIniFile ini(path, German);
    // The hook is static, so it holds for every TIniFile in the process and not just for ini. It
    // throws when the replacement is about to happen, and the exception passes out through
    // WriteFloat.
    TIniFile::setBeforeReplaceHook([] { throw Interrupted{}; });
    bool interrupted = false;
    try {
        ini.WriteFloat(QStringLiteral("Default"), QStringLiteral("Remain"), 99);
    } catch (const Interrupted &) {
        interrupted = true;
    }
    // Cleared before the checks, since a failing QVERIFY returns at once and would leave the hook
    // in place for the tests that follow.
    TIniFile::setBeforeReplaceHook({});
    QVERIFY(interrupted);
    QCOMPARE(readAll(path), before);
    // The exception must take the temporary file with it on its way out.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("tarvo.ini")});
    // The same object is used again: a write that was cut off must neither block the next one nor
    // leave 99 looking as if it were stored already.
    ini.WriteFloat(QStringLiteral("Default"), QStringLiteral("Remain"), 99);
    QCOMPARE(readAll(path), QByteArray("[Default]\nRemain=99\nBAlarm=0\n"));
}

void IniFileTest::shouldKeepOldFileWholeWhenTheDiskIsFull_data()
{
    QTest::addColumn<int>("room"); // bytes a file may take
    QTest::newRow("no room at all") << 0;
    QTest::newRow("room for half the file") << 4096;
    QTest::newRow("one byte short") << 8159;
}

void IniFileTest::shouldKeepOldFileWholeWhenTheDiskIsFull()
{
    QFETCH(int, room);
    const QString folder = m_dir.filePath(QStringLiteral("full%1").arg(room));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/tarvo.ini");
    QByteArray before = "[Default]\nHourlyRate=25\nBudget=40\nRemain=12,5\nNote=";
    // Fills the Note line with x up to 8155 bytes and ends it with a line end, which makes 8156.
    before += QByteArray(8156 - before.size() - 1, 'x') + '\n';
    // The write below adds BAlarm=1 and its line end, nine bytes, so the new file needs 8165, and
    // the limit in each row is lower than that.
    QCOMPARE(before.size(), 8156);
    writeAll(path, before);
    // A file size limit fails the writes as a full disk does: a part is written, then an error.
    const int result = inChild(
        [&] {
            ::signal(SIGXFSZ, SIG_IGN);
            // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the
            // process. The limit holds for root as well, so the child needn't change its user. It
            // is set in a child because it covers the whole process, and an ordinary user can't
            // raise the hard limit again.
            const rlimit limit{static_cast<rlim_t>(room), static_cast<rlim_t>(room)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            TIniFile ini(path, German);
            try {
                ini.WriteInteger(QStringLiteral("Default"), QStringLiteral("BAlarm"), 1);
            } catch (const SettingsWriteError &) {
                return 0;
            }
            return 1;
        },
        false);
    QCOMPARE(result, 0);
    QCOMPARE(readAll(path), before);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("tarvo.ini")});
}

void IniFileTest::shouldRemoveOnlyOurStaleTemporaries()
{
    const QString folder = m_dir.filePath(QStringLiteral("stale"));
    // Creates the test's folder and, inside it, a folder whose name fits the pattern of a
    // temporary file but which must not be removed.
    QDir().mkpath(folder + QStringLiteral("/.tarvo.ini.tarvo-tmp-Dir123"));
    // What counts as ours is a dot, the settings file's name, the marker .tarvo-tmp- and exactly
    // six letters or digits. The names in the next list each miss one of these.
    const QStringList ours{QStringLiteral(".tarvo.ini.tarvo-tmp-AbC123"),
                           QStringLiteral(".tarvo.ini.tarvo-tmp-zzzzzz")};
    // The user's own files, even those that look like a temporary file, and our marker on
    // something that is no regular file.
    const QStringList others{QStringLiteral("tarvo.ini"),
                             QStringLiteral("tarvo.ini.bak"),
                             QStringLiteral("tarvo.ini.backup"),
                             QStringLiteral("tarvo.ini.bak001"),
                             QStringLiteral("tarvo.ini.2024Q1"),
                             QStringLiteral("tarvo.ini.AbC123"),
                             QStringLiteral(".tarvo.ini.tarvo-tmp-AbC12"),
                             QStringLiteral(".tarvo.ini.tarvo-tmp-AbC1234"),
                             QStringLiteral(".tarvo.ini.tarvo-tmp-AbC-12"),
                             QStringLiteral(".other.ini.tarvo-tmp-AbC123"),
                             QStringLiteral("x.tarvo.ini.tarvo-tmp-AbC123")};
    for (const QString &name : ours + others)
        writeAll(folder + QLatin1Char('/') + name, "[Default]\n");
    // The name fits, but it is a link: neither the link nor the file it points to may go.
    const QString link = QStringLiteral(".tarvo.ini.tarvo-tmp-Lnk123");
    QVERIFY(QFile::link(folder + QStringLiteral("/tarvo.ini.backup"), folder + QLatin1Char('/') + link));
    // Two is the size of the first list. The count covers neither the folder nor the link.
    QCOMPARE(TIniFile::removeStaleTemporaries(folder + QStringLiteral("/tarvo.ini")), 2);
    QStringList left =
        QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList expected = others + QStringList{QStringLiteral(".tarvo.ini.tarvo-tmp-Dir123"), link};
    // The listing and the list above come in different orders, so both are sorted before they are
    // compared.
    left.sort();
    expected.sort();
    QCOMPARE(left, expected);
    // The ten bytes of "[Default]" and its line end: the link's target was not emptied either.
    QCOMPARE(QFile(folder + QStringLiteral("/tarvo.ini.backup")).size(), qint64(10));
}

void IniFileTest::shouldKeepOldFileWholeWhenProcessDiesBeforeReplacing()
{
    const QString path = m_dir.filePath(QStringLiteral("killed.ini"));
    const QByteArray before = "[Default]\nRemain=12,5\n" + QByteArray(100000, 'x') + "\n";
    writeAll(path, before);
    // Forked directly, since this child is meant to die. The hook is set in the child's copy of
    // the process, so the parent has none to clear.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // SIGKILL can't be caught, so no destructor and no cleanup runs, unlike with the exception
        // in the interrupted write. The temporary file may therefore stay behind, and the test
        // makes no claim about the folder.
        TIniFile::setBeforeReplaceHook([] { ::raise(SIGKILL); });
        TIniFile ini(path, German);
        ini.WriteFloat(QStringLiteral("Default"), QStringLiteral("Remain"), 1);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Proves that the hook was reached. Had the write gone through, the child would have left with
    // code 0, and the unchanged file would need another reason.
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(readAll(path), before);
}

void IniFileTest::shouldSurviveHugeAndBinaryContent()
{
    const QString path = m_dir.filePath(QStringLiteral("garbage.ini"));
    QByteArray data = bytes("\xff\xfe\x00garbage\x01\x02\n\x00\x01\x02\x03\n[Default]\nHourlyRate=");
    // The text around the nines takes 62 bytes, so the file has 1048438. The nine bytes of the
    // BAlarm line still fit under the limit of 1048576.
    data += QByteArray((1 << 20) - 200, '9'); // the most that is read: a mebibyte
    data += bytes("\nBudget=\x00\xff\x80\nRemain=3,5\n");
    writeAll(path, data);
    TIniFile ini(path, German);
    // A number of more than a million digits is beyond the range of money, so the default of 25 is
    // read.
    QCOMPARE(Ini::readMoney(ini, Keys::HourlyRate), Currency::Raw(250000));
    QCOMPARE(Ini::readMoney(ini, Keys::Budget), Currency::Raw(250000));
    // The overlong line and the bytes that are no text must not keep the lines below them from
    // being read.
    QCOMPARE(Ini::readMoney(ini, Keys::Remain, 0), Currency::Raw(35000));
    Ini::writeInteger(ini, Keys::BAlarm, 1);
    const QByteArray after = readAll(path);
    // Only the one new line; every byte of the rest stays.
    QCOMPARE(after, data + "BAlarm=1\n");
}

void IniFileTest::shouldLeaveAloneWhatIsNoFileToRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("more than a mebibyte") << QStringLiteral("large");
    QTest::newRow("a FIFO") << QStringLiteral("fifo");
    QTest::newRow("a link to /dev/zero") << QStringLiteral("zero");
    QTest::newRow("a folder") << QStringLiteral("folder");
}

void IniFileTest::shouldLeaveAloneWhatIsNoFileToRead()
{
    // Read as missing, never parsed, never replaced; a FIFO does not block the reader.
    QFETCH(QString, kind);
    // A folder for each row, because the same path is a file, a FIFO, a link or a folder by turns.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarvo.ini"));
    const QByteArray encoded = QFile::encodeName(path);
    // The first two lines take 24 bytes, which puts the file just over the mebibyte. Had it been
    // parsed, the rate would read 50, so the default of 25 further down shows that it was not.
    if (kind == QStringLiteral("large"))
        writeAll(path, "[Default]\nHourlyRate=50\n" + QByteArray(1 << 20, '\n'));
    else if (kind == QStringLiteral("fifo"))
        QCOMPARE(::mkfifo(encoded.constData(), 0600), 0);
    else if (kind == QStringLiteral("zero"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else
        QVERIFY(QDir().mkdir(path));
    // lstat looks at the link itself. With stat, the /dev/zero row would compare the device, which
    // stays the same even if the link had been replaced.
    struct stat before = {};
    QCOMPARE(::lstat(encoded.constData(), &before), 0);
    TIniFile ini(path, German);
    QVERIFY(!ini.readable());
    QCOMPARE(Ini::readMoney(ini, Keys::HourlyRate), Currency::Raw(250000));
    // What can't be read can't be carried over into a new file, so the write has to fail rather
    // than replace it.
    QVERIFY_THROWS_EXCEPTION(SettingsWriteError, Ini::writeInteger(ini, Keys::BAlarm, 1));
    struct stat after = {};
    QCOMPARE(::lstat(encoded.constData(), &after), 0);
    // The same inode and size mean that the entry itself is still there, not a new one under its
    // name.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_size, before.st_size);
    // Without QDir::Dirs a folder is not listed, so that row expects 0 entries; the others expect
    // just the one at path. One more would be a temporary file left behind.
    QCOMPARE(
        QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
        kind == QStringLiteral("folder") ? 0 : 1);
}

void IniFileTest::shouldReplaceALinkToNothingOnTheFirstWrite()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarvo.ini"));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.ini")), path));
    TIniFile ini(path, German);
    // A link to nothing counts as a settings file that doesn't exist yet, so it is readable and
    // open to a first write, unlike the kinds in the test above.
    QVERIFY(ini.readable());
    QCOMPARE(Ini::readMoney(ini, Keys::HourlyRate), Currency::Raw(250000));
    Ini::writeInteger(ini, Keys::BAlarm, 1);
    // The new file takes the place of the link; it is not created where the link points.
    QVERIFY(!QFileInfo(path).isSymLink());
    QCOMPARE(readAll(path), QByteArray("[Default]\nBAlarm=1\n"));
}

void IniFileTest::shouldParseAgainOnlyWhenTheFileChanged()
{
    const QString path = m_dir.filePath(QStringLiteral("cached.ini"));
    writeAll(path, "[Default]\nBudget=40\n");
    TIniFile ini(path, German);
    QCOMPARE(Ini::readMoney(ini, Keys::Budget), Currency::Raw(400000));
    // Changed by hand, same size, a later time stamp: seen.
    writeAll(path, "[Default]\nBudget=60\n");
    // The access time is left alone and the modification time is set by hand, because two writes
    // so close together could carry the same stamp. As the size is the same too, the change might
    // then go unseen.
    struct timespec times[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    QCOMPARE(Ini::readMoney(ini, Keys::Budget), Currency::Raw(600000));
    // Its own write: seen too.
    Ini::writeMoney(ini, Keys::Budget, 700000);
    QCOMPARE(Ini::readMoney(ini, Keys::Budget), Currency::Raw(700000));
    // After its own write, a change by hand is still seen: in place, the same size, or put in
    // its place by another program.
    writeAll(path, "[Default]\nBudget=80\n");
    // Later than the first stamp and than the one from the object's own write, so this is again a
    // time it hasn't seen.
    struct timespec later[2] = {{0, UTIME_OMIT}, {2100000000, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), later, 0), 0);
    QCOMPARE(Ini::readMoney(ini, Keys::Budget), Currency::Raw(800000));
    Ini::writeMoney(ini, Keys::Budget, 700000);
    const QString other = m_dir.filePath(QStringLiteral("other.ini"));
    writeAll(other, "[Default]\nBudget=90\n");
    // The rename brings in another file of the same size with an ordinary time stamp. It must be
    // noticed without the help of a stamp set by hand.
    QCOMPARE(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
    QCOMPARE(Ini::readMoney(ini, Keys::Budget), Currency::Raw(900000));
}

void IniFileTest::shouldDeclareEachKeyOnce()
{
    QStringList names;
    // Lower case, because keys are found in any case: two that differ only in case would share one
    // line in the file.
    for (const Keys::Key &key : Keys::All)
        names << key.Name().toLower();
    // removeDuplicates returns how many entries it took out, so 0 means that the names were
    // distinct.
    QCOMPARE(names.removeDuplicates(), 0);
}

void IniFileTest::shouldPlaceFileBesideTheProgram_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("settings");
    QTest::newRow("extension replaced")
        << QStringLiteral("/opt/werkzeuge/zaehler.exe") << QStringLiteral("/opt/werkzeuge/zaehler.ini");
    QTest::newRow("no extension") << QStringLiteral("/opt/tarvo/tarvo")
                                  << QStringLiteral("/opt/tarvo/tarvo.ini");
    // Only what follows the last dot of the file name is replaced; the dot in the folder a.b plays
    // no part.
    QTest::newRow("only the last extension")
        << QStringLiteral("/opt/a.b/tarvo.bin.exe") << QStringLiteral("/opt/a.b/tarvo.bin.ini");
    // The leading dot belongs to the name and starts no extension, so .ini is added rather than
    // put in place of tarvo.
    QTest::newRow("hidden file") << QStringLiteral("/opt/.tarvo") << QStringLiteral("/opt/.tarvo.ini");
}

void IniFileTest::shouldPlaceFileBesideTheProgram()
{
    QFETCH(QString, program);
    QFETCH(QString, settings);
    QCOMPARE(SettingsPath::besideProgram(program), settings);
}

// Users and UsersFromCopy name the same path in the user's configuration folder. They differ in
// whether a file is there after the choice: none for Users, a copy of the one beside the program
// for UsersFromCopy.
enum class Place { Beside, Users, UsersFromCopy };

void IniFileTest::shouldKeepAnInstalledCopysSettingsInTheUsersFolder_data()
{
    // Who runs the program (this user, or nobody started by root), whose the program's folder is,
    // whether it is an installed (system) folder, and the settings file beside the program, if any.
    QTest::addColumn<bool>("asNobody");
    QTest::addColumn<bool>("folderOfRunner");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("besideMode"); // -1: no file
    QTest::addColumn<Place>("place");
    QTest::newRow("build tree of this user") << false << true << false << 0755 << -1 << Place::Beside;
    QTest::newRow("build tree, its file") << false << true << false << 0755 << 0644 << Place::Beside;
    // Being able to write to the folder is not enough: an installed program's settings go to the
    // user's folder even when its owner runs it.
    QTest::newRow("installed, run by its owner (root)")
        << false << true << true << 0755 << -1 << Place::Users;
    // A file that is already there and that the folder's owner can write wins over the rule for
    // installed folders.
    QTest::newRow("installed, a writable file beside")
        << false << true << true << 0755 << 0666 << Place::Beside;
    QTest::newRow("read-only folder of this user") << false << true << false << 0555 << -1 << Place::Users;
    QTest::newRow("ordinary user, installed") << true << false << true << 0755 << -1 << Place::Users;
    // The folder could be written, but it belongs to someone else, so it is not used.
    QTest::newRow("ordinary user, a folder open to all")
        << true << false << false << 0777 << -1 << Place::Users;
    QTest::newRow("ordinary user, root's file beside")
        << true << false << true << 0755 << 0644 << Place::UsersFromCopy;
    // Being allowed to write the file doesn't make it the user's place either, as the folder is
    // another's. Its values are taken over by copying.
    QTest::newRow("ordinary user, a file all may write, in root's folder")
        << true << false << true << 0755 << 0666 << Place::UsersFromCopy;
    QTest::newRow("ordinary user, an unpacked copy of theirs")
        << true << true << false << 0755 << -1 << Place::Beside;
}

void IniFileTest::shouldKeepAnInstalledCopysSettingsInTheUsersFolder()
{
    QFETCH(bool, asNobody);
    QFETCH(bool, folderOfRunner);
    QFETCH(bool, installed);
    QFETCH(int, folderMode);
    QFETCH(int, besideMode);
    QFETCH(Place, place);
    const bool root = ::geteuid() == 0;
    // Rows with a second user need root for the switch and for chown; the others run for anyone.
    if ((asNobody || !folderOfRunner) && !root)
        QSKIP("needs root to act as another user");
    if (root && !asNobody && folderMode == 0555)
        QSKIP("root writes a read-only folder");

    const QTemporaryDir dir(m_dir.filePath(QStringLiteral("case-XXXXXX")));
    const QString prefix = dir.filePath(QStringLiteral("usr"));
    const QString folder = prefix + QStringLiteral("/bin");
    const QString config = dir.filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(folder) && QDir().mkpath(config));
    const QString program = folder + QStringLiteral("/tarvo");
    const QString beside = folder + QStringLiteral("/tarvo.ini");
    const QString users = config + QStringLiteral("/tarvo/tarvo.ini");
    // The same number that inChild switches to, so that the folder handed over below belongs to
    // the child.
    const uid_t runner = asNobody ? 65534 : ::geteuid();
    if (besideMode >= 0) {
        writeAll(beside, "[Default]\nHourlyRate=80\n");
        ::chmod(QFile::encodeName(beside).constData(), mode_t(besideMode));
    }
    if (asNobody && folderOfRunner)
        QCOMPARE(::chown(QFile::encodeName(folder).constData(), runner, runner), 0);
    Modes modes;
    // Each folder on the way is opened for the child, and config is writable for all, since the
    // user's file is to be created below it.
    modes.set(m_dir.path(), 0755)
        .set(dir.path(), 0755)
        .set(prefix, 0755)
        .set(config, 0777)
        .set(folder, mode_t(folderMode));
    // Must come before the fork, as the child gets its environment from there. It stays set for
    // the process afterwards, so a test that depends on it sets its own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    // The folder is the program's own whatever the application's and organisation's names.
    QCoreApplication::setApplicationName(QStringLiteral("Tarvo"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tarvo developers"));
    // The list names usr while the program lies in usr/bin, so a folder further down must count as
    // installed too.
    const QStringList installFolders = installed ? QStringList{prefix} : QStringList{};

    const int result = inChild(
        [&] {
            const QString chosen = SettingsPath::forProgram(program, installFolders);
            if (chosen != (place == Place::Beside ? beside : users))
                return 1;
            // Choosing makes no file beside the program; the user's own starts as the copy.
            if (besideMode < 0 && QFileInfo::exists(beside))
                return 2;
            // Writable is checked in the child, as the user who will run the program. The source
            // belongs to root, and a copy that kept its owner or a read-only mode would be of no
            // use.
            if (place == Place::UsersFromCopy &&
                (readAll(users) != "[Default]\nHourlyRate=80\n" || !QFileInfo(users).isWritable()))
                return 3;
            // Only the path is chosen here; the file itself waits for the first write.
            if (place == Place::Users && QFileInfo::exists(users))
                return 4;
            return 0;
        },
        asNobody);
    QCOMPARE(result, 0);
}

void IniFileTest::aFileBesideShouldBeReadWhenNoFolderCanBeWritten()
{
    if (::geteuid() != 0)
        QSKIP("needs root to act as another user");
    // An ordinary user, root's program folder with a file beside it, and a configuration folder
    // that takes nothing.
    const QTemporaryDir dir(m_dir.filePath(QStringLiteral("case-XXXXXX")));
    const QString folder = dir.filePath(QStringLiteral("usr/bin"));
    const QString config = dir.filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(folder) && QDir().mkpath(config));
    const QString beside = folder + QStringLiteral("/tarvo.ini");
    writeAll(beside, "[Default]\nRemain=40\n");
    Modes modes;
    // config at 0555 closes the user's folder, and 0644 under root's ownership lets the child read
    // the file beside the program but not write it.
    modes.set(m_dir.path(), 0755).set(dir.path(), 0755).set(folder, 0755).set(config, 0555).set(beside, 0644);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    const QStringList installFolders{dir.filePath(QStringLiteral("usr"))};
    const int result = inChild(
        [&] {
            const QString chosen = SettingsPath::forProgram(folder + QStringLiteral("/tarvo"), installFolders);
            // With no place for a copy, the file beside the program is still the better choice:
            // its values can be read, whereas a path in config would give only defaults.
            if (chosen != beside)
                return 1;
            TIniFile ini(chosen);
            if (ini.ReadString(QStringLiteral("Default"), QStringLiteral("Remain"), QString()) !=
                QStringLiteral("40"))
                return 2;
            try {
                // Reading from there must not hide that saving fails, so a write has to throw and
                // not pass in silence.
                ini.WriteString(QStringLiteral("Default"), QStringLiteral("Remain"), QStringLiteral("1"));
                return 3;
            } catch (const SettingsWriteError &) {
            }
            return 0;
        },
        true);
    QCOMPARE(result, 0);
    QCOMPARE(readAll(beside), QByteArray("[Default]\nRemain=40\n"));
}

void IniFileTest::aByteOrderMarkShouldBeSkippedAndKept()
{
    // As some editors save it: the first section is read, and a write changes it in place.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarvo.ini"));
    // The mark is three bytes in front of the bracket. Taken as text, it would keep the first line
    // from being a header, and Remain would read as missing.
    SettingsFixture::writeFile(path, "\xEF\xBB\xBF[Default]\r\nRemain=40\r\n");
    TIniFile ini(path);
    QCOMPARE(ini.ReadString(QStringLiteral("Default"), QStringLiteral("Remain"), QString()), QStringLiteral("40"));
    ini.WriteString(QStringLiteral("Default"), QStringLiteral("HourlyRate"), QStringLiteral("25"));
    // The mark stays first, and the new line lands in the existing section instead of a second
    // [Default].
    QCOMPARE(SettingsFixture::readFile(path), QByteArray("\xEF\xBB\xBF[Default]\r\nRemain=40\r\nHourlyRate=25\r\n"));
    QCOMPARE(TIniFile(path).ReadString(QStringLiteral("Default"), QStringLiteral("HourlyRate"), QString()),
             QStringLiteral("25"));
}

void IniFileTest::aLinkOfTheUsersOwnShouldBeWrittenThrough()
{
    // A dotfile manager's link: the file it points to takes the write, and the link stays.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("dotfiles")));
    const QString target = dir.filePath(QStringLiteral("dotfiles/tarvo.ini"));
    const QString link = dir.filePath(QStringLiteral("tarvo.ini"));
    SettingsFixture::writeFile(target, "[Default]\nRemain=40\n");
    // The target is relative, so it has to be resolved from the link's folder and not from the
    // working directory of the process.
    QVERIFY(QFile::link(QStringLiteral("dotfiles/tarvo.ini"), link));
    TIniFile ini(link);
    ini.WriteString(QStringLiteral("Default"), QStringLiteral("HourlyRate"), QStringLiteral("25"));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(SettingsFixture::readFile(target), QByteArray("[Default]\nRemain=40\nHourlyRate=25\n"));
    QCOMPARE(TIniFile(link).ReadString(QStringLiteral("Default"), QStringLiteral("HourlyRate"), QString()),
             QStringLiteral("25"));
    // No temporary file left in either folder; one left by a kill beside the target is found.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{QStringLiteral("tarvo.ini")});
    QCOMPARE(QDir(dir.filePath(QStringLiteral("dotfiles"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("tarvo.ini")});
    // Six letters and digits after the marker, so it fits the pattern. It lies beside the target,
    // where a write through the link puts its temporary file.
    SettingsFixture::writeFile(dir.filePath(QStringLiteral("dotfiles/.tarvo.ini.tarvo-tmp-Ab12Cd")), "x");
    QCOMPARE(TIniFile::removeStaleTemporaries(link), 1);
}

void IniFileTest::aLinkToAnotherUsersFileShouldNotBeWrittenThrough()
{
    if (::geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("theirs.ini"));
    const QString link = dir.filePath(QStringLiteral("tarvo.ini"));
    SettingsFixture::writeFile(target, "[Default]\nRemain=40\n");
    // The test runs as root, which could write this file whatever its mode. The refusal therefore
    // has to come from the owner being another than the one who runs the program.
    QCOMPARE(::chown(QFile::encodeName(target).constData(), 65534, 65534), 0);
    QVERIFY(QFile::link(target, link));
    TIniFile ini(link);
    // Only writing is barred; the values behind the link are still read.
    QCOMPARE(ini.ReadString(QStringLiteral("Default"), QStringLiteral("Remain"), QString()), QStringLiteral("40"));
    QVERIFY_THROWS_EXCEPTION(SettingsWriteError,
                             ini.WriteString(QStringLiteral("Default"), QStringLiteral("Remain"), QStringLiteral("1")));
    QCOMPARE(SettingsFixture::readFile(target), QByteArray("[Default]\nRemain=40\n"));
    QVERIFY(QFileInfo(link).isSymLink());
}

using Pairs = QList<std::pair<QString, QString>>;

void IniFileTest::aSectionShouldBeWrittenWhole_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<Pairs>("values");
    QTest::addColumn<QByteArray>("after");
    // The semicolon in 1;2 is part of the value. It must come back whole and not be cut as a
    // comment.
    const Pairs two{{QStringLiteral("a"), QStringLiteral("1;2")}, {QStringLiteral("b"), QStringLiteral("x")}};
    QTest::newRow("added after a last line without its end")
        << QByteArray("[Default]\nRemain=1") << two << QByteArray("[Default]\nRemain=1\n[Rows]\na=1;2\nb=x\n");
    // Both old keys go and the new ones take their place, so the section stays where it was in the
    // file.
    QTest::newRow("replaced, the blank line before the next section kept")
        << QByteArray("[Rows]\nold=1\nolder=2\n\n[Default]\nRemain=1\n") << two
        << QByteArray("[Rows]\na=1;2\nb=x\n\n[Default]\nRemain=1\n");
    // An empty list removes the header as well, and leaves no empty section behind.
    QTest::newRow("removed, header and all")
        << QByteArray("[Default]\nRemain=1\n[Rows]\nold=1\n[Other]\nk=v\n") << Pairs()
        << QByteArray("[Default]\nRemain=1\n[Other]\nk=v\n");
    // The last line still lacks its end afterwards, which shows that nothing was written at all: a
    // write would have added one.
    QTest::newRow("none to remove: the file untouched")
        << QByteArray("[Default]\nRemain=1") << Pairs() << QByteArray("[Default]\nRemain=1");
    QTest::newRow("the file's line ends")
        << QByteArray("[Default]\r\nRemain=1\r\n") << two
        << QByteArray("[Default]\r\nRemain=1\r\n[Rows]\r\na=1;2\r\nb=x\r\n");
}

void IniFileTest::aSectionShouldBeWrittenWhole()
{
    QFETCH(QByteArray, before);
    QFETCH(Pairs, values);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarvo.ini"));
    SettingsFixture::writeFile(path, before);
    TIniFile ini(path);
    ini.WriteSection(QStringLiteral("Rows"), values);
    QCOMPARE(SettingsFixture::readFile(path), after);
    // Read back as written, by a reader of its own, and the other keys as they were.
    TIniFile again(path);
    // The section is asked for in another case, and the pairs are compared in order. For an empty
    // list this expects an empty answer from a section that isn't there.
    QCOMPARE(again.ReadSection(QStringLiteral("rows")), values);
    if (before.contains("Remain"))
        QCOMPARE(again.ReadString(QStringLiteral("Default"), QStringLiteral("Remain"), QString()),
                 QStringLiteral("1"));
    // In a batch, with a key written after it: one replacement holding both.
    ini.beginBatch();
    ini.WriteSection(QStringLiteral("Rows"), Pairs{{QStringLiteral("c"), QStringLiteral("3")}});
    ini.WriteString(QStringLiteral("Default"), QStringLiteral("Remain"), QStringLiteral("2"));
    // Nothing reaches the disk before the commit, so the file still holds the result of the first
    // write.
    QCOMPARE(SettingsFixture::readFile(path), after);
    ini.commitBatch();
    // The earlier a and b are gone, as a section is replaced and not merged. The outer parentheses
    // keep the macro from splitting its argument at the commas inside the braces.
    QCOMPARE(TIniFile(path).ReadSection(QStringLiteral("Rows")), (Pairs{{QStringLiteral("c"), QStringLiteral("3")}}));
}

// Gives the tests a QCoreApplication, so they need no display. The class is declared in a source
// file, which is why the generated moc code is included after it.
QTEST_GUILESS_MAIN(IniFileTest)
#include "tst_inifile.moc"
