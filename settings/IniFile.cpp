// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/IniFile.h"

#include "resources/Texts.h"
#include "settings/ValueForms.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

// Whether a test wants this system call to fail (then errno is EIO).
bool injected(const char *call)
{
    if (!ioFaultHook() || !ioFaultHook()(call))
        return false;
    errno = EIO;
    return true;
}

std::function<void(const QString &, const QString &)> &writeHook()
{
    static std::function<void(const QString &, const QString &)> hook;
    return hook;
}

QByteArray joined(const QList<TIniFile::Line> &lines)
{
    qsizetype size = 0;
    for (const TIniFile::Line &line : lines)
        size += line.text.size() + line.end.size();
    QByteArray data;
    data.reserve(size);
    for (const TIniFile::Line &line : lines) {
        data += line.text;
        data += line.end;
    }
    return data;
}

QList<TIniFile::Line> splitLines(const QByteArray &data)
{
    QList<TIniFile::Line> lines;
    lines.reserve(data.count('\n') + 1);
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype nl = data.indexOf('\n', start);
        if (nl < 0) {
            lines.append({data.mid(start), QByteArray()});
            break;
        }
        qsizetype textEnd = nl;
        if (textEnd > start && data.at(textEnd - 1) == '\r')
            --textEnd;
        lines.append({data.mid(start, textEnd - start), data.mid(textEnd, nl + 1 - textEnd)});
        start = nl + 1;
    }
    return lines;
}

bool sameName(const QByteArray &a, const QString &b)
{
    return QString::fromUtf8(a).compare(b, Qt::CaseInsensitive) == 0;
}

// The section name if the line is a section header.
bool sectionName(const QByteArray &line, QByteArray *name)
{
    const QByteArray t = line.trimmed();
    if (!t.startsWith('['))
        return false;
    const qsizetype close = t.indexOf(']');
    *name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
    return true;
}

bool isComment(const QByteArray &line)
{
    const QByteArray t = line.trimmed();
    return t.startsWith(';') || t.startsWith('#');
}

// Key and raw value if the line is "key=value".
bool keyValue(const QByteArray &line, QByteArray *key, QByteArray *value)
{
    if (isComment(line))
        return false;
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return false;
    *key = line.left(eq).trimmed();
    *value = line.mid(eq + 1);
    return !key->isEmpty();
}

// The start of our temporary files' names in the file's folder: hidden, and with a marker no
// user would choose.
QByteArray temporaryPrefix(const QByteArray &fileName)
{
    const qsizetype slash = fileName.lastIndexOf('/');
    return fileName.left(slash + 1) + '.' + fileName.mid(slash + 1) + ".tarvo-tmp-";
}

} // namespace

SettingsWriteError::SettingsWriteError(const QString &path) : UserError(Texts::cannotWrite.arg(path)) {}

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

