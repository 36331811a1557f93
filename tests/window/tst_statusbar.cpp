// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"
#include "resources/Texts.h"
#include "platform/MemoryStatus.h"
#include "settings/DateFormat.h"
#include "statusbar/SMBar.h"

#include <QApplication>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

#include <cstdlib>

namespace {

// Counts the paints a widget receives.
class PaintCounter : public QObject
{
  public:
    // This only grows; a test compares two readings of it, as paintsAfter() does, and never sets
    // it back.
    int paints = 0;
    QRegion painted; // all that was painted since the test last cleared it
    // Installed on a widget, this sees each event before the widget does.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            // The cast holds because the event type was checked above. Regions are united, so
            // several paints between two clearings add up to the full area touched.
            painted += static_cast<QPaintEvent *>(event)->region();
        }
        // False passes the event on. Returning true would swallow the paint and leave the bar
        // undrawn.
        return false;
    }
};

// A shown bar at a fixed size with a clock the test moves.
struct Bar
{
    TSystembar bar;
    // A Tuesday, with one-digit hour, minute and second, so the expected texts also show the
    // padding: 09:05:07.
    QDateTime now{QDate(2026, 12, 15), QTime(9, 5, 7)};
    PaintCounter counter;

    // By default a failed QVERIFY only returns from this constructor: the test function goes on,
    // but without the counter installed.
    explicit Bar(QSize size = QSize(600, 17))
    {
        // The lambda reads the member at each call, so a test moves the bar's time just by
        // assigning to now. It holds this, so the struct must stay where it was built.
        bar.setClock([this] { return now; });
        bar.resize(size);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // Installed only once the window is exposed, so the paints that showing the bar caused up
        // to here are not counted.
        bar.installEventFilter(&counter);
    }
    // Counts the paints f causes. Events already pending are processed first so that they aren't
    // charged to f, and those f leaves behind are processed before the second reading. Several
    // update() calls inside f merge into one paint, while a repaint() is counted at once.
    int paintsAfter(const std::function<void()> &f)
    {
        QApplication::processEvents();
        const int before = counter.paints;
        f();
        QApplication::processEvents();
        return counter.paints - before;
    }
    int textWidth(const QString &text) const { return QFontMetrics(bar.font()).horizontalAdvance(text); }
};

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the one of the same name. Each test builds its own bar; what they share is
// the default locale.
class StatusBarTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // Runs once before the tests. The expected names, such as "Di." and "Dezember", depend on this
    // locale, whatever the machine is set to.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void shouldStartWithItsDefaults();
    void shouldFormEachModesText();
    void cellTable_data();
    void cellTable();
    void shouldSizeKeyStatusCellOnAllKeys();
    void shouldRepaintOnlyOnChange();
    void shouldRedrawOnlyTheCellWhoseTextChanged();
    void shouldApplyNewFormatAtNextTick();
    void panelModesShouldResetToLabelsAndRecomputeAtOnce();
    void shouldDrawCellsAndBevelsWhereTheTableSays();
    void shouldDrawTheProgramsConfigurationWithoutBevel();
    void theWindowsFreeTextShouldStayWholeAsTheDateGivesWay_data();
    void theWindowsFreeTextShouldStayWholeAsTheDateGivesWay();
    void shouldRaiseResizeExceptWhileLoading();
    void shouldWakeOnlyWhenAShownTextCanChange_data();
    void shouldWakeOnlyWhenAShownTextCanChange();
    void shouldRefreshTheTimeOnTheSecond();
    void theClockShouldChangeOnTheWallClocksSecond();
};

void StatusBarTest::shouldStartWithItsDefaults()
{
    TSystembar bar;
    QCOMPARE(bar.Alignment(), paRight);
    QCOMPARE(bar.PanelBevel(), pbLowered);
    QCOMPARE(bar.FormatDate(), QStringLiteral("ddd dd-mmm-yyyy"));
    QCOMPARE(bar.FormatTime(), QStringLiteral("hh:nn"));
    // The extra parentheses keep the preprocessor from taking the commas in the braces as macro
    // arguments.
    QVERIFY((bar.PanelModes() == TPanelModes{pmTotalMemory, pmAvailMemory, pmKeyStatus, pmDate, pmTime}));
    QVERIFY(bar.SimpleText().isEmpty());
    for (const QString &text : bar.panelTexts())
        QVERIFY(text.isEmpty());
}

