// SPDX-License-Identifier: GPL-3.0-or-later
// The history window over rows the running window recorded: the table, the period, the sums, the
// chart, notes, deleting, the export; and a history that cannot be written, told once.
#include "WindowFixture.h"
#include "history/HistoryCsv.h"
#include "history/HistoryStore.h"
#include "ui/BarChart.h"
#include "ui/HistoryWindow.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QtEndian>

#include <sys/stat.h>
#include <tuple>

using namespace WindowFixture;

namespace {

// Counts a few stretches through the window's own commands, on a clock the test moves.
struct Recorded
{
    Window w{QByteArray("[Default]\nHourlyRate=36\nAttendees=2\nBudget=100\nCountDown=1\n"), true};
    QDateTime now = QDateTime::currentDateTimeUtc().addSecs(-600);

    Recorded()
    {
        w.form->Meter.setTimeSource([this] { return now; });
    }
    void stretch(int seconds)
    {
        w.form->Start1Click(nullptr);
        for (int i = 0; i < seconds; ++i) {
            now = now.addSecs(1);
            w.form->timerTimer(nullptr);
        }
        w.form->Stop1Click(nullptr);
        now = now.addSecs(30);
    }
    HistoryWindow *open()
    {
        QTest::keyClick(w.form.get(), Qt::Key_H, Qt::ControlModifier);
        HistoryWindow *h = w.form->historyWindow();
        if (h)
            h->setPeriod(HistoryWindow::All);
        return h;
    }
};

void selectFirst(HistoryWindow *h)
{
    h->table()->selectionModel()->select(h->model()->index(0, 0),
                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace

class HistoryWindowTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void ctrlHShouldShowTheRecordedRunsAndTheirSums();
    void aPeriodInTwoCurrenciesShouldShowTwoSums();
    void theTableShouldSortAndKeepNotes();
    void periodsShouldChooseTheRowsAndTheBars();
    void greyedFieldsShouldShowThePeriodInForce_data();
    void greyedFieldsShouldShowThePeriodInForce();
    void dayBarsShouldNameTheirMonths();
    void theValueAxisShouldTakeRoundSteps_data();
    void theValueAxisShouldTakeRoundSteps();
    void barsShouldStandInProportion();
    void deletingShouldAskFirst();
    void theDeleteQuestionShouldSpeakGermanAndDefaultToNo_data();
    void theDeleteQuestionShouldSpeakGermanAndDefaultToNo();
    void theExportShouldWriteThePeriodsRows();
    void theKeyboardShouldReachEverything();
    void theWindowShouldFitASmallScreen();
    void aHistoryThatCannotBeWrittenShouldBeToldOnce();
    void openingShouldNeverChangeTheHistory_data();
    void openingShouldNeverChangeTheHistory();
    void aLargeHistoryShouldBeReadAPageAtATime();
    void damageBeyondTheFirstPageShouldBeFoundOnceItIsShown_data();
    void damageBeyondTheFirstPageShouldBeFoundOnceItIsShown();
    void theExportShouldLeaveTheHistoryHeld();
    void theFileDialogShouldLeaveTheHistoryHeld();
    void theExportShouldWriteOnlyWhereItMay_data();
    void theExportShouldWriteOnlyWhereItMay();
};

void HistoryWindowTest::ctrlHShouldShowTheRecordedRunsAndTheirSums()
{
    Recorded r;
    r.stretch(7); // 2 × 36 per hour: 0,02 a second
    r.stretch(5);
    HistoryWindow *h = r.open();
    QVERIFY(h && h->isVisible());
    QCOMPARE(h->windowTitle(), QStringLiteral("Verlauf"));
    QCOMPARE(h->model()->rowCount(), 2);
    // The newest first, as the table opens sorted.
    QCOMPARE(h->model()->index(0, HistoryModel::Duration).data().toString(), QStringLiteral("00:00:05"));
    QCOMPARE(h->model()->index(0, HistoryModel::Money).data().toString(), QStringLiteral("0,10 €"));
    QCOMPARE(h->model()->index(1, HistoryModel::Money).data().toString(), QStringLiteral("0,14 €"));
    QCOMPARE(h->model()->index(1, HistoryModel::Attendees).data().toString(), QStringLiteral("2"));
    QCOMPARE(h->model()->index(1, HistoryModel::Rate).data().toString(), QStringLiteral("36,00 €"));
    QCOMPARE(
        h->sums()->text(),
        QStringLiteral(
            "2 Einträge · Zeit 00:00:12 · Betrag 0,24 € · Überschreitung: Zeit 00:00:00 · Betrag 0,00 €"));
    // Asked again, it shows what was counted since.
    r.stretch(3);
    QTest::keyClick(r.w.form.get(), Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(h->model()->rowCount(), 3);
}

// A run in euros, then, after the currency was changed and the run restarted, one in dollars: the
// rows, sums and bars keep each currency's money apart.
void HistoryWindowTest::aPeriodInTwoCurrenciesShouldShowTwoSums()
{
    const QString nbsp(QChar(0x00A0));
    Recorded r;
    r.stretch(7);
    r.w.form->Meter.currencyChosen(QStringLiteral("USD"));
    r.stretch(3); // the stored run keeps its euros until it is restarted
    r.w.form->Meter.newRun();
    r.stretch(5);
    HistoryWindow *h = r.open();
    QVERIFY(h && h->isVisible());
    QCOMPARE(h->model()->rowCount(), 3);
    QCOMPARE(h->model()->index(0, HistoryModel::Money).data().toString(), QStringLiteral("0,10") + nbsp + QStringLiteral("$"));
    QCOMPARE(h->model()->index(0, HistoryModel::Rate).data().toString(), QStringLiteral("36,00") + nbsp + QStringLiteral("$"));
    QCOMPARE(h->model()->index(1, HistoryModel::Money).data().toString(), QStringLiteral("0,06 €"));
    QCOMPARE(h->sums()->text(), QStringLiteral("3 Einträge · Zeit 00:00:15 · Betrag 0,20 € / 0,10") + nbsp +
                                    QStringLiteral("$ · Überschreitung: Zeit 00:00:00 · Betrag 0,00 € / 0,00") +
                                    nbsp + QStringLiteral("$"));
    // The bars show one currency at a time, the euro first; the other is a choice away.
    QComboBox *currency = h->chartCurrencyBox();
    QVERIFY(currency->isVisible());
    QCOMPARE(currency->count(), 2);
    const auto barSum = [h] {
        double sum = 0;
        for (double v : h->chart()->values())
            sum += v;
        return sum;
    };
    QCOMPARE(barSum(), 0.20);
    currency->setCurrentIndex(1);
    Q_EMIT currency->activated(1);
    QCOMPARE(barSum(), 0.10);
    QCOMPARE(h->chart()->unit(), QStringLiteral("$"));
    // Shown anew, the choice stays.
    r.stretch(2);
    QTest::keyClick(r.w.form.get(), Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(h->model()->rowCount(), 4);
    QCOMPARE(currency->currentData().toString(), QStringLiteral("USD"));
    QCOMPARE(barSum(), 0.14);
}

void HistoryWindowTest::theTableShouldSortAndKeepNotes()
{
    Recorded r;
    r.stretch(2);
    r.stretch(9);
    r.stretch(4);
    HistoryWindow *h = r.open();
    h->table()->sortByColumn(HistoryModel::Money, Qt::DescendingOrder);
    QCOMPARE(h->model()->index(0, HistoryModel::Duration).data().toString(), QStringLiteral("00:00:09"));
    h->table()->sortByColumn(HistoryModel::Money, Qt::AscendingOrder);
    QCOMPARE(h->model()->index(0, HistoryModel::Duration).data().toString(), QStringLiteral("00:00:02"));

    const QModelIndex note = h->model()->index(1, HistoryModel::Note);
    QVERIFY(h->model()->flags(note) & Qt::ItemIsEditable);
    QVERIFY(!(h->model()->flags(h->model()->index(1, HistoryModel::Money)) & Qt::ItemIsEditable));
    QVERIFY(h->model()->setData(note, QStringLiteral("Kunde \"A\"; Angebot"), Qt::EditRole));
    // Stored: another look at the file has it.
    HistoryStore again(r.w.form->history().path());
    int noted = 0;
    for (const RunRecord &run : again.runs())
        noted += run.note == QStringLiteral("Kunde \"A\"; Angebot") && run.seconds == 4;
    QCOMPARE(noted, 1);
}

void HistoryWindowTest::periodsShouldChooseTheRowsAndTheBars()
{
    Recorded r;
    r.stretch(6);
    const bool today = r.now.toLocalTime().date() == QDate::currentDate(); // not just past midnight
    // One stretch long ago: only "Alle" and a range that holds it show it.
    r.now = QDateTime(QDate(2025, 3, 10), QTime(10, 0), Qt::LocalTime).toUTC();
    r.stretch(8);
    HistoryWindow *h = r.open();
    QCOMPARE(h->model()->rowCount(), 2);
    h->setPeriod(HistoryWindow::Today);
    QCOMPARE(h->model()->rowCount(), today ? 1 : 0);
    QCOMPARE(h->barLabels().size(), 1);
    QCOMPARE(h->barValues(), QList<double>{today ? 0.12 : 0.0});
    h->setPeriod(HistoryWindow::ThisMonth);
    QCOMPARE(h->barLabels().size(), QDate::currentDate().daysInMonth());
    h->setRange(QDate(2025, 3, 1), QDate(2025, 3, 31));
    QCOMPARE(h->model()->rowCount(), 1);
    QCOMPARE(h->model()->index(0, HistoryModel::Money).data().toString(), QStringLiteral("0,16 €"));
    QCOMPARE(h->barLabels().size(), 31); // a bar a day
    QCOMPARE(h->barLabels()[9], QStringLiteral("10"));
    QCOMPARE(h->barValues()[9], 0.16);
    // Longer periods have a bar a week, then a month.
    h->setRange(QDate(2025, 1, 1), QDate(2025, 6, 30));
    QVERIFY(h->barLabels().size() >= 26 && h->barLabels().size() <= 27);
    h->setRange(QDate(2024, 1, 1), QDate(2025, 12, 31));
    QCOMPARE(h->barLabels().size(), 24);
}

void HistoryWindowTest::greyedFieldsShouldShowThePeriodInForce_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    const QDate today = QDate::currentDate();
    const QDate monday = today.addDays(-(today.dayOfWeek() - 1));
    QTest::newRow("Heute") << int(HistoryWindow::Today) << today << today;
    QTest::newRow("Diese Woche") << int(HistoryWindow::ThisWeek) << monday << monday.addDays(6);
    QTest::newRow("Dieser Monat") << int(HistoryWindow::ThisMonth) << QDate(today.year(), today.month(), 1)
                                  << QDate(today.year(), today.month(), today.daysInMonth());
    QTest::newRow("Dieses Jahr") << int(HistoryWindow::ThisYear) << QDate(today.year(), 1, 1)
                                 << QDate(today.year(), 12, 31);
    // From the first row's day to the last one's.
    QTest::newRow("Alle") << int(HistoryWindow::All) << QDate(2025, 3, 10) << today;
}

void HistoryWindowTest::greyedFieldsShouldShowThePeriodInForce()
{
    QFETCH(int, period);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    Recorded r;
    r.now = QDateTime(QDate(2025, 3, 10), QTime(10, 0), Qt::LocalTime).toUTC();
    r.stretch(8);
    r.now = QDateTime(QDate::currentDate(), QTime(0, 0, 1), Qt::LocalTime).toUTC();
    r.stretch(3);
    HistoryWindow *h = r.open();
    h->setRange(QDate(2020, 5, 5), QDate(2020, 5, 6)); // another period first
    h->setPeriod(HistoryWindow::Period(period));
    auto *fromEdit = h->findChild<QDateEdit *>(QStringLiteral("dtVon"));
    auto *toEdit = h->findChild<QDateEdit *>(QStringLiteral("dtBis"));
    QVERIFY(fromEdit && toEdit);
    QVERIFY(!fromEdit->isEnabled() && !toEdit->isEnabled());
    QCOMPARE(fromEdit->date(), from);
    QCOMPARE(toEdit->date(), to);
    QCOMPARE(toEdit->text(), QLocale().toString(to, toEdit->displayFormat()));
    // Chosen as a range, the fields start from that period and the rows stay.
    const int rows = h->model()->rowCount();
    h->periodBox()->setCurrentIndex(HistoryWindow::Range);
    QVERIFY(fromEdit->isEnabled() && toEdit->isEnabled());
    QCOMPARE(fromEdit->date(), from);
    QCOMPARE(toEdit->date(), to);
    QCOMPARE(h->model()->rowCount(), rows);
}

void HistoryWindowTest::dayBarsShouldNameTheirMonths()
{
    Recorded r;
    HistoryWindow *h = r.open();
    h->resize(900, 600);
    // Day bars over two turns of the month: each month named from its first bar.
    h->setRange(QDate(2026, 11, 20), QDate(2027, 1, 10));
    QCOMPARE(h->barLabels().size(), 52);
    QCOMPARE(h->barLabels().first(), QStringLiteral("20"));
    const QList<QPair<int, QString>> months{{0, QStringLiteral("November 2026")},
                                            {11, QStringLiteral("Dezember 2026")},
                                            {42, QStringLiteral("Januar 2027")}};
    QCOMPARE(h->barGroups(), months);
    // Drawn on a line of their own under the days: ink where each name stands.
    BarChart *chart = h->chart();
    QVERIFY(QTest::qWaitForWindowExposed(h));
    const QImage image = chart->grab().toImage();
    const QFontMetrics fm = chart->fontMetrics();
    const QRect plot = chart->plotArea();
    const int top = plot.bottom() + fm.averageCharWidth() / 2 + fm.height();
    const qreal dpr = image.devicePixelRatio();
    const QRgb base = chart->palette().color(QPalette::Base).rgb();
    const double slot = double(plot.width()) / 52;
    for (const auto &[first, name] : months) {
        const int x = plot.left() + int(slot * first) + fm.averageCharWidth();
        int ink = 0;
        for (int px = int(x * dpr); px < int((x + fm.horizontalAdvance(name)) * dpr); ++px)
            for (int py = int(top * dpr); py < int((top + fm.height()) * dpr) && py < image.height(); ++py)
                ink += image.pixel(px, py) != base;
        QVERIFY2(ink > fm.horizontalAdvance(name), qPrintable(name));
    }
    // Week and month bars name their months already: no line for them.
    h->setRange(QDate(2025, 1, 1), QDate(2025, 6, 30));
    QVERIFY(h->barGroups().isEmpty());
}

void HistoryWindowTest::theValueAxisShouldTakeRoundSteps_data()
{
    QTest::addColumn<double>("highest");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("top");
    QTest::newRow("nothing") << 0.0 << 1.0 << 1.0;
    QTest::newRow("not a number") << qQNaN() << 1.0 << 1.0;
    QTest::newRow("endless") << qInf() << 1.0 << 1.0;
    QTest::newRow("a cent") << 0.01 << 0.01 << 0.01;
    QTest::newRow("cents") << 0.16 << 0.05 << 0.2;
    QTest::newRow("on a step") << 2.0 << 0.5 << 2.0;
    QTest::newRow("just past a step") << 1001.0 << 500.0 << 1500.0;
    QTest::newRow("a month of meetings") << 1841.97 << 500.0 << 2000.0;
    QTest::newRow("a thousand") << 1000.0 << 200.0 << 1000.0;
    QTest::newRow("seven") << 7.0 << 2.0 << 8.0;
    QTest::newRow("a large year") << 987654.32 << 200000.0 << 1000000.0;
}

void HistoryWindowTest::theValueAxisShouldTakeRoundSteps()
{
    QFETCH(double, highest);
    QFETCH(double, step);
    QFETCH(double, top);
    const BarChart::Axis axis = BarChart::axisFor(highest);
    QCOMPARE(axis.step, step);
    QCOMPARE(axis.top, top);
    if (std::isfinite(highest))
        QVERIFY(axis.top >= highest);
    QVERIFY(axis.top / axis.step <= 6.0);
}

void HistoryWindowTest::barsShouldStandInProportion()
{
    BarChart chart;
    chart.setUnit(QStringLiteral("€"));
    chart.setBars({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")},
                  {0.0, 5.0, 10.0, -3.0});
    QCOMPARE(chart.values(), (QList<double>{0.0, 5.0, 10.0, 0.0}));
    chart.resize(400, 240);
    const QImage image = chart.grab().toImage();
    const QColor bar = chart.palette().highlight().color();
    const QRect plot = chart.plotArea();
    QVERIFY(plot.height() > 100 && plot.width() > 200);
    // Each bar's height in the middle of its slot, counted up from the axis line.
    auto heightAt = [&](int slot) {
        const int x = plot.left() + plot.width() * (2 * slot + 1) / 8;
        int h = 0;
        while (h < plot.height() && image.pixelColor(x, plot.bottom() - 1 - h) == bar)
            ++h;
        return h;
    };
    QCOMPARE(heightAt(0), 0);
    QCOMPARE(heightAt(3), 0);
    // The highest bar is the axis's top; half its value, half its height.
    QVERIFY2(std::abs(heightAt(2) - (plot.height() - 1)) <= 1, qPrintable(QString::number(heightAt(2))));
    QVERIFY2(std::abs(2 * heightAt(1) - heightAt(2)) <= 2, qPrintable(QString::number(heightAt(1))));
    // Nothing of the bars' colour outside the plot.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!plot.contains(x, y))
                QVERIFY(image.pixelColor(x, y) != bar);
}

void HistoryWindowTest::deletingShouldAskFirst()
{
    Recorded r;
    r.stretch(2);
    r.stretch(3);
    HistoryWindow *h = r.open();
    selectFirst(h);
    int asked = 0;
    h->confirmDelete = [&](int rows) {
        ++asked;
        return rows == 1 && asked > 1; // no the first time, yes the second
    };
    h->deleteSelected();
    QCOMPARE(asked, 1);
    QCOMPARE(h->model()->rowCount(), 2);
    // The latest row first: the one the settings file still lists after the history took it.
    selectFirst(h);
    QCOMPARE(h->table()->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(h->model()->run(0).seconds, 3);
    h->deleteSelected();
    QCOMPARE(asked, 2);
    QCOMPARE(h->model()->rowCount(), 1);
    QCOMPARE(r.w.form->history().runs().size(), 1);
    QCOMPARE(r.w.form->history().runs().first().seconds, 2);
    // The settings file no longer lists the deleted row: a start does not bring it back.
    QVERIFY(!r.w.file().contains("[PendingRuns]"));
    r.w.form.reset();
    TForm1 again(r.w.path);
    QCOMPARE(again.history().runs().size(), 1);
}

void HistoryWindowTest::theDeleteQuestionShouldSpeakGermanAndDefaultToNo_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("text");
    QTest::newRow("one") << 1 << QStringLiteral("1 ausgewählten Eintrag endgültig löschen?");
    QTest::newRow("three") << 3 << QStringLiteral("3 ausgewählte Einträge endgültig löschen?");
}

void HistoryWindowTest::theDeleteQuestionShouldSpeakGermanAndDefaultToNo()
{
    QFETCH(int, rows);
    QFETCH(QString, text);
    Recorded r;
    HistoryWindow *h = r.open();
    const std::unique_ptr<QMessageBox> question(h->deleteQuestion(rows));
    QCOMPARE(question->text(), text);
    QCOMPARE(question->standardButton(question->defaultButton()), QMessageBox::No);
    QCOMPARE(question->standardButton(question->escapeButton()), QMessageBox::No);
    // Enter on the shown question keeps the rows.
    question->show();
    QVERIFY(QTest::qWaitForWindowExposed(question.get()));
    QTest::keyClick(question.get(), Qt::Key_Return);
    QCOMPARE(question->result(), int(QMessageBox::No));
}

void HistoryWindowTest::theKeyboardShouldReachEverything()
{
    Recorded r;
    r.stretch(2);
    r.stretch(3);
    HistoryWindow *h = r.open();
    QApplication::setActiveWindow(h);
    QVERIFY(QTest::qWaitForWindowActive(h));
    h->table()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), h->table());

    // Tab goes round every control and back to the table; Shift+Tab and Ctrl+Tab leave it too.
    QSet<QWidget *> reached;
    for (int i = 0; i < 12 && (i == 0 || QApplication::focusWidget() != h->table()); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget();
    }
    QCOMPARE(QApplication::focusWidget(), h->table());
    for (QWidget *w : QList<QWidget *>{h->periodBox(), h->deleteButton(), h->exportButton()})
        QVERIFY2(reached.contains(w), w->metaObject()->className());
    for (const auto modifiers :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        h->table()->setFocus();
        QTest::keyClick(h->table(), modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, modifiers);
        QVERIFY(QApplication::focusWidget() != h->table());
    }

    // Enter on a row edits its note, wherever in the row the cursor stands; Escape leaves the edit.
    h->table()->setFocus();
    h->table()->setCurrentIndex(h->model()->index(0, HistoryModel::Money));
    QTest::keyClick(h->table(), Qt::Key_Return);
    QTRY_COMPARE(h->table()->currentIndex().column(), int(HistoryModel::Note));
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor != h->table());
    QTest::keyClicks(editor, QStringLiteral("Angebot"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(h->model()->run(0).note, QStringLiteral("Angebot")); // committed as the editor closes
    QTest::keyClick(h->table(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(h->isVisible());

    // Escape anywhere else closes the window.
    h->deleteButton()->setFocus();
    QTest::keyClick(h->deleteButton(), Qt::Key_Escape);
    QVERIFY(!h->isVisible());
}

void HistoryWindowTest::theWindowShouldFitASmallScreen()
{
    Recorded r;
    HistoryWindow *h = r.open();
    const QRect screen = h->screen()->availableGeometry();
    QVERIFY2(screen.width() <= 800, "the offscreen screen is a small one");
    QVERIFY(h->width() <= screen.width() && h->height() <= screen.height());
    for (QWidget *w :
         QList<QWidget *>{h->periodBox(), h->deleteButton(), h->exportButton(), h->table(), h->sums()}) {
        const QRect at(w->mapTo(h, QPoint(0, 0)), w->size());
        QVERIFY2(h->rect().contains(at), qPrintable(w->objectName()));
    }
}

void HistoryWindowTest::theExportShouldWriteThePeriodsRows()
{
    Recorded r;
    r.stretch(2);
    r.stretch(3);
    HistoryWindow *h = r.open();
    const QString file = r.w.dir.filePath(QStringLiteral("verlauf.csv"));
    h->askExportFile = [&](QChar *) { return file; };
    h->exportButton()->click();
    const QByteArray csv = readFile(file);
    QCOMPARE(csv, HistoryCsv::write(r.w.form->history().runs(), QLocale()));
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"
                           "Datum;Beginn;"));
    QCOMPARE(csv.count("\r\n"), 3);
    // Another separator chosen in the dialog: the file has it, and points in its numbers.
    QChar offered;
    h->askExportFile = [&](QChar *separator) {
        offered = std::exchange(*separator, QLatin1Char(','));
        return file;
    };
    h->exportButton()->click();
    QCOMPARE(offered, QChar(u';')); // the locale's rule
    QVERIFY(readFile(file).startsWith("\xEF\xBB\xBF"
                                      "Datum,Beginn,"));
    QVERIFY(readFile(file).contains(",0.04,") || readFile(file).contains(",0.06,"));
}

void HistoryWindowTest::aHistoryThatCannotBeWrittenShouldBeToldOnce()
{
    Recorded r;
    // Where the history belongs stands a folder: it cannot be opened, let alone written.
    const QString path = r.w.form->history().path();
    QVERIFY(QDir().mkdir(path));
    r.stretch(2);
    // Told once the action that ended the stretch is through.
    auto shown = [] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox *>(w) && w->isVisible())
                return true;
        }
        return false;
    };
    QTRY_VERIFY(shown());
    const QStringList told = takeMessages();
    QCOMPARE(told.size(), 1);
    QVERIFY(told.first().startsWith(QStringLiteral("In den Verlauf ")));
    r.stretch(3);
    QCoreApplication::processEvents();
    QVERIFY(takeMessages().isEmpty());
    QCOMPARE(r.w.form->Meter.waitingRows().size(), 2);
    // The meter went on all along; once the way is free the waiting rows come with the next.
    QVERIFY(QDir().rmdir(path));
    r.stretch(4);
    QCoreApplication::processEvents();
    QVERIFY(takeMessages().isEmpty());
    QCOMPARE(r.w.form->history().runs().size(), 3);
}

