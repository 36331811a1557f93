// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/HistoryWindow.h"

#include "history/ExportFile.h"
#include "history/HistoryCsv.h"
#include "history/TeamHistory.h"
#include "meter/MeterTexts.h"
#include "resources/Texts.h"
#include "ui/BarChart.h"
#include "ui/FileDialogs.h"
#include "ui/OwnHistoryView.h"
#include "ui/TeamHistoryView.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

// Shows the run history for a chosen period, one's own or a team's, with a bar chart below, and
// lets the user delete and export rows. A change of period, of a date or of whose rows are wanted
// leads to refresh(), which works out the bounds, brings the right page to the front and hands it
// the period. The page answers with its charts through a signal; showChart() fills the currency
// choice from them and draws the chosen one. teamView() decides which page refresh(), the export
// and the accessors for table and sums turn to. The team is only borrowed: setTeam() swaps its
// connections and falls back to one's own rows when it is destroyed.
HistoryWindow::HistoryWindow(HistoryStore &store, QWidget *parent) : QWidget(parent, Qt::Window), m_store(store)
{
    // Worked out once and handed to both kinds of export together with the target file.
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
        // Setting a date from code emits this as well, so setRange() and showDays() block the
        // signals of both fields.
        connect(e, &QDateEdit::dateChanged, this, &HistoryWindow::refresh);
    }
    // Connected after the items were added: the first item moves the index from -1 to 0, and
    // refresh() would then run before the pages exist.
    connect(m_period, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_from->setEnabled(index == Range);
        m_to->setEnabled(index == Range);
        refresh();
    });

    // The pages: one's own runs, and the team's (added after the buttons, last in the Tab order).
    m_pages = new QStackedWidget(this);
    m_own = new OwnHistoryView(store, m_pages);
    m_pages->addWidget(m_own);
    connect(m_own, &OwnHistoryView::chartChanged, this,
            [this](const HistoryPeriod::Charts &charts) { showChart(m_own, charts); });
    connect(m_own, &OwnHistoryView::damageFound, this, &HistoryWindow::refresh);
    connect(m_own, &OwnHistoryView::wholeChecked, this, &HistoryWindow::wholeChecked);

    m_chart = new BarChart(this);
    m_chart->setObjectName(QStringLiteral("grBetrag"));
    m_chart->setAccessibleName(Texts::accessibleChart);
    m_chart->setUnit(Texts::unitEuro);
    m_chart->setMinimumHeight(200);
    m_chartCurrency = new QComboBox(this);
    m_chartCurrency->setObjectName(QStringLiteral("cbWaehrung"));
    m_chartCurrency->setAccessibleName(Texts::historyChartCurrency);
    m_chartCurrency->hide();
    // activated comes from a choice by the user, not from showChart() refilling the list.
    connect(m_chartCurrency, &QComboBox::activated, this, [this] { showChosenChart(); });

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
    m_teamView = new TeamHistoryView(m_pages);
    m_pages->addWidget(m_teamView);
    connect(m_teamView, &TeamHistoryView::chartChanged, this,
            [this](const HistoryPeriod::Charts &charts) { showChart(m_teamView, charts); });
    connect(m_teamView, &TeamHistoryView::exported, this, &HistoryWindow::teamExported);

    // Connected after its items were added, for the same reason as the period.
    connect(m_who, &QComboBox::currentIndexChanged, this, &HistoryWindow::refresh);
    connect(m_teamButton, &QPushButton::clicked, this, &HistoryWindow::teamWanted);
    connect(m_delete, &QPushButton::clicked, this, &HistoryWindow::deleteSelected);
    connect(m_export, &QPushButton::clicked, this, &HistoryWindow::exportAsked);

    // A replaceable function, so the question can be answered without a dialog. The box has this
    // window as parent and would live as long as it does; the unique_ptr frees it after each
    // question.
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
    layout->addWidget(m_pages, 3);
    layout->addWidget(m_teamState);
    auto *chartRow = new QHBoxLayout;
    chartRow->addWidget(m_chart, 1);
    chartRow->addWidget(m_chartCurrency, 0, Qt::AlignTop);
    layout->addLayout(chartRow, 2);

    // Ctrl+Tab moves on as Tab does, also out of the table.
    for (const auto &[keys, next] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_Tab), true},
                                     std::pair{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), false},
                                     std::pair{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), false}}) {
        auto *move = new QShortcut(keys, this);
        // The init-capture is needed because C++17 does not let a lambda capture a structured
        // binding by its name.
        connect(move, &QShortcut::activated, this, [this, next = next] { focusNextPrevChild(next); });
    }

    // Its wish of a size, within the screen it opens on (a small one included).
    QSize size(960, 640);
    // On a screen with 800 x 600 available the wish shrinks to 760 x 540, which leaves room for
    // the window frame. Without a screen it stays 960 x 640.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 60));
    // The minimum the layout needs is applied last and so wins over the limit of the screen.
    resize(size.expandedTo(minimumSizeHint()));

    // These two come last because they can run refresh(), which touches the pages, the buttons and
    // the chart. setTeam() refreshes in any case, also when the index was already ThisMonth and no
    // signal came.
    m_period->setCurrentIndex(ThisMonth);
    setTeam(nullptr);
}

