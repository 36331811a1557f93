// SPDX-License-Identifier: GPL-3.0-or-later
// Rates by role in a real window: the dialog from the strip's "Rollen…" button, filled in as a
// person does; the strip then shows what the roles come to, and the readouts count by it; the
// dialog refuses what the meter cannot take; the views away from the window carry no role.
#include "WindowFixture.h"
#include "resources/Texts.h"
#include "ui/HistoryWindow.h"
#include "ui/RolesDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <map>

using namespace WindowFixture;

namespace {

const QByteArray budget600 =
    "[Default]\nHourlyRate=25\nAttendees=4\nBudget=600\nCountDown=1\nTimestop=0\nTimeReset=1\n";

RolesDialog *openRoles(Window &w)
{
    if (parts(w.form).Settings->isHidden())
        w.form->Konfiguration1Click(nullptr);
    auto *button = stripControl<QPushButton>(*w.form, QStringLiteral("btRollen"));
    if (!button)
        return nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    RolesDialog *dialog = w.form->rolesDialog();
    if (!dialog || !dialog->isVisible())
        return nullptr;
    // The keys go where a person's would: to the dialog, not to the window still being activated.
    QApplication::setActiveWindow(dialog);
    return QTest::qWaitForWindowActive(dialog) ? dialog : nullptr;
}

QPushButton *okButton(RolesDialog *d)
{
    return d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
}

QString sumText(RolesDialog *d)
{
    return d->findChild<QLabel *>(QStringLiteral("rolesSum"))->text();
}

// The dialog as a person works it: clicks on cells, keys to whatever has the focus.
struct RolesWalk
{
    RolesDialog *d;
    QTableWidget *table;

    explicit RolesWalk(RolesDialog *dialog)
        : d(dialog), table(dialog->findChild<QTableWidget *>(QStringLiteral("rolesTable")))
    {
    }

