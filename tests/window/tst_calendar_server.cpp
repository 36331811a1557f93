// SPDX-License-Identifier: GPL-3.0-or-later
// The CalDAV calendar in a real window against a Radicale of the test's own: "Kalender…" finds the
// calendar and stores it without the password; a meeting is armed at its start on the test's
// clock, taken as a file's meeting is, and started or asked about as chosen; one begun minutes ago
// asks whether to count from its start, and its stretch begins there in the history; a running
// meter is not changed unasked.
#include "RadicaleFixture.h"
#include "WindowFixture.h"
#include "WindowParts.h"
#include "caldav/CalendarServer.h"
#include "ui/CalendarServerDialog.h"
#include "ui/CalendarServerView.h"
#include "ui/CalendarOpening.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimeZone>

using namespace WindowFixture;

namespace {

QDateTime minute(const QDateTime &t)
{
    return QDateTime::fromSecsSinceEpoch(t.toSecsSinceEpoch() / 60 * 60, Qt::UTC);
}

QMessageBox *question()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible() &&
                                                         box->objectName() == QLatin1String("calendarQuestion"))
            return box;
    return nullptr;
}

// A window whose calendar is anna's on the Radicale, set up through "Kalender…" as a person does:
// the server's address, user and password, "Kalender suchen", the calendar found, and `arm`.
struct CalendarWindow : Window
{
    RadicaleServer radicale;
    QDateTime now;
    QDateTime start;

    explicit CalendarWindow(int arm, const QByteArray &rule = QByteArray())
        : Window("[Default]\nHourlyRate=60\nBudget=500\nCountDown=1\n", true)
    {
        QVERIFY2(radicale.error.isEmpty(), qPrintable(radicale.error));
        start = minute(QDateTime::currentDateTimeUtc()).addSecs(20 * 60);
        QVERIFY(radicale.put(QStringLiteral("planung"),
                             RadicaleServer::event(QStringLiteral("planung"), QStringLiteral("Planung"), start, 60, 5, rule)));
        CalendarServerView *view = form->calendarServerView();
        view->clock = [this] { return now; };
        now = start.addSecs(-60);
        view->askDialog = [this, arm](CalendarServerDialog &d) {
            d.findChild<QLineEdit *>(QStringLiteral("edCalendarServer"))->setText(radicale.base() + QStringLiteral("/"));
            d.findChild<QLineEdit *>(QStringLiteral("edCalendarUser"))->setText(QStringLiteral("anna"));
            d.findChild<QLineEdit *>(QStringLiteral("edCalendarPassword"))->setText(QStringLiteral("anna-pw"));
            d.findChild<QComboBox *>(QStringLiteral("cbCalendarArm"))->setCurrentIndex(arm);
            d.findChild<QPushButton *>(QStringLiteral("btCalendarFind"))->click();
            auto *calendars = d.findChild<QComboBox *>(QStringLiteral("cbCalendar"));
            return QTest::qWaitFor([calendars] { return calendars->count() == 1; }, 10000) &&
                   calendars->currentText() == QLatin1String("Arbeit");
        };
        form->Kalender1Click(nullptr);
        QVERIFY(view->server());
        QSignalSpy fetched(view->server(), &CalendarServer::fetched);
        QVERIFY(fetched.wait(10000));
    }
    // The calendar looked at at the test's clock, and what it did done.
    void lookAt(const QDateTime &t)
    {
        now = t;
        QSignalSpy looked(form->calendarServerView(), &CalendarServerView::looked);
        form->calendarServerView()->look();
        QVERIFY(looked.wait(10000));
    }
};

} // namespace

