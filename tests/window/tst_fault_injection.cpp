// SPDX-License-Identifier: GPL-3.0-or-later
// The program's writes fail one system call at a time, the way a failing disk would: a use of the
// window as a person goes through it (every input, both modes, start, wait, a new run, an overrun,
// quit) runs once per system call of its writes with that call failing, first the settings file's,
// then the history's. After each run the step that failed left the files whole, as the use had
// them, the user was told at most once, the use went on, and at its end the window agrees with its
// meter and the meter with the files: no row of the history lost, none twice.
#include "SqliteFaults.h"
#include "WindowFixture.h"
#include "WindowParts.h"
#include "history/HistoryStore.h"
#include "resources/Texts.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QMessageBox>

#include <cstring>

using namespace WindowFixture;
using Currency::Raw;

namespace {

// A value typed into an input and left, as the focus moving on does.
void type(TNxNumberEdit *edit, const QString &text)
{
    edit->setText(text);
    edit->setModified(true);
    edit->takeEntry();
}

// The use, step by step; after each step `step` is called.
void use(TForm1 &f, const std::function<void()> &step)
{
    const QList<std::function<void()>> steps = {
        [&] { parts(f).Konfiguration1->trigger(); },
        [&] { type(parts(f).edStunde, QStringLiteral("50")); },
        [&] { type(parts(f).edBudget, QStringLiteral("80")); },
        [&] { type(parts(f).edTeilnehmer, QStringLiteral("4")); },
        [&] { type(parts(f).edVorwarnung, QStringLiteral("3")); },
        [&] { parts(f).Vordergrund1->trigger(); },
        [&] { parts(f).cbCountDown->click(); },
        [&] { parts(f).cbCountDown->click(); },
        [&] { parts(f).cbClickstart->click(); },
        [&] { parts(f).ckTimeReset->click(); },
        [&] { parts(f).ckTimer->click(); },
        [&] { type(parts(f).edStunden, QStringLiteral("1")); },
        [&] { type(parts(f).edMinuten, QStringLiteral("30")); },
        [&] { parts(f).ckTimer->click(); },
        [&] { parts(f).Start1->trigger(); },
        [&] { f.guarded([&] { f.timerTimer(nullptr); }); },
        [&] { parts(f).Stop1->trigger(); },
        [&] { parts(f).Neustart1->trigger(); },
        [&] { type(parts(f).edBudget, QStringLiteral("0,01")); },
        [&] { parts(f).Neustart1->trigger(); },
        [&] { parts(f).Start1->trigger(); },
        [&] { f.guarded([&] { f.timerTimer(nullptr); }); }, // the overrun, saved
        [&] { f.guarded([&] { f.timerTimer(nullptr); }); },
        [&] { parts(f).Stop1->trigger(); },
        [&] { parts(f).Beenden1->trigger(); },
    };
    for (const auto &s : steps) {
        s();
        step();
    }
}

// The settings as the file holds them, and as the meter and the window show them.
QString fromFile(const Window &w)
{
    TIniFile ini(w.path);
    QStringList keys;
    for (const Keys::Key &key :
         {Keys::HourlyRate, Keys::Budget, Keys::Hour, Keys::Min, Keys::Timestop, Keys::CountDown,
          Keys::TimeReset, Keys::Clickstart, Keys::Attendees, Keys::Warning, Keys::OnTop})
        keys << key.Name() + QLatin1Char('=') + QString::number(Ini::readNumber(ini, key));
    return keys.join(QLatin1Char(' '));
}

QString fromMeter(const TForm1 &f)
{
    const MeterState &s = f.Meter.state();
    const MeterChoices &c = f.Meter.choices();
    return QStringLiteral(
               "HourlyRate=%1 Budget=%2 Hour=%3 Min=%4 Timestop=%5 CountDown=%6 TimeReset=%7 Clickstart=%8 "
               "Attendees=%9 Warning=%10 OnTop=%11")
        .arg(QString::number(Currency::toUnits(s.hourlyRate)), QString::number(c.budget),
             QString::number(s.alarmHours), QString::number(s.alarmMinutes), QString::number(c.timeLimit),
             QString::number(c.countDown), QString::number(c.timeReset),
             QString::number(f.preferences().clickstart()))
        .arg(s.attendees)
        .arg(c.warningMinutes)
        .arg(int(f.preferences().onTop()));
}

QString fromWindow(const TForm1 &f)
{
    return QStringLiteral(
               "HourlyRate=%1 Budget=%2 Hour=%3 Min=%4 Timestop=%5 CountDown=%6 TimeReset=%7 Clickstart=%8 "
               "Attendees=%9 Warning=%10 OnTop=%11")
        .arg(QString::number(parts(f).edStunde->Value()), QString::number(parts(f).edBudget->Value()),
             QString::number(parts(f).edStunden->Value()), QString::number(parts(f).edMinuten->Value()),
             QString::number(parts(f).ckTimer->isChecked()),
             QString::number(parts(f).cbCountDown->isChecked()),
             QString::number(parts(f).ckTimeReset->isChecked()),
             QString::number(parts(f).cbClickstart->isChecked()))
        .arg(parts(f).edTeilnehmer->Value())
        .arg(parts(f).edVorwarnung->Value())
        .arg(int(parts(f).Vordergrund1->isChecked()));
}

const QByteArray stored = "[Default]\nHourlyRate=25\nBudget=40\nRemain=30\nMin=15\n";

// Counted on clocks the test holds: each tick a second, each row's times the same in every run.
void holdTheClocks(TForm1 &f)
{
    auto now = std::make_shared<QDateTime>(QDateTime(QDate(2026, 12, 14), QTime(9, 0), Qt::UTC));
    f.Meter.setTimeSource([now] { return *now = now->addMSecs(250); });
    f.Meter.setMonotonicSource([] { return std::int64_t(0); });
}

// The history's rows as a fresh look at the file has them, without what the history gives.
QVector<RunRecord> historyRows(const QString &settings)
{
    QVector<RunRecord> rows = HistoryStore(HistoryStore::besideSettings(settings)).runs();
    for (RunRecord &r : rows) {
        r.id = 0;
        r.uid.clear();
    }
    return rows;
}

// Rows of an earlier day in the history, written before the use begins: the use opens a file
// that is there, as every start but the first does.
void earlierRows(const Window &w)
{
    RunRecord r;
    r.start = QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC);
    r.end = r.start.addSecs(60);
    r.seconds = 60;
    r.hourlyRate = 250000;
    r.money = 4167;
    QVector<RunRecord> rows;
    for (int i = 0; i < 3; ++i) {
        rows << r;
        rows.back().uid = QStringLiteral("earlier-%1").arg(i);
    }
    QVERIFY(HistoryStore(HistoryStore::besideSettings(w.path)).insert(rows));
}

