// SPDX-License-Identifier: GPL-3.0-or-later
// The translations: every text of the sources has a finished English one that keeps its
// placeholders and its shortcut key, the file is in step with the sources (lupdate run again
// changes nothing), the catalog built into the program is the file's, and the language chosen in
// the settings file is read as it is meant.
#include "TestPaths.h"
#include "history/HistoryCsv.h"
#include "meter/LanguagePreferences.h"
#include "resources/Texts.h"
#include "settings/IniFile.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// One entry of the translation file. type holds the type attribute of the translation element,
// which a finished entry doesn't have, so an empty type means finished.
struct Message
{
    QString context, source, translation, type;
};

// A file that can't be opened gives an empty list, and broken XML gives the entries read up to the
// error, with no more than a warning. A caller that must not pass on too few entries has to check
// the size.
QList<Message> readTs(const QString &path)
{
    QList<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message m;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            // A context names itself before its messages, so this value holds for the messages
            // that follow, until the next name element.
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // Starting from a fresh Message keeps the source or type of the entry before from
            // leaking into this one.
            m = Message{context, {}, {}, {}};
        } else if (xml.name() == QLatin1String("source")) {
            m.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // The attribute has to be read first: readElementText moves the reader on to the end
            // tag, where the attributes are gone.
            m.type = xml.attributes().value(QLatin1String("type")).toString();
            // readElementText takes plain text only. A child element, as a plural entry has,
            // raises a reader error, which ends the loop.
            m.translation = xml.readElementText();
            // The source stands before the translation in the file, so the entry is complete here.
            // A message without a translation element is not listed.
            messages << m;
        }
    }
    if (xml.hasError())
        qWarning("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    return messages;
}

// Being a set, it ignores order and repetition: "%1 of %2" and "%2: %1, %1" both give {%1, %2}.
// One digit is matched, so "%10" counts as "%1".
QSet<QString> placeholders(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("%[0-9]"));
    QSet<QString> found;
    for (const auto &match : form.globalMatch(text))
        found << match.captured();
    return found;
}

// The shortcut key's mark: a single "&" (a doubled one is a plain "&").
int shortcutMarks(QString text)
{
    // The pairs go first, so that their halves aren't counted: "Save && &Close" becomes "Save
    // &Close" and gives 1. The text is taken by value, so the caller's stays as it was.
    return int(text.replace(QStringLiteral("&&"), QString()).count(QLatin1Char('&')));
}

const QString TsFile = QStringLiteral("translations/tarvo_en.ts");

// The texts that are English as they are: a translation that repeats its source is one of these,
// or a text nobody translated.
const QStringList SameInEnglish = {
    QStringLiteral("Person"), QStringLiteral("Start"), QStringLiteral("&Start"), QStringLiteral("Stop"),
    QStringLiteral("Budget:"), QStringLiteral("&Port:"), QStringLiteral("Port:"), QStringLiteral("Server:"),
    QStringLiteral("TLS (sslmode):"), QStringLiteral("Team"), QStringLiteral("Name"),
    QStringLiteral("Team: %1"), QStringLiteral("Euro"),
    // The languages in the menu, each by its own name.
    QStringLiteral("&Deutsch"), QStringLiteral("&English")};

} // namespace

class TranslationsTest : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    // Qt Test runs this after each test function and data row, failed ones too. The installed
    // language outlives a test, so a check that fails under English would otherwise leave English
    // to the tests after it.
    void cleanup() { LanguagePreferences::install(LanguagePreferences::Choice::German); }
    void everyTextShouldHaveAFinishedTranslation();
    void theTranslationFileShouldBeInStepWithTheSources();
    void theCatalogShouldTranslateAsTheFileSays();
    void theChoiceShouldReadAsMeant_data();
    void theChoiceShouldReadAsMeant();
    void theDesktopsLanguageShouldBeTakenWhereThereIsATranslation_data();
    void theDesktopsLanguageShouldBeTakenWhereThereIsATranslation();
    void aChoiceShouldBeWrittenOnlyWhenItChanges();
};

