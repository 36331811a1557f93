// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/IniFile.h"

#include "resources/Texts.h"
#include "settings/IniFileParts.h"
#include "settings/ValueForms.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace IniFileParts {

std::function<void()> &beforeReplaceHook()
{
    static std::function<void()> hook;
    return hook;
}

std::function<bool(const char *)> &ioFaultHook()
{
    static std::function<bool(const char *)> hook;
    return hook;
}

bool injected(const char *call)
{
    if (!ioFaultHook() || !ioFaultHook()(call))
        return false;
    errno = EIO;
    return true;
}

} // namespace IniFileParts

using namespace IniFileParts;

namespace {

std::function<void(const QString &, const QString &)> &writeHook()
{
    static std::function<void(const QString &, const QString &)> hook;
    return hook;
}

// Calls f(text, end) for each line: its text without the end, and the end ("\n", "\r\n", or empty
// for a last line without one); stops when f returns false.
template <class F> void eachLine(QByteArrayView bytes, F &&f)
{
    const char *const begin = bytes.constData();
    qsizetype start = 0;
    while (start < bytes.size()) {
        const void *found = std::memchr(begin + start, '\n', std::size_t(bytes.size() - start));
        const qsizetype nl = found ? static_cast<const char *>(found) - begin : bytes.size();
        qsizetype textEnd = nl;
        if (found && textEnd > start && begin[textEnd - 1] == '\r')
            --textEnd;
        if (!f(bytes.sliced(start, textEnd - start), bytes.sliced(textEnd, (found ? nl + 1 : nl) - textEnd)))
            return;
        start = nl + 1;
    }
}

QList<TIniFile::Line> splitLines(QByteArrayView bytes)
{
    QList<TIniFile::Line> lines;
    eachLine(bytes, [&](QByteArrayView text, QByteArrayView end) {
        lines.append({text.toByteArray(), end.toByteArray()});
        return true;
    });
    return lines;
}

bool sameName(QByteArrayView a, const QString &b)
{
    return QString::fromUtf8(a).compare(b, Qt::CaseInsensitive) == 0;
}

// The section name if the line is a section header.
bool sectionName(QByteArrayView line, QByteArrayView *name)
{
    const QByteArrayView t = line.trimmed();
    if (!t.startsWith('['))
        return false;
    const qsizetype close = t.indexOf(']');
    *name = (close < 0 ? t.sliced(1) : t.sliced(1, close - 1)).trimmed();
    return true;
}

bool isComment(QByteArrayView line)
{
    const QByteArrayView t = line.trimmed();
    return t.startsWith(';') || t.startsWith('#');
}

// Key and raw value if the line is "key=value".
bool keyValue(QByteArrayView line, QByteArrayView *key, QByteArrayView *value)
{
    if (isComment(line))
        return false;
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return false;
    *key = line.first(eq).trimmed();
    *value = line.sliced(eq + 1);
    return !key->isEmpty();
}

} // namespace

namespace IniFileParts {

QByteArray temporaryPrefix(const QByteArray &fileName)
{
    const qsizetype slash = fileName.lastIndexOf('/');
    return fileName.left(slash + 1) + '.' + fileName.mid(slash + 1) + ".tarvo-tmp-";
}

} // namespace IniFileParts

SettingsWriteError::SettingsWriteError(const QString &path) : UserError(Texts::cannotWrite.arg(path)) {}

SettingsWriteError SettingsWriteError::withNote(const QString &note) const
{
    return SettingsWriteError(Text{message() + QLatin1Char('\n') + note});
}

TIniFile::TIniFile(const QString &fileName, const QLocale &locale)
    : m_fileName(QFileInfo(fileName).absoluteFilePath()), m_locale(locale)
{}

void TIniFile::setBeforeReplaceHook(std::function<void()> hook)
{
    beforeReplaceHook() = std::move(hook);
}

void TIniFile::setIoFaultHook(std::function<bool(const char *call)> hook)
{
    ioFaultHook() = std::move(hook);
}

