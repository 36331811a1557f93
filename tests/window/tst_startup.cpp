// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowParts.h"
#include "WindowFixture.h"

#include "statusbar/SMBar.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>

#include <sys/stat.h>

using namespace WindowFixture;
using Currency::Raw;

// Builds the main window over prepared settings files and checks what a start shows, writes and
// reports. The start runs inside the window's construction, so a WriteLog that is to record or
// fail its writes must exist before the window does. The data slots describe files and expected
// results, and the slots of the same name build a window per row and compare. Two things are
// shared across tests: the default locale, and the reported messages, which takeMessages() hands
// over and clears.
class StartUpTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // The expected texts use German number formatting. shouldLabelVersionInLocale switches the
    // locale for a while and has to set it back for the tests after it.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void shouldShowDefaultsOnFirstStart();
    void shouldBringBackStoredRun_data();
    void shouldBringBackStoredRun();
    void shouldEndTheSequenceAtAFailedWrite_data();
    void shouldEndTheSequenceAtAFailedWrite();
    void shouldStartWithDefaultsOnBadInputAndChangeNothing_data();
    void shouldStartWithDefaultsOnBadInputAndChangeNothing();
    void shouldLabelVersionInLocale();
    void shouldStartFromDefaultsAndSayWhenTheFileCannotBeRead();
    void shouldSizeMoneyAreaFromStoredSplit_data();
    void shouldSizeMoneyAreaFromStoredSplit();
};

void StartUpTest::shouldShowDefaultsOnFirstStart()
{
    // No file contents are given, so the values below are the built-in ones: a budget of 25 at 25
    // an hour lasts one hour.
    Window w;
    QCOMPARE(w.money(), QStringLiteral("25,00 €"));
    QCOMPARE(w.time(), QStringLiteral("01:00:00"));
    QCOMPARE(parts(w.form).edStunde->Value(), 25.0);
    QCOMPARE(parts(w.form).edBudget->Value(), 25.0);
    QCOMPARE(parts(w.form).edStunden->Value(), 0.0);
    QCOMPARE(parts(w.form).edMinuten->Value(), 15.0);
    // The edits hold a plain number and show it with their unit, so value and text are checked
    // separately.
    QCOMPARE(parts(w.form).edStunde->text(), QStringLiteral("25,00€"));
    QCOMPARE(parts(w.form).edMinuten->text(), QStringLiteral("15 m"));
    QCOMPARE(parts(w.form).pCostHeader->Caption(), QStringLiteral("Rest-Budget"));
    QCOMPARE(parts(w.form).pTimeHeader->Caption(), QStringLiteral("Restzeit"));
    QCOMPARE(w.form->windowTitle(), QStringLiteral("Tarvo"));
    QVERIFY(!w.form->running());
    QVERIFY(parts(w.form).Settings->isHidden());
    // The argument is the hourly rate in ten-thousandths, 250000 for 25. The comparison ties the
    // meter to the default rate and not just to the default amount.
    QCOMPARE(w.form->Meter.state().costPerSecond, Currency::costPerSecond(250000));
    QVERIFY(takeMessages().isEmpty());
}

namespace {

// What a start shows, row by row.
struct Outcome
{
    // The defaults describe a budget run counting down, so a row names the headers only when it
    // expects others. Rows fill the members by position, which makes their order part of the
    // table.
    bool timeLimit = false;
    Raw amount = 250000;
    int alarm = 0;
    QString money, time;
    QString moneyHeader = QStringLiteral("Rest-Budget"), timeHeader = QStringLiteral("Restzeit");
};

const QString exceededBudget = QStringLiteral("Budget überschritten um:");
const QString exceededTime = QStringLiteral("Zeit überschritten um:");

} // namespace

// The macro specialises a Qt template in the global namespace, so it stands outside the unnamed
// one, and before addColumn<Outcome>() uses the type.
Q_DECLARE_METATYPE(Outcome)