const TIniFile::Content &TIniFile::content() const
{
    // Opened without blocking (a FIFO would hang the start) and read only as a regular file of at
    // most MaxSize bytes; a missing file, or a link to nothing, reads as empty. Parsed again only
    // when the file changed since the last read.
    const QByteArray path = QFile::encodeName(m_fileName);
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const bool missing = errno == ENOENT;
        m_content = Content{};
        m_content.readable = missing;
        return m_content;
    }
    struct stat st = {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= MaxSize;
    if (regular && m_content.stored && m_content.device == st.st_dev && m_content.inode == st.st_ino &&
        m_content.size == st.st_size && m_content.modified.tv_sec == st.st_mtim.tv_sec &&
        m_content.modified.tv_nsec == st.st_mtim.tv_nsec) {
        ::close(fd);
        return m_content;
    }
    m_content = Content{};
    if (!regular) {
        ::close(fd);
        return m_content; // there, but not ours to read or to replace
    }
    QByteArray data(static_cast<qsizetype>(st.st_size) + 1, Qt::Uninitialized);
    qsizetype done = 0;
    bool failed = false;
    while (done < data.size()) {
        const ssize_t n = ::read(fd, data.data() + done, static_cast<size_t>(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0)
            break;
        done += n;
    }
    ::close(fd);
    // Grown while read beyond what it was: read again next time.
    if (failed || done > st.st_size)
        return m_content;
    data.truncate(done);
    m_content.readable = true;
    m_content.stored = true;
    m_content.device = st.st_dev;
    m_content.inode = st.st_ino;
    m_content.size = st.st_size;
    m_content.modified = st.st_mtim;
    m_content.data = data;
    m_content.lines = splitLines(data);
    return m_content;
}

bool TIniFile::readable() const
{
    return content().readable;
}

void TIniFile::findSection(const Content &c, const QString &section, qsizetype *begin, qsizetype *end)
{
    // Every setting is looked up by its section, many at the start: in a file with many other
    // sections they are found once, not by reading all its lines for each setting.
    if (!c.sections) {
        c.sections.emplace();
        std::optional<QString> open; // the section being read, while it is the first of its name
        for (qsizetype i = 0; i < c.lines.size(); ++i) {
            QByteArray name;
            if (!sectionName(c.lines[i].text, &name))
                continue;
            if (open) {
                (*c.sections)[*open].second = i;
                open.reset();
            }
            const QString folded = QString::fromUtf8(name).toCaseFolded();
            if (!c.sections->contains(folded)) {
                c.sections->insert(folded, {i + 1, c.lines.size()});
                open = folded;
            }
        }
    }
    const auto found = c.sections->constFind(section.toCaseFolded());
    *begin = found == c.sections->cend() ? -1 : found->first;
    *end = found == c.sections->cend() ? c.lines.size() : found->second;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Content &current = m_pending ? *m_pending : content();
    const QList<TIniFile::Line> &lines = current.lines;
    qsizetype begin = 0, end = 0;
    findSection(current, section, &begin, &end);
    if (begin < 0)
        return defaultValue;
    for (qsizetype i = begin; i < end; ++i) {
        QByteArray k, v;
        if (keyValue(lines[i].text, &k, &v) && sameName(k, key))
            return ValueForms::unquote(QString::fromUtf8(v));
    }
    return defaultValue;
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    if (writeHook())
        writeHook()(key, value);
    // A file that is there but cannot be read, or is no file we may read, is left as it is.
    const Content &current = m_pending ? *m_pending : content();
    if (!current.readable) {
        if (m_quietWhileUnreadable)
            return;
        throw SettingsWriteError(m_fileName);
    }
    qsizetype begin = 0, end = 0;
    findSection(current, section, &begin, &end);
    // The batch's own content is replaced by this write: its lines are taken, not copied.
    QList<TIniFile::Line> lines = m_pending ? std::move(m_pending->lines) : current.lines;
    // New lines take the file's own line end.
    const QByteArray eol =
        (!lines.isEmpty() && lines.first().end == "\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    if (!lines.isEmpty() && lines.last().end.isEmpty())
        lines.last().end = eol;
    bool replaced = false;
    if (begin >= 0) {
        for (qsizetype i = begin; i < end && !replaced; ++i) {
            QByteArray k, v;
            if (keyValue(lines[i].text, &k, &v) && sameName(k, key)) {
                lines[i].text = k + '=' + value.toUtf8();
                replaced = true;
            }
        }
        if (!replaced) {
            // After the last non-blank line of the section, so blank separators stay below it.
            qsizetype at = end;
            while (at > begin && lines[at - 1].text.trimmed().isEmpty())
                --at;
            lines.insert(at, {key.toUtf8() + '=' + value.toUtf8(), eol});
        }
    } else {
        lines.append({'[' + section.toUtf8() + ']', eol});
        lines.append({key.toUtf8() + '=' + value.toUtf8(), eol});
    }

    if (m_batchDepth > 0) {
        // Gathered: the batch's writes reach the file together, its bytes made once at the end.
        Content pending;
        pending.readable = true;
        pending.stored = true;
        pending.lines = std::move(lines);
        // A value replaced in its line moves no line: the sections are where they were.
        if (replaced)
            pending.sections = current.sections;
        m_pending = std::move(pending);
        return;
    }
    const QByteArray data = joined(lines);
    replaceUnlessSame(data);
}

void TIniFile::replaceUnlessSame(const QByteArray &data)
{
    // The start-up writes back what it has just read; rewriting the very same bytes (and waiting
    // for the disk twice) gains nothing. A folder we could not write to is still tried, so the
    // user hears of it at once.
    const Content &stored = content();
    if (stored.stored && stored.readable && data == stored.data && mayReplace())
        return;
    replaceFile(data);
}

void TIniFile::beginBatch()
{
    ++m_batchDepth;
}

void TIniFile::commitBatch()
{
    if (m_batchDepth == 0 || --m_batchDepth > 0)
        return;
    if (const std::optional<Content> pending = std::exchange(m_pending, std::nullopt))
        replaceUnlessSame(joined(pending->lines));
}

void TIniFile::abortBatch()
{
    if (m_batchDepth == 0 || --m_batchDepth > 0)
        return;
    m_pending.reset();
}

QByteArray TIniFile::folder() const
{
    return QFile::encodeName(QFileInfo(m_fileName).absolutePath());
}

bool TIniFile::mayReplace() const
{
    return ::faccessat(AT_FDCWD, folder().constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

void TIniFile::replaceFile(const QByteArray &data) const
{
    // The whole new content reaches the disk in a temporary file beside the old one before it
    // takes the old one's place; a full disk or any other failure leaves the old file as it was.
    const QByteArray path = QFile::encodeName(m_fileName);
    struct Temporary
    {
        QByteArray name;
        int fd = -1;
        bool renamed = false;
        ~Temporary()
        {
            if (fd >= 0)
                ::close(fd);
            if (!renamed)
                ::unlink(name.constData());
        }
    } temporary{temporaryPrefix(path) + "XXXXXX"};
    temporary.fd = injected("open") ? -1 : ::mkostemp(temporary.name.data(), O_CLOEXEC);
    if (temporary.fd < 0) {
        temporary.renamed = true; // nothing was created
        throw SettingsWriteError(m_fileName);
    }
    struct stat old = {};
    mode_t mode = 0;
    if (::stat(path.constData(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(temporary.fd, mode) != 0)
        throw SettingsWriteError(m_fileName);
    for (qsizetype done = 0; done < data.size();) {
        const ssize_t n = injected("write") ? -1
                                            : ::write(temporary.fd, data.constData() + done,
                                                      static_cast<size_t>(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw SettingsWriteError(m_fileName);
        done += n;
    }
    const int fd = std::exchange(temporary.fd, -1);
    if (injected("fsync") || ::fsync(fd) != 0) {
        ::close(fd);
        throw SettingsWriteError(m_fileName);
    }
    if (::close(fd) != 0 || injected("close"))
        throw SettingsWriteError(m_fileName);
    if (beforeReplaceHook())
        beforeReplaceHook()();
    if (injected("rename") || ::rename(temporary.name.constData(), path.constData()) != 0)
        throw SettingsWriteError(m_fileName);
    temporary.renamed = true;
    // The rename itself is made lasting with the folder.
    if (const int dir = ::open(folder().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

int TIniFile::removeStaleTemporaries(const QString &fileName)
{
    // Ours are hidden, carry our marker and six letters or digits, and are regular files of this
    // user: a file the user named (tarvo.ini.backup), a link or a folder is never touched. Read
    // with the plain directory calls: this runs at every start.
    const QFileInfo info(fileName);
    const QByteArray prefix = temporaryPrefix(QFile::encodeName(info.fileName()));
    DIR *dir = ::opendir(QFile::encodeName(info.absolutePath()).constData());
    if (!dir)
        return 0;
    auto letterOrDigit = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    };
    int removed = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.size() != std::size_t(prefix.size()) + 6 || !name.starts_with(prefix.constData()) ||
            !std::all_of(name.end() - 6, name.end(), letterOrDigit))
            continue;
        struct stat st = {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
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