QString integrity(const QString &path)
{
    QString result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("integrity"));
        db.setDatabaseName(path);
        QSqlQuery q(db);
        if (db.open() && q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next())
            result = q.value(0).toString();
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("integrity"));
    return result;
}

// The disk full for the settings file, and for the history too unless it still has room.
void fillTheDisk(bool history)
{
    TIniFile::setIoFaultHook([](const char *call) { return std::strcmp(call, "write") == 0; });
    if (history)
        SqliteFaults::hook() = [](const char *call) { return std::strcmp(call, "write") == 0; };
}

void makeRoom()
{
    TIniFile::setIoFaultHook(nullptr);
    SqliteFaults::hook() = nullptr;
}

// Room again at the end of a test, however it ends.
struct RoomAtEnd
{
    ~RoomAtEnd() { makeRoom(); }
};

// Seconds and money of the rows the use counted (not the earlier day's).
std::pair<std::int64_t, Raw> countedRows(const QString &settings)
{
    std::int64_t seconds = 0;
    Raw money = 0;
    for (const RunRecord &r : historyRows(settings)) {
        if (r.start.date() == QDate(2026, 12, 14))
            seconds += r.seconds, money += r.money;
    }
    return {seconds, money};
}

// The messages shown since the last look, those told after the first one's box is closed too.
QStringList messagesNow()
{
    QStringList messages;
    for (int round = 0; round < 10; ++round) {
        QCoreApplication::processEvents();
        const QStringList now = takeMessages();
        if (now.isEmpty() && round > 0)
            break;
        messages << now;
    }
    return messages;
}

// The messages of a step that opens a box and waits for it (the end), read as each box is shown
// and closed then.
class BoxReader : public QObject
{
  public:
    QStringList messages;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (auto *box = qobject_cast<QMessageBox *>(watched); box && event->type() == QEvent::Show) {
            messages << box->text();
            QMetaObject::invokeMethod(box, &QWidget::close, Qt::QueuedConnection);
        }
        return false;
    }
};

