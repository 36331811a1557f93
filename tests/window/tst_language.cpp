// SPDX-License-Identifier: GPL-3.0-or-later
// The window in each language: every text a person reads in the window, the strip, Verlauf,
// Rollen, the live view's dialog, the team's dialog, Kalender… and Einstellungen…, read off the
// widgets, and the cost of a recurring meeting. In English each is
// there and none is left German; in German none is English. And the menu's choice of the
// language, kept for the next start.
#include "TestPaths.h"
#include "WindowFixture.h"
#include "calendar/CalendarFile.h"
#include "meter/LanguagePreferences.h"
#include "resources/Texts.h"
#include "statusbar/SMBar.h"
#include "ui/CalendarServerDialog.h"
#include "ui/CalendarServerView.h"
#include "ui/HistoryWindow.h"
#include "ui/LiveViewDialog.h"
#include "ui/Panel.h"
#include "ui/PreferencesDialog.h"
#include "ui/RolesDialog.h"
#include "ui/TeamDialog.h"

#include <QAbstractItemView>
#include <QActionGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

using namespace WindowFixture;

// Lets the type travel through a QTest data column and QFETCH.
Q_DECLARE_METATYPE(CalendarRepeat)

namespace {

using Choice = LanguagePreferences::Choice;
using Seen = QMap<QString, QString>; // where a person reads it → what it says

// The texts of the translation file: German source → English.
QHash<QString, QString> dictionary()
{
    QHash<QString, QString> words;
    QFile file(TestPaths::source(QStringLiteral("translations/tarvo_en.ts")));
    // An unreadable file gives an empty dictionary, which the caller notices by its size.
    if (!file.open(QIODevice::ReadOnly))
        return words;
    QXmlStreamReader xml(&file);
    // A message's source stands before its translation, so the last source read is the key for the
    // next translation. A source that occurs in several contexts keeps the translation read last.
    QString source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.isStartElement() && xml.name() == QLatin1String("translation"))
            words.insert(source, xml.readElementText());
    }
    return words;
}

void addText(Seen &texts, const QString &where, const QString &text)
{
    // Empty texts get no entry. A text that is there in one language and empty in the other
    // therefore shows up as a difference between the two sets of keys.
    if (!text.isEmpty())
        texts.insert(where, text);
}

// Records the texts of a menu's actions and goes down into submenus, each level adding its part to
// the place, as in "menu/action0:A/action2:B". The position keeps actions without an object name
// apart.
void addActions(Seen &texts, const QString &where, const QList<QAction *> &actions)
{
    for (qsizetype i = 0; i < actions.size(); ++i) {
        QAction *a = actions[i];
        const QString at = where + QStringLiteral("/action%1:").arg(i) + a->objectName();
        addText(texts, at, a->text());
        // QAction derives a tooltip from the text when none is set. One that equals the text
        // without its "&" is passed on as empty and so dropped: for "S&prache", the tooltip
        // "Sprache" adds nothing.
        addText(texts, at + QStringLiteral("#tip"),
                a->toolTip() == QString(a->text()).remove(QLatin1Char('&')) ? QString() : a->toolTip());
        if (a->menu())
            addActions(texts, at, a->menu()->actions());
    }
}