void StartUpTest::shouldBringBackStoredRun_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Outcome>("outcome");
    // Lists the start's writes in order. A box read as set writes its key, one read as clear does
    // not, and a missing TimeReset or CountDown counts as set. Timestop is written again once the
    // mode is applied, whatever the box says.
    QTest::addColumn<QStringList>("written");
    auto row = [](const char *name, const QByteArray &file, Outcome o, const QStringList &written) {
        QTest::newRow(name) << file << o << written;
    };
    row("no file", QByteArray(), {false, 250000, 0, QStringLiteral("25,00 €"), QStringLiteral("01:00:00")},
        {QStringLiteral("TimeReset=1"), QStringLiteral("CountDown=1"), QStringLiteral("Timestop=0")});
    // The stored Remain of 100 wins over the budget of 200, and 100 at 25 an hour gives four
    // hours. TimeReset=0 leaves its box clear, so that key is absent from the writes.
    row("budget run counting down",
        "[Default]\nTimestop=0\nHourlyRate=25\nBudget=200\nRemain=100\nBAlarm=0\nCountDown=1\nTimeReset=0\n",
        {false, 1000000, 0, QStringLiteral("100,00 €"), QStringLiteral("04:00:00")},
        {QStringLiteral("CountDown=1"), QStringLiteral("Timestop=0")});
    // Counting up keeps the stored amount and changes the headers: 12,50 is now the cost so far,
    // and half an hour the time it took.
    row("budget run counting up", "[Default]\nHourlyRate=25\nRemain=12,5\nCountDown=0\n",
        {false, 125000, 0, QStringLiteral("12,50 €"), QStringLiteral("00:30:00"), QStringLiteral("Kosten:"),
         QStringLiteral("Dauer:")},
        {QStringLiteral("TimeReset=1"), QStringLiteral("Timestop=0")});
    // The alarm flag turns the stored 0,50 into an amount over budget. At 25 an hour that is 0,5 *
    // 3600 / 25 = 72 seconds.
    row("budget overrun", "[Default]\nHourlyRate=25\nRemain=0,5\nBAlarm=1\n",
        {false, 5000, 1, QStringLiteral("0,50 €"), QStringLiteral("00:01:12"), exceededBudget, exceededTime},
        {QStringLiteral("TimeReset=1"), QStringLiteral("CountDown=1"), QStringLiteral("Timestop=0")});
    // Without a stored amount a countdown begins at the budget: 40 at 50 an hour is 0,8 hours, or
    // 48 minutes.
    row("no Remain takes the budget", "[Default]\nHourlyRate=50\nBudget=40\n",
        {false, 400000, 0, QStringLiteral("40,00 €"), QStringLiteral("00:48:00")},
        {QStringLiteral("TimeReset=1"), QStringLiteral("CountDown=1"), QStringLiteral("Timestop=0")});
    // A decimal point is read like a comma under the German locale: 12.75 at 25.5 an hour is half
    // an hour.
    row("English written file reads the same", "[Default]\nHourlyRate=25.5\nRemain=12.75\n",
        {false, 127500, 0, QStringLiteral("12,75 €"), QStringLiteral("00:30:00")},
        {QStringLiteral("TimeReset=1"), QStringLiteral("CountDown=1"), QStringLiteral("Timestop=0")});
    // Time-limit mode: the box's own handler applies the mode once, the sequence's end once more.
    row("time-limit run without Zeit Reset",
        "[Default]\nTimestop=1\nTimeReset=0\nHourlyRate=25\nRTime=3,5\nTAlarm=0\nRemain=40\nBAlarm=1\n",
        {true, 35000, 0, QStringLiteral("3,50 €"), QStringLiteral("00:08:24")},
        {QStringLiteral("Timestop=1"), QStringLiteral("CountDown=1"), QStringLiteral("Timestop=1")});
    row("time-limit overrun without Zeit Reset", "[Default]\nTimestop=1\nTimeReset=0\nRTime=0,5\nTAlarm=1\n",
        {true, 5000, 1, QStringLiteral("0,50 €"), QStringLiteral("00:01:12"), exceededBudget, exceededTime},
        {QStringLiteral("Timestop=1"), QStringLiteral("CountDown=1"), QStringLiteral("Timestop=1")});
    // The reset discards the stored 0,50 and its alarm. Fifteen minutes at the default 25 an hour
    // cost 6,25, which is stored after the mode is applied.
    row("Zeit Reset starts the full time limit and stores it",
        "[Default]\nTimestop=1\nTimeReset=1\nMin=15\nRTime=0,5\nTAlarm=1\n",
        {true, 62500, 0, QStringLiteral("6,25 €"), QStringLiteral("00:15:00")},
        {QStringLiteral("Timestop=1"), QStringLiteral("TimeReset=1"), QStringLiteral("CountDown=1"),
         QStringLiteral("Timestop=1"), QStringLiteral("RTime=6,25"), QStringLiteral("TAlarm=0")});
    // Counting up, the reset goes to zero and not to the value of the limit, so the hour in the
    // file does not appear on the display.
    row("Zeit Reset counting up starts from zero",
        "[Default]\nTimestop=1\nCountDown=0\nHour=1\nMin=0\nRTime=3\n",
        {true, 0, 0, QStringLiteral("0,00 €"), QStringLiteral("00:00:00"), QStringLiteral("Kosten:"),
         QStringLiteral("Dauer:")},
        {QStringLiteral("Timestop=1"), QStringLiteral("TimeReset=1"), QStringLiteral("Timestop=1"),
         QStringLiteral("RTime=0"), QStringLiteral("TAlarm=0")});
    // Counting up with no stored run: a fresh one, from nothing.
    row("boxes stored as 2 are rewritten as 1",
        "[Default]\nTrayClose=2\nClickstart=1\nCountDown=0\nTimeReset=0\n",
        {false, 0, 0, QStringLiteral("0,00 €"), QStringLiteral("00:00:00"), QStringLiteral("Kosten:"),
         QStringLiteral("Dauer:")},
        {QStringLiteral("TrayClose=1"), QStringLiteral("Clickstart=1"), QStringLiteral("Timestop=0")});
}

