#pragma once

#include "settings/UserError.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <functional>

// Raised when a value cannot be written; the text names the file's full path.
class SettingsWriteError : public UserError
{
  public:
    explicit SettingsWriteError(const QString &path);
};

// An INI file read and written one key at a time, with nothing cached: every read looks at the file
// and every write replaces the file at once. Section and key names match without regard to case;
// a write keeps every other line as it was. Replacement is atomic and durable (temporary file
// written whole and synced, then renamed), so the file is either the old one or the new one, never
// torn, also on a full disk.
//
// It does not interpret comments beyond skipping lines that start with ';' or '#', and when a key or
// section appears twice the first one counts.
class TIniFile
{
  public:
    explicit TIniFile(const QString &fileName, const QLocale &locale = QLocale());

    QString FileName() const { return m_fileName; }

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    void WriteString(const QString &section, const QString &key, const QString &value);

    std::int32_t ReadInteger(const QString &section, const QString &key, std::int32_t defaultValue) const;
    void WriteInteger(const QString &section, const QString &key, std::int32_t value);

    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;
    void WriteBool(const QString &section, const QString &key, bool value);

    double ReadFloat(const QString &section, const QString &key, double defaultValue) const;
    void WriteFloat(const QString &section, const QString &key, double value);

    // Runs after the new content is in the temporary file and before it replaces the file. Lets a
    // test interrupt a write at the worst moment.
    static void setBeforeReplaceHook(std::function<void()> hook);
    // Runs at the start of every write with its key and value text. Lets a test see which keys are
    // written in which order, and make a chosen write fail.
    static void setWriteHook(std::function<void(const QString &key, const QString &value)> hook);

    // Removes temporary files of ours that a killed process left beside the file; only one copy of
    // the program runs, so any such file is stale. Returns how many were removed.
    static int removeStaleTemporaries(const QString &fileName);

  private:
    QByteArray load() const;
    QByteArray folder() const;
    bool mayReplace() const;
    void replaceFile(const QByteArray &data) const;
    QString m_fileName;
    QLocale m_locale;
};