// Every text of a widget and of what it holds, hidden parts included.
void collect(Seen &texts, QWidget *top, const QString &name)
{
    // findChildren searches all levels, so this list holds `top` itself and every widget below it,
    // shown or not.
    QList<QWidget *> widgets{top};
    widgets << top->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        // The place is built from the widget upwards: class, object name and position among the
        // parent's children, then the same for the parent, until `top`. `top` itself has just the
        // name given. The position tells unnamed siblings apart, and since no displayed text
        // enters the place, the same control has the same key in both languages.
        QString where = name;
        for (QWidget *p = w; p && p != top; p = p->parentWidget())
            where += QLatin1Char('/') + QString::fromLatin1(p->metaObject()->className()) + QLatin1Char(':') +
                     p->objectName() + QLatin1Char('#') +
                     QString::number(p->parentWidget() ? p->parentWidget()->children().indexOf(p) : 0);
        // Only a window shows its title, so a title set on an inner widget is not counted.
        if (w->isWindow())
            addText(texts, where + QStringLiteral("#title"), w->windowTitle());
        addText(texts, where + QStringLiteral("#tooltip"), w->toolTip());
        addText(texts, where + QStringLiteral("#name"), w->accessibleName());
        // Asked for by property name, this works for any class that has a placeholder; for the
        // others the property is invalid and gives an empty string.
        addText(texts, where + QStringLiteral("#placeholder"), w->property("placeholderText").toString());
        if (auto *label = qobject_cast<QLabel *>(w))
            addText(texts, where, label->text());
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            addText(texts, where, button->text());
        if (auto *box = qobject_cast<QGroupBox *>(w))
            addText(texts, where, box->title());
        if (auto *panel = qobject_cast<TPanel *>(w))
            addText(texts, where, panel->Caption());
        if (auto *bar = qobject_cast<TSystembar *>(w))
            addText(texts, where, bar->SimpleText());
        // All entries of the list are read, not just the current one. Editable boxes are left out.
        if (auto *combo = qobject_cast<QComboBox *>(w); combo && !combo->isEditable())
            for (int i = 0; i < combo->count(); ++i)
                addText(texts, where + QStringLiteral("#item%1").arg(i), combo->itemText(i));
        // Only the column headers are read, not the cells, and a view without a model is passed
        // over.
        if (auto *view = qobject_cast<QAbstractItemView *>(w); view && view->model())
            for (int c = 0; c < view->model()->columnCount(); ++c)
                addText(texts, where + QStringLiteral("#column%1").arg(c),
                        view->model()->headerData(c, Qt::Horizontal).toString());
        if (auto *menu = qobject_cast<QMenu *>(w))
            addActions(texts, where, menu->actions());
    }
}

// Kalender… with the answer to a search without an address, and Einstellungen… with another
// currency chosen than the stored run's.
void collectCalendarAndPreferences(Seen &texts, Window &w)
{
    // The dialog is read from inside this hook, which has to be set before Kalender1Click. The
    // click on the search button comes before collect, so that the reply to the missing address is
    // among the texts.
    w.form->calendarServerView()->askDialog = [&texts](CalendarServerDialog &d) {
        d.findChild<QPushButton *>(QStringLiteral("btCalendarFind"))->click();
        collect(texts, &d, QStringLiteral("calendar"));
        return false;
    };
    w.form->Kalender1Click(nullptr);
    w.form->Einstellungen1Click(nullptr);
    if (PreferencesDialog *d = w.form->preferencesDialog()) {
        // The currency is looked up by its stored code, because the visible entry differs between
        // languages: "US-Dollar" in German, "US Dollar" in English. The choice comes before
        // collect so that the note about the stored run is read too.
        auto *currency = d->findChild<QComboBox *>(QStringLiteral("cbCurrency"));
        currency->setCurrentIndex(currency->findData(QStringLiteral("USD")));
        collect(texts, d, QStringLiteral("preferences"));
        d->close();
    }
}

// The window in a language: at start, counting down and up, with the strip, Verlauf, Rollen, the
// live view's dialog, the team's dialog, and the message of a choice of the language.
Seen windowTexts(const QByteArray &language)
{
    // Both modes fill this one map, so what is read in both needs a place that names the mode.
    Seen texts;
    for (const QByteArray &mode :
         {QByteArray("CountDown=1\nTimestop=0"), QByteArray("CountDown=0\nTimestop=1")}) {
        Window w("[Default]\nLanguage=" + language + "\n" + mode + "\nBudget=100\nHourlyRate=60\n", true);
        // The first eleven characters are "CountDown=1" or "CountDown=0"; as a prefix they keep
        // the second window from overwriting the texts of the first.
        const QString m = QString::fromLatin1(mode.left(11));
        w.form->Konfiguration1Click(nullptr);
        collect(texts, w.form.get(), m + QStringLiteral("window"));
        addText(texts, m + QStringLiteral("moneyHeader"), parts(w.form).pCostHeader->Caption());
        addText(texts, m + QStringLiteral("timeHeader"), parts(w.form).pTimeHeader->Caption());
        collect(texts, parts(w.form).Menu, m + QStringLiteral("menu"));
        collect(texts, parts(w.form).pmTray, m + QStringLiteral("tray"));
        // The dialogs are read in the countdown window alone, which is why their places carry no
        // mode.
        if (mode.startsWith("CountDown=0"))
            continue;
        w.form->Verlauf1Click(nullptr);
        collect(texts, w.form->historyWindow(), QStringLiteral("history"));
        w.form->btRollenClick(nullptr);
        if (w.form->rolesDialog()) {
            collect(texts, w.form->rolesDialog(), QStringLiteral("roles"));
            w.form->rolesDialog()->close();
        }
        w.form->LiveAnsicht1Click(nullptr);
        if (auto *live = w.form->findChild<LiveViewDialog *>())
            collect(texts, live, QStringLiteral("live"));
        // Like the calendar's hook, this one reads the dialog while it is being asked and must be
        // set before the click that leads to it.
        w.form->askTeam = [&texts](TeamDialog &d) {
            collect(texts, &d, QStringLiteral("team"));
            return false;
        };
        w.form->TeamVerlauf1Click(nullptr);
        collectCalendarAndPreferences(texts, w);
        // A message: the language chosen anew (in the one chosen, so in the other language).
        const QString other =
            language == "en" ? QStringLiteral("SpracheDeutsch1") : QStringLiteral("SpracheEnglish1");
        w.form->findChild<QAction *>(other)->trigger();
        // Without a message, value(0) is empty and no entry is made; the caller's comparison of
        // the message then fails.
        const QStringList messages = takeMessages();
        addText(texts, QStringLiteral("message"), messages.value(0));
    }
    return texts;
}