void StartUpTest::shouldBringBackStoredRun()
{
    QFETCH(QByteArray, file);
    QFETCH(Outcome, outcome);
    QFETCH(QStringList, written);
    // Must come before the window, whose construction does the writing.
    WriteLog log;
    // The window is shown because isVisible() is false for a child of a hidden window, and the
    // placement checks need a finished layout.
    Window w(file, true);
    QCOMPARE(log.take(), written);
    TForm1 &f = *w.form;
    QCOMPARE(parts(f).ckTimer->isChecked(), outcome.timeLimit);
    QCOMPARE(f.Meter.state().amount, outcome.amount);
    QCOMPARE(f.Meter.state().alarmState, outcome.alarm);
    QCOMPARE(w.money(), outcome.money);
    QCOMPARE(w.time(), outcome.time);
    QCOMPARE(parts(f).pCostHeader->Caption(), outcome.moneyHeader);
    QCOMPARE(parts(f).pTimeHeader->Caption(), outcome.timeHeader);
    // The overrun look is the normal look inverted.
    const QColor menu = QApplication::palette("QMenu").color(QPalette::Window);
    // Both colours come from the menu palette, not from constants, so the checks follow the
    // platform's theme. An alarm swaps them between text and background.
    const QColor menuText = QApplication::palette("QMenu").color(QPalette::WindowText);
    QCOMPARE(parts(f).pCost->Color(), outcome.alarm ? menuText : menu);
    // A meter that waits shows its text part-way into the background.
    const QColor text = outcome.alarm ? menu : menuText, shown = parts(f).pTime->FontColor();
    // The waiting text must equal neither its full colour nor the background, so a shade at either
    // end fails.
    QVERIFY(shown != text && shown != parts(f).pTime->Color());
    // Orders the two bounds itself, since the text may be darker or lighter than the background.
    auto between = [](int v, int a, int b) { return v >= std::min(a, b) && v <= std::max(a, b); };
    // Subtracting the text's red from the sum of both leaves the red of the other colour, the
    // background, with or without an alarm. With reds of 0 and 240 and a text of 0, the bounds are
    // 0 and 240.
    QVERIFY(between(shown.red(), text.red(), menuText.red() + menu.red() - text.red()));
    // Placement and enabled inputs follow the mode.
    QCOMPARE(parts(f).Sizer->isVisible(), !outcome.timeLimit);
    // A time limit has no money area to size, so the splitter shrinks to nothing and the time
    // header moves to the top. Otherwise the header sits below the money area and the splitter's 5
    // pixels.
    QCOMPARE(f.splitterHeight(), outcome.timeLimit ? 0 : 5);
    QCOMPARE(parts(f).pTimeHeader->y(), outcome.timeLimit ? 0 : parts(f).Sizer->height() + 5);
    // Logo and version label move to whichever header is on top. Their parent is compared because
    // they are children of that header, not of the window.
    TPanel *marks = outcome.timeLimit ? parts(f).pTimeHeader : parts(f).pCostHeader;
    QCOMPARE(parts(f).imgOrlaLogo->parentWidget(), marks);
    QCOMPARE(parts(f).lbVersionshinweis->parentWidget(), marks);
    QVERIFY(parts(f).imgOrlaLogo->isVisible());
    // The reset box and alarm inputs belong to the time limit and the budget inputs to the other
    // mode, so the two groups are enabled in opposition.
    for (QWidget *input :
         std::initializer_list<QWidget *>{parts(f).ckTimeReset, parts(f).AlarmLabel, parts(f).edStunden, parts(f).edMinuten, parts(f).AlarmPlus})
        QCOMPARE(input->isEnabled(), outcome.timeLimit);
    QCOMPARE(parts(f).lbBudget->isEnabled(), !outcome.timeLimit);
    QCOMPARE(parts(f).edBudget->isEnabled(), !outcome.timeLimit);
    // A mode in force marks a sequence that reached its end; a failed write leaves it unset.
    QVERIFY(f.Meter.modeInForce().has_value());
    QVERIFY(!f.running());
    QCOMPARE(parts(f).SysBar->SimpleText(), QStringLiteral("Steuerung: Rechtsklick | Hilfe: Logo oben | WARTE"));
    QVERIFY(takeMessages().isEmpty());
}

