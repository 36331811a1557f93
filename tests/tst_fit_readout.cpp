/*
 * Checks the arithmetic that picks a font height for a readout panel, first with made-up width
 * functions and then with real fonts in a real window. A fit measures the text at a start height,
 * goes down in steps of 2 while it is too wide, and turns the height into a font size and back
 * into a height. The window test repeats that calculation beside the form and expects the form's
 * panels to have arrived at the same font.
 */
#include "WindowFixture.h"
#include "ui/FitReadout.h"

#include <QCheckBox>

using namespace WindowFixture;

class FitReadoutTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void mulDiv_data();
    void mulDiv();
    void arithmetic_data();
    void arithmetic();
    void shouldFitRealTextsToPanelsOfAnySize_data();
    void shouldFitRealTextsToPanelsOfAnySize();
    void shouldMapLogicalHeightsToFonts();
};

// The rows pin the rounding that the fit's expected numbers rest on: 78 * 72 / 96 is 58.5 and
// gives 59, its negative gives -59, and -59 * 96 / 72 is -78.67 and gives -79.
void FitReadoutTest::mulDiv_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("result");
    QTest::newRow("exact") << 80 << 72 << 96 << 60;
    QTest::newRow("half rounds away from zero") << 78 << 72 << 96 << 59;
    QTest::newRow("negative half away from zero") << -78 << 72 << 96 << -59;
    QTest::newRow("below half") << -58 << 96 << 72 << -77;
    QTest::newRow("above half") << -59 << 96 << 72 << -79;
    QTest::newRow("small positive") << 2 << 96 << 72 << 3;
    // The product is 6000000000, so it has to be formed in more than 32 bits before the division
    // brings it back into int range.
    QTest::newRow("no 32-bit overflow") << 2000000000 << 3 << 4 << 1500000000;
}

void FitReadoutTest::mulDiv()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(int, result);
    QCOMPARE(Fit::mulDiv(a, b, c), result);
}

void FitReadoutTest::arithmetic_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("timeLimit");
    QTest::addColumn<int>("fitsBelow"); // the text fits from this height down (0: always)
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("finalHeight");
    QTest::addColumn<int>("measurements");
    // A height of 80 becomes size -60 (80 * 72 / 96), which converts back to 80. The time limit
    // adds 2 to the size: -58, and so 77.
    QTest::newRow("168 x 408, fits at once") << 408 << 168 << false << 0 << -60 << 80 << 1;
    QTest::newRow("168 x 408, fits at once, time limit") << 408 << 168 << true << 0 << -58 << 77 << 1;
    // 80 is too wide and 78 fits, hence two measurements. 78 rounds to size -59, and that converts
    // back to 79, so the final height need not be the one measured.
    QTest::newRow("measuring stopped at 78") << 408 << 168 << false << 78 << -59 << 79 << 2;
    QTest::newRow("99 pixels high") << 408 << 99 << false << 0 << 0 << 0 << 1;
    QTest::newRow("99 pixels high, time limit") << 408 << 99 << true << 0 << 2 << -3 << 1;
    QTest::newRow("250 pixels high starts at 160") << 800 << 250 << false << 0 << -120 << 160 << 1;
    // The heights 80, 78 and so on down to 2 make 40 measurements. The loop has to end there even
    // though the text is still too wide; 2 gives size -2 and comes back as 3.
    QTest::newRow("never fits: stops at height 2") << 408 << 168 << false << -1 << -2 << 3 << 40;
    QTest::newRow("under 100 and too wide does not loop") << 150 << 60 << false << -1 << 0 << 0 << 1;
}

