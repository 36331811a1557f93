// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/HistoryPeriod.h"
#include "history/HistoryStore.h"
#include "ui/HistoryModels.h"

#include <QList>
#include <QLocale>
#include <QPair>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class BarChart;
class OwnHistoryView;
class QComboBox;
class QDateEdit;
class QKeyEvent;
class QLabel;
class QMessageBox;
class QPushButton;
class QStackedWidget;
class QTableView;
class TeamHistory;
class TeamHistoryView;

// The window "Verlauf": the runs of a period, their sums (the excess apart), a bar chart of the
// money per day (per week or month for longer periods), deleting rows and the export as CSV. One's
// own runs and the team's are two pages; the window chooses the period and which page shows it.
class HistoryWindow : public QWidget
{
    Q_OBJECT
  public:
    using Period = HistoryPeriod::Kind;
    using enum HistoryPeriod::Kind;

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

    HistoryModel *model() const;
    // The table of the page shown.
    QTableView *table() const;
    BarChart *chart() const { return m_chart; }
    QComboBox *chartCurrencyBox() const { return m_chartCurrency; }
    // The sums of the page shown.
    QLabel *sums() const;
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
    // the team's state, and the button that asks for its dialog (teamWanted).
    void setTeam(TeamHistory *team);
    QComboBox *whoBox() const { return m_who; }
    QLabel *teamState() const { return m_teamState; }
    TeamSumsModel *teamModel() const;
    TeamRowsModel *teamRows() const;
    QTableView *peopleTable() const;
    // Whether the page shown is the team's.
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
    // The team's button: its dialog is wanted.
    void teamWanted();

  protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

  private:
    void exportAsked();
    void showDays(const HistoryPeriod::Days &days);
    void showChart(const QWidget *page, const HistoryPeriod::Charts &charts);
    // The chart of the currency chosen (the first where it has none of it).
    void showChosenChart();
    void showTeamState();

    HistoryStore &m_store;
    TeamHistory *m_team = nullptr;
    QList<QMetaObject::Connection> m_teamLinks;
    QString m_exportProblem;
    QComboBox *m_period;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QStackedWidget *m_pages;
    OwnHistoryView *m_own;
    TeamHistoryView *m_teamView = nullptr;
    QComboBox *m_who = nullptr;
    QLabel *m_whoLabel = nullptr;
    QPushButton *m_teamButton = nullptr;
    QLabel *m_teamState = nullptr;
    BarChart *m_chart;
    // With more than one currency in the period, which one the chart shows.
    QComboBox *m_chartCurrency;
    HistoryPeriod::Charts m_charts;
    QPushButton *m_delete;
    QPushButton *m_export;
    QLocale m_locale;
};