void HistoryWindowTest::openingShouldNeverChangeTheHistory_data()
{
    QTest::addColumn<QByteArray>("garbage"); // the file's content, or a database made below
    QTest::addColumn<int>("version");        // of that database
    QTest::addColumn<QString>("shown");      // the sums' line begins so
    QTest::newRow("no database") << QByteArray("[Default]\nnot a database\n") << 0
                                 << QStringLiteral("Der Verlauf ");
    QTest::newRow("a newer program's") << QByteArray() << 99 << QStringLiteral("Der Verlauf ");
    QTest::newRow("the first program's, with a row") << QByteArray() << 1 << QStringLiteral("1 Einträge");
}

void HistoryWindowTest::openingShouldNeverChangeTheHistory()
{
    QFETCH(QByteArray, garbage);
    QFETCH(int, version);
    QFETCH(QString, shown);
    Recorded r;
    const QString path = r.w.form->history().path();
    if (version == 0)
        writeFile(path, garbage);
    else {
        QVERIFY(HistoryStore::createVersion1(path));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("made"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(
                q.exec(QStringLiteral("INSERT INTO runs(start_utc, end_utc, seconds, time_limit, count_down, "
                                      "rate, money, excess) VALUES(%1, %1, 60, 0, 1, 250000, 4167, 0)")
                           .arg(r.now.toMSecsSinceEpoch())));
            QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)));
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("made"));
    }
    const QByteArray before = readFile(path);

    HistoryWindow *h = r.open();
    QVERIFY(h);
    QVERIFY2(h->sums()->text().startsWith(shown), qPrintable(h->sums()->text()));
    const bool readable = version == 1;
    QCOMPARE(h->model()->rowCount(), readable ? 1 : 0);
    // What cannot be read is no export of nothing, and nothing to delete from.
    QCOMPARE(h->exportButton()->isEnabled(), readable);
    QCOMPARE(h->deleteButton()->isEnabled(), readable);
    QVERIFY(readable || !h->exportTo(r.w.dir.filePath(QStringLiteral("verlauf.csv"))));
    h->setPeriod(HistoryWindow::Today);
    h->setPeriod(HistoryWindow::All);
    QVERIFY2(h->sums()->text().startsWith(shown), qPrintable(h->sums()->text()));
    // Neither migrated nor moved aside, nor anything written beside it.
    QCOMPARE(readFile(path), before);
    QCOMPARE(QDir(r.w.dir.path()).entryList({QStringLiteral("tarvo-history*")}, QDir::Files),
             QStringList{QStringLiteral("tarvo-history.sqlite")});
    QVERIFY(takeMessages().isEmpty());
}

