// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/HistoryWindow.h"

#include "history/HistoryBars.h"
#include "history/HistoryCsv.h"
#include "history/ExportFile.h"
#include "history/HistoryStore.h"
#include "history/TeamHistory.h"
#include "meter/Currency.h"
#include "meter/MeterStore.h"
#include "meter/MeterTexts.h"
#include "resources/Texts.h"
#include "ui/BarChart.h"
#include "ui/FileDialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace {

using HistoryCsv::durationText;

QString money(std::int64_t raw, const QLocale &locale)
{
    return MeterTexts::moneyText(raw, locale);
}

} // namespace

HistoryModel::HistoryModel(HistoryStore &store, HistoryStore &reader, QObject *parent)
    : QAbstractTableModel(parent), m_store(store), m_reader(reader)
{}

void HistoryModel::setPeriod(const std::optional<QDateTime> &from, const std::optional<QDateTime> &to,
                             std::int64_t rows)
{
    beginResetModel();
    m_from = from;
    m_to = to;
    m_rows = int(std::clamp<std::int64_t>(rows, 0, std::numeric_limits<int>::max()));
    m_pages.clear();
    m_recent.clear();
    m_reader.forgetOrder(); // rows may have come, gone or changed their notes
    endResetModel();
}

const RunRecord &HistoryModel::run(int row) const
{
    static const RunRecord none;
    if (row < 0 || row >= m_rows)
        return none;
    const int page = row / PageRows;
    auto at = m_pages.find(page);
    if (at == m_pages.end()) {
        static const HistoryStore::Order orders[Columns] = {
            HistoryStore::Order::Start, HistoryStore::Order::Start,     HistoryStore::Order::End,
            HistoryStore::Order::Seconds, HistoryStore::Order::Mode,    HistoryStore::Order::Rate,
            HistoryStore::Order::Attendees, HistoryStore::Order::Money, HistoryStore::Order::Note};
        const auto order = orders[std::clamp(m_column, 0, Columns - 1)];
        ++m_pagesRead;
        at = m_pages.insert(page, m_reader
                                      .page(m_from, m_to, order, m_order == Qt::DescendingOrder,
                                            std::int64_t(page) * PageRows, PageRows)
                                      .value_or(QVector<RunRecord>()));
        m_recent.removeOne(page);
        m_recent.append(page);
        if (m_recent.size() > KeptPages)
            m_pages.remove(m_recent.takeFirst());
        at = m_pages.find(page);
    } else if (m_recent.back() != page) {
        m_recent.removeOne(page);
        m_recent.append(page);
    }
    const int within = row % PageRows;
    return within < at->size() ? (*at)[within] : none;
}

int HistoryModel::rowCount(const QModelIndex &parent) const
{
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
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return cellText(run(index.row()), index.column(), m_locale);
}

