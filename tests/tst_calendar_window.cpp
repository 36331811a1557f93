// SPDX-License-Identifier: GPL-3.0-or-later
// Taking a meeting into a real window: budget mode with its cost, the strip shows its length and
// people, the status text and the notification area its name and people; a running meter is
// changed only when the user says yes, and then the stretch counted so far keeps its own note
// while the meeting's rows carry the meeting's; Neustart ends the meeting's name.
#include "WindowFixture.h"
#include "WindowParts.h"
#include "statusbar/SMBar.h"
#include "ui/TrayIcon.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDropEvent>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>

using namespace WindowFixture;

namespace {

QString stamp(const QDateTime &t)
{
    return t.toUTC().toString(QStringLiteral("yyyyMMddTHHmmssZ"));
}

// An event that began a minute ago: 45 minutes, the organizer and five more.
QString meetingFile(const QTemporaryDir &dir)
{
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-60);
    QString text =
        QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:m\r\nSUMMARY:Planung\r\n"
                       "DTSTART:%1\r\nDTEND:%2\r\nORGANIZER:mailto:a@x.org\r\n")
            .arg(stamp(start), stamp(start.addSecs(45 * 60)));
    for (int i = 0; i < 5; ++i)
        text += QStringLiteral("ATTENDEE:mailto:p%1@x.org\r\n").arg(i);
    text += QStringLiteral("END:VEVENT\r\nEND:VCALENDAR\r\n");
    const QString path = dir.filePath(QStringLiteral("planung.ics"));
    writeFile(path, text.toUtf8());
    return path;
}

// Answers the question that opens next with the given button.
void answerNext(QMessageBox::StandardButton button)
{
    QTimer::singleShot(0, [button] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                box->button(button)->click();
                return;
            }
        }
    });
}

} // namespace

