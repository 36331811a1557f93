// SPDX-License-Identifier: GPL-3.0-or-later
// Rates by role in a real window: the dialog from the strip's "Rollen…" button, filled in as a
// person does; the strip then shows what the roles come to, and the readouts count by it; the
// dialog refuses what the meter cannot take; the views away from the window carry no role.
#include "WindowFixture.h"
#include "resources/Texts.h"
#include "ui/HistoryWindow.h"
#include "ui/RolesDialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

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
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

QPushButton *okButton(RolesDialog *d)
{
    return d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
}

QString sumText(RolesDialog *d)
{
    return d->findChild<QLabel *>(QStringLiteral("rolesSum"))->text();
}

// A row of the dialog's table filled in by the keyboard, as a person types it.
void typeRole(RolesDialog *d, int row, const QString &name, const QString &rate, const QString &people)
{
    auto *table = d->findChild<QTableWidget *>(QStringLiteral("rolesTable"));
    auto *nameEdit = static_cast<QLineEdit *>(table->cellWidget(row, 0));
    auto *rateEdit = static_cast<QDoubleSpinBox *>(table->cellWidget(row, 1));
    auto *peopleEdit = static_cast<QSpinBox *>(table->cellWidget(row, 2));
    nameEdit->selectAll();
    QTest::keyClicks(nameEdit, name);
    rateEdit->selectAll();
    QTest::keyClicks(rateEdit, rate);
    peopleEdit->selectAll();
    QTest::keyClicks(peopleEdit, people);
    // Left by Tab, as the spin boxes take what was typed.
    QTest::keyClick(peopleEdit, Qt::Key_Tab);
}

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
        const QByteArray live = w.form->liveReadouts().json();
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
