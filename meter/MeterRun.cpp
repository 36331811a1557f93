// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/MeterRun.h"

#include "meter/MeterTexts.h"
#include "meter/StoredMoney.h"
#include "resources/Texts.h"

#include <QElapsedTimer>
#include <QUuid>

#include <algorithm>
#include <limits>
#include <tuple>

namespace {

std::optional<Currency::Raw> roundedTimeLimit(const MeterState &s, Currency::Raw rate)
{
    return Currency::roundRaw(Currency::timeLimitRaw(s.alarmHours, s.alarmMinutes, rate));
}

// A whole number in [least, most], as the attendee and warning boxes take them.
std::optional<std::int32_t> wholeNumber(double value, std::int32_t least, std::int32_t most)
{
    if (!(value >= least && value <= most) || value != static_cast<double>(static_cast<std::int32_t>(value)))
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

class MeterRun::Operation
{
  public:
    // What the error of a failed write adds, when the meter was counting: by default that it
    // counts on with all it had.
    enum class Failing
    {
        CountsOn,
        Quiet,
    };
    explicit Operation(MeterRun &meter, Failing failing = Failing::CountsOn)
        : m_meter(meter), m_before(meter.m_run), m_wasRunning(meter.running()), m_failing(failing)
    {
        if (m_meter.m_depth++ == 0)
            m_meter.m_store.beginWrites();
    }
    ~Operation()
    {
        const bool outermost = --m_meter.m_depth == 0;
        if (!m_done) {
            if (outermost)
                m_meter.m_store.dropWrites();
            m_meter.m_run = m_before;
            // A stretch that could not be stored is not over: the clock counts on from where it
            // was, with the seconds the monotonic clock kept meanwhile.
            if (outermost && m_wasRunning && !m_meter.m_clock.isActive())
                m_meter.m_clock.start();
        }
        if (outermost)
            m_meter.announce();
    }
    Operation(const Operation &) = delete;
    Operation &operator=(const Operation &) = delete;

    void commit()
    {
        if (m_meter.m_depth == 1) {
            // The rows go with the keys: the file then tells what was counted, and what of it the
            // history is still to take.
            m_meter.m_store.setPendingRows(m_meter.listedRows());
            try {
                m_meter.m_store.commitWrites();
            } catch (const SettingsWriteError &error) {
                if (m_wasRunning && m_failing == Failing::CountsOn)
                    throw error.withNote(Texts::keptCounting);
                throw;
            }
            m_done = true;
            m_meter.handOver();
            return;
        }
        m_done = true;
    }

  private:
    MeterRun &m_meter;
    const Run m_before;
    const bool m_wasRunning;
    const Failing m_failing;
    bool m_done = false;
};

MeterRun::MeterRun(const QString &settingsPath, const QLocale &locale, QObject *parent)
    : QObject(parent), m_store(settingsPath, locale)
{
    m_clock.setInterval(1000);
    m_clock.setTimerType(Qt::PreciseTimer);
    // The monotonic clock stops while the machine sleeps: that time is not charged.
    m_monotonic = [] {
        static QElapsedTimer since = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return since.elapsed();
    };
}

std::optional<Currency::Raw> MeterRun::chargedRate(Currency::Raw hourlyRate, std::int32_t attendees)
{
    Currency::Raw product = 0;
    if (__builtin_mul_overflow(hourlyRate, static_cast<Currency::Raw>(attendees), &product))
        return std::nullopt;
    return product;
}

std::optional<Currency::Raw> MeterRun::chargedRate(const QVector<MeterRole> &roles)
{
    Currency::Raw sum = 0;
    for (const MeterRole &role : roles) {
        const auto product = chargedRate(role.hourlyRate, role.people);
        if (!product || __builtin_add_overflow(sum, *product, &sum))
            return std::nullopt;
    }
    return sum;
}

Currency::Raw MeterRun::chargedRate() const
{
    // Every way in keeps the charge in range.
    const MeterState &s = m_run.state;
    const auto rate = s.roles.isEmpty() ? chargedRate(s.hourlyRate, s.attendees) : chargedRate(s.roles);
    return rate.value_or(s.hourlyRate);
}

std::int64_t MeterRun::people(const QVector<MeterRole> &roles)
{
    std::int64_t sum = 0;
    for (const MeterRole &role : roles)
        sum += role.people;
    return sum;
}

std::int32_t MeterRun::people() const
{
    // Roles are taken with at most MaxAttendees people in all.
    return chargedByRoles() ? static_cast<std::int32_t>(people(m_run.state.roles)) : m_run.state.attendees;
}

bool MeterRun::chargeFits(std::optional<Currency::Raw> rate) const
{
    if (!rate)
        return false;
    const auto limit =
        Currency::roundRaw(Currency::timeLimitRaw(m_run.state.alarmHours, m_run.state.alarmMinutes, *rate));
    return limit && Ini::storableMoney(Currency::toUnits(*limit));
}

bool MeterRun::rateFits(double units) const
{
    const auto raw = Currency::fromUnits(units);
    return raw && Ini::storableMoney(units) && chargedRate(*raw, m_run.state.attendees);
}

bool MeterRun::attendeesFit(double attendees) const
{
    const auto n = wholeNumber(attendees, 1, MaxAttendees);
    if (!n)
        return false;
    if (chargedByRoles()) {
        QVector<MeterRole> roles = m_run.state.roles;
        roles.front().people = *n;
        return rolesFit(roles);
    }
    return chargeFits(chargedRate(m_run.state.hourlyRate, *n));
}

bool MeterRun::rolesFit(const QVector<MeterRole> &roles) const
{
    if (roles.isEmpty())
        return true;
    if (roles.size() > MaxRoles)
        return false;
    for (const MeterRole &role : roles) {
        if (role.hourlyRate < 0 || !Ini::storableMoney(Currency::toUnits(role.hourlyRate)) || role.people < 0 ||
            role.people > MaxAttendees)
            return false;
    }
    const std::int64_t all = people(roles);
    return all >= 1 && all <= MaxAttendees && chargeFits(chargedRate(roles));
}

QString MeterRun::roleName(const QString &typed)
{
    QString name;
    for (const QChar c : typed)
        name += c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
                        c == QChar::ParagraphSeparator
                    ? QLatin1Char(' ')
                    : c;
    name = name.simplified();
    if (name.size() > MaxRoleName) {
        name.truncate(MaxRoleName);
        if (name.back().isHighSurrogate())
            name.chop(1); // not half a character
    }
    return name;
}

bool MeterRun::warningFits(double minutes)
{
    return wholeNumber(minutes, 0, MaxWarningMinutes).has_value();
}

Currency::Raw MeterRun::moneyLeft() const
{
    if (m_run.choices.countDown)
        return m_run.state.amount;
    Currency::Raw left = 0;
    if (__builtin_sub_overflow(m_run.state.limit, m_run.state.amount, &left))
        return m_run.state.amount < 0 ? std::numeric_limits<Currency::Raw>::max()
                                      : std::numeric_limits<Currency::Raw>::min();
    return left;
}

bool MeterRun::budgetWaits() const
{
    const Run &r = m_run;
    return !r.choices.timeLimit && r.choices.countDown && r.runBudget && *r.runBudget != r.state.limit;
}

bool MeterRun::inWarning() const
{
    if (m_run.choices.warningMinutes <= 0 || m_run.state.alarmState != AlarmNone)
        return false;
    const long double perSecond = secondCost(m_run.state.costPerSecond);
    if (!(perSecond > 0))
        return false; // a run that costs nothing never reaches its limit
    return static_cast<long double>(moneyLeft()) <= perSecond * 60.0L * m_run.choices.warningMinutes;
}

MeterLook MeterRun::look() const
{
    if (m_run.state.alarmState != AlarmNone)
        return MeterLook::Overrun;
    return inWarning() ? MeterLook::Warning : MeterLook::Normal;
}

Currency::Raw MeterRun::timeLimitValue() const
{
    return roundedTimeLimit(m_run.state, chargedRate()).value_or(m_run.state.limit);
}

double MeterRun::timeLimitUnits() const
{
    return Currency::timeLimitUnits(m_run.state.alarmHours, m_run.state.alarmMinutes, chargedRate());
}

bool MeterRun::timeLimitFits(double hours, double minutes) const
{
    const auto raw = Currency::roundRaw(Currency::timeLimitRaw(hours, minutes, chargedRate()));
    return raw && Ini::storableMoney(Currency::toUnits(*raw));
}

QString MeterRun::moneyText(const QLocale &locale) const
{
    return MeterTexts::moneyText(m_run.state.amount, m_run.state.currency, locale);
}

QString MeterRun::moneyText(Currency::Raw amount, const QLocale &locale) const
{
    return MeterTexts::moneyText(amount, m_run.state.currency, locale);
}

void MeterRun::currencyChosen(const QString &code)
{
    Operation op(*this);
    const QString chosen = CurrencyCodes::normalized(code);
    m_store.setCurrency(chosen);
    m_run.choices.currency = chosen;
    const bool fresh = !running() && m_run.state.alarmState == AlarmNone &&
                       m_run.state.amount == static_cast<Currency::Raw>(
                                                 m_run.choices.countDown ? m_run.state.limit : 0);
    if (fresh && m_run.state.currency != chosen) {
        m_run.state.currency = chosen;
        storeRun(m_run.choices.timeLimit);
    }
    op.commit();
}

QString MeterRun::remainingTimeText(const QLocale &locale) const
{
    return MeterTexts::remainingTimeText(m_run.state.amount, m_run.state.costPerSecond, locale);
}

void MeterRun::setRate(Currency::Raw hourlyRate)
{
    m_run.state.roles.clear();
    m_run.state.hourlyRate = hourlyRate;
    if (!chargedRate(hourlyRate, m_run.state.attendees))
        m_run.state.attendees = 1;
    m_run.state.costPerSecond = Currency::costPerSecond(chargedRate());
}

void MeterRun::announce()
{
    const Shown now{m_run.state,   m_run.choices, m_run.modeInForce, running(),
                    inWarning(),   budgetWaits(), currencyWaits()};
    const Shown was = std::exchange(m_shown, now);
    const bool all = !std::exchange(m_announced, true);
    const MeterState &s = now.state, &w = was.state;
    const MeterChoices &c = now.choices, &v = was.choices;
    // The placement of the mode comes before the readouts fitted to it.
    if (all || c.timeLimit != v.timeLimit || c.countDown != v.countDown || c.timeReset != v.timeReset ||
        now.modeInForce != was.modeInForce)
        Q_EMIT choicesChanged();
    if (all || s.hourlyRate != w.hourlyRate || s.attendees != w.attendees || s.roles != w.roles ||
        s.alarmHours != w.alarmHours || s.alarmMinutes != w.alarmMinutes || c.budget != v.budget ||
        c.warningMinutes != v.warningMinutes || c.note != v.note || now.budgetWaits != was.budgetWaits ||
        s.currency != w.currency || now.currencyWaits != was.currencyWaits)
        Q_EMIT inputsChanged();
    if (all || (s.alarmState != AlarmNone) != (w.alarmState != AlarmNone) || now.warning != was.warning ||
        now.running != was.running || c.countDown != v.countDown || c.timeLimit != v.timeLimit)
        Q_EMIT lookChanged();
    if (all || s.amount != w.amount || s.costPerSecond != w.costPerSecond || c.timeLimit != v.timeLimit ||
        s.currency != w.currency ||
        now.modeInForce != was.modeInForce)
        Q_EMIT readoutsChanged();
    if (all || now.running != was.running)
        Q_EMIT runningChanged(now.running);
}

double MeterRun::freshRunUnits(bool timeLimit) const
{
    if (!m_run.choices.countDown)
        return 0;
    return timeLimit ? timeLimitUnits() : m_run.choices.budget;
}

Currency::Raw MeterRun::storedAmount(bool timeLimit) const
{
    const Currency::Raw amount = m_store.runAmount(timeLimit, freshRunUnits(timeLimit));
    // A count-down that ran out below zero and counted up from there: the money beyond the limit.
    return m_store.runAlarm(timeLimit) != AlarmNone && amount < 0 ? -amount : amount;
}

void MeterRun::readRun(bool timeLimit)
{
    m_run.state.amount = storedAmount(timeLimit);
    m_run.state.alarmState = m_store.runAlarm(timeLimit);
    m_run.state.currency = m_store.runCurrency(timeLimit, m_run.choices.currency);
}

void MeterRun::storeRun(bool timeLimit)
{
    m_store.setRun(timeLimit, m_run.state.amount, m_run.state.alarmState, m_run.state.currency);
    // What the file now says was counted, the stretch being counted included.
    if (timeLimit == m_run.choices.timeLimit)
        m_run.storedStretch = m_run.stretch;
}

void MeterRun::startUp(const std::function<void()> &windowSettings)
{
    TIniFile &file = m_store.settingsFile();
    // A file that is no file to read starts the meter from the defaults and is left alone; the
    // caller tells the user (settingsFile().readable()).
    struct Quiet
    {
        TIniFile &file;
        explicit Quiet(TIniFile &f) : file(f) { file.setQuietWhileUnreadable(true); }
        ~Quiet() { file.setQuietWhileUnreadable(false); }
    } quiet(file);
    // One replacement for the whole start. What was read stays read when it fails: it is the file's.
    struct Batch
    {
        MeterRun &meter;
        bool done = false;
        explicit Batch(MeterRun &m) : meter(m) { ++meter.m_depth, meter.m_store.beginWrites(); }
        ~Batch()
        {
            --meter.m_depth;
            if (!done)
                meter.m_store.dropWrites();
        }
    } batch(*this);

    // Stretches a killed program counted, as far as it stored them: finished now.
    m_run.finished = m_store.pendingRows();

    MeterState &s = m_run.state;
    MeterChoices &c = m_run.choices;
    s.hourlyRate = m_store.hourlyRate();
    s.attendees = m_store.attendees(MaxAttendees);
    if (!chargedRate(s.hourlyRate, s.attendees))
        s.attendees = 1;
    // Roles that do not fit together read as none; the file keeps them until the user sets others.
    s.roles = m_store.roles(MaxRoles, MaxAttendees);
    c.warningMinutes = m_store.warningMinutes(MaxWarningMinutes);
    c.note = m_store.note();
    c.currency = m_store.currency();
    s.limit = m_store.budget();
    c.budget = Currency::toUnits(s.limit);

    if (windowSettings)
        windowSettings();

    // A time limit the meter cannot count reads like an unparsable one, as the boxes refuse it.
    s.alarmHours = m_store.hours();
    s.alarmMinutes = m_store.minutes();
    if (!Ini::storableMoney(s.alarmHours) || !timeLimitFits(s.alarmHours, 0))
        s.alarmHours = MeterStore::defaultHours();
    if (!Ini::storableMoney(s.alarmMinutes) || !timeLimitFits(s.alarmHours, s.alarmMinutes))
        s.alarmMinutes = MeterStore::defaultMinutes();
    if (!rolesFit(s.roles))
        s.roles.clear();

    if (m_store.timeLimit())
        timeLimitClicked(true);
    // The direction decides where a run that is not stored starts; the box itself is stored
    // again below, in the order a start has always written it.
    c.countDown = m_store.countDown();

    readRun(c.timeLimit);
    s.costPerSecond = Currency::costPerSecond(chargedRate());

    if (m_store.timeReset())
        timeResetClicked(true);
    // The window is not shown yet: only the choice is kept.
    if (c.countDown)
        countDownClicked(true, false);

    applyLimitMode(c.timeLimit);
    m_store.setPendingRows(listedRows());
    batch.done = true;
    m_store.commitWrites();
    handOver();
    // A start that failed announces nothing: the window shows what it can of the reading.
    announce();
}

void MeterRun::reload()
{
    const bool timeLimit = m_run.choices.timeLimit;
    m_run.state.amount = storedAmount(timeLimit);
    m_run.state.currency = m_store.runCurrency(timeLimit, m_run.choices.currency);
    if (timeLimit)
        m_run.state.limit = timeLimitValue();
    else
        m_run.state.limit = Currency::fromUnits(m_run.choices.budget).value_or(m_run.state.limit);
    m_run.state.costPerSecond = Currency::costPerSecond(chargedRate());
}

void MeterRun::save()
{
    Operation op(*this);
    storeRun(m_run.choices.timeLimit);
    op.commit();
}

void MeterRun::saveAtEnd(bool goesOnWhenFailing)
{
    const bool outermost = m_depth == 0;
    try {
        Operation op(*this, Operation::Failing::Quiet);
        closeStretch();
        if (running())
            openStretch(m_run.state.alarmState != AlarmNone);
        storeRun(m_run.choices.timeLimit);
        op.commit();
    } catch (const SettingsWriteError &error) {
        if (!outermost)
            throw;
        // The settings file takes nothing: what was counted goes to the history on its own, which
        // may still have room in its journal. A clock that goes on counts a new stretch.
        closeStretch();
        if (running())
            openStretch(m_run.state.alarmState != AlarmNone);
        const bool kept = !m_run.finished.isEmpty() && handOverAnyway();
        if (goesOnWhenFailing && running())
            throw error.withNote(Texts::keptCounting);
        throw kept ? error.withNote(Texts::keptInHistory) : error;
    }
}

void MeterRun::settleRows()
{
    Operation op(*this);
    op.commit(); // the list written anew holds only what the history has not taken
}

void MeterRun::reset()
{
    Operation op(*this);
    // Counting, the stretch ends with the old run and a new one begins with the new.
    const bool counting = running();
    if (counting)
        closeStretch();
    if (!m_run.choices.countDown)
        m_run.state.amount = 0;
    else if (m_run.choices.timeLimit)
        m_run.state.amount = roundedTimeLimit(m_run.state, chargedRate()).value_or(m_run.state.amount);
    else
        m_run.state.amount = m_run.state.limit;
    if (!m_run.choices.timeLimit)
        m_run.runBudget = m_run.state.limit;
    m_run.state.alarmState = AlarmNone;
    m_run.state.countdownRanOut = 0;
    m_run.state.currency = m_run.choices.currency;
    if (counting)
        openStretch(false);
    save();
    op.commit();
}

void MeterRun::takeMeeting(double hours, double minutes, std::int32_t attendees, const QString &note)
{
    Operation op(*this);
    if (m_run.choices.timeLimit)
        timeLimitClicked(false);
    hoursEntered(hours);
    minutesEntered(minutes);
    attendeesEntered(attendees);
    // What the meeting costs as planned, to the ten-thousandth the time limit's money has.
    if (const auto cost = roundedTimeLimit(m_run.state, chargedRate());
        cost && *cost >= 0 && Ini::storableMoney(Currency::toUnits(*cost))) {
        m_run.state.limit = *cost;
        m_run.choices.budget = Currency::toUnits(*cost);
        m_store.setBudget(*cost);
    }
    // The stretch counted so far ends under the old name in reset(); the new one begins under this.
    const bool counting = running();
    if (counting)
        closeStretch();
    m_run.choices.note = MeterStore::boundedNote(note);
    m_store.setNote(note);
    if (counting)
        openStretch(false);
    reset();
    op.commit();
}

void MeterRun::newRun()
{
    Operation op(*this);
    if (!m_run.choices.note.isEmpty()) {
        const bool counting = running();
        if (counting)
            closeStretch();
        m_run.choices.note.clear();
        m_store.setNote(QString());
        if (counting)
            openStretch(false);
    }
    reset();
    op.commit();
}

TickResult MeterRun::tickOneSecond()
{
    MeterState &s = m_run.state;
    const TickState before{s.amount, s.alarmState, s.countdownRanOut};
    const bool warnedBefore = inWarning();
    TickResult r = stepTick(before, s.limit, secondCost(s.costPerSecond), m_run.choices.countDown);
    s.amount = r.state.amount;
    s.alarmState = r.state.alarmState;
    s.countdownRanOut = r.state.countdownRanOut;
    r.warn = !r.overrunDue && !warnedBefore && inWarning();
    countStretch(before, r);
    return r;
}

TickResult MeterRun::tick()
{
    // Every whole second since the start by the monotonic clock, with a little room for a timer
    // that fires a moment early; at least one a call.
    std::int64_t seconds = 1;
    if (running()) {
        const std::int64_t due = (m_monotonic() - m_startedAt + 100) / 1000;
        seconds = std::max<std::int64_t>(1, due - m_counted);
        m_counted = std::max(m_counted + 1, due);
    }
    TickResult total{{m_run.state.amount, m_run.state.alarmState, m_run.state.countdownRanOut}};
    for (std::int64_t i = 0; i < seconds; ++i) {
        const TickResult r = tickOneSecond();
        total.overrunDue = total.overrunDue || r.overrunDue;
        total.warn = total.warn || r.warn;
        total.moved += r.moved;
    }
    total.warn = total.warn && !total.overrunDue && inWarning();
    total.state = {m_run.state.amount, m_run.state.alarmState, m_run.state.countdownRanOut};
    announce();
    if (total.overrunDue) {
        Q_EMIT overrun();
        try {
            save(); // what the overrun is measured from survives the program
        } catch (const SettingsWriteError &) {
            // The stretch up to the limit is over whatever the file says: the history takes it if
            // it can, the meter counts the excess on.
            handOverAnyway();
            throw;
        }
    } else if (total.warn) {
        Q_EMIT warningReached();
    }
    return total;
}

RunRecord MeterRun::Stretch::row() const
{
    RunRecord r;
    r.uid = uid;
    r.start = start;
    // Counted seconds, not the wall clock: a clock put back or forward moves neither end.
    r.end = start.addSecs(seconds);
    r.seconds = seconds;
    r.timeLimit = timeLimit;
    r.countDown = countDown;
    r.hourlyRate = rolesRate ? 0 : hourlyRate;
    r.attendees = attendees;
    r.rolesRate = rolesRate;
    r.money = money;
    r.excess = excess;
    r.note = note;
    r.currency = currency;
    return r;
}

void MeterRun::openStretch(bool excess)
{
    Stretch &st = m_run.stretch;
    st = Stretch{};
    st.open = true;
    st.uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    st.start = m_now();
    st.excess = excess;
    st.timeLimit = m_run.choices.timeLimit;
    st.countDown = m_run.choices.countDown;
    st.hourlyRate = m_run.state.hourlyRate;
    st.attendees = people();
    if (chargedByRoles())
        st.rolesRate = chargedRate();
    st.note = m_run.choices.note;
    st.currency = m_run.state.currency;
}

void MeterRun::closeStretch()
{
    Stretch &st = m_run.stretch;
    if (!st.open)
        return;
    st.open = false;
    if (st.seconds == 0 && st.money == 0)
        return; // started and stopped within a second: nothing was counted
    m_run.finished.push_back(st.row());
}

QVector<RunRecord> MeterRun::listedRows() const
{
    QVector<RunRecord> rows = m_run.finished;
    const Stretch &stored = m_run.storedStretch;
    if (stored.open && m_run.stretch.open && stored.uid == m_run.stretch.uid &&
        (stored.seconds != 0 || stored.money != 0))
        rows.push_back(stored.row());
    return rows;
}

void MeterRun::handOver()
{
    if (m_run.finished.isEmpty())
        return;
    HistoryStore &history = m_store.history();
    const bool taken = history.insert(m_run.finished);
    if (const auto message = history.takeReport())
        Q_EMIT historyProblem(*message);
    // Taken, they leave the file's list with its next write; until then a start hands them over
    // again, and the history keeps each row once. Not taken, they go with a later operation.
    if (taken) {
        m_run.finished.clear();
        Q_EMIT rowsRecorded();
    }
}

bool MeterRun::handOverAnyway()
{
    if (m_run.finished.isEmpty())
        return true;
    // The failed write's message is the one this action shows: a history that cannot take the
    // rows either adds no second one (the rows go with the next write that succeeds).
    HistoryStore &history = m_store.history();
    if (!history.insert(m_run.finished)) {
        history.takeReport();
        return false;
    }
    m_run.finished.clear();
    Q_EMIT rowsRecorded();
    return true;
}

void MeterRun::countStretch(const TickState &before, const TickResult &after)
{
    Stretch &st = m_run.stretch;
    if (!st.open)
        return;
    const Currency::Raw moved = after.moved;
    const bool down = m_run.choices.countDown && before.alarmState == AlarmNone;
    ++st.seconds;
    if (before.alarmState != AlarmNone || after.state.alarmState == AlarmNone) {
        st.money += moved;
        return;
    }
    // Into the overrun: the part up to the limit ends this stretch, the rest begins the excess.
    Currency::Raw toLimit = moved;
    if (down)
        toLimit = before.amount;
    else if (__builtin_sub_overflow(m_run.state.limit, before.amount, &toLimit))
        toLimit = moved;
    toLimit = std::clamp<Currency::Raw>(toLimit, 0, moved);
    st.money += toLimit;
    // The excess stretch begins where this one ends.
    const QDateTime at = st.start.addSecs(st.seconds);
    closeStretch();
    openStretch(true);
    m_run.stretch.start = at;
    m_run.stretch.money = moved - toLimit;
}

void MeterRun::start()
{
    if (m_clock.isActive())
        return;
    // A waiting meter's run is the file's (a stop that could not save left it counting).
    m_run.stretch = Stretch{};
    reload();
    m_clock.start();
    m_startedAt = m_monotonic();
    m_counted = 0;
    openStretch(m_run.state.alarmState != AlarmNone);
    announce();
}

void MeterRun::startSince(std::int64_t secondsAgo)
{
    const bool waiting = !m_clock.isActive();
    start();
    if (!waiting || secondsAgo <= 0)
        return;
    // A day at most: more is no meeting that was missed.
    secondsAgo = std::min<std::int64_t>(secondsAgo, 24 * 3600);
    m_startedAt -= secondsAgo * 1000;
    m_run.stretch.start = m_run.stretch.start.addSecs(-secondsAgo);
    tick();
}

void MeterRun::stop()
{
    Operation op(*this);
    closeStretch();
    // The part of a second since the last tick is not charged.
    m_clock.stop();
    save();
    op.commit();
}

void MeterRun::applyLimitMode(bool timeLimit)
{
    Operation op(*this);
    const std::optional<bool> leaving = m_run.modeInForce;
    const bool switching = running() && leaving && timeLimit != *leaving;
    if (switching)
        closeStretch(); // the stretch of the mode being left
    m_store.setTimeLimit(timeLimit);
    m_run.choices.timeLimit = timeLimit;

    if (leaving) {
        if (timeLimit != *leaving)
            storeRun(*leaving); // the run in memory belongs to the mode being left
        if (timeLimit && m_run.choices.timeReset) {
            // A lasting fresh run: stored at once, so the next reload does not undo it.
            m_run.state.amount = m_run.choices.countDown ? timeLimitValue() : 0;
            m_run.state.alarmState = AlarmNone;
            m_run.state.currency = m_run.choices.currency;
            m_store.setRun(true, m_run.state.amount, AlarmNone, m_run.state.currency);
        } else {
            readRun(timeLimit);
        }
    }

    m_run.modeInForce = timeLimit;
    if (switching)
        openStretch(m_run.state.alarmState != AlarmNone);
    op.commit();
}

void MeterRun::timeLimitClicked(bool checked)
{
    Operation op(*this);
    applyLimitMode(checked);
    reload();
    op.commit();
}

void MeterRun::countDownClicked(bool checked, bool windowShown)
{
    Operation op(*this);
    m_store.setCountDown(checked);
    m_run.choices.countDown = checked;
    if (!windowShown)
        return op.commit();
    applyLimitMode(m_run.choices.timeLimit);
    reset();
    op.commit();
}

void MeterRun::timeResetClicked(bool checked)
{
    Operation op(*this);
    m_store.setTimeReset(checked);
    m_run.choices.timeReset = checked;
    op.commit();
}

void MeterRun::rateEntered(double units)
{
    changeCharge(
        [&] {
            if (const auto raw = Currency::fromUnits(units); raw && chargedRate(*raw, m_run.state.attendees))
                m_run.state.hourlyRate = *raw;
        },
        [&] { m_store.setHourlyRate(m_run.state.hourlyRate); });
}

void MeterRun::attendeesEntered(double attendees)
{
    if (chargedByRoles()) {
        // The people of a meeting count into the first role.
        QVector<MeterRole> roles = m_run.state.roles;
        if (const auto n = wholeNumber(attendees, 1, MaxAttendees))
            roles.front().people = *n;
        return rolesEntered(roles);
    }
    changeCharge(
        [&] {
            if (attendeesFit(attendees))
                m_run.state.attendees = static_cast<std::int32_t>(attendees);
        },
        [&] { m_store.setAttendees(m_run.state.attendees); });
}

void MeterRun::rolesEntered(const QVector<MeterRole> &entered)
{
    QVector<MeterRole> roles = entered;
    for (MeterRole &role : roles)
        role.name = roleName(role.name);
    changeCharge(
        [&] {
            if (rolesFit(roles))
                m_run.state.roles = roles;
        },
        [&] { m_store.setRoles(m_run.state.roles); });
}

void MeterRun::changeCharge(const std::function<void()> &take, const std::function<void()> &store)
{
    Operation op(*this);
    const bool counting = running();
    if (counting)
        save(); // the reload below takes the amount from the file
    const Currency::Raw previousRate = storedChargedRate();
    // What a stretch is counted with: with roles, the rate and attendees of the strip count for nothing.
    const auto charge = [this] {
        const MeterState &s = m_run.state;
        using Charge = std::tuple<Currency::Raw, std::int32_t, QVector<MeterRole>>;
        return s.roles.isEmpty() ? Charge(s.hourlyRate, s.attendees, {}) : Charge(0, 0, s.roles);
    };
    const auto before = charge();
    take();
    // A stretch has one charge: a box left as it was ends nothing.
    const bool changed = charge() != before;
    if (counting && changed)
        closeStretch();
    rescaleTimeLimitRun(previousRate);
    store();
    reload();
    if (counting && changed)
        openStretch(m_run.state.alarmState != AlarmNone);
    op.commit();
}

Currency::Raw MeterRun::storedChargedRate() const
{
    const QVector<MeterRole> roles = m_store.roles(MaxRoles, MaxAttendees);
    if (!roles.isEmpty() && rolesFit(roles))
        return chargedRate(roles).value_or(0);
    return chargedRate(m_store.hourlyRate(), m_store.attendees(MaxAttendees)).value_or(0);
}

void MeterRun::rescaleTimeLimitRun(Currency::Raw previousRate)
{
    const Currency::Raw rate = chargedRate();
    const double d = Currency::timeLimitUnits(m_run.state.alarmHours, m_run.state.alarmMinutes, previousRate);
    double r = m_store.timeLimitRunUnits(d);
    // The stored time-limit run keeps its time at the new rate. From a rate of 0 no time can be
    // derived: the run becomes the full time limit at the new rate.
    const long double scaled = static_cast<long double>(r) * 60.0L /
                               (static_cast<long double>(previousRate) / Currency::Scale) *
                               (static_cast<long double>(rate) / Currency::Scale) / 60.0L;
    if (previousRate != 0 && Currency::fromUnits(scaled))
        r = static_cast<double>(scaled);
    else
        r = timeLimitUnits();
    m_store.setTimeLimitRunUnits(r);
}

void MeterRun::warningEntered(double minutes)
{
    Operation op(*this);
    if (const auto n = wholeNumber(minutes, 0, MaxWarningMinutes))
        m_run.choices.warningMinutes = *n;
    m_store.setWarningMinutes(m_run.choices.warningMinutes);
    op.commit();
}

void MeterRun::budgetEntered(double units)
{
    Operation op(*this);
    if (running())
        save(); // keep what was counted since the last save
    // The run this budget meets began from the one in force before it.
    if (!m_run.runBudget)
        m_run.runBudget = m_run.state.limit;
    m_run.choices.budget = units;
    m_run.state.limit = Currency::fromUnits(units).value_or(m_run.state.limit);
    m_store.setBudget(m_run.state.limit);
    reload();
    // No run stored (or one at the new budget's start): the run begins from the new budget.
    if (m_run.state.amount == m_run.state.limit && m_run.state.alarmState == AlarmNone)
        m_run.runBudget = m_run.state.limit;
    op.commit();
}

void MeterRun::hoursEntered(double hours)
{
    timeLimitEntered(m_run.state.alarmHours, true, hours);
}

void MeterRun::minutesEntered(double minutes)
{
    timeLimitEntered(m_run.state.alarmMinutes, false, minutes);
}

void MeterRun::timeLimitEntered(double &part, bool hours, double value)
{
    Operation op(*this);
    const bool countDown = m_run.choices.countDown;
    // Counting up, the run is the time spent so far: it is kept, not put at the new limit.
    if (!countDown && running())
        save();
    part = value;
    if (hours)
        m_store.setHours(part);
    else
        m_store.setMinutes(part);
    if (countDown) {
        m_store.setTimeLimitRunUnits(timeLimitUnits());
        if (m_run.choices.timeLimit) {
            // A fresh run from the full limit: an overrun of the old limit is over.
            m_store.setTimeLimitAlarm(AlarmNone);
            m_run.state.alarmState = AlarmNone;
            m_run.state.countdownRanOut = 0;
        }
    }
    reload();
    op.commit();
}
