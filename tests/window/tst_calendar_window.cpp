// SPDX-License-Identifier: GPL-3.0-or-later
// Taking a meeting into a real window: budget mode with its cost, the strip shows its length and
// people, the status text and the notification area its name and people; a running meter is
// changed only when the user says yes, and then the stretch counted so far keeps its own note
// while the meeting's rows carry the meeting's; Neustart ends the meeting's name. The file is read
// while the window answers; one without an end asks its length, one longer than a working day
// asks whether.
#include "WindowFixture.h"
#include "WindowParts.h"
#include "calendar/CalendarFile.h"
#include "resources/Texts.h"
#include "statusbar/SMBar.h"
#include "ui/TrayIcon.h"
#include "ui/CalendarOpening.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDropEvent>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QSpinBox>
#include <QTimer>

#include <functional>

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

// Answers the first dialog of its kind that opens from now on (after the file is read, on a thread
// of its own); it looks as long as the window lives.
template <typename Dialog>
void whenAsked(QObject *owner, std::function<void(Dialog *)> answer)
{
    auto *look = new QTimer(owner);
    look->setInterval(10);
    QObject::connect(look, &QTimer::timeout, look, [look, answer] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<Dialog *>(w); dialog && dialog->isVisible()) {
                look->stop();
                look->deleteLater();
                answer(dialog);
                return;
            }
        }
    });
    look->start();
}

void answerNext(QObject *owner, QMessageBox::StandardButton button, QString *asked = nullptr)
{
    whenAsked<QMessageBox>(owner, [button, asked](QMessageBox *box) {
        if (asked)
            *asked = box->text();
        box->button(button)->click();
    });
}

// Opens the file as the menu does and waits until it is read and taken (or not).
bool open(Window &w, const QString &path)
{
    w.form->openCalendar(path);
    return QTest::qWaitFor([&w] { return !w.form->calendarReading(); }, 60000);
}

// About 16 MB of old meetings of twenty people each, and one that runs now: slow to read.
QString largeFile(const QTemporaryDir &dir)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QByteArray people;
    for (int i = 0; i < 20; ++i)
        people += "ATTENDEE;PARTSTAT=ACCEPTED:mailto:p" + QByteArray::number(i) + "@example.org\r\n";
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    for (int i = 0; i < 15000; ++i)
        text += "BEGIN:VEVENT\r\nUID:e" + QByteArray::number(i) + "\r\nSUMMARY:Alt\r\n"
                "DTSTART:20200101T080000Z\r\nDTEND:20200101T083000Z\r\n" + people + "END:VEVENT\r\n";
    text += "BEGIN:VEVENT\r\nUID:now\r\nSUMMARY:Jetzt\r\nDTSTART:" + stamp(now.addSecs(-60)).toLatin1() +
            "\r\nDTEND:" + stamp(now.addSecs(3600)).toLatin1() + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const QString path = dir.filePath(QStringLiteral("gross.ics"));
    writeFile(path, text);
    return path;
}