void TranslationsTest::everyTextShouldHaveAFinishedTranslation()
{
    const QList<Message> messages = readTs(TestPaths::source(TsFile));
    // Without this floor an unreadable file would give no entries and the loop would pass without
    // checking anything.
    QVERIFY(messages.size() > 200);
    for (const Message &m : messages) {
        const QString where = m.context + QStringLiteral(": ") + m.source;
        // lupdate marks an entry as unfinished, or as gone from the sources, in this attribute.
        QVERIFY2(m.type.isEmpty(), qPrintable(where + QStringLiteral(" is ") + m.type));
        QVERIFY2(!m.translation.trimmed().isEmpty(),
                 qPrintable(where + QStringLiteral(" has no translation")));
        // The whole source is looked up, mark included, which is why "Start" and "&Start" are
        // listed separately.
        QVERIFY2(m.translation != m.source || SameInEnglish.contains(m.source),
                 qPrintable(where + QStringLiteral(" is left German")));
        QVERIFY2(placeholders(m.translation) == placeholders(m.source),
                 qPrintable(where + QStringLiteral(" has other placeholders: ") + m.translation));
        // Only the number of marks has to agree; the translation may put its mark on another
        // letter.
        QVERIFY2(
            shortcutMarks(m.translation) == shortcutMarks(m.source),
            qPrintable(where + QStringLiteral(" marks another number of shortcut keys: ") + m.translation));
    }
}

