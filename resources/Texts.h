// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The texts of the window and the meter that the user sees, each named once.
namespace Texts {

inline const QString applicationTitle = QStringLiteral("Tarvo");
inline const QString alreadyRunning = QStringLiteral("Der Tarvo ist bereits gestartet!");
inline const QString information = QStringLiteral("Informationen");
inline const QString cannotWrite = QStringLiteral("In %1 kann nicht geschrieben werden");
// After a settings write that failed while the meter counted: nothing it counted is lost.
inline const QString keptCounting =
    QStringLiteral("Der Zähler läuft weiter und behält, was er gezählt hat; es wird beim nächsten Speichern gesichert.");
inline const QString keptInHistory =
    QStringLiteral("Die gezählte Zeit steht im Verlauf; der Zählerstand ist der zuletzt gespeicherte.");
inline const QString cannotRead = QStringLiteral("%1 kann nicht gelesen werden");
inline const QString trayCannotCreate =
    QStringLiteral("Shell-Benachrichtigungssymbol kann nicht erstellt werden");

inline const QString versionFormat = QStringLiteral("Version %1");

// Header captions: count-down, count-up, overrun.
inline const QString headerRemainingBudget = QStringLiteral("Rest-Budget");
inline const QString headerRemainingTime = QStringLiteral("Restzeit");
inline const QString headerCost = QStringLiteral("Kosten:");
inline const QString headerDuration = QStringLiteral("Dauer:");
inline const QString headerBudgetExceeded = QStringLiteral("Budget überschritten um:");
inline const QString headerTimeExceeded = QStringLiteral("Zeit überschritten um:");

inline const QString statusHint = QStringLiteral("Steuerung: Rechtsklick | Hilfe: Logo oben ");
inline const QString statusDesignHint = QStringLiteral("Steuerung: Rechtsklick | Hilfe: Logo oben");
inline const QString statusWaitingSuffix = QStringLiteral("| WARTE");
// While a typed budget waits for the next run, and the meeting the run counts (name, people).
inline const QString statusBudgetWaits = QStringLiteral("Budget gilt ab Neustart");
inline const QString statusMeeting = QStringLiteral("%1 · %2");
inline const QString statusSeparator = QStringLiteral(" | ");

inline const QString menuStart = QStringLiteral("&Start");
inline const QString menuWait = QStringLiteral("&Warten");
inline const QString menuConfiguration = QStringLiteral("&Konfiguration");
inline const QString menuRestart = QStringLiteral("&Neustart");
inline const QString menuFullScreen = QStringLiteral("&Vollbild");
inline const QString menuOnTop = QStringLiteral("&Immer im Vordergrund");
inline const QString menuQuit = QStringLiteral("Beenden");
inline const QString trayQuit = QStringLiteral("Beenden");
inline const QString trayStart = QStringLiteral("Start");
inline const QString trayStop = QStringLiteral("Stop");

inline const QString noBrowser =
    QStringLiteral("Es konnte kein Webbrowser gestartet werden, um das Handbuch zu zeigen:\n%1");
inline const QString logoHint = QStringLiteral("Zur Webseite des Autors (Anleitung, Lizenz, Updates,...)");

// Names a screen reader gives what has no text of its own.
inline const QString accessibleLogo = QStringLiteral("Tarvo-Logo: Handbuch öffnen");
inline const QString accessibleHours = QStringLiteral("Alarm nach Stunden");
inline const QString accessibleMinutes = QStringLiteral("Alarm nach Minuten");
inline const QString accessibleRunning = QStringLiteral("Status: läuft");
inline const QString accessibleWaiting = QStringLiteral("Status: WARTE");
inline const QString accessibleWarning = QStringLiteral("Status: Vorwarnung, läuft");
inline const QString accessibleOverrun = QStringLiteral("Status: Überschreitung, läuft");
inline const QString accessibleOverrunWaiting = QStringLiteral("Status: Überschreitung, WARTE");
inline const QString accessibleFrom = QStringLiteral("Von");
inline const QString accessibleTo = QStringLiteral("Bis");
inline const QString accessibleTable = QStringLiteral("Einträge");
inline const QString accessibleChart = QStringLiteral("Betrag je Zeitabschnitt");

inline const QString labelRate = QStringLiteral("Stundensatz:");
inline const QString labelBudget = QStringLiteral("Budget:");
inline const QString boxTimeLimit = QStringLiteral("Zeitlimit");
inline const QString boxTimeReset = QStringLiteral("Zeit Reset");
inline const QString labelAlarmAfter = QStringLiteral("Alarm nach");
inline const QString labelPlus = QStringLiteral("+");
inline const QString boxCountDown = QStringLiteral("Count Down");
inline const QString boxTrayClose = QStringLiteral("Schließen in den Tray");
inline const QString boxClickStart = QStringLiteral("Start/Stop per Klick");
inline const QString labelAttendees = QStringLiteral("Teilnehmer:");
inline const QString labelWarning = QStringLiteral("Vorwarnung:");
inline const QString unitEuro = QStringLiteral("€");
inline const QString unitHours = QStringLiteral(" h");
inline const QString unitMinutes = QStringLiteral(" m");

// The notification area's tooltip: money and time as the readouts show them.
inline const QString trayToolTip = QStringLiteral("Tarvo – %1 · %2");
// Its second line with a meeting taken: its name and people.
inline const QString trayToolTipMeeting = QStringLiteral("\n%1 · %2");

// Desktop notifications: the early warning (time and money left), and the overrun (the excess).
inline const QString noticeWarning = QStringLiteral("Vorwarnung");
inline const QString noticeWarningBody = QStringLiteral("Noch %1 · %2");
inline const QString noticeBudgetExceeded = QStringLiteral("Budget überschritten");
inline const QString noticeTimeExceeded = QStringLiteral("Zeit überschritten");
inline const QString noticeExceededBody = QStringLiteral("Um %1 · %2");
inline const QString noticeExceededNow = QStringLiteral("Soeben erreicht; die Überschreitung wird gezählt.");
// A notice's summary with the meeting the run counts.
inline const QString noticeForMeeting = QStringLiteral("%1 – %2");

// The run history and its window.
inline const QString menuHistory = QStringLiteral("&Verlauf");
inline const QString trayHistory = QStringLiteral("Verlauf");
inline const QString historyTitle = QStringLiteral("Verlauf");
inline const QString historyPeriodLabel = QStringLiteral("Zeitraum:");
inline const QStringList historyPeriods = {QStringLiteral("Heute"),        QStringLiteral("Diese Woche"),
                                           QStringLiteral("Dieser Monat"), QStringLiteral("Dieses Jahr"),
                                           QStringLiteral("Alle"),         QStringLiteral("Von – bis")};
inline const QStringList historyColumns = {
    QStringLiteral("Datum"),      QStringLiteral("Beginn"), QStringLiteral("Ende"),
    QStringLiteral("Dauer"),      QStringLiteral("Modus"),  QStringLiteral("Stundensatz"),
    QStringLiteral("Teilnehmer"), QStringLiteral("Betrag"), QStringLiteral("Notiz")};
inline const QString historyExcessMark = QStringLiteral(" (Überschreitung)");
inline const QString historyRolesRate = QStringLiteral("%1 nach Rollen");
inline const QString historySums =
    QStringLiteral("%1 Einträge · Zeit %2 · Betrag %3 · Überschreitung: Zeit %4 · Betrag %5");
inline const QString historyDelete = QStringLiteral("Löschen");
inline const QString historyExport = QStringLiteral("Exportieren…");
// The export's kinds of file, each with its separator: the file dialog's choice.
// Why an export's file was not written: the program's own, a link, a folder, another's.
inline const QString exportOwnFile = QStringLiteral("%1 ist eine Datei von Tarvo selbst und wird nicht überschrieben");
inline const QString exportLink =
    QStringLiteral("%1 ist eine symbolische Verknüpfung; Tarvo schreibt nicht durch eine Verknüpfung");
inline const QString exportFolder = QStringLiteral("%1 ist ein Ordner");
inline const QString exportNotOwn = QStringLiteral("%1 gehört einem anderen Benutzer und wird nicht ersetzt");
inline const QString exportNoFile = QStringLiteral("%1 ist weder eine Datei noch eine Pipe oder ein Terminal");
inline const QString exportCannotWrite = QStringLiteral("%1 kann nicht geschrieben werden (%2)");
inline const QString historyCsvSemicolon = QStringLiteral("CSV mit Semikolon (*.csv)");
inline const QString historyCsvComma = QStringLiteral("CSV mit Komma (*.csv)");
inline const QString historyCsvTab = QStringLiteral("Text mit Tabulatoren (*.tsv *.txt)");
inline QString historyConfirmDelete(int rows)
{
    return rows == 1 ? QStringLiteral("1 ausgewählten Eintrag endgültig löschen?")
                     : QStringLiteral("%1 ausgewählte Einträge endgültig löschen?").arg(rows);
}
inline const QString historyCannotWrite =
    QStringLiteral("In den Verlauf %1 kann nicht geschrieben werden (%2). Die Einträge werden beim nächsten "
                   "Mal nachgetragen.");
inline const QString historyCannotRead = QStringLiteral("Der Verlauf %1 kann nicht gelesen werden (%2).");
inline const QString historyInUse =
    QStringLiteral("Der Verlauf %1 wird gerade von einem anderen Programm benutzt. Die Einträge werden beim "
                   "nächsten Mal nachgetragen.");
inline const QString historyMovedAside =
    QStringLiteral("Der Verlauf %1 war beschädigt und liegt nun unter %2; ein neuer Verlauf wurde begonnen.");
inline const QString historyForeignWal = QStringLiteral(
    "Die Datei %1 gehörte nicht zum Verlauf und liegt nun unter %2; der Verlauf blieb, wie er war.");
inline const QString historyForeignWalReason = QStringLiteral("%1 gehört nicht dazu");
inline const QString historyTooNew =
    QStringLiteral("Der Verlauf %1 stammt von einer neueren Version von Tarvo und wird nicht verändert.");

// The live view: the page in a browser, its remote, and the second screen.
inline const QString menuLiveView = QStringLiteral("&Live-Ansicht teilen…");
inline const QString menuSecondScreen = QStringLiteral("&Zweite Anzeige");
inline const QString liveTitle = QStringLiteral("Live-Ansicht teilen");
inline const QString liveOn = QStringLiteral("Live-Ansicht &an");
inline const QString liveLocal = QStringLiteral("Nur &dieser Rechner");
inline const QString liveLan = QStringLiteral("Im &Netzwerk");
inline const QString livePort = QStringLiteral("&Port:");
inline const QString liveViewCaption = QStringLiteral("Ansicht – für alle:");
inline const QString liveRemoteCaption =
    QStringLiteral("Fernbedienung – nur für die Leitung (mit Schlüssel):");
inline const QString liveNewKey = QStringLiteral("Neuer &Schlüssel");
inline const QString liveCopy = QStringLiteral("Kopieren");
inline const QString liveCopyView = QStringLiteral("Adresse der Ansicht kopieren");
inline const QString liveCopyRemote = QStringLiteral("Adresse der Fernbedienung kopieren");
inline const QString liveViewCode = QStringLiteral("Ansicht");
inline const QString liveRemoteCode = QStringLiteral("Fernbedienung");
inline const QString liveNoCodeLocal =
    QStringLiteral("Keine QR-Codes: „Nur dieser Rechner“ ist von einem anderen Gerät, etwa einem Telefon, "
                   "nicht erreichbar. Dafür „Im Netzwerk“ wählen.");
inline const QString liveNoCodeNoNetwork = QStringLiteral(
    "Keine QR-Codes: dieser Rechner hat keine Adresse im Netzwerk, die ein anderes Gerät erreicht.");
inline const QString liveOff = QStringLiteral("Die Live-Ansicht ist aus.");
inline const QString liveStarting = QStringLiteral("Wird gestartet …");
inline const QString liveListening = QStringLiteral("Erreichbar unter %1 · verbunden: %2");
inline const QString liveLanWarning = QStringLiteral(
    "Im Netzwerk kann jeder, der die Adresse kennt, Betrag und Zeit sehen; Stundensatz, Budget "
    "und Teilnehmer nie. Die Fernbedienung braucht den Schlüssel.");
inline const QString livePortInUse =
    QStringLiteral("Der Port %1 ist schon belegt. Bitte einen anderen Port wählen.");
inline const QString liveCannotListen = QStringLiteral("Die Live-Ansicht kann nicht starten: %1");
inline const QString liveModuleMissing = QStringLiteral("%1 fehlt");
inline const QString liveModuleOther = QStringLiteral("%1 gehört zu einer anderen Version von Tarvo");

// A meeting from a calendar file.
inline const QString menuCalendar = QStringLiteral("&Termin öffnen…");
inline const QString calendarTitle = QStringLiteral("Termin öffnen");
inline const QString calendarFilter = QStringLiteral("Kalender (*.ics *.ical *.ifb);;Alle Dateien (*)");
inline const QString calendarUnreadable = QStringLiteral("Die Datei %1 kann nicht gelesen werden (%2).");
inline const QString calendarNotACalendar =
    QStringLiteral("Die Datei %1 ist keine Kalenderdatei (iCalendar) oder enthält keinen Termin.");
inline const QString calendarTooLarge =
    QStringLiteral("Die Datei %1 ist zu groß für eine Kalenderdatei (mehr als 16 MiB).");
inline const QString calendarNoEvent = QStringLiteral("In %1 steht heute und morgen kein Termin.");
inline const QString calendarNotAFile =
    QStringLiteral("%1 ist keine gewöhnliche Datei (etwa eine Pipe oder ein Gerät) und wird nicht gelesen.");
inline const QString calendarTooDeep =
    QStringLiteral("Die Datei %1 ist zu tief verschachtelt für eine Kalenderdatei (mehr als %2 Ebenen).");
inline const QString calendarTooManyZones =
    QStringLiteral("Die Datei %1 enthält zu viele Zeitzonen für eine Kalenderdatei (mehr als %2).");
inline const QString calendarTooManyParts =
    QStringLiteral("Die Datei %1 ist zu umfangreich für eine Kalenderdatei (mehr als %2 Zeilen oder %3 Teile).");
inline const QString calendarTooManyRepeats =
    QStringLiteral("Die Datei %1 enthält Termine mit zu vielen Wiederholungen (mehr als %2).");
inline const QString calendarTooSlow =
    QStringLiteral("Das Lesen der Datei %1 hat zu lange gedauert (mehr als %2 Sekunden) und wurde abgebrochen.");
inline const QString calendarBusy = QStringLiteral("Es wird noch eine Kalenderdatei gelesen; %1 wird nicht geöffnet.");
inline const QString calendarNoEnd = QStringLiteral("Der Termin „%1“ hat kein Ende. Wie viele Minuten dauert er?");
inline const QString calendarAskLong =
    QStringLiteral("Der Termin „%1“ dauert %2 Stunden, länger als ein Arbeitstag. Trotzdem übernehmen?");
inline const QString calendarChoose =
    QStringLiteral("Jetzt läuft kein Termin, und heute folgt keiner mehr. Welchen übernehmen?");
inline const QString calendarToday = QStringLiteral("Heute");
inline const QString calendarTomorrow = QStringLiteral("Morgen");
inline QString calendarPeople(int n)
{
    return n == 1 ? QStringLiteral("1 Person") : QStringLiteral("%1 Personen").arg(n);
}

// The team's history on a PostgreSQL server.
inline const QString teamCannotConnect = QStringLiteral("Der Team-Verlauf auf %1 ist nicht erreichbar.");
inline const QString teamNeedsPassword = QStringLiteral("Der Team-Verlauf auf %1 verlangt ein Passwort.");
inline const QString teamWrongPassword = QStringLiteral("Der Team-Verlauf auf %1 nimmt das Passwort nicht an.");
inline const QString teamAskPassword = QStringLiteral("Das Passwort für den Team-Verlauf auf %1:");
inline const QString teamCannotMake =
    QStringLiteral("Der Team-Verlauf auf %1 kann nicht angelegt werden. Die nötigen Befehle stehen in der Anleitung.");
inline const QString teamCannotWrite = QStringLiteral("Der Team-Verlauf auf %1 nimmt keine Einträge an.");
inline const QString teamNewerSchema =
    QStringLiteral("Der Team-Verlauf %1 hat ein neueres Schema (%2) als dieses Programm (%3). Es sendet nichts, "
                   "bis es erneuert ist; der Server bleibt, wie er ist.");
inline const QString teamBadAddress = QStringLiteral("„%1“ ist keine Adresse eines PostgreSQL-Servers.");
inline const QString teamNotSet = QStringLiteral("Kein Team-Verlauf eingerichtet.");
inline const QString teamTitle = QStringLiteral("Team-Verlauf");
inline const QString teamButton = QStringLiteral("Team-Verlauf…");
inline const QString teamOn = QStringLiteral("Verlauf mit dem Team teilen");
inline const QString teamHint =
    QStringLiteral("Jeder Eintrag des eigenen Verlaufs geht auch an einen PostgreSQL-Server, den das Team teilt; "
                   "der eigene Verlauf bleibt, wie er ist. Das Passwort liegt im Schlüsselbund der "
                   "Arbeitsumgebung, nicht in der Einstellungsdatei.");
inline const QString teamHost = QStringLiteral("Server:");
inline const QString teamPort = QStringLiteral("Port:");
inline const QString teamDatabase = QStringLiteral("Datenbank:");
inline const QString teamUser = QStringLiteral("Benutzer:");
inline const QString teamService = QStringLiteral("oder Dienst:");
inline const QString teamServiceHint = QStringLiteral("Name aus pg_service.conf");
inline const QString teamTls = QStringLiteral("TLS (sslmode):");
inline const QString teamPassword = QStringLiteral("Passwort:");
inline const QString teamName = QStringLiteral("Name im Team:");
inline const QString teamNoName = QStringLiteral("Bitte einen Namen im Team angeben.");
inline const QString teamNoHost = QStringLiteral("Bitte Server und Datenbank angeben, oder einen Dienst.");
inline const QStringList teamWho = {QStringLiteral("Ich"), QStringLiteral("Team")};
inline const QString teamWhoLabel = QStringLiteral("&Wer:");
inline const QStringList teamColumns = {QStringLiteral("Name"),   QStringLiteral("Einträge"),
                                        QStringLiteral("Zeit"),   QStringLiteral("Betrag"),
                                        QStringLiteral("Zeit darüber"), QStringLiteral("Betrag darüber")};
inline const QString teamReading = QStringLiteral("Team: wird gelesen…");
inline const QString teamPeople = QStringLiteral("Summen je Person");
inline const QString teamConnecting = QStringLiteral("Team: verbindet…");
inline const QString teamAllSent = QStringLiteral("Team: alle Einträge gesendet");
inline QString teamWaitingRows(qint64 n)
{
    return n == 1 ? QStringLiteral("1 Eintrag wartet") : QStringLiteral("%1 Einträge warten").arg(n);
}
inline const QString teamProblem = QStringLiteral("Team: %1");
inline const QString teamSettingsCopied =
    QStringLiteral("Die Einstellungen stammen von einem anderen Rechner: dieser Verlauf sendet unter einem eigenen Namen");

// Rates by role.
inline const QString rolesButton = QStringLiteral("Rollen…");
inline const QString rolesTitle = QStringLiteral("Rollen");
inline const QStringList rolesColumns = {QStringLiteral("Rolle"), QStringLiteral("Stundensatz"),
                                         QStringLiteral("Anzahl")};
inline const QString rolesHint =
    QStringLiteral("Jede Rolle zählt ihre Personen zu ihrem eigenen Stundensatz; der Zähler rechnet mit "
                   "der Summe. Die Personen eines Termins zählen zur ersten Rolle. Ohne Rollen gilt "
                   "der eine Stundensatz mal die Teilnehmer.");
inline const QString rolesAdd = QStringLiteral("Rolle &hinzufügen");
inline const QString rolesRemove = QStringLiteral("Rolle &entfernen");
inline const QString rolesNewName = QStringLiteral("Neue Rolle");
inline const QString rolesNone = QStringLiteral("Keine Rollen: es gilt der Stundensatz mal die Teilnehmer.");
inline const QString rolesNobody = QStringLiteral("Mindestens eine Person muss gezählt werden.");
inline const QString rolesTooMuch =
    QStringLiteral("So viel kann der Zähler nicht zählen: bitte kleinere Sätze oder weniger Personen.");
inline QString rolesSum(const QString &money, int people)
{
    return QStringLiteral("Zusammen: %1 pro Stunde für %2").arg(money, calendarPeople(people));
}
inline const QString labelRateByRoles = QStringLiteral("Pro Stunde:");
inline const QString rateByRolesHint =
    QStringLiteral("Nach Rollen: alle Personen zusammen pro Stunde. Zu ändern unter „Rollen…“.");
inline const QString calendarAskRunning =
    QStringLiteral("Der Zähler läuft. Den Termin „%1“ übernehmen und den Lauf neu beginnen?");

} // namespace Texts