void StatusBarTest::shouldFormEachModesText()
{
    TSystembar bar;
    // The clock must be in place before setPanelModes(), which forms the texts at once: no Tick()
    // is called in this test.
    bar.setClock([] { return QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7)); });
    TPanelModes all;
    all = {pmGDIResource,  pmSystemResource, pmUserResource, pmTotalPageFile, pmAvailPageFile,
           pmTotalVirtual, pmAvailVirtual,   pmTotalMemory,  pmAvailMemory,   pmMemoryInUse,
           pmKeyStatus,    pmDate,           pmTime};
    bar.setPanelModes(all);
    const TPanels &t = bar.panelTexts();
    QCOMPARE(t[pmGDIResource], QStringLiteral("GDI: %"));
    QCOMPARE(t[pmSystemResource], QStringLiteral("SYSTEM: %"));
    QCOMPARE(t[pmUserResource], QStringLiteral("USER: %"));
    // The leading [1-9] rejects both a zero figure and padding. The available page file may be
    // zero, so it is checked apart from the loop.
    const QRegularExpression kib(QStringLiteral(
        "^(TotalPageFile|AvailPageFile|TotalVirtual|AvailVirtual|Memory|AvailMemory): [1-9][0-9]*Kb$"));
    for (TPanelMode m : {pmTotalPageFile, pmTotalVirtual, pmAvailVirtual, pmTotalMemory, pmAvailMemory})
        QVERIFY2(kib.match(t[m]).hasMatch(), qPrintable(t[m]));
    // A machine may have committed more than its limit (Linux lets it, without swap too): none left.
    QVERIFY2(QRegularExpression(QStringLiteral("^AvailPageFile: (0|[1-9][0-9]*)Kb$")).match(t[pmAvailPageFile]).hasMatch(),
             qPrintable(t[pmAvailPageFile]));
    // Accepts whole percentages from 0 to 100 without leading zeros, so neither 07 nor 101 passes.
    QVERIFY(QRegularExpression(QStringLiteral("^MemoryInUse: ([0-9]|[1-9][0-9]|100)%$"))
                .match(t[pmMemoryInUse])
                .hasMatch());
    // 64-bit figures: the 128 TiB address space is beyond a 32-bit count.
    QCOMPARE(t[pmTotalVirtual], QStringLiteral("TotalVirtual: 137438953472Kb"));
    // Offscreen there is no X11 display: every lock key reads off.
    QCOMPARE(t[pmKeyStatus], QString(13, QLatin1Char(' ')));
    // The dots come from the German short names, not from the format: "ddd dd-mmm-yyyy" gives
    // "Di." and "Dez." with the format's own blank and dashes between.
    QCOMPARE(t[pmDate], QStringLiteral("Di. 15-Dez.-2026"));
    // In these formats nn stands for the minutes. The seconds of 09:05:07 are cut off, not
    // rounded.
    QCOMPARE(t[pmTime], QStringLiteral("09:05"));
}

void StatusBarTest::cellTable_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QList<int>>("modes");
    QTest::newRow("right, date and time") << int(paRight) << QList<int>{pmDate, pmTime};
    QTest::newRow("right, defaults") << int(paRight)
                                     << QList<int>{pmTotalMemory, pmAvailMemory, pmKeyStatus, pmDate, pmTime};
    QTest::newRow("right, none") << int(paRight) << QList<int>{};
    QTest::newRow("left, memory and time") << int(paLeft) << QList<int>{pmTotalMemory, pmTime};
    // Without a time cell the free text starts at a different offset, so this row reaches the
    // other branch of the start calculation in cellTable().
    QTest::newRow("left, memory without time") << int(paLeft) << QList<int>{pmGDIResource, pmTotalMemory};
    QTest::newRow("left, none") << int(paLeft) << QList<int>{};
}