void TIniFile::setWriteHook(std::function<void(const QString &key, const QString &value)> hook)
{
    writeHook() = std::move(hook);
}

TIniFile::Content TIniFile::parse(const QByteArray &data)
{
    // Only where the sections begin is looked for: the lines of a section are split when a write
    // changes it, so a file with many other sections costs one pass over its bytes.
    Content c;
    c.data = data;
    // Some editors begin a UTF-8 file with a byte-order mark: it is no part of the first line.
    if (data.startsWith("\xEF\xBB\xBF"))
        c.bom = data.first(3);
    c.base = data.sliced(c.bom.size());
    const char *const begin = c.base.constData();
    const qsizetype size = c.base.size();
    if (const void *nl = std::memchr(begin, '\n', std::size_t(size));
        nl && nl > begin && static_cast<const char *>(nl)[-1] == '\r')
        c.eol = "\r\n";
    // A header is a line whose first character other than white space is '['.
    auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\v' || ch == '\f'; };
    std::vector<qsizetype> headers;
    qsizetype from = 0;
    while (const void *found = std::memchr(begin + from, '[', std::size_t(size - from))) {
        const qsizetype bracket = static_cast<const char *>(found) - begin;
        qsizetype lineStart = bracket;
        while (lineStart > 0 && blank(begin[lineStart - 1]))
            --lineStart;
        if (lineStart == 0 || begin[lineStart - 1] == '\n')
            headers.push_back(lineStart);
        // On to the next line: a line has one header at most.
        const void *nl = std::memchr(begin + bracket, '\n', std::size_t(size - bracket));
        if (!nl)
            break;
        from = static_cast<const char *>(nl) - begin + 1;
    }
    c.blocks.reserve(qsizetype(headers.size()) + 1);
    for (const qsizetype at : headers) {
        c.blocks.last().to = at;
        c.blocks.append(Block{at, at, false, {}});
    }
    c.blocks.last().to = size;
    return c;
}

QByteArray TIniFile::joined(const Content &c)
{
    qsizetype size = 0;
    for (const Block &block : c.blocks) {
        if (!block.split)
            size += block.to - block.from;
        for (const Line &line : block.lines)
            size += line.text.size() + line.end.size();
    }
    QByteArray data;
    data.reserve(c.bom.size() + size);
    data += c.bom;
    for (const Block &block : c.blocks) {
        if (!block.split)
            data += QByteArrayView(c.base).sliced(block.from, block.to - block.from);
        for (const Line &line : block.lines) {
            data += line.text;
            data += line.end;
        }
    }
    return data;
}

template <class F> void TIniFile::eachText(const Content &c, const Block &block, F &&f)
{
    if (block.split) {
        for (const Line &line : block.lines) {
            if (!f(QByteArrayView(line.text)))
                return;
        }
    } else {
        eachLine(QByteArrayView(c.base).sliced(block.from, block.to - block.from),
                 [&](QByteArrayView text, QByteArrayView) { return f(text); });
    }
}

void TIniFile::Content::stamp(const FileStamp &st)
{
    readable = true;
    stored = true;
    file = st;
}

void TIniFile::split(const Content &c, Block &block)
{
    if (block.split)
        return;
    block.lines = splitLines(QByteArrayView(c.base).sliced(block.from, block.to - block.from));
    block.split = true;
}

bool TIniFile::readable() const
{
    return content().readable;
}