void StartUpTest::shouldEndTheSequenceAtAFailedWrite_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("failAt");
    // Holds the writes that succeeded before the failure. The failing key itself is not listed, so
    // a failure at the first write gives an empty list.
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<bool>("modeInForce");
    QTest::newRow("Count Down of a first start")
        << QByteArray() << QStringLiteral("CountDown") << QStringList{QStringLiteral("TimeReset=1")} << false;
    // The box of the time limit is the first to write here, so nothing precedes the failure.
    QTest::newRow("the box of the time limit")
        << QByteArray("[Default]\nTimestop=1\n") << QStringLiteral("Timestop") << QStringList() << false;
    QTest::newRow("a box read as set")
        << QByteArray("[Default]\nTrayClose=1\n") << QStringLiteral("TrayClose") << QStringList() << false;
}

void StartUpTest::shouldEndTheSequenceAtAFailedWrite()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, failAt);
    QFETCH(QStringList, written);
    QFETCH(bool, modeInForce);
    // Given a key, the log makes its write fail. It has to be in place before the window starts
    // reading and writing.
    WriteLog log(failAt);
    Window w(file);
    QCOMPARE(log.take(), written);
    // The failure is reported once, and construction still completes with a usable window.
    QCOMPARE(takeMessages(), QStringList{QStringLiteral("In tarvo.ini kann nicht geschrieben werden")});
    // The later steps did not run: no readouts yet, the designed status text.
    QCOMPARE(w.form->Meter.modeInForce().has_value(), modeInForce);
    // An empty string is expected: the step that fills the readouts comes after the failed write.
    QCOMPARE(w.time(), QString());
    QCOMPARE(parts(w.form).SysBar->SimpleText(), QStringLiteral("Steuerung: Rechtsklick | Hilfe: Logo oben"));
    // The window still shows, and its first layout draws the readouts.
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    QVERIFY(!w.money().isEmpty());
    QVERIFY(!w.form->running());
}