QStringList messagesOf(const std::function<void()> &step)
{
    BoxReader reader;
    qApp->installEventFilter(&reader);
    step();
    qApp->removeEventFilter(&reader);
    return reader.messages << messagesNow();
}

} // namespace

class FaultInjectionTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void everyFailingCallShouldLeaveAStateOfTheUse();
    void everyFailingCallOfTheHistoryShouldLoseNoRow_data();
    void everyFailingCallOfTheHistoryShouldLoseNoRow();
    void aFullDiskShouldLoseNoCountedSecond_data();
    void aFullDiskShouldLoseNoCountedSecond();
    void theEndOnAFullDiskShouldKeepWhatTheHistoryCanTake();
};

void FaultInjectionTest::everyFailingCallShouldLeaveAStateOfTheUse()
{
    // The use once as it should go: the states the file passes through and the calls it takes.
    QSet<QByteArray> states;
    int calls = 0;
    {
        Window w(stored, true);
        states << withoutRowNames(w.file());
        TIniFile::setIoFaultHook([&](const char *) { return ++calls, false; });
        use(*w.form, [&] { states << withoutRowNames(w.file()); });
        TIniFile::setIoFaultHook(nullptr);
        const QStringList unexpected = takeMessages();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(QLatin1Char('|'))));
        QCOMPARE(fromMeter(*w.form), fromFile(w));
    }
    QVERIFY(calls > 40);

    int continued = 0;
    for (int failing = 1; failing <= calls; ++failing) {
        Window w(stored, true);
        int seen = 0;
        TIniFile::setIoFaultHook([&](const char *) { return ++seen == failing; });
        QStringList messages;
        QByteArray before = w.file();
        bool untouched = false; // the step that failed left the file as it was, a state of the use
        use(*w.form, [&] {
            const QStringList now = takeMessages();
            if (!now.isEmpty())
                untouched = w.file() == before && states.contains(withoutRowNames(before));
            messages << now;
            before = w.file();
        });
        TIniFile::setIoFaultHook(nullptr);
        const QString at = QStringLiteral("call %1 failing").arg(failing);
        QVERIFY2(messages.size() == 1,
                 qPrintable(at + QStringLiteral(": ") + messages.join(QLatin1Char('|'))));
        QVERIFY2(untouched, qPrintable(at + QStringLiteral(": the failed step changed the file")));
        QCOMPARE(fromWindow(*w.form), fromMeter(*w.form));
        QCOMPARE(fromMeter(*w.form), fromFile(w));
        // No temporary file of the settings left (the run history beside it is a file of its own).
        QStringList left = QDir(w.dir.path()).entryList(QDir::Files | QDir::Hidden);
        left.removeIf(
            [](const QString &name) { return name.startsWith(QStringLiteral("tarvo-history.sqlite")); });
        QCOMPARE(left, QStringList{QStringLiteral("tarvo.ini")});
        continued += w.file() != stored;
    }
    qInfo("%d runs, each with one failing system call of %d; %d went on to write later steps", calls, calls,
          continued);
}

void FaultInjectionTest::everyFailingCallOfTheHistoryShouldLoseNoRow_data()
{
    QTest::addColumn<bool>("earlier");
    QTest::newRow("the first use: the history made") << false;
    QTest::newRow("a later use: the history there") << true;
}