bool hasLetters(const QString &text)
{
    // False for texts of digits and signs alone, such as "0:00", which rightly read the same in
    // both languages.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
}

} // namespace

// Two kinds of test share this class: some open a window whose settings name the language, others
// install the language directly or start the program itself. The installed language belongs to the
// whole process, so the tests depend on cleanup() to start from the same one.
class LanguageTest : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    // Runs before each test: without the source tree there is neither a translation file nor a
    // manual to compare with.
    void init() { QVERIFY(QDir(TestPaths::source(QString())).exists()); }
    // Runs after each test, also after a failed one, so that English installed by one row does not
    // reach the next test.
    void cleanup() { LanguagePreferences::install(Choice::German); }
    void everyTextShouldBeEnglishWhenEnglishIsChosen();
    void theCalendarAndPreferencesShouldReadInTheChosenLanguage_data();
    void theCalendarAndPreferencesShouldReadInTheChosenLanguage();
    void aRecurringMeetingsCostShouldReadInTheChosenLanguage_data();
    void aRecurringMeetingsCostShouldReadInTheChosenLanguage();
    void theMenuShouldKeepTheLanguageForTheNextStart_data();
    void theMenuShouldKeepTheLanguageForTheNextStart();
    void aRefusedWriteShouldLeaveTheLanguageAsStored();
    void theCommandLineShouldSpeakTheChosenLanguage_data();
    void theCommandLineShouldSpeakTheChosenLanguage();
    void theManualShouldBeInTheChosenLanguage_data();
    void theManualShouldBeInTheChosenLanguage();
};

