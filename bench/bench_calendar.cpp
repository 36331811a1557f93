// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile calendar files and the largest honest one, each read in a child process of its own: what
// the reader says, how long it took and the most memory it held beyond the text itself.
#include "calendar/CalendarFile.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Body must consist of whole lines, each with its CRLF, since the closing line is joined straight
// on. The wrapper adds four lines and the event in now has six, so the file of MaxLines - 12 short
// lines comes to MaxLines - 2.
QByteArray calendar(const QByteArray &body)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//EN\r\n" + body + "END:VCALENDAR\r\n";
}

// Its start, 09:00 UTC on 17 December 2026, is the very second main gives the reader as the
// present (1797498000), so the event has just begun.
const QByteArray now = "BEGIN:VEVENT\r\nUID:now\r\nSUMMARY:Jetzt\r\nDTSTART:20261217T090000Z\r\n"
                       "DTEND:20261217T100000Z\r\nEND:VEVENT\r\n";

// The process's peak resident memory in KiB.
long peakKiB()
{
    // Gives -1 when the file can't be opened or has no VmHWM line.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Read whole before splitting, because files in /proc report a size of 0. A line such as
    // "VmHWM:    5120 kB" gives 5120.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Linux sets the peak back to the present resident size when 5 is written here. Without it, the
// copies made while building a text would hide what the reader itself takes. The write is buffered
// and goes out when the file closes on return, before the caller measures.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

const char *name(CalendarReading::Found f)
{
    using F = CalendarReading::Found;
    // No default case, so a compiler can warn when an enumerator has no text here.
    switch (f) {
    case F::InProgress: return "in progress";
    case F::NextToday: return "next today";
    case F::Choice: return "choice";
    case F::NoEvent: return "no event";
    case F::NotACalendar: return "no calendar";
    case F::TooLarge: return "too large";
    case F::Unreadable: return "unreadable";
    case F::NotAFile: return "no file";
    case F::TooDeep: return "too deep";
    case F::TooManyZones: return "too many zones";
    case F::TooManyParts: return "too many lines or parts";
    case F::TooManyRepeats: return "too many repeats";
    case F::TooSlow: return "too slow";
    }
    return "?";
}

} // namespace

int main()
{
    // Functions rather than finished texts: each is called only in its child, so the parent never
    // holds the big files and no child inherits another's.
    const std::vector<std::pair<const char *, std::function<QByteArray()>>> files = {
        {"400,000 nested events",
         [] { return calendar(QByteArray("BEGIN:VEVENT\r\n").repeated(400000) + QByteArray("END:VEVENT\r\n").repeated(400000)); }},
        {"every minute since 1900, COUNT=2000000000",
         [] {
             // Two billion minutes are some 3,800 years, so the series is still running at the
             // time of reading.
             return calendar("BEGIN:VEVENT\r\nUID:m\r\nSUMMARY:Minute\r\nDTSTART:19000101T000000Z\r\nDURATION:PT1M\r\n"
                             "RRULE:FREQ=MINUTELY;COUNT=2000000000\r\nEND:VEVENT\r\n");
         }},
        {"every second, no end",
         [] {
             // From 1 December to the time of reading lie 1,414,800 occurrences, and neither COUNT
             // nor UNTIL ends the series.
             return calendar(now + "BEGIN:VEVENT\r\nUID:s\r\nSUMMARY:S\r\nDTSTART:20261201T000000Z\r\nDURATION:PT1S\r\n"
                                   "RRULE:FREQ=SECONDLY\r\nEND:VEVENT\r\n");
         }},
        {"50,000 time zones",
         [] {
             QByteArray zones;
             for (int i = 0; i < 50000; ++i)
                 zones += "BEGIN:VTIMEZONE\r\nTZID:Z" + QByteArray::number(i) +
                          "\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
                          "END:STANDARD\r\nEND:VTIMEZONE\r\n";
             return calendar(zones + now);
         }},
        {"1,000 time zones (the most taken)",
         [] {
             QByteArray zones;
             for (int i = 0; i < CalendarFile::MaxZones; ++i)
                 zones += "BEGIN:VTIMEZONE\r\nTZID:Z" + QByteArray::number(i) +
                          "\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
                          "END:STANDARD\r\nEND:VTIMEZONE\r\n";
             return calendar(zones + now);
         }},
        {"a 15 MB summary",
         [] {
             // One unfolded content line.
             return calendar("BEGIN:VEVENT\r\nUID:l\r\nSUMMARY:" + QByteArray(15 * 1024 * 1024, 'x') +
                             "\r\nDTSTART:20261217T090000Z\r\nDTEND:20261217T100000Z\r\nEND:VEVENT\r\n");
         }},
        {"2.3 million short lines", [] { return calendar(now + QByteArray("X-A:1\r\n").repeated(2300000)); }},
        {"500,000 short lines (the most taken)",
         [] { return calendar(now + QByteArray("X-A:1\r\n").repeated(CalendarFile::MaxLines - 12)); }},
        {"16 MB: 15,000 meetings of 20 people",
         [] {
             // Each meeting has 26 lines, so the file has 390,010 with now and the wrapper. The
             // one current event comes last, after 15,000 past ones.
             QByteArray people;
             for (int i = 0; i < 20; ++i)
                 people += "ATTENDEE;PARTSTAT=ACCEPTED:mailto:p" + QByteArray::number(i) + "@example.org\r\n";
             QByteArray body;
             for (int i = 0; i < 15000; ++i)
                 body += "BEGIN:VEVENT\r\nUID:e" + QByteArray::number(i) +
                         "\r\nSUMMARY:Alt\r\nDTSTART:20200101T080000Z\r\nDTEND:20200101T083000Z\r\n" + people +
                         "END:VEVENT\r\n";
             return calendar(body + now);
         }},
    };
    std::printf("%-42s %10s  %-24s %8s %10s\n", "file", "bytes", "read as", "ms", "peak MB");
    // Flushed before the first fork, or each child would inherit the buffered heading and print it
    // again.
    std::fflush(stdout);
    for (const auto &[title, make] : files) {
        const pid_t child = ::fork();
        if (child == 0) {
            const QByteArray text = make();
            // The order matters: the text is made first, then the peak reset and noted, so the
            // difference leaves the text out.
            resetPeak();
            const long before = peakKiB();
            QElapsedTimer took;
            took.start();
            const CalendarReading r =
                CalendarFile::read(text, QDateTime::fromSecsSinceEpoch(1797498000, Qt::UTC), QDeadlineTimer(5000));
            // Taken before the peak is read and the row printed, so neither counts as reading
            // time.
            const qint64 ms = took.elapsed();
            std::printf("%-42s %10lld  %-24s %8lld %10.1f\n", title, static_cast<long long>(text.size()), name(r.found),
                        static_cast<long long>(ms), static_cast<double>(peakKiB() - before) / 1024.0);
            // _exit doesn't flush stdio, so the row would be lost without this when the output is
            // buffered.
            std::fflush(stdout);
            ::_exit(0);
        }
        // Waiting here runs the children one at a time, so they don't disturb each other's
        // timings.
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that crashes, say by overflowing its stack, costs only its own row; the
        // remaining files are still read.
        if (!WIFEXITED(status))
            std::printf("%-42s ended by signal %d\n", title, WTERMSIG(status));
    }
    return 0;
}
