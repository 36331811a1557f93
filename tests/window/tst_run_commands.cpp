// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"
#include "WindowParts.h"
#include "resources/Texts.h"
#include "statusbar/SMBar.h"
#include "ui/SplitterBar.h"
#include "ui/TrayIcon.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>

using namespace WindowFixture;
using Currency::Raw;
// Drives the main window through its run commands and checks the meter, the status text, the tray
// icon and the bytes of the settings file afterwards. A test builds a fixture Window from file
// contents, fires a click handler, menu action, key or mouse event, and reads the result back
// through parts(), money(), time() and file(). The meter either runs or waits: waiting saves the
// run, and starting from waiting loads it again, so file and meter belong together in these
// checks. The declaration here lets a MeterCommand travel through the data table of the last test.
Q_DECLARE_METATYPE(MeterCommand)

namespace {
// The running text ends in a blank where the waiting text goes on with a bar and WARTE.
// Comparisons are exact, so trimming that blank breaks the checks for a running meter.
const QString Running = QStringLiteral("Steuerung: Rechtsklick | Hilfe: Logo oben ");
const QString Waiting = QStringLiteral("Steuerung: Rechtsklick | Hilfe: Logo oben | WARTE");
} // namespace

// Qt Test calls the private slots in declaration order, initTestCase first. A slot ending in _data
// fills the table for the slot of the same name, which then runs once per row.
class RunCommandsTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // The default locale is process-wide and has to be set before a window is built: the typed
    // "40,5", the shown "12,50 €" and the stored "Remain=12,5" rely on the decimal comma.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void shouldOfferCommandsInTheirOrder();
    void startShouldReloadOnlyWhenWaiting();
    void startShouldHideConfigurationAndTakePendingEntry();
    void waitShouldSaveAndShowOnlyTheMoney();
    void waitShouldNotChargeThePartOfASecond();
    void restartShouldKeepTheClocksState_data();
    void restartShouldKeepTheClocksState();
    void quitShouldSaveAndEndTheEventLoop();
    void clickOnReadoutShouldToggleOnlyWithItsBox();
    void doubleClickOnReadoutShouldToggleOnce();
    void closeShouldEndEvenWhenTheRunCannotBeSaved();
    void shortcutsShouldWorkFromAFocusedNumberEdit_data();
    void shortcutsShouldWorkFromAFocusedNumberEdit();
    void rightClickShouldOpenTheMenu();
    void trayIconShouldAnimateWhileShownAndRunning();
    void meterShouldCountInRealTime();
    void aCommandFromOutsideShouldRunAsItsMenuItem_data();
    void aCommandFromOutsideShouldRunAsItsMenuItem();
};

void RunCommandsTest::shouldOfferCommandsInTheirOrder()
{
    Window w;
    QStringList items;
    // Flattens the menu to one string per entry, text and shortcut joined by a bar, so one
    // comparison covers order, wording and keys. An entry without a shortcut ends in the bar.
    for (QAction *a : parts(w.form).Menu->actions())
        items << (a->isSeparator() ? QStringLiteral("-")
                                   : a->text() + QLatin1Char('|') + a->shortcut().toString());
    QCOMPARE(items,
             (QStringList{QStringLiteral("&Start|Ctrl+A"), QStringLiteral("&Warten|Ctrl+W"),
                          QStringLiteral("-"), QStringLiteral("&Konfiguration|Ctrl+K"),
                          QStringLiteral("&Neustart|Ctrl+N"), QStringLiteral("&Verlauf|Ctrl+H"),
                          QStringLiteral("&Termin öffnen…|Ctrl+O"), QStringLiteral("Ka&lender…|"), QStringLiteral("-"),
                          QStringLiteral("&Vollbild|F11"), QStringLiteral("&Immer im Vordergrund|"),
                          QStringLiteral("&Zweite Anzeige|F12"), QStringLiteral("&Live-Ansicht teilen…|"),
                          QStringLiteral("S&prache|"), QStringLiteral("&Einstellungen…|"), QStringLiteral("-"),
                          QStringLiteral("Beenden|Ctrl+Q")}));
    // The tray menu has its own entries: Beenden carries Ctrl+Q in the window's menu but no
    // shortcut here.
    QStringList tray;
    for (QAction *a : parts(w.form).pmTray->actions())
        tray << (a->isSeparator() ? QStringLiteral("-")
                                  : a->text() + QLatin1Char('|') + a->shortcut().toString());
    QCOMPARE(tray, (QStringList{QStringLiteral("Beenden|"), QStringLiteral("-"), QStringLiteral("Start|"),
                                QStringLiteral("Stop|"), QStringLiteral("-"), QStringLiteral("Verlauf|")}));
    QCOMPARE(parts(w.form).SysBar->SimpleText(), Waiting);
}