class CalendarWindowTest : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    // A file dropped on the window is taken as the menu takes it.
    void aDroppedFileShouldBeTaken()
    {
        Window w("[Default]\nHourlyRate=600\nBudget=500\n", true);
        QTemporaryDir dir;
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(meetingFile(dir))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.form.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.form.get(), &drop);
        QTRY_COMPARE(w.value(QStringLiteral("Note")), QStringLiteral("Planung"));
        QVERIFY(!w.form->Meter.timeLimitMode());
        QCOMPARE(w.value(QStringLiteral("Budget")), QStringLiteral("2700"));
    }

    // Nothing now or later today: the one chosen from today's and tomorrow's is taken.
    void aChosenMeetingShouldBeTaken()
    {
        Window w("[Default]\nHourlyRate=600\nBudget=500\n", true);
        QTemporaryDir dir;
        const QDate tomorrow = QDate::currentDate().addDays(1);
        const QDateTime first(tomorrow, QTime(9, 0)), second(tomorrow, QTime(14, 0));
        const QString path = dir.filePath(QStringLiteral("morgen.ics"));
        writeFile(
            path,
            QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Früh\r\nDTSTART:%1\r\n"
                           "DTEND:%2\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:b\r\nSUMMARY:Spät\r\n"
                           "DTSTART:%3\r\nDTEND:%4\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                .arg(stamp(first), stamp(first.addSecs(1800)), stamp(second), stamp(second.addSecs(5400)))
                .toUtf8());
        QTimer::singleShot(0, [] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *input = qobject_cast<QInputDialog *>(top); input && input->isVisible()) {
                    input->findChild<QComboBox *>()->setCurrentIndex(1);
                    input->accept();
                }
            }
        });
        w.form->openCalendar(path);
        QCOMPARE(w.form->Meter.choices().note, QStringLiteral("Spät"));
        QCOMPARE(w.value(QStringLiteral("Note")), QStringLiteral("Sp%C3%A4t")); // one value on one line
        QCOMPARE(parts(*w.form).edStunden->Value(), 1.0);
        QCOMPARE(parts(*w.form).edMinuten->Value(), 30.0);
    }

    // What the meeting costs, shown as it counts: six at 600 an hour for 45 minutes, 2700 €.
    void aWaitingMeterShouldTakeTheMeeting_data()
    {
        QTest::addColumn<bool>("down");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("moneyHeader");
        QTest::newRow("down") << true << QStringLiteral("2700,00 €") << QStringLiteral("00:45:00")
                              << QStringLiteral("Rest-Budget");
        QTest::newRow("up") << false << QStringLiteral("0,00 €") << QStringLiteral("00:00:00")
                            << QStringLiteral("Kosten:");
    }
    void aWaitingMeterShouldTakeTheMeeting()
    {
        QFETCH(bool, down);
        QFETCH(QString, money);
        QFETCH(QString, time);
        QFETCH(QString, moneyHeader);
        Window w(QByteArray("[Default]\nHourlyRate=600\nBudget=500\nTimestop=1\nCountDown=") +
                     (down ? "1\n" : "0\n"),
                 true);
        QTemporaryDir dir;
        w.form->openCalendar(meetingFile(dir));
        QVERIFY(!w.form->Meter.timeLimitMode());
        const WindowParts &p = parts(*w.form);
        QVERIFY(p.pCost->isVisible());
        QCOMPARE(p.pCostHeader->Caption(), moneyHeader);
        QCOMPARE(w.money(), money);
        QCOMPARE(w.time(), time);
        QCOMPARE(p.edBudget->text(), QStringLiteral("2700,00€"));
        QCOMPARE(p.edStunden->Value(), 0.0);
        QCOMPARE(p.edMinuten->Value(), 45.0);
        QCOMPARE(p.edTeilnehmer->Value(), 6.0);
        QCOMPARE(w.value(QStringLiteral("Note")), QStringLiteral("Planung"));
        QCOMPARE(w.value(QStringLiteral("Timestop")), QStringLiteral("0"));
        QVERIFY(!w.form->running());
        // The meeting's name and people at a glance, waiting and counting, and in the tooltip.
        QCOMPARE(p.SysBar->SimpleText(), QStringLiteral("Planung · 6 Personen | WARTE"));
        w.form->Start1Click(nullptr);
        QCOMPARE(p.SysBar->SimpleText(), QStringLiteral("Planung · 6 Personen "));
        p.Tray->setVisible(true);
        w.form->timerTimer(nullptr);
        QCOMPARE(p.Tray->toolTip(),
                 QStringLiteral("Tarvo – %1 · %2\nPlanung · 6 Personen").arg(w.money(), w.time()));
        // People changed in the strip are the ones named.
        w.enter(p.edTeilnehmer, QStringLiteral("4"));
        QCOMPARE(p.SysBar->SimpleText(), QStringLiteral("Planung · 4 Personen "));
        QVERIFY(p.Tray->toolTip().endsWith(QStringLiteral("\nPlanung · 4 Personen")));
        // Time-limit mode is still a click away.
        p.ckTimer->click();
        QVERIFY(w.form->Meter.timeLimitMode());
        QCOMPARE(w.value(QStringLiteral("Timestop")), QStringLiteral("1"));
        p.Tray->setVisible(false);
        // Neustart: no meeting in particular, the hint back.
        w.form->Stop1Click(nullptr);
        w.form->Neustart1Click(nullptr);
        QCOMPARE(p.SysBar->SimpleText(), QStringLiteral("Steuerung: Rechtsklick | Hilfe: Logo oben | WARTE"));
    }

    // A long name is cut so that the waiting mark stays in sight.
    void aLongNameShouldLeaveTheWaitingMark()
    {
        Window w("[Default]\nHourlyRate=600\n", true);
        w.form->Meter.takeMeeting(0, 30, 2,
                                  QStringLiteral("Quartalsplanung der Abteilung Forschung und Entwicklung"));
        const QString text = parts(*w.form).SysBar->SimpleText();
        QCOMPARE(text, QStringLiteral("Quartalsplanung der Abteilung F… · 2 Personen | WARTE"));
    }

    void aRunningMeterShouldBeChangedOnlyWhenTheUserSaysSo()
    {
        Window w("[Default]\nHourlyRate=600\nBudget=500\nCountDown=1\n", true);
        qint64 ms = 0;
        w.form->Meter.setMonotonicSource([&ms] { return ms; });
        QTemporaryDir dir;
        const QString file = meetingFile(dir);
        w.form->Start1Click(nullptr);
        ms += 3000;
        w.form->Meter.tick();
        const QByteArray before = w.file();

        answerNext(QMessageBox::No);
        w.form->openCalendar(file);
        QVERIFY(w.form->running());
        QVERIFY(!w.form->Meter.timeLimitMode());
        QCOMPARE(w.file(), before);

        answerNext(QMessageBox::Yes);
        w.form->openCalendar(file);
        QVERIFY(w.form->running());
        QVERIFY(!w.form->Meter.timeLimitMode());
        QCOMPARE(w.money(), QStringLiteral("2700,00 €"));
        QCOMPARE(w.value(QStringLiteral("Note")), QStringLiteral("Planung"));
        ms += 2000;
        w.form->Meter.tick();
        w.form->Stop1Click(nullptr);
        // The budget's stretch under no name, the meeting's under its own.
        const QVector<RunRecord> rows = w.form->history().runs();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].note, QString());
        QVERIFY(!rows[0].timeLimit);
        QCOMPARE(rows[1].note, QStringLiteral("Planung"));
        QVERIFY(!rows[1].timeLimit);
        QCOMPARE(rows[1].money, Currency::Raw(2 * 10000));
        QCOMPARE(rows[1].attendees, 6);

        // Neustart: no meeting in particular any more.
        w.form->Neustart1Click(nullptr);
        QCOMPARE(w.value(QStringLiteral("Note")), QString());
        w.form->Start1Click(nullptr);
        ms += 2000;
        w.form->Meter.tick();
        w.form->Stop1Click(nullptr);
        QCOMPARE(w.form->history().runs().size(), 3);
        QCOMPARE(w.form->history().runs().last().note, QString());
    }
};

QTEST_MAIN(CalendarWindowTest)
#include "tst_calendar_window.moc"