QVariant HistoryModel::cellText(const RunRecord &r, int column, const QLocale &locale)
{
    switch (column) {
    case Date:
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
        return r.rolesRate ? Texts::historyRolesRate.arg(money(*r.rolesRate, locale)) : money(r.hourlyRate, locale);
    case Attendees:
        return locale.toString(r.attendees);
    case Money:
        return money(r.money, locale);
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
    const QString note = MeterStore::boundedNote(value.toString());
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
    if (column < 0 || column >= Columns)
        return;
    // The database sorts; the table reads its pages anew in the new order.
    m_column = column;
    m_order = order;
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
    if (within >= at->rows.size())
        return {};
    return index.column() == Person ? QVariant(at->people.value(within))
                                    : HistoryModel::cellText(at->rows[within], ownColumn(index.column()), m_locale);
}

int TeamRowsModel::ownColumn(int column)
{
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

HistoryWindow::HistoryWindow(HistoryStore &store, QWidget *parent)
    : QWidget(parent, Qt::Window), m_store(store),
      m_reader(std::make_unique<HistoryStore>(store.path(), HistoryStore::Access::ReadOnly)),
      m_model(new HistoryModel(store, *m_reader, this))
{
    // Its first page shown without reading the file whole; that follows once the window is shown.
    m_reader->checkWholeLater();
    ownFiles = ExportFile::ownFiles(store.path(), QString(), QCoreApplication::applicationFilePath());
    setObjectName(QStringLiteral("Verlauf"));
    setWindowTitle(Texts::historyTitle);

    m_period = new QComboBox(this);
    m_period->setObjectName(QStringLiteral("cbZeitraum"));
    m_period->addItems(Texts::historyPeriods);
    m_from = new QDateEdit(QDate::currentDate().addDays(-30), this);
    m_to = new QDateEdit(QDate::currentDate(), this);
    m_from->setObjectName(QStringLiteral("dtVon"));
    m_to->setObjectName(QStringLiteral("dtBis"));
    m_from->setAccessibleName(Texts::accessibleFrom);
    m_to->setAccessibleName(Texts::accessibleTo);
    for (QDateEdit *e : {m_from, m_to}) {
        e->setCalendarPopup(true);
        e->setEnabled(false);
        connect(e, &QDateEdit::dateChanged, this, &HistoryWindow::refresh);
    }
    connect(m_period, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_from->setEnabled(index == Range);
        m_to->setEnabled(index == Range);
        refresh();
    });

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("tbLaeufe"));
    m_table->setAccessibleName(Texts::accessibleTable);
    m_table->setModel(m_model);
    m_table->setSortingEnabled(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    m_table->horizontalHeader()->setStretchLastSection(true);
    setColumnWidths();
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

    m_chart = new BarChart(this);
    m_chart->setObjectName(QStringLiteral("grBetrag"));
    m_chart->setAccessibleName(Texts::accessibleChart);
    m_chart->setUnit(Texts::unitEuro);
    m_chart->setMinimumHeight(200);

    m_delete = new QPushButton(Texts::historyDelete, this);
    m_export = new QPushButton(Texts::historyExport, this);
    m_who = new QComboBox(this);
    m_who->setObjectName(QStringLiteral("cbWer"));
    m_who->addItems(Texts::teamWho);
    m_teamButton = new QPushButton(Texts::teamButton, this);
    m_teamButton->setObjectName(QStringLiteral("btTeam"));
    m_teamState = new QLabel(this);
    m_teamState->setObjectName(QStringLiteral("lbTeam"));
    m_teamState->setWordWrap(true);
    m_teamState->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_teamModel = new QStandardItemModel(0, int(Texts::teamColumns.size()), this);
    m_teamModel->setHorizontalHeaderLabels(Texts::teamColumns);
    m_teamModel->setSortRole(Qt::UserRole);
    m_teamRows = new TeamRowsModel(this);
    m_people = new QTableView(this);
    m_people->setObjectName(QStringLiteral("tbPersonen"));
    m_people->setAccessibleName(Texts::teamPeople);
    m_people->setModel(m_teamModel);
    m_people->setSortingEnabled(true);
    m_people->sortByColumn(0, Qt::AscendingOrder);
    m_people->verticalHeader()->hide();
    m_people->horizontalHeader()->setStretchLastSection(true);
    m_people->setTabKeyNavigation(false);
    m_people->setMaximumHeight(6 * fontMetrics().height() + 12);
    m_people->hide();
    connect(m_who, &QComboBox::currentIndexChanged, this, &HistoryWindow::refresh);
    connect(m_teamButton, &QPushButton::clicked, this, [this] {
        if (openTeam)
            openTeam();
    });
    connect(m_delete, &QPushButton::clicked, this, &HistoryWindow::deleteSelected);
    connect(m_export, &QPushButton::clicked, this, [this] {
        // The separator with the kind of file: the locale's rule chosen unless the user picks another.
        const std::pair<QString, QChar> kinds[] = {{Texts::historyCsvSemicolon, QLatin1Char(';')},
                                                   {Texts::historyCsvComma, QLatin1Char(',')},
                                                   {Texts::historyCsvTab, QLatin1Char('\t')}};
        QChar separator = HistoryCsv::defaultSeparator(m_locale);
        QString file;
        if (askExportFile) {
            file = askExportFile(&separator);
        } else {
            QStringList filters;
            QString chosen;
            for (const auto &[filter, s] : kinds) {
                filters << filter;
                if (s == separator)
                    chosen = filter;
            }
            file = FileDialogs::saveFile(this, Texts::historyExport.chopped(1), QStringLiteral("tarvo-verlauf.csv"),
                                         filters, &chosen);
            for (const auto &[filter, s] : kinds)
                if (filter == chosen)
                    separator = s;
        }
        if (file.isEmpty())
            return;
        if (teamView())
            exportTeamTo(file, separator); // said when it is written, or why not
        else if (!exportTo(file, separator))
            QMessageBox::warning(this, Texts::historyTitle,
                                 m_exportProblem.isEmpty() ? Texts::cannotWrite.arg(file) : m_exportProblem);
    });

    confirmDelete = [this](int rows) {
        const std::unique_ptr<QMessageBox> question(deleteQuestion(rows));
        return question->exec() == QMessageBox::Yes;
    };

    auto *top = new QHBoxLayout;
    auto *periodLabel = new QLabel(Texts::historyPeriodLabel, this);
    periodLabel->setBuddy(m_period);
    top->addWidget(periodLabel);
    top->addWidget(m_period);
    top->addWidget(m_from);
    top->addWidget(new QLabel(QStringLiteral("–"), this));
    top->addWidget(m_to);
    m_whoLabel = new QLabel(Texts::teamWhoLabel, this);
    m_whoLabel->setBuddy(m_who);
    m_whoLabel->setObjectName(QStringLiteral("lbWer"));
    top->addWidget(m_whoLabel);
    top->addWidget(m_who);
    top->addStretch();
    top->addWidget(m_delete);
    top->addWidget(m_export);
    top->addWidget(m_teamButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_table, 3);
    layout->addWidget(m_people, 1);
    layout->addWidget(m_sums);
    layout->addWidget(m_teamState);
    layout->addWidget(m_chart, 2);

    // Ctrl+Tab moves on as Tab does, also out of the table.
    for (const auto &[keys, next] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_Tab), true},
                                     std::pair{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), false},
                                     std::pair{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), false}}) {
        auto *move = new QShortcut(keys, this);
        connect(move, &QShortcut::activated, this, [this, next = next] { focusNextPrevChild(next); });
    }

    // Its wish of a size, within the screen it opens on (a small one included).
    QSize size(960, 640);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 60));
    resize(size.expandedTo(minimumSizeHint()));

    m_period->setCurrentIndex(ThisMonth);
    setTeam(nullptr);
}

