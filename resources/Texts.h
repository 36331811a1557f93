// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <utility>

// Holds the user-visible texts as constants: fixed formats and units as QString, translatable
// texts as Text or TextList, which keep just pointers to the German sources. A Text looks itself
// up through translated, in the context "Texts", each time it becomes a QString, so it can be
// built before the application and its translators exist. QT_TRANSLATE_NOOP leaves the source as
// it is and marks it for Qt's lupdate; its context has to be the one translated asks for. Small
// functions choose between singular and plural where a count is part of the phrase.
class QTestData;

// The texts of the window and the meter that the user sees, each named once. German is the source
// language: each text is looked up in the installed translation when it is used, so a text kept as
// a QString keeps the language it was made in.
namespace Texts {

// Qt gives back the source itself when no translation is installed or the entry is missing, so the
// German texts show without a file of their own. lupdate finds no literal in this call, as it gets
// a variable; a source without QT_TRANSLATE_NOOP would stay out of the translation files.
inline QString translated(const char *source)
{
    return QCoreApplication::translate("Texts", source);
}

// One text: its German source, translated whenever it becomes a QString.
class Text
{
  public:
    // Keeps the pointer and copies nothing, so the source has to outlive the Text, as a string
    // literal does. Being explicit keeps a plain char pointer from becoming a translated text
    // unnoticed.
    explicit constexpr Text(const char *source) : m_source(source) {}

    operator QString() const { return translated(m_source); }
    QString toString() const { return translated(m_source); }
    // The arguments go into one QString::arg call. With strings, %1 and %2 are then filled in a
    // single pass, so a "%2" inside the first string stays as it is; after a number, though,
    // QString reads the second argument as a field width and not as the value for %2.
    template <typename... Args> QString arg(Args &&...args) const
    {
        return toString().arg(std::forward<Args>(args)...);
    }
    // Cuts after the translation, so n counts characters of the shown language, and the ending to
    // be removed has to be equally long in each translation. QString::chopped requires n from 0 to
    // the text's length.
    QString chopped(qsizetype n) const { return toString().chopped(n); }
    // The untranslated key, the same in every language, so it can be compared where the shown text
    // would change.
    const char *source() const { return m_source; }

