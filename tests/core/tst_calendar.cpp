// SPDX-License-Identifier: GPL-3.0-or-later
// Meetings from iCalendar files in the forms calendar programs export: which event a file gives
// at a moment, its length and the people it invites; recurrences, exceptions and time zones; and
// files that are no calendar, too large or hold nothing today.
#include "BerlinTime.h"
#include "calendar/CalendarFile.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>


#include <sys/stat.h>

namespace {

// The tests' days begin in Berlin.
const BerlinTime berlin;

// Wraps components in a calendar with the required header lines. The zones are the second argument
// but are written first, ahead of the events that name them.
QByteArray calendar(const QByteArray &body, const QByteArray &zones = {})
{
    QByteArray text =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n" + zones + body + "END:VCALENDAR\r\n";
    // iCalendar lines end in CRLF, while the texts here use either ending. Folding CRLF to LF
    // first keeps lines that already have a CR from getting a second one.
    return text.replace("\r\n", "\n").replace("\n", "\r\n");
}

// Summer time from the last Sunday in March to the last Sunday in October. The test days lie in
// December, so 10:00 in this zone is 09:00 UTC.
const QByteArray Berlin = "BEGIN:VTIMEZONE\nTZID:Europe/Berlin\nBEGIN:DAYLIGHT\nTZOFFSETFROM:+0100\n"
                          "TZOFFSETTO:+0200\nTZNAME:CEST\nDTSTART:19700329T020000\n"
                          "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\nEND:DAYLIGHT\nBEGIN:STANDARD\n"
                          "TZOFFSETFROM:+0200\nTZOFFSETTO:+0100\nTZNAME:CET\nDTSTART:19701025T030000\n"
                          "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\nEND:STANDARD\nEND:VTIMEZONE\n";
// Changes on the second Sunday in March and the first in November, five hours behind UTC in winter
// and four in summer.
const QByteArray NewYork = "BEGIN:VTIMEZONE\nTZID:America/New_York\nBEGIN:DAYLIGHT\nTZOFFSETFROM:-0500\n"
                           "TZOFFSETTO:-0400\nTZNAME:EDT\nDTSTART:19700308T020000\n"
                           "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\nEND:DAYLIGHT\nBEGIN:STANDARD\n"
                           "TZOFFSETFROM:-0400\nTZOFFSETTO:-0500\nTZNAME:EST\nDTSTART:19701101T020000\n"
                           "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\nEND:STANDARD\nEND:VTIMEZONE\n";
// As Outlook names the zone.
const QByteArray Outlook =
    "BEGIN:VTIMEZONE\nTZID:W. Europe Standard Time\nBEGIN:STANDARD\n"
    "DTSTART:16010101T030000\nTZOFFSETFROM:+0200\nTZOFFSETTO:+0100\n"
    "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=10\nEND:STANDARD\nBEGIN:DAYLIGHT\n"
    "DTSTART:16010101T020000\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0200\n"
    "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=3\nEND:DAYLIGHT\nEND:VTIMEZONE\n";

// The lines must end in a newline of their own, since END:VEVENT follows them directly. Calling
// this twice with one uid, the second time with a RECURRENCE-ID, makes a series and an exception
// to it.
QByteArray vevent(const QByteArray &uid, const QByteArray &lines)
{
    return "BEGIN:VEVENT\nUID:" + uid + "\nDTSTAMP:20261201T080000Z\n" + lines + "END:VEVENT\n";
}

// The organizer counts as one of the n, so the loop starts at 1: people(6) names Anna and p1 to
// p5.
QByteArray people(int n)
{
    QByteArray lines = "ORGANIZER;CN=Anna:mailto:anna@example.org\n";
    for (int i = 1; i < n; ++i)
        lines += "ATTENDEE;PARTSTAT=ACCEPTED:mailto:p" + QByteArray::number(i) + "@example.org\n";
    return lines;
}

using Found = CalendarReading::Found;

} // namespace