void LanguageTest::everyTextShouldBeEnglishWhenEnglishIsChosen()
{
    const QHash<QString, QString> words = dictionary();
    // Guards against a dictionary that is missing or cut short, with which the checks below would
    // find nothing to object to.
    QVERIFY(words.size() > 200);
    // The German texts that have an English one of their own, and the English ones that are no
    // German text.
    QSet<QString> german, english;
    for (auto it = words.cbegin(); it != words.cend(); ++it) {
        // A pair that is the same in both languages says nothing about which one is shown. The
        // others go in twice, with and without the "&" of the keyboard shortcut, since both forms
        // can appear in the window.
        if (it.key() != it.value()) {
            german << it.key() << QString(it.key()).remove(QLatin1Char('&'));
            english << it.value() << QString(it.value()).remove(QLatin1Char('&'));
        }
    }
    // An English text that is also some entry's German source may rightly stand in the German
    // window. Were one entry translated as "Start" and another's source "Start", finding it there
    // would prove nothing, so it leaves the English set.
    for (const QString &same : words.keys())
        english.remove(same), english.remove(QString(same).remove(QLatin1Char('&')));

    const Seen de = windowTexts("de");
    const Seen en = windowTexts("en");
    QVERIFY(de.size() > 150);
    // The maps are sorted by place, so the two lists of keys can be compared directly. A control
    // missing in one language fails here, before any text is compared.
    QCOMPARE(QStringList(en.keys()), QStringList(de.keys())); // the same window, control by control
    // The choice of the message's language: German asked from the English window, and back.
    QCOMPARE(de.value(QStringLiteral("message")),
             QStringLiteral("The language applies from the next start of Tarvo."));
    QCOMPARE(en.value(QStringLiteral("message")),
             QStringLiteral("Die Sprache gilt ab dem nächsten Start von Tarvo."));
    int translated = 0;
    for (auto it = de.cbegin(); it != de.cend(); ++it) {
        if (it.key() == QStringLiteral("message"))
            continue;
        // `e` refers to the temporary that value() returns; binding it to a const reference keeps
        // it alive for this pass of the loop.
        const QString &g = it.value(), &e = en.value(it.key());
        const QString where = it.key() + QStringLiteral(": ") + g + QStringLiteral(" / ") + e;
        QVERIFY2(!e.trimmed().isEmpty(), qPrintable(where));
        // This check and the next compare whole texts. A word inside a longer sentence is not
        // found by them; that is left to the check on composed texts below.
        QVERIFY2(!english.contains(g),
                 qPrintable(QStringLiteral("English in the German window at ") + where));
        QVERIFY2(!german.contains(e), qPrintable(QStringLiteral("German in the English window at ") + where));
        // A German text of the sources' own is another one in English; one made of them (the
        // status line, the sums) is as well.
        bool made = german.contains(g);
        // A text counts as composed if it contains a German text of at least nine characters.
        // Shorter ones are not looked for, as they could turn up inside unrelated words by chance.
        for (const QString &word : german)
            made = made || (word.size() > 8 && g.contains(word));
        // Such a text has to differ between the languages, but only if it has letters.
        if (made && hasLetters(g)) {
            QVERIFY2(e != g, qPrintable(QStringLiteral("Still German at ") + where));
            ++translated;
        }
    }
    // Shows that the comparison above was really made for a good number of texts and did not pass
    // for lack of candidates.
    QVERIFY2(translated > 100, qPrintable(QString::number(translated)));
    qInfo("%lld texts, %d of them German words in English", static_cast<long long>(de.size()), translated);
}

void LanguageTest::theCalendarAndPreferencesShouldReadInTheChosenLanguage_data()
{
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QStringList>("texts"); // in the order of the controls
    // The order is that of the sorted places, not of the screen. "calendar#title" comes before
    // "calendar/…" because "#" sorts before "/", then class names decide, and everything of
    // "calendar" precedes "preferences".
    QTest::newRow("German") << QByteArray("de")
                            << QStringList{
                                   QStringLiteral("Kalender"),
                                   QStringLiteral("fragen"),
                                   QStringLiteral("starten"),
                                   QStringLiteral("Benutzer:"),
                                   QStringLiteral("Passwort:"),
                                   QStringLiteral("Kalender:"),
                                   QStringLiteral("Zu Beginn eines Termins:"),
                                   QStringLiteral("Adresse:"),
                                   QStringLiteral("Bitte eine Adresse angeben (https://…)."),
                                   QStringLiteral("https://"),
                                   QStringLiteral("Kalender suchen"),
                                   QStringLiteral("Einstellungen"),
                                   QStringLiteral("EUR – Euro (€)"),
                                   QStringLiteral("USD – US-Dollar ($)"),
                                   QStringLiteral("Währung:"),
                                   QStringLiteral("&Währung:"),
                                   QStringLiteral("Der gespeicherte Lauf zählt weiter in EUR; USD gilt ab "
                                                  "„Neustart“. Umgerechnet wird nichts.")};
    QTest::newRow("English") << QByteArray("en")
                             << QStringList{
                                    QStringLiteral("Calendar"),
                                    QStringLiteral("ask"),
                                    QStringLiteral("start"),
                                    QStringLiteral("User:"),
                                    QStringLiteral("Password:"),
                                    QStringLiteral("Calendar:"),
                                    QStringLiteral("When a meeting begins:"),
                                    QStringLiteral("Address:"),
                                    QStringLiteral("Please give an address (https://…)."),
                                    QStringLiteral("https://"),
                                    QStringLiteral("Find calendars"),
                                    QStringLiteral("Settings"),
                                    QStringLiteral("EUR – Euro (€)"),
                                    QStringLiteral("USD – US Dollar ($)"),
                                    QStringLiteral("Currency:"),
                                    QStringLiteral("&Currency:"),
                                    QStringLiteral("The stored run goes on counting in EUR; USD applies from "
                                                   "“Restart”. Nothing is converted.")};
}