  private:
    const char *m_source;
};

// A list of texts in their order: the choices of a box, the headers of a table.
template <std::size_t N> class TextList
{
  public:
    // The sources are wrapped by hand because Text's constructor is explicit. A count that differs
    // from N does not compile: too many overfill the array, and too few leave elements that Text,
    // having no default constructor, cannot fill.
    template <typename... Sources> explicit constexpr TextList(Sources... sources) : m_items{Text(sources)...}
    {}

    operator QStringList() const
    {
        QStringList list;
        for (const Text &t : m_items)
            list << t.toString();
        return list;
    }
    constexpr qsizetype size() const { return qsizetype(N); }
    // Does not check i: an index outside 0 to N - 1 is undefined behaviour. value is the one to
    // call when the index may be outside.
    QString operator[](qsizetype i) const { return m_items[std::size_t(i)].toString(); }
    // Covers an index such as the -1 of a box with nothing chosen: historyPeriods.value(6) gives a
    // null QString, value(0) gives "Heute" or its translation.
    QString value(qsizetype i) const { return i >= 0 && i < size() ? (*this)[i] : QString(); }
    const std::array<Text, N> &items() const { return m_items; }

  private:
    std::array<Text, N> m_items;
};
// Takes N from the number of sources, so historyPeriods with its six texts is a TextList<6>.
// Without the guide the compiler could not find N, which the constructor's parameters do not
// mention.
template <typename... Sources> TextList(Sources...) -> TextList<sizeof...(Sources)>;

// A text as a test's data (QTest::newRow() << text) goes in as the QString it shows, where QTest's
// own operator would take the Text itself; defined with the tests.
QTestData &operator<<(QTestData &data, const Text &text);

inline const QString applicationTitle = QStringLiteral("Tarvo");
inline constexpr Text alreadyRunning{QT_TRANSLATE_NOOP("Texts", "Der Tarvo ist bereits gestartet!")};
inline constexpr Text information{QT_TRANSLATE_NOOP("Texts", "Informationen")};
inline constexpr Text cannotWrite{QT_TRANSLATE_NOOP("Texts", "In %1 kann nicht geschrieben werden")};
// After a settings write that failed while the meter counted: nothing it counted is lost.
inline constexpr Text keptCounting{QT_TRANSLATE_NOOP(
    "Texts",
    "Der Zähler läuft weiter und behält, was er gezählt hat; es wird beim nächsten Speichern gesichert.")};
inline constexpr Text keptInHistory{QT_TRANSLATE_NOOP(
    "Texts", "Die gezählte Zeit steht im Verlauf; der Zählerstand ist der zuletzt gespeicherte.")};
inline constexpr Text cannotRead{QT_TRANSLATE_NOOP("Texts", "%1 kann nicht gelesen werden")};
inline constexpr Text trayCannotCreate{
    QT_TRANSLATE_NOOP("Texts", "Shell-Benachrichtigungssymbol kann nicht erstellt werden")};

inline const QString versionFormat = QStringLiteral("Version %1");

// Header captions: count-down, count-up, overrun.
inline constexpr Text headerRemainingBudget{QT_TRANSLATE_NOOP("Texts", "Rest-Budget")};
inline constexpr Text headerRemainingTime{QT_TRANSLATE_NOOP("Texts", "Restzeit")};
// The colon is part of the source here and missing in the two captions above, so a translation
// sets its own punctuation and code that shows a caption has none to add.
inline constexpr Text headerCost{QT_TRANSLATE_NOOP("Texts", "Kosten:")};
inline constexpr Text headerDuration{QT_TRANSLATE_NOOP("Texts", "Dauer:")};
inline constexpr Text headerBudgetExceeded{QT_TRANSLATE_NOOP("Texts", "Budget überschritten um:")};
inline constexpr Text headerTimeExceeded{QT_TRANSLATE_NOOP("Texts", "Zeit überschritten um:")};

// Differs from statusDesignHint only in the blank at its end. That blank is part of the lookup
// key, so the two are separate entries in a translation, and trimming this source would lose its
// translated text. With it, statusWaitingSuffix can follow directly: "Logo oben | WARTE".
inline constexpr Text statusHint{QT_TRANSLATE_NOOP("Texts", "Steuerung: Rechtsklick | Hilfe: Logo oben ")};
inline constexpr Text statusDesignHint{
    QT_TRANSLATE_NOOP("Texts", "Steuerung: Rechtsklick | Hilfe: Logo oben")};
// Begins with the bar and no blank, so a text before it has to end in one; statusSeparator carries
// a blank on either side and needs none.
inline constexpr Text statusWaitingSuffix{QT_TRANSLATE_NOOP("Texts", "| WARTE")};
// While a typed budget waits for the next run, and the meeting the run counts (name, people).
inline constexpr Text statusBudgetWaits{QT_TRANSLATE_NOOP("Texts", "Budget gilt ab Neustart")};
inline constexpr Text statusCurrencyWaits{QT_TRANSLATE_NOOP("Texts", "Währung gilt ab Neustart")};
inline const QString statusMeeting = QStringLiteral("%1 · %2");
inline const QString statusSeparator = QStringLiteral(" | ");

// The ampersand marks the letter Qt underlines and takes as the entry's key, S here. It belongs to
// the source, so "&Start" and trayStart's "Start" are two entries for translators, and a
// translation may put the ampersand before another letter.
inline constexpr Text menuStart{QT_TRANSLATE_NOOP("Texts", "&Start")};
inline constexpr Text menuWait{QT_TRANSLATE_NOOP("Texts", "&Warten")};
inline constexpr Text menuConfiguration{QT_TRANSLATE_NOOP("Texts", "&Konfiguration")};
inline constexpr Text menuRestart{QT_TRANSLATE_NOOP("Texts", "&Neustart")};
inline constexpr Text menuFullScreen{QT_TRANSLATE_NOOP("Texts", "&Vollbild")};
inline constexpr Text menuOnTop{QT_TRANSLATE_NOOP("Texts", "&Immer im Vordergrund")};
// This and trayQuit have the same source and context, and translated passes nothing to tell them
// apart, so they share one entry and cannot be translated differently.
inline constexpr Text menuQuit{QT_TRANSLATE_NOOP("Texts", "Beenden")};
inline constexpr Text trayQuit{QT_TRANSLATE_NOOP("Texts", "Beenden")};
inline constexpr Text trayStart{QT_TRANSLATE_NOOP("Texts", "Start")};
inline constexpr Text trayStop{QT_TRANSLATE_NOOP("Texts", "Stop")};

inline constexpr Text noBrowser{
    QT_TRANSLATE_NOOP("Texts", "Es konnte kein Webbrowser gestartet werden, um das Handbuch zu zeigen:\n%1")};
inline constexpr Text logoHint{
    QT_TRANSLATE_NOOP("Texts", "Zur Webseite des Autors (Anleitung, Lizenz, Updates,...)")};

// Names a screen reader gives what has no text of its own.
inline constexpr Text accessibleLogo{QT_TRANSLATE_NOOP("Texts", "Tarvo-Logo: Handbuch öffnen")};
inline constexpr Text accessibleHours{QT_TRANSLATE_NOOP("Texts", "Alarm nach Stunden")};
inline constexpr Text accessibleMinutes{QT_TRANSLATE_NOOP("Texts", "Alarm nach Minuten")};
inline constexpr Text accessibleRunning{QT_TRANSLATE_NOOP("Texts", "Status: läuft")};
inline constexpr Text accessibleWaiting{QT_TRANSLATE_NOOP("Texts", "Status: WARTE")};
inline constexpr Text accessibleWarning{QT_TRANSLATE_NOOP("Texts", "Status: Vorwarnung, läuft")};
inline constexpr Text accessibleOverrun{QT_TRANSLATE_NOOP("Texts", "Status: Überschreitung, läuft")};
inline constexpr Text accessibleOverrunWaiting{QT_TRANSLATE_NOOP("Texts", "Status: Überschreitung, WARTE")};
inline constexpr Text accessibleFrom{QT_TRANSLATE_NOOP("Texts", "Von")};
inline constexpr Text accessibleTo{QT_TRANSLATE_NOOP("Texts", "Bis")};
inline constexpr Text accessibleTable{QT_TRANSLATE_NOOP("Texts", "Einträge")};
inline constexpr Text accessibleChart{QT_TRANSLATE_NOOP("Texts", "Betrag je Zeitabschnitt")};
inline constexpr Text historyChartCurrency{QT_TRANSLATE_NOOP("Texts", "Währung der Balken")};

inline constexpr Text labelRate{QT_TRANSLATE_NOOP("Texts", "Stundensatz:")};
inline constexpr Text labelBudget{QT_TRANSLATE_NOOP("Texts", "Budget:")};
inline constexpr Text boxTimeLimit{QT_TRANSLATE_NOOP("Texts", "Zeitlimit")};
inline constexpr Text boxTimeReset{QT_TRANSLATE_NOOP("Texts", "Zeit Reset")};
inline constexpr Text labelAlarmAfter{QT_TRANSLATE_NOOP("Texts", "Alarm nach")};
inline const QString labelPlus = QStringLiteral("+");
inline constexpr Text boxCountDown{QT_TRANSLATE_NOOP("Texts", "Count Down")};
inline constexpr Text boxTrayClose{QT_TRANSLATE_NOOP("Texts", "Schließen in den Tray")};
inline constexpr Text boxClickStart{QT_TRANSLATE_NOOP("Texts", "Start/Stop per Klick")};
inline constexpr Text labelAttendees{QT_TRANSLATE_NOOP("Texts", "Teilnehmer:")};
inline constexpr Text labelWarning{QT_TRANSLATE_NOOP("Texts", "Vorwarnung:")};
inline const QString unitEuro = QStringLiteral("€");
// The blank in front belongs to the unit, so 8 joined with it gives "8 h"; unitEuro has none.
inline const QString unitHours = QStringLiteral(" h");
inline const QString unitMinutes = QStringLiteral(" m");

// The notification area's tooltip: money and time as the readouts show them.
inline const QString trayToolTip = QStringLiteral("Tarvo – %1 · %2");
// Its second line with a meeting taken: its name and people.
inline const QString trayToolTipMeeting = QStringLiteral("\n%1 · %2");

// Desktop notifications: the early warning (time and money left), and the overrun (the excess).
inline constexpr Text noticeWarning{QT_TRANSLATE_NOOP("Texts", "Vorwarnung")};
// The markers may change places in a translation, since QString::arg goes by their numbers and not
// by their order in the text.
inline constexpr Text noticeWarningBody{QT_TRANSLATE_NOOP("Texts", "Noch %1 · %2")};
inline constexpr Text noticeBudgetExceeded{QT_TRANSLATE_NOOP("Texts", "Budget überschritten")};
inline constexpr Text noticeTimeExceeded{QT_TRANSLATE_NOOP("Texts", "Zeit überschritten")};
inline constexpr Text noticeExceededBody{QT_TRANSLATE_NOOP("Texts", "Um %1 · %2")};
inline constexpr Text noticeExceededNow{
    QT_TRANSLATE_NOOP("Texts", "Soeben erreicht; die Überschreitung wird gezählt.")};
// A notice's summary with the meeting the run counts.
inline const QString noticeForMeeting = QStringLiteral("%1 – %2");

// The run history and its window.
inline constexpr Text menuHistory{QT_TRANSLATE_NOOP("Texts", "&Verlauf")};
inline constexpr Text trayHistory{QT_TRANSLATE_NOOP("Texts", "Verlauf")};
inline constexpr Text historyTitle{QT_TRANSLATE_NOOP("Texts", "Verlauf")};
inline constexpr Text historyPeriodLabel{QT_TRANSLATE_NOOP("Texts", "Zeitraum:")};
// The place in the list is the index a box hands back: 0 is today, 4 is everything, 5 the range
// from and to. Moving or inserting an item shifts the meaning for code that goes by index.
inline constexpr TextList historyPeriods{
    QT_TRANSLATE_NOOP("Texts", "Heute"),        QT_TRANSLATE_NOOP("Texts", "Diese Woche"),
    QT_TRANSLATE_NOOP("Texts", "Dieser Monat"), QT_TRANSLATE_NOOP("Texts", "Dieses Jahr"),
    QT_TRANSLATE_NOOP("Texts", "Alle"),         QT_TRANSLATE_NOOP("Texts", "Von – bis")};
// Nine headers in column order, from 0 for the date to 8 for the note. A table has to be filled in
// this same order, as nothing here ties a header to its data.
inline constexpr TextList historyColumns{
    QT_TRANSLATE_NOOP("Texts", "Datum"),      QT_TRANSLATE_NOOP("Texts", "Beginn"),
    QT_TRANSLATE_NOOP("Texts", "Ende"),       QT_TRANSLATE_NOOP("Texts", "Dauer"),
    QT_TRANSLATE_NOOP("Texts", "Modus"),      QT_TRANSLATE_NOOP("Texts", "Stundensatz"),
    QT_TRANSLATE_NOOP("Texts", "Teilnehmer"), QT_TRANSLATE_NOOP("Texts", "Betrag"),
    QT_TRANSLATE_NOOP("Texts", "Notiz")};
inline constexpr Text historyExcessMark{QT_TRANSLATE_NOOP("Texts", " (Überschreitung)")};
inline constexpr Text historyRolesRate{QT_TRANSLATE_NOOP("Texts", "%1 nach Rollen")};
// Between the sums of a period's currencies, which are never added together.
inline const QString historyMoneySeparator = QStringLiteral(" / ");
// Five markers: the number of entries, their time and amount, then the time and amount of the
// excess. With two currencies an amount can itself be a joined text such as "10,00 € / 12,00 $",
// built with historyMoneySeparator, so the amounts go in as finished strings and not as numbers.
inline constexpr Text historySums{
    QT_TRANSLATE_NOOP("Texts", "%1 Einträge · Zeit %2 · Betrag %3 · Überschreitung: Zeit %4 · Betrag %5")};
inline constexpr Text historyDelete{QT_TRANSLATE_NOOP("Texts", "Löschen")};
inline constexpr Text historyExport{QT_TRANSLATE_NOOP("Texts", "Exportieren…")};
// The export's kinds of file, each with its separator: the file dialog's choice.
// Why an export's file was not written: the program's own, a link, a folder, another's.
inline constexpr Text exportOwnFile{
    QT_TRANSLATE_NOOP("Texts", "%1 ist eine Datei von Tarvo selbst und wird nicht überschrieben")};
inline constexpr Text exportLink{QT_TRANSLATE_NOOP(
    "Texts", "%1 ist eine symbolische Verknüpfung; Tarvo schreibt nicht durch eine Verknüpfung")};
inline constexpr Text exportFolder{QT_TRANSLATE_NOOP("Texts", "%1 ist ein Ordner")};
inline constexpr Text exportNotOwn{
    QT_TRANSLATE_NOOP("Texts", "%1 gehört einem anderen Benutzer und wird nicht ersetzt")};
inline constexpr Text exportNoFile{
    QT_TRANSLATE_NOOP("Texts", "%1 ist weder eine Datei noch eine Pipe oder ein Terminal")};
inline constexpr Text exportCannotWrite{QT_TRANSLATE_NOOP("Texts", "%1 kann nicht geschrieben werden (%2)")};
// The pattern in brackets is what Qt's file dialog filters by, so a translation may change the
// words but must keep "(*.csv)" as it is.
inline constexpr Text historyCsvSemicolon{QT_TRANSLATE_NOOP("Texts", "CSV mit Semikolon (*.csv)")};
// Has the same pattern as the semicolon kind, so a file's ending does not tell the two apart; only
// the chosen filter does.
inline constexpr Text historyCsvComma{QT_TRANSLATE_NOOP("Texts", "CSV mit Komma (*.csv)")};
inline constexpr Text historyCsvTab{QT_TRANSLATE_NOOP("Texts", "Text mit Tabulatoren (*.tsv *.txt)")};
// Takes the singular for exactly 1 and the plural otherwise, so 3 gives "3 ausgewählte Einträge
// endgültig löschen?". The literals stand in the translate calls themselves, where lupdate finds
// them without QT_TRANSLATE_NOOP. A language with several plural forms would need more than these
// two texts.
inline QString historyConfirmDelete(int rows)
{
    return rows == 1
               ? QCoreApplication::translate("Texts", "1 ausgewählten Eintrag endgültig löschen?")
               : QCoreApplication::translate("Texts", "%1 ausgewählte Einträge endgültig löschen?").arg(rows);
}
// The compiler joins the adjacent literals into one source before the lookup. They may be split
// elsewhere, but a blank lost at a seam changes the key, and the text falls back to German.
inline constexpr Text historyCannotWrite{QT_TRANSLATE_NOOP(
    "Texts", "In den Verlauf %1 kann nicht geschrieben werden (%2). Die Einträge werden beim nächsten "
             "Mal nachgetragen.")};
inline constexpr Text historyCannotRead{
    QT_TRANSLATE_NOOP("Texts", "Der Verlauf %1 kann nicht gelesen werden (%2).")};
inline constexpr Text historyInUse{QT_TRANSLATE_NOOP(
    "Texts", "Der Verlauf %1 wird gerade von einem anderen Programm benutzt. Die Einträge werden beim "
             "nächsten Mal nachgetragen.")};
inline constexpr Text historyMovedAside{QT_TRANSLATE_NOOP(
    "Texts", "Der Verlauf %1 war beschädigt und liegt nun unter %2; ein neuer Verlauf wurde begonnen.")};
inline constexpr Text historyForeignWal{QT_TRANSLATE_NOOP(
    "Texts",
    "Die Datei %1 gehörte nicht zum Verlauf und liegt nun unter %2; der Verlauf blieb, wie er war.")};
inline constexpr Text historyForeignWalReason{QT_TRANSLATE_NOOP("Texts", "%1 gehört nicht dazu")};
inline constexpr Text historyTooNew{QT_TRANSLATE_NOOP(
    "Texts", "Der Verlauf %1 stammt von einer neueren Version von Tarvo und wird nicht verändert.")};

// The live view: the page in a browser, its remote, and the second screen.
inline constexpr Text menuLiveView{QT_TRANSLATE_NOOP("Texts", "&Live-Ansicht teilen…")};
inline constexpr Text menuSecondScreen{QT_TRANSLATE_NOOP("Texts", "&Zweite Anzeige")};
inline constexpr Text liveTitle{QT_TRANSLATE_NOOP("Texts", "Live-Ansicht teilen")};
inline constexpr Text liveOn{QT_TRANSLATE_NOOP("Texts", "Live-Ansicht &an")};
// liveNoCodeLocal quotes this label and liveLan without their ampersands; when a label changes,
// the quotation has to change too, in the source and in each translation.
inline constexpr Text liveLocal{QT_TRANSLATE_NOOP("Texts", "Nur &dieser Rechner")};
inline constexpr Text liveLan{QT_TRANSLATE_NOOP("Texts", "Im &Netzwerk")};
inline constexpr Text livePort{QT_TRANSLATE_NOOP("Texts", "&Port:")};
inline constexpr Text liveViewCaption{QT_TRANSLATE_NOOP("Texts", "Ansicht – für alle:")};
inline constexpr Text liveRemoteCaption{
    QT_TRANSLATE_NOOP("Texts", "Fernbedienung – nur für die Leitung (mit Schlüssel):")};
inline constexpr Text liveNewKey{QT_TRANSLATE_NOOP("Texts", "Neuer &Schlüssel")};
inline constexpr Text liveCopy{QT_TRANSLATE_NOOP("Texts", "Kopieren")};
inline constexpr Text liveCopyView{QT_TRANSLATE_NOOP("Texts", "Adresse der Ansicht kopieren")};
inline constexpr Text liveCopyRemote{QT_TRANSLATE_NOOP("Texts", "Adresse der Fernbedienung kopieren")};
inline constexpr Text liveViewCode{QT_TRANSLATE_NOOP("Texts", "Ansicht")};
inline constexpr Text liveRemoteCode{QT_TRANSLATE_NOOP("Texts", "Fernbedienung")};
inline constexpr Text liveNoCodeLocal{QT_TRANSLATE_NOOP(
    "Texts", "Keine QR-Codes: „Nur dieser Rechner“ ist von einem anderen Gerät, etwa einem Telefon, "
             "nicht erreichbar. Dafür „Im Netzwerk“ wählen.")};
inline constexpr Text liveNoCodeNoNetwork{QT_TRANSLATE_NOOP(
    "Texts",
    "Keine QR-Codes: dieser Rechner hat keine Adresse im Netzwerk, die ein anderes Gerät erreicht.")};
inline constexpr Text liveOff{QT_TRANSLATE_NOOP("Texts", "Die Live-Ansicht ist aus.")};
inline constexpr Text liveStarting{QT_TRANSLATE_NOOP("Texts", "Wird gestartet …")};
inline constexpr Text liveListening{QT_TRANSLATE_NOOP("Texts", "Erreichbar unter %1 · verbunden: %2")};
// Tells the user what others in the network get to see: amount and time, but not rate, budget or
// people. A change to what the live view sends has to be matched here.
inline constexpr Text liveLanWarning{QT_TRANSLATE_NOOP(
    "Texts", "Im Netzwerk kann jeder, der die Adresse kennt, Betrag und Zeit sehen; Stundensatz, Budget "
             "und Teilnehmer nie. Die Fernbedienung braucht den Schlüssel.")};
inline constexpr Text livePortInUse{
    QT_TRANSLATE_NOOP("Texts", "Der Port %1 ist schon belegt. Bitte einen anderen Port wählen.")};
inline constexpr Text liveCannotListen{QT_TRANSLATE_NOOP("Texts", "Die Live-Ansicht kann nicht starten: %1")};
inline constexpr Text liveModuleMissing{QT_TRANSLATE_NOOP("Texts", "%1 fehlt")};
inline constexpr Text liveModuleOther{
    QT_TRANSLATE_NOOP("Texts", "%1 gehört zu einer anderen Version von Tarvo")};

// The choices that hold for every run.
inline constexpr Text menuPreferences{QT_TRANSLATE_NOOP("Texts", "&Einstellungen…")};
inline constexpr Text preferencesTitle{QT_TRANSLATE_NOOP("Texts", "Einstellungen")};
inline constexpr Text preferencesCurrency{QT_TRANSLATE_NOOP("Texts", "&Währung:")};
// A currency of the list: its code, name and symbol.
inline const QString preferencesCurrencyItem = QStringLiteral("%1 – %2 (%3)");
// %1 is the currency of the stored run and %2 the newly chosen one. The quoted „Neustart“ is
// menuRestart without its ampersand and has to follow that label.
inline constexpr Text preferencesCurrencyWaits{QT_TRANSLATE_NOOP(
    "Texts", "Der gespeicherte Lauf zählt weiter in %1; %2 gilt ab „Neustart“. Umgerechnet wird nichts.")};

// A meeting from a calendar file.
inline constexpr Text menuCalendar{QT_TRANSLATE_NOOP("Texts", "&Termin öffnen…")};
inline constexpr Text calendarTitle{QT_TRANSLATE_NOOP("Texts", "Termin öffnen")};
// Two filters in Qt's syntax: ";;" separates them, and blanks separate the patterns in brackets. A
// translation has to keep both, or the dialog no longer offers two kinds.
inline constexpr Text calendarFilter{
    QT_TRANSLATE_NOOP("Texts", "Kalender (*.ics *.ical *.ifb);;Alle Dateien (*)")};
inline constexpr Text calendarUnreadable{
    QT_TRANSLATE_NOOP("Texts", "Die Datei %1 kann nicht gelesen werden (%2).")};
inline constexpr Text calendarNotACalendar{QT_TRANSLATE_NOOP(
    "Texts", "Die Datei %1 ist keine Kalenderdatei (iCalendar) oder enthält keinen Termin.")};
// The 16 MiB are written into the text, while limits in the texts below come through markers; a
// changed limit needs a new source and new translations.
inline constexpr Text calendarTooLarge{
    QT_TRANSLATE_NOOP("Texts", "Die Datei %1 ist zu groß für eine Kalenderdatei (mehr als 16 MiB).")};
inline constexpr Text calendarNoEvent{
    QT_TRANSLATE_NOOP("Texts", "In %1 steht heute und morgen kein Termin.")};
inline constexpr Text calendarNotAFile{QT_TRANSLATE_NOOP(
    "Texts", "%1 ist keine gewöhnliche Datei (etwa eine Pipe oder ein Gerät) und wird nicht gelesen.")};
// Both markers belong in one arg call. Filled one after the other, a file named "a%2.ics" would
// leave its own %2 for the second call, which replaces both and writes the limit into the name.
inline constexpr Text calendarTooDeep{QT_TRANSLATE_NOOP(
    "Texts", "Die Datei %1 ist zu tief verschachtelt für eine Kalenderdatei (mehr als %2 Ebenen).")};
inline constexpr Text calendarTooManyZones{QT_TRANSLATE_NOOP(
    "Texts", "Die Datei %1 enthält zu viele Zeitzonen für eine Kalenderdatei (mehr als %2).")};
inline constexpr Text calendarTooManyParts{QT_TRANSLATE_NOOP(
    "Texts", "Die Datei %1 ist zu umfangreich für eine Kalenderdatei (mehr als %2 Zeilen oder %3 Teile).")};
inline constexpr Text calendarTooManyRepeats{
    QT_TRANSLATE_NOOP("Texts", "Die Datei %1 enthält Termine mit zu vielen Wiederholungen (mehr als %2).")};
inline constexpr Text calendarTooSlow{QT_TRANSLATE_NOOP(
    "Texts", "Das Lesen der Datei %1 hat zu lange gedauert (mehr als %2 Sekunden) und wurde abgebrochen.")};
inline constexpr Text calendarBusy{
    QT_TRANSLATE_NOOP("Texts", "Es wird noch eine Kalenderdatei gelesen; %1 wird nicht geöffnet.")};
inline constexpr Text calendarNoEnd{
    QT_TRANSLATE_NOOP("Texts", "Der Termin „%1“ hat kein Ende. Wie viele Minuten dauert er?")};
inline constexpr Text calendarAskLong{QT_TRANSLATE_NOOP(
    "Texts", "Der Termin „%1“ dauert %2 Stunden, länger als ein Arbeitstag. Trotzdem übernehmen?")};
inline constexpr Text calendarChoose{
    QT_TRANSLATE_NOOP("Texts", "Jetzt läuft kein Termin, und heute folgt keiner mehr. Welchen übernehmen?")};
inline constexpr Text calendarToday{QT_TRANSLATE_NOOP("Texts", "Heute")};
inline constexpr Text calendarTomorrow{QT_TRANSLATE_NOOP("Texts", "Morgen")};
// A recurring meeting's cost: its rule (whole phrases, as other languages put the count elsewhere),
// then what each one and a year of them cost.
inline constexpr Text repeatWorkday{QT_TRANSLATE_NOOP("Texts", "jeden Werktag")};
inline constexpr Text repeatDaily{QT_TRANSLATE_NOOP("Texts", "jeden Tag")};
// For steps of two days and more: 2 gives "alle 2 Tage". A step of 1 has its own phrase,
// repeatDaily, as "alle 1 Tage" is not German; weeks, months and years are paired likewise.
inline constexpr Text repeatDays{QT_TRANSLATE_NOOP("Texts", "alle %1 Tage")};
inline constexpr Text repeatWeekly{QT_TRANSLATE_NOOP("Texts", "jede Woche")};
inline constexpr Text repeatWeeks{QT_TRANSLATE_NOOP("Texts", "alle %1 Wochen")};
inline constexpr Text repeatTimesWeekly{QT_TRANSLATE_NOOP("Texts", "%1-mal die Woche")};
// %1 is the count within a period and %2 the length of the period in weeks: 3 and 2 give "3-mal
// alle 2 Wochen". Exchanged, the phrase would still read well but state another rule.
inline constexpr Text repeatTimesWeeks{QT_TRANSLATE_NOOP("Texts", "%1-mal alle %2 Wochen")};
inline constexpr Text repeatMonthly{QT_TRANSLATE_NOOP("Texts", "jeden Monat")};
inline constexpr Text repeatMonths{QT_TRANSLATE_NOOP("Texts", "alle %1 Monate")};
inline constexpr Text repeatYearly{QT_TRANSLATE_NOOP("Texts", "jedes Jahr")};
inline constexpr Text repeatYears{QT_TRANSLATE_NOOP("Texts", "alle %1 Jahre")};
// %1 takes one of the phrases above with its own markers already filled, such as "alle 2 Wochen";
// %2 and %3 take finished amounts, for one meeting and for a year.
inline constexpr Text repeatCost{QT_TRANSLATE_NOOP("Texts", "%1: %2 je Termin, %3 im Jahr")};
// Takes "1 Person" for 1 and the plural otherwise, so 0 gives "0 Personen". rolesSum builds on it,
// so both follow one translation.
inline QString calendarPeople(int n)
{
    return n == 1 ? QCoreApplication::translate("Texts", "1 Person")
                  : QCoreApplication::translate("Texts", "%1 Personen").arg(n);
}

// The team's history on a PostgreSQL server.
inline constexpr Text teamCannotConnect{
    QT_TRANSLATE_NOOP("Texts", "Der Team-Verlauf auf %1 ist nicht erreichbar.")};
inline constexpr Text teamNeedsPassword{
    QT_TRANSLATE_NOOP("Texts", "Der Team-Verlauf auf %1 verlangt ein Passwort.")};
inline constexpr Text teamWrongPassword{
    QT_TRANSLATE_NOOP("Texts", "Der Team-Verlauf auf %1 nimmt das Passwort nicht an.")};
inline constexpr Text teamAskPassword{
    QT_TRANSLATE_NOOP("Texts", "Das Passwort für den Team-Verlauf auf %1:")};
inline constexpr Text teamCannotMake{QT_TRANSLATE_NOOP(
    "Texts",
    "Der Team-Verlauf auf %1 kann nicht angelegt werden. Die nötigen Befehle stehen in der Anleitung.")};
inline constexpr Text teamCannotWrite{
    QT_TRANSLATE_NOOP("Texts", "Der Team-Verlauf auf %1 nimmt keine Einträge an.")};
inline constexpr Text teamNewerSchema{QT_TRANSLATE_NOOP(
    "Texts", "Der Team-Verlauf %1 hat ein neueres Schema (%2) als dieses Programm (%3). Es sendet nichts, "
             "bis es erneuert ist; der Server bleibt, wie er ist.")};
inline constexpr Text teamBadAddress{
    QT_TRANSLATE_NOOP("Texts", "„%1“ ist keine Adresse eines PostgreSQL-Servers.")};
inline constexpr Text teamNotSet{QT_TRANSLATE_NOOP("Texts", "Kein Team-Verlauf eingerichtet.")};
inline constexpr Text teamTitle{QT_TRANSLATE_NOOP("Texts", "Team-Verlauf")};
inline constexpr Text teamButton{QT_TRANSLATE_NOOP("Texts", "Team-Verlauf…")};
inline constexpr Text teamOn{QT_TRANSLATE_NOOP("Texts", "Verlauf mit dem Team teilen")};
inline constexpr Text teamHint{QT_TRANSLATE_NOOP(
    "Texts", "Jeder Eintrag des eigenen Verlaufs geht auch an einen PostgreSQL-Server, den das Team teilt; "
             "der eigene Verlauf bleibt, wie er ist. Das Passwort liegt im Schlüsselbund der "
             "Arbeitsumgebung, nicht in der Einstellungsdatei.")};
inline constexpr Text teamHost{QT_TRANSLATE_NOOP("Texts", "Server:")};
inline constexpr Text teamPort{QT_TRANSLATE_NOOP("Texts", "Port:")};
inline constexpr Text teamDatabase{QT_TRANSLATE_NOOP("Texts", "Datenbank:")};
inline constexpr Text teamUser{QT_TRANSLATE_NOOP("Texts", "Benutzer:")};
inline constexpr Text teamService{QT_TRANSLATE_NOOP("Texts", "oder Dienst:")};
inline constexpr Text teamServiceHint{QT_TRANSLATE_NOOP("Texts", "Name aus pg_service.conf")};
inline constexpr Text teamTls{QT_TRANSLATE_NOOP("Texts", "TLS (sslmode):")};
inline constexpr Text teamPassword{QT_TRANSLATE_NOOP("Texts", "Passwort:")};
inline constexpr Text teamName{QT_TRANSLATE_NOOP("Texts", "Name im Team:")};
inline constexpr Text teamNoName{QT_TRANSLATE_NOOP("Texts", "Bitte einen Namen im Team angeben.")};
inline constexpr Text teamNoHost{
    QT_TRANSLATE_NOOP("Texts", "Bitte Server und Datenbank angeben, oder einen Dienst.")};
inline constexpr TextList teamWho{QT_TRANSLATE_NOOP("Texts", "Ich"), QT_TRANSLATE_NOOP("Texts", "Team")};
inline constexpr Text teamWhoLabel{QT_TRANSLATE_NOOP("Texts", "&Wer:")};
inline constexpr TextList teamColumns{
    QT_TRANSLATE_NOOP("Texts", "Name"),         QT_TRANSLATE_NOOP("Texts", "Einträge"),
    QT_TRANSLATE_NOOP("Texts", "Zeit"),         QT_TRANSLATE_NOOP("Texts", "Betrag"),
    QT_TRANSLATE_NOOP("Texts", "Zeit darüber"), QT_TRANSLATE_NOOP("Texts", "Betrag darüber")};
inline constexpr Text teamReading{QT_TRANSLATE_NOOP("Texts", "Team: wird gelesen…")};
inline constexpr Text teamPeople{QT_TRANSLATE_NOOP("Texts", "Summen je Person")};
inline constexpr Text teamConnecting{QT_TRANSLATE_NOOP("Texts", "Team: verbindet…")};
inline constexpr Text teamAllSent{QT_TRANSLATE_NOOP("Texts", "Team: alle Einträge gesendet")};
// Singular for 1, plural otherwise; 0 would read "0 Einträge warten", and teamAllSent is the text
// for nothing left to send.
inline QString teamWaitingRows(qint64 n)
{
    return n == 1 ? QCoreApplication::translate("Texts", "1 Eintrag wartet")
                  : QCoreApplication::translate("Texts", "%1 Einträge warten").arg(n);
}
inline constexpr Text teamProblem{QT_TRANSLATE_NOOP("Texts", "Team: %1")};
inline constexpr Text teamSettingsCopied{QT_TRANSLATE_NOOP(
    "Texts",
    "Die Einstellungen stammen von einem anderen Rechner: dieser Verlauf sendet unter einem eigenen Namen")};

// Rates by role.
inline constexpr Text rolesButton{QT_TRANSLATE_NOOP("Texts", "Rollen…")};
inline constexpr Text rolesTitle{QT_TRANSLATE_NOOP("Texts", "Rollen")};
inline constexpr TextList rolesColumns{QT_TRANSLATE_NOOP("Texts", "Rolle"),
                                       QT_TRANSLATE_NOOP("Texts", "Stundensatz"),
                                       QT_TRANSLATE_NOOP("Texts", "Anzahl")};
// By the rule it tells, two people at 100 and one at 50 count 250 an hour. Without roles, one rate
// times the attendees holds, which rolesNone repeats, so the two texts have to change together.
inline constexpr Text rolesHint{QT_TRANSLATE_NOOP(
    "Texts", "Jede Rolle zählt ihre Personen zu ihrem eigenen Stundensatz; der Zähler rechnet mit "
             "der Summe. Die Personen eines Termins zählen zur ersten Rolle. Ohne Rollen gilt "
             "der eine Stundensatz mal die Teilnehmer.")};
inline constexpr Text rolesAdd{QT_TRANSLATE_NOOP("Texts", "Rolle &hinzufügen")};
inline constexpr Text rolesRemove{QT_TRANSLATE_NOOP("Texts", "Rolle &entfernen")};
inline constexpr Text rolesNewName{QT_TRANSLATE_NOOP("Texts", "Neue Rolle")};
inline constexpr Text rolesNone{
    QT_TRANSLATE_NOOP("Texts", "Keine Rollen: es gilt der Stundensatz mal die Teilnehmer.")};
inline constexpr Text rolesNobody{QT_TRANSLATE_NOOP("Texts", "Mindestens eine Person muss gezählt werden.")};
inline constexpr Text rolesTooMuch{QT_TRANSLATE_NOOP(
    "Texts", "So viel kann der Zähler nicht zählen: bitte kleinere Sätze oder weniger Personen.")};
// Both values go into one arg call, so nothing in money is taken for a marker: "250,00 €" and 3
// give "Zusammen: 250,00 € pro Stunde für 3 Personen". calendarPeople brings the singular or
// plural.
inline QString rolesSum(const QString &money, int people)
{
    return QCoreApplication::translate("Texts", "Zusammen: %1 pro Stunde für %2")
        .arg(money, calendarPeople(people));
}
inline constexpr Text labelRateByRoles{QT_TRANSLATE_NOOP("Texts", "Pro Stunde:")};
// Quotes the label of rolesButton and has to follow it when that changes.
inline constexpr Text rateByRolesHint{
    QT_TRANSLATE_NOOP("Texts", "Nach Rollen: alle Personen zusammen pro Stunde. Zu ändern unter „Rollen…“.")};
inline constexpr Text calendarAskRunning{
    QT_TRANSLATE_NOOP("Texts", "Der Zähler läuft. Den Termin „%1“ übernehmen und den Lauf neu beginnen?")};

// The language of the texts, chosen in the menu. The languages' names are their own.
inline constexpr Text menuLanguage{QT_TRANSLATE_NOOP("Texts", "S&prache")};
// Goes through the same lookup as the other texts, so a translation has to keep "Deutsch" and
// "English" as they are for speakers to find their own language again.
inline constexpr Text languageGerman{QT_TRANSLATE_NOOP("Texts", "&Deutsch")};
inline constexpr Text languageEnglish{QT_TRANSLATE_NOOP("Texts", "&English")};
// Names a choice and not a language, so it is translated like the rest.
inline constexpr Text languageSystem{QT_TRANSLATE_NOOP("Texts", "Wie das &System")};
// The manual in the language of the texts, by its path among the manuals.
inline constexpr Text manualFile{QT_TRANSLATE_NOOP("Texts", "index.html")};
inline constexpr Text languageNextStart{
    QT_TRANSLATE_NOOP("Texts", "Die Sprache gilt ab dem nächsten Start von Tarvo.")};

} // namespace Texts