// Many pages of rows: the table reads only the pages it shows, in the order the database sorts;
// the sums and the bars are the rows' own; a note and a deletion far down the table are kept.
void HistoryWindowTest::aLargeHistoryShouldBeReadAPageAtATime()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarvo-history.sqlite"));
    HistoryStore store(path);
    const int count = HistoryModel::PageRows * 8 + 17;
    const QDateTime first = QDateTime(QDate(2026, 11, 2), QTime(8, 0)).toUTC();
    const QStringList notes = {QStringLiteral("Zebra"), QStringLiteral("Äpfel"), QStringLiteral("apfel"),
                               QStringLiteral("Bahn"), QString()};
    QVector<RunRecord> rows;
    std::int64_t money = 0, excessMoney = 0, seconds = 0;
    for (int i = 0; i < count; ++i) {
        RunRecord r;
        r.uid = QString::number(i);
        r.start = first.addSecs(qint64(i) * 3600);
        r.seconds = 60 + (i * 37) % 500;
        r.end = r.start.addSecs(r.seconds);
        r.money = (i * 7919) % 100000;
        r.excess = i % 13 == 0;
        r.note = notes[i % notes.size()];
        (r.excess ? excessMoney : money) += r.money;
        if (!r.excess)
            seconds += r.seconds;
        rows << r;
    }
    QVERIFY(store.insert(rows));
    HistoryWindow h(store);
    h.setPeriod(HistoryWindow::All);
    h.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h));
    HistoryModel *m = h.model();
    QCOMPARE(m->rowCount(), count);
    QVERIFY2(m->pagesRead() <= 2, qPrintable(QString::number(m->pagesRead())));
    QVERIFY(h.sums()->text().startsWith(QStringLiteral("%1 Einträge · Zeit %2 · Betrag %3")
                                            .arg(QLocale().toString(count), HistoryCsv::durationText(seconds),
                                                 MeterTexts::moneyText(money, QLocale()))));
    QVERIFY(h.sums()->text().endsWith(MeterTexts::moneyText(excessMoney, QLocale())));
    // The bars: a day each (the rows span some ninety days, so weeks), their money the rows' own.
    double barSum = 0;
    for (double v : h.barValues())
        barSum += v;
    QCOMPARE(qRound64(barSum * 10000), money + excessMoney);

    // The newest first; the last row is the oldest, read without the pages between.
    QCOMPARE(m->run(0).uid, QString::number(count - 1));
    h.table()->scrollToBottom();
    QCOMPARE(m->run(count - 1).uid, QStringLiteral("0"));
    QVERIFY2(m->pagesRead() <= 5, qPrintable(QString::number(m->pagesRead())));

    // By the money, and by the note as the language sorts (Äpfel beside apfel, not after Zebra).
    h.table()->sortByColumn(HistoryModel::Money, Qt::DescendingOrder);
    std::vector<std::int64_t> byMoney;
    for (const RunRecord &r : rows)
        byMoney.push_back(r.money);
    std::sort(byMoney.rbegin(), byMoney.rend());
    QCOMPARE(m->run(0).money, byMoney.front());
    QCOMPARE(m->run(count / 2).money, byMoney[std::size_t(count / 2)]);
    QCOMPARE(m->run(count - 1).money, byMoney.back());
    h.table()->sortByColumn(HistoryModel::Note, Qt::AscendingOrder);
    QStringList seen;
    for (int i = 0; i < count; i += HistoryModel::PageRows / 2)
        if (seen.isEmpty() || seen.back() != m->run(i).note)
            seen << m->run(i).note;
    QCOMPARE(seen, (QStringList{QString(), QStringLiteral("apfel"), QStringLiteral("Äpfel"), QStringLiteral("Bahn"),
                                QStringLiteral("Zebra")}));

    // A note far down, in the time's order again: stored, and shown after the period is read anew.
    h.table()->sortByColumn(HistoryModel::Start, Qt::DescendingOrder);
    const int far = count - 5;
    const QString uid = m->run(far).uid;
    QVERIFY(m->setData(m->index(far, HistoryModel::Note), QStringLiteral("weit unten"), Qt::EditRole));
    h.refresh();
    QCOMPARE(m->run(far).uid, uid);
    QCOMPARE(m->run(far).note, QStringLiteral("weit unten"));
    // Deleted, the row goes and the ones after it move up.
    h.confirmDelete = [](int) { return true; };
    h.table()->selectionModel()->select(m->index(far, 0), QItemSelectionModel::ClearAndSelect |
                                                               QItemSelectionModel::Rows);
    const QString next = m->run(far + 1).uid;
    h.deleteSelected();
    QCOMPARE(m->rowCount(), count - 1);
    QCOMPARE(m->run(far).uid, next);
    QCOMPARE(store.runs().size(), count - 1);
}

