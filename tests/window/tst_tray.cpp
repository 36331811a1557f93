// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowParts.h"
#include "WindowFixture.h"
#include "resources/Pictures.h"
#include "ui/TrayIcon.h"

#include <QCheckBox>
#include <QMenu>
#include <QSystemTrayIcon>

using namespace WindowFixture;

// The notification icon's animation on the real icon object, event by event; and what minimise
// and close do where there is no notification area (offscreen has none).
class TrayTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void animationShouldFollowItsRules_data();
    void animationShouldFollowItsRules();
    void theImagesShouldChangeWithTheMetersSecond();
    void iconMadeOnFirstUseShouldCarryWhatWasSetBefore();
    void closeWithTheBoxShouldReportAMissingNotificationArea();
    void minimiseShouldMinimiseWithoutANotificationArea();
};

void TrayTest::animationShouldFollowItsRules_data()
{
    // Events: on/off switch the animation, show/hide the icon, step is the meter's second (the
    // beat). After each: the image shown, and whether it is changing.
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("after"); // per event: image digit, "+" animating or "." still
    auto row = [](const char *name, const char *events, const char *after) {
        QTest::newRow(name) << QString::fromLatin1(events).split(QLatin1Char(' '))
                            << QString::fromLatin1(after);
    };
    row("still image is the program icon at first", "show hide", "0. 0.");
    row("switched on while hidden it is armed; showing starts it", "on show step step", "0. 0+ 1+ 0+");
    row("switched off it freezes on the image shown", "show on step off", "0. 0+ 1+ 1.");
    row("the frozen image is the still image from then on", "show on step off hide show",
        "0. 0+ 1+ 1. 1. 1.");
    row("hiding stops it, showing again goes on from there", "on show step hide show step",
        "0. 0+ 1+ 1. 1+ 0+");
    row("on again animates at once from the frozen image", "show on step off on step", "0. 0+ 1+ 1. 1+ 0+");
}

void TrayTest::animationShouldFollowItsRules()
{
    QFETCH(QStringList, events);
    QFETCH(QString, after);
    const QStringList expected = after.split(QLatin1Char(' '));
    QCOMPARE(expected.size(), events.size());
    const QImage images[2] = {Pictures::programIcon().pixmap(16).toImage(),
                              Pictures::pencilIcon().pixmap(16).toImage()};
    TTrayIcon tray(Pictures::programIcon(), Pictures::pencilIcon(), Pictures::alarmIcon());
    for (qsizetype i = 0; i < events.size(); ++i) {
        const QString &e = events[i];
        if (e == QStringLiteral("on") || e == QStringLiteral("off"))
            tray.setAnimate(e == QStringLiteral("on"));
        else if (e == QStringLiteral("show") || e == QStringLiteral("hide"))
            tray.setVisible(e == QStringLiteral("show"));
        else
            tray.beat();
        const QString state = QString::number(tray.imageIndex()) + (tray.animating() ? u'+' : u'.');
        QVERIFY2(state == expected[i], qPrintable(QStringLiteral("after %1 (event %2): %3, expected %4")
                                                      .arg(e)
                                                      .arg(i + 1)
                                                      .arg(state, expected[i])));
        QCOMPARE(tray.icon()->icon().pixmap(16).toImage(), images[tray.imageIndex()]);
    }
}

void TrayTest::theImagesShouldChangeWithTheMetersSecond()
{
    TTrayIcon tray(Pictures::programIcon(), Pictures::pencilIcon(), Pictures::alarmIcon());
    tray.setVisible(true);
    tray.setAnimate(true);
    tray.beat();
    QCOMPARE(tray.imageIndex(), 1);
    // Half a second on, the other image; then none until the next second: no clock of its own.
    QTRY_COMPARE_WITH_TIMEOUT(tray.imageIndex(), 0, 1000);
    QTest::qWait(700);
    QCOMPARE(tray.imageIndex(), 0);
    tray.beat();
    QCOMPARE(tray.imageIndex(), 1);
    // Switched off between the two, the half-second change does not come.
    tray.setAnimate(false);
    QTest::qWait(700);
    QCOMPARE(tray.imageIndex(), 1);
    // An alarm's picture stays through the seconds.
    tray.setAnimate(true);
    tray.setAlarm(true);
    tray.beat();
    QCOMPARE(tray.imageIndex(), 1);
    QVERIFY(!tray.animating());
}

void TrayTest::iconMadeOnFirstUseShouldCarryWhatWasSetBefore()
{
    // The window's icon: its tooltip and menu were set at the start, long before it is shown.
    Window w("", true);
    QCOMPARE(parts(w.form).Tray->icon()->toolTip(), QStringLiteral("Tarvo"));
    QCOMPARE(parts(w.form).Tray->icon()->contextMenu(), parts(w.form).pmTray);
    // An image stepped to before the icon exists is the one it shows.
    TTrayIcon tray(Pictures::programIcon(), Pictures::pencilIcon(), Pictures::alarmIcon());
    QMenu menu;
    tray.setPopupMenu(&menu);
    tray.setToolTip(QStringLiteral("Tarvo"));
    tray.nextImage();
    tray.setVisible(true);
    QCOMPARE(tray.icon()->icon().pixmap(16).toImage(), Pictures::pencilIcon().pixmap(16).toImage());
    QCOMPARE(tray.icon()->contextMenu(), &menu);
    QCOMPARE(tray.icon()->toolTip(), QStringLiteral("Tarvo"));
}

void TrayTest::closeWithTheBoxShouldReportAMissingNotificationArea()
{
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    Window w("[Default]\nTrayClose=1\n", true);
    QVERIFY(!w.form->close());
    QCOMPARE(takeMessages(),
             QStringList{QStringLiteral("Shell-Benachrichtigungssymbol kann nicht erstellt werden")});
    QVERIFY(w.form->isVisible());
    QVERIFY(!parts(w.form).Tray->Visible());
    // Without the box, closing ends the program and keeps the run.
    parts(w.form).cbCloser->setChecked(false);
    QVERIFY(w.form->close());
    QCOMPARE(w.value(QStringLiteral("Remain")), QStringLiteral("25"));
}

void TrayTest::minimiseShouldMinimiseWithoutANotificationArea()
{
    Window w("[Default]\n", true);
    w.form->showMinimized();
    QTest::qWait(50);
    QVERIFY(w.form->isMinimized());
    QVERIFY(!parts(w.form).Tray->Visible());
    QVERIFY(takeMessages().isEmpty());
}

QTEST_MAIN(TrayTest)
#include "tst_tray.moc"
