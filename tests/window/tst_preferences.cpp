// SPDX-License-Identifier: GPL-3.0-or-later
// "Einstellungen": the currency chosen by keyboard and mouse, and what a stored run makes of it.
#include "WindowFixture.h"
#include "statusbar/SMBar.h"
#include "ui/NumberEdit.h"
#include "ui/PreferencesDialog.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

using namespace WindowFixture;

namespace {

// Works the preferences dialog through real clicks and keys and follows the chosen currency into
// the settings file and the main window. Each test starts a window from a short settings text,
// opens the dialog through its menu action and compares what is shown and stored after closing.
// The central rule is that a stored run that has counted keeps its currency until it is restarted,
// while one that has counted nothing takes the new one with OK. Expected amounts are built with
// this no-break space where it stands before the unit.
const QString nbsp(QChar(0x00A0));

// Returns null when no dialog appears or it does not become active, so callers check the pointer
// before use. The wait matters because the tests send keys and look at the focus right afterwards.
PreferencesDialog *openPreferences(Window &w)
{
    w.form->findChild<QAction *>(QStringLiteral("Einstellungen1"))->trigger();
    PreferencesDialog *d = w.form->preferencesDialog();
    if (d && !QTest::qWaitForWindowActive(d))
        return nullptr;
    return d;
}

QPushButton *button(PreferencesDialog *d, QDialogButtonBox::StandardButton which)
{
    return d->findChild<QDialogButtonBox *>()->button(which);
}

} // namespace

class PreferencesTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // Currency names, decimal commas and labels are compared in German, so this has to be set
    // before any window is built.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void shouldListTheCurrenciesWithTheirNames();
    void aChosenCurrencyShouldWaitForTheStoredRunsRestart();
    void aRunThatCountedNothingShouldTakeTheCurrencyAtOnce();
    void theKeyboardShouldWalkTheDialogAndEscapeCloseTheListFirst();
    void cancelShouldChangeNothing();
};

void PreferencesTest::shouldListTheCurrenciesWithTheirNames()
{
    Window w(QByteArray("[Default]\nCurrency=JPY\n"), true);
    PreferencesDialog *d = openPreferences(w);
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QStringLiteral("Einstellungen"));
    QComboBox *box = d->currencyBox();
    QCOMPARE(box->count(), qsizetype(CurrencyCodes::all().size()));
    // Euro comes first in the list; the cancel test relies on that when it picks index 0.
    QCOMPARE(box->itemText(0), QStringLiteral("EUR – Euro (€)"));
    QCOMPARE(box->itemText(box->findData(QStringLiteral("USD"))), QStringLiteral("USD – US-Dollar ($)"));
    // Where a currency has no sign of its own here, its code stands in the brackets.
    QCOMPARE(box->itemText(box->findData(QStringLiteral("KWD"))), QStringLiteral("KWD – Kuwait-Dinar (KWD)"));
    QCOMPARE(box->currentData().toString(), QStringLiteral("JPY"));
    // Its label names it for a screen reader and takes Alt+W to it.
    auto *label = d->findChild<QLabel *>(QStringLiteral("lbCurrency"));
    QCOMPARE(label->text(), QStringLiteral("&Währung:"));
    QCOMPARE(label->buddy(), box);
}

void PreferencesTest::aChosenCurrencyShouldWaitForTheStoredRunsRestart()
{
    // The stored 12,5 makes this a run that has already counted, which is what holds the new
    // currency back.
    Window w(QByteArray("[Default]\nCountDown=0\nHourlyRate=90\nRemain=12,5\n"), true);
    PreferencesDialog *d = openPreferences(w);
    QVERIFY(d);
    QVERIFY(d->currencyNote()->isHidden());
    // By mouse: the list opened, an entry clicked.
    QComboBox *box = d->currencyBox();
    QTest::mouseClick(box, Qt::LeftButton);
    QTRY_VERIFY(box->view()->isVisible());
    const QModelIndex usd = box->model()->index(box->findData(QStringLiteral("USD")), 0);
    // An entry outside the visible part of the list has no spot in the viewport to click, so it is
    // scrolled in first.
    box->view()->scrollTo(usd);
    // The list takes no click in its first moments (against a press that opened it and a release
    // that would choose at once): clicked until it takes one.
    QTRY_VERIFY(([&] {
        // The rectangle is asked for anew on each try, and the closed list is the sign that a
        // click was taken. The extra parentheses around the lambda keep its commas from splitting
        // the macro's arguments.
        QTest::mouseClick(box->view()->viewport(), Qt::LeftButton, {}, box->view()->visualRect(usd).center());
        return !box->view()->isVisible();
    })());
    QCOMPARE(box->currentData().toString(), QStringLiteral("USD"));
    // The note appears with the choice itself, before OK, so the user knows the effect in advance.
    QVERIFY(d->currencyNote()->isVisible());
    QCOMPARE(d->currencyNote()->text(),
             QStringLiteral("Der gespeicherte Lauf zählt weiter in EUR; USD gilt ab „Neustart“. Umgerechnet wird nichts."));
    QTest::mouseClick(button(d, QDialogButtonBox::Ok), Qt::LeftButton);
    QTRY_VERIFY(!d->isVisible());
    QCOMPARE(w.value(QStringLiteral("Currency")), QStringLiteral("USD"));
    // The stored run keeps its euros, shown as such, until Neustart.
    QCOMPARE(w.money(), QStringLiteral("12,50 €"));
    QCOMPARE(parts(w.form).edStunde->TextAfter(), QStringLiteral("€"));
    QVERIFY(parts(w.form).SysBar->SimpleText().contains(QStringLiteral("Währung gilt ab Neustart")));
    parts(w.form).Neustart1->trigger();
    // The restart sets the amount to zero and changes the unit in one step, so no euro amount is
    // ever relabelled as dollars.
    QCOMPARE(w.money(), QStringLiteral("0,00") + nbsp + QStringLiteral("$"));
    QCOMPARE(parts(w.form).edStunde->TextAfter(), QStringLiteral("$"));
    QVERIFY(!parts(w.form).SysBar->SimpleText().contains(QStringLiteral("Währung")));
    QCOMPARE(w.value(QStringLiteral("BCurrency")), QStringLiteral("USD"));
}