void TranslationsTest::theTranslationFileShouldBeInStepWithTheSources()
{
    // lupdate over the sources into a copy: a text added, changed or gone in the sources shows as
    // a difference.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("tarvo_en.ts"));
    QVERIFY(QFile::copy(TestPaths::source(TsFile), copy));
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lupdate.start(QStringLiteral("bash"),
                  {TestPaths::source(QStringLiteral("scripts/translations.sh")), copy});
    // This is false too when bash can't be started. The limit is two minutes, as the default of 30
    // seconds may be short for a run over all sources.
    QVERIFY(lupdate.waitForFinished(120000));
    // Checked before the comparison: a script that failed early could leave the copy untouched,
    // and the two files would then look in step.
    QCOMPARE(lupdate.exitCode(), 0);
    QFile original(TestPaths::source(TsFile)), updated(copy);
    QVERIFY(original.open(QIODevice::ReadOnly) && updated.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll(), after = updated.readAll();
    // diff only supplies the text of the failure. Its own result is not checked, since QFAIL ends
    // the test whether or not it ran.
    if (before != after) {
        QProcess diff;
        diff.setProcessChannelMode(QProcess::MergedChannels);
        diff.start(QStringLiteral("diff"), {QStringLiteral("-u"), TestPaths::source(TsFile), copy});
        diff.waitForFinished();
        QFAIL(qPrintable(QStringLiteral("translations/tarvo_en.ts is not in step with the sources "
                                        "(scripts/translations.sh brings it):\n") +
                         QString::fromUtf8(diff.readAll().left(4000))));
    }
}

void TranslationsTest::theCatalogShouldTranslateAsTheFileSays()
{
    QCOMPARE(LanguagePreferences::install(LanguagePreferences::Choice::English),
             LanguagePreferences::Shown::English);
    // translate returns the source text when the catalog lacks an entry, so a missing one shows
    // here wherever the translation differs from its source. The temporary UTF-8 arrays live until
    // the call is over, which keeps their pointers valid.
    for (const Message &m : readTs(TestPaths::source(TsFile)))
        QCOMPARE(QCoreApplication::translate(m.context.toUtf8().constData(), m.source.toUtf8().constData()),
                 m.translation);
    // The texts where they are used, the CSV's header included.
    QCOMPARE(QString(Texts::headerCost), QStringLiteral("Cost:"));
    QCOMPARE(QStringList(Texts::historyPeriods).first(), QStringLiteral("Today"));
    QCOMPARE(Texts::teamWaitingRows(3), QStringLiteral("3 entries waiting"));
    QByteArray csv;
    // The writer gets no rows, so the header alone is enough for the check below.
    HistoryCsv::Writer(QLocale::c(), QLatin1Char(','), false, [&csv](const char *data, qsizetype size) {
        csv.append(data, size);
        return true;
    }).finish();
    // The literal is split after the byte order mark because a hex escape takes all hex digits
    // that follow: "\xBFDate" would swallow the "D" and the "a".
    QVERIFY2(csv.startsWith("\xEF\xBB\xBF"
                            "Date,Start,End,Duration,Seconds,Mode,Direction,Hourly rate,"),
             csv.constData());

    // German again: the sources' own texts, byte for byte.
    QCOMPARE(LanguagePreferences::install(LanguagePreferences::Choice::German),
             LanguagePreferences::Shown::German);
    // The same constant gave "Cost:" above, so the text is looked up when it is converted, not
    // fixed at first use.
    QCOMPARE(QString(Texts::headerCost), QStringLiteral("Kosten:"));
    QCOMPARE(Texts::teamWaitingRows(3), QStringLiteral("3 Einträge warten"));
}

void TranslationsTest::theChoiceShouldReadAsMeant_data()
{
    QTest::addColumn<QByteArray>("file"); // null: no file
    QTest::addColumn<LanguagePreferences::Choice>("choice");
    using C = LanguagePreferences::Choice;
    QTest::newRow("no file") << QByteArray() << C::German;
    QTest::newRow("no key: every older file") << QByteArray("[Default]\nBudget=25\n") << C::German;
    QTest::newRow("de") << QByteArray("[Default]\nLanguage=de\n") << C::German;
    QTest::newRow("en") << QByteArray("[Default]\nLanguage=en\n") << C::English;
    QTest::newRow("system") << QByteArray("[Default]\nLanguage=system\n") << C::System;
    // Section, key and value differ in case from the rows above, and the value has blanks around
    // it.
    QTest::newRow("written by hand") << QByteArray("[default]\nlanguage= EN \n") << C::English;
    QTest::newRow("unknown") << QByteArray("[Default]\nLanguage=fr\n") << C::German;
    QTest::newRow("empty") << QByteArray("[Default]\nLanguage=\n") << C::German;
    QTest::newRow("binary") << QByteArray("[Default]\nLanguage=\xff\xfe\x01\n") << C::German;
}

void TranslationsTest::theChoiceShouldReadAsMeant()
{
    QFETCH(QByteArray, file);
    QFETCH(LanguagePreferences::Choice, choice);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarvo.ini"));
    // isNull, not isEmpty: a null array stands for no file, while an empty one would still create
    // a file.
    if (!file.isNull()) {
        QFile f(path);
        // The file object ends with this block, which flushes and closes it before readFrom opens
        // the path.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(file) == file.size());
    }
    QCOMPARE(LanguagePreferences::readFrom(path), choice);
    // Reading makes no file.
    QCOMPARE(QFile::exists(path), !file.isNull());
}

void TranslationsTest::theDesktopsLanguageShouldBeTakenWhereThereIsATranslation_data()
{
    QTest::addColumn<QStringList>("desktop");
    QTest::addColumn<LanguagePreferences::Shown>("shown");
    using S = LanguagePreferences::Shown;
    QTest::newRow("English") << QStringList{QStringLiteral("en-GB")} << S::English;
    QTest::newRow("English with underscore") << QStringList{QStringLiteral("en_US")} << S::English;
    // The list is in order of preference: German comes first, so the English after it doesn't
    // count.
    QTest::newRow("German") << QStringList{QStringLiteral("de-AT"), QStringLiteral("en-US")} << S::German;
    // A language without a translation is passed over and the next one tried; German is the answer
    // only when none fits.
    QTest::newRow("French, then English")
        << QStringList{QStringLiteral("fr-FR"), QStringLiteral("en")} << S::English;
    QTest::newRow("no translation") << QStringList{QStringLiteral("fr-FR"), QStringLiteral("ja")}
                                    << S::German;
    QTest::newRow("none said") << QStringList{} << S::German;
}

void TranslationsTest::theDesktopsLanguageShouldBeTakenWhereThereIsATranslation()
{
    QFETCH(QStringList, desktop);
    QFETCH(LanguagePreferences::Shown, shown);
    QCOMPARE(LanguagePreferences::resolve(LanguagePreferences::Choice::System, desktop), shown);
    // A choice of one's own is that language whatever the desktop's.
    QCOMPARE(LanguagePreferences::resolve(LanguagePreferences::Choice::German, desktop),
             LanguagePreferences::Shown::German);
    QCOMPARE(LanguagePreferences::resolve(LanguagePreferences::Choice::English, desktop),
             LanguagePreferences::Shown::English);
}

void TranslationsTest::aChoiceShouldBeWrittenOnlyWhenItChanges()
{
    QTemporaryDir dir;
    TIniFile file(dir.filePath(QStringLiteral("tarvo.ini")));
    QStringList writes;
    // The hook is static, so it outlives this test, yet it holds a reference to the local list.
    TIniFile::setWriteHook(
        [&writes](const QString &key, const QString &value) { writes << key + QLatin1Char('=') + value; });
    // Declared after writes, the guard runs before that list is destroyed, also when a failed
    // QCOMPARE leaves the function early.
    const auto unhooked = qScopeGuard([] { TIniFile::setWriteHook({}); });
    LanguagePreferences language(file);
    using C = LanguagePreferences::Choice;
    // Five calls, three writes: the second English and the second German repeat the current choice
    // and write nothing.
    for (C c : {C::English, C::English, C::System, C::German, C::German})
        language.set(c);
    // Going back to German writes "de" rather than leaving the key out.
    QCOMPARE(writes, (QStringList{QStringLiteral("Language=en"), QStringLiteral("Language=system"),
                                  QStringLiteral("Language=de")}));
    QCOMPARE(language.choice(), C::German);
}

// This makes a QCoreApplication, so the test needs no display. The moc file is included below
// because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_GUILESS_MAIN(TranslationsTest)
#include "tst_translations.moc"
