// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/OwnHistoryView.h"

#include "history/ExportFile.h"
#include "history/HistoryCsv.h"
#include "resources/Texts.h"
#include "ui/HistoryModels.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

OwnHistoryView::OwnHistoryView(HistoryStore &store, QWidget *parent)
    : QWidget(parent), m_store(store),
      m_reader(std::make_unique<HistoryStore>(store.path(), HistoryStore::Access::ReadOnly)),
      m_model(new HistoryModel(store, *m_reader, this))
{
    // Its first page shown without reading the file whole; that follows once the window is shown.
    m_reader->checkWholeLater();

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("tbLaeufe"));
    m_table->setAccessibleName(Texts::accessibleTable);
    m_table->setModel(m_model);
    m_table->setSortingEnabled(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Fixed widths, from the font: measuring a million rows' texts would take seconds.
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const int widths[] = {11, 9, 9, 9, 22, 12, 10, 12};
    for (int c = 0; c < int(std::size(widths)); ++c)
        m_table->setColumnWidth(c, widths[c] * digit);
    m_table->verticalHeader()->hide();
    m_table->sortByColumn(HistoryModel::Start, Qt::DescendingOrder);
    // Tab leaves the table for the buttons; the arrows move within it; Enter edits the row's note.
    m_table->setTabKeyNavigation(false);
    connect(m_table, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        const QModelIndex note = m_model->index(index.row(), HistoryModel::Note);
        m_table->setCurrentIndex(note);
        m_table->edit(note);
    });

    m_sums = new QLabel(this);
    m_sums->setObjectName(QStringLiteral("lbSummen"));
    m_sums->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_sums->setWordWrap(true); // a reason the history cannot be read, with its path

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_sums);
}

OwnHistoryView::~OwnHistoryView()
{
    m_stopCheck = true;
    if (m_check)
        m_check->wait();
}

HistoryPeriod::Days OwnHistoryView::showPeriod(const HistoryPeriod::Days &days)
{
    const auto [start, end] = HistoryPeriod::times(days);
    // No history yet is no rows; one that cannot be read is said so, not shown empty. The
    // database counts and sums: nothing here reads every row of the period.
    std::optional<HistoryStore::Sums> sums = HistoryStore::Sums();
    HistoryPeriod::Days shown = days;
    const bool exists = QFileInfo::exists(m_store.path());
    if (exists && (!days.first || !days.last)) {
        // Open ends take the rows' own first and last day.
        if (const auto span = m_reader->span(start, end))
            shown = HistoryPeriod::filled(days, *span);
        else
            sums.reset();
    }
    const HistoryPeriod::Bars bars = HistoryPeriod::bars(shown);
    if (exists && sums)
        sums = m_reader->sums(start, end, bars.starts);
    if (!sums) {
        m_problem = m_reader->takeReport().value_or(m_problem);
        if (m_problem.isEmpty())
            m_problem = Texts::historyCannotRead.arg(m_store.path(), QString());
    } else {
        m_problem.clear();
    }
    m_model->setPeriod(start, end, sums ? sums->counted.rows + sums->excess.rows : 0);
    m_sums->setToolTip(QString());
    m_sums->setText(m_problem.isEmpty() ? historySumsText(*sums, m_locale) : m_problem);
    HistoryPeriod::Charts charts;
    if (sums) {
        for (const HistoryStore::Money &m : sums->money) {
            charts << HistoryPeriod::chart(bars.days, m.bars, bars.step, m_locale);
            charts.back().currency = m.currency;
        }
    }
    if (charts.isEmpty())
        charts << HistoryPeriod::chart(bars.days, {}, bars.step, m_locale);
    Q_EMIT chartChanged(charts);
    if (isVisible())
        checkWhole(); // a history first made while the window was open
    return shown;
}

QList<std::int64_t> OwnHistoryView::selectedIds() const
{
    QList<std::int64_t> ids;
    for (const QModelIndex &i : m_table->selectionModel()->selectedRows())
        ids << m_model->run(i.row()).id;
    return ids;
}

bool OwnHistoryView::exportTo(const QString &file, const HistoryPeriod::Days &days, std::optional<QChar> separator,
                              const QStringList &ownFiles, QString *problem)
{
    problem->clear();
    if (!m_problem.isEmpty())
        return false;
    const HistoryPeriod::Times times = HistoryPeriod::times(days);
    const bool exists = QFileInfo::exists(m_store.path());
    bool unread = false; // the history's fault, not the file's: its report stays for the window
    // The rows from the query to the file as they come, a bounded piece at a time.
    const ExportFile::Feed feed = [&](const ExportFile::Put &put) -> std::optional<QString> {
        HistoryCsv::Writer writer(m_locale, separator, false, put);
        const auto add = [&writer](const StoredRun &r) { return writer.add(r); };
        if (exists && !m_reader->forEach(times.start, times.end, add)) {
            unread = true;
            return Texts::historyCannotRead.arg(m_store.path(), QString());
        }
        writer.finish();
        return std::nullopt;
    };
    const auto refused = ExportFile::write(file, feed, ownFiles);
    *problem = unread ? QString() : refused.value_or(QString());
    return !refused;
}

void OwnHistoryView::checkWhole()
{
    if (m_check || !m_reader->uncheckedWhole())
        return;
    const QString path = m_store.path();
    m_check.reset(QThread::create([this, path] {
        const std::optional<QString> problem = HistoryStore::checkWhole(path, &m_stopCheck);
        QMetaObject::invokeMethod(
            this, [this, problem] { wholeCheckedAs(problem); }, Qt::QueuedConnection);
    }));
    m_check->start(QThread::LowPriority);
}

void OwnHistoryView::wholeCheckedAs(const std::optional<QString> &problem)
{
    if (problem) {
        m_reader->setDamaged(*problem);
        Q_EMIT damageFound();
    }
    Q_EMIT wholeChecked(!problem);
}
