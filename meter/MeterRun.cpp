// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/MeterRun.h"

#include "meter/MeterTexts.h"
#include "meter/StoredMoney.h"
#include "settings/KeyAccess.h"

#include <algorithm>
#include <limits>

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

class MeterRun::Transaction
{
  public:
    explicit Transaction(MeterRun &meter)
        : m_meter(meter), m_state(meter.m_state), m_choices(meter.m_choices),
          m_modeApplied(meter.m_modeApplied), m_appliedMode(meter.m_appliedMode)
    {
        m_meter.m_file.beginBatch();
    }
    ~Transaction()
    {
        if (m_done)
            return;
        m_meter.m_file.abortBatch();
        m_meter.m_state = m_state;
        m_meter.m_choices = m_choices;
        m_meter.m_modeApplied = m_modeApplied;
        m_meter.m_appliedMode = m_appliedMode;
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit()
    {
        m_meter.m_file.commitBatch();
        m_done = true;
    }

  private:
    MeterRun &m_meter;
    const MeterState m_state;
    const MeterChoices m_choices;
    const bool m_modeApplied;
    const bool m_appliedMode;
    bool m_done = false;
};

MeterRun::MeterRun(const QString &settingsPath, const QLocale &locale) : m_file(settingsPath, locale)
{
    m_clock.setInterval(1000);
    m_clock.setTimerType(Qt::PreciseTimer);
}

std::optional<Currency::Raw> MeterRun::chargedRate(Currency::Raw hourlyRate, std::int32_t attendees)
{
    Currency::Raw product = 0;
    if (__builtin_mul_overflow(hourlyRate, static_cast<Currency::Raw>(attendees), &product))
        return std::nullopt;
    return product;
}

Currency::Raw MeterRun::chargedRate() const
{
    // Every way in keeps the product in range.
    return chargedRate(m_state.hourlyRate, m_state.attendees).value_or(m_state.hourlyRate);
}

bool MeterRun::rateFits(double units) const
{
    const auto raw = Currency::fromUnits(units);
    return raw && Ini::storableMoney(units) && chargedRate(*raw, m_state.attendees);
}

bool MeterRun::attendeesFit(double attendees) const
{
    const auto n = wholeNumber(attendees, 1, MaxAttendees);
    if (!n)
        return false;
    const auto rate = chargedRate(m_state.hourlyRate, *n);
    if (!rate)
        return false;
    const auto limit =
        Currency::roundRaw(Currency::timeLimitRaw(m_state.alarmHours, m_state.alarmMinutes, *rate));
    return limit && Ini::storableMoney(Currency::toUnits(*limit));
}

bool MeterRun::warningFits(double minutes)
{
    return wholeNumber(minutes, 0, MaxWarningMinutes).has_value();
}

Currency::Raw MeterRun::moneyLeft() const
{
    if (m_choices.countDown)
        return m_state.amount;
    Currency::Raw left = 0;
    if (__builtin_sub_overflow(m_state.limit, m_state.amount, &left))
        return m_state.amount < 0 ? std::numeric_limits<Currency::Raw>::max()
                                  : std::numeric_limits<Currency::Raw>::min();
    return left;
}

bool MeterRun::inWarning() const
{
    if (m_choices.warningMinutes <= 0 || m_state.alarmState != AlarmNone)
        return false;
    const long double perSecond = secondCost(m_state.costPerSecond);
    if (!(perSecond > 0))
        return false; // a run that costs nothing never reaches its limit
    return static_cast<long double>(moneyLeft()) <= perSecond * 60.0L * m_choices.warningMinutes;
}

Currency::Raw MeterRun::timeLimitValue() const
{
    return roundedTimeLimit(m_state, chargedRate()).value_or(m_state.limit);
}

double MeterRun::timeLimitUnits() const
{
    return Currency::timeLimitUnits(m_state.alarmHours, m_state.alarmMinutes, chargedRate());
}

bool MeterRun::timeLimitFits(double hours, double minutes) const
{
    const auto raw = Currency::roundRaw(Currency::timeLimitRaw(hours, minutes, chargedRate()));
    return raw && Ini::storableMoney(Currency::toUnits(*raw));
}

QString MeterRun::moneyText(const QLocale &locale) const
{
    return MeterTexts::moneyText(m_state.amount, locale);
}

QString MeterRun::remainingTimeText(const QLocale &locale) const
{
    return MeterTexts::remainingTimeText(m_state.amount, m_state.costPerSecond, locale);
}

void MeterRun::setRate(Currency::Raw hourlyRate)
{
    m_state.hourlyRate = hourlyRate;
    if (!chargedRate(hourlyRate, m_state.attendees))
        m_state.attendees = 1;
    m_state.costPerSecond = Currency::costPerSecond(chargedRate());
}

void MeterRun::readRun(bool timeLimit, double fallbackUnits)
{
    if (timeLimit) {
        m_state.amount = Ini::readMoney(m_file, Keys::RTime, timeLimitUnits());
        m_state.alarmState = Ini::readInteger(m_file, Keys::TAlarm, AlarmNone);
    } else {
        m_state.amount = Ini::readMoney(m_file, Keys::Remain, fallbackUnits);
        m_state.alarmState = Ini::readInteger(m_file, Keys::BAlarm, AlarmNone);
    }
}

void MeterRun::startUp()
{
    // A file that is no file to read starts the meter from the defaults and is left alone; the
    // caller tells the user (settingsFile().readable()).
    struct Quiet
    {
        TIniFile &file;
        explicit Quiet(TIniFile &f) : file(f) { file.setQuietWhileUnreadable(true); }
        ~Quiet() { file.setQuietWhileUnreadable(false); }
    } quiet(m_file);
    // One replacement for the whole start. What was read stays read when it fails: it is the file's.
    struct Batch
    {
        TIniFile &file;
        bool done = false;
        explicit Batch(TIniFile &f) : file(f) { file.beginBatch(); }
        ~Batch()
        {
            if (!done)
                file.abortBatch();
        }
    } batch(m_file);

    // A share of the window: anything beyond would size the money area past any screen.
    m_state.splitPercent = Ini::readInteger(m_file, Keys::Split, 0, 100);
    m_state.hourlyRate = Ini::readMoney(m_file, Keys::HourlyRate);
    m_state.attendees = Ini::readInteger(m_file, Keys::Attendees, 1, MaxAttendees);
    if (!chargedRate(m_state.hourlyRate, m_state.attendees))
        m_state.attendees = 1;
    m_choices.warningMinutes = Ini::readInteger(m_file, Keys::Warning, 0, MaxWarningMinutes);
    m_choices.onTop = Ini::readBool(m_file, Keys::OnTop);
    m_state.limit = Ini::readMoney(m_file, Keys::Budget);
    m_choices.budget = Currency::toUnits(m_state.limit);

    // A box read as set runs its click handler, as setting it from code does.
    if (Ini::readBool(m_file, Keys::TrayClose))
        trayCloseClicked(true);
    if (Ini::readBool(m_file, Keys::Clickstart))
        clickstartClicked(true);

    // A time limit the meter cannot count reads like an unparsable one, as the boxes refuse it.
    m_state.alarmHours = Ini::readNumber(m_file, Keys::Hour);
    m_state.alarmMinutes = Ini::readNumber(m_file, Keys::Min);
    if (!Ini::storableMoney(m_state.alarmHours) || !timeLimitFits(m_state.alarmHours, 0))
        m_state.alarmHours = Keys::Hour.defaultValue;
    if (!Ini::storableMoney(m_state.alarmMinutes) || !timeLimitFits(m_state.alarmHours, m_state.alarmMinutes))
        m_state.alarmMinutes = Keys::Min.defaultValue;

    if (Ini::readBool(m_file, Keys::Timestop))
        timeLimitClicked(true);

    readRun(m_choices.timeLimit, Currency::toUnits(m_state.limit));
    m_state.costPerSecond = Currency::costPerSecond(chargedRate());

    if (Ini::readBool(m_file, Keys::TimeReset))
        timeResetClicked(true);
    // The window is not shown yet: only the choice is kept.
    if (Ini::readBool(m_file, Keys::CountDown))
        countDownClicked(true, false);

    applyLimitMode(m_choices.timeLimit);
    batch.done = true;
    m_file.commitBatch();
}

void MeterRun::reload()
{
    if (m_choices.timeLimit) {
        m_state.amount = Ini::readMoney(m_file, Keys::RTime, timeLimitUnits());
        m_state.limit = timeLimitValue();
    } else {
        m_state.amount = Ini::readMoney(m_file, Keys::Remain, Currency::toUnits(m_state.limit));
        m_state.limit = Currency::fromUnits(m_choices.budget).value_or(m_state.limit);
    }
    m_state.costPerSecond = Currency::costPerSecond(chargedRate());
}

void MeterRun::save()
{
    Transaction t(*this);
    const bool timeLimit = m_choices.timeLimit;
    Ini::writeMoney(m_file, timeLimit ? Keys::RTime : Keys::Remain, m_state.amount);
    Ini::writeInteger(m_file, timeLimit ? Keys::TAlarm : Keys::BAlarm, m_state.alarmState);
    t.commit();
}

void MeterRun::reset()
{
    Transaction t(*this);
    // Counting, the stretch ends with the old run and a new one begins with the new.
    const bool counting = running();
    if (counting)
        closeStretch();
    if (!m_choices.countDown)
        m_state.amount = 0;
    else if (m_choices.timeLimit)
        m_state.amount = roundedTimeLimit(m_state, chargedRate()).value_or(m_state.amount);
    else
        m_state.amount = m_state.limit;
    m_state.alarmState = AlarmNone;
    m_state.countdownRanOut = 0;
    save();
    if (counting)
        openStretch(false);
    t.commit();
}

TickResult MeterRun::tick()
{
    const TickState before{m_state.amount, m_state.alarmState, m_state.countdownRanOut};
    const bool warnedBefore = inWarning();
    TickResult r = stepTick(before, m_state.limit, secondCost(m_state.costPerSecond), m_choices.countDown);
    m_state.amount = r.state.amount;
    m_state.alarmState = r.state.alarmState;
    m_state.countdownRanOut = r.state.countdownRanOut;
    r.warn = !r.announce && !warnedBefore && inWarning();
    countStretch(before, r);
    return r;
}

void MeterRun::openStretch(bool excess)
{
    m_stretch = Stretch{true, m_now(), 0, 0, excess};
}

void MeterRun::closeStretch()
{
    if (!m_stretch.open)
        return;
    m_stretch.open = false;
    if ((m_stretch.seconds == 0 && m_stretch.money == 0) || !m_recorder)
        return; // started and stopped within a second: nothing was counted
    RunRecord r;
    r.start = m_stretch.start;
    r.end = m_now();
    r.seconds = m_stretch.seconds;
    r.timeLimit = m_choices.timeLimit;
    r.countDown = m_choices.countDown;
    r.hourlyRate = m_state.hourlyRate;
    r.attendees = m_state.attendees;
    r.money = m_stretch.money;
    r.excess = m_stretch.excess;
    m_recorder(r);
}

void MeterRun::finishStretch()
{
    closeStretch();
    if (running())
        openStretch(m_state.alarmState != AlarmNone);
}

void MeterRun::countStretch(const TickState &before, const TickResult &after)
{
    if (!m_stretch.open)
        return;
    const Currency::Raw moved = after.moved;
    const bool down = m_choices.countDown && before.alarmState == AlarmNone;
    ++m_stretch.seconds;
    if (before.alarmState != AlarmNone || after.state.alarmState == AlarmNone) {
        m_stretch.money += moved;
        return;
    }
    // Into the overrun: the part up to the limit ends this stretch, the rest begins the excess.
    Currency::Raw toLimit = moved;
    if (down)
        toLimit = before.amount;
    else if (__builtin_sub_overflow(m_state.limit, before.amount, &toLimit))
        toLimit = moved;
    toLimit = std::clamp<Currency::Raw>(toLimit, 0, moved);
    m_stretch.money += toLimit;
    closeStretch();
    openStretch(true);
    m_stretch.money = moved - toLimit;
}

void MeterRun::start()
{
    if (m_clock.isActive())
        return;
    reload();
    m_clock.start();
    openStretch(m_state.alarmState != AlarmNone);
}

void MeterRun::stop()
{
    Transaction t(*this);
    closeStretch();
    // The part of a second since the last tick is not charged.
    m_clock.stop();
    save();
    t.commit();
}

void MeterRun::applyLimitMode(bool timeLimit)
{
    Transaction t(*this);
    const bool switching = running() && m_modeApplied && timeLimit != m_appliedMode;
    if (switching)
        closeStretch(); // the stretch of the mode being left
    Ini::writeBool(m_file, Keys::Timestop, timeLimit);
    m_choices.timeLimit = timeLimit;

    if (m_modeApplied) {
        if (timeLimit != m_appliedMode) {
            // The run in memory belongs to the mode being left.
            Ini::writeMoney(m_file, m_appliedMode ? Keys::RTime : Keys::Remain, m_state.amount);
            Ini::writeInteger(m_file, m_appliedMode ? Keys::TAlarm : Keys::BAlarm, m_state.alarmState);
        }
        if (timeLimit && m_choices.timeReset) {
            // A lasting fresh run: stored at once, so the next reload does not undo it.
            m_state.amount = m_choices.countDown ? timeLimitValue() : 0;
            m_state.alarmState = AlarmNone;
            Ini::writeMoney(m_file, Keys::RTime, m_state.amount);
            Ini::writeInteger(m_file, Keys::TAlarm, AlarmNone);
        } else {
            readRun(timeLimit, Currency::toUnits(m_state.amount));
        }
    }

    m_modeApplied = true;
    m_appliedMode = timeLimit;
    if (switching)
        openStretch(m_state.alarmState != AlarmNone);
    t.commit();
}

void MeterRun::timeLimitClicked(bool checked)
{
    Transaction t(*this);
    applyLimitMode(checked);
    reload();
    t.commit();
}

void MeterRun::countDownClicked(bool checked, bool windowShown)
{
    Transaction t(*this);
    Ini::writeBool(m_file, Keys::CountDown, checked);
    m_choices.countDown = checked;
    if (!windowShown)
        return t.commit();
    applyLimitMode(m_choices.timeLimit);
    reset();
    t.commit();
}

void MeterRun::storeBox(const Keys::Key &key, bool &choice, bool checked)
{
    Transaction t(*this);
    Ini::writeBool(m_file, key, checked);
    choice = checked;
    t.commit();
}

void MeterRun::timeResetClicked(bool checked)
{
    storeBox(Keys::TimeReset, m_choices.timeReset, checked);
}

void MeterRun::trayCloseClicked(bool checked)
{
    storeBox(Keys::TrayClose, m_choices.trayClose, checked);
}

void MeterRun::clickstartClicked(bool checked)
{
    storeBox(Keys::Clickstart, m_choices.clickstart, checked);
}

void MeterRun::rateEntered(double units)
{
    changeCharge(
        [&] {
            if (const auto raw = Currency::fromUnits(units); raw && chargedRate(*raw, m_state.attendees))
                m_state.hourlyRate = *raw;
        },
        [&] { Ini::writeMoney(m_file, Keys::HourlyRate, m_state.hourlyRate); });
}

void MeterRun::attendeesEntered(double attendees)
{
    changeCharge(
        [&] {
            if (attendeesFit(attendees))
                m_state.attendees = static_cast<std::int32_t>(attendees);
        },
        [&] { Ini::writeInteger(m_file, Keys::Attendees, m_state.attendees); });
}

void MeterRun::changeCharge(const std::function<void()> &take, const std::function<void()> &store)
{
    Transaction t(*this);
    const bool counting = running();
    if (counting) {
        save();         // the reload below takes the amount from the file
        closeStretch(); // a stretch has one rate
    }
    const Currency::Raw previousRate = storedChargedRate();
    take();
    rescaleTimeLimitRun(previousRate);
    store();
    reload();
    if (counting)
        openStretch(m_state.alarmState != AlarmNone);
    t.commit();
}

Currency::Raw MeterRun::storedChargedRate() const
{
    const std::int32_t attendees = Ini::readInteger(m_file, Keys::Attendees, 1, MaxAttendees);
    return chargedRate(Ini::readMoney(m_file, Keys::HourlyRate), attendees).value_or(0);
}

void MeterRun::rescaleTimeLimitRun(Currency::Raw previousRate)
{
    const Currency::Raw rate = chargedRate();
    const double d = Currency::timeLimitUnits(m_state.alarmHours, m_state.alarmMinutes, previousRate);
    double r = m_file.ReadFloat(Keys::Section, Keys::RTime.Name(), d);
    // The stored time-limit run keeps its time at the new rate. From a rate of 0 no time can be
    // derived: the run becomes the full time limit at the new rate.
    const long double scaled = static_cast<long double>(r) * 60.0L /
                               (static_cast<long double>(previousRate) / Currency::Scale) *
                               (static_cast<long double>(rate) / Currency::Scale) / 60.0L;
    if (previousRate != 0 && Currency::fromUnits(scaled))
        r = static_cast<double>(scaled);
    else
        r = timeLimitUnits();
    Ini::writeNumber(m_file, Keys::RTime, r);
}

void MeterRun::warningEntered(double minutes)
{
    Transaction t(*this);
    if (const auto n = wholeNumber(minutes, 0, MaxWarningMinutes))
        m_choices.warningMinutes = *n;
    Ini::writeInteger(m_file, Keys::Warning, m_choices.warningMinutes);
    t.commit();
}

void MeterRun::onTopClicked(bool checked)
{
    storeBox(Keys::OnTop, m_choices.onTop, checked);
}

void MeterRun::budgetEntered(double units)
{
    Transaction t(*this);
    if (running())
        save(); // keep what was counted since the last save
    m_choices.budget = units;
    m_state.limit = Currency::fromUnits(units).value_or(m_state.limit);
    Ini::writeMoney(m_file, Keys::Budget, m_state.limit);
    reload();
    t.commit();
}

void MeterRun::hoursEntered(double hours)
{
    timeLimitEntered(m_state.alarmHours, Keys::Hour, hours);
}

void MeterRun::minutesEntered(double minutes)
{
    timeLimitEntered(m_state.alarmMinutes, Keys::Min, minutes);
}

void MeterRun::timeLimitEntered(double &part, const Keys::Key &key, double value)
{
    Transaction t(*this);
    const bool countDown = m_choices.countDown;
    // Counting up, the run is the time spent so far: it is kept, not put at the new limit.
    if (!countDown && running())
        save();
    part = value;
    Ini::writeNumber(m_file, key, part);
    if (countDown) {
        Ini::writeNumber(m_file, Keys::RTime, timeLimitUnits());
        if (m_choices.timeLimit) {
            // A fresh run from the full limit: an overrun of the old limit is over.
            Ini::writeInteger(m_file, Keys::TAlarm, AlarmNone);
            m_state.alarmState = AlarmNone;
            m_state.countdownRanOut = 0;
        }
    }
    reload();
    t.commit();
}

void MeterRun::splitMoved(std::int32_t percent)
{
    Transaction t(*this);
    m_state.splitPercent = percent;
    Ini::writeInteger(m_file, Keys::Split, percent);
    t.commit();
}
