// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TeamHistoryView.h"

#include "history/ExportFile.h"
#include "history/HistoryCsv.h"
#include "history/TeamHistory.h"
#include "resources/Texts.h"
#include "ui/HistoryModels.h"

#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

// Shows a team's history for a period: the rows, the sums per person and a line with the total,
// and writes the rows to a file on request. Questions go to TeamHistory, which answers later by
// signal, and the request number decides whether an answer is still wanted. showPeriod() asks for
// the sums first; their row count then lets the rows' model ask for its pages. rowsCame() receives
// both those pages and the rows of an export, told apart by the export's number.
TeamHistoryView::TeamHistoryView(QWidget *parent)
    : QWidget(parent), m_rows(new TeamRowsModel(this)), m_people(new TeamSumsModel(this))
{
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("tbTeamLaeufe"));
    m_table->setAccessibleName(Texts::accessibleTable);
    m_table->setModel(m_rows); // in the server's order: the newest first
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->setTabKeyNavigation(false);
    // Widths are in digits, so they follow the font: at 8 pixels a digit the first column gets
    // 128. They are set after the model, since the header has no columns before it.
    const int widths[] = {16, 11, 9, 9, 9, 22, 12};
    for (int c = 0; c < int(std::size(widths)); ++c)
        m_table->setColumnWidth(c, widths[c] * digit);

    m_peopleTable = new QTableView(this);
    m_peopleTable->setObjectName(QStringLiteral("tbPersonen"));
    m_peopleTable->setAccessibleName(Texts::teamPeople);
    m_peopleTable->setModel(m_people);
    m_peopleTable->setSortingEnabled(true);
    m_peopleTable->sortByColumn(0, Qt::AscendingOrder);
    m_peopleTable->verticalHeader()->hide();
    m_peopleTable->horizontalHeader()->setStretchLastSection(true);
    m_peopleTable->setTabKeyNavigation(false);
    m_peopleTable->setMaximumHeight(6 * fontMetrics().height() + 12);
    const int people[] = {24, 10, 12, 16, 12, 16};
    for (int c = 0; c < int(std::size(people)); ++c)
        m_peopleTable->setColumnWidth(c, people[c] * digit);

    m_sums = new QLabel(this);
    m_sums->setObjectName(QStringLiteral("lbTeamSummen"));
    m_sums->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_sums->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table, 3);
    layout->addWidget(m_peopleTable, 1);
    layout->addWidget(m_sums);
}

void TeamHistoryView::setTeam(TeamHistory *team)
{
    // The links are cut by their handles because m_team may already be deleted: TeamSharing
    // deletes its team before it emits teamChanged with null. Without this, setting the same team
    // twice would deliver each answer twice.
    for (const auto &link : std::exchange(m_links, {}))
        disconnect(link);
    m_team = team;
    // Zero means that no answer is awaited.
    m_request = 0;
    m_export = {};
    m_rows->setPeriod(nullptr, {}, {}, 0);
    if (team)
        m_links << connect(team, &TeamHistory::rowsReady, this, &TeamHistoryView::rowsCame)
                << connect(team, &TeamHistory::sumsReady, this, &TeamHistoryView::showSums);
}

void TeamHistoryView::showPeriod(const HistoryPeriod::Days &days)
{
    if (!m_team)
        return;
    m_days = days;
    // The rows stay at a count of 0 until showSums() knows how many there are.
    m_rows->setPeriod(m_team, days.first, days.last, 0);
    m_sums->setToolTip(QString());
    m_sums->setText(Texts::teamReading);
    // The number is known only once askSums() has returned, so the answer must not arrive during
    // the call. A newer question replaces the number: after 4 and then 5, the answer to 4 is
    // dropped.
    m_request = m_team->askSums(days.first, days.last);
}

void TeamHistoryView::showSums(int request, const TeamSums &sums)
{
    if (request != m_request)
        return;
    const HistoryStore::Sums total = m_people->show(sums);
    // The server's own words, often several lines of them, on demand.
    m_sums->setToolTip(sums.detail);
    if (!sums.problem.isEmpty()) {
        m_sums->setText(Texts::teamProblem.arg(sums.problem));
        // Replaces the former period's chart with a blank one, so that it does not stand beside
        // the error.
        Q_EMIT chartChanged({HistoryPeriod::Chart()});
        return;
    }
    m_sums->setText(historySumsText(total, m_locale));
    m_rows->setPeriod(m_team, m_days.first, m_days.last, total.counted.rows);
    HistoryPeriod::Charts charts;
    // One chart for each currency, as amounts in different currencies cannot share bars.
    for (const HistoryStore::Money &m : sums.money) {
        charts << HistoryPeriod::chart(sums.barDays, m.bars, HistoryPeriod::Step(sums.step), m_locale);
        charts.back().currency = m.currency;
    }
    // With no money in the period the days are still charted, without bars, so the signal's list
    // is not empty.
    if (charts.isEmpty())
        charts << HistoryPeriod::chart(sums.barDays, {}, HistoryPeriod::Step(sums.step), m_locale);
    Q_EMIT chartChanged(charts);
}

void TeamHistoryView::exportTo(const QString &file, const HistoryPeriod::Days &days, std::optional<QChar> separator,
                               const QStringList &ownFiles, bool quiet)
{
    if (!m_team)
        return;
    m_export = {m_team->askRows(days.first, days.last), file, separator, ownFiles, quiet};
}

void TeamHistoryView::rowsCame(int request, const QVector<RunRecord> &rows, const QStringList &people,
                               const QString &problem)
{
    if (request != m_export.request) {
        m_rows->take(request, rows, people);
        return;
    }
    // Taken out before anything is written: the message box below runs an event loop, in which
    // further answers or a new export may come in.
    const Export job = std::exchange(m_export, {});
    // The team's rows as the file takes them, through the same writer as one's own.
    const ExportFile::Feed feed = [&](const ExportFile::Put &put) -> std::optional<QString> {
        HistoryCsv::Writer writer(m_locale, job.separator, true, put);
        // A row beyond the end of the people list is written with a null person instead of reading
        // past it.
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (!writer.add(rows[i], i < people.size() ? &people[i] : nullptr))
                return std::nullopt; // the file's own error
        writer.finish();
        return std::nullopt;
    };
    // After a failed query the file is not touched.
    std::optional<QString> refused;
    if (problem.isEmpty())
        refused = ExportFile::write(job.file, feed, job.ownFiles);
    const bool written = problem.isEmpty() && !refused;
    // refused holds a value whenever problem is empty here, so it can be dereferenced. exported is
    // emitted only after the message has been closed.
    if (!written && !job.quiet)
        QMessageBox::warning(this, Texts::historyTitle, problem.isEmpty() ? *refused : Texts::teamProblem.arg(problem));
    Q_EMIT exported(job.file, written);
}
