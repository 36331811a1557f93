<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de_DE">
<context>
    <name>CommandLine</name>
    <message>
        <source>keine Anzeige gefunden (DISPLAY ist nicht gesetzt)</source>
        <translation>no display found (DISPLAY is not set)</translation>
    </message>
    <message>
        <source>%1; Tarvo braucht eine grafische Oberfläche.</source>
        <translation>%1; Tarvo needs a graphical desktop.</translation>
    </message>
    <message>
        <source>die Anzeige ist nicht erreichbar</source>
        <translation>the display cannot be reached</translation>
    </message>
    <message>
        <source>der Sitzungsbus ist nicht erreichbar; Tarvo läuft hier nicht</source>
        <translation>the session bus cannot be reached; Tarvo is not running here</translation>
    </message>
    <message>
        <source>Tarvo läuft nicht</source>
        <translation>Tarvo is not running</translation>
    </message>
    <message>
        <source>Aufruf: tarvo [--help] [--version] [--export-csv DATEI [--from JJJJ-MM-TT] [--to JJJJ-MM-TT] [--separator &apos;;&apos;|&apos;,&apos;|tab]]
       tarvo --start | --pause | --restart | --status
       tarvo [--ics] DATEI.ics
</source>
        <translation>Usage: tarvo [--help] [--version] [--export-csv FILE [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--separator &apos;;&apos;|&apos;,&apos;|tab]]
       tarvo --start | --pause | --restart | --status
       tarvo [--ics] FILE.ics
</translation>
    </message>
    <message>
        <source>Tarvo misst die laufenden Kosten von allem, was nach Stunden abgerechnet wird.
Bedienung: Rechtsklick ins Fenster; Anleitung: F1 oder Klick auf das Logo.
--export-csv schreibt den Verlauf als CSV (&quot;-&quot;: auf die Standardausgabe); eine
vorhandene Datei wird ersetzt, in eine Pipe oder ein Terminal wird geschrieben;
Dateien von Tarvo selbst, Ordner und Verknüpfungen werden abgelehnt.
Trennzeichen: ohne --separator &apos;;&apos; bei deutschem Dezimalkomma, sonst &apos;,&apos;.
--start, --pause, --restart steuern das laufende Tarvo (--start startet es, wenn
keines läuft); --status zeigt Aussehen, Geld und Zeit (Ende mit 1: keines läuft).
--ics DATEI oder DATEI.ics übernimmt einen Termin aus einer Kalenderdatei: ins
laufende Tarvo, oder es startet damit.
</source>
        <translation>Tarvo meters the running cost of anything billed by the hour.
Controls: right-click in the window; manual: F1 or a click on the logo.
--export-csv writes the history as CSV (&quot;-&quot;: to standard output); an existing
file is replaced, a pipe or a terminal is written to; files of Tarvo&apos;s own,
folders and links are refused.
Separator: without --separator &apos;;&apos; with a German decimal comma, else &apos;,&apos;.
--start, --pause, --restart drive the running Tarvo (--start starts one when
none runs); --status shows look, money and time (exit 1: none runs).
--ics FILE or FILE.ics takes a meeting from a calendar file: into the
running Tarvo, or it starts with it.
</translation>
    </message>
    <message>
        <source>--ics braucht eine Datei</source>
        <translation>--ics needs a file</translation>
    </message>
    <message>
        <source>unbekannte Option „%1“ (tarvo --help zeigt alle)</source>
        <translation>unknown option &quot;%1&quot; (tarvo --help shows all)</translation>
    </message>