// Works out the layout a second time from the text widths alone and compares it with what the bar
// reports, so a change to the bar's spacing has to be repeated here.
void StatusBarTest::cellTable()
{
    QFETCH(int, alignment);
    QFETCH(QList<int>, modes);
    Bar b;
    TPanelModes set;
    for (int m : modes)
        set.Include(TPanelMode(m));
    b.bar.setAlignment(TPanelAlignment(alignment));
    b.bar.setPanelModes(set);
    b.bar.setSimpleText(QStringLiteral("free"));
    // repaint() paints before it returns, so the geometry read below belongs to a finished paint
    // with all the settings above in place.
    b.bar.repaint();

    const int B = TSystembar::BevelWidth;
    const int right = b.bar.width();
    const TPanels &texts = b.bar.panelTexts();
    // The key status cell, when selected, is as wide as its fullest text, whatever is lit. Any
    // other mode is as wide as its current text, and an empty text takes no room.
    auto width = [&](int m) {
        if (m == pmKeyStatus && set.Contains(pmKeyStatus))
            return b.textWidth(QStringLiteral("NUM CAPS SCRL"));
        return texts[m].isEmpty() ? 0 : b.textWidth(texts[m]);
    };
    if (alignment == paLeft) {
        int x = 0;
        for (int m = 0; m < PanelModeCount; ++m) {
            // An unused mode still reports a position, that of the next used cell, with width 0. A
            // used cell 50 pixels wide moves x on by 54 + 2B.
            QCOMPARE(b.bar.cellLeft(TPanelMode(m)), x);
            QCOMPARE(b.bar.cellWidth(TPanelMode(m)), width(m));
            if (width(m))
                x += width(m) + 2 * B + 4;
        }
        // The free text starts 2 pixels after the time cell, or 2B + 6 after the last used cell.
        const int from = set.Contains(pmTime) ? x + 2 : x + 2 * B + 6;
        // With no cells at all x is still 0, so the text starts at 2B + 6. On the right it stops 2
        // pixels short of the bar's edge.
        QCOMPARE(b.bar.simpleTextRange(), qMakePair(from, right - 2));
    } else {
        int x = right;
        // Cells are packed against the right edge, so the walk runs from the last mode to the
        // first and x is lowered before the comparison. Afterwards x is the left of the first used
        // cell, or the bar's width if there is none: 600 then gives a free text from 2 to 598 - B.
        for (int m = PanelModeCount - 1; m >= 0; --m) {
            if (width(m))
                x -= width(m) + 2 * B + 4;
            QCOMPARE(b.bar.cellLeft(TPanelMode(m)), x);
            QCOMPARE(b.bar.cellWidth(TPanelMode(m)), width(m));
        }
        QCOMPARE(b.bar.simpleTextRange(), qMakePair(2, x - B - 2));
    }
}

void StatusBarTest::shouldSizeKeyStatusCellOnAllKeys()
{
    Bar b;
    b.bar.setPanelModes({pmKeyStatus, pmTime});
    b.bar.repaint();
    // No key is lit, so the text is 13 blanks, as many characters as "NUM CAPS SCRL" but narrower
    // in a proportional font. Sizing the cell on the blanks would make the cells move whenever a
    // lock key is switched on.
    QCOMPARE(b.bar.panelTexts()[pmKeyStatus], QString(13, QLatin1Char(' ')));
    QCOMPARE(b.bar.cellWidth(pmKeyStatus), b.textWidth(QStringLiteral("NUM CAPS SCRL")));
}

void StatusBarTest::shouldRepaintOnlyOnChange()
{
    Bar b;
    b.bar.setPanelModes({pmDate, pmTime});
    b.bar.setFormatTime(QStringLiteral("hh:nn:ss"));
    // One paint is due here because setFormatTime() left the old text standing; this tick turns
    // "09:05" into "09:05:07".
    QCOMPARE(b.paintsAfter([&] { b.bar.Tick(); }), 1);
    // The clock stands still, so four more ticks form the same texts and must not paint.
    QCOMPARE(b.paintsAfter([&] {
        for (int i = 0; i < 4; ++i)
            b.bar.Tick();
    }),
             0);
    b.now = b.now.addSecs(1);
    QCOMPARE(b.paintsAfter([&] { b.bar.Tick(); }), 1);
    QCOMPARE(b.bar.panelTexts()[pmTime], QStringLiteral("09:05:08"));
    // Setting a property to the value it already has must cost no paint. setPanelModes() is left
    // out of this list because giving it the same set does have an effect: it puts the texts back
    // to their labels.
    QCOMPARE(b.paintsAfter([&] {
        b.bar.setSimpleText(b.bar.SimpleText());
        b.bar.setAlignment(b.bar.Alignment());
        b.bar.setPanelBevel(b.bar.PanelBevel());
        b.bar.setFormatDate(b.bar.FormatDate());
        b.bar.setFormatTime(b.bar.FormatTime());
    }),
             0);
    QCOMPARE(b.paintsAfter([&] { b.bar.setSimpleText(QStringLiteral("x")); }), 1);
    QCOMPARE(b.paintsAfter([&] { b.bar.setPanelBevel(pbRaised); }), 1);
}

