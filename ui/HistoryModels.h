// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/HistoryStore.h"
#include "history/RunRecord.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QStandardItemModel>
#include <QVector>

#include <optional>

class TeamHistory;
struct TeamSums;

// The rows of one period as a table, read a page at a time as the table shows them: sortable by
// any column (the database sorts), the note editable in place (and stored at once).
class HistoryModel : public QAbstractTableModel
{
    Q_OBJECT
  public:
    enum Column { Date, Start, End, Duration, Mode, Rate, Attendees, Money, Note, Columns };
    static constexpr int PageRows = 256;

    // Notes are stored through store; the rows are read through reader.
    HistoryModel(HistoryStore &store, HistoryStore &reader, QObject *parent = nullptr);

    // The period [from, to) and how many rows it holds; read anew from the first page.
    void setPeriod(const std::optional<QDateTime> &from, const std::optional<QDateTime> &to, std::int64_t rows);
    // The row at a place of the table; an empty one where it cannot be read.
    const RunRecord &run(int row) const;
    // Pages read from the history so far (for tests and benchmarks).
    int pagesRead() const { return m_pagesRead; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    void sort(int column, Qt::SortOrder order) override;
    // What a row shows in a column, for this table and the team's.
    static QVariant cellText(const RunRecord &row, int column, const QLocale &locale);

  private:
    HistoryStore &m_store;
    HistoryStore &m_reader;
    std::optional<QDateTime> m_from, m_to;
    int m_rows = 0;
    int m_column = Start;
    Qt::SortOrder m_order = Qt::DescendingOrder;
    // The pages read, the most recently used last; a few hundred rows each, some dozens kept.
    static constexpr int KeptPages = 64;
    mutable QHash<int, QVector<RunRecord>> m_pages;
    mutable QList<int> m_recent;
    mutable int m_pagesRead = 0;
    QLocale m_locale;
};

// The team's rows of one period, the newest first, with the person of each: read a page at a time
// from the server on the team's thread as the table shows them ("…" until a page has come).
class TeamRowsModel : public QAbstractTableModel
{
    Q_OBJECT
  public:
    enum Column { Person, Date, Start, End, Duration, Mode, Money, Note, Columns };
    static constexpr int PageRows = 200;

    explicit TeamRowsModel(QObject *parent = nullptr);
    void setPeriod(TeamHistory *team, const std::optional<QDate> &from, const std::optional<QDate> &to,
                   std::int64_t rows);
    // A page the team's history sent.
    void take(int request, const QVector<RunRecord> &rows, const QStringList &people);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    // The column of the history's own table that a column of this one shows; -1 for the person.
    static int ownColumn(int column);

    TeamHistory *m_team = nullptr;
    std::optional<QDate> m_from, m_to;
    int m_rows = 0;
    struct Page
    {
        QVector<RunRecord> rows;
        QStringList people;
    };
    mutable QHash<int, Page> m_pages;
    mutable QHash<int, int> m_asked; // request -> page
    QLocale m_locale;
};

// The team's sums per person as the server counted them, sortable by what each column stands for.
class TeamSumsModel : public QStandardItemModel
{
    Q_OBJECT
  public:
    explicit TeamSumsModel(QObject *parent = nullptr);
    // Shows the people of the sums and gives their totals, the excess apart.
    HistoryStore::Sums show(const TeamSums &sums);

  private:
    QLocale m_locale;
};

// The line under a table: how many rows, their time and money, and the excess apart.
QString historySumsText(const HistoryStore::Sums &sums, const QLocale &locale);