void HistoryWindow::setTeam(TeamHistory *team)
{
    for (const auto &link : std::exchange(m_teamLinks, {}))
        disconnect(link);
    m_team = team;
    if (team) {
        m_teamLinks << connect(team, &TeamHistory::rowsReady, this,
                               [this](int request, const QVector<RunRecord> &rows, const QStringList &people,
                                      const QString &problem) {
                                   if (request != m_teamExportRequest) {
                                       m_teamRows->take(request, rows, people);
                                       return;
                                   }
                                   m_teamExportRequest = 0;
                                   const QString file = m_teamExportFile;
                                   std::optional<QString> refused;
                                   if (problem.isEmpty())
                                       refused = ExportFile::write(file, teamFeed(rows, people), ownFiles);
                                   const bool written = problem.isEmpty() && !refused;
                                   if (!written && !quietTeamExport)
                                       QMessageBox::warning(this, Texts::historyTitle,
                                                            problem.isEmpty() ? *refused
                                                                              : Texts::teamProblem.arg(problem));
                                   Q_EMIT teamExported(file, written);
                               })
                    << connect(team, &TeamHistory::stateChanged, this, &HistoryWindow::showTeamState)
                    << connect(team, &TeamHistory::sumsReady, this, &HistoryWindow::showTeamSums)
                    << connect(team, &QObject::destroyed, this, [this] { setTeam(nullptr); });
    }
    // Without a team there is no one to choose but oneself.
    for (QWidget *w : std::initializer_list<QWidget *>{m_who, m_whoLabel})
        w->setVisible(team != nullptr);
    if (!team && m_who->currentIndex() != 0) {
        const QSignalBlocker quiet(m_who);
        m_who->setCurrentIndex(0);
    }
    showTeamState();
    refresh();
}

void HistoryWindow::setColumnWidths()
{
    // Fixed widths, from the font: measuring a million rows' texts would take seconds.
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const int widths[] = {11, 9, 9, 9, 22, 12, 10, 12};
    for (int c = 0; c < int(std::size(widths)); ++c)
        m_table->setColumnWidth(c, widths[c] * digit);
}

bool HistoryWindow::teamView() const
{
    return m_team && m_who->currentIndex() == 1;
}

