// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/ExportFile.h"
#include "history/HistoryStore.h"
#include "history/RunRecord.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QDate>
#include <QLocale>
#include <QVector>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BarChart;
class QMessageBox;
class QComboBox;
class QKeyEvent;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;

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
    void setPeriod(class TeamHistory *team, const std::optional<QDate> &from, const std::optional<QDate> &to,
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

    class TeamHistory *m_team = nullptr;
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

// The window "Verlauf": the runs of a period, their sums (the excess apart), a bar chart of the
// money per day (per week or month for longer periods), deleting rows and the export as CSV.
class HistoryWindow : public QWidget
{
    Q_OBJECT
  public:
    enum Period { Today, ThisWeek, ThisMonth, ThisYear, All, Range };

    // Reads through a connection of its own that never changes the file; notes and deletions go
    // through the given store.
    HistoryWindow(HistoryStore &store, QWidget *parent = nullptr);
    ~HistoryWindow() override;

    // Reads the period's rows anew and shows them.
    void refresh();
    void setPeriod(Period period);
    void setRange(const QDate &from, const QDate &to);

    // The period's bounds in local days: [from, to], either open.
    std::pair<std::optional<QDate>, std::optional<QDate>> bounds() const;

    HistoryModel *model() const { return m_model; }
    QTableView *table() const { return m_table; }
    BarChart *chart() const { return m_chart; }
    QLabel *sums() const { return m_sums; }
    QComboBox *periodBox() const { return m_period; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *exportButton() const { return m_export; }

    // Deletes the selected rows once the user confirms (confirm is asked; a test may answer).
    void deleteSelected();
    std::function<bool(int rows)> confirmDelete;
    // The question confirmDelete asks, not yet shown; the caller owns it.
    QMessageBox *deleteQuestion(int rows);
    // Runs before rows are deleted; false (it failed and said so) leaves them.
    std::function<bool()> beforeRemove;
    // Writes the period's rows to the file as CSV; false when it cannot be written (exportProblem()
    // says why, when the file was the reason). The separator by the locale's rule unless one is given.
    bool exportTo(const QString &file, std::optional<QChar> separator = {});
    QString exportProblem() const { return m_exportProblem; }
    // The files no export writes, found by what they are: the program's own. The history's beside
    // the store's file and the program are known; the settings file is added by whoever knows it.
    QStringList ownFiles;
    // The team's rows of the period, with their people, written when the server sent them
    // (teamExported says so; a failure is also said in a message unless quietTeamExport).
    void exportTeamTo(const QString &file, std::optional<QChar> separator = {});
    bool quietTeamExport = false;
    // Asks the file and the separator (set to the locale's rule when asked); a test may answer.
    std::function<QString(QChar *separator)> askExportFile;

    // The team's history, when one is set (none: the choice and the state hidden): "Ich / Team",
    // the team's state, and the dialog that sets it up (openTeam).
    void setTeam(class TeamHistory *team);
    std::function<void()> openTeam;
    QComboBox *whoBox() const { return m_who; }
    QLabel *teamState() const { return m_teamState; }
    class QStandardItemModel *teamModel() const { return m_teamModel; }
    TeamRowsModel *teamRows() const { return m_teamRows; }
    QTableView *peopleTable() const { return m_people; }
    // Whether the table and the sums show the team's.
    bool teamView() const;

    // The chart's bars: one per day, week or month, as labelled.
    QStringList barLabels() const;
    QList<double> barValues() const;
    // The months named under day bars: each from its first bar.
    QList<QPair<int, QString>> barGroups() const;

  Q_SIGNALS:
    void teamExported(const QString &file, bool written);
    // The history read whole, after the window showed its first page: damaged or not.
    void wholeChecked(bool whole);

  protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

  private:
    // The history read whole on a thread of its own, once the window is shown; damage found then
    // is shown as damage found at the open.
    void checkWhole();
    void wholeCheckedAs(const std::optional<QString> &problem);
    std::unique_ptr<class QThread> m_check;
    std::atomic_bool m_stopCheck = false;
    // The team's rows as the file takes them, through the same writer as one's own.
    ExportFile::Feed teamFeed(const QVector<RunRecord> &rows, const QStringList &people) const;
    // The sums and the bars of the period, as the database counted them.
    void showSums(const std::optional<HistoryStore::Sums> &sums);
    void showBounds(const std::optional<QDate> &first, const std::optional<QDate> &last);
    void showChart(const std::vector<QDate> &bars, const std::vector<std::int64_t> &money, int step);

    void setColumnWidths();
    void showTeamState();
    void showTeamSums(int request, const struct TeamSums &sums);

    HistoryStore &m_store;
    std::unique_ptr<HistoryStore> m_reader;
    class TeamHistory *m_team = nullptr;
    QComboBox *m_who = nullptr;
    QLabel *m_whoLabel = nullptr;
    QPushButton *m_teamButton = nullptr;
    QLabel *m_teamState = nullptr;
    class QStandardItemModel *m_teamModel = nullptr;
    TeamRowsModel *m_teamRows = nullptr;
    QTableView *m_people = nullptr; // the team's sums per person
    int m_teamRequest = 0;
    int m_teamExportRequest = 0;
    QString m_teamExportFile;
    QString m_exportProblem;
    std::optional<QChar> m_teamSeparator;
    QList<QMetaObject::Connection> m_teamLinks;
    QString m_problem; // why the history cannot be read; empty when it could
    HistoryModel *m_model;
    QTableView *m_table;
    QComboBox *m_period;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QLabel *m_sums;
    BarChart *m_chart;
    QPushButton *m_delete;
    QPushButton *m_export;
    QLocale m_locale;
};
