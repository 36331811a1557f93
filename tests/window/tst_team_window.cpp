// SPDX-License-Identifier: GPL-3.0-or-later
// The team's history from a real window against a real PostgreSQL server: set up in
// "Team-Verlauf…", a stretch counted by the meter reaches the server and the history window says
// so; "Team" shows the people's sums the server counted; the password is in no file, and a start
// without a secret store asks for it again. The dialog keeps still as it is filled in.
#include "PostgresFixture.h"
#include "WindowFixture.h"
#include "history/TeamHistory.h"
#include "resources/Texts.h"
#include "ui/BarChart.h"
#include "ui/HistoryWindow.h"
#include "ui/TeamDialog.h"
#include "ui/TeamSharing.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QSpinBox>
#include <QTableView>

#include <functional>
#include <vector>

using namespace WindowFixture;

namespace {

// Fills the dialog as a person does, for the test's server.
std::function<bool(TeamDialog &)> fillIn(const PostgresServer &pg, const QString &password)
{
    return [&pg, password](TeamDialog &d) {
        d.findChild<QCheckBox *>(QStringLiteral("teamOn"))->setChecked(true);
        for (const auto &[name, text] : {std::pair{"teamHost", pg.socket()}, std::pair{"teamDatabase", QStringLiteral("tarvo")},
                                         std::pair{"teamUser", QStringLiteral("anna")},
                                         std::pair{"teamPassword", password}, std::pair{"teamName", QStringLiteral("Anna")}}) {
            auto *edit = d.findChild<QLineEdit *>(QString::fromLatin1(name));
            edit->selectAll();
            QTest::keyClicks(edit, text);
        }
        return d.problem().isEmpty();
    };
}

// Where each of the dialog's inputs and buttons is, in the dialog.
QMap<QString, QRect> placesIn(TeamDialog &d)
{
    QMap<QString, QRect> places;
    for (QWidget *w : d.findChildren<QWidget *>()) {
        if (w->isWindow() || !w->isVisible() || !(qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractButton *>(w) ||
                                                  qobject_cast<QComboBox *>(w) || qobject_cast<QSpinBox *>(w)))
            continue;
        if (qobject_cast<QLineEdit *>(w) && qobject_cast<QSpinBox *>(w->parentWidget()))
            continue;
        const QString name = w->objectName().isEmpty() ? qobject_cast<QAbstractButton *>(w)->text() : w->objectName();
        places.insert(name, QRect(w->mapTo(&d, QPoint(0, 0)), w->size()));
    }
    return places;
}

void countSeconds(Window &w, int seconds)
{
    w.form->Start1Click(nullptr);
    for (int i = 0; i < seconds; ++i)
        w.form->timerTimer(nullptr);
    w.form->Stop1Click(nullptr);
}

// The team's server set up by its administrator, asking anna for her password ("anna-pw"); what
// went wrong when it was not.
QString wantingAnnasPassword(const PostgresServer &pg)
{
    const QString why = setUpTeam(pg);
    if (!why.isEmpty())
        return why;
    return pg.sql(QStringLiteral("ALTER ROLE anna PASSWORD 'anna-pw'")) ? QString() : pg.lastError();
}

// Anna's settings for that server, counting down a budget at an euro a second; no password kept.
QByteArray annasSettings(const PostgresServer &pg)
{
    return QByteArray("[Default]\nHourlyRate=3600\nBudget=100\nCountDown=1\nTeamServer=") +
           pg.address(QStringLiteral("anna")).toUtf8() + "\nTeamName=Anna\n";
}

} // namespace

class TeamWindowTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void aCountedStretchShouldReachTheTeam()
    {
        PostgresServer pg;
        if (!pg.up)
            QSKIP(qPrintable(pg.error));
        QCOMPARE(setUpTeam(pg), QString());
        Window w("[Default]\nHourlyRate=3600\nBudget=100\nCountDown=1\n", true);
        countSeconds(w, 3); // before the team: sent when it is set up
        w.form->Verlauf1Click(nullptr);
        HistoryWindow *h = w.form->historyWindow();
        QVERIFY(h);
        QVERIFY(!h->whoBox()->isVisible());
        w.form->askTeam = fillIn(pg, QStringLiteral("anna-pw"));
        QTest::mouseClick(h->findChild<QPushButton *>(QStringLiteral("btTeam")), Qt::LeftButton);
        QVERIFY(w.form->team());
        QTRY_COMPARE_WITH_TIMEOUT(h->teamState()->text(), Texts::teamAllSent, 20000);
        QVERIFY(h->whoBox()->isVisible());
        countSeconds(w, 2);
        // Written by the role that connected, under the name it gave itself in the team.
        QTRY_COMPARE_WITH_TIMEOUT(pg.inTarvo(QStringLiteral("SELECT count(*), sum(money), min(r.person), min(p.name) "
                                                            "FROM tarvo.runs r JOIN tarvo.people p USING (person)")),
                                  std::optional<QString>(QStringLiteral("2|50000|anna|Anna")), 20000);
        // The address is stored, the password nowhere in the file.
        QVERIFY2(w.value(QStringLiteral("TeamServer")).startsWith(QStringLiteral("postgresql://anna@localhost:5432/tarvo?host=")),
                 qPrintable(w.value(QStringLiteral("TeamServer"))));
        QCOMPARE(w.value(QStringLiteral("TeamName")), QStringLiteral("Anna"));
        QVERIFY(!w.file().contains("anna-pw"));

        // The team's view: the people's sums as the server counted them.
        h->setPeriod(HistoryWindow::All);
        h->whoBox()->setCurrentIndex(1);
        QVERIFY(h->teamView());
        QTRY_COMPARE_WITH_TIMEOUT(h->teamModel()->rowCount(), 1, 20000);
        // The table: the team's rows, the newest first, each with its person, paged from the server.
        QCOMPARE(h->table()->model(), h->teamRows());
        QVERIFY(h->peopleTable()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(h->teamRows()->rowCount(), 2, 20000);
        const auto cell = [h](int row, int column) { return h->teamRows()->index(row, column).data().toString(); };
        cell(0, 0); // asks for the page
        QTRY_COMPARE_WITH_TIMEOUT(cell(0, TeamRowsModel::Person), QStringLiteral("Anna"), 20000);
        QCOMPARE(cell(0, TeamRowsModel::Duration), QStringLiteral("00:00:02"));
        QCOMPARE(cell(0, TeamRowsModel::Money), QStringLiteral("2,00 €"));
        QCOMPARE(cell(1, TeamRowsModel::Money), QStringLiteral("3,00 €"));
        QCOMPARE(h->teamModel()->item(0, 0)->text(), QStringLiteral("Anna"));
        QCOMPARE(h->teamModel()->item(0, 1)->text(), QStringLiteral("2"));
        QCOMPARE(h->teamModel()->item(0, 3)->text(), QStringLiteral("5,00 €"));
        QVERIFY(h->sums()->text().startsWith(QStringLiteral("2 Einträge · Zeit 00:00:05 · Betrag 5,00 €")));
        QVERIFY(!h->deleteButton()->isEnabled());
        // The team's rows exported, each with its person.
        QTemporaryDir out;
        const QString csv = out.filePath(QStringLiteral("team.csv"));
        QSignalSpy exported(h, &HistoryWindow::teamExported);
        QVERIFY(h->exportButton()->isEnabled());
        h->exportTeamTo(csv, QLatin1Char(';'));
        QVERIFY(exported.wait(20000));
        QCOMPARE(exported.first().at(1).toBool(), true);
        const QStringList lines = QString::fromUtf8(readFile(csv).mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[0].endsWith(QStringLiteral(";Stundensatz gesamt;Person;Währung")), qPrintable(lines[0]));
        QVERIFY2(lines[1].endsWith(QStringLiteral(";3600,00;Anna;EUR")), qPrintable(lines[1]));
        QVERIFY(lines[2].contains(QStringLiteral(";00:00:02;2;")));
        h->whoBox()->setCurrentIndex(0);
        QCOMPARE(h->table()->model(), h->model());
        QVERIFY(!h->peopleTable()->isVisible());
        QCOMPARE(h->model()->rowCount(), 2);
    }

    // Filled in as a person does, the dialog keeps still: ticking the box, the line that says what
    // is missing coming and going, a service typed; a click where a field was before lands in it.
    void theTeamDialogShouldKeepStillAsItIsFilledIn()
    {
        TeamDialog d;
        d.load({}, QString());
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        const QMap<QString, QRect> before = placesIn(d);
        const QSize size = d.size();
        QVERIFY2(before.size() >= 11, qPrintable(QStringList(before.keys()).join(QLatin1Char(' '))));
        auto *problem = d.findChild<QLabel *>(QStringLiteral("teamProblem"));
        const auto field = [&d](const char *name) { return d.findChild<QLineEdit *>(QString::fromLatin1(name)); };
        const auto type = [](QLineEdit *e, const QString &text) {
            QTest::mouseClick(e, Qt::LeftButton);
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Delete);
            QTest::keyClicks(e, text);
        };
        const auto tick = [&d] {
            QTest::mouseClick(d.findChild<QCheckBox *>(QStringLiteral("teamOn")), Qt::LeftButton, {}, QPoint(5, 5));
        };
        const std::vector<std::pair<QString, std::function<void()>>> steps = {
            {Texts::teamNoName, tick},
            {Texts::teamNoHost, [&] { type(field("teamName"), QStringLiteral("Anna")); }},
            {QString(), [&] { type(field("teamHost"), QStringLiteral("db.example.org")); }},
            {Texts::teamNoHost, [&] { type(field("teamDatabase"), QString()); }},
            {QString(), [&] { type(field("teamService"), QStringLiteral("team")); }},
            {Texts::teamNoName, [&] { type(field("teamName"), QString()); }},
            {QString(), tick},
        };
        for (const auto &[said, step] : steps) {
            step();
            QCOMPARE(problem->text(), said);
            QApplication::processEvents(); // the layout's own turn
            QCOMPARE(d.size(), size);
            QCOMPARE(placesIn(d), before);
        }
        // Ticked again, the name field is where it was: a click there types into it.
        tick();
        const QPoint there = before.value(QStringLiteral("teamName")).center();
        QWidget *under = d.childAt(there);
        QVERIFY(under);
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(&d, there));
        QCOMPARE(QApplication::focusWidget(), field("teamName"));
    }

    // Every field by Tab in order and back by Shift+Tab; Escape with a field being typed in
    // closes the dialog without taking anything.
    void theTeamDialogShouldBeWalkedByTabAndLeftByEscape()
    {
        TeamDialog d;
        d.load({}, QString());
        d.findChild<QCheckBox *>(QStringLiteral("teamOn"))->setChecked(true);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.findChild<QCheckBox *>(QStringLiteral("teamOn"))->setFocus(Qt::TabFocusReason);
        const QStringList order = {QStringLiteral("teamOn"),     QStringLiteral("teamHost"),     QStringLiteral("teamPort"),
                                   QStringLiteral("teamDatabase"), QStringLiteral("teamUser"),   QStringLiteral("teamService"),
                                   QStringLiteral("teamTls"),    QStringLiteral("teamPassword"), QStringLiteral("teamName")};
        const auto at = [] {
            QWidget *f = QApplication::focusWidget();
            if (f && qobject_cast<QSpinBox *>(f->parentWidget()))
                f = f->parentWidget();
            return f ? f->objectName() : QString();
        };
        const auto [forth, back] = walkByTab(order.size(), at);
        QCOMPARE(forth, order);
        QCOMPARE(back, order);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("db.exa"));
        QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("teamHost"))->text(), QStringLiteral("db.exa"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }

    // A settings file copied from another machine is known at the start: this history gets a
    // name of its own among the team's, and the history window says so; started again on this
    // machine, the name stays and nothing is said.
    void settingsFromAnotherMachineShouldGetASourceOfTheirOwn()
    {
        if (!QFile::exists(QStringLiteral("/etc/machine-id")) && !QFile::exists(QStringLiteral("/var/lib/dbus/machine-id")))
            QSKIP("this machine has no machine id");
        const QByteArray copied = "0f0f0f0f-1111-2222-3333-444444444444";
        const auto settings = [](const QByteArray &source, const QByteArray &machine) {
            return "[Default]\nHourlyRate=3600\nBudget=100\nTeamServer=postgresql://anna@localhost/tarvo?host=/nirgends\n"
                   "TeamName=Anna\nTeamSource=" + source + "\nTeamMachine=" + machine + "\n";
        };
        QString source, here;
        {
            Window w(settings(copied, QByteArray(32, 'e')), true);
            w.form->startTeam();
            QTRY_VERIFY_WITH_TIMEOUT(w.form->team(), 20000);
            QCOMPARE(w.form->team()->state().notice, Texts::teamSettingsCopied);
            source = w.value(QStringLiteral("TeamSource"));
            here = w.value(QStringLiteral("TeamMachine"));
            QVERIFY2(source != QString::fromLatin1(copied) && source.size() == 36, qPrintable(source));
            QVERIFY2(here.size() == 32 && here != QString(32, QLatin1Char('e')), qPrintable(here));
            w.form->Verlauf1Click(nullptr);
            QTRY_VERIFY_WITH_TIMEOUT(w.form->historyWindow()->teamState()->text().endsWith(Texts::teamSettingsCopied), 20000);
        }
        Window again(settings(source.toLatin1(), here.toLatin1()), true);
        again.form->startTeam();
        QTRY_VERIFY_WITH_TIMEOUT(again.form->team(), 20000);
        QCOMPARE(again.form->team()->state().notice, QString());
        QCOMPARE(again.value(QStringLiteral("TeamSource")), source);
    }

    // No secret store here: the next start has no password; the program asks for it, once, and
    // keeps it for the run: the rows go, and "Team-Verlauf…" shows it; no file has it.
    void aStartWithoutThePasswordShouldAskForIt()
    {
        PostgresServer pg;
        if (!pg.up)
            QSKIP(qPrintable(pg.error));
        QCOMPARE(wantingAnnasPassword(pg), QString());
        Window w(annasSettings(pg), true);
        QStringList asked;
        w.form->teamSharing()->askPassword = [&asked](const QString &where) -> std::optional<QString> {
            asked << where;
            return QStringLiteral("anna-pw");
        };
        w.form->startTeam(); // as the program does after its first frame
        countSeconds(w, 1);
        QTRY_VERIFY_WITH_TIMEOUT(w.form->team() && w.form->team()->state().connected &&
                                     w.form->team()->state().waiting == 0,
                                 20000);
        QCOMPARE(asked, QStringList{pg.socket()});
        QCOMPARE(pg.inTarvo(QStringLiteral("SELECT count(*) FROM tarvo.runs")), QStringLiteral("1"));
        w.form->askTeam = [](TeamDialog &d) {
            // Shown as it is kept for the run: the address's parts, the name, the password.
            [&] {
                QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("teamUser"))->text(), QStringLiteral("anna"));
                QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("teamName"))->text(), QStringLiteral("Anna"));
                QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("teamPassword"))->text(), QStringLiteral("anna-pw"));
            }();
            return false;
        };
        w.form->TeamVerlauf1Click(nullptr);
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(!w.file().contains("anna-pw"));
    }

    // The question as the program puts it: a box of its own over the window, the password hidden
    // as it is typed; the meter counts on while it is open.
    void thePasswordShouldBeAskedForInABoxOfItsOwn()
    {
        PostgresServer pg;
        if (!pg.up)
            QSKIP(qPrintable(pg.error));
        QCOMPARE(wantingAnnasPassword(pg), QString());
        Window w(annasSettings(pg), true);
        w.form->startTeam();
        countSeconds(w, 1);
        QInputDialog *ask = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((ask = w.form->findChild<QInputDialog *>()) && ask->isVisible(), 20000);
        QCOMPARE(ask->labelText(), Texts::teamAskPassword.arg(pg.socket()));
        QCOMPARE(ask->textEchoMode(), QLineEdit::Password);
        countSeconds(w, 1); // not held up by the question
        QCOMPARE(w.form->history().runs().size(), 2);
        auto *edit = ask->findChild<QLineEdit *>();
        QVERIFY(edit);
        QTest::keyClicks(edit, QStringLiteral("anna-pw"));
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(w.form->team()->state().connected && w.form->team()->state().waiting == 0, 20000);
        QCOMPARE(pg.inTarvo(QStringLiteral("SELECT count(*) FROM tarvo.runs")), QStringLiteral("2"));
        QTRY_VERIFY(!w.form->findChild<QInputDialog *>());
    }

    // A password the server refuses is asked for once more; a question turned down is not put
    // again while the server is tried anew. The history window says so in a short sentence, the
    // server's own words in its tooltip.
    void aRefusedPasswordShouldBeAskedOnceMoreAndToldShortly()
    {
        PostgresServer pg;
        if (!pg.up)
            QSKIP(qPrintable(pg.error));
        QCOMPARE(wantingAnnasPassword(pg), QString());
        Window w(annasSettings(pg), true);
        QStringList answers = {QStringLiteral("falsch")};
        int asked = 0;
        w.form->teamSharing()->askPassword = [&](const QString &) -> std::optional<QString> {
            ++asked;
            if (answers.isEmpty())
                return std::nullopt;
            return answers.takeFirst();
        };
        w.form->startTeam();
        countSeconds(w, 1);
        QTRY_COMPARE_WITH_TIMEOUT(asked, 2, 20000);
        TeamHistory *team = w.form->team();
        QVERIFY(team);
        // Tried again twice more, with no third question.
        QSignalSpy tries(team, &TeamHistory::stateChanged);
        QTRY_VERIFY_WITH_TIMEOUT(tries.size() >= 2, 20000);
        QCOMPARE(asked, 2);
        QCOMPARE(team->connection().password, QStringLiteral("falsch"));
        w.form->Verlauf1Click(nullptr);
        HistoryWindow *h = w.form->historyWindow();
        QVERIFY(h);
        const QString where = pg.socket();
        QTRY_VERIFY(h->teamState()->text().startsWith(Texts::teamProblem.arg(Texts::teamWrongPassword.arg(where))));
        QVERIFY2(!h->teamState()->text().contains(QLatin1Char('\n')) &&
                     !h->teamState()->text().contains(QStringLiteral("authentication")),
                 qPrintable(h->teamState()->text()));
        QVERIFY2(h->teamState()->toolTip().contains(QStringLiteral("password authentication failed")),
                 qPrintable(h->teamState()->toolTip()));
        QVERIFY(!w.file().contains("falsch"));
    }
};

QTEST_MAIN(TeamWindowTest)
#include "tst_team_window.moc"