qsizetype TIniFile::findSection(const Content &c, const QString &section)
{
    const QString folded = section.toCaseFolded();
    if (const auto known = c.sections.constFind(folded); known != c.sections.cend())
        return *known;
    // Compared as bytes where the names are plain ASCII: no text is made for the headers of the
    // many sections that are not the one asked for.
    const bool ascii =
        std::all_of(folded.cbegin(), folded.cend(), [](QChar ch) { return ch.unicode() < 0x80; });
    auto same = [&](QByteArrayView name) {
        if (ascii && std::all_of(name.cbegin(), name.cend(), [](char ch) { return uchar(ch) < 0x80; }))
            return name.size() == folded.size() &&
                   std::equal(name.cbegin(), name.cend(), folded.cbegin(),
                              [](char a, QChar b) { return QChar::toLower(uchar(a)) == b.unicode(); });
        return QString::fromUtf8(name).toCaseFolded() == folded;
    };
    qsizetype found = -1;
    for (qsizetype b = 1; b < c.blocks.size() && found < 0; ++b) {
        QByteArrayView header;
        eachText(c, c.blocks[b], [&](QByteArrayView text) {
            header = text;
            return false; // the first line only
        });
        QByteArrayView name;
        if (sectionName(header, &name) && same(name))
            found = b;
    }
    c.sections.insert(folded, found);
    return found;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Content &current = m_pending ? *m_pending : content();
    const qsizetype at = findSection(current, section);
    if (at < 0)
        return defaultValue;
    std::optional<QString> found;
    auto look = [&](QByteArrayView text) {
        QByteArrayView k, v;
        if (keyValue(text, &k, &v) && sameName(k, key))
            found = ValueForms::unquote(QString::fromUtf8(v));
        return !found;
    };
    // The section's header is its block's first line.
    bool header = true;
    eachText(current, current.blocks[at],
             [&](QByteArrayView text) { return std::exchange(header, false) || look(text); });
    return found.value_or(defaultValue);
}

std::optional<TIniFile::Content> TIniFile::writable()
{
    // A file that is there but cannot be read, or is no file we may read, is left as it is.
    const Content &current = m_pending ? *m_pending : content();
    if (!current.readable) {
        if (m_quietWhileUnreadable)
            return std::nullopt;
        throw SettingsWriteError(m_fileName);
    }
    // The batch's own content is changed in place; otherwise a copy, which shares the blocks this
    // write leaves alone.
    std::optional<Content> next = m_pending ? std::move(*m_pending) : current;
    m_pending = std::nullopt;
    return next;
}

void TIniFile::endLastLine(Content &next)
{
    for (qsizetype b = next.blocks.size() - 1; b >= 0; --b) {
        Block &block = next.blocks[b];
        if (block.split ? block.lines.isEmpty() : block.from == block.to)
            continue;
        if (block.split ? block.lines.last().end.isEmpty() : next.base.at(block.to - 1) != '\n') {
            split(next, block);
            block.lines.last().end = next.eol;
        }
        break;
    }
}

void TIniFile::store(Content &&next)
{
    if (m_batchDepth > 0) {
        // Gathered: the batch's writes reach the file together, its bytes made once at the end.
        m_pending = std::move(next);
        return;
    }
    replaceUnlessSame(std::move(next));
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    if (writeHook())
        writeHook()(key, value);
    std::optional<Content> writing = writable();
    if (!writing)
        return;
    Content &next = *writing;
    const qsizetype at = findSection(next, section);
    endLastLine(next);
    const QByteArray line = key.toUtf8() + '=' + value.toUtf8();
    if (at >= 0) {
        Block &block = next.blocks[at];
        split(next, block);
        QList<Line> &lines = block.lines;
        bool replaced = false;
        for (qsizetype i = 1; i < lines.size() && !replaced; ++i) {
            QByteArrayView k, v;
            if (keyValue(lines[i].text, &k, &v) && sameName(k, key)) {
                lines[i].text = k.toByteArray() + '=' + value.toUtf8();
                replaced = true;
            }
        }
        if (!replaced) {
            // After the last non-blank line of the section, so blank separators stay below it.
            qsizetype i = lines.size();
            while (i > 1 && lines[i - 1].text.trimmed().isEmpty())
                --i;
            lines.insert(i, {line, next.eol});
        }
    } else {
        next.blocks.append(Block{0, 0, true, {{'[' + section.toUtf8() + ']', next.eol}, {line, next.eol}}});
        next.sections.insert(section.toCaseFolded(), next.blocks.size() - 1);
    }
    store(std::move(next));
}

