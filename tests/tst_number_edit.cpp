/*
 * Checks what a number box makes of typed text when the focus leaves it. Text it can read becomes
 * the value and is shown again with the set precision and unit; text it refuses brings the former
 * value back. A second box exists only to take the focus, and the Exit signal tells the test that
 * the entry has been dealt with.
 */
#include "ui/NumberEdit.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

class NumberEditTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void shouldTakeOrRefuseTypedText_data();
    void shouldTakeOrRefuseTypedText();
};

void NumberEditTest::shouldTakeOrRefuseTypedText_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("German decimal") << QStringLiteral("€") << 2 << QStringLiteral("12,5") << 12.5
                                    << QStringLiteral("12,50€");
    // Under the German locale a point would group thousands; here it has to be read as a decimal
    // sign, giving 12.5 and not 125.
    QTest::newRow("point decimal") << QStringLiteral("€") << 2 << QStringLiteral("12.5") << 12.5
                                   << QStringLiteral("12,50€");
    QTest::newRow("with its unit") << QStringLiteral("€") << 2 << QStringLiteral("40,00€") << 40.0
                                   << QStringLiteral("40,00€");
    QTest::newRow("negative") << QStringLiteral("€") << 2 << QStringLiteral("-3") << -3.0
                              << QStringLiteral("-3,00€");
    // Empty text is an entry of zero, unlike refused text, which falls back to the 25 set
    // beforehand.
    QTest::newRow("empty is zero") << QStringLiteral("€") << 2 << QString() << 0.0 << QStringLiteral("0,00€");
    QTest::newRow("words are refused")
        << QStringLiteral("€") << 2 << QStringLiteral("abc") << 25.0 << QStringLiteral("25,00€");
    // 1e300 is a readable number, so it is the range that turns it away.
    QTest::newRow("beyond the meter is refused")
        << QStringLiteral("€") << 2 << QStringLiteral("1e300") << 25.0 << QStringLiteral("25,00€");
    QTest::newRow("no thousands separator") << QStringLiteral("€") << 2 << QStringLiteral("1234567")
                                            << 1234567.0 << QStringLiteral("1234567,00€");
    QTest::newRow("hours") << QStringLiteral(" h") << 0 << QStringLiteral("3 h") << 3.0
                           << QStringLiteral("3 h");
    // Precision 0 rounds only the display: the text says 8 m while the value stays 7.5.
    QTest::newRow("fractional minutes")
        << QStringLiteral(" m") << 0 << QStringLiteral("7,5") << 7.5 << QStringLiteral("8 m");
}

void NumberEditTest::shouldTakeOrRefuseTypedText()
{
    QFETCH(QString, unit);
    QFETCH(int, precision);
    QFETCH(QString, typed);
    QFETCH(double, value);
    QFETCH(QString, shown);
    QWidget window;
    auto *edit = new TNxNumberEdit(&window);
    auto *other = new TNxNumberEdit(&window);
    other->move(0, 40);
    edit->setPrecision(precision);
    edit->setTextAfter(unit);
    // The value a refused entry must return to; it differs from the value of every accepted row.
    edit->setValue(25);
    window.show();
    // Focus changes reach the boxes only in an active window, so the test cannot go on without
    // one.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    // Set up after the box has the focus, so the count starts with the first time it is left.
    QSignalSpy exits(edit, &TNxNumberEdit::Exit);
    edit->clear();
    edit->insert(typed);
    other->setFocus();
    QTRY_COMPARE(exits.size(), 1);
    QCOMPARE(edit->Value(), value);
    QCOMPARE(edit->text(), shown);
    // Leaving it again without a change still reports the exit.
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    other->setFocus();
    QTRY_COMPARE(exits.size(), 2);
    // Guards against reading the rounded text back: with 7.5 shown as 8 m, a second exit must not
    // turn the value into 8.
    QCOMPARE(edit->Value(), value);
}

QTEST_MAIN(NumberEditTest)
#include "tst_number_edit.moc"