void StatusBarTest::shouldRedrawOnlyTheCellWhoseTextChanged()
{
    Bar b;
    b.bar.setPanelModes({pmDate, pmTime});
    b.bar.setFormatTime(QStringLiteral("hh:nn:ss"));
    b.bar.setSimpleText(QStringLiteral("Steuerung: Rechtsklick"));
    // Forms the texts in the new format and lets their paint pass, so that the steps below start
    // from a settled bar.
    b.bar.Tick();
    QApplication::processEvents();
    // The area a cell may draw in, over the full height. The panel itself starts 2 pixels in and
    // ends at width + 2B + 4, so this leaves 2 pixels to spare on the right.
    const auto cell = [&](TPanelMode m) {
        return QRect(b.bar.cellLeft(m), 0, b.bar.cellWidth(m) + 2 * TSystembar::BevelWidth + 6,
                     b.bar.height());
    };
    const auto shown = [&] {
        QApplication::processEvents();
        // grab() renders the bar through a paint event of its own, which the counter sees too.
        // That is why counter.painted is emptied before each step that is measured.
        return b.bar.grab().toImage();
    };
    // A full paint of the same state, to compare what the partial ones left on the screen.
    const auto drawnWhole = [&] {
        b.bar.update();
        return shown();
    };

    // The next second: the time cell alone.
    b.counter.painted = {};
    b.now = b.now.addSecs(1);
    QCOMPARE(b.paintsAfter([&] { b.bar.Tick(); }), 1);
    // Guards the next check, which says something only if a painted area was recorded.
    QVERIFY(!b.counter.painted.isEmpty());
    QVERIFY2(cell(pmTime).contains(b.counter.painted.boundingRect()), "more than the time cell was drawn");
    QImage partial = shown();
    QCOMPARE(partial, drawnWhole());

    // Midnight a week on (a date of the same width): the date and the time, the simple text untouched.
    b.counter.painted = {};
    // Also a Tuesday with a two-digit day, so "Di. 22-Dez.-2026" is as wide as the text before it
    // where digits share one width. Another width would lay out the whole bar and fail the check
    // on the free text.
    b.now = QDateTime(QDate(2026, 12, 22), QTime(0, 0, 0));
    // Date and time both change, yet their updates merge into a single paint.
    QCOMPARE(b.paintsAfter([&] { b.bar.Tick(); }), 1);
    QCOMPARE(b.bar.panelTexts()[pmDate], QStringLiteral("Di. 22-Dez.-2026"));
    // The second value is one past the end, so the width is simply to - from.
    const auto [from, to] = b.bar.simpleTextRange();
    QVERIFY2(!b.counter.painted.intersects(QRect(from, 0, to - from, b.bar.height())),
             "the simple text was drawn again");
    partial = shown();
    QCOMPARE(partial, drawnWhole());

    // A text of another width moves the cells: everything is laid out and drawn again.
    b.counter.painted = {};
    // The added weekday makes the time wider. As the cells hang on the right edge, the date and
    // the end of the free text move as well.
    b.bar.setFormatTime(QStringLiteral("hh:nn:ss (ddd)"));
    b.bar.Tick();
    QApplication::processEvents();
    QCOMPARE(b.counter.painted.boundingRect(), b.bar.rect());
    QCOMPARE(b.bar.cellWidth(pmTime), b.textWidth(b.bar.panelTexts()[pmTime]));
    partial = shown();
    QCOMPARE(partial, drawnWhole());

    // A new font measures again.
    QFont larger = b.bar.font();
    larger.setPointSize(larger.pointSize() + 4);
    // No tick follows and the text is the same as before, so a width remembered from the old font
    // would show up here.
    b.bar.setFont(larger);
    QApplication::processEvents();
    QCOMPARE(b.bar.cellWidth(pmTime), b.textWidth(b.bar.panelTexts()[pmTime]));
}

void StatusBarTest::shouldApplyNewFormatAtNextTick()
{
    Bar b;
    b.bar.setPanelModes({pmTime});
    QCOMPARE(b.bar.panelTexts()[pmTime], QStringLiteral("09:05"));
    b.bar.setFormatTime(QStringLiteral("hh:nn:ss"));
    // A new format leaves the shown text alone; only the tick below applies it.
    QCOMPARE(b.bar.panelTexts()[pmTime], QStringLiteral("09:05"));
    QCOMPARE(b.paintsAfter([&] { b.bar.Tick(); }), 1);
    QCOMPARE(b.bar.panelTexts()[pmTime], QStringLiteral("09:05:07"));
    // The date cell is today at midnight, whatever its format asks.
    b.bar.setPanelModes({pmDate});
    // The clock says 09:05:07, but the time parts of a date format come out as zeros.
    b.bar.setFormatDate(QStringLiteral("dd hh:nn:ss"));
    b.bar.Tick();
    QCOMPARE(b.bar.panelTexts()[pmDate], QStringLiteral("15 00:00:00"));
}