void FaultInjectionTest::everyFailingCallOfTheHistoryShouldLoseNoRow()
{
    QFETCH(bool, earlier);
    SqliteFaults::install();
    // The use once as it should go: the history's calls, and the rows it ends with.
    QMap<QString, int> kinds;
    QVector<RunRecord> rows;
    int calls = 0;
    {
        Window w(stored, true);
        holdTheClocks(*w.form);
        if (earlier)
            earlierRows(w);
        SqliteFaults::hook() = [&](const char *call) {
            return ++kinds[QString::fromLatin1(call)], ++calls, false;
        };
        use(*w.form, [] { QCoreApplication::processEvents(); });
        QCoreApplication::processEvents();
        const QStringList unexpected = takeMessages();
        w.form.reset(); // the program's end closes the history
        SqliteFaults::hook() = nullptr;
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(QLatin1Char('|'))));
        rows = historyRows(w.path);
    }
    QVERIFY(rows.size() >= 3 + (earlier ? 3 : 0));
    QVERIFY(kinds.value(QStringLiteral("open")) > 0 && kinds.value(QStringLiteral("write")) > 0 &&
            kinds.value(QStringLiteral("fsync")) > 0);

    int told = 0, waited = 0;
    for (int failing = 1; failing <= calls; ++failing) {
        const QString at = QStringLiteral("history call %1 failing").arg(failing);
        Window w(stored, true);
        holdTheClocks(*w.form);
        if (earlier)
            earlierRows(w);
        int seen = 0;
        SqliteFaults::hook() = [&](const char *) { return ++seen == failing; };
        QStringList messages;
        use(*w.form, [&] {
            QCoreApplication::processEvents();
            messages << takeMessages();
        });
        QCoreApplication::processEvents();
        messages << takeMessages();
        const bool waiting = !w.form->Meter.waitingRows().isEmpty();
        QCOMPARE(fromMeter(*w.form), fromFile(w));
        w.form.reset(); // the program's end closes the history
        SqliteFaults::hook() = nullptr;
        // Told at most once; told whenever rows were left waiting for the next start.
        QVERIFY2(messages.size() <= 1,
                 qPrintable(at + QStringLiteral(": ") + messages.join(QLatin1Char('|'))));
        QVERIFY2(!waiting || messages.size() == 1, qPrintable(at + QStringLiteral(": rows wait untold")));
        told += int(messages.size());
        waited += waiting;
        // A failing call is no damage: the file whole and where it was, nothing moved aside.
        const QString history = HistoryStore::besideSettings(w.path);
        QCOMPARE(integrity(history), QStringLiteral("ok"));
        const QStringList aside =
            QDir(w.dir.path()).entryList({QStringLiteral("*beschaedigt*"), QStringLiteral("*fremd*")});
        QVERIFY2(aside.isEmpty(), qPrintable(at + QStringLiteral(": ") + aside.join(QLatin1Char(' '))));
        // The next start hands on what waited: every row of the use once.
        TForm1 again(w.path);
        QVERIFY2(
            historyRows(w.path) == rows,
            qPrintable(
                at +
                QStringLiteral(": %1 rows, %2 expected").arg(historyRows(w.path).size()).arg(rows.size())));
        QVERIFY(again.Meter.waitingRows().isEmpty());
        if (QTest::currentTestFailed())
            return;
    }
    QStringList counts;
    for (auto k = kinds.cbegin(); k != kinds.cend(); ++k)
        counts << QStringLiteral("%1 %2").arg(k.value()).arg(k.key());
    qInfo("%d runs, each with one of the history's %d calls failing (%s); %d told the user, %d left rows "
          "for the next start; %lld rows each time, none lost",
          calls, calls, qPrintable(counts.join(QStringLiteral(", "))), told, waited,
          static_cast<long long>(rows.size()));
}

void FaultInjectionTest::aFullDiskShouldLoseNoCountedSecond_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<std::function<void(TForm1 &)>>("operation");
    QTest::addColumn<int>("secondsInIt");
    QTest::addColumn<QString>("shownAtEnd");
    // A euro a second, counting up.
    const QByteArray file = "[Default]\nHourlyRate=3600\nBudget=1000\nRemain=0\nBAlarm=0\nCountDown=0\n";
    const auto tick = [](TForm1 &f) { f.guarded([&] { f.timerTimer(nullptr); }); };
    QTest::newRow("Warten") << file << std::function<void(TForm1 &)>([](TForm1 &f) { parts(f).Stop1->trigger(); })
                            << 0 << QStringLiteral("5,00 €");
    QTest::newRow("Neustart") << file
                              << std::function<void(TForm1 &)>([](TForm1 &f) { parts(f).Neustart1->trigger(); })
                              << 0 << QStringLiteral("5,00 €");
    QTest::newRow("a switch of mode")
        << file << std::function<void(TForm1 &)>([](TForm1 &f) { parts(f).ckTimer->click(); }) << 0
        << QStringLiteral("5,00 €");
    QTest::newRow("a rate changed while counting")
        << file << std::function<void(TForm1 &)>([](TForm1 &f) { type(parts(f).edStunde, QStringLiteral("7200")); })
        << 0 << QStringLiteral("5,00 €");
    QTest::newRow("the overrun's save")
        << QByteArray("[Default]\nHourlyRate=3600\nBudget=4\nRemain=0\nBAlarm=0\nCountDown=0\n")
        << std::function<void(TForm1 &)>(tick) << 1 << QStringLiteral("2,00 €");
    QTest::newRow("Beenden") << file
                             << std::function<void(TForm1 &)>([](TForm1 &f) { parts(f).Beenden1->trigger(); })
                             << 0 << QStringLiteral("5,00 €");
}