namespace {
// What the sqlite3 shell, a program of its own, reads of the history: it opens and closes the file,
// and would take the -wal and -shm with it if no one held them.
QByteArray shellAsks(const QString &path, const QString &sql)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {path, sql});
    if (!shell.waitForFinished(30000) || shell.exitStatus() != QProcess::NormalExit || shell.exitCode() != 0)
        return QByteArray("sqlite3 failed: ") + shell.readAllStandardError();
    return shell.readAllStandardOutput().trimmed();
}
} // namespace

// The meter holds its history open; a window reaches the same file by another name (its folder
// through a link). Its export reads the file through SQLite alone, so the program keeps its locks:
// a shell that opens and closes the file afterwards leaves the -wal, and sees the rows that follow.
void HistoryWindowTest::theExportShouldLeaveTheHistoryHeld()
{
    Recorded r;
    r.stretch(2);
    const QString path = r.w.form->history().path();
    const QString wal = path + QStringLiteral("-wal");
    QVERIFY(QFileInfo::exists(wal));
    const QString link = r.w.dir.filePath(QStringLiteral("verknuepft"));
    QVERIFY(QFile::link(r.w.dir.path(), link));
    HistoryStore sameFile(QDir(link).filePath(QFileInfo(path).fileName()));
    HistoryWindow h(sameFile);
    h.setPeriod(HistoryWindow::All);
    h.askExportFile = [&](QChar *) { return r.w.dir.filePath(QStringLiteral("verlauf.csv")); };
    h.exportButton()->click();
    QCOMPARE(readFile(r.w.dir.filePath(QStringLiteral("verlauf.csv"))).count("\r\n"), 2);
    const QString count = QStringLiteral("SELECT count(*) FROM runs");
    QCOMPARE(shellAsks(path, count), QByteArray("1"));
    QVERIFY(QFileInfo::exists(wal));
    r.stretch(3);
    r.stretch(4);
    QCOMPARE(shellAsks(path, count), QByteArray("3"));
    QVERIFY(QFileInfo::exists(wal));
}