void FitReadoutTest::arithmetic()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, timeLimit);
    QFETCH(int, fitsBelow);
    QFETCH(int, size);
    QFETCH(int, finalHeight);
    QFETCH(int, measurements);
    const int limit = Fit::widthLimit(width);
    // Stands in for the font: the width depends only on fitsBelow and h, so the number of
    // measurements is exact on any machine.
    const Fit::Result r = Fit::fit(width, height, timeLimit, [&](int h) {
        if (fitsBelow == 0)
            return limit; // exactly as wide as the limit counts as fitting
        return (fitsBelow > 0 && h <= fitsBelow) ? limit - 1 : limit + 1;
    });
    QCOMPARE(r.size, size);
    QCOMPARE(r.height, finalHeight);
    QCOMPARE(r.measurements, measurements);
}

void FitReadoutTest::shouldFitRealTextsToPanelsOfAnySize_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("start size") << QSize(410, 410) << QByteArray("[Default]\n");
    QTest::newRow("wide") << QSize(1600, 500) << QByteArray("[Default]\n");
    QTest::newRow("tall and narrow") << QSize(410, 1200) << QByteArray("[Default]\nRemain=123456,78\n");
    QTest::newRow("maximised") << QSize(1920, 1050)
                               << QByteArray("[Default]\nRemain=-9876,54\nHourlyRate=1\n");
    QTest::newRow("empty time text") << QSize(600, 600) << QByteArray("[Default]\nHourlyRate=0\nRemain=0\n");
}

void FitReadoutTest::shouldFitRealTextsToPanelsOfAnySize()
{
    QFETCH(QSize, window);
    QFETCH(QByteArray, file);
    Window w(file, true);
    w.form->resize(window);
    // Lets the resize reach the panels and their fonts before they are read.
    QTest::qWait(10);
    const QFont regular = w.form->font();
    for (TPanel *panel : {w.form->pCost, w.form->pTime}) {
        const QString text = panel->Caption();
        const int limit = Fit::widthLimit(panel->width());
        // Measured in the form's regular face although the panels draw in bold; the bold width is
        // checked separately against the whole panel.
        const Fit::Result r = Fit::fit(panel->width(), panel->height(), false,
                                       [&](int h) { return Fit::textWidth(regular, h, text); });
        // The text fits in the regular face, and 2 pixels more would not have (unless it fit at once).
        QVERIFY(Fit::textWidth(regular, r.measuredHeight, text) <= limit);
        // Heights go down by 2, so the one just above the accepted height was measured and found
        // too wide. With a single measurement there is no such height.
        if (r.measurements > 1)
            QVERIFY(Fit::textWidth(regular, r.measuredHeight + 2, text) > limit);
        // Uses r.height, not r.measuredHeight: the two can differ by the rounding through the
        // size, as 78 and 79 do above.
        QCOMPARE(panel->font().pixelSize(), Fit::fontForHeight(panel->font(), r.height).pixelSize());
        QVERIFY(panel->font().bold());
        // Drawn in bold the text still stays inside its panel.
        QVERIFY(QFontMetrics(panel->font()).horizontalAdvance(text) <= panel->width());
    }
}

void FitReadoutTest::shouldMapLogicalHeightsToFonts()
{
    const QFont base(QStringLiteral("Tahoma"));
    // A negative height is the character height and goes straight into the pixel size.
    QCOMPARE(Fit::fontForHeight(base, -67).pixelSize(), 67);
    // A positive height is the cell height: ascent plus descent come out at about that height.
    for (int h : {20, 80, 160, 400}) {
        // The tolerance grows with the height, from 2 pixels at 20 to 10 at 400, because fonts
        // round their ascent and descent.
        const QFont f = Fit::fontForHeight(base, h);
        QVERIFY2(std::abs(QFontMetrics(f).height() - h) <= 2 + h / 50, qPrintable(QString::number(h)));
        QVERIFY(f.pixelSize() < h);
    }
    // A low panel yields height 0, as the 99 pixel row shows, and must still get a font with a
    // real size.
    QVERIFY(Fit::fontForHeight(base, 0).pixelSize() > 0);
    QCOMPARE(Fit::textWidth(base, 80, QString()), 0);
}

QTEST_MAIN(FitReadoutTest)
#include "tst_fit_readout.moc"