void HistoryWindow::showTeamState()
{
    m_teamState->setVisible(m_team != nullptr);
    if (!m_team)
        return;
    const TeamState &s = m_team->state();
    // The server's own words, often several lines of them, on demand.
    m_teamState->setToolTip(s.detail);
    const QString waiting = s.waiting > 0 ? Texts::teamWaitingRows(s.waiting) : QString();
    const QString text = !s.problem.isEmpty() ? Texts::teamProblem.arg(s.problem) +
                                                    (waiting.isEmpty() ? QString() : QStringLiteral(" · ") + waiting)
                         : !waiting.isEmpty() ? Texts::teamProblem.arg(waiting)
                         : s.connected        ? Texts::teamAllSent
                                              : Texts::teamConnecting;
    m_teamState->setText(s.notice.isEmpty() ? text : text + QStringLiteral(" · ") + s.notice);
}

void HistoryWindow::showTeamSums(int request, const TeamSums &sums)
{
    if (request != m_teamRequest || !teamView())
        return;
    m_teamModel->removeRows(0, m_teamModel->rowCount());
    m_sums->setToolTip(sums.detail);
    if (!sums.problem.isEmpty()) {
        m_sums->setText(Texts::teamProblem.arg(sums.problem));
        m_chart->clear();
        return;
    }
    HistoryStore::Totals counted, excess;
    for (const TeamSums::Person &p : sums.people) {
        QList<QStandardItem *> row;
        for (const QString &text : {p.name, m_locale.toString(qlonglong(p.rows)), durationText(p.seconds),
                                    MeterTexts::moneyText(p.money, m_locale), durationText(p.excessSeconds),
                                    MeterTexts::moneyText(p.excessMoney, m_locale)}) {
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
        m_teamModel->appendRow(row);
        counted.rows += p.rows;
        counted.seconds += p.seconds;
        counted.money += p.money;
        excess.seconds += p.excessSeconds;
        excess.money += p.excessMoney;
    }
    HistoryStore::Sums total;
    total.counted = counted;
    total.excess = excess;
    showSums(total);
    const auto [from, to] = bounds();
    m_teamRows->setPeriod(m_team, from, to, counted.rows);
    showChart(sums.barDays, sums.barMoney, sums.step);
}

void HistoryWindow::keyPressEvent(QKeyEvent *event)
{
    // An Escape that no editor, list or question took closes the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

HistoryWindow::~HistoryWindow()
{
    m_stopCheck = true;
    if (m_check)
        m_check->wait();
}

void HistoryWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    checkWhole();
}

void HistoryWindow::checkWhole()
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

void HistoryWindow::wholeCheckedAs(const std::optional<QString> &problem)
{
    if (problem) {
        m_reader->setDamaged(*problem);
        refresh();
    }
    Q_EMIT wholeChecked(!problem);
}

void HistoryWindow::setPeriod(Period period)
{
    m_period->setCurrentIndex(period);
}

void HistoryWindow::setRange(const QDate &from, const QDate &to)
{
    const QSignalBlocker a(m_from), b(m_to);
    m_from->setDate(from);
    m_to->setDate(to);
    if (m_period->currentIndex() != Range)
        m_period->setCurrentIndex(Range);
    else
        refresh();
}

std::pair<std::optional<QDate>, std::optional<QDate>> HistoryWindow::bounds() const
{
    const QDate today = QDate::currentDate();
    switch (Period(m_period->currentIndex())) {
    case Today:
        return {today, today};
    case ThisWeek:
        return {today.addDays(1 - today.dayOfWeek()), today.addDays(7 - today.dayOfWeek())};
    case ThisMonth:
        return {QDate(today.year(), today.month(), 1),
                QDate(today.year(), today.month(), 1).addMonths(1).addDays(-1)};
    case ThisYear:
        return {QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)};
    case All:
        return {std::nullopt, std::nullopt};
    case Range:
        return {std::min(m_from->date(), m_to->date()), std::max(m_from->date(), m_to->date())};
    }
    return {std::nullopt, std::nullopt};
}

void HistoryWindow::showBounds(const std::optional<QDate> &first, const std::optional<QDate> &last)
{
    // Greyed, the fields show the period in force; chosen, a range starts from it.
    if (m_period->currentIndex() == Range)
        return;
    const QSignalBlocker a(m_from), b(m_to);
    if (first)
        m_from->setDate(*first);
    if (last)
        m_to->setDate(*last);
}

