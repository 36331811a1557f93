// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/StoredMoney.h"
#include "ui/NumberEdit.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

// Types into a TNxNumberEdit as a user does and checks when the text becomes its value. Text
// passes two gates: single keys can be refused while typing, and the whole entry can be refused on
// leaving, which brings the former value back. The table-driven test covers both gates and the
// formatting afterwards. The other test covers the timing: an entry is taken when the focus moves
// to another input of the same window or when takeEntry() is called, not when another window
// becomes active.
class NumberEditTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void shouldTakeOrRefuseTypedText_data();
    void shouldTakeOrRefuseTypedText();
    void shouldExitOnlyWhenTheFocusMovesWithinTheWindow();
};

// The field starts at 25 in each row, so a value of 25.0 marks an entry that was refused as a
// whole. Comparing "typed" with "field" shows which keys were dropped on the way.
void NumberEditTest::shouldTakeOrRefuseTypedText_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("field"); // what the field holds after the keys, before leaving
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    const QString euro = QStringLiteral("€");
    QTest::newRow("German decimal") << euro << 2 << QStringLiteral("12,5") << QStringLiteral("12,5") << 12.5
                                    << QStringLiteral("12,50€");
    QTest::newRow("point decimal") << euro << 2 << QStringLiteral("12.5") << QStringLiteral("12.5") << 12.5
                                   << QStringLiteral("12,50€");
    QTest::newRow("with its unit") << QStringLiteral(" m") << 0 << QStringLiteral("40 m")
                                   << QStringLiteral("40 m") << 40.0 << QStringLiteral("40 m");
    QTest::newRow("nothing after the unit") << QStringLiteral(" m") << 0 << QStringLiteral("40 m5")
                                            << QStringLiteral("40 m") << 40.0 << QStringLiteral("40 m");
    QTest::newRow("negative") << euro << 2 << QStringLiteral("-3") << QStringLiteral("-3") << -3.0
                              << QStringLiteral("-3,00€");
    QTest::newRow("empty is zero") << euro << 2 << QString() << QString() << 0.0 << QStringLiteral("0,00€");
    // No key gets in, so the selected text is never replaced and the field still reads 25,00€.
    QTest::newRow("words are refused as typed")
        << euro << 2 << QStringLiteral("abc") << QStringLiteral("25,00€") << 25.0 << QStringLiteral("25,00€");
    // The e and the x are dropped one by one while the digits stay: 1e3x becomes 13, not 1000.
    QTest::newRow("letters within a number are refused")
        << euro << 2 << QStringLiteral("1e3x") << QStringLiteral("13") << 13.0 << QStringLiteral("13,00€");
    QTest::newRow("thousands separators before a decimal comma")
        << euro << 2 << QStringLiteral("1.234,50") << QStringLiteral("1.234,50") << 1234.5
        << QStringLiteral("1234,50€");
    QTest::newRow("thousands separators before a decimal point")
        << euro << 2 << QStringLiteral("1,234,567.5") << QStringLiteral("1,234,567.5") << 1234567.5
        << QStringLiteral("1234567,50€");
    // Each key is acceptable by itself, so the text stands until the field is left; only then does
    // the group "2", one digit instead of three, count against it.
    QTest::newRow("separators not grouping by three are refused on leaving")
        << euro << 2 << QStringLiteral("1,2.5") << QStringLiteral("1,2.5") << 25.0
        << QStringLiteral("25,00€");
    QTest::newRow("one separator twice is refused on leaving")
        << euro << 2 << QStringLiteral("1.234.567") << QStringLiteral("1.234.567") << 25.0
        << QStringLiteral("25,00€");
    QTest::newRow("a sign only in front")
        << euro << 2 << QStringLiteral("+7-") << QStringLiteral("+7") << 7.0 << QStringLiteral("7,00€");
    QTest::newRow("beyond the meter is refused on leaving")
        << euro << 2 << QStringLiteral("99999999999999999999") << QStringLiteral("99999999999999999999")
        << 25.0 << QStringLiteral("25,00€");
    // Money is held in ten-thousandths: this amount gives 9223372036854770000, just below the
    // signed 64-bit limit of 9223372036854775807.
    QTest::newRow("the largest amount the file keeps")
        << euro << 2 << QStringLiteral("922337203685477") << QStringLiteral("922337203685477")
        << 922337203685477.0 << QStringLiteral("922337203685477,00€");
    // With ,9 the ten-thousandths come to 9223372036854779000, past that limit, so the field goes
    // back to 25.
    QTest::newRow("beyond what the file reads back is refused")
        << euro << 2 << QStringLiteral("922337203685477,9") << QStringLiteral("922337203685477,9") << 25.0
        << QStringLiteral("25,00€");
    QTest::newRow("no thousands separator")
        << euro << 2 << QStringLiteral("1234567") << QStringLiteral("1234567") << 1234567.0
        << QStringLiteral("1234567,00€");
    QTest::newRow("hours") << QStringLiteral(" h") << 0 << QStringLiteral("3 h") << QStringLiteral("3 h")
                           << 3.0 << QStringLiteral("3 h");
    // Precision rounds the display only: the value stays 7.5 while the field shows 8 m.
    QTest::newRow("fractional minutes") << QStringLiteral(" m") << 0 << QStringLiteral("7,5")
                                        << QStringLiteral("7,5") << 7.5 << QStringLiteral("8 m");
}