// The export's dialog, shown over the history's own folder as a user may go there, lists the -wal
// and -shm: it must not look inside them.
void HistoryWindowTest::theFileDialogShouldLeaveTheHistoryHeld()
{
    Recorded r;
    r.stretch(2);
    const QString path = r.w.form->history().path();
    const QString wal = path + QStringLiteral("-wal");
    QVERIFY(QFileInfo::exists(wal));
    HistoryStore store(path);
    HistoryWindow h(store);
    bool listed = false;
    QTimer::singleShot(0, &h, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Every file shown, as a user typing "*" sees them; the kind of the -wal is what the
        // dialog finds last about it.
        dialog->setNameFilter(QStringLiteral("*"));
        dialog->setDirectory(QFileInfo(path).absolutePath());
        auto *model = dialog->findChild<QFileSystemModel *>();
        if (!model)
            return;
        listed = QTest::qWaitFor([&] {
            for (const QString &name : {path, wal, path + QStringLiteral("-shm")}) {
                const QModelIndex file = model->index(name);
                if (!file.isValid() || model->data(file.siblingAtColumn(2), Qt::DisplayRole).toString().isEmpty())
                    return false;
            }
            return true;
        });
        dialog->reject();
    });
    h.exportButton()->click();
    QVERIFY(listed);
    const QString count = QStringLiteral("SELECT count(*) FROM runs");
    QCOMPARE(shellAsks(path, count), QByteArray("1"));
    QVERIFY2(QFileInfo::exists(wal), "the shell took the -wal: the program's locks were gone");
    r.stretch(3);
    QCOMPARE(shellAsks(path, count), QByteArray("2"));
}