void LanguageTest::theCalendarAndPreferencesShouldReadInTheChosenLanguage()
{
    QFETCH(QByteArray, language);
    QFETCH(QStringList, texts);
    Window w("[Default]\nLanguage=" + language + "\n", true);
    Seen seen;
    collectCalendarAndPreferences(seen, w);
    // Qt's own buttons aside, and of the currencies the first two.
    static const QRegularExpression ours(
        QStringLiteral("^(?!.*QDialogButtonBox)(?!.*cbCurrency#\\d+#item([2-9]|\\d\\d))"));
    QStringList read;
    // Going through the map yields the texts sorted by place, the order in which the rows list
    // them.
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        if (ours.match(it.key()).hasMatch())
            read << it.value();
    QCOMPARE(read, texts);
}

void LanguageTest::aRecurringMeetingsCostShouldReadInTheChosenLanguage_data()
{
    using Every = CalendarRepeat::Every;
    QTest::addColumn<Choice>("language");
    QTest::addColumn<CalendarRepeat>("repeat");
    QTest::addColumn<QString>("cost"); // of an hour at 480 each time
    // The yearly sum is the price of one meeting times the meetings in a year, with 52 weeks: 480
    // × 52 = 24,960. In the next row, three meetings every second week make 3 × 26 = 78, and 480 ×
    // 78 = 37,440.
    QTest::newRow("German, weekly") << Choice::German << CalendarRepeat{Every::Week, 1, 1}
                                    << QStringLiteral("jede Woche: 480,00 € je Termin, 24.960,00 € im Jahr");
    QTest::newRow("German, three times every other week")
        << Choice::German << CalendarRepeat{Every::Week, 2, 3}
        << QStringLiteral("3-mal alle 2 Wochen: 480,00 € je Termin, 37.440,00 € im Jahr");
    QTest::newRow("English, weekly") << Choice::English << CalendarRepeat{Every::Week, 1, 1}
                                     << QStringLiteral(
                                            "every week: 480.00 € per meeting, 24,960.00 € a year");
    QTest::newRow("English, every other week")
        << Choice::English << CalendarRepeat{Every::Week, 2, 1}
        << QStringLiteral("every 2 weeks: 480.00 € per meeting, 12,480.00 € a year");
    // Here the third number of the repeat is 2, the meetings within a week: 2 × 52 = 104, and 480
    // × 104 = 49,920.
    QTest::newRow("English, twice a week")
        << Choice::English << CalendarRepeat{Every::Week, 1, 2}
        << QStringLiteral("2 times a week: 480.00 € per meeting, 49,920.00 € a year");
    QTest::newRow("English, three times every other week")
        << Choice::English << CalendarRepeat{Every::Week, 2, 3}
        << QStringLiteral("3 times every 2 weeks: 480.00 € per meeting, 37,440.00 € a year");
    // A daily repeat with 5 as its third number reads as working days, 5 × 52 = 260 meetings a
    // year: 480 × 260 = 124,800. The next row has 0 there and counts all 365 days.
    QTest::newRow("English, every working day")
        << Choice::English << CalendarRepeat{Every::Day, 1, 5}
        << QStringLiteral("every working day: 480.00 € per meeting, 124,800.00 € a year");
    QTest::newRow("English, daily") << Choice::English << CalendarRepeat{Every::Day, 1, 0}
                                    << QStringLiteral("every day: 480.00 € per meeting, 175,200.00 € a year");
    // Half of 365 is 182.5; the expected sum counts 183 meetings: 480 × 183 = 87,840.
    QTest::newRow("English, every other day")
        << Choice::English << CalendarRepeat{Every::Day, 2, 0}
        << QStringLiteral("every 2 days: 480.00 € per meeting, 87,840.00 € a year");
    QTest::newRow("English, monthly")
        << Choice::English << CalendarRepeat{Every::Month, 1, 0}
        << QStringLiteral("every month: 480.00 € per meeting, 5,760.00 € a year");
    // Every third month makes 12 / 3 = 4 meetings a year, 4 × 480 = 1,920.
    QTest::newRow("English, every third month")
        << Choice::English << CalendarRepeat{Every::Month, 3, 0}
        << QStringLiteral("every 3 months: 480.00 € per meeting, 1,920.00 € a year");
    QTest::newRow("English, yearly") << Choice::English << CalendarRepeat{Every::Year, 1, 0}
                                     << QStringLiteral("every year: 480.00 € per meeting, 480.00 € a year");
}