HistoryWindow::~HistoryWindow() = default;

void HistoryWindow::exportAsked()
{
    // The separator with the kind of file: the locale's rule chosen unless the user picks another.
    const std::pair<QString, QChar> kinds[] = {{Texts::historyCsvSemicolon, QLatin1Char(';')},
                                               {Texts::historyCsvComma, QLatin1Char(',')},
                                               {Texts::historyCsvTab, QLatin1Char('\t')}};
    QChar separator = HistoryCsv::defaultSeparator(m_locale);
    QString file;
    // The function may change the separator through the pointer; otherwise the locale's default
    // stays.
    if (askExportFile) {
        file = askExportFile(&separator);
    } else {
        QStringList filters;
        QString chosen;
        for (const auto &[filter, s] : kinds) {
            filters << filter;
            // The filter of the default separator is preselected in the dialog.
            if (s == separator)
                chosen = filter;
        }
        file = FileDialogs::saveFile(this, Texts::historyExport.chopped(1), QStringLiteral("tarvo-verlauf.csv"),
                                     filters, &chosen);
        // The dialog gives back the filter the user picked, and its separator is looked up. If it
        // matches none of the kinds, the locale's default stays in force.
        for (const auto &[filter, s] : kinds)
            if (filter == chosen)
                separator = s;
    }
    // An empty name means that no file was chosen, so nothing is written and nothing reported.
    if (file.isEmpty())
        return;
    if (teamView())
        exportTeamTo(file, separator); // said when it is written, or why not
    else if (!exportTo(file, separator))
        QMessageBox::warning(this, Texts::historyTitle,
                             m_exportProblem.isEmpty() ? Texts::cannotWrite.arg(file) : m_exportProblem);
}

void HistoryWindow::setTeam(TeamHistory *team)
{
    // Cuts the connections to the former team first, so that it can no longer change this window.
    // exchange() empties the list for the new ones.
    for (const auto &link : std::exchange(m_teamLinks, {}))
        disconnect(link);
    m_team = team;
    m_teamView->setTeam(team);
    if (team)
        m_teamLinks << connect(team, &TeamHistory::stateChanged, this, &HistoryWindow::showTeamState)
                    << connect(team, &QObject::destroyed, this, [this] { setTeam(nullptr); });
    // Without a team there is no one to choose but oneself.
    for (QWidget *w : std::initializer_list<QWidget *>{m_who, m_whoLabel})
        w->setVisible(team != nullptr);
    if (!team && m_who->currentIndex() != 0) {
        // Kept quiet because refresh() runs below anyway; the signal would make it run twice.
        const QSignalBlocker quiet(m_who);
        m_who->setCurrentIndex(0);
    }
    showTeamState();
    refresh();
}

