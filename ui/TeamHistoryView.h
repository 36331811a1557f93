// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/HistoryPeriod.h"
#include "history/RunRecord.h"

#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QTableView;
class TeamHistory;
class TeamRowsModel;
class TeamSumsModel;
struct TeamSums;

// The page "Team" of Verlauf: the team's rows of a period with their people, the sums per person
// and in all, as the server counts them, asked for and shown when they come. It keeps no rows of
// its own beyond the pages the table shows.
class TeamHistoryView : public QWidget
{
    Q_OBJECT
  public:
    explicit TeamHistoryView(QWidget *parent = nullptr);

    // The team's history, or none.
    void setTeam(TeamHistory *team);
    // Asks the days' sums; the table's rows follow them.
    void showPeriod(const HistoryPeriod::Days &days);
    // Shown no longer: sums still to come are left.
    void leave() { m_request = 0; }
    // The days' rows with their people, written to the file (none of ownFiles) when the server
    // sent them; exported says so, and a failure is also said in a message unless quiet.
    void exportTo(const QString &file, const HistoryPeriod::Days &days, std::optional<QChar> separator,
                  const QStringList &ownFiles, bool quiet);

    TeamRowsModel *rows() const { return m_rows; }
    TeamSumsModel *people() const { return m_people; }
    QTableView *table() const { return m_table; }
    QTableView *peopleTable() const { return m_peopleTable; }
    QLabel *sums() const { return m_sums; }

  Q_SIGNALS:
    void chartChanged(const HistoryPeriod::Charts &charts);
    void exported(const QString &file, bool written);

  private:
    void showSums(int request, const TeamSums &sums);
    void rowsCame(int request, const QVector<RunRecord> &rows, const QStringList &people, const QString &problem);

    TeamHistory *m_team = nullptr;
    QList<QMetaObject::Connection> m_links;
    HistoryPeriod::Days m_days;
    int m_request = 0;
    struct Export
    {
        int request = 0;
        QString file;
        std::optional<QChar> separator;
        QStringList ownFiles;
        bool quiet = false;
    } m_export;
    TeamRowsModel *m_rows;
    TeamSumsModel *m_people;
    QTableView *m_table;
    QTableView *m_peopleTable;
    QLabel *m_sums;
    QLocale m_locale;
};