void HistoryWindow::refresh()
{
    const auto [from, to] = bounds();
    showBounds(from, to);
    if (teamView()) {
        // The team's sums, per person, as the server counts them: asked, and shown when they come.
        if (m_table->model() != m_teamRows) {
            m_table->setSortingEnabled(false); // the server's order: the newest first
            m_table->setModel(m_teamRows);
            const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
            const int widths[] = {16, 11, 9, 9, 9, 22, 12};
            for (int c = 0; c < int(std::size(widths)); ++c)
                m_table->setColumnWidth(c, widths[c] * digit);
            const int people[] = {24, 10, 12, 16, 12, 16};
            for (int c = 0; c < int(std::size(people)); ++c)
                m_people->setColumnWidth(c, people[c] * digit);
        }
        m_people->show();
        m_teamRows->setPeriod(m_team, from, to, 0);
        m_delete->setEnabled(false);
        m_export->setEnabled(true);
        m_sums->setText(Texts::teamReading);
        m_teamRequest = m_team->askSums(from, to);
        return;
    }
    m_people->hide();
    if (m_table->model() != m_model) {
        m_table->setModel(m_model);
        m_table->setSortingEnabled(true);
        setColumnWidths();
        m_table->sortByColumn(HistoryModel::Start, Qt::DescendingOrder);
    }
    std::optional<QDateTime> start, end;
    if (from)
        start = from->startOfDay().toUTC();
    if (to)
        end = to->addDays(1).startOfDay().toUTC();
    // No history yet is no rows; one that cannot be read is said so, not shown empty. The
    // database counts and sums: nothing here reads every row of the period.
    std::optional<HistoryStore::Sums> sums = HistoryStore::Sums();
    std::optional<QDate> first = from, last = to;
    const bool exists = QFileInfo::exists(m_store.path());
    if (exists && (!from || !to)) {
        // Open ends take the rows' own first and last day.
        if (const auto span = m_reader->span(start, end)) {
            if (*span) {
                first = first.value_or((*span)->first.toLocalTime().date());
                last = last.value_or((*span)->second.toLocalTime().date());
            }
        } else {
            sums.reset();
        }
    }
    showBounds(first, last); // "Alle": the rows' first and last day
    // The bars: each one's first day and first moment.
    const HistoryBars::Bars bars = first && last ? HistoryBars::between(*first, *last) : HistoryBars::Bars();
    const std::vector<qint64> &barStarts = bars.starts;
    if (exists && sums)
        sums = m_reader->sums(start, end, barStarts);
    if (!sums) {
        m_problem = m_reader->takeReport().value_or(m_problem);
        if (m_problem.isEmpty())
            m_problem = Texts::historyCannotRead.arg(m_store.path(), QString());
    } else {
        m_problem.clear();
    }
    m_model->setPeriod(start, end, sums ? sums->counted.rows + sums->excess.rows : 0);
    m_delete->setEnabled(m_problem.isEmpty());
    m_export->setEnabled(m_problem.isEmpty());
    showSums(sums);
    if (sums)
        sums->barMoney.resize(bars.days.size());
    showChart(bars.days, sums ? sums->barMoney : std::vector<std::int64_t>(bars.days.size(), 0), int(bars.step));
    if (isVisible())
        checkWhole(); // a history first made while the window was open
}

void HistoryWindow::showSums(const std::optional<HistoryStore::Sums> &sums)
{
    m_sums->setToolTip(QString());
    if (!m_problem.isEmpty() || !sums) {
        m_sums->setText(m_problem);
        return;
    }
    const HistoryStore::Totals &c = sums->counted, &x = sums->excess;
    m_sums->setText(Texts::historySums.arg(m_locale.toString(qlonglong(c.rows + x.rows)), durationText(c.seconds),
                                           MeterTexts::moneyText(c.money, m_locale), durationText(x.seconds),
                                           MeterTexts::moneyText(x.money, m_locale)));
}

QStringList HistoryWindow::barLabels() const
{
    return m_chart->labels();
}

QList<double> HistoryWindow::barValues() const
{
    return m_chart->values();
}

