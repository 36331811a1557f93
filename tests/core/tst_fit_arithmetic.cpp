// SPDX-License-Identifier: GPL-3.0-or-later
// The fit's arithmetic with measuring functions of its own: no font, no window.
#include "meter/FitArithmetic.h"

#include <QTest>

#include <random>

// Checks the rounding division, the fit that tries heights until a text is narrow enough, and the
// faster search that must end where that fit ends. The first two run on tables of worked results,
// with a measuring function that answers just under, at or just over the width limit. The last has
// no table: it draws random panels and texts and takes the plain loop's result as the expected
// one.
class FitArithmeticTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void mulDiv_data();
    void mulDiv();
    void arithmetic_data();
    void arithmetic();
    void searchShouldGiveTheLoopsResultForAnyNarrowingText();
};

void FitArithmeticTest::mulDiv_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("result");
    QTest::newRow("exact") << 80 << 72 << 96 << 60;
    // 78 * 72 / 96 is 58.5, which becomes 59; the next row mirrors it to -59, not -58.
    QTest::newRow("half rounds away from zero") << 78 << 72 << 96 << 59;
    QTest::newRow("negative half away from zero") << -78 << 72 << 96 << -59;
    QTest::newRow("below half") << -58 << 96 << 72 << -77;
    QTest::newRow("above half") << -59 << 96 << 72 << -79;
    QTest::newRow("small positive") << 2 << 96 << 72 << 3;
    // The product, 6000000000, exceeds an int although the result fits in one.
    QTest::newRow("no 32-bit overflow") << 2000000000 << 3 << 4 << 1500000000;
}

void FitArithmeticTest::mulDiv()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(int, result);
    QCOMPARE(Fit::mulDiv(a, b, c), result);
}

void FitArithmeticTest::arithmetic_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("timeLimit");
    QTest::addColumn<int>("fitsBelow"); // the text fits from this height down (0: always)
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("finalHeight");
    QTest::addColumn<int>("measurements");
    QTest::newRow("168 x 408, fits at once") << 408 << 168 << false << 0 << -60 << 80 << 1;
    // The time limit takes 3 off the height, 80 to 77, and the size follows as minus 72/96 of it:
    // 57.75 rounds to -58.
    QTest::newRow("168 x 408, fits at once, time limit") << 408 << 168 << true << 0 << -58 << 77 << 1;
    QTest::newRow("measuring stopped at 78") << 408 << 168 << false << 78 << -59 << 79 << 2;
    QTest::newRow("99 pixels high") << 408 << 99 << false << 0 << 0 << 0 << 1;
    QTest::newRow("99 pixels high, time limit") << 408 << 99 << true << 0 << 2 << -3 << 1;
    QTest::newRow("250 pixels high starts at 160") << 800 << 250 << false << 0 << -120 << 160 << 1;
    // With -1 each height measures too wide. The 40 measurements match steps of two from 80 down
    // to 2.
    QTest::newRow("never fits: stops at height 2") << 408 << 168 << false << -1 << -2 << 3 << 40;
    QTest::newRow("under 100 and too wide does not loop") << 150 << 60 << false << -1 << 0 << 0 << 1;
}

void FitArithmeticTest::arithmetic()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, timeLimit);
    QFETCH(int, fitsBelow);
    QFETCH(int, size);
    QFETCH(int, finalHeight);
    QFETCH(int, measurements);
    // Taken from the code under test, so the widths below lie within one pixel of the real
    // boundary.
    const int limit = Fit::widthLimit(width);
    const Fit::Result r = Fit::fit(width, height, timeLimit, [&](int h) {
        if (fitsBelow == 0)
            return limit; // exactly as wide as the limit counts as fitting
        return (fitsBelow > 0 && h <= fitsBelow) ? limit - 1 : limit + 1;
    });
    QCOMPARE(r.size, size);
    QCOMPARE(r.height, finalHeight);
    QCOMPARE(r.measurements, measurements);
}

void FitArithmeticTest::searchShouldGiveTheLoopsResultForAnyNarrowingText()
{
    // Texts whose width falls as the height falls, of every steepness, in panels of many sizes:
    // the search ends where the loop ends, from any hint, with few measurements.
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        const int w = 150 + int(random() % 2000), h = 50 + int(random() % 1400);
        const double slope = 0.5 + (random() % 1000) / 100.0;
        const int offset = int(random() % 300);
        const bool timeLimit = random() % 2;
        // With offset 10 and slope 2.5, height 80 measures 210. The cast cuts fractions off, so
        // neighbouring heights may share a width.
        auto measure = [&](int height) { return offset + int(slope * height); };
        const Fit::Result loop = Fit::fit(w, h, timeLimit, measure);
        // From -50 to 349, so hints below zero or far from the answer occur too. It is no constant
        // because the search leaves a new hint in it.
        int hint = int(random() % 400) - 50;
        const Fit::Result searched = Fit::fitSearched(w, h, timeLimit, measure, hint);
        QCOMPARE(searched.measuredHeight, loop.measuredHeight);
        QCOMPARE(searched.size, loop.size);
        QCOMPARE(searched.height, loop.height);
        // At most 26, where the loop above already needs 40 for a panel 168 high.
        QVERIFY(searched.measurements <= 2 * 12 + 2);
        // Asked again with the hint it left: two measurements at most.
        QVERIFY(Fit::fitSearched(w, h, timeLimit, measure, hint).measurements <= 2);
    }
}

QTEST_GUILESS_MAIN(FitArithmeticTest)
#include "tst_fit_arithmetic.moc"
