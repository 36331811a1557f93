// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures built into the program are the drawn ones, pixel for pixel, at every size the
// window and the notification area ask for.
#include "TestPaths.h"
#include "resources/Pictures.h"

#include <QTest>

class PicturesTest : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    void shouldCarryEachPictureAsDrawn_data();
    void shouldCarryEachPictureAsDrawn();
    void shouldGiveNothingForAPictureNotBuiltIn();
    void shouldOfferEveryIconSize();
};

void PicturesTest::shouldCarryEachPictureAsDrawn_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"tarvo", "tarvo-pencil"})
        for (int size : Pictures::IconSizes())
            QTest::addRow("%s-%d", name, size) << QStringLiteral("%1-%2").arg(QLatin1String(name)).arg(size);
    QTest::newRow("logo") << QStringLiteral("logo");
    QTest::newRow("logo@2x") << QStringLiteral("logo@2x");
}

void PicturesTest::shouldCarryEachPictureAsDrawn()
{
    QFETCH(QString, name);
    const QImage drawn(TestPaths::source(QStringLiteral("resources/icons/%1.png").arg(name)));
    QVERIFY(!drawn.isNull());
    const QImage built = Pictures::raw(name);
    QCOMPARE(built.size(), drawn.size());
    QImage expected = drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    expected.setDevicePixelRatio(1); // from the "@2x" in the name; logo() sets its own
    QCOMPARE(built, expected);
}

void PicturesTest::shouldGiveNothingForAPictureNotBuiltIn()
{
    QVERIFY(Pictures::raw(QStringLiteral("tarvo-128")).isNull()); // the launcher's, installed only
    QVERIFY(Pictures::raw(QString()).isNull());
}

void PicturesTest::shouldOfferEveryIconSize()
{
    for (const QIcon &icon : {Pictures::programIcon(), Pictures::pencilIcon()}) {
        QList<QSize> sizes;
        for (int size : Pictures::IconSizes())
            sizes.append(QSize(size, size));
        QCOMPARE(icon.availableSizes(), sizes);
    }
    const QPixmap twice = Pictures::logo(2);
    QCOMPARE(twice.size(), QSize(160, 30));
    QCOMPARE(twice.deviceIndependentSize(), QSizeF(80, 15));
    QCOMPARE(Pictures::logo(1).size(), QSize(80, 15));
}

QTEST_MAIN(PicturesTest)
#include "tst_pictures.moc"