void StatusBarTest::panelModesShouldResetToLabelsAndRecomputeAtOnce()
{
    Bar b;
    b.bar.Tick();
    QVERIFY(b.bar.panelTexts()[pmTotalMemory].startsWith(QStringLiteral("Memory: ")));
    // A smaller set: recomputed and repainted at once, without the removed cells.
    QCOMPARE(b.paintsAfter([&] {
        // Counted inside the call to show that the paint happens before setPanelModes() returns.
        // The outer count of 1 then shows that no second paint was left pending.
        const int before = b.counter.paints;
        b.bar.setPanelModes({pmTime});
        QCOMPARE(b.counter.paints, before + 1);
    }),
             1);
    QCOMPARE(b.bar.panelTexts()[pmTime], QStringLiteral("09:05"));
    for (int m = 0; m < pmTime; ++m)
        QVERIFY(b.bar.panelTexts()[m].isEmpty());
    // The same set again: only the labels, recomputed at the next tick.
    b.bar.setPanelModes({pmTime});
    // The label appears although this mode is not in the set: the reset covers unselected modes
    // too, and the next tick empties them. The time has no label, so its text is empty until then.
    QCOMPARE(b.bar.panelTexts()[pmTotalMemory], QStringLiteral("Memory: "));
    QCOMPARE(b.bar.panelTexts()[pmTime], QString());
    b.bar.Tick();
    QCOMPARE(b.bar.panelTexts()[pmTime], QStringLiteral("09:05"));
    QVERIFY(b.bar.panelTexts()[pmTotalMemory].isEmpty());
}

void StatusBarTest::shouldDrawCellsAndBevelsWhereTheTableSays()
{
    Bar b(QSize(700, 17));
    QList<QPair<int, QRect>> drawn;
    // A failed comparison leaves only this lambda, before the append, so it would also show as a
    // missing entry in drawn.
    b.bar.OnDrawPanel = [&](TSystembar *bar, TPanelMode panel, const QRect &rect) {
        QCOMPARE(bar, &b.bar);
        drawn.append({int(panel), rect});
    };
    b.bar.Tick();
    // Drops whatever earlier paints recorded, so the list holds just the calls made by the grab()
    // below.
    drawn.clear();
    // Image pixels are used as widget coordinates from here on, which needs a device pixel ratio
    // of 1.
    const QImage image = b.bar.grab().toImage();
    const QList<int> order{pmTotalMemory, pmAvailMemory, pmKeyStatus, pmDate, pmTime};
    // Has to pass before the loop, which indexes drawn by the positions in order.
    QCOMPARE(drawn.size(), order.size());
    const QColor shadow = b.bar.palette().color(QPalette::Dark);
    const QColor highlight = b.bar.palette().color(QPalette::Light);
    for (int i = 0; i < order.size(); ++i) {
        const TPanelMode m = TPanelMode(order[i]);
        const QRect r = drawn[i].second;
        QCOMPARE(drawn[i].first, int(m));
        // The rectangle starts 2 pixels into the cell and is width + 2B + 2 wide, so it ends
        // exactly where the next cell begins. The next rectangle's own 2 pixels make the gap
        // checked below.
        QCOMPARE(r, QRect(b.bar.cellLeft(m) + 2, 0, b.bar.cellWidth(m) + 2 * TSystembar::BevelWidth + 2, 17));
        // Lowered: shadow along the top and the left, highlight along the bottom and the right.
        QCOMPARE(image.pixel(r.left(), 0), shadow.rgb());
        QCOMPARE(image.pixel(r.left() + 3, 0), shadow.rgb());
        QCOMPARE(image.pixel(r.left(), 8), shadow.rgb());
        QCOMPARE(image.pixel(r.right(), 8), highlight.rgb());
        QCOMPARE(image.pixel(r.left() + 3, 16), highlight.rgb());
        QCOMPARE(image.pixel(r.right(), 0), highlight.rgb()); // the top line leaves out its end point
        // Adjacent cells are 2 pixels apart.
        if (i > 0)
            QCOMPARE(r.left() - drawn[i - 1].second.right() - 1, 2);
    }
    // The last panel reaches the final column of the 700 pixel bar, as QRect::right() is the last
    // column inside.
    QCOMPARE(drawn.last().second.right(), 699);
}