HistoryModel *HistoryWindow::model() const
{
    // This stays the model of one's own rows while the team's page is shown, unlike table() and
    // sums(), which follow the page.
    return m_own->model();
}

QTableView *HistoryWindow::table() const
{
    return teamView() ? m_teamView->table() : m_own->table();
}

QLabel *HistoryWindow::sums() const
{
    return teamView() ? m_teamView->sums() : m_own->sums();
}

TeamSumsModel *HistoryWindow::teamModel() const
{
    return m_teamView->people();
}

TeamRowsModel *HistoryWindow::teamRows() const
{
    return m_teamView->rows();
}

QTableView *HistoryWindow::peopleTable() const
{
    return m_teamView->peopleTable();
}

bool HistoryWindow::teamView() const
{
    // Entry 1 of the choice stands for the team. Without a team the answer is false whatever the
    // index, so callers may use m_team after a true.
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
    // A problem comes first, with the waiting rows appended; then waiting rows alone, even while
    // connected. "All sent" therefore needs a connection, no problem and nothing waiting.
    const QString text = !s.problem.isEmpty() ? Texts::teamProblem.arg(s.problem) +
                                                    (waiting.isEmpty() ? QString() : QStringLiteral(" · ") + waiting)
                         : !waiting.isEmpty() ? Texts::teamProblem.arg(waiting)
                         : s.connected        ? Texts::teamAllSent
                                              : Texts::teamConnecting;
    m_teamState->setText(s.notice.isEmpty() ? text : text + QStringLiteral(" · ") + s.notice);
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

void HistoryWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Asked for at each showing of the window, not when it is built.
    m_own->checkWhole();
}

void HistoryWindow::setPeriod(Period period)
{
    // Choosing the period already in force emits no signal and so reads nothing anew.
    m_period->setCurrentIndex(period);
}

void HistoryWindow::setRange(const QDate &from, const QDate &to)
{
    // Unblocked, the first setDate() would refresh with the new start and the old end, and the
    // second would refresh again.
    const QSignalBlocker a(m_from), b(m_to);
    m_from->setDate(from);
    m_to->setDate(to);
    // The index signal brings the refresh if the period changes. If Range is already chosen there
    // is no signal, so refresh() is called directly; either way it runs once.
    if (m_period->currentIndex() != Range)
        m_period->setCurrentIndex(Range);
    else
        refresh();
}

std::pair<std::optional<QDate>, std::optional<QDate>> HistoryWindow::bounds() const
{
    // Today is read at each call, so a window left open past midnight follows the new day at its
    // next refresh. Either bound may come back empty, and showDays() then leaves that field alone.
    const HistoryPeriod::Days days =
        HistoryPeriod::days(Period(m_period->currentIndex()), QDate::currentDate(), m_from->date(), m_to->date());
    return {days.first, days.last};
}

void HistoryWindow::showDays(const HistoryPeriod::Days &days)
{
    // Greyed, the fields show the period in force; chosen, a range starts from it.
    if (m_period->currentIndex() == Range)
        return;
    // The fields' signals lead to refresh(), which calls this method, so unblocked they would
    // start another refresh from within the first.
    const QSignalBlocker a(m_from), b(m_to);
    if (days.first)
        m_from->setDate(*days.first);
    if (days.last)
        m_to->setDate(*days.last);
}