QList<std::pair<QString, QString>> TIniFile::ReadSection(const QString &section) const
{
    const Content &current = m_pending ? *m_pending : content();
    QList<std::pair<QString, QString>> values;
    const qsizetype at = findSection(current, section);
    if (at < 0)
        return values;
    bool header = true;
    eachText(current, current.blocks[at], [&](QByteArrayView text) {
        QByteArrayView k, v;
        if (!std::exchange(header, false) && keyValue(text, &k, &v))
            values.append({QString::fromUtf8(k), ValueForms::unquote(QString::fromUtf8(v))});
        return true;
    });
    return values;
}

void TIniFile::WriteSection(const QString &section, const QList<std::pair<QString, QString>> &values)
{
    {
        const Content &current = m_pending ? *m_pending : content();
        if (current.readable && values.isEmpty() && findSection(current, section) < 0)
            return; // nothing to remove
    }
    std::optional<Content> writing = writable();
    if (!writing)
        return;
    Content &next = *writing;
    const qsizetype at = findSection(next, section);
    QList<Line> lines;
    if (!values.isEmpty()) {
        lines.append({'[' + section.toUtf8() + ']', next.eol});
        for (const auto &[key, value] : values)
            lines.append({key.toUtf8() + '=' + value.toUtf8(), next.eol});
    }
    if (at >= 0 && values.isEmpty()) {
        next.blocks.removeAt(at);
        next.sections.clear(); // the blocks after it moved
    } else if (at >= 0) {
        Block &block = next.blocks[at];
        split(next, block);
        // Blank lines that part it from the next section stay.
        qsizetype blank = block.lines.size();
        while (blank > 1 && block.lines[blank - 1].text.trimmed().isEmpty())
            --blank;
        lines += block.lines.mid(blank);
        block.lines = std::move(lines);
    } else {
        endLastLine(next);
        next.blocks.append(Block{0, 0, true, std::move(lines)});
        next.sections.insert(section.toCaseFolded(), next.blocks.size() - 1);
    }
    store(std::move(next));
}

void TIniFile::replaceUnlessSame(Content &&next)
{
    // The start-up writes back what it has just read; rewriting the very same bytes (and waiting
    // for the disk twice) gains nothing. A folder we could not write to is still tried, so the
    // user hears of it at once.
    QByteArray data = joined(next);
    const Content &stored = content();
    if (stored.stored && stored.readable && data == stored.data && mayReplace())
        return;
    const FileStamp st = replaceFile(data);
    // What was written is what the next read would find: kept, not read and parsed again.
    next.data = std::move(data);
    next.stamp(st);
    m_content = std::move(next);
}

void TIniFile::beginBatch()
{
    ++m_batchDepth;
}

void TIniFile::commitBatch()
{
    if (m_batchDepth == 0 || --m_batchDepth > 0)
        return;
    if (std::optional<Content> pending = std::exchange(m_pending, std::nullopt))
        replaceUnlessSame(std::move(*pending));
}

void TIniFile::abortBatch()
{
    if (m_batchDepth == 0 || --m_batchDepth > 0)
        return;
    m_pending = std::nullopt;
}

QByteArray TIniFile::folder() const
{
    return QFile::encodeName(QFileInfo(m_fileName).absolutePath());
}

std::int32_t TIniFile::ReadInteger(const QString &section, const QString &key,
                                   std::int32_t defaultValue) const
{
    return ValueForms::parseInteger(ReadString(section, key, QString())).value_or(defaultValue);
}

void TIniFile::WriteInteger(const QString &section, const QString &key, std::int32_t value)
{
    WriteString(section, key, ValueForms::formatInteger(value));
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TIniFile::ReadFloat(const QString &section, const QString &key, double defaultValue) const
{
    const QString text = ReadString(section, key, QString());
    if (text.isEmpty())
        return defaultValue;
    return ValueForms::parseNumber(text, m_locale).value_or(defaultValue);
}

void TIniFile::WriteFloat(const QString &section, const QString &key, double value)
{
    WriteString(section, key, ValueForms::formatNumber(value, m_locale));
}