void StatusBarTest::shouldDrawTheProgramsConfigurationWithoutBevel()
{
    Bar b(QSize(700, 17));
    b.bar.setPanelBevel(pbNone);
    b.bar.setFormatDate(QStringLiteral("dddd, dd. mmmm yyyy"));
    b.bar.setFormatTime(QStringLiteral("hh:nn:ss"));
    b.bar.setPanelModes({pmDate, pmTime});
    b.bar.setSimpleText(QStringLiteral("Steuerung: Rechtsklick | Hilfe: Logo oben | WARTE"));
    const QImage image = b.bar.grab().toImage();
    const QColor background = b.bar.palette().color(b.bar.backgroundRole());
    const QColor text = b.bar.palette().color(b.bar.foregroundRole());
    const int timeLeft = b.bar.cellLeft(pmTime) + 2;
    // A bevel would colour this corner and the right edge below; with pbNone both must show plain
    // background.
    QCOMPARE(image.pixel(timeLeft, 0), background.rgb());
    QCOMPARE(image.pixel(699, 8), background.rgb());
    // Looks for a pixel that differs from the background in the columns from up to, but not
    // including, to.
    auto inkIn = [&](int from, int to) {
        for (int x = from; x < to; ++x)
            for (int y = 0; y < 17; ++y)
                if (image.pixel(x, y) != background.rgb())
                    return true;
        return false;
    };
    QVERIFY(inkIn(timeLeft, 700));                        // the time
    QVERIFY(inkIn(b.bar.cellLeft(pmDate) + 2, timeLeft)); // the date
    QVERIFY(inkIn(2, b.bar.simpleTextRange().second));    // the free text
    QVERIFY(!inkIn(0, 2));                                // the margin before the text
    // The free text ends B + 2 before the date cell and the date's panel starts 2 pixels inside
    // it, so these B + 4 columns must stay empty.
    QVERIFY(!inkIn(b.bar.simpleTextRange().second, b.bar.cellLeft(pmDate) + 2));
    QCOMPARE(b.bar.panelTexts()[pmDate], QStringLiteral("Dienstag, 15. Dezember 2026"));
    Q_UNUSED(text);
}

void StatusBarTest::theWindowsFreeTextShouldStayWholeAsTheDateGivesWay_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QDate>("date");
    // Thursday in September: the longest names of the German long form.
    for (const QDate &date : {QDate(2027, 1, 3), QDate(2027, 9, 30)})
        for (int width : {410, 450, 600, 900})
            QTest::addRow("%d px, %s", width, qPrintable(date.toString(Qt::ISODate))) << width << date;
}