void StartUpTest::shouldStartWithDefaultsOnBadInputAndChangeNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("money");
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("added"); // keys the start adds: none to a file it cannot read
    // Three keys are added to a file that can be read: TimeReset, CountDown and Timestop. None of
    // these files holds them.
    QTest::newRow("garbage lines") << QByteArray("this is not an ini file\n=\n[\n]]]\n===x\n")
                                   << QStringLiteral("25,00 €") << QStringLiteral("01:00:00") << 3;
    QTest::newRow("nan everywhere")
        << QByteArray("[Default]\nHourlyRate=nan\nBudget=nan\nRemain=nan\nSplit=nan\nBAlarm=nan\n")
        << QStringLiteral("25,00 €") << QStringLiteral("01:00:00") << 3;
    // Words such as inf and nan may pass as floating-point numbers, so they have to be turned down
    // as amounts for the defaults to apply.
    QTest::newRow("inf everywhere") << QByteArray("[Default]\nHourlyRate=inf\nBudget=-inf\nRemain=inf\n")
                                    << QStringLiteral("25,00 €") << QStringLiteral("01:00:00") << 3;
    QTest::newRow("amounts beyond the meter")
        << QByteArray("[Default]\nHourlyRate=1e300\nBudget=1e19\nRemain=-1e300\n")
        << QStringLiteral("25,00 €") << QStringLiteral("01:00:00") << 3;
    // Zero is a valid rate and is kept. No time can be derived from it, so dashes stand in for the
    // division.
    QTest::newRow("rate zero with money") << QByteArray("[Default]\nHourlyRate=0\n")
                                          << QStringLiteral("25,00 €") << QStringLiteral("--:--:--") << 3;
    // In ten-thousandths this is 9223372036854770000, just under the signed 64-bit limit. The
    // amount still shows in full, but the time at so small a rate is beyond the display.
    QTest::newRow("largest amount") << QByteArray("[Default]\nHourlyRate=0,0001\nRemain=922337203685477\n")
                                    << QStringLiteral("922337203685477,00 €") << QStringLiteral("--:--:--")
                                    << 3;
    QTest::newRow("huge hours") << QByteArray("[Default]\nHour=1e308\nMin=-1e308\n")
                                << QStringLiteral("25,00 €") << QStringLiteral("01:00:00") << 3;
    // The line is long but the file is still read, so the number fails as an amount and the start
    // adds its keys. In the next row the file as a whole is refused and stays untouched.
    QTest::newRow("a line of almost a mebibyte")
        << "[Default]\nRemain=" + QByteArray((1 << 20) - 100, '7') + "\n"
        << QStringLiteral("25,00 €") << QStringLiteral("01:00:00") << 3;
    QTest::newRow("line of several megabytes: not read, not written")
        << "[Default]\nRemain=" + QByteArray(6 << 20, '7') + "\n"
        << QStringLiteral("25,00 €") << QStringLiteral("01:00:00") << 0;
    // The first literal is split because a hexadecimal escape takes in following hex digits, and E
    // is one. The unreadable Remain falls back to 25 while the rate of 50 is still found, which
    // gives 30 minutes.
    QTest::newRow("binary bytes")
        << bytes("\x7f"
                 "ELF\x02\x00\x01\xff\xfe\n[Default]\nRemain=\x80\x81\nHourlyRate=50\n\x00\x01")
        << QStringLiteral("25,00 €") << QStringLiteral("00:30:00") << 3;
}

void StartUpTest::shouldStartWithDefaultsOnBadInputAndChangeNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, money);
    QFETCH(QString, time);
    QFETCH(int, added);
    Window w(file, true);
    QCOMPARE(w.money(), money);
    QCOMPARE(w.time(), time);
    // Every stored byte stays; the start only adds its own keys.
    const QByteArray started = w.file();
    // A prefix check proves that stored bytes were neither changed nor reordered, even where they
    // are no valid settings.
    QVERIFY(started.startsWith(file));
    // Counts equals signs in the added tail alone, one per key, because the original bytes may
    // contain some themselves.
    QCOMPARE(started.mid(file.size()).count("="), added);
    if (added == 0)
        QCOMPARE(takeMessages(), QStringList{QStringLiteral("%1 kann nicht gelesen werden").arg(w.path)});
    // Resizing refits both readouts without a write.
    w.form->resize(600, 700);
    // Gives the resize time to be processed before the file is compared again.
    QTest::qWait(20);
    QCOMPARE(w.file(), started);
    // For a readable file this also covers the start, which must have reported nothing. For the
    // refused one the report was taken above.
    QVERIFY(takeMessages().isEmpty());
}