void RunCommandsTest::startShouldReloadOnlyWhenWaiting()
{
    // The file changes behind the window's back, from 10 to 20, so the amount after the start
    // tells whether it was read again. Amounts are in ten-thousandths, hence 200000 for 20.
    Window w("[Default]\nRemain=10\n");
    writeFile(w.path, "[Default]\nRemain=20\n");
    w.form->Start1Click(nullptr);
    QCOMPARE(w.form->Meter.state().amount, Raw(200000)); // reloaded: the meter was waiting
    QVERIFY(w.form->running());
    QVERIFY(parts(w.form).Tray->Animate());
    QCOMPARE(parts(w.form).SysBar->SimpleText(), Running);

    // Lets part of the first second pass, so that a timer started afresh would show more remaining
    // time than the value taken here.
    QTest::qWait(300);
    const int remaining = w.form->timer.remainingTime();
    writeFile(w.path, "[Default]\nRemain=30\n");
    // 12345 matches neither the 20 loaded before nor the 30 now in the file, so it survives only
    // if the second start leaves the meter alone.
    w.form->Meter.setAmount(12345);
    w.form->Start1Click(nullptr);
    QCOMPARE(w.form->Meter.state().amount, Raw(12345)); // running: no reload
    QVERIFY2(w.form->timer.remainingTime() <= remaining, "a second start must not shift the next tick");
    QCOMPARE(parts(w.form).SysBar->SimpleText(), Running);
}

void RunCommandsTest::startShouldHideConfigurationAndTakePendingEntry()
{
    // The second argument shows the window, which the keyboard focus below needs.
    Window w(QByteArray(), true);
    parts(w.form).Konfiguration1->trigger();
    QVERIFY(parts(w.form).Settings->isVisible());
    w.form->activateWindow();
    parts(w.form).edBudget->setFocus();
    // Focus arrives through the event loop, so it is polled for. Typing before the edit has it
    // would leave no pending entry for the start to take.
    QTRY_VERIFY(parts(w.form).edBudget->hasFocus());
    QSignalSpy exits(parts(w.form).edBudget, &TNxNumberEdit::Exit);
    parts(w.form).edBudget->selectAll();
    QTest::keyClicks(parts(w.form).edBudget, QStringLiteral("40,5"));
    // The entry is still uncommitted here. Start hides the configuration and the edit has to give
    // up its text on the way: Exit once, 40.5 as the value, and the text reformatted from "40,5"
    // to "40,50€".
    parts(w.form).Start1->trigger();
    QVERIFY(parts(w.form).Settings->isHidden());
    QCOMPARE(exits.size(), 1);
    QCOMPARE(parts(w.form).edBudget->Value(), 40.5);
    QCOMPARE(parts(w.form).edBudget->text(), QStringLiteral("40,50€"));
    parts(w.form).Stop1->trigger();
    QVERIFY(parts(w.form).Settings->isHidden());
}