class TestCalendarServer : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    // The program's money as a German desktop shows it.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void shouldStoreTheCalendarFoundWithoutThePassword()
    {
        CalendarWindow w(1);
        QCOMPARE(w.value(QStringLiteral("CalendarServer")), w.radicale.calendar());
        QCOMPARE(w.value(QStringLiteral("CalendarUser")), QStringLiteral("anna"));
        QCOMPARE(w.value(QStringLiteral("CalendarArm")), QStringLiteral("1"));
        QVERIFY(!w.file().contains("anna-pw"));
    }

    void shouldStartTheMeetingAtItsStartWhenSoChosen()
    {
        CalendarWindow w(1);
        w.lookAt(w.start.addSecs(-30));
        QVERIFY(!w.form->Meter.running());
        QCOMPARE(w.form->Meter.meeting(), QString());
        w.lookAt(w.start);
        QTRY_VERIFY(w.form->Meter.running());
        QCOMPARE(w.form->Meter.meeting(), QStringLiteral("Planung"));
        QCOMPARE(w.value(QStringLiteral("Attendees")), QStringLiteral("6"));
        // An hour of six people at 60 an hour.
        QCOMPARE(w.value(QStringLiteral("Budget")), QStringLiteral("360"));
        QVERIFY(!question());
        // Taken once: a look later in the meeting leaves it as it runs.
        w.form->Stop1Click(nullptr);
        w.lookAt(w.start.addSecs(120));
        QVERIFY(!w.form->Meter.running());
    }

    void shouldAskAtTheMeetingsStartWhenSoChosen()
    {
        CalendarWindow w(0);
        w.lookAt(w.start.addSecs(1));
        QTRY_VERIFY(question());
        QCOMPARE(question()->text(), QStringLiteral("Planung beginnt jetzt – 6 Personen. Starten?"));
        QCOMPARE(w.form->Meter.meeting(), QStringLiteral("Planung"));
        QVERIFY(!w.form->Meter.running());
        question()->button(QMessageBox::Yes)->click();
        QTRY_VERIFY(w.form->Meter.running());
    }

    void shouldCountALateStartFromTheMeetingsStart()
    {
        CalendarWindow w(1);
        w.lookAt(w.start.addSecs(7 * 60 + 5));
        QTRY_VERIFY(question());
        QCOMPARE(question()->text(), QStringLiteral("Die Besprechung läuft seit 7 Minuten: ab Beginn zählen?"));
        const QDateTime answered = QDateTime::currentDateTimeUtc();
        question()->button(QMessageBox::Yes)->click();
        QTRY_VERIFY(w.form->Meter.running());
        w.form->Stop1Click(nullptr);
        const QVector<RunRecord> rows = w.form->history().runs();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().note, QStringLiteral("Planung"));
        // One stretch from the meeting's start: the seven minutes and the few seconds after.
        QVERIFY2(rows.first().seconds >= 7 * 60 + 5, qPrintable(QString::number(rows.first().seconds)));
        QVERIFY(qAbs(rows.first().start.secsTo(answered.addSecs(-(7 * 60 + 5)))) <= 2);
    }

    // A weekly meeting says at its start, and for the tooltip, what it costs each time and a year.
    void shouldSayWhatARecurringMeetingCosts()
    {
        CalendarWindow w(0, "RRULE:FREQ=WEEKLY\r\n");
        w.lookAt(w.start.addSecs(1));
        QTRY_VERIFY(question());
        QCOMPARE(question()->text(), QStringLiteral("Planung beginnt jetzt – 6 Personen. Starten?\n\n"
                                                    "jede Woche: 360,00 € je Termin, 18.720,00 € im Jahr"));
        question()->button(QMessageBox::No)->click();
        const WindowParts &p = parts(*w.form);
        p.Tray->setVisible(true);
        w.form->timerTimer(nullptr);
        QVERIFY2(p.Tray->toolTip().endsWith(QStringLiteral("\nPlanung · 6 Personen\n"
                                                           "jede Woche: 360,00 € je Termin, 18.720,00 € im Jahr")),
                 qPrintable(p.Tray->toolTip().replace(QLatin1Char(0x0a), QLatin1Char(0x7c))));
        p.Tray->setVisible(false);
    }
    void shouldSayWhatARecurringMeetingOfAFileCosts()
    {
        Window w("[Default]\nHourlyRate=60\nBudget=500\nCountDown=1\n", true);
        const QDateTime start = minute(QDateTime::currentDateTimeUtc()).addSecs(-60);
        const QString path = w.dir.filePath(QStringLiteral("jour.ics"));
        writeFile(path, RadicaleServer::event(QStringLiteral("j"), QStringLiteral("Jour fixe"), start.addDays(-14), 30, 3,
                                              "RRULE:FREQ=WEEKLY;INTERVAL=2\r\n"));
        QSignalSpy repeats(w.form->calendarOpening(), &CalendarOpening::meetingRepeats);
        w.form->openCalendar(path);
        QVERIFY(repeats.wait(10000));
        const WindowParts &p = parts(*w.form);
        p.Tray->setVisible(true);
        w.form->timerTimer(nullptr);
        QVERIFY2(p.Tray->toolTip().endsWith(QStringLiteral("\nJour fixe · 4 Personen\n"
                                                           "alle 2 Wochen: 120,00 € je Termin, 3.120,00 € im Jahr")),
                 qPrintable(p.Tray->toolTip().replace(QLatin1Char(0x0a), QLatin1Char(0x7c))));
        // Another meeting's run names no rule of this one.
        w.form->Neustart1Click(nullptr);
        w.form->timerTimer(nullptr);
        QVERIFY2(!p.Tray->toolTip().contains(QStringLiteral("im Jahr")), qPrintable(p.Tray->toolTip().replace(QLatin1Char(0x0a), QLatin1Char(0x7c))));
        p.Tray->setVisible(false);
    }

    // Tab and Shift+Tab reach every control in order; Escape with the arm's list open closes the
    // list alone, and Escape with an address typed closes the dialog and stores nothing.
    void theKeyboardShouldWalkTheDialogAndEscapeCloseTheListFirst()
    {
        Window w("[Default]\nHourlyRate=60\n", true);
        CalendarServerView *view = w.form->calendarServerView();
        QStringList forth, back;
        bool listClosedAlone = false, closedByEscape = false;
        view->askDialog = [&](CalendarServerDialog &d) {
            d.show();
            d.activateWindow();
            auto *address = d.findChild<QLineEdit *>(QStringLiteral("edCalendarServer"));
            if (!QTest::qWaitFor([address] { return QApplication::focusWidget() == address; }, 5000))
                return false;
            auto *buttons = d.findChild<QDialogButtonBox *>();
            std::tie(forth, back) = walkByTab(9, [buttons] {
                QWidget *f = QApplication::focusWidget();
                return f == buttons->button(QDialogButtonBox::Ok)       ? QStringLiteral("OK")
                       : f == buttons->button(QDialogButtonBox::Cancel) ? QStringLiteral("Cancel")
                                                                        : f->objectName();
            });
            auto *arm = d.findChild<QComboBox *>(QStringLiteral("cbCalendarArm"));
            arm->setFocus();
            QTest::keyClick(arm, Qt::Key_Down, Qt::AltModifier);
            if (!QTest::qWaitFor([arm] { return arm->view()->isVisible(); }, 5000))
                return false;
            QTest::keyClick(arm->view(), Qt::Key_Escape);
            listClosedAlone = QTest::qWaitFor([arm] { return !arm->view()->isVisible(); }, 5000) && d.isVisible();
            address->setFocus();
            QTest::keyClicks(address, QStringLiteral("https://kalender.example/"));
            QTest::keyClick(address, Qt::Key_Escape);
            closedByEscape = QTest::qWaitFor([&d] { return !d.isVisible(); }, 5000);
            return d.result() == QDialog::Accepted;
        };
        w.form->Kalender1Click(nullptr);
        const QStringList order{QStringLiteral("edCalendarServer"), QStringLiteral("edCalendarUser"),
                                QStringLiteral("edCalendarPassword"), QStringLiteral("btCalendarFind"),
                                QStringLiteral("cbCalendar"),       QStringLiteral("cbCalendarArm"),
                                QStringLiteral("OK"),               QStringLiteral("Cancel"),
                                QStringLiteral("edCalendarServer")};
        QCOMPARE(forth, order);
        QCOMPARE(back, order);
        QVERIFY(listClosedAlone);
        QVERIFY(closedByEscape);
        QVERIFY(!w.file().contains("CalendarServer"));
    }

    void shouldNotChangeARunningMeterUnasked()
    {
        CalendarWindow w(1);
        w.form->Start1Click(nullptr);
        QVERIFY(w.form->Meter.running());
        w.lookAt(w.start);
        QTRY_VERIFY(question());
        QCOMPARE(w.form->Meter.meeting(), QString());
        question()->button(QMessageBox::No)->click();
        QTRY_VERIFY(!question());
        QVERIFY(w.form->Meter.running());
        QCOMPARE(w.form->Meter.meeting(), QString());
        QCOMPARE(w.value(QStringLiteral("Budget")), QStringLiteral("500"));
    }
};

QTEST_MAIN(TestCalendarServer)
#include "tst_calendar_server.moc"