void LanguageTest::aRecurringMeetingsCostShouldReadInTheChosenLanguage()
{
    QFETCH(Choice, language);
    QFETCH(CalendarRepeat, repeat);
    QFETCH(QString, cost);
    // Words and number format are set separately: the language is installed here and the locale
    // handed over below. The two have to agree for a row such as "480.00 € per meeting".
    LanguagePreferences::install(language);
    const QLocale locale(language == Choice::English ? QLocale::English : QLocale::German);
    // The price goes in as ten-thousandths, so 480 × 10000 = 4,800,000 is written as 480.00.
    QCOMPARE(CalendarFile::repeatCost(repeat, 480 * 10000, locale), cost);
}

void LanguageTest::theMenuShouldKeepTheLanguageForTheNextStart_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written"); // empty: no write
    QTest::addColumn<QString>("message");
    const QString inEnglish = QStringLiteral("The language applies from the next start of Tarvo.");
    const QString inGerman = QStringLiteral("Die Sprache gilt ab dem nächsten Start von Tarvo.");
    // A file without a Language entry starts with German checked. The message comes in the
    // language just chosen, not in the one the window shows.
    QTest::newRow("an older file, English chosen")
        << QByteArray("[Default]\nBudget=25\n") << QStringLiteral("SpracheDeutsch1")
        << QStringLiteral("SpracheEnglish1") << QStringLiteral("en") << inEnglish;
    QTest::newRow("English, German chosen")
        << QByteArray("[Default]\nLanguage=en\n") << QStringLiteral("SpracheEnglish1")
        << QStringLiteral("SpracheDeutsch1") << QStringLiteral("de") << inGerman;
    // Choosing the entry that is already stored changes nothing: no write and no message.
    QTest::newRow("the same again") << QByteArray("[Default]\nLanguage=system\n")
                                    << QStringLiteral("SpracheSystem1") << QStringLiteral("SpracheSystem1")
                                    << QString() << QString();
    // An unknown value is treated as German, so German is checked from the start. Choosing it
    // still replaces the stored value with "de", but without a message, as the language stays the
    // same.
    QTest::newRow("unknown, German chosen")
        << QByteArray("[Default]\nLanguage=klingon\n") << QStringLiteral("SpracheDeutsch1")
        << QStringLiteral("SpracheDeutsch1") << QStringLiteral("de") << QString();
}

void LanguageTest::theMenuShouldKeepTheLanguageForTheNextStart()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, checked);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(QString, message);
    Window w(stored, true);
    auto *menu = w.form->findChild<QMenu *>(QStringLiteral("Sprache1"));
    // The menu has to sit in the menu bar itself, not merely exist somewhere in the form.
    QVERIFY(menu && parts(w.form).Menu->actions().contains(menu->menuAction()));
    QStringList items;
    for (QAction *a : menu->actions()) {
        items << a->text();
        // Compared for each entry, this asks for the expected one to be checked and for the others
        // not to be.
        QCOMPARE(a->isChecked(), a->objectName() == checked);
    }
    QCOMPARE(items, (QStringList{Texts::languageGerman, Texts::languageEnglish, Texts::languageSystem}));
    // Text and file are noted before the choice, to show afterwards what it left alone.
    const QString configuration = parts(w.form).Konfiguration1->text();
    const QByteArray before = w.file();
    w.form->findChild<QAction *>(chosen)->trigger();
    // Also holds in the row that triggers the entry already checked: a second click must not take
    // the check mark away.
    QCOMPARE(w.form->findChild<QAction *>(chosen)->isChecked(), true);
    if (written.isEmpty())
        QCOMPARE(w.file(), before);
    else
        QCOMPARE(w.value(QStringLiteral("Language")), written);
    QCOMPARE(takeMessages(), message.isEmpty() ? QStringList() : QStringList{message});
    // In force from the next start: this window keeps its texts.
    QCOMPARE(parts(w.form).Konfiguration1->text(), configuration);
    // Only the English row has "=en" in its settings. The title follows the language the window
    // started with, although another one has been chosen by now.
    QCOMPARE(menu->title(),
             stored.contains("=en") ? QStringLiteral("Lan&guage") : QStringLiteral("S&prache"));
}