void StatusBarTest::theWindowsFreeTextShouldStayWholeAsTheDateGivesWay()
{
    // The real window, waiting, in the face this machine has (run at twice the scale as well).
    QFETCH(int, width);
    QFETCH(QDate, date);
    WindowFixture::Window w(QByteArray(), true);
    TSystembar &bar = *parts(w.form).SysBar;
    // The date is captured by value, so the bar's clock doesn't depend on this function's
    // variables.
    bar.setClock([date] { return QDateTime(date, QTime(23, 59, 58)); });
    bar.Tick();
    w.form->resize(width, 410);
    // The window's layout may reach the bar only after further events, so this waits for the new
    // width, 6 pixels less than the form's.
    QTRY_COMPARE(bar.width(), width - 6);
    bar.repaint();

    const QString text = bar.SimpleText();
    // Makes sure the window is in its waiting state, since the last check below looks for the end
    // of this very text.
    QVERIFY2(text.endsWith(Texts::statusWaitingSuffix), qPrintable(text));
    const QFontMetrics metrics(bar.font());
    const auto [from, to] = bar.simpleTextRange();
    QVERIFY2(to - from >= metrics.horizontalAdvance(text),
             qPrintable(QStringLiteral("%1 of %2 px for the free text, date \"%3\"")
                            .arg(to - from)
                            .arg(metrics.horizontalAdvance(text))
                            .arg(bar.cellText(pmDate))));

    // The cells keep to the right, the time whole; the date takes the longest form that leaves
    // the text whole: the long one, "So, 03.01.2027", or none.
    const int gap = 2 * TSystembar::BevelWidth + 4;
    // The same step as in cellTable(): a cell's left, its width and 2B + 4 lead to the next cell,
    // or here to the bar's edge.
    QCOMPARE(bar.cellLeft(pmTime) + bar.cellWidth(pmTime) + gap, bar.width());
    QCOMPARE(bar.cellText(pmTime), QStringLiteral("23:59:58"));
    // Formatted at midnight, as the bar does for its date cell.
    const QString longDate = DateFormat::format(bar.FormatDate(), QDateTime(date, QTime()), QLocale());
    const QString shortDate = DateFormat::shortDate(date, QLocale());
    const QString shown = bar.cellText(pmDate);
    // With no date the free text would run from 2 to B + 2 before the time cell, and this is that
    // length. The time cell stays where it is whichever date is chosen, so the figure holds for
    // all three outcomes.
    const int room = bar.cellLeft(pmTime) - 2 - TSystembar::BevelWidth - 2; // for the text and a date
    // A shown date costs its text width plus the cell's spacing, taken from the free text's room.
    auto fits = [&](const QString &d) {
        return room - (metrics.horizontalAdvance(d) + gap) >= metrics.horizontalAdvance(text);
    };
    QVERIFY(shown == longDate || shown == shortDate || shown.isEmpty());
    // A shorter form is allowed only when the longer one would have cut the free text. That the
    // chosen form itself fits was checked above.
    if (shown != longDate)
        QVERIFY2(!fits(longDate), qPrintable(shown));
    if (shown.isEmpty())
        QVERIFY(!fits(shortDate));
    // Without this a bar that dropped the date too readily at every width would be judged only by
    // the calculation above.
    if (width == 900)
        QCOMPARE(shown, longDate);
    QCOMPARE(bar.cellWidth(pmDate), shown.isEmpty() ? 0 : metrics.horizontalAdvance(shown));
    qInfo("%d px: date \"%s\"", width, qPrintable(shown));

    // And it reads so on the screen: the last letter of "WARTE" is drawn, and nothing after it
    // up to the first cell.
    const QImage image = bar.grab().toImage();
    const QRgb background = bar.palette().color(bar.backgroundRole()).rgb();
    const qreal dpr = image.devicePixelRatio();
    // Scales to image pixels: at a ratio of 2 the columns 10 to 12 are read as 20 to 23.
    auto inked = [&](int left, int right) { // in the bar's pixels
        for (int x = int(left * dpr); x < int(right * dpr); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixel(x, y) != background)
                    return true;
        return false;
    };
    const int end = from + metrics.horizontalAdvance(text);
    // The last letter lies between the width of the text without it and the width of the whole
    // text.
    QVERIFY(inked(from + metrics.horizontalAdvance(text.chopped(1)), end));
    const int firstCell = shown.isEmpty() ? bar.cellLeft(pmTime) : bar.cellLeft(pmDate);
    // One pixel is left for the edge of the last letter, and the first panel starts 2 pixels into
    // its cell.
    QVERIFY(!inked(end + 1, firstCell + 2));
}

void StatusBarTest::shouldRaiseResizeExceptWhileLoading()
{
    Bar b;
    int resizes = 0;
    b.bar.OnResize = [&](QObject *sender) {
        QCOMPARE(sender, &b.bar);
        ++resizes;
    };
    b.bar.resize(500, 17);
    // A visible widget gets its resize event inside resize(), so no event processing is needed
    // before this check.
    QCOMPARE(resizes, 1);
    b.bar.setLoading(true);
    const int paints = b.paintsAfter([&] { b.bar.resize(450, 17); });
    QCOMPARE(resizes, 1);
    // Loading holds back the callback only; the resized bar must still be painted.
    QVERIFY(paints >= 1);
    b.bar.setLoading(false);
}

void StatusBarTest::shouldWakeOnlyWhenAShownTextCanChange_data()
{
    QTest::addColumn<TPanelModes>("modes");
    // For rows that never wake, this column is not looked at.
    QTest::addColumn<bool>("onTheSecond"); // else every 200 ms; no modes that change: no wake-up
    QTest::addColumn<bool>("wakes");
    QTest::addColumn<bool>("readsMemory");
    QTest::newRow("date and time: on the next whole second")
        << TPanelModes{pmDate, pmTime} << true << true << false;
    QTest::newRow("time alone") << TPanelModes{pmTime} << true << true << false;
    // The time alone could wait for the next second; a single memory cell makes the whole bar wake
    // at the shorter interval.
    QTest::newRow("a memory cell: every 200 ms")
        << TPanelModes{pmAvailMemory, pmTime} << false << true << true;
    QTest::newRow("lock keys: every 200 ms") << TPanelModes{pmKeyStatus} << false << true << false;
    QTest::newRow("fixed texts only: never") << TPanelModes{pmGDIResource} << false << false << false;
    QTest::newRow("no cells: never") << TPanelModes{} << false << false << false;
}

