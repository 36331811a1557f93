// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/MeterStore.h"

#include "meter/CurrencyCodes.h"
#include "meter/StoredMoney.h"
#include "platform/OwnerOnly.h"
#include "settings/KeyAccess.h"
#include "settings/ValueForms.h"

#include <QCryptographicHash>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QUuid>

namespace {

const QString PendingSection = QStringLiteral("PendingRuns");
const QString RolesSection = QStringLiteral("Roles");

// An integer that must lie in [least, most]; one outside reads as the key's default.
std::int32_t bounded(const TIniFile &file, const Keys::Key &key, std::int32_t least, std::int32_t most)
{
    return Ini::readInteger(file, key, least, most);
}

// At most `most` characters, and not half of one.
QString cut(QString text, qsizetype most)
{
    if (text.size() > most) {
        text.truncate(most);
        if (text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

} // namespace

MeterStore::MeterStore(const QString &settingsPath, const QLocale &locale)
    : m_file(settingsPath, locale), m_historyPath(HistoryStore::besideSettings(settingsPath)),
      m_side(sidePath(settingsPath), locale)
{}

QString MeterStore::sidePath(const QString &settingsPath)
{
    return QFileInfo(HistoryStore::besideSettings(settingsPath)).dir().filePath(QStringLiteral("tarvo-history-wartend.ini"));
}

QString MeterStore::boundedNote(const QString &note)
{
    return cut(note, MaxNote);
}

MeterStore::~MeterStore() = default;

HistoryStore &MeterStore::history()
{
    // Opened once and kept, so the returned reference holds as long as this store does. A caller
    // that only needs settings never opens the history.
    if (!m_history)
        m_history = std::make_unique<HistoryStore>(m_historyPath);
    return *m_history;
}

std::int32_t MeterStore::splitPercent() const
{
    // A share of the window: anything beyond would size the money area past any screen.
    return bounded(m_file, Keys::Split, 0, 100);
}
Currency::Raw MeterStore::hourlyRate() const
{
    return Ini::readMoney(m_file, Keys::HourlyRate);
}
std::int32_t MeterStore::attendees(std::int32_t most) const
{
    // The least is 1 because the meter multiplies the hourly rate by this number: a 0 would make a
    // run that costs nothing. The caller sets the upper end.
    return bounded(m_file, Keys::Attendees, 1, most);
}
std::int32_t MeterStore::warningMinutes(std::int32_t most) const
{
    return bounded(m_file, Keys::Warning, 0, most);
}
Currency::Raw MeterStore::budget() const
{
    return Ini::readMoney(m_file, Keys::Budget);
}
double MeterStore::hours() const
{
    return Ini::readNumber(m_file, Keys::Hour);
}
double MeterStore::minutes() const
{
    return Ini::readNumber(m_file, Keys::Min);
}
double MeterStore::defaultHours()
{
    // Taken from the key table without a look at the file, so this is the default even when
    // another value is stored.
    return Keys::Hour.defaultValue;
}
double MeterStore::defaultMinutes()
{
    return Keys::Min.defaultValue;
}
bool MeterStore::timeLimit() const
{
    return Ini::readBool(m_file, Keys::Timestop);
}
bool MeterStore::countDown() const
{
    return Ini::readBool(m_file, Keys::CountDown);
}
bool MeterStore::timeReset() const
{
    return Ini::readBool(m_file, Keys::TimeReset);
}
bool MeterStore::trayClose() const
{
    return Ini::readBool(m_file, Keys::TrayClose);
}
bool MeterStore::clickstart() const
{
    return Ini::readBool(m_file, Keys::Clickstart);
}
bool MeterStore::onTop() const
{
    return Ini::readBool(m_file, Keys::OnTop);
}

QString MeterStore::note() const
{
    // Percent-encoded: whatever the calendar named, it stays one value on one line.
    return boundedNote(QUrl::fromPercentEncoding(
        m_file.ReadString(Keys::Section, Keys::Note.Name(), QString()).toLatin1()));
}

QString MeterStore::currency() const
{
    return CurrencyCodes::normalized(m_file.ReadString(Keys::Section, Keys::CurrencyCode.Name(), QString()));
}

void MeterStore::setCurrency(const QString &code)
{
    m_file.WriteString(Keys::Section, Keys::CurrencyCode.Name(), CurrencyCodes::normalized(code));
}

void MeterStore::setNote(const QString &note)
{
    m_file.WriteString(Keys::Section, Keys::Note.Name(),
                       QString::fromLatin1(QUrl::toPercentEncoding(boundedNote(note))));
}

QVector<MeterRole> MeterStore::roles(int mostRoles, std::int32_t mostPeople) const
{
    // Name<i>, Rate<i> and People<i> for the i-th role, from 1 on.
    static const QRegularExpression keyForm(QStringLiteral("^(name|rate|people)([0-9]{1,9})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    struct Read
    {
        std::optional<QString> name;
        std::optional<QString> rate;
        std::optional<QString> people;
    };
    QMap<int, Read> read;
    for (const auto &[key, value] : m_file.ReadSection(RolesSection)) {
        const auto m = keyForm.match(key);
        if (!m.hasMatch())
            continue;
        const int index = m.captured(2).toInt();
        if (index < 1 || index > mostRoles)
            return {};
        Read &r = read[index];
        const QString what = m.captured(1).toLower();
        // The first of a key written twice counts, as everywhere in the file.
        auto &field = what == QStringLiteral("name") ? r.name : what == QStringLiteral("rate") ? r.rate : r.people;
        if (!field)
            field = value;
    }
    QVector<MeterRole> roles;
    for (const Read &r : read) {
        MeterRole role;
        role.name = QUrl::fromPercentEncoding(r.name.value_or(QString()).toLatin1());
        // -1 for what is missing or does not parse: no rate or count is below zero.
        const double rate = ValueForms::parseNumber(r.rate.value_or(QString()), m_file.locale()).value_or(-1);
        role.hourlyRate = Currency::fromUnits(rate).value_or(-1);
        role.people = ValueForms::parseInteger(r.people.value_or(QString())).value_or(-1);
        if (role.hourlyRate < 0 || role.people < 0 || role.people > mostPeople)
            return {};
        roles.push_back(role);
    }
    return roles;
}

void MeterStore::setRoles(const QVector<MeterRole> &roles)
{
    QList<std::pair<QString, QString>> values;
    for (int i = 0; i < roles.size(); ++i) {
        const QString n = QString::number(i + 1);
        values.append({QStringLiteral("Name") + n, QString::fromLatin1(QUrl::toPercentEncoding(roles[i].name))});
        values.append({QStringLiteral("Rate") + n,
                       ValueForms::formatNumber(Currency::toUnits(roles[i].hourlyRate), m_file.locale())});
        values.append({QStringLiteral("People") + n, ValueForms::formatInteger(roles[i].people)});
    }
    m_file.WriteSection(RolesSection, values);
}

MeterStore::LiveViewChoices MeterStore::liveView() const
{
    LiveViewChoices c;
    c.on = Ini::readBool(m_file, Keys::LiveView);
    c.lan = Ini::readBool(m_file, Keys::LiveViewLan);
    // Port 0 would be any port, a new one each start: not an address to give out.
    c.port = static_cast<quint16>(Ini::readInteger(m_file, Keys::LiveViewPort, 1, 65535));
    // A key is letters, digits, '-' and '_' only: anything else is no key, and a new one is made.
    const QString key = m_file.ReadString(Keys::Section, Keys::LiveViewKey.Name(), QString());
    // Compiled once, at the first call. A key of 15 characters, or one with a space in it, does
    // not match and leaves c.key empty, which callers must take as "no key yet".
    static const QRegularExpression keyForm(QStringLiteral("^[A-Za-z0-9_-]{16,128}$"));
    if (keyForm.match(key).hasMatch())
        c.key = key.toLatin1();
    c.secondScreen = Ini::readBool(m_file, Keys::SecondScreen);
    c.secondScreenName = m_file.ReadString(Keys::Section, Keys::SecondScreenName.Name(), QString());
    return c;
}

MeterStore::TeamChoices MeterStore::team() const
{
    TeamChoices c;
    c.server = m_file.ReadString(Keys::Section, Keys::TeamServer.Name(), QString());
    c.name = QUrl::fromPercentEncoding(m_file.ReadString(Keys::Section, Keys::TeamName.Name(), QString()).toLatin1());
    if (c.name.isEmpty())
        c.name = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME"));
    return c;
}

void MeterStore::setTeam(const TeamChoices &c)
{
    beginWrites();
    try {
        m_file.WriteString(Keys::Section, Keys::TeamServer.Name(), cut(c.server, MaxServer));
        m_file.WriteString(Keys::Section, Keys::TeamName.Name(),
                           QString::fromLatin1(QUrl::toPercentEncoding(cut(c.name, MaxName))));
    } catch (...) {
        dropWrites();
        throw;
    }
    commitWrites();
}

MeterStore::CalendarChoices MeterStore::calendarServer() const
{
    CalendarChoices c;
    c.server = m_file.ReadString(Keys::Section, Keys::CalendarServer.Name(), QString()).left(MaxServer);
    c.user = QUrl::fromPercentEncoding(m_file.ReadString(Keys::Section, Keys::CalendarUser.Name(), QString()).toLatin1())
                 .left(MaxName);
    c.start = Ini::readInteger(m_file, Keys::CalendarArm, 0, 1) == 1;
    return c;
}

void MeterStore::setCalendarServer(const CalendarChoices &c)
{
    beginWrites();
    try {
        m_file.WriteString(Keys::Section, Keys::CalendarServer.Name(), cut(c.server, MaxServer));
        m_file.WriteString(Keys::Section, Keys::CalendarUser.Name(),
                           QString::fromLatin1(QUrl::toPercentEncoding(cut(c.user, MaxName))));
        m_file.WriteInteger(Keys::Section, Keys::CalendarArm.Name(), c.start ? 1 : 0);
    } catch (...) {
        dropWrites();
        throw;
    }
    commitWrites();
}

namespace {

// This machine, as a digest of its machine id (the id itself is not to be shown); empty without one.
QString machineDigest()
{
    for (const char *path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QFile f(QString::fromLatin1(path));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray id = f.read(64).trimmed();
        if (!id.isEmpty())
            return QString::fromLatin1(
                QCryptographicHash::hash("tarvo-team:" + id, QCryptographicHash::Sha256).toHex().left(32));
    }
    return QString();
}

} // namespace

QString MeterStore::teamSource(bool *madeAnew)
{
    QString source = m_file.ReadString(Keys::Section, Keys::TeamSource.Name(), QString());
    const QString was = m_file.ReadString(Keys::Section, Keys::TeamMachine.Name(), QString());
    const QString here = machineDigest();
    static const QRegularExpression form(QStringLiteral("^[0-9a-f-]{36}$"));
    const bool valid = form.match(source).hasMatch();
    // Another machine's: its rows and these are not one history.
    const bool copied = valid && !was.isEmpty() && !here.isEmpty() && was != here;
    if (madeAnew)
        *madeAnew = copied;
    if (!valid || copied)
        source = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!valid || copied || was != here) {
        beginWrites();
        try {
            m_file.WriteString(Keys::Section, Keys::TeamSource.Name(), source);
            if (!here.isEmpty())
                m_file.WriteString(Keys::Section, Keys::TeamMachine.Name(), here);
        } catch (...) {
            dropWrites();
            throw;
        }
        commitWrites();
    }
    return source;
}

void MeterStore::setLiveView(const LiveViewChoices &c)
{
    // The remote's key commands the meter: the file that holds it is for its owner's eyes only,
    // before the key is in it and after (a file made new by this write).
    const auto ownerOnly = [this, &c] {
        if (!c.key.isEmpty())
            OwnerOnly::restrict(m_file.FileName());
    };
    ownerOnly();
    beginWrites();
    try {
        Ini::writeBool(m_file, Keys::LiveView, c.on);
        Ini::writeBool(m_file, Keys::LiveViewLan, c.lan);
        Ini::writeInteger(m_file, Keys::LiveViewPort, c.port);
        m_file.WriteString(Keys::Section, Keys::LiveViewKey.Name(), QString::fromLatin1(c.key));
        Ini::writeBool(m_file, Keys::SecondScreen, c.secondScreen);
        m_file.WriteString(Keys::Section, Keys::SecondScreenName.Name(), cut(c.secondScreenName, MaxName));
    } catch (...) {
        dropWrites();
        throw;
    }
    commitWrites();
    ownerOnly();
}

void MeterStore::setSplit(std::int32_t percent)
{
    Ini::writeInteger(m_file, Keys::Split, percent);
}
void MeterStore::setHourlyRate(Currency::Raw rate)
{
    Ini::writeMoney(m_file, Keys::HourlyRate, rate);
}
void MeterStore::setAttendees(std::int32_t attendees)
{
    Ini::writeInteger(m_file, Keys::Attendees, attendees);
}
void MeterStore::setWarningMinutes(std::int32_t minutes)
{
    Ini::writeInteger(m_file, Keys::Warning, minutes);
}
void MeterStore::setBudget(Currency::Raw budget)
{
    Ini::writeMoney(m_file, Keys::Budget, budget);
}
void MeterStore::setHours(double hours)
{
    Ini::writeNumber(m_file, Keys::Hour, hours);
}
void MeterStore::setMinutes(double minutes)
{
    Ini::writeNumber(m_file, Keys::Min, minutes);
}
void MeterStore::setTimeLimit(bool on)
{
    Ini::writeBool(m_file, Keys::Timestop, on);
}
void MeterStore::setCountDown(bool on)
{
    Ini::writeBool(m_file, Keys::CountDown, on);
}
void MeterStore::setTimeReset(bool on)
{
    Ini::writeBool(m_file, Keys::TimeReset, on);
}
void MeterStore::setTrayClose(bool on)
{
    Ini::writeBool(m_file, Keys::TrayClose, on);
}
void MeterStore::setClickstart(bool on)
{
    Ini::writeBool(m_file, Keys::Clickstart, on);
}
void MeterStore::setOnTop(bool on)
{
    Ini::writeBool(m_file, Keys::OnTop, on);
}

Currency::Raw MeterStore::runAmount(bool timeLimit, double fallbackUnits) const
{
    // Each mode has its own amount key, so a run in one mode does not disturb the stored run of
    // the other. runAlarm() and setRun() choose by the same flag; an amount and an alarm state
    // belong together only when both were read with the same mode.
    return Ini::readMoney(m_file, timeLimit ? Keys::RTime : Keys::Remain, fallbackUnits);
}

std::int32_t MeterStore::runAlarm(bool timeLimit) const
{
    return Ini::readInteger(m_file, timeLimit ? Keys::TAlarm : Keys::BAlarm, 0);
}

QString MeterStore::runCurrency(bool timeLimit, const QString &fallback) const
{
    const QString code =
        m_file.ReadString(Keys::Section, (timeLimit ? Keys::TCurrency : Keys::BCurrency).Name(), QString());
    if (!code.isEmpty())
        return CurrencyCodes::normalized(code);
    const bool stored =
        !m_file.ReadString(Keys::Section, (timeLimit ? Keys::RTime : Keys::Remain).Name(), QString()).isEmpty();
    return stored ? CurrencyCodes::Default : CurrencyCodes::normalized(fallback);
}

void MeterStore::setRun(bool timeLimit, Currency::Raw amount, std::int32_t alarmState, const QString &currency)
{
    Ini::writeMoney(m_file, timeLimit ? Keys::RTime : Keys::Remain, amount);
    Ini::writeInteger(m_file, timeLimit ? Keys::TAlarm : Keys::BAlarm, alarmState);
    // A file that never held another currency is left as an older program wrote it.
    const QString key = (timeLimit ? Keys::TCurrency : Keys::BCurrency).Name();
    const QString code = CurrencyCodes::normalized(currency);
    if (code != CurrencyCodes::Default || !m_file.ReadString(Keys::Section, key, QString()).isEmpty())
        m_file.WriteString(Keys::Section, key, code);
}

double MeterStore::timeLimitRunUnits(double fallback) const
{
    // Reads the number past Currency, which keeps four decimals: 1.23456 units would come back
    // from runAmount() as 1.2346, and repeated rescaling would add up such errors. It is the same
    // key setRun() writes in time-limit mode, so the last writer of either kind counts.
    return m_file.ReadFloat(Keys::Section, Keys::RTime.Name(), fallback);
}

void MeterStore::setTimeLimitRunUnits(double units)
{
    Ini::writeNumber(m_file, Keys::RTime, units);
}

void MeterStore::setTimeLimitAlarm(std::int32_t alarmState)
{
    Ini::writeInteger(m_file, Keys::TAlarm, alarmState);
}

QString MeterStore::rowText(const RunRecord &r)
{
    // Numbers only, and the note percent-encoded: nothing in it can end the line or the field. A row
    // charged by roles has their rate last, where a program that knows none leaves it alone.
    QStringList fields{QString::number(r.start.toMSecsSinceEpoch()),
                       QString::number(r.end.toMSecsSinceEpoch()),
                       QString::number(r.seconds),
                       QString::number(int(r.timeLimit)),
                       QString::number(int(r.countDown)),
                       QString::number(r.hourlyRate),
                       QString::number(r.attendees),
                       QString::number(r.money),
                       QString::number(int(r.excess)),
                       QString::fromLatin1(QUrl::toPercentEncoding(r.note))};
    // A row in another currency than the euro has its code after that (the roles' rate left empty
    // when there is none); a row in euros reads as an older program wrote it.
    const bool euro = r.currency == CurrencyCodes::Default;
    if (r.rolesRate)
        fields << QString::number(*r.rolesRate);
    else if (!euro)
        fields << QString();
    if (!euro)
        fields << r.currency;
    return fields.join(QLatin1Char(';'));
}

std::optional<RunRecord> MeterStore::rowFromText(const QString &uid, const QString &text)
{
    const QStringList f = text.split(QLatin1Char(';'));
    if (f.size() < 10 || f.size() > 12 || uid.isEmpty())
        return std::nullopt;
    bool ok[9] = {};
    RunRecord r;
    r.uid = uid;
    const qint64 start = f[0].toLongLong(&ok[0]);
    const qint64 end = f[1].toLongLong(&ok[1]);
    r.seconds = f[2].toLongLong(&ok[2]);
    r.timeLimit = f[3].toInt(&ok[3]) != 0;
    r.countDown = f[4].toInt(&ok[4]) != 0;
    r.hourlyRate = f[5].toLongLong(&ok[5]);
    r.attendees = f[6].toInt(&ok[6]);
    r.money = f[7].toLongLong(&ok[7]);
    r.excess = f[8].toInt(&ok[8]) != 0;
    r.note = boundedNote(QUrl::fromPercentEncoding(f[9].toLatin1()));
    if (f.size() == 12) {
        // Not read as EUR: a row of another currency that cannot be read is no row of it.
        if (CurrencyCodes::normalized(f[11]) != f[11])
            return std::nullopt;
        r.currency = f[11];
    }
    if (f.size() >= 11 && !(f.size() == 12 && f[10].isEmpty())) {
        bool rolesOk = false;
        r.rolesRate = f[10].toLongLong(&rolesOk);
        if (!rolesOk)
            return std::nullopt;
    }
    for (bool b : ok) {
        if (!b)
            return std::nullopt;
    }
    r.start = QDateTime::fromMSecsSinceEpoch(start, Qt::UTC);
    r.end = QDateTime::fromMSecsSinceEpoch(end, Qt::UTC);
    return r;
}

QVector<RunRecord> MeterStore::pendingRows() const
{
    // The side file's rows are the older ones; a row in both (a kill between the two writes) once.
    QVector<RunRecord> rows;
    QSet<QString> uids;
    for (const TIniFile *file : {&m_side, &m_file}) {
        if (file == &m_side && !QFileInfo::exists(m_side.FileName()))
            continue;
        for (const auto &[uid, text] : file->ReadSection(PendingSection)) {
            auto row = rowFromText(uid, text);
            if (row && !uids.contains(row->uid)) {
                uids.insert(row->uid);
                rows.push_back(std::move(*row));
            }
        }
    }
    return rows;
}

void MeterStore::setPendingRows(const QVector<RunRecord> &rows)
{
    const auto section = [](QVector<RunRecord>::const_iterator from, QVector<RunRecord>::const_iterator to) {
        QList<std::pair<QString, QString>> values;
        values.reserve(to - from);
        for (auto r = from; r != to; ++r)
            values.append({r->uid, rowText(*r)});
        return values;
    };
    // The oldest beyond what the settings file lists go to the side file first: a row leaves the
    // settings file only once the side file holds it. Beyond both, the oldest wait in memory.
    const qsizetype aside = std::max<qsizetype>(0, rows.size() - MaxListedRows);
    const qsizetype sideFrom = std::max<qsizetype>(0, aside - MaxSideRows);
    if (aside > 0) {
        // Made for its owner's eyes only before anything is in it; the replacement keeps the mode.
        OwnerOnly::create(m_side.FileName());
        m_side.WriteSection(PendingSection, section(rows.cbegin() + sideFrom, rows.cbegin() + aside));
    } else if (QFileInfo::exists(m_side.FileName())) {
        // Every row the side file held is in the history or listed in the settings file.
        QFile::remove(m_side.FileName());
    }
    m_file.WriteSection(PendingSection, section(rows.cbegin() + aside, rows.cend()));
}