</context>
<context>
    <name>Currency</name>
    <message>
        <source>Euro</source>
        <translation>Euro</translation>
    </message>
    <message>
        <source>US-Dollar</source>
        <translation>US Dollar</translation>
    </message>
    <message>
        <source>Britisches Pfund</source>
        <translation>British Pound</translation>
    </message>
    <message>
        <source>Schweizer Franken</source>
        <translation>Swiss Franc</translation>
    </message>
    <message>
        <source>Japanischer Yen</source>
        <translation>Japanese Yen</translation>
    </message>
    <message>
        <source>Renminbi Yuan</source>
        <translation>Chinese Yuan</translation>
    </message>
    <message>
        <source>Kanadischer Dollar</source>
        <translation>Canadian Dollar</translation>
    </message>
    <message>
        <source>Australischer Dollar</source>
        <translation>Australian Dollar</translation>
    </message>
    <message>
        <source>Neuseeland-Dollar</source>
        <translation>New Zealand Dollar</translation>
    </message>
    <message>
        <source>Schwedische Krone</source>
        <translation>Swedish Krona</translation>
    </message>
    <message>
        <source>Norwegische Krone</source>
        <translation>Norwegian Krone</translation>
    </message>
    <message>
        <source>Dänische Krone</source>
        <translation>Danish Krone</translation>
    </message>
    <message>
        <source>Isländische Krone</source>
        <translation>Icelandic Króna</translation>
    </message>
    <message>
        <source>Polnischer Złoty</source>
        <translation>Polish Zloty</translation>
    </message>
    <message>
        <source>Tschechische Krone</source>
        <translation>Czech Koruna</translation>
    </message>
    <message>
        <source>Ungarischer Forint</source>
        <translation>Hungarian Forint</translation>
    </message>
    <message>
        <source>Rumänischer Leu</source>
        <translation>Romanian Leu</translation>
    </message>
    <message>
        <source>Bulgarischer Lew</source>
        <translation>Bulgarian Lev</translation>
    </message>
    <message>
        <source>Türkische Lira</source>
        <translation>Turkish Lira</translation>
    </message>
    <message>
        <source>Ukrainische Hrywnja</source>
        <translation>Ukrainian Hryvnia</translation>
    </message>
    <message>
        <source>Israelischer Neuer Schekel</source>
        <translation>Israeli New Shekel</translation>
    </message>
    <message>
        <source>VAE-Dirham</source>
        <translation>United Arab Emirates Dirham</translation>
    </message>
    <message>
        <source>Saudi-Rial</source>
        <translation>Saudi Riyal</translation>
    </message>
    <message>
        <source>Kuwait-Dinar</source>
        <translation>Kuwaiti Dinar</translation>
    </message>
    <message>
        <source>Bahrain-Dinar</source>
        <translation>Bahraini Dinar</translation>
    </message>
    <message>
        <source>Omanischer Rial</source>
        <translation>Omani Rial</translation>
    </message>
    <message>
        <source>Jordanischer Dinar</source>
        <translation>Jordanian Dinar</translation>
    </message>
    <message>
        <source>Tunesischer Dinar</source>
        <translation>Tunisian Dinar</translation>
    </message>
    <message>
        <source>Indische Rupie</source>
        <translation>Indian Rupee</translation>
    </message>
    <message>
        <source>Südkoreanischer Won</source>
        <translation>South Korean Won</translation>
    </message>
    <message>
        <source>Singapur-Dollar</source>
        <translation>Singapore Dollar</translation>
    </message>
    <message>
        <source>Hongkong-Dollar</source>
        <translation>Hong Kong Dollar</translation>
    </message>
    <message>
        <source>Neuer Taiwan-Dollar</source>
        <translation>New Taiwan Dollar</translation>
    </message>
    <message>
        <source>Thailändischer Baht</source>
        <translation>Thai Baht</translation>
    </message>
    <message>
        <source>Indonesische Rupiah</source>
        <translation>Indonesian Rupiah</translation>
    </message>
    <message>
        <source>Vietnamesischer Dong</source>
        <translation>Vietnamese Dong</translation>
    </message>
    <message>
        <source>Brasilianischer Real</source>
        <translation>Brazilian Real</translation>
    </message>
    <message>
        <source>Mexikanischer Peso</source>
        <translation>Mexican Peso</translation>
    </message>
    <message>
        <source>Chilenischer Peso</source>
        <translation>Chilean Peso</translation>
    </message>
    <message>
        <source>Südafrikanischer Rand</source>
        <translation>South African Rand</translation>
    </message>
</context>
<context>
    <name>HistoryCsv</name>
    <message>
        <source>Datum</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Beginn</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Ende</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Dauer</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Sekunden</source>
        <translation>Seconds</translation>
    </message>
    <message>
        <source>Modus</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Richtung</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>Stundensatz</source>
        <translation>Hourly rate</translation>
    </message>
    <message>
        <source>Teilnehmer</source>
        <translation>Attendees</translation>
    </message>
    <message>
        <source>Betrag</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Überschreitung</source>
        <translation>Overrun</translation>
    </message>
    <message>
        <source>Notiz</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Stundensatz gesamt</source>
        <translation>Total hourly rate</translation>
    </message>
    <message>
        <source>Person</source>
        <translation>Person</translation>
    </message>
    <message>
        <source>Währung</source>
        <translation>Currency</translation>
    </message>
</context>
<context>
    <name>HistoryExport</name>
    <message>
        <source>%1 braucht einen Wert</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>ungültiges Trennzeichen: %1 (erwartet: &quot;;&quot;, &quot;,&quot; oder tab)</source>
        <translation>invalid separator: %1 (expected: &quot;;&quot;, &quot;,&quot; or tab)</translation>
    </message>
    <message>
        <source>ungültiges Datum: %1 (erwartet: JJJJ-MM-TT)</source>
        <translation>invalid date: %1 (expected: YYYY-MM-DD)</translation>
    </message>
    <message>
        <source>--export-csv braucht eine Datei</source>
        <translation>--export-csv needs a file</translation>
    </message>
    <message>
        <source>%1 Einträge nach %2 exportiert</source>
        <translation>%1 entries exported to %2</translation>
    </message>
</context>
<context>
    <name>LivePage</name>
    <message>
        <source>de</source>
        <translation>en</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Warten</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Neustart</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>Verbindung unterbrochen – neuer Versuch …</source>
        <translation>Connection lost – trying again …</translation>
    </message>
    <message>
        <source>Dieser Schlüssel gilt nicht (mehr): nur Ansicht.</source>
        <translation>This key is not (or no longer) valid: view only.</translation>
    </message>
    <message>
        <source>Dieser Schlüssel gilt nicht (mehr).</source>
        <translation>This key is not (or no longer) valid.</translation>
    </message>
    <message>
        <source>Keine Verbindung</source>
        <translation>No connection</translation>
    </message>
    <message>
        <source>Unbekannte Adresse
</source>
        <translation>Unknown address
</translation>
    </message>