QList<QPair<int, QString>> HistoryWindow::barGroups() const
{
    QList<QPair<int, QString>> groups;
    for (const BarChart::Group &g : m_chart->groups())
        groups.append({g.first, g.name});
    return groups;
}

void HistoryWindow::showChart(const std::vector<QDate> &bars, const std::vector<std::int64_t> &money, int barStep)
{
    if (bars.empty()) {
        m_chart->clear();
        return;
    }
    const auto step = HistoryBars::Step(barStep);
    QStringList labels;
    QList<double> values;
    QList<BarChart::Group> months; // under day bars, which name only the day
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const QDate &day = bars[i];
        values << Currency::toUnits(money[i]);
        if (step == HistoryBars::Step::Day && (i == 0 || day.day() == 1))
            months.append({int(i), m_locale.toString(day, QStringLiteral("MMMM yyyy"))});
        // Short, so that some sixty fit under the bars.
        labels << (step == HistoryBars::Step::Year    ? m_locale.toString(day, QStringLiteral("yyyy"))
                   : step == HistoryBars::Step::Month ? m_locale.toString(day, QStringLiteral("MM/yy"))
                   : step == HistoryBars::Step::Week  ? m_locale.toString(day, QStringLiteral("d.M."))
                                         : m_locale.toString(day, QStringLiteral("d")));
    }
    m_chart->setBars(std::move(labels), std::move(values), std::move(months));
}

QMessageBox *HistoryWindow::deleteQuestion(int rows)
{
    auto *box = new QMessageBox(QMessageBox::Question, Texts::historyTitle, Texts::historyConfirmDelete(rows),
                                QMessageBox::Yes | QMessageBox::No, this);
    // Nothing is lost by a hasty Enter.
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    return box;
}

void HistoryWindow::deleteSelected()
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (rows.isEmpty() || !confirmDelete(int(rows.size())))
        return;
    QList<std::int64_t> ids;
    for (const QModelIndex &i : rows)
        ids << m_model->run(i.row()).id;
    // Rows the settings file still lists would come back with the next start: they go first.
    if (beforeRemove && !beforeRemove())
        return;
    if (!m_store.remove(ids))
        QMessageBox::warning(this, Texts::historyTitle, Texts::cannotWrite.arg(m_store.path()));
    refresh();
}

void HistoryWindow::exportTeamTo(const QString &file, std::optional<QChar> separator)
{
    if (!m_team)
        return;
    const auto [from, to] = bounds();
    m_teamSeparator = separator;
    m_teamExportFile = file;
    m_teamExportRequest = m_team->askRows(from, to);
}

ExportFile::Feed HistoryWindow::teamFeed(const QVector<RunRecord> &rows, const QStringList &people) const
{
    return [&rows, &people, this](const ExportFile::Put &put) -> std::optional<QString> {
        HistoryCsv::Writer writer(m_locale, m_teamSeparator, true, put);
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (!writer.add(rows[i], i < people.size() ? &people[i] : nullptr))
                return std::nullopt; // the file's own error
        writer.finish();
        return std::nullopt;
    };
}

bool HistoryWindow::exportTo(const QString &file, std::optional<QChar> separator)
{
    m_exportProblem.clear();
    if (!m_problem.isEmpty())
        return false;
    const auto [from, to] = bounds();
    const std::optional<QDateTime> start = from ? std::optional(from->startOfDay().toUTC()) : std::nullopt;
    const std::optional<QDateTime> end =
        to ? std::optional(to->addDays(1).startOfDay().toUTC()) : std::nullopt;
    const bool exists = QFileInfo::exists(m_store.path());
    bool unread = false; // the history's fault, not the file's: its report stays for the window
    // The rows from the query to the file as they come, a bounded piece at a time.
    const ExportFile::Feed feed = [&](const ExportFile::Put &put) -> std::optional<QString> {
        HistoryCsv::Writer writer(m_locale, separator, false, put);
        if (exists &&
            !m_reader->forEach(start, end, [&writer](const StoredRun &r) { return writer.add(r); })) {
            unread = true;
            return Texts::historyCannotRead.arg(m_store.path(), QString());
        }
        writer.finish();
        return std::nullopt;
    };
    const auto refused = ExportFile::write(file, feed, ownFiles);
    m_exportProblem = unread ? QString() : refused.value_or(QString());
    return !refused;
}
