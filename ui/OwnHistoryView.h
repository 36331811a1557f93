// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/HistoryPeriod.h"
#include "history/HistoryStore.h"

#include <QWidget>

#include <atomic>
#include <memory>
#include <optional>

class HistoryModel;
class QLabel;
class QTableView;
class QThread;

// The page "Ich" of Verlauf: one's own runs of a period, read a page at a time, and their sums,
// as the database counts them. The period is chosen, and the chart drawn, by the window.
class OwnHistoryView : public QWidget
{
    Q_OBJECT
  public:
    // Reads through a connection of its own that never changes the file; notes go through store.
    explicit OwnHistoryView(HistoryStore &store, QWidget *parent = nullptr);
    ~OwnHistoryView() override;

    // Reads the days' rows, sums and bars anew; gives the days shown, open ends the rows' own.
    HistoryPeriod::Days showPeriod(const HistoryPeriod::Days &days);
    // Why the history cannot be read; empty when it could.
    const QString &problem() const { return m_problem; }
    // The selected rows, as stored.
    QList<std::int64_t> selectedIds() const;
    // Writes the days' rows to the file as CSV, none of ownFiles; false when it cannot be written
    // (problem set to why, when the file was the reason).
    bool exportTo(const QString &file, const HistoryPeriod::Days &days, std::optional<QChar> separator,
                  const QStringList &ownFiles, QString *problem);
    // The history read whole on a thread of its own, once: damage found then is shown as damage
    // found at the open.
    void checkWhole();

    HistoryModel *model() const { return m_model; }
    QTableView *table() const { return m_table; }
    QLabel *sums() const { return m_sums; }

  Q_SIGNALS:
    void chartChanged(const HistoryPeriod::Charts &charts);
    // The history read whole, after the first page was shown: damaged or not.
    void wholeChecked(bool whole);
    // Damage the whole read found: the period wants reading again.
    void damageFound();

  private:
    void wholeCheckedAs(const std::optional<QString> &problem);

    HistoryStore &m_store;
    std::unique_ptr<HistoryStore> m_reader;
    std::unique_ptr<QThread> m_check;
    std::atomic_bool m_stopCheck = false;
    QString m_problem;
    HistoryModel *m_model;
    QTableView *m_table;
    QLabel *m_sums;
    QLocale m_locale;
};
