// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a settings file: reading never fails, and a write changes exactly one line (or
// adds one, or the section with it), keeps every other byte, and reads back.
#include "settings/IniFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

QString folder()
{
    static const QString path = [] {
        QByteArray base = QDir::tempPath().toLocal8Bit() + "/tarvo-fuzz-XXXXXX";
        if (::access("/dev/shm", W_OK) == 0)
            base = "/dev/shm/tarvo-fuzz-XXXXXX";
        return QString::fromLocal8Bit(::mkdtemp(base.data()));
    }();
    return path;
}

QByteArray pick(const std::uint8_t *&data, std::size_t &size, const char *alphabet, std::size_t max)
{
    QByteArray out;
    if (size == 0)
        return out;
    std::size_t n = *data++ % (max + 1);
    --size;
    const std::size_t letters = std::strlen(alphabet);
    for (; n > 0 && size > 0; --n, --size)
        out += alphabet[*data++ % letters];
    return out;
}

// The first line end of the file decides the end of the lines a write adds.
QByteArray lineEnd(const QByteArray &file)
{
    const qsizetype nl = file.indexOf('\n');
    return nl > 0 && file.at(nl - 1) == '\r' ? QByteArray("\r\n") : QByteArray("\n");
}

// True when after is before with one line replaced by "key=value", or one line "key=value" added
// at a line start, or "[Default]" and that line added at the end.
bool oneLineChanged(QByteArray before, QByteArray after, const QByteArray &key, const QByteArray &value)
{
    // A byte-order mark is no part of the first line: it stays in front, and the lines follow it.
    static const QByteArray bom("\xEF\xBB\xBF");
    if (before.startsWith(bom)) {
        if (!after.startsWith(bom))
            return false;
        before.remove(0, bom.size());
        after.remove(0, bom.size());
    }
    const QByteArray eol = lineEnd(before);
    // A last line without a line end gets one; a '\r' at its end is its text, not a line end.
    qsizetype added = -1;
    if (!before.isEmpty() && !before.endsWith('\n')) {
        added = before.size() + eol.size() - 1;
        before += eol;
    }
    const QByteArray line = key + '=' + value;
    for (qsizetype start = 0; start <= before.size();) {
        if (after == before.left(start) + line + eol + before.mid(start))
            return true;
        qsizetype end = before.indexOf('\n', start);
        if (end < 0)
            break;
        const qsizetype next = end + 1;
        if (end > start && before.at(end - 1) == '\r' && !(end == added && eol == "\n"))
            --end;
        const QByteArray text = before.mid(start, end - start);
        if (const qsizetype eq = text.indexOf('='); eq >= 0) {
            if (after == before.left(start) + text.left(eq).trimmed() + '=' + value + before.mid(end))
                return true;
        }
        start = next;
    }
    return after == before + "[Default]" + eol + line + eol;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray key = pick(data, size, "RemainHourlyRateBudgetsplitXYZ_09", 12);
    const QByteArray value = pick(data, size, "0123456789,.-E xyz", 24).trimmed();
    if (key.isEmpty())
        key = "Remain";
    const QByteArray before(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString path = folder() + QStringLiteral("/tarvo.ini");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(before) != before.size())
            std::abort();
    }
    TIniFile ini(path);
    const QString section = QStringLiteral("Default");
    const QString name = QString::fromLatin1(key);
    (void)ini.ReadString(section, name, QString());
    (void)ini.ReadInteger(section, name, 7);
    (void)ini.ReadFloat(section, name, 7.5);
    (void)ini.ReadBool(section, name, true);

    ini.WriteString(section, name, QString::fromLatin1(value));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray after = f.readAll();
    if (!oneLineChanged(before, after, key, value))
        std::abort();
    if (ini.ReadString(section, name, QStringLiteral("<none>")) != QString::fromLatin1(value))
        std::abort();
    return 0;
}