void LanguageTest::aRefusedWriteShouldLeaveTheLanguageAsStored()
{
    Window w("[Default]\nLanguage=en\n", true);
    // From here on the hook reports a fault at each call. It is set after the window has been
    // opened, so that reading the settings still works.
    TIniFile::setIoFaultHook([](const char *) { return true; });
    // A failed comparison returns from the test at once; the guard then clears the hook, which
    // would otherwise stay in force for the tests that follow.
    const auto healed = qScopeGuard([] { TIniFile::setIoFaultHook({}); });
    const QByteArray before = w.file();
    w.form->findChild<QAction *>(QStringLiteral("SpracheSystem1"))->trigger();
    TIniFile::setIoFaultHook({});
    QCOMPARE(w.file(), before);
    // The check mark has to go back to the language that is still stored, because the menu would
    // otherwise show a choice the next start does not know.
    QVERIFY(w.form->findChild<QAction *>(QStringLiteral("SpracheEnglish1"))->isChecked());
    QVERIFY(!w.form->findChild<QAction *>(QStringLiteral("SpracheSystem1"))->isChecked());
    // The write's own report, in the window's language; no word of a next start.
    const QStringList messages = takeMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(QStringLiteral("cannot be written")), qPrintable(messages.first()));
}

void LanguageTest::theCommandLineShouldSpeakTheChosenLanguage_data()
{
    QTest::addColumn<QByteArray>("settings"); // the file beside the program; null: none
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // how standard output begins (past a byte-order mark)
    QTest::addColumn<QString>("err"); // how the error output begins
    const QStringList help{QStringLiteral("--help")};
    const QStringList unknown{QStringLiteral("--lautlos")};
    const QStringList csv{QStringLiteral("--export-csv"), QStringLiteral("-")};
    // The rows for a missing file and for an unknown language expect the same German help, so
    // German is what the program falls back on.
    QTest::newRow("help, no file") << QByteArray() << help << 0 << QStringLiteral("Aufruf: tarvo")
                                   << QString();
    QTest::newRow("help, German") << QByteArray("[Default]\nLanguage=de\n") << help << 0
                                  << QStringLiteral("Aufruf: tarvo") << QString();
    QTest::newRow("help, English") << QByteArray("[Default]\nLanguage=en\n") << help << 0
                                   << QStringLiteral("Usage: tarvo") << QString();
    QTest::newRow("help, unknown language") << QByteArray("[Default]\nLanguage=xx\n") << help << 0
                                            << QStringLiteral("Aufruf: tarvo") << QString();
    // An unknown option ends with exit code 2. The empty text for standard output sets no
    // condition, since any output begins with an empty string.
    QTest::newRow("unknown option, German")
        << QByteArray("[Default]\nLanguage=de\n") << unknown << 2 << QString()
        << QStringLiteral("tarvo: unbekannte Option „--lautlos“ (tarvo --help zeigt alle)");
    QTest::newRow("unknown option, English")
        << QByteArray("[Default]\nLanguage=en\n") << unknown << 2 << QString()
        << QStringLiteral("tarvo: unknown option \"--lautlos\" (tarvo --help shows all)");
    QTest::newRow("CSV header, German")
        << QByteArray("[Default]\nLanguage=de\n") << csv << 0
        << QStringLiteral("Datum,Beginn,Ende,Dauer,Sekunden,Modus,Richtung,") << QString();
    QTest::newRow("CSV header, English")
        << QByteArray("[Default]\nLanguage=en\n") << csv << 0
        << QStringLiteral("Date,Start,End,Duration,Seconds,Mode,Direction,") << QString();
}