</context>
<context>
    <name>Texts</name>
    <message>
        <source>Der Tarvo ist bereits gestartet!</source>
        <translation>Tarvo is already running!</translation>
    </message>
    <message>
        <source>Informationen</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>In %1 kann nicht geschrieben werden</source>
        <translation>%1 cannot be written to</translation>
    </message>
    <message>
        <source>Der Zähler läuft weiter und behält, was er gezählt hat; es wird beim nächsten Speichern gesichert.</source>
        <translation>The meter keeps running and keeps what it has counted; it is saved at the next save.</translation>
    </message>
    <message>
        <source>Die gezählte Zeit steht im Verlauf; der Zählerstand ist der zuletzt gespeicherte.</source>
        <translation>The time counted is in the history; the meter is as last saved.</translation>
    </message>
    <message>
        <source>%1 kann nicht gelesen werden</source>
        <translation>%1 cannot be read</translation>
    </message>
    <message>
        <source>Shell-Benachrichtigungssymbol kann nicht erstellt werden</source>
        <translation>Cannot create the shell notification icon</translation>
    </message>
    <message>
        <source>Rest-Budget</source>
        <translation>Budget left</translation>
    </message>
    <message>
        <source>Restzeit</source>
        <translation>Time left</translation>
    </message>
    <message>
        <source>Kosten:</source>
        <translation>Cost:</translation>
    </message>
    <message>
        <source>Dauer:</source>
        <translation>Duration:</translation>
    </message>
    <message>
        <source>Budget überschritten um:</source>
        <translation>Budget exceeded by:</translation>
    </message>
    <message>
        <source>Zeit überschritten um:</source>
        <translation>Time exceeded by:</translation>
    </message>
    <message>
        <source>Steuerung: Rechtsklick | Hilfe: Logo oben </source>
        <translation>Controls: right-click | Help: logo at top </translation>
    </message>
    <message>
        <source>Steuerung: Rechtsklick | Hilfe: Logo oben</source>
        <translation>Controls: right-click | Help: logo at top</translation>
    </message>
    <message>
        <source>| WARTE</source>
        <translation>| PAUSED</translation>
    </message>
    <message>
        <source>Budget gilt ab Neustart</source>
        <translation>Budget applies from restart</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>&amp;Warten</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>&amp;Konfiguration</source>
        <translation>&amp;Configuration</translation>
    </message>
    <message>
        <source>&amp;Neustart</source>
        <translation>&amp;Restart</translation>
    </message>
    <message>
        <source>&amp;Vollbild</source>
        <translation>&amp;Full screen</translation>
    </message>
    <message>
        <source>&amp;Immer im Vordergrund</source>
        <translation>Always on &amp;top</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Es konnte kein Webbrowser gestartet werden, um das Handbuch zu zeigen:
%1</source>
        <translation>No web browser could be started to show the manual:
%1</translation>
    </message>
    <message>
        <source>Zur Webseite des Autors (Anleitung, Lizenz, Updates,...)</source>
        <translation>To the author&apos;s web page (manual, licence, updates,...)</translation>
    </message>
    <message>
        <source>Tarvo-Logo: Handbuch öffnen</source>
        <translation>Tarvo logo: open the manual</translation>
    </message>
    <message>
        <source>Alarm nach Stunden</source>
        <translation>Alarm after hours</translation>
    </message>
    <message>
        <source>Alarm nach Minuten</source>
        <translation>Alarm after minutes</translation>
    </message>
    <message>
        <source>Status: läuft</source>
        <translation>Status: running</translation>
    </message>
    <message>
        <source>Status: WARTE</source>
        <translation>Status: PAUSED</translation>
    </message>
    <message>
        <source>Status: Vorwarnung, läuft</source>
        <translation>Status: early warning, running</translation>
    </message>
    <message>
        <source>Status: Überschreitung, läuft</source>
        <translation>Status: overrun, running</translation>
    </message>
    <message>
        <source>Status: Überschreitung, WARTE</source>
        <translation>Status: overrun, PAUSED</translation>
    </message>
    <message>
        <source>Von</source>
        <translation>From</translation>
    </message>
    <message>
        <source>Bis</source>
        <translation>To</translation>
    </message>
    <message>
        <source>Einträge</source>
        <translation>Entries</translation>
    </message>
    <message>
        <source>Betrag je Zeitabschnitt</source>
        <translation>Amount per period</translation>
    </message>
    <message>
        <source>Stundensatz:</source>
        <translation>Hourly rate:</translation>
    </message>
    <message>
        <source>Budget:</source>
        <translation>Budget:</translation>
    </message>
    <message>
        <source>Zeitlimit</source>
        <translation>Time limit</translation>
    </message>
    <message>
        <source>Zeit Reset</source>
        <translation>Time reset</translation>
    </message>
    <message>
        <source>Alarm nach</source>
        <translation>Alarm after</translation>
    </message>
    <message>
        <source>Count Down</source>
        <translation>Count down</translation>
    </message>
    <message>
        <source>Schließen in den Tray</source>
        <translation>Close to tray</translation>
    </message>
    <message>
        <source>Start/Stop per Klick</source>
        <translation>Start/stop by click</translation>
    </message>
    <message>
        <source>Teilnehmer:</source>
        <translation>Attendees:</translation>
    </message>
    <message>
        <source>Vorwarnung:</source>
        <translation>Warning:</translation>
    </message>
    <message>
        <source>Vorwarnung</source>
        <translation>Early warning</translation>
    </message>
    <message>
        <source>Noch %1 · %2</source>
        <translation>%1 · %2 left</translation>
    </message>
    <message>
        <source>Budget überschritten</source>
        <translation>Budget exceeded</translation>
    </message>
    <message>
        <source>Zeit überschritten</source>
        <translation>Time exceeded</translation>
    </message>
    <message>
        <source>Um %1 · %2</source>
        <translation>By %1 · %2</translation>
    </message>
    <message>
        <source>Soeben erreicht; die Überschreitung wird gezählt.</source>
        <translation>Just reached; the overrun is being counted.</translation>
    </message>
    <message>
        <source>&amp;Verlauf</source>
        <translation>&amp;History</translation>
    </message>
    <message>
        <source>Verlauf</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Zeitraum:</source>
        <translation>Period:</translation>
    </message>
    <message>
        <source>Heute</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>Diese Woche</source>
        <translation>This week</translation>
    </message>
    <message>
        <source>Dieser Monat</source>
        <translation>This month</translation>
    </message>
    <message>
        <source>Dieses Jahr</source>
        <translation>This year</translation>
    </message>
    <message>
        <source>Alle</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Von – bis</source>
        <translation>From – to</translation>
    </message>
    <message>
        <source>Datum</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Beginn</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Ende</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Dauer</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Modus</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Stundensatz</source>
        <translation>Hourly rate</translation>
    </message>
    <message>
        <source>Teilnehmer</source>
        <translation>Attendees</translation>
    </message>
    <message>
        <source>Betrag</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Notiz</source>
        <translation>Note</translation>
    </message>
    <message>
        <source> (Überschreitung)</source>
        <translation> (overrun)</translation>
    </message>
    <message>
        <source>%1 nach Rollen</source>
        <translation>%1 by roles</translation>
    </message>
    <message>
        <source>%1 Einträge · Zeit %2 · Betrag %3 · Überschreitung: Zeit %4 · Betrag %5</source>
        <translation>%1 entries · time %2 · amount %3 · overrun: time %4 · amount %5</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Exportieren…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>%1 ist eine Datei von Tarvo selbst und wird nicht überschrieben</source>
        <translation>%1 is a file of Tarvo&apos;s own and is not overwritten</translation>
    </message>
    <message>
        <source>%1 ist eine symbolische Verknüpfung; Tarvo schreibt nicht durch eine Verknüpfung</source>
        <translation>%1 is a symbolic link; Tarvo does not write through a link</translation>
    </message>
    <message>
        <source>%1 ist ein Ordner</source>
        <translation>%1 is a folder</translation>
    </message>
    <message>
        <source>%1 gehört einem anderen Benutzer und wird nicht ersetzt</source>
        <translation>%1 belongs to another user and is not replaced</translation>
    </message>
    <message>
        <source>%1 ist weder eine Datei noch eine Pipe oder ein Terminal</source>
        <translation>%1 is neither a file nor a pipe or a terminal</translation>
    </message>
    <message>
        <source>%1 kann nicht geschrieben werden (%2)</source>
        <translation>%1 cannot be written (%2)</translation>
    </message>
    <message>
        <source>CSV mit Semikolon (*.csv)</source>
        <translation>CSV with semicolons (*.csv)</translation>
    </message>
    <message>
        <source>CSV mit Komma (*.csv)</source>
        <translation>CSV with commas (*.csv)</translation>
    </message>
    <message>
        <source>Text mit Tabulatoren (*.tsv *.txt)</source>
        <translation>Text with tabs (*.tsv *.txt)</translation>
    </message>
    <message>
        <source>1 ausgewählten Eintrag endgültig löschen?</source>
        <translation>Delete 1 selected entry for good?</translation>
    </message>
    <message>
        <source>%1 ausgewählte Einträge endgültig löschen?</source>
        <translation>Delete %1 selected entries for good?</translation>
    </message>
    <message>
        <source>In den Verlauf %1 kann nicht geschrieben werden (%2). Die Einträge werden beim nächsten Mal nachgetragen.</source>
        <translation>The history %1 cannot be written to (%2). The entries are added next time.</translation>
    </message>
    <message>
        <source>Der Verlauf %1 kann nicht gelesen werden (%2).</source>
        <translation>The history %1 cannot be read (%2).</translation>
    </message>
    <message>
        <source>Der Verlauf %1 wird gerade von einem anderen Programm benutzt. Die Einträge werden beim nächsten Mal nachgetragen.</source>
        <translation>The history %1 is in use by another program. The entries are added next time.</translation>
    </message>
    <message>
        <source>Der Verlauf %1 war beschädigt und liegt nun unter %2; ein neuer Verlauf wurde begonnen.</source>
        <translation>The history %1 was damaged and is now at %2; a new history was begun.</translation>
    </message>
    <message>
        <source>Die Datei %1 gehörte nicht zum Verlauf und liegt nun unter %2; der Verlauf blieb, wie er war.</source>
        <translation>The file %1 did not belong to the history and is now at %2; the history stayed as it was.</translation>
    </message>
    <message>
        <source>%1 gehört nicht dazu</source>
        <translation>%1 does not belong to it</translation>
    </message>
    <message>
        <source>Der Verlauf %1 stammt von einer neueren Version von Tarvo und wird nicht verändert.</source>
        <translation>The history %1 comes from a newer version of Tarvo and is not changed.</translation>
    </message>
    <message>
        <source>&amp;Live-Ansicht teilen…</source>
        <translation>Share &amp;live view…</translation>
    </message>
    <message>
        <source>&amp;Zweite Anzeige</source>
        <translation>Second &amp;display</translation>
    </message>
    <message>
        <source>Live-Ansicht teilen</source>
        <translation>Share live view</translation>
    </message>
    <message>
        <source>Live-Ansicht &amp;an</source>
        <translation>Live view &amp;on</translation>
    </message>
    <message>
        <source>Nur &amp;dieser Rechner</source>
        <translation>Only &amp;this computer</translation>
    </message>
    <message>
        <source>Im &amp;Netzwerk</source>
        <translation>In the &amp;network</translation>
    </message>
    <message>
        <source>&amp;Port:</source>
        <translation>&amp;Port:</translation>
    </message>
    <message>
        <source>Ansicht – für alle:</source>
        <translation>View – for everyone:</translation>
    </message>
    <message>
        <source>Fernbedienung – nur für die Leitung (mit Schlüssel):</source>
        <translation>Remote – only for the chair (with key):</translation>
    </message>
    <message>
        <source>Neuer &amp;Schlüssel</source>
        <translation>New &amp;key</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Adresse der Ansicht kopieren</source>
        <translation>Copy the view&apos;s address</translation>
    </message>
    <message>
        <source>Adresse der Fernbedienung kopieren</source>
        <translation>Copy the remote&apos;s address</translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Fernbedienung</source>
        <translation>Remote</translation>
    </message>
    <message>
        <source>Keine QR-Codes: „Nur dieser Rechner“ ist von einem anderen Gerät, etwa einem Telefon, nicht erreichbar. Dafür „Im Netzwerk“ wählen.</source>
        <translation>No QR codes: &quot;Only this computer&quot; cannot be reached from another device, such as a phone. Choose &quot;In the network&quot; for that.</translation>
    </message>
    <message>
        <source>Keine QR-Codes: dieser Rechner hat keine Adresse im Netzwerk, die ein anderes Gerät erreicht.</source>
        <translation>No QR codes: this computer has no address in the network that another device reaches.</translation>
    </message>
    <message>
        <source>Die Live-Ansicht ist aus.</source>
        <translation>The live view is off.</translation>
    </message>
    <message>
        <source>Wird gestartet …</source>
        <translation>Starting …</translation>
    </message>
    <message>
        <source>Erreichbar unter %1 · verbunden: %2</source>
        <translation>Reachable at %1 · connected: %2</translation>
    </message>
    <message>
        <source>Im Netzwerk kann jeder, der die Adresse kennt, Betrag und Zeit sehen; Stundensatz, Budget und Teilnehmer nie. Die Fernbedienung braucht den Schlüssel.</source>
        <translation>In the network, anyone who knows the address can see amount and time; hourly rate, budget and attendees never. The remote needs the key.</translation>
    </message>
    <message>
        <source>Der Port %1 ist schon belegt. Bitte einen anderen Port wählen.</source>
        <translation>Port %1 is already in use. Please choose another port.</translation>
    </message>
    <message>
        <source>Die Live-Ansicht kann nicht starten: %1</source>
        <translation>The live view cannot start: %1</translation>
    </message>
    <message>
        <source>%1 fehlt</source>
        <translation>%1 is missing</translation>
    </message>
    <message>
        <source>%1 gehört zu einer anderen Version von Tarvo</source>
        <translation>%1 belongs to another version of Tarvo</translation>
    </message>
    <message>
        <source>&amp;Termin öffnen…</source>
        <translation>Open &amp;meeting…</translation>
    </message>
    <message>
        <source>Termin öffnen</source>
        <translation>Open meeting</translation>
    </message>
    <message>
        <source>Kalender (*.ics *.ical *.ifb);;Alle Dateien (*)</source>
        <translation>Calendars (*.ics *.ical *.ifb);;All files (*)</translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht gelesen werden (%2).</source>
        <translation>The file %1 cannot be read (%2).</translation>
    </message>
    <message>
        <source>Die Datei %1 ist keine Kalenderdatei (iCalendar) oder enthält keinen Termin.</source>
        <translation>The file %1 is no calendar file (iCalendar) or holds no meeting.</translation>
    </message>
    <message>
        <source>Die Datei %1 ist zu groß für eine Kalenderdatei (mehr als 16 MiB).</source>
        <translation>The file %1 is too large for a calendar file (more than 16 MiB).</translation>
    </message>
    <message>
        <source>In %1 steht heute und morgen kein Termin.</source>
        <translation>%1 holds no meeting today or tomorrow.</translation>
    </message>
    <message>
        <source>%1 ist keine gewöhnliche Datei (etwa eine Pipe oder ein Gerät) und wird nicht gelesen.</source>
        <translation>%1 is no ordinary file (a pipe or a device, say) and is not read.</translation>
    </message>
    <message>
        <source>Die Datei %1 ist zu tief verschachtelt für eine Kalenderdatei (mehr als %2 Ebenen).</source>
        <translation>The file %1 is nested too deeply for a calendar file (more than %2 levels).</translation>
    </message>
    <message>
        <source>Die Datei %1 enthält zu viele Zeitzonen für eine Kalenderdatei (mehr als %2).</source>
        <translation>The file %1 holds too many time zones for a calendar file (more than %2).</translation>
    </message>
    <message>
        <source>Die Datei %1 ist zu umfangreich für eine Kalenderdatei (mehr als %2 Zeilen oder %3 Teile).</source>
        <translation>The file %1 is too big for a calendar file (more than %2 lines or %3 parts).</translation>
    </message>
    <message>
        <source>Die Datei %1 enthält Termine mit zu vielen Wiederholungen (mehr als %2).</source>
        <translation>The file %1 holds meetings with too many repetitions (more than %2).</translation>
    </message>
    <message>
        <source>Das Lesen der Datei %1 hat zu lange gedauert (mehr als %2 Sekunden) und wurde abgebrochen.</source>
        <translation>Reading the file %1 took too long (more than %2 seconds) and was stopped.</translation>
    </message>
    <message>
        <source>Es wird noch eine Kalenderdatei gelesen; %1 wird nicht geöffnet.</source>
        <translation>A calendar file is still being read; %1 is not opened.</translation>
    </message>
    <message>
        <source>Der Termin „%1“ hat kein Ende. Wie viele Minuten dauert er?</source>
        <translation>The meeting &quot;%1&quot; has no end. How many minutes does it last?</translation>
    </message>
    <message>
        <source>Der Termin „%1“ dauert %2 Stunden, länger als ein Arbeitstag. Trotzdem übernehmen?</source>
        <translation>The meeting &quot;%1&quot; lasts %2 hours, longer than a working day. Take it all the same?</translation>
    </message>
    <message>
        <source>Jetzt läuft kein Termin, und heute folgt keiner mehr. Welchen übernehmen?</source>
        <translation>No meeting is on now, and none follows today. Which one to take?</translation>
    </message>
    <message>
        <source>Morgen</source>
        <translation>Tomorrow</translation>
    </message>
    <message>
        <source>1 Person</source>
        <translation>1 person</translation>
    </message>
    <message>
        <source>%1 Personen</source>
        <translation>%1 people</translation>
    </message>
    <message>
        <source>Der Team-Verlauf auf %1 ist nicht erreichbar.</source>
        <translation>The team history on %1 cannot be reached.</translation>
    </message>
    <message>
        <source>Der Team-Verlauf auf %1 verlangt ein Passwort.</source>
        <translation>The team history on %1 asks for a password.</translation>
    </message>
    <message>
        <source>Der Team-Verlauf auf %1 nimmt das Passwort nicht an.</source>
        <translation>The team history on %1 does not accept the password.</translation>
    </message>
    <message>
        <source>Das Passwort für den Team-Verlauf auf %1:</source>
        <translation>The password for the team history on %1:</translation>
    </message>
    <message>
        <source>Der Team-Verlauf auf %1 kann nicht angelegt werden. Die nötigen Befehle stehen in der Anleitung.</source>
        <translation>The team history on %1 cannot be set up. The commands it needs are in the manual.</translation>
    </message>
    <message>
        <source>Der Team-Verlauf auf %1 nimmt keine Einträge an.</source>
        <translation>The team history on %1 accepts no entries.</translation>
    </message>
    <message>
        <source>Der Team-Verlauf %1 hat ein neueres Schema (%2) als dieses Programm (%3). Es sendet nichts, bis es erneuert ist; der Server bleibt, wie er ist.</source>
        <translation>The team history %1 has a newer schema (%2) than this program (%3). It sends nothing until it is updated; the server stays as it is.</translation>
    </message>
    <message>
        <source>„%1“ ist keine Adresse eines PostgreSQL-Servers.</source>
        <translation>&quot;%1&quot; is no address of a PostgreSQL server.</translation>
    </message>
    <message>
        <source>Kein Team-Verlauf eingerichtet.</source>
        <translation>No team history set up.</translation>
    </message>
    <message>
        <source>Team-Verlauf</source>
        <translation>Team history</translation>
    </message>
    <message>
        <source>Team-Verlauf…</source>
        <translation>Team history…</translation>
    </message>
    <message>
        <source>Verlauf mit dem Team teilen</source>
        <translation>Share the history with the team</translation>
    </message>
    <message>
        <source>Jeder Eintrag des eigenen Verlaufs geht auch an einen PostgreSQL-Server, den das Team teilt; der eigene Verlauf bleibt, wie er ist. Das Passwort liegt im Schlüsselbund der Arbeitsumgebung, nicht in der Einstellungsdatei.</source>
        <translation>Every entry of your own history also goes to a PostgreSQL server the team shares; your own history stays as it is. The password is kept in the desktop&apos;s keyring, not in the settings file.</translation>
    </message>
    <message>
        <source>Server:</source>
        <translation>Server:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Datenbank:</source>
        <translation>Database:</translation>
    </message>
    <message>
        <source>Benutzer:</source>
        <translation>User:</translation>
    </message>
    <message>
        <source>oder Dienst:</source>
        <translation>or service:</translation>
    </message>
    <message>
        <source>Name aus pg_service.conf</source>
        <translation>Name from pg_service.conf</translation>
    </message>
    <message>
        <source>TLS (sslmode):</source>
        <translation>TLS (sslmode):</translation>
    </message>
    <message>
        <source>Passwort:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Name im Team:</source>
        <translation>Name in the team:</translation>
    </message>
    <message>
        <source>Bitte einen Namen im Team angeben.</source>
        <translation>Please give a name in the team.</translation>
    </message>
    <message>
        <source>Bitte Server und Datenbank angeben, oder einen Dienst.</source>
        <translation>Please give server and database, or a service.</translation>
    </message>
    <message>
        <source>Ich</source>
        <translation>Me</translation>
    </message>
    <message>
        <source>Team</source>
        <translation>Team</translation>
    </message>
    <message>
        <source>&amp;Wer:</source>
        <translation>&amp;Who:</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Zeit</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Zeit darüber</source>
        <translation>Time over</translation>
    </message>
    <message>
        <source>Betrag darüber</source>
        <translation>Amount over</translation>
    </message>
    <message>
        <source>Team: wird gelesen…</source>
        <translation>Team: reading…</translation>
    </message>
    <message>
        <source>Summen je Person</source>
        <translation>Sums per person</translation>
    </message>
    <message>
        <source>Team: verbindet…</source>
        <translation>Team: connecting…</translation>
    </message>
    <message>
        <source>Team: alle Einträge gesendet</source>
        <translation>Team: all entries sent</translation>
    </message>
    <message>
        <source>1 Eintrag wartet</source>
        <translation>1 entry waiting</translation>
    </message>
    <message>
        <source>%1 Einträge warten</source>
        <translation>%1 entries waiting</translation>
    </message>
    <message>
        <source>Team: %1</source>
        <translation>Team: %1</translation>
    </message>
    <message>
        <source>Die Einstellungen stammen von einem anderen Rechner: dieser Verlauf sendet unter einem eigenen Namen</source>
        <translation>The settings come from another computer: this history sends under a name of its own</translation>
    </message>
    <message>
        <source>Rollen…</source>
        <translation>Roles…</translation>
    </message>
    <message>
        <source>Rollen</source>
        <translation>Roles</translation>
    </message>
    <message>
        <source>Rolle</source>
        <translation>Role</translation>
    </message>
    <message>
        <source>Anzahl</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>Jede Rolle zählt ihre Personen zu ihrem eigenen Stundensatz; der Zähler rechnet mit der Summe. Die Personen eines Termins zählen zur ersten Rolle. Ohne Rollen gilt der eine Stundensatz mal die Teilnehmer.</source>
        <translation>Each role counts its people at its own hourly rate; the meter counts with the sum. A meeting&apos;s people count for the first role. Without roles, the one hourly rate times the attendees applies.</translation>
    </message>
    <message>
        <source>Rolle &amp;hinzufügen</source>
        <translation>&amp;Add role</translation>
    </message>
    <message>
        <source>Rolle &amp;entfernen</source>
        <translation>&amp;Remove role</translation>
    </message>
    <message>
        <source>Neue Rolle</source>
        <translation>New role</translation>
    </message>
    <message>
        <source>Keine Rollen: es gilt der Stundensatz mal die Teilnehmer.</source>
        <translation>No roles: the hourly rate times the attendees applies.</translation>
    </message>
    <message>
        <source>Mindestens eine Person muss gezählt werden.</source>
        <translation>At least one person must be counted.</translation>
    </message>
    <message>
        <source>So viel kann der Zähler nicht zählen: bitte kleinere Sätze oder weniger Personen.</source>
        <translation>The meter cannot count that much: please smaller rates or fewer people.</translation>
    </message>
    <message>
        <source>Zusammen: %1 pro Stunde für %2</source>
        <translation>Together: %1 per hour for %2</translation>
    </message>
    <message>
        <source>Pro Stunde:</source>
        <translation>Per hour:</translation>
    </message>
    <message>
        <source>Nach Rollen: alle Personen zusammen pro Stunde. Zu ändern unter „Rollen…“.</source>
        <translation>By roles: all people together per hour. To change under &quot;Roles…&quot;.</translation>
    </message>
    <message>
        <source>Der Zähler läuft. Den Termin „%1“ übernehmen und den Lauf neu beginnen?</source>
        <translation>The meter is running. Take the meeting &quot;%1&quot; and begin the run anew?</translation>
    </message>
    <message>
        <source>S&amp;prache</source>
        <translation>Lan&amp;guage</translation>
    </message>
    <message>
        <source>&amp;Deutsch</source>
        <translation>&amp;Deutsch</translation>
    </message>
    <message>
        <source>&amp;English</source>
        <translation>&amp;English</translation>
    </message>
    <message>
        <source>Wie das &amp;System</source>
        <translation>As the &amp;system</translation>
    </message>
    <message>
        <source>Die Sprache gilt ab dem nächsten Start von Tarvo.</source>
        <translation>The language applies from the next start of Tarvo.</translation>
    </message>
    <message>
        <source>index.html</source>
        <translation>en/index.html</translation>
    </message>
    <message>
        <source>Ka&amp;lender…</source>
        <translation>C&amp;alendar…</translation>
    </message>
    <message>
        <source>Kalender</source>
        <translation>Calendar</translation>
    </message>
    <message>
        <source>Adresse:</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>Kalender suchen</source>
        <translation>Find calendars</translation>
    </message>
    <message>
        <source>Kalender:</source>
        <translation>Calendar:</translation>
    </message>
    <message>
        <source>Zu Beginn eines Termins:</source>
        <translation>When a meeting begins:</translation>
    </message>
    <message>
        <source>fragen</source>
        <translation>ask</translation>
    </message>
    <message>
        <source>starten</source>
        <translation>start</translation>
    </message>
    <message>
        <source>Kein Kalender</source>
        <translation>No calendar</translation>
    </message>
    <message>
        <source>Suche Kalender …</source>
        <translation>Looking for calendars …</translation>
    </message>
    <message>
        <source>%1 Kalender gefunden.</source>
        <translation>Calendars found: %1.</translation>
    </message>
    <message>
        <source>Verbunden: %1 Termine heute und morgen.</source>
        <translation>Connected: %1 meetings today and tomorrow.</translation>
    </message>
    <message>
        <source>Nächster Termin: %1 um %2</source>
        <translation>Next meeting: %1 at %2</translation>
    </message>
    <message>
        <source>Bitte eine Adresse angeben (https://…).</source>
        <translation>Please give an address (https://…).</translation>
    </message>
    <message>
        <source>Der Kalender ist nicht verfügbar: %1</source>
        <translation>The calendar is not available: %1</translation>
    </message>
    <message>
        <source>Kalenderserver nicht erreichbar; neuer Versuch später.</source>
        <translation>Calendar server not reachable; trying again later.</translation>
    </message>
    <message>
        <source>Der Kalenderserver lehnt Benutzer oder Passwort ab.</source>
        <translation>The calendar server refuses the user or the password.</translation>
    </message>
    <message>
        <source>Der Kalender %1 ist nicht verschlüsselt (https:// nötig außer auf diesem Rechner).</source>
        <translation>The calendar %1 is not encrypted (https:// is needed except on this computer).</translation>
    </message>
    <message>
        <source>Unter dieser Adresse ist kein CalDAV-Kalender.</source>
        <translation>There is no CalDAV calendar at this address.</translation>
    </message>
    <message>
        <source>Die Antwort des Kalenderservers ist zu groß.</source>
        <translation>The calendar server&apos;s answer is too large.</translation>
    </message>
    <message>
        <source>Die Antwort des Kalenderservers ist unlesbar.</source>
        <translation>The calendar server&apos;s answer cannot be read.</translation>
    </message>
    <message>
        <source>Der Kalenderserver antwortet mit %1.</source>
        <translation>The calendar server answers with %1.</translation>
    </message>
    <message>
        <source>%1 beginnt jetzt – 1 Person. Starten?</source>
        <translation>%1 begins now – 1 person. Start?</translation>
    </message>
    <message>
        <source>%1 beginnt jetzt – %2 Personen. Starten?</source>
        <translation>%1 begins now – %2 people. Start?</translation>
    </message>
    <message>
        <source>Die Besprechung läuft seit 1 Minute: ab Beginn zählen?</source>
        <translation>The meeting has been running for 1 minute: count from its beginning?</translation>
    </message>
    <message>
        <source>Die Besprechung läuft seit %1 Minuten: ab Beginn zählen?</source>
        <translation>The meeting has been running for %1 minutes: count from its beginning?</translation>
    </message>
    <message>
        <source>Währung gilt ab Neustart</source>
        <translation>Currency applies from restart</translation>
    </message>
    <message>
        <source>Währung der Balken</source>
        <translation>Currency of the bars</translation>
    </message>
    <message>
        <source>&amp;Einstellungen…</source>
        <translation>S&amp;ettings…</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>&amp;Währung:</source>
        <translation>&amp;Currency:</translation>
    </message>
    <message>
        <source>Der gespeicherte Lauf zählt weiter in %1; %2 gilt ab „Neustart“. Umgerechnet wird nichts.</source>
        <translation>The stored run goes on counting in %1; %2 applies from “Restart”. Nothing is converted.</translation>
    </message>
    <message>
        <source>jeden Werktag</source>
        <translation>every working day</translation>
    </message>
    <message>
        <source>jeden Tag</source>
        <translation>every day</translation>
    </message>
    <message>
        <source>alle %1 Tage</source>
        <translation>every %1 days</translation>
    </message>
    <message>
        <source>jede Woche</source>
        <translation>every week</translation>
    </message>
    <message>
        <source>alle %1 Wochen</source>
        <translation>every %1 weeks</translation>
    </message>
    <message>
        <source>%1-mal die Woche</source>
        <translation>%1 times a week</translation>
    </message>
    <message>
        <source>%1-mal alle %2 Wochen</source>
        <translation>%1 times every %2 weeks</translation>
    </message>
    <message>
        <source>jeden Monat</source>
        <translation>every month</translation>
    </message>
    <message>
        <source>alle %1 Monate</source>
        <translation>every %1 months</translation>
    </message>
    <message>
        <source>jedes Jahr</source>
        <translation>every year</translation>
    </message>
    <message>
        <source>alle %1 Jahre</source>
        <translation>every %1 years</translation>
    </message>
    <message>
        <source>%1: %2 je Termin, %3 im Jahr</source>
        <translation>%1: %2 per meeting, %3 a year</translation>
    </message>
</context>
</TS>
