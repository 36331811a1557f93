// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowParts.h"
#include "WindowFixture.h"
#include "ui/FitReadout.h"

#include <QCheckBox>
#include <QHash>

using namespace WindowFixture;

// Checks the height search that sizes the readout texts, from two sides. One test reads the panels
// of a real window after a resize and confirms that their fonts agree with what Fit computes for
// the same size and text. The others call Fit directly: heights mapped to fonts, and the hinted
// search compared with the plain loop, whose result is the reference. The slots ending in _data
// fill the tables whose rows QtTest then feeds one by one to the slot of the same name.
class FitReadoutTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void shouldFitRealTextsToPanelsOfAnySize_data();
    void shouldFitRealTextsToPanelsOfAnySize();
    void shouldMapLogicalHeightsToFonts();
    void searchShouldGiveTheLoopsResult_data();
    void searchShouldGiveTheLoopsResult();
};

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
    // Runs the event loop, so that resize and layout events are handled before the panels' sizes
    // and fonts are read.
    QTest::qWait(10);
    // Heights are searched with the window's face, while the panels draw in bold; hence the
    // separate check of the bold width below.
    const QFont regular = w.form->font();
    for (TPanel *panel : {parts(w.form).pCost, parts(w.form).pTime}) {
        const QString text = panel->Caption();
        const int limit = Fit::widthLimit(panel->width());
        const Fit::Result r = Fit::fit(panel->width(), panel->height(), false,
                                       [&](int h) { return Fit::textWidth(regular, h, text); });
        // The text fits in the regular face, and 2 pixels more would not have (unless it fit at once).
        QVERIFY(Fit::textWidth(regular, r.measuredHeight, text) <= limit);
        if (r.measurements > 1)
            QVERIFY(Fit::textWidth(regular, r.measuredHeight + 2, text) > limit);
        // The panel's own font is the base, so only the height is compared: r.height is the one
        // drawn, r.measuredHeight the one whose width was tested.
        QCOMPARE(panel->font().pixelSize(), Fit::fontForHeight(panel->font(), r.height).pixelSize());
        QVERIFY(panel->font().bold());
        // Drawn in bold the text still stays inside its panel.
        QVERIFY(QFontMetrics(panel->font()).horizontalAdvance(text) <= panel->width());
    }
}

void FitReadoutTest::shouldMapLogicalHeightsToFonts()
{
    const QFont base(QStringLiteral("Tahoma"));
    // A negative height asks for the character size itself, without the cell's extra space: -67
    // gives 67 pixels.
    QCOMPARE(Fit::fontForHeight(base, -67).pixelSize(), 67);
    // A positive height is the cell height: ascent plus descent come out at about that height.
    for (int h : {20, 80, 160, 400}) {
        const QFont f = Fit::fontForHeight(base, h);
        // The tolerance grows with the height by integer division: 2 pixels at 20, 3 at 80, 5 at
        // 160 and 10 at 400.
        QVERIFY2(std::abs(QFontMetrics(f).height() - h) <= 2 + h / 50, qPrintable(QString::number(h)));
        QVERIFY(f.pixelSize() < h);
    }
    // QFont accepts only pixel sizes above zero, so a height of 0 must still map to a usable font.
    QVERIFY(Fit::fontForHeight(base, 0).pixelSize() > 0);
    QCOMPARE(Fit::textWidth(base, 80, QString()), 0);
}

void FitReadoutTest::searchShouldGiveTheLoopsResult_data()
{
    QTest::addColumn<bool>("timeLimit");
    QTest::addColumn<bool>("bold"); // the readout's own face measured, as well as the window's
    QTest::newRow("budget mode, regular face") << false << false;
    QTest::newRow("time-limit mode, regular face") << true << false;
    QTest::newRow("budget mode, bold face") << false << true;
    QTest::newRow("time-limit mode, bold face") << true << true;
}

void FitReadoutTest::searchShouldGiveTheLoopsResult()
{
    QFETCH(bool, timeLimit);
    QFETCH(bool, bold);
    QFont face(QStringLiteral("Tahoma"));
    face.setPixelSize(11);
    face.setBold(bold);
    // Short and very long texts alternate, so the hint left by one is often far off for the next;
    // the empty text has no width at all.
    const QStringList texts{QStringLiteral("25,00 €"),       QStringLiteral("01:00:00"),
                            QStringLiteral("0,00 €"),        QStringLiteral("100000,00 €"),
                            QStringLiteral("40000:00:00"),   QStringLiteral("-0,01 €"),
                            QStringLiteral("--:--:--"),      QStringLiteral("922337203685477,00 €"),
                            QStringLiteral("-123456:59:59"), QString()};
    // Widths depend only on the text and the height: measured once each, then shared by all panels.
    QHash<QString, QHash<int, int>> widths;
    int cases = 0, most = 0, slowest = 0;
    // Panels of many sizes, and in each the texts one after another as a running meter shows them,
    // each fit starting from the last one's step; and once more from a stale hint.
    for (int w = 150; w <= 2600; w += 61) {
        // 41 widths by 31 heights, with ten texts and four hints each, make 50840 cases when none
        // fails.
        for (int h = 50; h <= 1500; h += 47) {
            int hint = 0;
            for (const QString &text : texts) {
                // The reference stays valid through the loop body, because nothing is added to the
                // outer hash until the next text.
                QHash<int, int> &known = widths[text];
                auto measure = [&](int height) {
                    auto it = known.constFind(height);
                    return it != known.constEnd() ? *it
                                                  : *known.insert(height, Fit::textWidth(face, height, text));
                };
                const Fit::Result loop = Fit::fit(w, h, timeLimit, measure);
                // The carried hint, none, one far too large, and one shifted: a hint of 40 also
                // tries 23.
                for (int stale : {hint, 0, 10000, hint / 2 + 3}) {
                    // The search writes its hint back, so each trial gets a copy and the carried
                    // hint stays as it was.
                    int used = stale;
                    const Fit::Result searched = Fit::fitSearched(w, h, timeLimit, measure, used);
                    QVERIFY2(searched.height == loop.height && searched.size == loop.size &&
                                 searched.measuredHeight == loop.measuredHeight,
                             qPrintable(QStringLiteral("%1x%2 \"%3\" hint %4: %5, the loop %6")
                                            .arg(w)
                                            .arg(h)
                                            .arg(text)
                                            .arg(stale)
                                            .arg(searched.measuredHeight)
                                            .arg(loop.measuredHeight)));
                    if (stale == hint)
                        most = std::max(most, searched.measurements);
                    slowest = std::max(slowest, searched.measurements);
                    ++cases;
                }
                // Only this call moves the carried hint on, to be the start for the next text in
                // the same panel.
                Fit::fitSearched(w, h, timeLimit, measure, hint);
            }
        }
    }
    // The steady case, the same text length at the same size, takes two measurements.
    int hint = 0;
    auto measure = [&](int height) { return Fit::textWidth(face, height, QStringLiteral("00:59:59")); };
    // The first call only sets the hint; the count is taken from the second, which starts from it.
    Fit::fitSearched(1280, 1005, timeLimit, measure, hint);
    QCOMPARE(Fit::fitSearched(1280, 1005, timeLimit, measure, hint).measurements, 2);
    qInfo("%d cases equal to the loop; at most %d measurements from the last fit, %d from any hint", cases,
          most, slowest);
}

// Supplies main with the application object that fonts and widgets need.
QTEST_MAIN(FitReadoutTest)
#include "tst_fit_readout.moc"