QString oneEvent(const QTemporaryDir &dir, const QString &lines)
{
    const QString path = dir.filePath(QStringLiteral("termin.ics"));
    writeFile(path, QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:a\r\n%1END:VEVENT\r\n"
                                   "END:VCALENDAR\r\n")
                        .arg(lines)
                        .toUtf8());
    return path;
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
        whenAsked<QInputDialog>(w.form.get(), [](QInputDialog *input) {
            input->findChild<QComboBox *>()->setCurrentIndex(1);
            input->accept();
        });
        QVERIFY(open(w, path));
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
        QVERIFY(open(w, meetingFile(dir)));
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

        answerNext(w.form.get(), QMessageBox::No);
        QVERIFY(open(w, file));
        QVERIFY(w.form->running());
        QVERIFY(!w.form->Meter.timeLimitMode());
        QCOMPARE(w.file(), before);

        answerNext(w.form.get(), QMessageBox::Yes);
        QVERIFY(open(w, file));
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

    // A file that takes its time is read while the window goes on: its event loop turns (the
    // meter's clock is one of its timers) until the meeting is there.
    void aSlowFileShouldLeaveTheWindowAnswering()
    {
        Window w("[Default]\nHourlyRate=600\nBudget=500\n", true);
        QTemporaryDir dir;
        const QString path = largeFile(dir);
        int turns = 0;
        QTimer turning;
        connect(&turning, &QTimer::timeout, this, [&turns] { ++turns; });
        turning.start(5);
        w.form->openCalendar(path);
        QTRY_COMPARE_WITH_TIMEOUT(w.value(QStringLiteral("Note")), QStringLiteral("Jetzt"), 60000);
        QVERIFY2(turns >= 3, qPrintable(QStringLiteral("%1 turns while the file was read").arg(turns)));
        QVERIFY(!w.form->Meter.timeLimitMode());
    }

    // Past the deadline the window says so, and the meter stays as it was.
    void aReadingPastItsDeadlineShouldSaySo()
    {
        Window w("[Default]\nHourlyRate=600\nBudget=500\n", true);
        QTemporaryDir dir;
        const QString path = largeFile(dir);
        takeMessages();
        w.form->calendarOpening()->deadlineMs = 1;
        QVERIFY(open(w, path));
        QCOMPARE(takeMessages(), QStringList{Texts::calendarTooSlow.arg(QStringLiteral("gross.ics"), QStringLiteral("1"))});
        QCOMPARE(w.form->Meter.choices().note, QString());
        QCOMPARE(w.value(QStringLiteral("Budget")), QStringLiteral("500"));
    }

    // A start alone: said so, and the length asked in minutes.
    void anEventWithoutAnEndShouldAskItsLength_data()
    {
        QTest::addColumn<int>("minutes"); // 0: the question cancelled
        QTest::newRow("25 minutes") << 25;
        QTest::newRow("cancelled") << 0;
    }
    void anEventWithoutAnEndShouldAskItsLength()
    {
        QFETCH(int, minutes);
        const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(120);
        if (start.toLocalTime().date() != QDate::currentDate())
            QSKIP("too close to midnight for a meeting later today");
        Window w("[Default]\nHourlyRate=600\nBudget=500\n", true);
        QTemporaryDir dir;
        QString asked;
        whenAsked<QInputDialog>(w.form.get(), [&asked, minutes](QInputDialog *input) {
            asked = input->labelText();
            if (minutes == 0) {
                input->reject();
                return;
            }
            input->setIntValue(minutes);
            input->accept();
        });
        takeMessages();
        QVERIFY(open(w, oneEvent(dir, QStringLiteral("SUMMARY:Offen\r\nDTSTART:%1\r\n").arg(stamp(start)))));
        QCOMPARE(takeMessages(), QStringList());
        QCOMPARE(asked, Texts::calendarNoEnd.arg(QStringLiteral("Offen")));
        // Taken, the budget is what its minutes cost at 600 an hour.
        QCOMPARE(w.value(QStringLiteral("Budget")), minutes ? QString::number(10 * minutes) : QStringLiteral("500"));
        QCOMPARE(w.form->Meter.choices().note, minutes ? QStringLiteral("Offen") : QString());
        if (minutes)
            QCOMPARE(parts(*w.form).edMinuten->Value(), double(minutes));
    }

    // Four days read as one meeting of 104 hours: taken only when the user says so.
    void aMeetingLongerThanAWorkingDayShouldBeAsked_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void aMeetingLongerThanAWorkingDayShouldBeAsked()
    {
        QFETCH(bool, yes);
        Window w("[Default]\nHourlyRate=600\nBudget=500\n", true);
        QTemporaryDir dir;
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-1);
        QString asked;
        answerNext(w.form.get(), yes ? QMessageBox::Yes : QMessageBox::No, &asked);
        QVERIFY(open(w, oneEvent(dir, QStringLiteral("SUMMARY:Klausur\r\nDTSTART:%1\r\nDTEND:%2\r\n")
                                          .arg(stamp(start), stamp(start.addSecs(104 * 3600))))));
        QCOMPARE(asked, Texts::calendarAskLong.arg(QStringLiteral("Klausur"), QStringLiteral("104")));
        QCOMPARE(w.value(QStringLiteral("Budget")), yes ? QStringLiteral("62400") : QStringLiteral("500"));
        QCOMPARE(parts(*w.form).edStunden->Value(), yes ? 104.0 : 0.0);
    }
};

QTEST_MAIN(CalendarWindowTest)
#include "tst_calendar_window.moc"