void NumberEditTest::shouldTakeOrRefuseTypedText()
{
    QFETCH(QString, unit);
    QFETCH(int, precision);
    QFETCH(QString, typed);
    QFETCH(QString, field);
    QFETCH(double, value);
    QFETCH(QString, shown);
    QWidget window;
    auto *edit = new TNxNumberEdit(&window);
    auto *other = new TNxNumberEdit(&window);
    other->move(0, 40);
    edit->setPrecision(precision);
    edit->setTextAfter(unit);
    edit->setValue(25);
    // This check has the last word on a finished entry; it is what the rows about too large
    // amounts rely on.
    edit->setAccepts(&Ini::storableMoney);
    window.show();
    // Keyboard focus needs an active window, so hasFocus() could not become true before this.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QSignalSpy exits(edit, &TNxNumberEdit::Exit);
    // As a person types: the shown text selected, then the keys over it.
    edit->selectAll();
    // keyClicks() with an empty string sends nothing and would leave 25 standing; Delete clears
    // the selection instead.
    if (typed.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), field);
    other->setFocus();
    QTRY_COMPARE(exits.size(), 1);
    QCOMPARE(edit->Value(), value);
    QCOMPARE(edit->text(), shown);
    // Leaving it again without a change still reports the exit.
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    other->setFocus();
    QTRY_COMPARE(exits.size(), 2);
    // The second exit must not read the rounded text back: 7,5 shown as 8 m still has to be 7.5
    // here.
    QCOMPARE(edit->Value(), value);
}

void NumberEditTest::shouldExitOnlyWhenTheFocusMovesWithinTheWindow()
{
    QWidget window, elsewhere;
    auto *edit = new TNxNumberEdit(&window);
    auto *other = new TNxNumberEdit(&window);
    other->move(0, 40);
    edit->setPrecision(0);
    edit->setTextAfter(QStringLiteral(" m"));
    edit->setValue(15);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QSignalSpy exits(edit, &TNxNumberEdit::Exit);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("40"));

    // Another window takes the activation, then this one hides: the typed text waits.
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    QTRY_VERIFY(!edit->hasFocus());
    window.hide();
    // Delivers what hiding the window has queued, so that an exit wrongly sent by it would already
    // be counted in the next check.
    QCoreApplication::processEvents();
    QCOMPARE(exits.size(), 0);
    QCOMPARE(edit->Value(), 15.0);
    QCOMPARE(edit->text(), QStringLiteral("40"));

    // Back, and the focus moved to another input: now it is taken.
    window.show();
    QApplication::setActiveWindow(&window);
    // No setFocus() is needed: the window gives the focus back to the input that had it before.
    QTRY_VERIFY(edit->hasFocus());
    other->setFocus();
    QTRY_COMPARE(exits.size(), 1);
    QCOMPARE(edit->Value(), 40.0);

    // Taken on demand, as when the window closes with an entry pending.
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("45"));
    QVERIFY(edit->isModified());
    edit->takeEntry();
    // Compared without waiting, since takeEntry() has to report the exit before it returns, with
    // the focus still in the field.
    QCOMPARE(exits.size(), 2);
    QCOMPARE(edit->Value(), 45.0);
}

QTEST_MAIN(NumberEditTest)
#include "tst_number_edit.moc"
