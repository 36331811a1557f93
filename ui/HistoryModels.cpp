// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/HistoryModels.h"

#include "history/HistoryCsv.h"
#include "history/TeamHistory.h"
#include "meter/MeterStore.h"
#include "meter/MeterTexts.h"
#include "resources/Texts.h"

#include <algorithm>
#include <limits>

namespace {

using HistoryCsv::durationText;

// Fills the history tables and words the sums line under them. HistoryModel and TeamRowsModel load
// lazily: data() works out which page a row lies on, and the first reads it at once from its
// reader store, while the second requests it from the team's history and shows a placeholder until
// take() delivers it. Their setPeriod() has to run first, since it sets the row count and drops
// pages kept for the period before. Both word their cells through HistoryModel::cellText, so a run
// reads alike in either table. TeamSumsModel keeps no pages: show() rebuilds its items from the
// sums it is given.
QString money(std::int64_t raw, const QString &currency, const QLocale &locale)
{
    return MeterTexts::moneyText(raw, currency, locale);
}

// The money of each currency, one after the other: never added together.
QString eachMoney(const std::vector<HistoryStore::Money> &money, bool excess, const QLocale &locale)
{
    if (money.empty()) // no rows: nothing in any currency
        return MeterTexts::moneyText(0, locale);
    QStringList texts;
    // Each entry carries both amounts of its currency, so historySumsText() can pass the same list
    // twice and flip the flag to get the excess.
    for (const HistoryStore::Money &m : money)
        texts << MeterTexts::moneyText(excess ? m.excess : m.counted, m.currency, locale);
    return texts.join(Texts::historyMoneySeparator);
}

} // namespace

// Both stores are held by reference and have to outlive the model.
HistoryModel::HistoryModel(HistoryStore &store, HistoryStore &reader, QObject *parent)
    : QAbstractTableModel(parent), m_store(store), m_reader(reader)
{}

void HistoryModel::setPeriod(const std::optional<QDateTime> &from, const std::optional<QDateTime> &to,
                             std::int64_t rows)
{
    beginResetModel();
    m_from = from;
    m_to = to;
    // Qt counts rows in int: a negative count becomes 0 and 3,000,000,000 becomes 2,147,483,647
    // instead of wrapping round.
    m_rows = int(std::clamp<std::int64_t>(rows, 0, std::numeric_limits<int>::max()));
    // Pages are keyed by number alone, so a page 0 left from the period before would be shown as
    // page 0 of the new one.
    m_pages.clear();
    m_recent.clear();
    m_reader.forgetOrder(); // rows may have come, gone or changed their notes
    endResetModel();
}

// Reads through a cache of pages, which is mutable because data() is const. The reference points
// into a cached page or to a shared empty record; use it at once, as a later call may evict the
// page and a reset drops them all.
const RunRecord &HistoryModel::run(int row) const
{
    static const RunRecord none;
    if (row < 0 || row >= m_rows)
        return none;
    // With 256 rows to a page, row 600 lies on page 2 (rows 512 to 767) at place 88.
    const int page = row / PageRows;
    auto at = m_pages.find(page);
    if (at == m_pages.end()) {
        // Indexed by Column, so the entries have to follow the order of that enum. Date and Start
        // share one order, since both are taken from the start of the run.
        static const HistoryStore::Order orders[Columns] = {
            HistoryStore::Order::Start, HistoryStore::Order::Start,     HistoryStore::Order::End,
            HistoryStore::Order::Seconds, HistoryStore::Order::Mode,    HistoryStore::Order::Rate,
            HistoryStore::Order::Attendees, HistoryStore::Order::Money, HistoryStore::Order::Note};
        const auto order = orders[std::clamp(m_column, 0, Columns - 1)];
        ++m_pagesRead;
        // A failed read is kept as an empty page. Its rows then show as empty records, and the
        // database is not asked again at each repaint until the pages are dropped.
        at = m_pages.insert(page, m_reader
                                      .page(m_from, m_to, order, m_order == Qt::DescendingOrder,
                                            std::int64_t(page) * PageRows, PageRows)
                                      .value_or(QVector<RunRecord>()));
        m_recent.removeOne(page);
        m_recent.append(page);
        // The 65th page pushes out the one unused for longest, at the front of the list. The new
        // page was appended last and so survives.
        if (m_recent.size() > KeptPages)
            m_pages.remove(m_recent.takeFirst());
        // Removing from the hash may invalidate the iterator that insert() gave, so the page is
        // looked up again.
        at = m_pages.find(page);
    } else if (m_recent.back() != page) {
        // A view asks for many cells of one page in a row; the test above spares the list search
        // while the page is already the latest.
        m_recent.removeOne(page);
        m_recent.append(page);
    }
    const int within = row % PageRows;
    // The last page may be short and a failed one is empty, so the place is checked against what
    // was really read.
    return within < at->size() ? (*at)[within] : none;
}

int HistoryModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : m_rows;
}

int HistoryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QVariant HistoryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() == Note || index.column() == Mode ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                                : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // The edit role gets the same text as the display role, so the editor of a note opens with the
    // present note in it.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return cellText(run(index.row()), index.column(), m_locale);
}

QVariant HistoryModel::cellText(const RunRecord &r, int column, const QLocale &locale)
{
    switch (column) {
    case Date:
        // Converted to local time before the date is taken, because a run near midnight can fall
        // on another day in another zone.
        return locale.toString(r.start.toLocalTime().date(), QLocale::ShortFormat);
    case Start:
        return r.start.toLocalTime().time().toString(QStringLiteral("HH:mm:ss"));
    case End:
        return r.end.toLocalTime().time().toString(QStringLiteral("HH:mm:ss"));
    case Duration:
        return durationText(r.seconds);
    case Mode:
        return (r.timeLimit ? Texts::boxTimeLimit : Texts::labelBudget.chopped(1)) +
               (r.excess ? Texts::historyExcessMark : QString());
    case Rate:
        // Charged by roles: what an hour of all of them cost, no role's own rate.
        return r.rolesRate ? Texts::historyRolesRate.arg(money(*r.rolesRate, r.currency, locale))
                           : money(r.hourlyRate, r.currency, locale);
    case Attendees:
        return locale.toString(r.attendees);
    case Money:
        return money(r.money, r.currency, locale);
    case Note:
        return r.note;
    default:
        return {};
    }
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= Columns)
        return QAbstractTableModel::headerData(section, orientation, role);
    return Texts::historyColumns[section];
}

Qt::ItemFlags HistoryModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == Note)
        f |= Qt::ItemIsEditable;
    return f;
}

bool HistoryModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || index.column() != Note || index.row() >= m_rows)
        return false;
    const RunRecord &r = run(index.row());
    // The bounded text goes both to the store and into the cached page, so the table shows what
    // was passed on for storing and not what was typed.
    const QString note = MeterStore::boundedNote(value.toString());
    // A record with id 0 is not written. If storing fails, the cached page is left alone and the
    // table goes on showing the old note.
    if (r.id == 0 || !m_store.setNote(r.id, note))
        return false;
    // The row keeps its place until the period is read again, whatever the order.
    auto page = m_pages.find(index.row() / PageRows);
    if (page != m_pages.end() && index.row() % PageRows < page->size())
        (*page)[index.row() % PageRows].note = note;
    Q_EMIT dataChanged(index, index);
    return true;
}

void HistoryModel::sort(int column, Qt::SortOrder order)
{
    // A column outside the table leaves the order in force and the cached pages as they are.
    if (column < 0 || column >= Columns)
        return;
    // The database sorts; the table reads its pages anew in the new order.
    m_column = column;
    m_order = order;
    // The row count stays: another order moves rows but adds and removes none.
    beginResetModel();
    m_pages.clear();
    m_recent.clear();
    endResetModel();
}

TeamRowsModel::TeamRowsModel(QObject *parent) : QAbstractTableModel(parent) {}

void TeamRowsModel::setPeriod(TeamHistory *team, const std::optional<QDate> &from, const std::optional<QDate> &to,
                              std::int64_t rows)
{
    beginResetModel();
    m_team = team;
    m_from = from;
    m_to = to;
    m_rows = int(std::clamp<std::int64_t>(rows, 0, std::numeric_limits<int>::max()));
    m_pages.clear();
    // An answer still under way for the period before no longer finds its request number here, and
    // take() ignores it.
    m_asked.clear();
    endResetModel();
}