void HistoryWindow::refresh()
{
    const auto [from, to] = bounds();
    showDays({from, to});
    if (teamView()) {
        // The team's sums, per person, as the server counts them: asked, and shown when they come.
        m_pages->setCurrentWidget(m_teamView);
        // deleteSelected() takes its ids from one's own table, so it has nothing to act on here.
        m_delete->setEnabled(false);
        m_export->setEnabled(true);
        m_teamView->showPeriod({from, to});
        return;
    }
    m_teamView->leave();
    m_pages->setCurrentWidget(m_own);
    showDays(m_own->showPeriod({from, to})); // "Alle": the rows' first and last day
    // Rows that could not be read can be neither deleted nor exported.
    m_delete->setEnabled(m_own->problem().isEmpty());
    m_export->setEnabled(m_own->problem().isEmpty());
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

void HistoryWindow::showChart(const QWidget *page, const HistoryPeriod::Charts &charts)
{
    if (page != m_pages->currentWidget())
        return; // a page not shown: its bars wait for it
    // Kept in the order of the entries added below, since showChosenChart() uses the index of the
    // choice as the index into this list.
    m_charts = charts;
    // Remembered by currency code before the list is cleared, because the same currency may stand
    // at another place in the new charts.
    const QString chosen = m_chartCurrency->currentData().toString();
    {
        const QSignalBlocker quiet(m_chartCurrency);
        m_chartCurrency->clear();
        for (const HistoryPeriod::Chart &c : charts)
            m_chartCurrency->addItem(MeterTexts::currencySymbol(c.currency, locale()) + QStringLiteral(" (") +
                                         c.currency + QLatin1Char(')'),
                                     c.currency);
        // findData() gives -1 if the former currency is gone or none was chosen yet, and the first
        // entry is taken. With no charts the box stays empty at index -1.
        m_chartCurrency->setCurrentIndex(std::max(0, m_chartCurrency->findData(chosen)));
    }
    // With a single currency there is nothing to choose.
    m_chartCurrency->setVisible(charts.size() > 1);
    showChosenChart();
}

void HistoryWindow::showChosenChart()
{
    const int at = m_chartCurrency->currentIndex();
    // No charts at all: the bars of the period before must not stay on screen.
    if (at < 0 || at >= m_charts.size()) {
        m_chart->clear();
        return;
    }
    const HistoryPeriod::Chart &chart = m_charts[at];
    m_chart->setUnit(MeterTexts::currencySymbol(chart.currency, locale()));
    if (chart.labels.isEmpty()) {
        m_chart->clear();
        return;
    }
    QList<BarChart::Group> months;
    for (const auto &[first, name] : chart.groups)
        months.append({first, name});
    m_chart->setBars(chart.labels, chart.values, std::move(months));
}

QMessageBox *HistoryWindow::deleteQuestion(int rows)
{
    // The caller should delete the box after use; the parent would free it only together with the
    // window.
    auto *box = new QMessageBox(QMessageBox::Question, Texts::historyTitle, Texts::historyConfirmDelete(rows),
                                QMessageBox::Yes | QMessageBox::No, this);
    // Nothing is lost by a hasty Enter.
    box->setDefaultButton(QMessageBox::No);
    // Escape, or closing the box, counts as No too.
    box->setEscapeButton(QMessageBox::No);
    return box;
}

void HistoryWindow::deleteSelected()
{
    const QList<std::int64_t> ids = m_own->selectedIds();
    // With nothing selected the user is not asked at all.
    if (ids.isEmpty() || !confirmDelete(int(ids.size())))
        return;
    // Rows the settings file still lists would come back with the next start: they go first.
    if (beforeRemove && !beforeRemove())
        return;
    // The table is read anew below also after a failure, so it shows what the store holds now.
    if (!m_store.remove(ids))
        QMessageBox::warning(this, Texts::historyTitle, Texts::cannotWrite.arg(m_store.path()));
    refresh();
}

void HistoryWindow::exportTeamTo(const QString &file, std::optional<QChar> separator)
{
    if (!m_team)
        return;
    const auto [from, to] = bounds();
    // No result comes back here: the outcome arrives through the view's exported signal, passed on
    // as teamExported.
    m_teamView->exportTo(file, {from, to}, separator, ownFiles, quietTeamExport);
}

bool HistoryWindow::exportTo(const QString &file, std::optional<QChar> separator)
{
    const auto [from, to] = bounds();
    // The export covers the period in force at the time of the call. A reason for failure goes to
    // m_exportProblem, where exportAsked() picks it up.
    return m_own->exportTo(file, {from, to}, separator, ownFiles, &m_exportProblem);
}
