// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

class TIniFile;

// The language of the program's texts, kept in the settings file as Language: de (the default,
// and what a file without the key or with an unknown value means), en, or system (the desktop's
// language where a translation exists, else German). German is the texts' source language; the
// other is a translation built into the program.
class LanguagePreferences
{
  public:
    enum class Choice { German, English, System };
    // The languages shown: the source, and its translations.
    enum class Shown { German, English };

    explicit LanguagePreferences(TIniFile &file) : m_file(file) {}

    Choice choice() const;
    // One write, only when the choice differs from the stored one; SettingsWriteError leaves the
    // file as it was.
    void set(Choice choice);

    // The choice in the settings file at the path (German where there is none to read).
    static Choice readFrom(const QString &settingsPath);
    static Choice fromText(const QString &text);
    static QString toText(Choice choice);
    // The first of the desktop's languages (most wanted first) that has a translation; German
    // when none has.
    static Shown resolve(Choice choice,
                         const QStringList &desktopLanguages = QLocale::system().uiLanguages());
    static QLocale locale(Shown shown);

    // Makes the program's texts in this process follow the choice, replacing the translation
    // installed before; what is shown. Qt's own texts follow the shown language's locale.
    static Shown install(Choice choice,
                         const QStringList &desktopLanguages = QLocale::system().uiLanguages());

    // A text of the sources in a shown language, whichever is installed.
    static QString translatedInto(Shown shown, const char *context, const char *source);

  private:
    TIniFile &m_file;
};
