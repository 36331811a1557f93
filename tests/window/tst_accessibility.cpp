// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader gets of the window through Qt's accessibility: a name for everything it
// can reach, the readouts' values as text under their headers' names, and the states that matter
// announced once as they happen, never the seconds.
#include "WindowFixture.h"
#include "statusbar/SMBar.h"
#include "ui/HistoryWindow.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

using namespace WindowFixture;

namespace {

QAccessibleInterface *accessible(QObject *o)
{
    return QAccessible::queryAccessibleInterface(o);
}

QString nameOf(QObject *o)
{
    QAccessibleInterface *a = accessible(o);
    return a ? a->text(QAccessible::Name) : QString();
}

QString textOf(QObject *o)
{
    QAccessibleInterface *a = accessible(o);
    QAccessibleTextInterface *t = a ? a->textInterface() : nullptr;
    return t ? t->text(0, t->characterCount()) : QString();
}

// The names of the window's parts a screen reader hears of when they change, as they stand now.
QStringList names(TForm1 &f)
{
    QStringList all;
    for (const char *part : {"SysBar", "pCost", "pCostHeader", "pTime", "pTimeHeader"})
        all << QString::fromLatin1(part) + QStringLiteral(": ") +
                   nameOf(f.findChild<QWidget *>(QString::fromLatin1(part)));
    return all;
}

// What changed of them from one look to the next.
QStringList changed(const QStringList &before, const QStringList &after)
{
    QStringList news;
    for (const QString &n : after)
        if (!before.contains(n))
            news << n;
    return news;
}

// 3600 per hour, a budget of 5: a second costs 1,00, the warning at 4 left is none (whole minutes),
// the overrun after five ticks.
const QByteArray fiveSeconds = "[Default]\nHourlyRate=3600\nBudget=5\nRemain=5\nBAlarm=0\nCountDown=1\n"
                               "Timestop=0\nTimeReset=1\nWarning=0\n";

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void everythingReachableShouldHaveAName();
    void theReadoutsShouldReadAsTheirHeadersAndValues();
    void statesShouldBeAnnouncedOnceAndTheSecondsNever();
};

void AccessibilityTest::everythingReachableShouldHaveAName()
{
    Window w(fiveSeconds, true);
    w.form->Konfiguration1Click(nullptr);
    QTest::keyClick(w.form.get(), Qt::Key_H, Qt::ControlModifier);
    QVERIFY(w.form->historyWindow());
    QStringList unnamed;
    QList<QWidget *> all = w.form->findChildren<QWidget *>();
    all += w.form->historyWindow()->findChildren<QWidget *>();
    for (QWidget *widget : all) {
        // What the keyboard reaches, what shows text or a picture, and the window's own painted parts.
        const bool reached = widget->focusPolicy() & Qt::TabFocus;
        const bool shows = qobject_cast<QLabel *>(widget) || qobject_cast<TPanel *>(widget) ||
                           qobject_cast<TSystembar *>(widget) ||
                           widget->objectName() == QStringLiteral("grBetrag");
        if (!(reached || shows) || !widget->isVisibleTo(widget->window()) || widget->window()->isHidden())
            continue;
        if (qobject_cast<QLabel *>(widget) && static_cast<QLabel *>(widget)->text().isEmpty() &&
            static_cast<QLabel *>(widget)->pixmap().isNull())
            continue; // an empty line, shown nothing
        if (qobject_cast<QAbstractSpinBox *>(widget->parentWidget()))
            continue; // a spin box's own line, read as the box
        if (const auto role = accessible(widget)->role();
            role == QAccessible::Pane || role == QAccessible::Grouping)
            continue; // a container: its parts are named
        const QString name = nameOf(widget).trimmed();
        if (name.isEmpty() || (name == QStringLiteral("+") && !qobject_cast<QLabel *>(widget)))
            unnamed << QStringLiteral("%1 (%2) \"%3\"")
                           .arg(widget->objectName(), QString::fromLatin1(widget->metaObject()->className()),
                                name);
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    QCOMPARE(nameOf(parts(*w.form).edMinuten), QStringLiteral("Alarm nach Minuten"));
    // A list box's name is its choice; its label is told by the relation a screen reader reads.
    const auto labels = accessible(w.form->historyWindow()->periodBox())->relations(QAccessible::Label);
    QVERIFY(!labels.isEmpty() &&
            labels.first().first->text(QAccessible::Name) == QStringLiteral("Zeitraum:"));
}

void AccessibilityTest::theReadoutsShouldReadAsTheirHeadersAndValues()
{
    Window w(fiveSeconds, true);
    TPanel *money = w.form->findChild<TPanel *>(QStringLiteral("pCost"));
    TPanel *time = w.form->findChild<TPanel *>(QStringLiteral("pTime"));
    QVERIFY(money && time);
    QCOMPARE(accessible(money)->role(), QAccessible::StaticText);
    QCOMPARE(nameOf(money), QStringLiteral("Rest-Budget"));
    QCOMPARE(nameOf(time), QStringLiteral("Restzeit"));
    QCOMPARE(textOf(money), QStringLiteral("5,00 €"));
    QCOMPARE(textOf(time), QStringLiteral("00:00:05"));
    QCOMPARE(nameOf(w.form->findChild<TSystembar *>()), QStringLiteral("Status: WARTE"));
    QVERIFY(textOf(w.form->findChild<TSystembar *>()).contains(QStringLiteral("Steuerung")));

    // In the notification area the readouts are not fitted; what is read is the meter's.
    w.form->Start1Click(nullptr);
    w.form->hide();
    w.form->timerTimer(nullptr);
    QCOMPARE(textOf(money), QStringLiteral("4,00 €"));
    QCOMPARE(textOf(time), QStringLiteral("00:00:04"));
    for (int i = 0; i < 5; ++i)
        w.form->timerTimer(nullptr);
    QCOMPARE(nameOf(money), QStringLiteral("Budget überschritten um"));
    QCOMPARE(nameOf(time), QStringLiteral("Zeit überschritten um"));
}

void AccessibilityTest::statesShouldBeAnnouncedOnceAndTheSecondsNever()
{
    // Each step's changes of name: what assistive technology is told, the step it happens.
    Window w(fiveSeconds, true);
    QStringList seen = names(*w.form), told;
    auto step = [&](const std::function<void()> &action) {
        action();
        const QStringList now = names(*w.form);
        told << changed(seen, now).join(QStringLiteral(" · "));
        seen = now;
    };
    step([&] { w.form->Start1Click(nullptr); });
    for (int i = 0; i < 7; ++i)
        step([&] { w.form->timerTimer(nullptr); }); // five to the limit, and on
    step([&] { w.form->Stop1Click(nullptr); });
    step([&] { w.form->Start1Click(nullptr); });
    const QString overrun =
        QStringLiteral("SysBar: Status: Überschreitung, läuft · pCost: Budget überschritten um · "
                       "pCostHeader: Budget überschritten "
                       "um: · pTime: Zeit überschritten um · pTimeHeader: Zeit überschritten um:");
    QCOMPARE(told, (QStringList{QStringLiteral("SysBar: Status: läuft"), QString(), QString(), QString(),
                                QString(), overrun, QString(), QString(),
                                QStringLiteral("SysBar: Status: Überschreitung, WARTE"),
                                QStringLiteral("SysBar: Status: Überschreitung, läuft")}));
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