void TeamRowsModel::take(int request, const QVector<RunRecord> &rows, const QStringList &people)
{
    const auto asked = m_asked.find(request);
    if (asked == m_asked.end())
        return; // a page of a period no longer shown
    const int page = asked.value();
    m_asked.erase(asked);
    m_pages.insert(page, {rows, people});
    // The last page is cut at the row count: with 450 rows, page 2 covers rows 400 to 449, not 400
    // to 599.
    const int first = page * PageRows, last = std::min(m_rows, first + PageRows) - 1;
    if (first <= last)
        Q_EMIT dataChanged(index(first, 0), index(last, Columns - 1));
}

int TeamRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int TeamRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QVariant TeamRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() == Person || index.column() == Mode || index.column() == Note
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const int page = index.row() / PageRows;
    const auto at = m_pages.constFind(page);
    if (at == m_pages.constEnd()) {
        // Asked once; the table shows it when it comes.
        if (m_team && std::find(m_asked.cbegin(), m_asked.cend(), page) == m_asked.cend())
            m_asked.insert(m_team->askPage(m_from, m_to, std::int64_t(page) * PageRows, PageRows), page);
        return index.column() == Person ? QVariant(QStringLiteral("…")) : QVariant();
    }
    const int within = index.row() % PageRows;
    // Fewer rows came than the count promised: the cell stays blank, and the page is not requested
    // again because it is in the cache.
    if (within >= at->rows.size())
        return {};
    // value() gives an empty name where the list of people is shorter than the rows.
    return index.column() == Person ? QVariant(at->people.value(within))
                                    : HistoryModel::cellText(at->rows[within], ownColumn(index.column()), m_locale);
}

int TeamRowsModel::ownColumn(int column)
{
    // In the order of this table's Column. Rate and Attendees have no place here, so Money is
    // column 6 in this table but 7 in the history's own.
    static const int own[] = {-1, HistoryModel::Date, HistoryModel::Start, HistoryModel::End,
                              HistoryModel::Duration, HistoryModel::Mode, HistoryModel::Money, HistoryModel::Note};
    return column >= 0 && column < Columns ? own[column] : -1;
}

QVariant TeamRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= Columns)
        return QAbstractTableModel::headerData(section, orientation, role);
    return section == Person ? Texts::teamColumns[0] : Texts::historyColumns[ownColumn(section)];
}


TeamSumsModel::TeamSumsModel(QObject *parent) : QStandardItemModel(0, int(Texts::teamColumns.size()), parent)
{
    setHorizontalHeaderLabels(Texts::teamColumns);
    // The header click sorts by the raw values that show() stores under this role; by text, "10"
    // would come before "9".
    setSortRole(Qt::UserRole);
}

HistoryStore::Sums TeamSumsModel::show(const TeamSums &sums)
{
    // clear() would drop the header labels along with the rows.
    removeRows(0, rowCount());
    HistoryStore::Sums total;
    for (const TeamSums::Person &p : sums.people) {
        QList<QStandardItem *> row;
        for (const QString &text : {p.name, m_locale.toString(qlonglong(p.rows)), durationText(p.seconds),
                                    money(p.money, p.currency, m_locale), durationText(p.excessSeconds),
                                    money(p.excessMoney, p.currency, m_locale)}) {
            auto *item = new QStandardItem(text);
            item->setEditable(false);
            row << item;
        }
        // Sorted by what they stand for, not by their text.
        const qlonglong values[] = {p.rows, p.seconds, p.money, p.excessSeconds, p.excessMoney};
        row[0]->setData(p.name, Qt::UserRole);
        for (int c = 1; c < row.size(); ++c)
            row[c]->setData(values[c - 1], Qt::UserRole);
        for (int c = 1; c < row.size(); ++c)
            row[c]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        appendRow(row);
        total.counted.rows += p.rows;
        total.counted.seconds += p.seconds;
        total.excess.seconds += p.excessSeconds;
    }
    // Money is not added up in the loop, since people may have different currencies; the sums
    // arrive with it already kept per currency.
    total.money = sums.money;
    HistoryStore::orderMoney(total, sums.barMoney.size());
    return total;
}

// The row count takes both parts together, so 12 counted and 3 excess rows read as 15, while time
// and money are given for each part apart.
QString historySumsText(const HistoryStore::Sums &sums, const QLocale &locale)
{
    const HistoryStore::Totals &c = sums.counted, &x = sums.excess;
    return Texts::historySums.arg(locale.toString(qlonglong(c.rows + x.rows)), durationText(c.seconds),
                                  eachMoney(sums.money, false, locale), durationText(x.seconds),
                                  eachMoney(sums.money, true, locale));
}
