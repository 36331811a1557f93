// SPDX-License-Identifier: GPL-3.0-or-later
// The team's history from a real window against a real PostgreSQL server: set up in
// "Team-Verlauf…", a stretch counted by the meter reaches the server and the history window says
// so; "Team" shows the people's sums the server counted; the password is in no file, and a start
// without a secret store asks for it again.
#include "PostgresFixture.h"
#include "WindowFixture.h"
#include "history/TeamHistory.h"
#include "resources/Texts.h"
#include "ui/BarChart.h"
#include "ui/HistoryWindow.h"
#include "ui/TeamDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>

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

void countSeconds(Window &w, int seconds)
{
    w.form->Start1Click(nullptr);
    for (int i = 0; i < seconds; ++i)
        w.form->timerTimer(nullptr);
    w.form->Stop1Click(nullptr);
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
        QTRY_COMPARE_WITH_TIMEOUT(pg.inTarvo(QStringLiteral("SELECT count(*), sum(money), min(person) FROM tarvo.runs")),
                                  std::optional<QString>(QStringLiteral("2|50000|Anna")), 20000);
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
        QVERIFY2(lines[0].endsWith(QStringLiteral(";Stundensatz gesamt;Person")), qPrintable(lines[0]));
        QVERIFY2(lines[1].endsWith(QStringLiteral(";3600,00;Anna")), qPrintable(lines[1]));
        QVERIFY(lines[2].contains(QStringLiteral(";00:00:02;2;")));
        h->whoBox()->setCurrentIndex(0);
        QCOMPARE(h->table()->model(), h->model());
        QVERIFY(!h->peopleTable()->isVisible());
        QCOMPARE(h->model()->rowCount(), 2);
    }

    // No secret store here: the next start has no password, says so, and the dialog asks for it.
    void aStartWithoutThePasswordShouldAskForIt()
    {
        PostgresServer pg;
        if (!pg.up)
            QSKIP(qPrintable(pg.error));
        QVERIFY(pg.sql(QStringLiteral("ALTER ROLE anna PASSWORD 'anna-pw'")));
        Window w(QByteArray("[Default]\nHourlyRate=3600\nBudget=100\nCountDown=1\nTeamServer=") +
                     pg.address(QStringLiteral("anna")).toUtf8() + "\nTeamName=Anna\n",
                 true);
        w.form->startTeam(); // as the program does after its first frame
        countSeconds(w, 1);
        QTRY_VERIFY_WITH_TIMEOUT(w.form->team() && !w.form->team()->state().problem.isEmpty(), 20000);
        QVERIFY2(w.form->team()->state().problem.contains(QStringLiteral("password")),
                 qPrintable(w.form->team()->state().problem));
        QCOMPARE(w.form->team()->state().waiting, 1);
        w.form->askTeam = [](TeamDialog &d) {
            auto *password = d.findChild<QLineEdit *>(QStringLiteral("teamPassword"));
            // Shown as it is stored: the address's parts, the name, and no password.
            [&] {
                QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("teamUser"))->text(), QStringLiteral("anna"));
                QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("teamName"))->text(), QStringLiteral("Anna"));
                QCOMPARE(password->text(), QString());
            }();
            QTest::keyClicks(password, QStringLiteral("anna-pw"));
            return true;
        };
        w.form->TeamVerlauf1Click(nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(w.form->team()->state().connected && w.form->team()->state().waiting == 0, 20000);
        QCOMPARE(pg.inTarvo(QStringLiteral("SELECT count(*) FROM tarvo.runs")), QStringLiteral("1"));
        QVERIFY(!w.file().contains("anna-pw"));
    }
};

QTEST_MAIN(TeamWindowTest)
#include "tst_team_window.moc"
