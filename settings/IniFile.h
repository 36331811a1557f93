// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/UserError.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// Raised when a value cannot be written; the text names the file's full path.
class SettingsWriteError : public UserError
{
  public:
    explicit SettingsWriteError(const QString &path);
    // The same error with what became of the operation said after it.
    SettingsWriteError withNote(const QString &note) const;

  private:
    struct Text
    {
        QString message;
    };
    explicit SettingsWriteError(const Text &text) : UserError(text.message) {}
};

// An INI file read and written one key at a time: every read looks at the file (parsing it again
// only when someone else changed it) and every write replaces the file at once. Section and key
// names match without regard to case; a write keeps every other line as it was. Replacement is
// atomic and durable (temporary file written whole and synced, then renamed), so the file is either
// the old one or the new one, never torn, also on a full disk.
//
// It does not interpret comments beyond skipping lines that start with ';' or '#', and when a key or
// section appears twice the first one counts.
class TIniFile
{
  public:
    explicit TIniFile(const QString &fileName, const QLocale &locale = QLocale());

    QString FileName() const { return m_fileName; }
    const QLocale &locale() const { return m_locale; }

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    void WriteString(const QString &section, const QString &key, const QString &value);

    std::int32_t ReadInteger(const QString &section, const QString &key, std::int32_t defaultValue) const;
    void WriteInteger(const QString &section, const QString &key, std::int32_t value);

    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;
    void WriteBool(const QString &section, const QString &key, bool value);

    double ReadFloat(const QString &section, const QString &key, double defaultValue) const;
    void WriteFloat(const QString &section, const QString &key, double value);

    // A whole section's keys and values, in their order; and a section written whole: its lines
    // replaced by these keys (removed, header and all, when there are none). For a list whose
    // length varies, such as rows waiting to be handed on; the write hook does not see it.
    QList<std::pair<QString, QString>> ReadSection(const QString &section) const;
    void WriteSection(const QString &section, const QList<std::pair<QString, QString>> &values);

    // Writes between beginBatch() and commitBatch() reach the file together, in one replacement,
    // and reads in between see them; abortBatch() drops them. Batches nest: the outermost one
    // counts. The write hook still sees every write, in order.
    void beginBatch();
    void commitBatch();
    void abortBatch();

    // Runs after the new content is in the temporary file and before it replaces the file. Lets a
    // test interrupt a write at the worst moment.
    static void setBeforeReplaceHook(std::function<void()> hook);
    // Runs at the start of every write with its key and value text. Lets a test see which keys are
    // written in which order, and make a chosen write fail.
    static void setWriteHook(std::function<void(const QString &key, const QString &value)> hook);

    // Asked before each system call of a replacement ("open", "write", "fsync", "close",
    // "rename"); true makes that call fail as a failing disk would. For tests of every failure.
    static void setIoFaultHook(std::function<bool(const char *call)> hook);

    // Removes temporary files of ours that a killed process left beside the file; only one copy of
    // the program runs, so any such file is stale. Returns how many were removed.
    static int removeStaleTemporaries(const QString &fileName);

    // Whether the file can be read: missing (or a link to nothing), or a regular file of at most
    // MaxSize bytes. One that cannot is neither read nor replaced: reads give the defaults and
    // writes leave it alone.
    bool readable() const;
    static constexpr qint64 MaxSize = 1 << 20;
    // While set, a write to a file that is not readable() does nothing instead of raising
    // SettingsWriteError: for a start that goes on with the defaults and reports the file once.
    void setQuietWhileUnreadable(bool quiet) { m_quietWhileUnreadable = quiet; }

    struct Line
    {
        QByteArray text; // without the line end
        QByteArray end;  // "\n", "\r\n" or empty for a last line without one
    };

    // What the file is known by from one read to the next: where it is, its size and its time.
    struct FileStamp
    {
        std::uint64_t device = 0;
        std::uint64_t id = 0; // the inode, the file index on Windows
        std::int64_t size = 0;
        std::int64_t modifiedSeconds = 0;
        std::int64_t modifiedNanoseconds = 0;
        bool operator==(const FileStamp &) const = default;
    };

  private:
    // A section: its header line and the lines up to the next header (the first block: the lines
    // before any header). A block stays a stretch of the bytes read until a write changes it.
    struct Block
    {
        qsizetype from = 0; // in Content::base, while not split
        qsizetype to = 0;
        bool split = false;
        QList<Line> lines;
    };
    struct Content
    {
        bool readable = false;
        bool stored = false; // a file is there
        FileStamp file;
        QByteArray data; // the file's bytes
        QByteArray base; // the bytes that the blocks not split are stretches of
        QByteArray bom;  // a UTF-8 byte-order mark the file began with: not read, written back
        QList<Block> blocks{Block{}};
        // The block of each section asked for (the first of its name; -1: none), by its
        // case-folded name: found by reading the headers when first asked for.
        mutable QHash<QString, qsizetype> sections;
        QByteArray eol = "\n"; // the line end of the file's first line, for new lines
        // Marks the content as the file's, with the file's status to know it by.
        void stamp(const FileStamp &st);
    };
    static Content parse(const QByteArray &data);
    static QByteArray joined(const Content &c);
    // The block of a section (the first of its name), or -1.
    static qsizetype findSection(const Content &c, const QString &section);
    static void split(const Content &c, Block &block);
    // Calls f(text) for each line of a block, split or not, while f returns true.
    template <class F> static void eachText(const Content &c, const Block &block, F &&f);
    const Content &content() const;
    // The content a write starts from: the batch's, else the file's; raises SettingsWriteError
    // (or, while quiet, gives nothing) for a file that may not be replaced.
    std::optional<Content> writable();
    // Gives the last line a line end, so that something can follow it.
    static void endLastLine(Content &next);
    // Gathers the content while a batch is open, else puts it in the file.
    void store(Content &&next);
    void replaceUnlessSame(Content &&next);
    QByteArray folder() const;
    bool mayReplace() const;
    // The file a write replaces: the settings file, or the existing target of a link of the user's
    // own.
    QByteArray replacedPath() const;
    // The new file's status, as a later read will find it.
    FileStamp replaceFile(const QByteArray &data) const;
    QString m_fileName;
    QLocale m_locale;
    mutable Content m_content;
    bool m_quietWhileUnreadable = false;
    int m_batchDepth = 0;
    std::optional<Content> m_pending; // the content as the batch's writes leave it
};