void StartUpTest::shouldLabelVersionInLocale()
{
    {
        // The block ends this window's life before the locale changes, so each window is built and
        // read under a single locale.
        Window w;
        QCOMPARE(parts(w.form).lbVersionshinweis->text(),
                 QStringLiteral("Version ") +
                     QStringLiteral(TARVO_VERSION_TEXT).replace(QLatin1Char('.'), QLatin1Char(',')));
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    {
        Window w;
        QCOMPARE(parts(w.form).lbVersionshinweis->text(), QStringLiteral("Version " TARVO_VERSION_TEXT));
        // The amount follows the locale as well, with a decimal point in place of the comma.
        QCOMPARE(w.money(), QStringLiteral("25.00 €"));
    }
    // Later tests expect commas again, and the default locale outlives this one.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void StartUpTest::shouldSizeMoneyAreaFromStoredSplit_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("height");
    // The height is the percentage of 400 pixels: 50 gives 200, 30 gives 120, and 0x1F, which is
    // 31, gives 124. Values outside 0 to 100 fall back to 50 percent instead of being clamped.
    QTest::newRow("default 50 percent") << QByteArray() << 200;
    QTest::newRow("30 percent") << QByteArray("[Default]\nSplit=30\n") << 120;
    // Zero is a valid split but would hide the money, so the area keeps a minimum of 50 pixels.
    QTest::newRow("0 gives the minimum") << QByteArray("[Default]\nSplit=0\n") << 50;
    QTest::newRow("the whole window") << QByteArray("[Default]\nSplit=100\n") << 400;
    QTest::newRow("negative reads as unparsable") << QByteArray("[Default]\nSplit=-20\n") << 200;
    QTest::newRow("beyond the window reads as unparsable") << QByteArray("[Default]\nSplit=100000\n") << 200;
    // Scaling this value to pixels would overflow an int, so it has to be turned down before the
    // calculation.
    QTest::newRow("the largest integer reads as unparsable")
        << QByteArray("[Default]\nSplit=2147483647\n") << 200;
    QTest::newRow("hexadecimal") << QByteArray("[Default]\nSplit=0x1F\n") << 124;
}

void StartUpTest::shouldSizeMoneyAreaFromStoredSplit()
{
    QFETCH(QByteArray, file);
    QFETCH(int, height);
    Window w(file, true);
    // Offscreen there is no frame: the outer height is the client height, 410.
    QCOMPARE(parts(w.form).Sizer->height(), height);
    // And it paints.
    QVERIFY(!w.form->grab().isNull());
}

void StartUpTest::shouldStartFromDefaultsAndSayWhenTheFileCannotBeRead()
{
    // A FIFO where the settings file belongs: no hang, one message, the defaults, nothing written.
    QTemporaryDir dir;
    // The directory is declared before the form and so outlives it; its removal takes the FIFO
    // along.
    const QString path = dir.filePath(QStringLiteral("tarvo.ini"));
    // An ordinary blocking open of a FIFO for reading waits until a writer appears, which is how a
    // start could hang here.
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    WriteLog log;
    // Builds the form directly on the path, because the FIFO has to be there before the start
    // looks for its settings.
    TForm1 form(path);
    QCOMPARE(takeMessages(), QStringList{QStringLiteral("%1 kann nicht gelesen werden").arg(path)});
    QCOMPARE(parts(form).pCost->Caption(), QStringLiteral("25,00 €"));
    QCOMPARE(parts(form).pTime->Caption(), QStringLiteral("01:00:00"));
    QVERIFY(parts(form).cbCountDown->isChecked());
    // Unlike a failed write, an unreadable file does not stop the sequence, so the status text
    // reaches the waiting state.
    QCOMPARE(parts(form).SysBar->SimpleText(), QStringLiteral("Steuerung: Rechtsklick | Hilfe: Logo oben | WARTE"));
    // Existing without being a regular file shows that the start did not replace the FIFO with a
    // new settings file.
    QVERIFY(QFileInfo(path).isFile() == false && QFileInfo::exists(path));
    // A later action that writes is refused and reported; the FIFO stays.
    QVERIFY(!form.guarded([&] { form.Stop1Click(nullptr); }));
    QCOMPARE(takeMessages(), QStringList{QStringLiteral("In %1 kann nicht geschrieben werden").arg(path)});
    QVERIFY(!QFileInfo(path).isFile() && QFileInfo::exists(path));
}

// Creates the application object before the slots run, which the forms and palettes used here
// need.
QTEST_MAIN(StartUpTest)
#include "tst_startup.moc"