void RunCommandsTest::waitShouldSaveAndShowOnlyTheMoney()
{
    Window w("[Default]\nHourlyRate=25\n");
    w.form->Start1Click(nullptr);
    // Sets the amount by hand instead of waiting for ticks: 125000 is 12,50, which at 25 an hour
    // lasts half an hour.
    w.form->Meter.setAmount(125000);
    w.form->Stop1Click(nullptr);
    QVERIFY(!w.form->running());
    QVERIFY(!parts(w.form).Tray->Animate());
    QCOMPARE(w.money(), QStringLiteral("12,50 €"));
    QCOMPARE(w.time(), QStringLiteral("00:30:00"));
    // Compares the whole file, so order counts: the stored line stays first, the keys written at
    // the start follow, and waiting appends the amount and its alarm flag. The amount is stored
    // without trailing zeros, 12,5 against the 12,50 on display.
    QCOMPARE(w.file(), "[Default]\nHourlyRate=25\n" + startKeys + "Remain=12,5\nBAlarm=0\n");
    QCOMPARE(parts(w.form).SysBar->SimpleText(), Waiting);
    // Waiting again saves again.
    w.form->Meter.setAmount(10000);
    // The meter already waits at this point, so this handler must save without first checking for
    // a running meter. The new value replaces the old line instead of adding a second one.
    w.form->Stop1Click(nullptr);
    QCOMPARE(w.file(), "[Default]\nHourlyRate=25\n" + startKeys + "Remain=1\nBAlarm=0\n");
}

void RunCommandsTest::waitShouldNotChargeThePartOfASecond()
{
    Window w("[Default]\nHourlyRate=25\n");
    w.form->Start1Click(nullptr);
    // Stops about 300 ms into the first second, before a tick is due, so the full default budget
    // of 250000 must remain.
    QTest::qWait(300);
    w.form->Stop1Click(nullptr);
    QCOMPARE(w.form->Meter.state().amount, Raw(250000));
    w.form->Start1Click(nullptr);
    // A new start begins a whole second. Carrying on with the interrupted one would leave about
    // 700 ms, well below the 900 asked for.
    QVERIFY(w.form->timer.remainingTime() > 900);
    w.form->Stop1Click(nullptr);
}

void RunCommandsTest::restartShouldKeepTheClocksState_data()
{
    QTest::addColumn<bool>("running");
    QTest::newRow("running") << true;
    QTest::newRow("waiting") << false;
}

void RunCommandsTest::restartShouldKeepTheClocksState()
{
    QFETCH(bool, running);
    // Starts from an overrun with 0,0069 on the meter, so the restart has something to clear: the
    // amount, the alarm state and the header. With Budget=25 at 25 an hour, the fresh run is
    // exactly one hour.
    Window w("[Default]\nHourlyRate=25\nBudget=25\nRemain=0,0069\nBAlarm=1\n");
    QCOMPARE(parts(w.form).pCostHeader->Caption(), Texts::headerBudgetExceeded);
    if (running)
        w.form->Start1Click(nullptr);
    // Taken before the restart, because the expected text depends on the row and must come through
    // unchanged.
    const QString status = parts(w.form).SysBar->SimpleText();
    parts(w.form).Neustart1->trigger();
    QCOMPARE(w.form->running(), running);
    QCOMPARE(parts(w.form).Tray->Animate(), running);
    QCOMPARE(parts(w.form).SysBar->SimpleText(), status);
    QCOMPARE(w.money(), QStringLiteral("25,00 €"));
    QCOMPARE(w.time(), QStringLiteral("01:00:00"));
    QCOMPARE(parts(w.form).pCostHeader->Caption(), Texts::headerRemainingBudget);
    QCOMPARE(w.form->Meter.state().alarmState, 0);
    // Remain and BAlarm are rewritten where they stood, ahead of the keys the start had appended.
    // The restart therefore saves at once, also when the meter keeps running.
    QCOMPARE(w.file(), "[Default]\nHourlyRate=25\nBudget=25\nRemain=25\nBAlarm=0\n" + startKeys);
    if (running) {
        // Calls the tick handler directly, without waiting a second. 25 an hour is 250000 / 3600,
        // about 69 ten-thousandths a second, so 250000 becomes 249931.
        w.form->timerTimer(nullptr);
        QCOMPARE(w.form->Meter.state().amount, Raw(249931));
    }
}