void HistoryWindowTest::theExportShouldWriteOnlyWhereItMay_data()
{
    QTest::addColumn<QString>("target"); // in the window's folder; "->" a link to the history
    QTest::addColumn<QString>("told");   // the reason, or nothing: written
    QTest::newRow("the history") << QStringLiteral("tarvo-history.sqlite")
                                 << QStringLiteral("ist eine Datei von Tarvo selbst");
    QTest::newRow("its -wal") << QStringLiteral("tarvo-history.sqlite-wal")
                              << QStringLiteral("ist eine Datei von Tarvo selbst");
    QTest::newRow("the settings file") << QStringLiteral("tarvo.ini")
                                       << QStringLiteral("ist eine Datei von Tarvo selbst");
    QTest::newRow("a link to the history") << QStringLiteral("->verlauf.csv")
                                           << QStringLiteral("ist eine symbolische Verknüpfung");
    QTest::newRow("a new name") << QStringLiteral("verlauf.csv") << QString();
}

// The window's export keeps the command line's rules: never a file of the program's own, never
// through a link; the reason is told.
void HistoryWindowTest::theExportShouldWriteOnlyWhereItMay()
{
    QFETCH(QString, target);
    QFETCH(QString, told);
    Recorded r;
    r.stretch(2);
    const QString history = r.w.form->history().path();
    HistoryWindow *h = r.open();
    QString file = r.w.dir.filePath(target);
    if (target.startsWith(QStringLiteral("->"))) {
        file = r.w.dir.filePath(target.mid(2));
        QVERIFY(QFile::link(history, file));
    }
    // The history as it stands, by stat alone: the test holds it open in SQLite too.
    auto state = [](const QString &path) {
        struct stat st = {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return std::tuple(st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    };
    const auto historyBefore = state(history), walBefore = state(history + QStringLiteral("-wal"));
    const QByteArray settingsBefore = readFile(r.w.path);
    QCOMPARE(h->exportTo(file), told.isEmpty());
    QVERIFY2(h->exportProblem().contains(told), qPrintable(h->exportProblem()));
    if (!told.isEmpty())
        QVERIFY(h->exportProblem().startsWith(file));
    QVERIFY(state(history) == historyBefore);
    QVERIFY(state(history + QStringLiteral("-wal")) == walBefore);
    QCOMPARE(readFile(r.w.path), settingsBefore);
    r.stretch(3);
    QCOMPARE(r.w.form->history().runs().size(), 2);
}

void HistoryWindowTest::damageBeyondTheFirstPageShouldBeFoundOnceItIsShown_data()
{
    QTest::addColumn<bool>("damaged");
    QTest::newRow("a page of last year's rows overwritten") << true;
    QTest::newRow("whole") << false;
}

// The window shows this month's rows and sums without reading the file whole; the whole check
// that follows finds a page of old rows destroyed and says so, as an open that found it would.
void HistoryWindowTest::damageBeyondTheFirstPageShouldBeFoundOnceItIsShown()
{
    QFETCH(bool, damaged);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarvo-history.sqlite"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    {
        HistoryStore writer(path);
        QVector<RunRecord> rows;
        for (int i = 0; i < 6000; ++i) {
            RunRecord r;
            r.start = now.addDays(-400).addSecs(qint64(i) * 3600);
            r.seconds = 600;
            r.end = r.start.addSecs(r.seconds);
            r.money = 4167;
            r.note = QStringLiteral("Besprechung %1 mit einer Notiz, die eine Seite füllen hilft").arg(i);
            rows << r;
        }
        for (int i = 0; i < 3; ++i) {
            RunRecord r;
            r.start = now.addSecs(-60 * (i + 1));
            r.seconds = 30;
            r.end = r.start.addSecs(r.seconds);
            r.money = 2083;
            rows << r;
        }
        QVERIFY(writer.insert(rows));
    } // closed: every page in the file itself, none in a -wal
    QVERIFY(!QFileInfo::exists(path + QStringLiteral("-wal")));
    if (damaged) {
        // A leaf of the rows' table a third into the file: old rows, which this month never reads.
        QByteArray file = readFile(path);
        const int pageSize = 4096;
        QCOMPARE(qFromBigEndian<quint16>(file.constData() + 16), quint16(pageSize));
        qsizetype page = file.size() / pageSize / 3;
        while (page * pageSize < file.size() && file.at(page * pageSize) != '\x0d')
            ++page;
        QVERIFY(page * pageSize < file.size());
        file.replace(page * pageSize, pageSize, QByteArray(pageSize, '\xff'));
        writeFile(path, file);
    }
    const QByteArray before = readFile(path);

    HistoryStore store(path);
    HistoryWindow h(store);
    QSignalSpy checked(&h, &HistoryWindow::wholeChecked);
    // Its first page and its sums, before anything has read the file whole.
    QCOMPARE(h.model()->rowCount(), 3);
    QVERIFY2(h.sums()->text().startsWith(QStringLiteral("3 Einträge")), qPrintable(h.sums()->text()));
    QVERIFY(h.exportButton()->isEnabled());
    h.show();
    QVERIFY(checked.wait(20000) || checked.size() == 1);
    QCOMPARE(checked.size(), 1);
    QCOMPARE(checked.first().first().toBool(), !damaged);
    if (damaged) {
        QVERIFY2(h.sums()->text().startsWith(QStringLiteral("Der Verlauf ")), qPrintable(h.sums()->text()));
        QCOMPARE(h.model()->rowCount(), 0);
        QVERIFY(!h.exportButton()->isEnabled());
        QVERIFY(!h.deleteButton()->isEnabled());
    } else {
        QCOMPARE(h.model()->rowCount(), 3);
        QVERIFY(h.exportButton()->isEnabled());
    }
    // Read, never changed.
    QCOMPARE(readFile(path), before);
}

QTEST_MAIN(HistoryWindowTest)
#include "tst_history_window.moc"