void FaultInjectionTest::aFullDiskShouldLoseNoCountedSecond()
{
    QFETCH(QByteArray, content);
    QFETCH(std::function<void(TForm1 &)>, operation);
    QFETCH(int, secondsInIt);
    QFETCH(QString, shownAtEnd);
    SqliteFaults::install();
    const RoomAtEnd room;
    Window w(content, true);
    holdTheClocks(*w.form);
    earlierRows(w);
    TForm1 &f = *w.form;
    const auto tick = [&] { f.guarded([&] { f.timerTimer(nullptr); }); };
    parts(f).Start1->trigger();
    for (int i = 0; i < 3; ++i)
        tick();
    QCOMPARE(w.money(), QStringLiteral("3,00 €"));
    QCOMPARE(f.Meter.state().alarmState, AlarmNone);
    const QByteArray before = w.file();
    const QString fromWindowBefore = fromWindow(f);

    fillTheDisk(true);
    operation(f);
    const QStringList messages = messagesNow();
    QVERIFY2(!messages.isEmpty(), "the failed write was not told");
    QVERIFY2(messages.first().contains(QStringLiteral("kann nicht geschrieben werden")) &&
                 messages.first().contains(Texts::keptCounting),
             qPrintable(messages.join(QLatin1Char('|'))));
    // The command did not happen: the meter counts on with its money, the file as it was.
    QVERIFY(f.Meter.running());
    QCOMPARE(w.file(), before);
    QCOMPARE(fromWindow(f), fromWindowBefore);
    QCOMPARE(fromMeter(f), fromFile(w));
    tick();
    tick();

    makeRoom();
    parts(f).Stop1->trigger();
    const QStringList later = messagesNow();
    QVERIFY2(later.isEmpty(), qPrintable(later.join(QLatin1Char('|'))));
    QVERIFY(!f.Meter.running());
    // Shown, stored and in the history: every second counted, at a euro each.
    const int counted = 5 + secondsInIt;
    QCOMPARE(w.money(), shownAtEnd);
    QCOMPARE(MeterTexts::moneyText(Ini::readMoney(TIniFile(w.path), Keys::Remain), QLocale()), shownAtEnd);
    QCOMPARE(countedRows(w.path), std::make_pair(std::int64_t(counted), Raw(counted) * Currency::Scale));
    QVERIFY(f.Meter.waitingRows().isEmpty());
}

void FaultInjectionTest::theEndOnAFullDiskShouldKeepWhatTheHistoryCanTake()
{
    SqliteFaults::install();
    const RoomAtEnd room;
    Window w("[Default]\nHourlyRate=3600\nBudget=1000\nRemain=0\nBAlarm=0\nCountDown=0\n", true);
    holdTheClocks(*w.form);
    earlierRows(w); // the history's journal has room from its earlier writes
    TForm1 &f = *w.form;
    parts(f).Start1->trigger();
    for (int i = 0; i < 3; ++i)
        f.guarded([&] { f.timerTimer(nullptr); });
    const QByteArray before = w.file();

    fillTheDisk(false);
    const QStringList messages = messagesOf([&] { f.close(); });
    makeRoom();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(QStringLiteral("kann nicht geschrieben werden")) &&
                 messages.first().contains(Texts::keptInHistory),
             qPrintable(messages.first()));
    QCOMPARE(w.file(), before);
    w.form.reset();
    // The three seconds are in the history; the next start finds them there once.
    QCOMPARE(countedRows(w.path), std::make_pair(std::int64_t(3), Raw(3) * Currency::Scale));
    TForm1 again(w.path);
    QCOMPARE(countedRows(w.path), std::make_pair(std::int64_t(3), Raw(3) * Currency::Scale));
}

QTEST_MAIN(FaultInjectionTest)
#include "tst_fault_injection.moc"