void RunCommandsTest::quitShouldSaveAndEndTheEventLoop()
{
    Window w("[Default]\n", true);
    w.form->Start1Click(nullptr);
    w.form->Meter.setAmount(5000);
    // Quitting has an effect only inside a running event loop, so the menu item is triggered from
    // a timer that fires once exec() has begun.
    QTimer::singleShot(0, w.form.get(), [&] { parts(w.form).Beenden1->trigger(); });
    // Ends the loop with code 1 if quitting does not, which turns a hang into a failed comparison
    // with 0.
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); }); // the loop must end before this
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(w.file(), "[Default]\n" + startKeys + "Remain=0,5\nBAlarm=0\n");
}

void RunCommandsTest::clickOnReadoutShouldToggleOnlyWithItsBox()
{
    Window w("[Default]\n", true);
    // With the box unchecked the click must neither start the meter nor write: the file still
    // holds just what the start added.
    QTest::mouseClick(parts(w.form).pCost, Qt::LeftButton);
    QVERIFY(!w.form->running());
    QCOMPARE(w.file(), "[Default]\n" + startKeys);
    parts(w.form).cbClickstart->setChecked(true);
    QTest::mouseClick(parts(w.form).pCost, Qt::LeftButton);
    QVERIFY(w.form->running());
    QCOMPARE(parts(w.form).SysBar->SimpleText(), Running);
    // Either readout toggles, so a run begun on the money can be ended on the time. Ending it
    // saves, and as no second has passed the stored amount is the full 25.
    QTest::mouseClick(parts(w.form).pTime, Qt::LeftButton);
    QVERIFY(!w.form->running());
    QCOMPARE(parts(w.form).SysBar->SimpleText(), Waiting);
    QCOMPARE(w.value(QStringLiteral("Remain")), QStringLiteral("25"));
    // A right button is no click.
    QTest::mouseClick(parts(w.form).pTime, Qt::RightButton);
    QVERIFY(!w.form->running());
    // Closes the menu in case the right button brought it up, so no popup stays open at the end of
    // the test.
    parts(w.form).Menu->hide();
}

void RunCommandsTest::doubleClickOnReadoutShouldToggleOnce()
{
    Window w("[Default]\nClickstart=1\n", true);
    // As the system delivers a double click: press, release, double-click press, release.
    auto doubleClick = [](QWidget *panel) {
        const QPointF at(20, 20);
        const QPointF global = panel->mapToGlobal(at);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                  QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            // Qt leaves the button that caused a release out of the held buttons, so a release
            // reports none and the two presses report the left one.
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(panel, &event);
        }
    };
    doubleClick(parts(w.form).pCost);
    QVERIFY(w.form->running());
    doubleClick(parts(w.form).pTime);
    QVERIFY(!w.form->running());
}

void RunCommandsTest::closeShouldEndEvenWhenTheRunCannotBeSaved()
{
    Window w("[Default]\n", true);
    w.form->Start1Click(nullptr);
    // Makes the write of Remain fail from here on. It is set up after the start, so the failure
    // meets the save on closing.
    WriteLog log(QStringLiteral("Remain"));
    QStringList shown;
    // The report waits for its OK; a person reads it and presses OK.
    QTimer::singleShot(100, w.form.get(), [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown << box->text();
            box->accept();
        }
    });
    // The failed save must not veto the close: close() returns true and the window is gone once
    // the report is confirmed.
    QVERIFY(w.form->close());
    QCOMPARE(shown, QStringList{QStringLiteral("In tarvo.ini kann nicht geschrieben werden")});
    QVERIFY(!w.form->isVisible());
}

void RunCommandsTest::shortcutsShouldWorkFromAFocusedNumberEdit_data()
{
    // Holds object names, not pointers, because the edits belong to a window that is built later
    // for the row.
    QTest::addColumn<QString>("edit");
    QTest::newRow("rate") << QStringLiteral("edStunde");
    QTest::newRow("budget") << QStringLiteral("edBudget");
}

