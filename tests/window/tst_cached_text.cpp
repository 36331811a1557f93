// SPDX-License-Identifier: GPL-3.0-or-later
// The readouts' text drawn from kept glyph images: where Qt would draw it, the same pixels each time,
// the images reused from one tick to the next, and the memory they take bounded.
#include "ui/CachedText.h"
#include "ui/Panel.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

QFont readoutFont(int pixels)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

// A canvas of the logical size at the device pixel ratio, as a widget's backing store on a scaled screen.
QImage canvas(QSize size, qreal dpr = 1)
{
    QImage image(size * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(QColor(240, 240, 240));
    return image;
}

// The box around every pixel that is darker than the background.
QRect ink(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class CachedTextTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void init() { CachedText::clear(); }
    void shouldDrawWhereQtDrawsTheText_data();
    void shouldDrawWhereQtDrawsTheText();
    void shouldReuseTheImagesOfAllGlyphsShownBefore();
    void shouldStayWithinItsMemoryBound();
    void shouldDrawAGlyphLargerThanTheWholeCache();
    void panelShouldLeaveSmallTextToQt();
};

void CachedTextTest::shouldDrawWhereQtDrawsTheText_data()
{
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<qreal>("dpr");
    QTest::newRow("money at 410") << 69 << QStringLiteral("96,00 €") << QSize(408, 168) << 1.0;
    QTest::newRow("time at 410") << 69 << QStringLiteral("00:01:36") << QSize(408, 150) << 1.0;
    QTest::newRow("maximised money") << 275 << QStringLiteral("94,00 €") << QSize(1278, 450) << 1.0;
    QTest::newRow("negative overrun") << 120 << QStringLiteral("-12,50 €") << QSize(800, 200) << 1.0;
    QTest::newRow("wider than the area") << 120 << QStringLiteral("100000,00 €") << QSize(300, 160) << 1.0;
    QTest::newRow("money at 410, twice the pixels")
        << 69 << QStringLiteral("96,00 €") << QSize(408, 168) << 2.0;
    QTest::newRow("time at 410, 1.5 times the pixels")
        << 69 << QStringLiteral("00:01:36") << QSize(408, 150) << 1.5;
}

void CachedTextTest::shouldDrawWhereQtDrawsTheText()
{
    QFETCH(int, pixels);
    QFETCH(QString, text);
    QFETCH(QSize, area);
    QFETCH(qreal, dpr);
    const QFont font = readoutFont(pixels);
    QVERIFY(CachedText::appliesTo(font, dpr));
    QImage byQt = canvas(area, dpr);
    {
        QPainter p(&byQt);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRect(QPoint(), area), Qt::AlignCenter | Qt::TextSingleLine, text);
    }
    QImage cached = canvas(area, dpr);
    {
        QPainter p(&cached);
        CachedText::draw(p, QRectF(QPointF(), area), text, font, Qt::black, dpr);
    }
    // The same ink where Qt puts it, up to each glyph's rounding to a whole device pixel.
    const QRect expected = ink(byQt), got = ink(cached);
    QVERIFY(!expected.isEmpty());
    for (int edge : {expected.left() - got.left(), expected.right() - got.right(), expected.top() - got.top(),
                     expected.bottom() - got.bottom()})
        QVERIFY2(std::abs(edge) <= 1, qPrintable(QStringLiteral("Qt %1,%2 %3x%4, cached %5,%6 %7x%8")
                                                     .arg(expected.x())
                                                     .arg(expected.y())
                                                     .arg(expected.width())
                                                     .arg(expected.height())
                                                     .arg(got.x())
                                                     .arg(got.y())
                                                     .arg(got.width())
                                                     .arg(got.height())));
    // Drawn again (from the kept images now) it is the same, pixel for pixel.
    QImage again = canvas(area, dpr);
    {
        QPainter p(&again);
        CachedText::draw(p, QRectF(QPointF(), area), text, font, Qt::black, dpr);
    }
    QCOMPARE(again, cached);
}

void CachedTextTest::shouldReuseTheImagesOfAllGlyphsShownBefore()
{
    const QFont font = readoutFont(150);
    QImage image = canvas(QSize(900, 300));
    QPainter p(&image);
    auto show = [&](const QString &text, const QColor &color) {
        CachedText::draw(p, QRectF(0, 0, 900, 300), text, font, color, 1);
    };
    show(QStringLiteral("01:23:45"), Qt::black);
    show(QStringLiteral("67:89:00"), Qt::black);
    const qsizetype made = CachedText::imagesMade();
    // A running meter: every digit already drawn once.
    for (int second = 0; second < 300; ++second)
        show(QStringLiteral("00:%1:%2")
                 .arg(second / 60, 2, 10, QLatin1Char('0'))
                 .arg(second % 60, 2, 10, QLatin1Char('0')),
             Qt::black);
    QCOMPARE(CachedText::imagesMade(), made);
    // The inverted look is another colour: its own images, once.
    show(QStringLiteral("01:23:45"), Qt::white);
    const qsizetype inverted = CachedText::imagesMade();
    QVERIFY(inverted > made);
    show(QStringLiteral("54:32:10"), Qt::white);
    QCOMPARE(CachedText::imagesMade(), inverted);
}

void CachedTextTest::shouldStayWithinItsMemoryBound()
{
    // A window dragged through many sizes: a new font size at every step.
    QImage image = canvas(QSize(1600, 600));
    QPainter p(&image);
    for (int pixels = 70; pixels <= 470; pixels += 5) {
        CachedText::draw(p, QRectF(0, 0, 1600, 600), QStringLiteral("0123456789,:€-"), readoutFont(pixels),
                         Qt::black, 1);
        QVERIFY2(CachedText::bytesInUse() <= CachedText::MaxBytes, qPrintable(QString::number(pixels)));
    }
    QVERIFY(CachedText::bytesInUse() > CachedText::MaxBytes / 2);
}

void CachedTextTest::shouldDrawAGlyphLargerThanTheWholeCache()
{
    // 8 MB of 32-bit pixels is about 1450 pixels square.
    const QFont font = readoutFont(2200);
    QImage image = canvas(QSize(2000, 2600));
    {
        QPainter p(&image);
        CachedText::draw(p, QRectF(0, 0, 2000, 2600), QStringLiteral("8"), font, Qt::black, 1);
    }
    QVERIFY(ink(image).width() > 1000);
    QCOMPARE(CachedText::bytesInUse(), qsizetype(0));
}

void CachedTextTest::panelShouldLeaveSmallTextToQt()
{
    // Headers and the status bar: Qt keeps their glyphs itself.
    const qsizetype made = CachedText::imagesMade();
    TPanel panel;
    panel.resize(300, 30);
    panel.setFont(readoutFont(11));
    panel.setCaption(QStringLiteral("Rest-Budget"));
    const QImage shown = panel.grab().toImage();
    QVERIFY(!ink(shown).isEmpty());
    QCOMPARE(CachedText::imagesMade(), made);
    QCOMPARE(CachedText::bytesInUse(), qsizetype(0));
}

QTEST_MAIN(CachedTextTest)
#include "tst_cached_text.moc"
