// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/LanguagePreferences.h"

#include "settings/IniFile.h"
#include "settings/Keys.h"

#include <QCoreApplication>
#include <QTranslator>

#include <memory>

namespace {

// Carries the language setting from stored text to a choice, from the choice to a language that
// can be shown, and from there to the installed translator. Reading goes through fromText, which
// accepts any text, and writing through toText. German needs no catalog, because the source texts
// are German: showing it means having no translator of this program installed. The one installed
// translator is held in a static slot shared by all calls of install.
const QString German = QStringLiteral("de");
const QString English = QStringLiteral("en");
const QString System = QStringLiteral("system");

// The translation this program installed, replaced on the next install.
std::unique_ptr<QTranslator> &ownTranslator()
{
    static std::unique_ptr<QTranslator> t;
    return t;
}

void replace(std::unique_ptr<QTranslator> &slot, std::unique_ptr<QTranslator> next)
{
    // The old translator is taken out of the application before the assignment below destroys it.
    // An empty next leaves the slot empty, which brings the German source texts back.
    if (slot)
        QCoreApplication::removeTranslator(slot.get());
    slot = std::move(next);
    if (slot)
        QCoreApplication::installTranslator(slot.get());
}

} // namespace

LanguagePreferences::Choice LanguagePreferences::choice() const
{
    return fromText(m_file.ReadString(Keys::Section, Keys::Language.Name(), German));
}

void LanguagePreferences::set(Choice choice)
{
    // The default is empty here, not German as in choice(), so a missing key differs from "de" and
    // choosing German writes it. The raw text is compared: a stored "EN" already reads as English,
    // but is rewritten as "en".
    if (m_file.ReadString(Keys::Section, Keys::Language.Name(), QString()) != toText(choice))
        m_file.WriteString(Keys::Section, Keys::Language.Name(), toText(choice));
}

LanguagePreferences::Choice LanguagePreferences::readFrom(const QString &settingsPath)
{
    TIniFile file(settingsPath);
    return LanguagePreferences(file).choice();
}

LanguagePreferences::Choice LanguagePreferences::fromText(const QString &text)
{
    // Case and surrounding blanks are forgiven: " EN " is English.
    const QString t = text.trimmed().toLower();
    if (t == English)
        return Choice::English;
    if (t == System)
        return Choice::System;
    return Choice::German;
}

QString LanguagePreferences::toText(Choice choice)
{
    switch (choice) {
    case Choice::English:
        return English;
    case Choice::System:
        return System;
    case Choice::German:
        break;
    }
    return German;
}

LanguagePreferences::Shown LanguagePreferences::resolve(Choice choice, const QStringList &desktopLanguages)
{
    switch (choice) {
    case Choice::German:
        return Shown::German;
    case Choice::English:
        return Shown::English;
    case Choice::System:
        break;
    }
    // "en-GB", "de_AT", "en": the language before the country. A list from outside: at most a few
    // dozen entries are looked at.
    for (const QString &name : desktopLanguages.mid(0, 32)) {
        // Both separators are cut in turn: "de_AT" has no hyphen, passes the first cut whole and
        // becomes "de" in the second. With "fr-FR" before "en-GB", French matches nothing and
        // English is shown.
        const QString language =
            name.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
        if (language == German)
            return Shown::German;
        if (language == English)
            return Shown::English;
    }
    return Shown::German;
}

QLocale LanguagePreferences::locale(Shown shown)
{
    return shown == Shown::English ? QLocale(QLocale::English, QLocale::UnitedStates)
                                   : QLocale(QLocale::German, QLocale::Germany);
}

namespace {

const QString OwnCatalog = QStringLiteral(":/tarvo/translations/tarvo_en.qm");

} // namespace

QString LanguagePreferences::translatedInto(Shown shown, const char *context, const char *source)
{
    // A local translator that is never installed, so the language of the running program does not
    // change.
    QTranslator translator;
    if (shown == Shown::English && translator.load(OwnCatalog)) {
        const QString text = translator.translate(context, source);
        if (!text.isEmpty())
            return text;
    }
    return QString::fromUtf8(source);
}

LanguagePreferences::Shown LanguagePreferences::install(Choice choice, const QStringList &desktopLanguages)
{
    const Shown shown = resolve(choice, desktopLanguages);
    std::unique_ptr<QTranslator> own;
    if (shown == Shown::English) {
        own = std::make_unique<QTranslator>();
        // When the catalog does not load, the empty pointer goes on to replace(), which still
        // removes the previous translator.
        if (!own->load(OwnCatalog))
            own.reset();
    }
    replace(ownTranslator(), std::move(own));
    return shown;
}