// Qt Test calls each slot once for every row that the slot of the same name ending in _data adds.
// The moment of reading is passed in as an argument, so the outcomes do not hang on the day the
// tests run. Most use 17 December 2026, a Thursday, which is why the weekly rules say TH.
class CalendarTest : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    // Each row gives a file, a moment and the one meeting expected from them, with its start in
    // UTC. Rows that expect no event fill the remaining columns with empty values, which the test
    // does not compare.
    void aFileShouldGiveItsMeeting_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<Found>("found");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<int>("attendees");

        QTest::newRow("single event, in progress")
            << calendar(vevent("a", "SUMMARY:Planung\nDTSTART:20261217T090000Z\nDTEND:20261217T094500Z\n" +
                                        people(6)))
            << utc("2026-12-17T09:10:00") << Found::InProgress << "Planung" << utc("2026-12-17T09:00:00")
            << qint64(2700) << 6;
        QTest::newRow("single event, later today")
            << calendar(vevent("a", "SUMMARY:Planung\nDTSTART:20261217T150000Z\nDTEND:20261217T160000Z\n" +
                                        people(3)))
            << utc("2026-12-17T09:10:00") << Found::NextToday << "Planung" << utc("2026-12-17T15:00:00")
            << qint64(3600) << 3;
        // DURATION stands in for DTEND: 25 minutes are 1500 seconds. No organizer or attendee is
        // named, and the count is still 1.
        QTest::newRow("length as a duration")
            << calendar(vevent("a", "SUMMARY:Kurz\nDTSTART:20261217T090000Z\nDURATION:PT25M\n"))
            << utc("2026-12-17T09:10:00") << Found::InProgress << "Kurz" << utc("2026-12-17T09:00:00")
            << qint64(1500) << 1;
        // The start is written as 10:00 with a TZID and expected at 09:00 UTC, the winter offset
        // of one hour.
        QTest::newRow("zone of its own, Berlin")
            << calendar(vevent("a", "SUMMARY:Team\nDTSTART;TZID=Europe/Berlin:20261217T100000\n"
                                    "DTEND;TZID=Europe/Berlin:20261217T110000\n"),
                        Berlin)
            << utc("2026-12-17T09:30:00") << Found::InProgress << "Team" << utc("2026-12-17T09:00:00")
            << qint64(3600) << 1;
        // The TZID is not an IANA name such as Europe/Berlin, yet it has to lead to the same
        // offset. The zone's own rules start in 1601.
        QTest::newRow("Outlook's zone name")
            << calendar(vevent("a",
                               "SUMMARY:Jour fixe\nDTSTART;TZID=W. Europe Standard Time:20261217T100000\n"
                               "DTEND;TZID=W. Europe Standard Time:20261217T103000\n"),
                        Outlook)
            << utc("2026-12-17T09:10:00") << Found::InProgress << "Jour fixe" << utc("2026-12-17T09:00:00")
            << qint64(1800) << 1;
        // The times carry neither a Z nor a TZID, so they are taken in the local zone, which is
        // Berlin here: 10:00 is 09:00 UTC.
        QTest::newRow("floating: the local wall clock")
            << calendar(vevent("a", "SUMMARY:Frei\nDTSTART:20261217T100000\nDTEND:20261217T104500\n"))
            << utc("2026-12-17T09:10:00") << Found::InProgress << "Frei" << utc("2026-12-17T09:00:00")
            << qint64(2700) << 1;
        // Weekly on Thursdays at 10:00 New York time since October (summer time); in December
        // (winter time) that is 15:00 UTC, not 14:00.
        QTest::newRow("weekly across the change of summer time")
            << calendar(vevent("a",
                               "SUMMARY:Weekly\nDTSTART;TZID=America/New_York:20261001T100000\n"
                               "DTEND;TZID=America/New_York:20261001T103000\nRRULE:FREQ=WEEKLY;BYDAY=TH\n"),
                        NewYork)
            << utc("2026-12-17T15:05:00") << Found::InProgress << "Weekly" << utc("2026-12-17T15:00:00")
            << qint64(1800) << 1;
        // Weekly at 10:00 Berlin; today's moved to 14:00 for an hour and a half, last week's left out.
        const QByteArray series =
            vevent("w", "SUMMARY:Runde\nDTSTART;TZID=Europe/Berlin:20261105T100000\n"
                        "DTEND;TZID=Europe/Berlin:20261105T110000\nRRULE:FREQ=WEEKLY;BYDAY=TH\n"
                        "EXDATE;TZID=Europe/Berlin:20261210T100000\n" +
                            people(4)) +
            vevent("w",
                   "SUMMARY:Runde (verschoben)\nRECURRENCE-ID;TZID=Europe/Berlin:20261217T100000\n"
                   "DTSTART;TZID=Europe/Berlin:20261217T140000\nDTEND;TZID=Europe/Berlin:20261217T153000\n" +
                       people(5));
        // 09:30 UTC is 10:30 in Berlin, inside the slot the series would have had. The exception
        // replaces that occurrence, so the answer is the one at 14:00 Berlin time, 13:00 UTC, with
        // the exception's own summary, 90 minutes and 5 people.
        QTest::newRow("weekly, today's moved: not at the old time")
            << calendar(series, Berlin) << utc("2026-12-17T09:30:00") << Found::NextToday
            << "Runde (verschoben)" << utc("2026-12-17T13:00:00") << qint64(5400) << 5;
        // The exception holds for 17 December alone. A week later the summary, the hour and the 4
        // people come from the series again.
        QTest::newRow("weekly, next week's at its time")
            << calendar(series, Berlin) << utc("2026-12-24T09:30:00") << Found::InProgress << "Runde"
            << utc("2026-12-24T09:00:00") << qint64(3600) << 4;
        // EXDATE removes the occurrence of 10 December. Nothing else falls on that day or the
        // next, so the result is no event at all and not a choice.
        QTest::newRow("weekly, the week left out") << calendar(series, Berlin) << utc("2026-12-10T09:30:00")
                                                   << Found::NoEvent << "" << QDateTime() << qint64(0) << 0;
        // A DATE value has no time of day. The event covers the moment asked for, but it is not
        // reported.
        QTest::newRow("all day: no meeting")
            << calendar(
                   vevent("a", "SUMMARY:Urlaub\nDTSTART;VALUE=DATE:20261217\nDTEND;VALUE=DATE:20261218\n"))
            << utc("2026-12-17T09:10:00") << Found::NoEvent << "" << QDateTime() << qint64(0) << 0;
        // The event would be in progress at 09:10; its status alone keeps it out.
        QTest::newRow("cancelled: no meeting")
            << calendar(vevent("a", "SUMMARY:Abgesagt\nSTATUS:CANCELLED\nDTSTART:20261217T090000Z\n"
                                    "DTEND:20261217T100000Z\n"))
            << utc("2026-12-17T09:10:00") << Found::NoEvent << "" << QDateTime() << qint64(0) << 0;
        // RFC 5545: the start is the first instance, even where the rule's UNTIL lies before it.
        QTest::newRow("UNTIL before the start: once, at the start")
            << calendar(vevent("a", "SUMMARY:Einmal\nDTSTART:20261217T090000Z\nDTEND:20261217T100000Z\n"
                                    "RRULE:FREQ=WEEKLY;UNTIL=20261201T000000Z\n"))
            << utc("2026-12-17T09:10:00") << Found::InProgress << "Einmal" << utc("2026-12-17T09:00:00")
            << qint64(3600) << 1;
        // 80 years of 365.25 days are 29,220 repeats. The one on 17 December 2026 is the 20,805th,
        // so the reader's limit on repeats has to leave room for a long daily series like this.
        QTest::newRow("daily for eighty years, counted from 1970")
            << calendar(vevent("a", "SUMMARY:Täglich\nDTSTART:19700101T090000Z\nDTEND:19700101T091500Z\n"
                                    "RRULE:FREQ=DAILY;COUNT=29220\n"))
            << utc("2026-12-17T09:10:00") << Found::InProgress << "Täglich" << utc("2026-12-17T09:00:00")
            << qint64(900) << 1;
        // Monday 09:00 to Friday 17:00: read as it is written; whether to take it is the user's.
        QTest::newRow("four days")
            << calendar(vevent("a", "SUMMARY:Klausur\nDTSTART:20261214T090000Z\nDTEND:20261218T170000Z\n"))
            << utc("2026-12-17T09:10:00") << Found::InProgress << "Klausur" << utc("2026-12-14T09:00:00")
            << qint64(104 * 3600) << 1;
        // The text does not go through calendar(), which would add the missing wrapper, so its
        // line endings are written out.
        QTest::newRow("a bare event, no calendar around it")
            << QByteArray("BEGIN:VEVENT\r\nUID:x\r\nSUMMARY:Nackt\r\nDTSTART:20261217T090000Z\r\n"
                          "DTEND:20261217T100000Z\r\nEND:VEVENT\r\n")
            << utc("2026-12-17T09:10:00") << Found::InProgress << "Nackt" << utc("2026-12-17T09:00:00")
            << qint64(3600) << 1;
    }
    void aFileShouldGiveItsMeeting()
    {
        QFETCH(QByteArray, file);
        QFETCH(QDateTime, now);
        QFETCH(Found, found);
        QFETCH(QString, summary);
        QFETCH(QDateTime, start);
        QFETCH(qint64, seconds);
        QFETCH(int, attendees);
        const CalendarReading r = CalendarFile::read(file, now);
        QCOMPARE(r.found, found);
        // The other outcomes carry no meeting to compare, and their list of events may be empty.
        if (found != Found::InProgress && found != Found::NextToday)
            return;
        // A failed QCOMPARE leaves the test function, so this check also guards the uses of
        // events[0] below.
        QCOMPARE(r.events.size(), 1);
        QCOMPARE(r.events[0].summary, summary);
        QCOMPARE(r.events[0].start, start);
        QCOMPARE(r.events[0].seconds(), seconds);
        QCOMPARE(r.events[0].attendees, attendees);
    }

    // The people: the organizer and the attendees who are people and did not decline, each once.
    void theInvitedShouldBeCountedOnce_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<int>("attendees");
        QTest::newRow("organizer alone") << QByteArray("ORGANIZER:mailto:a@x.org\n") << 1;
        // With no organizer and no attendee the count is 1 and not 0.
        QTest::newRow("nobody named") << QByteArray() << 1;
        // The addresses differ only in case and count as one person; with Bert that makes 2.
        QTest::newRow("organizer also an attendee, other case")
            << QByteArray("ORGANIZER:mailto:Anna@X.org\nATTENDEE;ROLE=CHAIR:mailto:anna@x.org\n"
                          "ATTENDEE:mailto:bert@x.org\n")
            << 2;
        // CUTYPE tells people from things. The room and the projector are left out, which leaves
        // the organizer and the one INDIVIDUAL.
        QTest::newRow("a room and a projector")
            << QByteArray("ORGANIZER:mailto:a@x.org\nATTENDEE;CUTYPE=ROOM:mailto:raum@x.org\n"
                          "ATTENDEE;CUTYPE=RESOURCE:mailto:beamer@x.org\nATTENDEE;CUTYPE=INDIVIDUAL:mailto:b@"
                          "x.org\n")
            << 2;
        // Only a refusal takes a person out. b declined; a, c, d and e remain, where e has no
        // PARTSTAT at all, so 4 are counted.
        QTest::newRow("declined, tentative, not answered")
            << QByteArray("ORGANIZER:mailto:a@x.org\nATTENDEE;PARTSTAT=DECLINED:mailto:b@x.org\n"
                          "ATTENDEE;PARTSTAT=TENTATIVE:mailto:c@x.org\nATTENDEE;PARTSTAT=NEEDS-ACTION:mailto:"
                          "d@x.org\n"
                          "ATTENDEE;RSVP=TRUE:mailto:e@x.org\n")
            << 4;
    }
    void theInvitedShouldBeCountedOnce()
    {
        QFETCH(QByteArray, lines);
        QFETCH(int, attendees);
        const CalendarReading r = CalendarFile::read(
            calendar(vevent("a", "SUMMARY:X\nDTSTART:20261217T090000Z\nDTEND:20261217T100000Z\n" + lines)),
            utc("2026-12-17T09:10:00"));
        // Checked before events[0] is used, because a file that gave no meeting would leave
        // nothing to index.
        QCOMPARE(r.found, Found::InProgress);
        QCOMPARE(r.events[0].attendees, attendees);
    }

    // Nothing now or later today: today's past ones and tomorrow's, in order, to choose from.
    void withoutAMeetingNowOrLaterTodayTheUserShouldChoose()
    {
        // Tomorrow's event stands first in the file and today's second, so the expected order
        // shows sorting by time and not by place in the file. Yesterday's and next week's lie
        // outside the two days offered.
        const QByteArray file = calendar(
            vevent("t", "SUMMARY:Morgen\nDTSTART:20261218T080000Z\nDTEND:20261218T090000Z\n") +
            vevent("e", "SUMMARY:Früh\nDTSTART:20261217T070000Z\nDTEND:20261217T073000Z\n") +
            vevent("y", "SUMMARY:Gestern\nDTSTART:20261216T080000Z\nDTEND:20261216T090000Z\n") +
            vevent("n", "SUMMARY:Nächste Woche\nDTSTART:20261224T080000Z\nDTEND:20261224T090000Z\n"));
        // At noon the early meeting of 07:00 to 07:30 is over and nothing else follows today,
        // which is the condition for a choice.
        const CalendarReading r = CalendarFile::read(file, utc("2026-12-17T12:00:00"));
        QCOMPARE(r.found, Found::Choice);
        QStringList summaries;
        for (const CalendarEvent &e : r.events)
            summaries << e.summary;
        QCOMPARE(summaries, (QStringList{QStringLiteral("Früh"), QStringLiteral("Morgen")}));
    }

    // Each row is input that gives no events to read, with the reason the reader has to report for
    // it.
    void whatIsNoCalendarShouldBeSaid_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Found>("found");
        QTest::newRow("empty") << QByteArray() << Found::NotACalendar;
        QTest::newRow("text") << QByteArray("Hallo, dies ist kein Kalender.\n") << Found::NotACalendar;
        // The length of 16 is given because the bytes include NULs, at which a plain C string
        // would end.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << Found::NotACalendar;
        // The calendar is well formed but holds only a task. That is reported as no calendar,
        // unlike a file whose events merely fall on other days or are left out, which gives
        // NoEvent.
        QTest::newRow("a calendar without events")
            << calendar("BEGIN:VTODO\nUID:t\nSUMMARY:Aufgabe\nEND:VTODO\n") << Found::NotACalendar;
        // The text stops within the date and has no END line, so the half-read event must not be
        // offered.
        QTest::newRow("cut off in the middle")
            << QByteArray("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:x\r\nDTSTART:2026121")
            << Found::NotACalendar;
        // One byte over the limit. The content is no calendar either, so the expected result shows
        // that the size is judged first.
        QTest::newRow("too large") << QByteArray(CalendarFile::MaxBytes + 1, 'x') << Found::TooLarge;
    }
    void whatIsNoCalendarShouldBeSaid()
    {
        QFETCH(QByteArray, file);
        QFETCH(Found, found);
        QCOMPARE(CalendarFile::read(file, utc("2026-12-17T09:10:00")).found, found);
    }

    // A start alone: given, said to have no end, rather than left out as nothing.
    void anEventWithoutAnEndShouldSaySo_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<Found>("found");
        QTest::newRow("later today") << QByteArray("DTSTART:20261217T150000Z\n") << Found::NextToday;
        // The start has passed and there is no end to say whether the meeting still runs, so it is
        // offered as a choice and not as in progress.
        QTest::newRow("earlier today") << QByteArray("DTSTART:20261217T070000Z\n") << Found::Choice;
        QTest::newRow("tomorrow, in a zone") << QByteArray("DTSTART;TZID=Europe/Berlin:20261218T100000\n")
                                             << Found::Choice;
        // Weekly from 3 December gives the 3rd, 10th and 17th, so today's occurrence is at 15:00
        // UTC, still ahead.
        QTest::newRow("weekly, today's later")
            << QByteArray("DTSTART:20261203T150000Z\nRRULE:FREQ=WEEKLY\n") << Found::NextToday;
    }
    void anEventWithoutAnEndShouldSaySo()
    {
        QFETCH(QByteArray, lines);
        QFETCH(Found, found);
        // The Berlin zone goes into every row's file, though only the row for tomorrow names it.
        const CalendarReading r =
            CalendarFile::read(calendar(vevent("a", "SUMMARY:Offen\n" + lines), Berlin), utc("2026-12-17T09:10:00"));
        QCOMPARE(r.found, found);
        QCOMPARE(r.events.size(), 1);
        QCOMPARE(r.events[0].summary, QStringLiteral("Offen"));
        // A length of 0 alone could also mean an event that ends as it starts; noEnd tells the two
        // apart.
        QVERIFY(r.events[0].noEnd);
        QCOMPARE(r.events[0].seconds(), qint64(0));
    }

    // Files made to crash, stop or fill the reader: each refused, or read within its limits.
    void hostileFilesShouldBeRefusedOrBounded_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Found>("found");
        // A plain meeting in progress. Put into a file beside the unusual parts, it shows whether
        // they decide the result for the whole file.
        const QByteArray now = vevent("now", "SUMMARY:Jetzt\nDTSTART:20261217T090000Z\nDTEND:20261217T100000Z\n");
        // 400,000 levels overflowed the stack of libical's recursive free.
        QTest::newRow("400,000 nested events")
            << calendar(QByteArray("BEGIN:VEVENT\r\n").repeated(400000) + QByteArray("END:VEVENT\r\n").repeated(400000))
            << Found::TooDeep;
        // A line break followed by a space continues the line, so "beg" and "in:X-A" join to one
        // BEGIN, and names are matched without regard to case. With the calendar around them the
        // levels come to MaxDepth + 1. A count that looked only for lines starting with BEGIN
        // would find none of these.
        QTest::newRow("nested, BEGIN folded and in small letters")
            << calendar(QByteArray("beg\r\n in:X-A\r\n").repeated(CalendarFile::MaxDepth)) << Found::TooDeep;
        // An END of another name does not close the open component, so the depth goes on rising
        // although BEGIN and END are equal in number.
        QTest::newRow("nested, every END of another name")
            << calendar(QByteArray("BEGIN:X-A\r\nEND:X-B\r\n").repeated(CalendarFile::MaxDepth)) << Found::TooDeep;
        // The event is one level, the loop adds MaxDepth - 2 around it and the calendar is the
        // outermost one, so this reaches MaxDepth exactly and must still be read.
        QByteArray deepest = now;
        for (int i = 2; i < CalendarFile::MaxDepth; ++i)
            deepest = "BEGIN:X-A\n" + deepest + "END:X-A\n";
        QTest::newRow("as deep as it may be") << calendar(now + deepest) << Found::InProgress;
        // From 1900 to the day asked for there are over 66 million minutes to step through, and
        // the count of two billion does not end the series before then.
        QTest::newRow("every minute since 1900, two billion times")
            << calendar(vevent("m", "SUMMARY:Minute\nDTSTART:19000101T000000Z\nDURATION:PT1M\n"
                                    "RRULE:FREQ=MINUTELY;COUNT=2000000000\n"))
            << Found::TooManyRepeats;
        // From 1 December to the moment asked for the rule yields about 1.4 million instances. The
        // meeting in progress in the same file does not outweigh that: the whole file is refused.
        QTest::newRow("every second, without an end")
            << calendar(now + vevent("s", "SUMMARY:Sekunde\nDTSTART:20261201T000000Z\nDURATION:PT1S\n"
                                           "RRULE:FREQ=SECONDLY\n"))
            << Found::TooManyRepeats;
        QByteArray zones;
        for (int i = 0; i < 50000; ++i)
            zones += "BEGIN:VTIMEZONE\nTZID:Z" + QByteArray::number(i) +
                     "\nBEGIN:STANDARD\nDTSTART:19701025T030000\nTZOFFSETFROM:+0200\nTZOFFSETTO:+0100\n"
                     "END:STANDARD\nEND:VTIMEZONE\n";
        // The one event is in UTC and uses none of the zones, so their number alone decides.
        QTest::newRow("50,000 time zones") << calendar(now, zones) << Found::TooManyZones;
        // Long but within the size limit, so it is read. The check on the summary's length in the
        // test then matters for this row.
        QTest::newRow("a 15 MB summary")
            << calendar(vevent("l", "SUMMARY:" + QByteArray(15 * 1024 * 1024, 'x') +
                                        "\nDTSTART:20261217T090000Z\nDTEND:20261217T100000Z\n"))
            << Found::InProgress;
        // A first line of 209,715 characters is continued by 200,000 lines of 73, which unfold to
        // a single value. With line breaks the file comes to about 15.4 million bytes, so the size
        // limit does not catch it and the reader has to join the pieces.
        QTest::newRow("a 15 MB description, folded")
            << calendar(vevent("l", "SUMMARY:Jetzt\nDESCRIPTION:" + QByteArray(15 * 1024 * 1024 / 75, 'y').repeated(1) +
                                        QByteArray("\n ").append(QByteArray(73, 'y')).repeated(200000) +
                                        "\nDTSTART:20261217T090000Z\nDTEND:20261217T100000Z\n"))
            << Found::InProgress;
        // 16 MiB of the shortest lines took libical 880 MB.
        QTest::newRow("2.3 million short lines")
            << calendar(now + QByteArray("X-A:1\r\n").repeated(2300000)) << Found::TooManyParts;
        // At 20 bytes a component this is only 3 MB, so it is the number of parts that is limited
        // here, not the bytes.
        QTest::newRow("150,000 empty components")
            << calendar(now + QByteArray("BEGIN:X-A\r\nEND:X-A\r\n").repeated(150000)) << Found::TooManyParts;
        // The explicit length of 6 keeps the NUL in the data. A good event follows it, and the
        // file is refused all the same.
        QTest::newRow("a NUL before the events") << calendar(QByteArray("X-A:1\0", 6) + now) << Found::NotACalendar;
    }
    void hostileFilesShouldBeRefusedOrBounded()
    {
        QFETCH(QByteArray, file);
        QFETCH(Found, found);
        const CalendarReading r = CalendarFile::read(file, utc("2026-12-17T09:10:00"));
        QCOMPARE(r.found, found);
        // For a refused file this loop may have nothing to check; it matters for those that are
        // read, such as the one with the 15 MB summary.
        for (const CalendarEvent &e : r.events)
            QVERIFY(e.summary.size() <= CalendarFile::MaxSummary);
    }

    // A summary becomes the note of the rows: cut to a length a settings file and a window hold.
    void aLongSummaryShouldBeCut_data()
    {
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("taken");
        // Each of these letters takes two bytes in UTF-8, so the 200 characters are 400 bytes. A
        // limit counted in bytes would cut them.
        const QString two = QStringLiteral("Ä").repeated(100) + QStringLiteral("ß").repeated(100);
        QTest::newRow("200 characters: whole") << two << two;
        // The ellipsis counts towards the 200, so 199 characters of the original remain.
        QTest::newRow("201: cut with an ellipsis")
            << two + QStringLiteral("x") << two.left(199) + QStringLiteral("…");
        // Each emoji is two UTF-16 units. Together with the leading letter, 199 units hold 99
        // whole emoji; one unit more would leave half of the next.
        const QString emoji = QStringLiteral("a") + QString::fromUtf8("\xF0\x9F\x98\x80").repeated(150);
        QTest::newRow("not between the halves of a character")
            << emoji << emoji.left(199) + QStringLiteral("…");
        // In the file the summary is a single line of 200,000 bytes. However the reader shortens
        // such a line, the first 199 letters must come through whole.
        QTest::newRow("longer than a line may be")
            << QStringLiteral("ö").repeated(100000) << QStringLiteral("ö").repeated(199) + QStringLiteral("…");
        // 40,000 plain characters are followed by 40,000 that are each escaped with a backslash,
        // so a cut in the later part of the line can fall between a backslash and its character.
        // The summary must still be the first 199 characters.
        QTest::newRow("escapes at the cut of the line")
            << QStringLiteral("Ab").repeated(20000) + QStringLiteral(",;").repeated(20000)
            << QStringLiteral("Ab").repeated(100).left(199) + QStringLiteral("…");
    }
    void aLongSummaryShouldBeCut()
    {
        QFETCH(QString, summary);
        QFETCH(QString, taken);
        QByteArray escaped = summary.toUtf8();
        // In iCalendar text a comma and a semicolon are escaped with a backslash. The rows contain
        // no backslash of their own, which would need the same.
        escaped.replace(",", "\\,").replace(";", "\\;");
        const CalendarReading r = CalendarFile::read(
            calendar(vevent("a", "SUMMARY:" + escaped + "\nDTSTART:20261217T090000Z\nDTEND:20261217T100000Z\n")),
            utc("2026-12-17T09:10:00"));
        QCOMPARE(r.found, Found::InProgress);
        QCOMPARE(r.events[0].summary, taken);
    }

    // Past its deadline a reading stops and says so.
    void aReadingPastItsDeadlineShouldStop()
    {
        // 2000 daily series of 20,000 repeats, each ending in October 2024, so none of them has a
        // meeting on the day asked for.
        QByteArray body;
        for (int i = 0; i < 2000; ++i)
            body += vevent("e" + QByteArray::number(i), "SUMMARY:Täglich\nDTSTART:19700101T090000Z\n"
                                                         "DTEND:19700101T091500Z\nRRULE:FREQ=DAILY;COUNT=20000\n");
        const QByteArray file = calendar(body);
        // A deadline of 0 ms has already expired when the call is made, so the outcome does not
        // depend on how fast the machine is. TooSlow has to be told apart from NoEvent, which a
        // full reading would give.
        QCOMPARE(CalendarFile::read(file, utc("2026-12-17T09:10:00"), QDeadlineTimer(0)).found, Found::TooSlow);
    }

    // What is no regular file is not opened to be read: a FIFO would wait for a writer for ever.
    void whatIsNoFileShouldBeRefusedUnread_data()
    {
        // "fifo" and "." are placeholders: the temporary folder exists only while the test runs,
        // so the test puts the real paths in their place. /dev/zero is used as it stands; reading
        // it to its end would not finish.
        QTest::addColumn<QString>("path");
        QTest::newRow("a FIFO") << QStringLiteral("fifo");
        QTest::newRow("a device") << QStringLiteral("/dev/zero");
        QTest::newRow("a folder") << QStringLiteral(".");
    }
    void whatIsNoFileShouldBeRefusedUnread()
    {
        QFETCH(QString, path);
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("termin.ics"));
        // The FIFO is made for every row, though only one row reads it. mkfifo returns 0 on
        // success; without this check a failure would look like a missing file.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString file = path == QLatin1String("fifo") ? fifo : path == QLatin1String(".") ? dir.path() : path;
        const CalendarReading r = CalendarFile::readFile(file, utc("2026-12-17T09:10:00"));
        QCOMPARE(r.found, Found::NotAFile);
    }

    // A path with nothing there is a different outcome from one that leads to something other than
    // a regular file, and it comes with a text saying why. The folder does not exist, so the time
    // passed in has no bearing.
    void aMissingFileShouldBeUnreadableWithItsReason()
    {
        const CalendarReading r = CalendarFile::readFile(QStringLiteral("/nonexistent/termin.ics"),
                                                         QDateTime::currentDateTimeUtc());
        QCOMPARE(r.found, Found::Unreadable);
        QVERIFY(!r.problem.isEmpty());
    }

    // Ten thousand events, years of them, one now.
    void aLargeCalendarShouldGiveTheOneNow()
    {
        QByteArray body;
        QDateTime t = utc("2020-01-01T08:00:00");
        // One half-hour event every 6 hours. The 9999th starts on 4 November 2026 at 20:00, so
        // none of them reaches the day asked for or competes with the meeting added below.
        for (int i = 0; i < 9999; ++i, t = t.addSecs(6 * 3600)) {
            const QByteArray stamp = t.toString(QStringLiteral("yyyyMMddTHHmmssZ")).toLatin1();
            const QByteArray end = t.addSecs(1800).toString(QStringLiteral("yyyyMMddTHHmmssZ")).toLatin1();
            body += vevent("e" + QByteArray::number(i), "SUMMARY:Alt " + QByteArray::number(i) +
                                                            "\nDTSTART:" + stamp + "\nDTEND:" + end + "\n" +
                                                            people(3));
        }
        // The meeting in progress is the last in the file, behind all the others, and its 7 people
        // tell it from their 3.
        body +=
            vevent("now", "SUMMARY:Jetzt\nDTSTART:20261217T090000Z\nDTEND:20261217T100000Z\n" + people(7));
        const QByteArray file = calendar(body);
        QElapsedTimer took;
        took.start();
        const CalendarReading r = CalendarFile::read(file, utc("2026-12-17T09:10:00"));
        // The time taken is only printed and not checked, so a slow machine does not fail the
        // test.
        qInfo("%d events, %lld bytes: read in %lld ms", 10000, static_cast<long long>(file.size()),
              static_cast<long long>(took.elapsed()));
        QCOMPARE(r.found, Found::InProgress);
        QCOMPARE(r.events[0].summary, QStringLiteral("Jetzt"));
        QCOMPARE(r.events[0].attendees, 7);
    }

    // A recurring meeting's cost at its rule, an exception's at its series' rule; a single one has
    // none. An hour of 480,00 € each time.
    void aRecurringMeetingShouldSayWhatItCostsAYear_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QString>("cost");
        // A Thursday, one week before the day asked for, so with a weekly rule the second
        // occurrence is the one in progress.
        const QByteArray hour = "SUMMARY:Jour fixe\nDTSTART:20261210T090000Z\nDTEND:20261210T100000Z\n";
        // A year is counted as 52 weeks: 52 times 480 is 24,960.
        QTest::newRow("weekly") << hour + "RRULE:FREQ=WEEKLY\n"
                                << QStringLiteral("jede Woche: 480,00 € je Termin, 24.960,00 € im Jahr");
        // Every other week from 3 December meets on the 17th; 26 times 480 is 12,480. The count of
        // 20 does not lower the sum for the year, which would otherwise be 9,600.
        QTest::newRow("every other week, with a count")
            << QByteArray("SUMMARY:Jour fixe\nDTSTART:20261203T090000Z\nDTEND:20261203T100000Z\n"
                          "RRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=20\n")
            << QStringLiteral("alle 2 Wochen: 480,00 € je Termin, 12.480,00 € im Jahr");
        // Two days in the rule make 104 meetings a year: 104 times 480 is 49,920.
        QTest::newRow("twice a week") << hour + "RRULE:FREQ=WEEKLY;BYDAY=TH,FR\n"
                                      << QStringLiteral("2-mal die Woche: 480,00 € je Termin, 49.920,00 € im Jahr");
        // A daily rule limited to Monday to Friday is worded as every working day and counted as 5
        // times 52, so 260 times 480 is 124,800.
        QTest::newRow("every working day") << hour + "RRULE:FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR\n"
                                           << QStringLiteral("jeden Werktag: 480,00 € je Termin, 124.800,00 € im Jahr");
        // 365 times 480 is 175,200; leap years are not counted in.
        QTest::newRow("daily") << hour + "RRULE:FREQ=DAILY\n"
                               << QStringLiteral("jeden Tag: 480,00 € je Termin, 175.200,00 € im Jahr");
        // The series starts on the 10th but its rule names the 17th, so the occurrence in progress
        // comes from the rule. 12 times 480 is 5,760.
        QTest::newRow("monthly") << hour + "RRULE:FREQ=MONTHLY;BYMONTHDAY=17\n"
                                 << QStringLiteral("jeden Monat: 480,00 € je Termin, 5.760,00 € im Jahr");
        // Three months on from 17 September is 17 December. Four meetings a year come to 1,920.
        QTest::newRow("every third month") << QByteArray("SUMMARY:Jour fixe\nDTSTART:20260917T090000Z\n"
                                                         "DTEND:20260917T100000Z\nRRULE:FREQ=MONTHLY;INTERVAL=3\n")
                                           << QStringLiteral("alle 3 Monate: 480,00 € je Termin, 1.920,00 € im Jahr");
        QTest::newRow("yearly") << hour + "RRULE:FREQ=YEARLY;BYMONTH=12;BYMONTHDAY=17\n"
                                << QStringLiteral("jedes Jahr: 480,00 € je Termin, 480,00 € im Jahr");
        // Without a rule the text is empty, so a single meeting shows no yearly sum.
        QTest::newRow("once") << QByteArray("SUMMARY:Jour fixe\nDTSTART:20261217T090000Z\nDTEND:20261217T100000Z\n")
                              << QString();
    }
    void aRecurringMeetingShouldSayWhatItCostsAYear()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QString, cost);
        const CalendarReading r = CalendarFile::read(calendar(vevent("j", lines)), utc("2026-12-17T09:10:00"));
        QCOMPARE(r.found, Found::InProgress);
        // The amount is passed in ten-thousandths of the currency unit: 480 * 10000 is written as
        // 480,00. No currency is given here, and the expected texts are in euros.
        QCOMPARE(CalendarFile::repeatCost(r.events[0].repeat, 480 * 10000, QLocale(QLocale::German)), cost);
    }
    // In the run's currency, written as the readouts write it (a no-break space where the locale
    // puts one), the year's thousands marked.
    void aRecurringMeetingsCostShouldBeInTheRunsCurrency_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("cost");
        const QLocale german(QLocale::German), american(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("euros") << QStringLiteral("EUR") << german
                               << QStringLiteral("jede Woche: 480,00 € je Termin, 24.960,00 € im Jahr");
        // The German locale puts a no-break space before the dollar sign; an ordinary space in the
        // expected text would not compare equal.
        QTest::newRow("dollars") << QStringLiteral("USD") << german
                                 << QStringLiteral(
                                        "jede Woche: 480,00\u00A0$ je Termin, 24.960,00\u00A0$ im Jahr");
        // The locale changes the place of the sign and the separators, while the words stay
        // German.
        QTest::newRow("dollars, American")
            << QStringLiteral("USD") << american
            << QStringLiteral("jede Woche: $480.00 je Termin, $24,960.00 im Jahr");
        // The same 480 * 10000 gives 480 yen, so the scale of the amount does not follow the
        // currency's minor digits; only the way it is written does.
        QTest::newRow("yen, no minor digits")
            << QStringLiteral("JPY") << german
            << QStringLiteral("jede Woche: 480\u00A0¥ je Termin, 24.960\u00A0¥ im Jahr");
        // A code the program does not know falls back to the text for euros; it is neither printed
        // nor turned into an empty result.
        QTest::newRow("an unknown code")
            << QStringLiteral("XYZ") << german
            << QStringLiteral("jede Woche: 480,00 € je Termin, 24.960,00 € im Jahr");
    }
    void aRecurringMeetingsCostShouldBeInTheRunsCurrency()
    {
        QFETCH(QString, currency);
        QFETCH(QLocale, locale);
        QFETCH(QString, cost);
        // The weekly repeat is built directly and not read from a file, so a failure here points
        // at the wording and not at the reader.
        const CalendarRepeat weekly{CalendarRepeat::Every::Week, 1, 1};
        QCOMPARE(CalendarFile::repeatCost(weekly, 480 * 10000, locale, currency), cost);
    }
    void aMovedOccurrenceShouldCostWhatItsSeriesDoes()
    {
        // The second event has the series' UID and a RECURRENCE-ID but no rule of its own. It
        // moves the occurrence of 17 December from 09:00 to 13:00 UTC.
        const QByteArray file =
            calendar(vevent("j", "SUMMARY:Jour fixe\nDTSTART:20261210T090000Z\nDTEND:20261210T100000Z\n"
                                 "RRULE:FREQ=WEEKLY\n") +
                     vevent("j", "SUMMARY:Jour fixe\nRECURRENCE-ID:20261217T090000Z\n"
                                 "DTSTART:20261217T130000Z\nDTEND:20261217T140000Z\n"));
        // 13:10 lies in the moved occurrence and outside the old hour, so the event found is the
        // exception. Its repeat has to come from the series; with none the text would be empty, as
        // for a meeting held once.
        const CalendarReading r = CalendarFile::read(file, utc("2026-12-17T13:10:00"));
        QCOMPARE(r.found, Found::InProgress);
        QCOMPARE(CalendarFile::repeatCost(r.events[0].repeat, 480 * 10000, QLocale(QLocale::German)),
                 QStringLiteral("jede Woche: 480,00 € je Termin, 24.960,00 € im Jahr"));
    }
};

QTEST_GUILESS_MAIN(CalendarTest)
#include "tst_calendar.moc"