void PreferencesTest::aRunThatCountedNothingShouldTakeTheCurrencyAtOnce()
{
    // Counting down with the whole budget left means nothing has been counted, so there is no
    // amount tied to the old currency.
    Window w(QByteArray("[Default]\nCountDown=1\nBudget=2500\n"), true);
    QCOMPARE(w.money(), QStringLiteral("2500,00 €"));
    PreferencesDialog *d = openPreferences(w);
    QVERIFY(d);
    d->currencyBox()->setCurrentIndex(d->currencyBox()->findData(QStringLiteral("KWD")));
    QTest::keyClick(d->currencyBox(), Qt::Key_Return);
    QTRY_VERIFY(!d->isVisible());
    // The number stays 2500 and is not converted; only the unit and the decimals change, from two
    // to three.
    QCOMPARE(w.money(), QStringLiteral("2500,000") + nbsp + QStringLiteral("KWD"));
    QCOMPARE(parts(w.form).edBudget->TextAfter(), QStringLiteral("KWD"));
    QCOMPARE(parts(w.form).edBudget->Precision(), 3);
}

void PreferencesTest::theKeyboardShouldWalkTheDialogAndEscapeCloseTheListFirst()
{
    Window w(QByteArray("[Default]\n"), true);
    PreferencesDialog *d = openPreferences(w);
    QVERIFY(d);
    QComboBox *box = d->currencyBox();
    QTRY_COMPARE(QApplication::focusWidget(), box);
    // Four stops are enough to go round the three controls and arrive at the first again. The
    // buttons are recognised by pointer, the box by its object name.
    const auto [forth, back] = walkByTab(4, [d] {
        QWidget *f = QApplication::focusWidget();
        return f == button(d, QDialogButtonBox::Ok)       ? QStringLiteral("OK")
               : f == button(d, QDialogButtonBox::Cancel) ? QStringLiteral("Cancel")
                                                          : f->objectName();
    });
    QCOMPARE(forth, (QStringList{QStringLiteral("cbCurrency"), QStringLiteral("OK"), QStringLiteral("Cancel"),
                                 QStringLiteral("cbCurrency")}));
    QCOMPARE(back, forth);
    // The list opened by keyboard: Escape closes the list, not the dialog, and keeps the choice.
    QTRY_COMPARE(QApplication::focusWidget(), box);
    // With the list closed, Down moves the choice itself one entry on, from EUR to USD.
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentData().toString(), QStringLiteral("USD"));
    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(box->view()->isVisible());
    // The key goes to the list, which has the keyboard while it is open; sent to the box it would
    // not test the same path.
    QTest::keyClick(box->view(), Qt::Key_Escape);
    QTRY_VERIFY(!box->view()->isVisible());
    QVERIFY(d->isVisible());
    QCOMPARE(box->currentData().toString(), QStringLiteral("USD"));
    // The second Escape closes the dialog, and nothing is stored.
    QTest::keyClick(box, Qt::Key_Escape);
    QTRY_VERIFY(!d->isVisible());
    // The key was absent at the start and has to stay absent: USD was still selected when the
    // dialog closed.
    QCOMPARE(w.value(QStringLiteral("Currency")), QStringLiteral("<none>"));
    QCOMPARE(w.form->Meter.choices().currency, QStringLiteral("EUR"));
}

void PreferencesTest::cancelShouldChangeNothing()
{
    Window w(QByteArray("[Default]\nCurrency=GBP\n"), true);
    const QByteArray before = w.file();
    PreferencesDialog *d = openPreferences(w);
    QVERIFY(d);
    // EUR differs from the stored GBP, so a Cancel that saved anyway would change the file
    // compared below.
    d->currencyBox()->setCurrentIndex(0);
    QTest::mouseClick(button(d, QDialogButtonBox::Cancel), Qt::LeftButton);
    QTRY_VERIFY(!d->isVisible());
    QCOMPARE(w.file(), before);
    // Opened again, it shows what is stored, not what was left in it.
    d = openPreferences(w);
    QCOMPARE(d->currencyBox()->currentData().toString(), QStringLiteral("GBP"));
}

QTEST_MAIN(PreferencesTest)
#include "tst_preferences.moc"