void RunCommandsTest::shortcutsShouldWorkFromAFocusedNumberEdit()
{
    QFETCH(QString, edit);
    Window w("[Default]\n", true);
    QTest::keyClick(w.form.get(), Qt::Key_K, Qt::ControlModifier);
    QVERIFY(parts(w.form).Settings->isVisible());
    auto *field = stripControl<TNxNumberEdit>(*w.form, edit);
    QVERIFY(field);
    w.form->activateWindow();
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    // A line edit would take Ctrl+A as "select all". The meter must start instead, and the empty
    // selection shows that the field did not act on the key as well.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QVERIFY2(w.form->running(), "Ctrl+A starts the meter");
    QVERIFY(field->selectedText().isEmpty());
    QVERIFY(parts(w.form).Settings->isHidden());

    // Start has hidden the configuration, so it is opened again before the field can take the
    // focus.
    QTest::keyClick(w.form.get(), Qt::Key_K, Qt::ControlModifier);
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClick(field, Qt::Key_W, Qt::ControlModifier);
    QVERIFY(!w.form->running());
    QCOMPARE(parts(w.form).SysBar->SimpleText(), Waiting);
    // An amount of 1 makes the restart visible: Ctrl+N has to bring back the default budget of
    // 250000.
    w.form->Meter.setAmount(1);
    QTest::keyClick(field, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(w.form->Meter.state().amount, Raw(250000));
    // Ctrl+K toggles. Ending up hidden means the configuration was still open, so neither Ctrl+W
    // nor Ctrl+N closed it.
    QTest::keyClick(field, Qt::Key_K, Qt::ControlModifier);
    QVERIFY(parts(w.form).Settings->isHidden());
    // Plain typing still reaches the field.
    QTest::keyClick(w.form.get(), Qt::Key_K, Qt::ControlModifier);
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    // The selection makes the typed digits replace the old text. It reads "30" without the
    // currency sign because the entry is not committed yet.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("30"));
    QCOMPARE(field->text(), QStringLiteral("30"));
}

void RunCommandsTest::rightClickShouldOpenTheMenu()
{
    Window w("[Default]\n", true);
    // The explicit list type lets controls of different classes share one loop. Headers, readouts,
    // splitter and status bar must lead to the same menu.
    for (QWidget *target : std::initializer_list<QWidget *>{parts(w.form).pCost, parts(w.form).pTimeHeader,
                                                            parts(w.form).Splitter, parts(w.form).SysBar}) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), target->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(target, &event);
        QTRY_VERIFY2(parts(w.form).Menu->isVisible(), qPrintable(target->objectName()));
        parts(w.form).Menu->hide();
    }
    // A number edit keeps its own edit menu.
    parts(w.form).Konfiguration1->trigger();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                            parts(w.form).edStunde->mapToGlobal(QPoint(2, 2)));
    // Set before the event is sent, so that an edit menu running its own loop would still be
    // closed and the test go on.
    QTimer::singleShot(200, [] {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
    QApplication::sendEvent(parts(w.form).edStunde, &event);
    QVERIFY(!parts(w.form).Menu->isVisible());
}

void RunCommandsTest::trayIconShouldAnimateWhileShownAndRunning()
{
    Window w("[Default]\n");
    TTrayIcon *tray = parts(w.form).Tray;
    w.form->Start1Click(nullptr);
    QTest::qWait(600);
    // A running meter arms the animation, but the image must stay at 0 while the icon is hidden.
    QCOMPARE(tray->imageIndex(), 0); // armed, but the icon is not shown
    tray->setVisible(true);
    // Polls for 1, 0 and 1 again, which shows the images alternating and leaves the icon on image
    // 1 for the checks after the stop.
    QTRY_COMPARE_WITH_TIMEOUT(tray->imageIndex(), 1, 1500);
    QTRY_COMPARE_WITH_TIMEOUT(tray->imageIndex(), 0, 1500);
    QTRY_COMPARE_WITH_TIMEOUT(tray->imageIndex(), 1, 1500);
    w.form->Stop1Click(nullptr);
    QTest::qWait(1100);
    QCOMPARE(tray->imageIndex(), 1); // frozen on the image it showed
    tray->setVisible(false);
    w.form->Start1Click(nullptr);
    QTest::qWait(600);
    // Starting again with the icon hidden neither moves the image nor resets it to 0.
    QCOMPARE(tray->imageIndex(), 1);
    w.form->Stop1Click(nullptr);
}

void RunCommandsTest::meterShouldCountInRealTime()
{
    // 3600 an hour is one euro a second, so the budget of 25 reads 24 and then 23 after two ticks,
    // with 23 seconds left. The 1500 ms limit gives a one-second tick half a second of slack.
    Window w("[Default]\nHourlyRate=3600\n", true); // shown: a hidden window's readouts rest
    parts(w.form).Start1->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(w.money(), QStringLiteral("24,00 €"), 1500);
    QTRY_COMPARE_WITH_TIMEOUT(w.money(), QStringLiteral("23,00 €"), 1500);
    QCOMPARE(w.time(), QStringLiteral("00:00:23"));
    parts(w.form).Stop1->trigger();
}


void RunCommandsTest::aCommandFromOutsideShouldRunAsItsMenuItem_data()
{
    QTest::addColumn<MeterCommand>("command");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("startedFirst");
    // The item column is an object name that findChild() looks up, so it must match the menu
    // action exactly. The flag says whether the meter runs before the command arrives.
    QTest::newRow("start") << MeterCommand::Start << "Start1" << false;
    QTest::newRow("start while running") << MeterCommand::Start << "Start1" << true;
    QTest::newRow("pause") << MeterCommand::Pause << "Stop1" << true;
    QTest::newRow("restart") << MeterCommand::Restart << "Neustart1" << true;
    QTest::newRow("restart while waiting") << MeterCommand::Restart << "Neustart1" << false;
}

void RunCommandsTest::aCommandFromOutsideShouldRunAsItsMenuItem()
{
    QFETCH(MeterCommand, command);
    QFETCH(QString, item);
    QFETCH(bool, startedFirst);
    struct Outcome
    {
        QStringList keys;
        bool running = false;
        Raw amount = 0;
    };
    // Plays one way of giving the command in a fresh window with the same file, so the menu and
    // the outside call begin from equal states and cannot affect each other.
    const auto outcome = [&](const std::function<void(TForm1 &)> &run) {
        Window w("[Default]\nHourlyRate=60\nCountDown=0\n", true);
        if (startedFirst)
            w.form->Start1Click(nullptr);
        // Created after the window and the optional start, so it records what the command writes
        // and not what led up to it.
        WriteLog log;
        run(*w.form);
        Outcome o;
        // Keeps the part before the equals sign, "Remain" from "Remain=25" for example. Keys and
        // their order are compared; the meter's amount is compared on its own.
        for (const QString &write : log.take())
            o.keys << write.section(QLatin1Char('='), 0, 0);
        o.running = w.form->running();
        o.amount = w.form->Meter.state().amount;
        return o;
    };
    const Outcome menu = outcome([&](TForm1 &form) { form.findChild<QAction *>(item)->trigger(); });
    bool ranThrough = false;
    // runCommand() must also report that it ran through, which a menu action cannot tell.
    const Outcome outside = outcome([&](TForm1 &form) { ranThrough = form.runCommand(command); });
    QVERIFY(ranThrough);
    QCOMPARE(outside.keys, menu.keys);
    QCOMPARE(outside.running, menu.running);
    QCOMPARE(outside.amount, menu.amount);
}

// Supplies main() with the application object that widgets need. The moc include below is required
// because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(RunCommandsTest)
#include "tst_run_commands.moc"