void LanguageTest::theCommandLineShouldSpeakTheChosenLanguage()
{
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QTemporaryDir dir;
    // The copy gets a directory of its own, so the only tarvo.ini beside it is the one written
    // here and no real settings file is read or touched.
    const QString program = dir.filePath(QStringLiteral("tarvo"));
    QVERIFY(QFile::copy(TestPaths::program(), program));
    // A null array means no file at all, which is different from an empty file.
    if (!settings.isNull())
        writeFile(dir.filePath(QStringLiteral("tarvo.ini")), settings);
    QProcess p;
    p.start(program, arguments);
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), exitCode);
    // fromUtf8 drops a leading byte-order mark, so the comparison starts at the first real
    // character.
    const QString stdOut = QString::fromUtf8(p.readAllStandardOutput());
    const QString stdErr = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(stdOut.startsWith(out), qPrintable(stdOut));
    // Where no error is expected, only a message of the program's own, marked by "tarvo:", is
    // ruled out; other lines on the error output, from a library for instance, are let through.
    QVERIFY2(err.isEmpty() ? !stdErr.contains(QStringLiteral("tarvo:")) : stdErr.startsWith(err),
             qPrintable(stdErr));
    // Read, never written: a file that was not there is still not there.
    QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("tarvo.ini"))), !settings.isNull());
}

void LanguageTest::theManualShouldBeInTheChosenLanguage_data()
{
    QTest::addColumn<Choice>("language");
    QTest::addColumn<QString>("program"); // the program's folder, within the test's
    QTest::addColumn<QString>("manual");  // where its manual stands; none: the program alone
    QTest::addColumn<QString>("source");  // the manual of the sources the program alone writes out
    const QString german = QStringLiteral("docs/index.html"), english = QStringLiteral("docs/en/index.html");
    // In a build the manual is looked for in "doc" beside the program. The installed row below
    // goes from opt/bin over to opt/share/doc/tarvo.
    QTest::newRow("German, built") << Choice::German << QStringLiteral("build") << QStringLiteral("build/doc/index.html")
                                   << german;
    QTest::newRow("English, built") << Choice::English << QStringLiteral("build")
                                    << QStringLiteral("build/doc/en/index.html") << english;
    QTest::newRow("English, installed") << Choice::English << QStringLiteral("opt/bin")
                                        << QStringLiteral("opt/share/doc/tarvo/en/index.html") << english;
    // Both alone in one process: each language's copy of its own.
    QTest::newRow("German, alone") << Choice::German << QStringLiteral("elsewhere") << QString() << german;
    QTest::newRow("English, alone") << Choice::English << QStringLiteral("elsewhere") << QString() << english;
}

void LanguageTest::theManualShouldBeInTheChosenLanguage()
{
    QFETCH(Choice, language);
    QFETCH(QString, program);
    QFETCH(QString, manual);
    QFETCH(QString, source);
    LanguagePreferences::install(language);
    QTemporaryDir dir;
    // The program's folder has to exist even though no program is put there, because a path such
    // as "opt/bin/../share" can only be followed through an existing "opt/bin".
    QVERIFY(QDir(dir.path()).mkpath(program));
    if (!manual.isEmpty()) {
        QVERIFY(QDir(dir.path()).mkpath(QFileInfo(manual).path()));
        writeFile(dir.filePath(manual), "<html>this program's own</html>");
        // The other language's manual beside it is not the one opened.
        writeFile(dir.filePath(program + QStringLiteral("/../share/doc/tarvo/index.html")), "<html>other</html>");
    }
    const QUrl opened = TForm1::webPage(dir.filePath(program));
    // Whichever way the manual was found, the address has to be a local file that is really there.
    QVERIFY2(opened.isLocalFile() && QFileInfo::exists(opened.toLocalFile()), qPrintable(opened.toString()));
    // The canonical path has no links and no ".." left, so one file reached in two ways compares
    // as equal. Without a manual of its own, the program writes out a copy at a place the test
    // does not know, so its content is compared with the sources. A manual found under /usr/
    // belongs to the system and is accepted without that comparison.
    if (!manual.isEmpty())
        QCOMPARE(opened.toLocalFile(), QFileInfo(dir.filePath(manual)).canonicalFilePath());
    else if (!opened.toLocalFile().startsWith(QStringLiteral("/usr/")))
        QCOMPARE(readFile(opened.toLocalFile()), readFile(TestPaths::source(source)));
}

// Windows and dialogs are created here, which needs the full QApplication this macro sets up.
QTEST_MAIN(LanguageTest)
#include "tst_language.moc"