    // A click lands on what is there: the cell's open editor, or the table.
    void click(int row, int column) const
    {
        const QPoint at = table->visualRect(table->model()->index(row, column)).center();
        QWidget *there = table->viewport()->childAt(at);
        if (!there)
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(there, Qt::LeftButton, {}, there->mapFrom(table->viewport(), at));
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // Each key to whatever has the focus by then, as a keyboard's go.
    void type(const QString &text) const
    {
        for (const QChar c : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }
    void button(const char *name) const
    {
        QTest::mouseClick(d->findChild<QPushButton *>(QString::fromLatin1(name)), Qt::LeftButton);
    }

    // Where the user is: "row,column" of the cell whose editor has the focus (with the editor's
    // kind), "table row,column" for the table without an editor open, else the focused widget.
    QString where() const
    {
        QWidget *focus = QApplication::focusWidget();
        const QModelIndex at = table->currentIndex();
        QWidget *editor = at.isValid() ? table->indexWidget(at) : nullptr;
        if (editor && focus && (focus == editor || editor->isAncestorOf(focus)))
            return QStringLiteral("%1,%2 %3").arg(at.row()).arg(at.column()).arg(editor->objectName());
        if (focus == table)
            return QStringLiteral("table %1,%2").arg(at.row()).arg(at.column());
        if (auto *b = qobject_cast<QAbstractButton *>(focus); b && b->objectName().isEmpty())
            return b->text().remove(QLatin1Char('&'));
        return focus ? focus->objectName() : QStringLiteral("nothing");
    }

    // What a cell shows.
    QString cell(int row, int column) const
    {
        return table->model()->index(row, column).data(Qt::DisplayRole).toString();
    }
};

// A row of the dialog's table filled in by the keyboard, as a person types it: its name clicked
// and its text selected, then on by Tab, which selects the next cell's text.
void typeRole(RolesDialog *d, int row, const QString &name, const QString &rate, const QString &people)
{
    const RolesWalk walk(d);
    walk.click(row, 0);
    walk.press(Qt::Key_A, Qt::ControlModifier);
    for (const QString &text : {name, rate, people}) {
        walk.type(text);
        walk.press(Qt::Key_Tab);
    }
}

// Roles in a line, to compare at a glance.
QString rolesText(const QVector<MeterRole> &roles)
{
    QStringList parts;
    for (const MeterRole &r : roles)
        parts << QStringLiteral("%1 %2 %3").arg(r.name, MeterTexts::moneyText(r.hourlyRate, QLocale())).arg(r.people);
    return parts.join(QStringLiteral("; "));
}

const QByteArray twoRoles = budget600 + "[Roles]\nName1=Entwicklung\nRate1=80\nPeople1=3\nName2=Leitung\nRate2=120\n"
                                        "People2=2\n";

} // namespace

class RolesWindowTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    // Two roles typed in, taken with OK: the strip shows their sum and people, disabled; the
    // readouts count at 480 an hour; no roles again bring the one rate back as it was.
    void rolesTypedInShouldChargeTheirSum()
    {
        Window w(budget600, true);
        RolesDialog *d = openRoles(w);
        QVERIFY(d);
        QCOMPARE(sumText(d), Texts::rolesNone);
        auto *add = d->findChild<QPushButton *>(QStringLiteral("rolesAdd"));
        QTest::mouseClick(add, Qt::LeftButton);
        QTest::mouseClick(add, Qt::LeftButton);
        typeRole(d, 0, QStringLiteral("Entwicklung"), QStringLiteral("80"), QStringLiteral("3"));
        typeRole(d, 1, QStringLiteral("Leitung"), QStringLiteral("120,00"), QStringLiteral("2"));
        QTRY_COMPARE(sumText(d), QStringLiteral("Zusammen: 480,00 € pro Stunde für 5 Personen"));
        QTest::mouseClick(okButton(d), Qt::LeftButton);
        QTRY_VERIFY(!d->isVisible());

        const WindowParts &p = parts(w.form);
        QCOMPARE(p.Label1->text(), Texts::labelRateByRoles);
        QCOMPARE(p.edStunde->Value(), 480.0);
        QCOMPARE(p.edTeilnehmer->Value(), 5.0);
        QVERIFY(!p.edStunde->isEnabled() && !p.edTeilnehmer->isEnabled());
        QCOMPARE(w.time(), QStringLiteral("01:15:00"));
        QVERIFY(w.file().contains("[Roles]\nName1=Entwicklung\nRate1=80\nPeople1=3\nName2=Leitung\nRate2=120\n"
                                  "People2=2\n"));
        // The strip's own rate and attendees are kept for when the roles go.
        QCOMPARE(w.value(QStringLiteral("HourlyRate")), QStringLiteral("25"));
        QCOMPARE(w.value(QStringLiteral("Attendees")), QStringLiteral("4"));

        // The views away from the window: the readouts, no role's name or rate.
        const QByteArray live = w.form->readouts().json();
        QVERIFY2(live.contains("01:15:00"), live.constData());
        QVERIFY(!live.contains("Entwicklung") && !live.contains("80,00") && !live.contains("480"));

        // Both removed: the one rate again, its boxes open.
        d = openRoles(w);
        QVERIFY(d);
        auto *remove = d->findChild<QPushButton *>(QStringLiteral("rolesRemove"));
        QTest::mouseClick(remove, Qt::LeftButton);
        QTest::mouseClick(remove, Qt::LeftButton);
        QVERIFY(!remove->isEnabled());
        QCOMPARE(sumText(d), Texts::rolesNone);
        QTest::mouseClick(okButton(d), Qt::LeftButton);
        QTRY_VERIFY(!d->isVisible());
        QCOMPARE(p.Label1->text(), Texts::labelRate);
        QCOMPARE(p.edStunde->Value(), 25.0);
        QCOMPARE(p.edTeilnehmer->Value(), 4.0);
        QVERIFY(p.edStunde->isEnabled() && p.edTeilnehmer->isEnabled());
        QVERIFY(!w.file().contains("[Roles]"));
        QCOMPARE(w.time(), QStringLiteral("06:00:00"));
    }