void StatusBarTest::shouldWakeOnlyWhenAShownTextCanChange()
{
    QFETCH(TPanelModes, modes);
    QFETCH(bool, onTheSecond);
    QFETCH(bool, wakes);
    QFETCH(bool, readsMemory);
    // No clock is set here, because the wake-up is compared with the system time below.
    TSystembar bar;
    bar.setPanelModes(modes);
    // Read after setPanelModes(), which forms the texts at once, so that only what Tick() reads is
    // counted.
    const std::uint64_t reads = memoryStatusReads();
    bar.Tick();
    QCOMPARE(memoryStatusReads() > reads, readsMemory);
    const int next = bar.nextTickIn();
    const int msec = QTime::currentTime().msec();
    if (!wakes) {
        QCOMPARE(next, -1);
    } else if (onTheSecond) {
        QVERIFY2(next > 0 && next <= 1000, qPrintable(QString::number(next)));
        // The wake-up lands on the next whole second (a few milliseconds of slack).
        QVERIFY2(std::abs((msec + next) % 1000) <= 20 || (msec + next) % 1000 >= 980,
                 qPrintable(QStringLiteral("%1 + %2").arg(msec).arg(next)));
    } else {
        // The interval started at the tick, so up to 50 ms may have gone by before it was asked
        // for.
        QVERIFY(next > 150 && next <= 200);
    }
}

void StatusBarTest::shouldRefreshTheTimeOnTheSecond()
{
    TSystembar bar;
    bar.setPanelModes({pmTime});
    bar.setFormatTime(QStringLiteral("hh:nn:ss"));
    QDateTime now(QDate(2026, 12, 15), QTime(9, 5, 7));
    bar.setClock([&] { return now; });
    bar.Tick();
    // Nothing calls Tick() after this, so the new text can only come from the bar's own timer. The
    // limit below allows one full second and some slack.
    now = now.addSecs(1);
    QTRY_COMPARE_WITH_TIMEOUT(bar.panelTexts()[pmTime], QStringLiteral("09:05:08"), 1100);
}

void StatusBarTest::theClockShouldChangeOnTheWallClocksSecond()
{
    // Whatever else wakes the program at other moments (the meter's tick, from the moment Start
    // was pressed), the bar's next refresh is due just past the wall clock's next whole second.
    TSystembar bar;
    bar.resize(400, 19);
    bar.setPanelModes({pmDate, pmTime});
    bar.setFormatTime(QStringLiteral("hh:nn:ss"));
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    for (int i = 0; i < 4; ++i) {
        QTest::qWait(230 + 70 * i); // at some other phase each time
        const int due = bar.nextTickIn();
        const int toSecond = 1000 - QTime::currentTime().msec();
        // Both figures count towards a second boundary, so the distance is taken around the
        // circle: 5 against 995 differs by 990, which the check below reads as 10.
        const int off = std::abs(due - toSecond) % 1000;
        QVERIFY2(due >= 0 && std::min(off, 1000 - off) <= 30,
                 qPrintable(QStringLiteral("due in %1 ms, the second in %2").arg(due).arg(toSecond)));
    }
    // Hidden, it wakes for nothing.
    bar.hide();
    QCOMPARE(bar.nextTickIn(), -1);

    // The window's bar, while the meter ticks at its own phase.
    WindowFixture::Window w(QByteArray("[Default]\nHourlyRate=36\n"), true);
    // Found by type, so this relies on the form's first child of that type being the bar meant.
    auto *shown = w.form->findChild<TSystembar *>();
    w.form->Start1Click(nullptr);
    for (int i = 0; i < 3; ++i) {
        QTest::qWait(170 + 90 * i);
        // Called directly, so the meter's tick falls at a moment unrelated to the second. It must
        // not move the bar's next refresh.
        w.form->timerTimer(nullptr);
        const int due = shown->nextTickIn();
        const int toSecond = 1000 - QTime::currentTime().msec();
        const int off = std::abs(due - toSecond) % 1000;
        QVERIFY2(due >= 0 && std::min(off, 1000 - off) <= 30,
                 qPrintable(
                     QStringLiteral("after a tick: due in %1 ms, the second in %2").arg(due).arg(toSecond)));
    }
}

// Supplies main() with the QApplication the widgets need. The moc file is included after it
// because a Q_OBJECT class defined in a .cpp needs its generated code compiled together with it.
QTEST_MAIN(StatusBarTest)
#include "tst_statusbar.moc"