    // Every cell walked by Tab, Shift+Tab, clicks and the arrow keys, beginning on a new role too:
    // each step lands on one cell with its editor open and focused, and Tab leaves the table after
    // its last cell (Shift+Tab before its first) rather than going round.
    void everyCellShouldBeWalkedByKeysAndClicks_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("trail");
        QTest::newRow("a new role, Tab twice") << "add; Tab; Tab; Tab"
                                               << "2,0 roleName; 2,1 roleRate; 2,2 rolePeople; rolesAdd";
        QTest::newRow("a new role, its rate clicked, then its count")
            << "add; click 2,1; click 2,2; click 0,0"
            << "2,0 roleName; 2,1 roleRate; 2,2 rolePeople; 0,0 roleName";
        QTest::newRow("Tab through every cell and out")
            << "click 0,0; Tab; Tab; Tab; Tab; Tab; Tab; Tab"
            << "0,0 roleName; 0,1 roleRate; 0,2 rolePeople; 1,0 roleName; 1,1 roleRate; 1,2 rolePeople; "
               "rolesAdd; rolesRemove";
        QTest::newRow("Shift+Tab back through every cell and out")
            << "click 1,2; Backtab; Backtab; Backtab; Backtab; Backtab; Backtab"
            << "1,2 rolePeople; 1,1 roleRate; 1,0 roleName; 0,2 rolePeople; 0,1 roleRate; 0,0 roleName; "
               "Cancel";
        QTest::newRow("back into the table by Shift+Tab")
            << "click 0,1; Tab; Tab; Tab; Tab; Tab; Backtab; Backtab"
            << "0,1 roleRate; 0,2 rolePeople; 1,0 roleName; 1,1 roleRate; 1,2 rolePeople; rolesAdd; "
               "1,2 rolePeople; 1,1 roleRate";
        QTest::newRow("the table as the dialog opens, then into it by Tab")
            << "none; Tab; Tab; Tab; Tab; Tab" << "table 0,0; 0,1 roleRate; 0,2 rolePeople; 1,0 roleName; 1,1 roleRate; "
                                                  "1,2 rolePeople";
        QTest::newRow("round from the buttons into the first cell")
            << "click 1,2; Tab; Tab; Tab; Tab; Tab"
            << "1,2 rolePeople; rolesAdd; rolesRemove; OK; Cancel; 0,0 roleName";
        QTest::newRow("every cell clicked")
            << "click 0,2; click 0,1; click 0,0; click 1,0; click 1,1; click 1,2; click 1,2"
            << "0,2 rolePeople; 0,1 roleRate; 0,0 roleName; 1,0 roleName; 1,1 roleRate; 1,2 rolePeople; "
               "1,2 rolePeople";
        QTest::newRow("arrow keys with the cell's edit dropped")
            << "click 0,0; Escape; Right; Escape; Right; Escape; Down; Escape; Left; Escape; Up; Escape; Right"
            << "0,0 roleName; table 0,0; 0,1 roleRate; table 0,1; 0,2 rolePeople; table 0,2; 1,2 rolePeople; "
               "table 1,2; 1,1 roleRate; table 1,1; 0,1 roleRate; table 0,1; 0,2 rolePeople";
        QTest::newRow("rows added and removed with a cell open")
            << "click 1,1; add; Tab; remove; click 1,2; remove; remove; remove; add"
            << "1,1 roleRate; 2,0 roleName; 2,1 roleRate; rolesRemove; 1,2 rolePeople; rolesRemove; OK; OK; "
               "0,0 roleName";
        QTest::newRow("removed by its mnemonic with a cell open")
            << "click 0,1; Alt+E; Tab; Alt+E; add" << "0,1 roleRate; 0,1 roleRate; 0,2 rolePeople; rolesAdd; 0,0 roleName";
    }
    void everyCellShouldBeWalkedByKeysAndClicks()
    {
        QFETCH(QString, steps);
        QFETCH(QString, trail);
        Window w(twoRoles, true);
        RolesDialog *d = openRoles(w);
        QVERIFY(d);
        const RolesWalk walk(d);
        const std::map<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
            {QStringLiteral("Tab"), {Qt::Key_Tab, Qt::NoModifier}},
            {QStringLiteral("Backtab"), {Qt::Key_Backtab, Qt::ShiftModifier}},
            {QStringLiteral("Escape"), {Qt::Key_Escape, Qt::NoModifier}},
            {QStringLiteral("Left"), {Qt::Key_Left, Qt::NoModifier}},
            {QStringLiteral("Right"), {Qt::Key_Right, Qt::NoModifier}},
            {QStringLiteral("Up"), {Qt::Key_Up, Qt::NoModifier}},
            {QStringLiteral("Down"), {Qt::Key_Down, Qt::NoModifier}}};
        QStringList walked;
        const QString between = QStringLiteral("; ");
        for (const QString &step : steps.split(between)) {
            if (step == QStringLiteral("none"))
                ;
            else if (step == QStringLiteral("add"))
                walk.button("rolesAdd");
            else if (step == QStringLiteral("remove"))
                walk.button("rolesRemove");
            else if (step == QStringLiteral("Alt+E")) // as the mnemonic does: no focus taken
                d->findChild<QPushButton *>(QStringLiteral("rolesRemove"))->click();
            else if (step.startsWith(QStringLiteral("click ")))
                walk.click(step.mid(6, 1).toInt(), step.mid(8, 1).toInt());
            else
                walk.press(keys.at(step).first, keys.at(step).second);
            // Where a step leaves no focus at all, the dialog still is the active window.
            QCOMPARE(QApplication::activeWindow(), d);
            walked << walk.where();
        }
        QCOMPARE(walked.join(between), trail);
        QVERIFY(d->isVisible());
        // Nothing was typed: each row left is a stored role or a new one as it came, and the meter
        // took nothing.
        const QVector<MeterRole> stored = w.form->Meter.state().roles;
        QCOMPARE(stored.size(), 2);
        for (const MeterRole &role : d->roles())
            QVERIFY2(stored.contains(role) || role == (MeterRole{Texts::rolesNewName, 0, 1}), qPrintable(role.name));
    }

    // The dialog closed with a cell still being edited: OK takes what was typed, Abbrechen drops it
    // all; Return first ends the cell's edit, keeping it, and a second takes the roles; Escape first
    // drops the cell's edit only, and a second one closes.
    void closedWithACellOpenShouldKeepOrDropWhatWasTyped_data()
    {
        QTest::addColumn<QString>("close");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("taken");
        const QString stored = QStringLiteral("Entwicklung 80,00 € 3; Leitung 120,00 € 2");
        QTest::newRow("a name, OK clicked") << "OK" << 0 << 0 << "Beratung"
                                            << "Beratung 80,00 € 3; Leitung 120,00 € 2";
        QTest::newRow("a count, OK clicked") << "OK" << 1 << 2 << "7" << "Entwicklung 80,00 € 3; Leitung 120,00 € 7";
        QTest::newRow("a rate, Return") << "Return" << 1 << 1 << "95,5"
                                        << "Entwicklung 80,00 € 3; Leitung 95,50 € 2";
        QTest::newRow("a count, Return") << "Return" << 0 << 2 << "4" << "Entwicklung 80,00 € 4; Leitung 120,00 € 2";
        // Typed as the dialog opens, into its first cell, which is current but not yet open.
        QTest::newRow("a name typed at once, OK clicked")
            << "OK" << -1 << 0 << "Beratung" << "Beratung 80,00 € 3; Leitung 120,00 € 2";
        QTest::newRow("a name, Abbrechen clicked") << "Cancel" << 0 << 0 << "Beratung" << stored;
        QTest::newRow("a rate, Abbrechen clicked") << "Cancel" << 0 << 1 << "1" << stored;
        QTest::newRow("a name, Escape") << "Escape" << 1 << 0 << "Beratung" << stored;
        QTest::newRow("a rate, Escape") << "Escape" << 0 << 1 << "99" << stored;
        QTest::newRow("a count, Escape") << "Escape" << 1 << 2 << "0" << stored;
    }
    void closedWithACellOpenShouldKeepOrDropWhatWasTyped()
    {
        QFETCH(QString, close);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, taken);
        Window w(twoRoles, true);
        const QByteArray before = w.file();
        const QString stored = rolesText(w.form->Meter.state().roles);
        RolesDialog *d = openRoles(w);
        QVERIFY(d);
        const RolesWalk walk(d);
        if (row < 0) {
            QCOMPARE(walk.where(), QStringLiteral("table 0,0"));
            row = 0;
        } else {
            walk.click(row, column);
            walk.press(Qt::Key_A, Qt::ControlModifier);
        }
        const QString shown = walk.cell(row, column);
        walk.type(typed);
        QVERIFY2(walk.where().startsWith(QStringLiteral("%1,%2 ").arg(row).arg(column)), qPrintable(walk.where()));
        auto *box = d->findChild<QDialogButtonBox *>();
        if (close == QStringLiteral("OK"))
            QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
        else if (close == QStringLiteral("Cancel"))
            QTest::mouseClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        else if (close == QStringLiteral("Return")) {
            walk.press(Qt::Key_Return);
            QTRY_COMPARE(walk.where(), QStringLiteral("table %1,%2").arg(row).arg(column));
            QVERIFY(d->isVisible());
            QCOMPARE(rolesText(d->roles()), taken);
            walk.press(Qt::Key_Return);
        } else {
            walk.press(Qt::Key_Escape);
            // The cell's edit is dropped, the rest of the dialog stays.
            QVERIFY(d->isVisible());
            QCOMPARE(walk.where(), QStringLiteral("table %1,%2").arg(row).arg(column));
            QCOMPARE(walk.cell(row, column), shown);
            QCOMPARE(rolesText(d->roles()), taken);
            walk.press(Qt::Key_Escape);
        }
        QTRY_VERIFY(!d->isVisible());
        QCOMPARE(rolesText(w.form->Meter.state().roles), taken);
        if (taken == stored)
            QCOMPARE(w.file(), before);
        // Opened again, the dialog shows what the meter holds.
        d = openRoles(w);
        QVERIFY(d);
        QCOMPARE(rolesText(d->roles()), taken);
    }

    // What the meter cannot take is said in the dialog, and OK stays off; Abbrechen changes nothing.
    void theDialogShouldRefuseWhatTheMeterCannotTake_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("people");
        QTest::addColumn<QString>("said");
        QTest::newRow("nobody") << QStringLiteral("80") << QStringLiteral("0") << Texts::rolesNobody;
        // A time limit of 1000 h at a billion an hour for ten thousand people leaves the range.
        QTest::newRow("too much to count")
            << QStringLiteral("1000000000") << QStringLiteral("10000") << Texts::rolesTooMuch;
    }
    void theDialogShouldRefuseWhatTheMeterCannotTake()
    {
        QFETCH(QString, rate);
        QFETCH(QString, people);
        QFETCH(QString, said);
        Window w(budget600 + "Hour=1000\nMin=0\n", true);
        const QByteArray before = w.file();
        RolesDialog *d = openRoles(w);
        QVERIFY(d);
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("rolesAdd")), Qt::LeftButton);
        typeRole(d, 0, QStringLiteral("A"), rate, people);
        QTRY_COMPARE(sumText(d), said);
        QVERIFY(!okButton(d)->isEnabled());
        QTest::keyClick(d, Qt::Key_Return);
        QVERIFY(d->isVisible());
        d->reject();
        QVERIFY(!w.form->Meter.chargedByRoles());
        QCOMPARE(w.file(), before);
        // Opened again, the dialog shows the meter's roles, not what was typed.
        d = openRoles(w);
        QVERIFY(d);
        QCOMPARE(d->roles(), QVector<MeterRole>());
    }

    // Changed while counting: the stretch before had the old charge, the one after the new.
    void rolesWhileCountingShouldEndTheStretch()
    {
        Window w("[Default]\nHourlyRate=3600\nBudget=1000\nCountDown=1\nTimestop=0\nTimeReset=1\n", true);
        w.form->Start1Click(nullptr);
        w.form->Meter.tick();
        RolesDialog *d = openRoles(w);
        QVERIFY(d);
        d->addRole({QStringLiteral("Beratung"), 18000000, 3});
        QTest::mouseClick(okButton(d), Qt::LeftButton);
        QTRY_VERIFY(!d->isVisible());
        w.form->Meter.tick();
        w.form->Stop1Click(nullptr);
        const QVector<RunRecord> rows = w.form->history().runs();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].rolesRate, std::nullopt);
        QCOMPARE(rows[0].money, Currency::Raw(10000));
        QCOMPARE(rows[1].rolesRate, std::optional<Currency::Raw>(54000000));
        QCOMPARE(rows[1].attendees, 3);
        QCOMPARE(rows[1].money, Currency::Raw(15000));
        QCOMPARE(w.money(), QStringLiteral("997,50 €"));
        // Verlauf shows what an hour of them all cost, the newest first.
        w.form->Verlauf1Click(nullptr);
        HistoryWindow *h = w.form->historyWindow();
        QVERIFY(h && h->isVisible());
        QCOMPARE(h->model()->rowCount(), 2);
        QCOMPARE(h->model()->index(0, HistoryModel::Rate).data().toString(), QStringLiteral("5400,00 € nach Rollen"));
        QCOMPARE(h->model()->index(0, HistoryModel::Attendees).data().toString(), QStringLiteral("3"));
        QCOMPARE(h->model()->index(1, HistoryModel::Rate).data().toString(), QStringLiteral("3600,00 €"));
    }
};

QTEST_MAIN(RolesWindowTest)
#include "tst_roles_window.moc"
