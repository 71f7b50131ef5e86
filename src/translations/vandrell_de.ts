<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ApplyBar</name>
    <message>
        <source>Unsaved changes</source>
        <translation>Nicht gespeicherte Änderungen</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Applying changes</source>
        <translation>Änderungen werden angewendet</translation>
    </message>
    <message>
        <source>Apply changes</source>
        <translation>Änderungen anwenden</translation>
    </message>
    <message>
        <source>Apply changes (%1)</source>
        <translation>Änderungen anwenden (%1)</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Anwenden</translation>
    </message>
</context>
<context>
    <name>ApplyMessages</name>
    <message>
        <source>The hosts file was changed by another app. Choose Refresh from the menu to load the latest version, then apply again.</source>
        <translation>Die Hosts-Datei wurde von einem anderen Programm geändert. Wählen Sie im Menü „Aktualisieren“, um die neueste Fassung zu laden, und wenden Sie die Änderungen dann erneut an.</translation>
    </message>
    <message>
        <source>No authentication agent is running, so Vandrell cannot ask for your password.</source>
        <translation>Es läuft kein Authentifizierungsagent, daher kann Vandrell nicht nach Ihrem Passwort fragen.</translation>
    </message>
    <message>
        <source>Writing the hosts file failed.</source>
        <translation>Das Schreiben der Hosts-Datei ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The authentication was not completed within %1. Nothing was written; apply again to try once more.</source>
        <translation>Die Authentifizierung wurde nicht innerhalb von %1 abgeschlossen. Es wurde nichts geschrieben; wenden Sie die Änderungen erneut an, um es noch einmal zu versuchen.</translation>
    </message>
    <message>
        <source>Writing the hosts file did not finish within %1. Choose Refresh from the menu to see whether the file was changed.</source>
        <translation>Das Schreiben der Hosts-Datei wurde nicht innerhalb von %1 beendet. Wählen Sie im Menü „Aktualisieren“, um zu sehen, ob die Datei geändert wurde.</translation>
    </message>
</context>
<context>
    <name>BackupListModel</name>
    <message>
        <source>too large</source>
        <translation>zu groß</translation>
    </message>
    <message>
        <source>unreadable</source>
        <translation>nicht lesbar</translation>
    </message>
    <message>
        <source>1 mapping</source>
        <translation>1 Zuordnung</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message numerus="yes">
        <source>%1 mappings</source>
        <comment>a backup&apos;s count of mappings, digits grouped</comment>
        <translation>
            <numerusform>%1 Zuordnung</numerusform>
            <numerusform>%1 Zuordnungen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Backups</name>
    <message>
        <source>The backup could not be made: there is no folder for this user&apos;s data.</source>
        <translation>Die Sicherung konnte nicht angelegt werden: Es gibt keinen Ordner für die Daten dieses Benutzers.</translation>
    </message>
    <message>
        <source>The backup could not be made: the folder %1 could not be created.</source>
        <translation>Die Sicherung konnte nicht angelegt werden: Der Ordner %1 konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <source>The backup %1 could not be made: %2.</source>
        <translation>Die Sicherung %1 konnte nicht angelegt werden: %2.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Switch, remove and add the mappings of /etc/hosts from the system tray.</source>
        <translation>Die Zuordnungen in /etc/hosts vom Infobereich aus ein- und ausschalten, entfernen und hinzufügen.</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>Diese Hilfe anzeigen und beenden.</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>Die Version anzeigen und beenden.</translation>
    </message>
    <message>
        <source>Unexpected argument: %1</source>
        <translation>Unerwartetes Argument: %1</translation>
    </message>
</context>
<context>
    <name>EmptyState</name>
    <message>
        <source>No custom entries yet</source>
        <translation>Noch keine eigenen Einträge</translation>
    </message>
    <message>
        <source>Type a hostname below, like myapp.test, then press return.</source>
        <translation>Geben Sie unten einen Hostnamen ein, etwa myapp.test, und drücken Sie die Eingabetaste.</translation>
    </message>
</context>
<context>
    <name>EntryList</name>
    <message>
        <source>No matching entries</source>
        <translation>Keine passenden Einträge</translation>
    </message>
    <message>
        <source>Mappings</source>
        <translation>Zuordnungen</translation>
    </message>
</context>
<context>
    <name>EntryRow</name>
    <message>
        <source>, system entry, locked</source>
        <translation>, Systemeintrag, gesperrt</translation>
    </message>
    <message>
        <source>Toggles this entry on or off.</source>
        <translation>Schaltet diesen Eintrag ein oder aus.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove entry</source>
        <translation>Eintrag entfernen</translation>
    </message>
    <message>
        <source>Turn Off</source>
        <translation>Ausschalten</translation>
    </message>
    <message>
        <source>Turn On</source>
        <translation>Einschalten</translation>
    </message>
</context>
<context>
    <name>ErrorBanner</name>
    <message>
        <source>Reload and keep my changes</source>
        <translation>Neu laden und meine Änderungen behalten</translation>
    </message>
</context>
<context>
    <name>Header</name>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>Vandrell</source>
        <translation>Vandrell</translation>
    </message>
    <message>
        <source>More actions</source>
        <translation>Weitere Aktionen</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Open hosts file in editor</source>
        <translation>Hosts-Datei im Editor öffnen</translation>
    </message>
    <message>
        <source>Show backups in Finder</source>
        <translation>Sicherungen im Finder anzeigen</translation>
    </message>
    <message>
        <source>Show backups in File Manager</source>
        <translation>Sicherungen im Dateimanager anzeigen</translation>
    </message>
    <message>
        <source>Restore Backup</source>
        <translation>Sicherung wiederherstellen</translation>
    </message>
    <message>
        <source>Quit Vandrell</source>
        <translation>Vandrell beenden</translation>
    </message>
    <message>
        <source>No custom entries</source>
        <translation>Keine eigenen Einträge</translation>
    </message>
    <message numerus="yes">
        <source>%n active</source>
        <comment>custom entries switched on</comment>
        <translation>
            <numerusform>%n aktiv</numerusform>
            <numerusform>%n aktiv</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <comment>the counts of entries switched on and off</comment>
        <translation>%1 · %2</translation>
    </message>
    <message numerus="yes">
        <source>%n off</source>
        <comment>custom entries switched off</comment>
        <translation>
            <numerusform>%n aus</numerusform>
            <numerusform>%n aus</numerusform>
        </translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation>Beim Anmelden starten</translation>
    </message>
</context>
<context>
    <name>HelperAnswer</name>
    <message>
        <source>the folder of the hosts file could not be opened</source>
        <translation>Der Ordner der Hosts-Datei konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>the link /etc/hosts could not be followed</source>
        <translation>Dem Link /etc/hosts konnte nicht gefolgt werden</translation>
    </message>
    <message>
        <source>the current hosts file could not be read</source>
        <translation>Die aktuelle Hosts-Datei konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>the new file could not be created beside it</source>
        <translation>Die neue Datei konnte nicht daneben angelegt werden</translation>
    </message>
    <message>
        <source>the new file could not be written</source>
        <translation>Die neue Datei konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the new file&apos;s mode and owner could not be set</source>
        <translation>Rechte und Eigentümer der neuen Datei konnten nicht gesetzt werden</translation>
    </message>
    <message>
        <source>the file&apos;s security label could not be copied</source>
        <translation>Die Sicherheitskennzeichnung der Datei konnte nicht übernommen werden</translation>
    </message>
    <message>
        <source>the new file could not be saved to disk</source>
        <translation>Die neue Datei konnte nicht auf den Datenträger geschrieben werden</translation>
    </message>
    <message>
        <source>the new file could not be put in place</source>
        <translation>Die neue Datei konnte nicht an ihren Platz gesetzt werden</translation>
    </message>
    <message>
        <source>Writing the hosts file failed: the helper did not accept the request.</source>
        <translation>Das Schreiben der Hosts-Datei ist fehlgeschlagen: Das Hilfsprogramm hat die Anfrage nicht angenommen.</translation>
    </message>
    <message>
        <source>The hosts file is unexpectedly large. Refusing to write.</source>
        <translation>Die Hosts-Datei ist unerwartet groß. Sie wird nicht geschrieben.</translation>
    </message>
    <message>
        <source>The hosts file is not valid UTF-8 text. Refusing to write.</source>
        <translation>Die Hosts-Datei ist kein gültiger UTF-8-Text. Sie wird nicht geschrieben.</translation>
    </message>
    <message>
        <source>The hosts file contains a NUL character. Refusing to write.</source>
        <translation>Die Hosts-Datei enthält ein NUL-Zeichen. Sie wird nicht geschrieben.</translation>
    </message>
    <message>
        <source>/etc/hosts is a link to a file outside /etc. Refusing to write.</source>
        <translation>/etc/hosts ist ein Link auf eine Datei außerhalb von /etc. Sie wird nicht geschrieben.</translation>
    </message>
    <message>
        <source>/etc/hosts is a mount point and cannot be replaced</source>
        <translation>/etc/hosts ist ein Einhängepunkt und kann nicht ersetzt werden</translation>
    </message>
    <message>
        <source>the new file is in place, but its folder could not be saved to disk</source>
        <translation>Die neue Datei ist an ihrem Platz, aber ihr Ordner konnte nicht auf den Datenträger geschrieben werden</translation>
    </message>
    <message>
        <source>/etc/hosts leads through a link or folder that a user other than root can change. Refusing to write.</source>
        <translation>/etc/hosts führt über einen Link oder Ordner, den außer root auch ein anderer Benutzer ändern kann. Sie wird nicht geschrieben.</translation>
    </message>
    <message>
        <source>/etc/hosts is not a regular file. Refusing to write.</source>
        <translation>/etc/hosts ist keine gewöhnliche Datei. Sie wird nicht geschrieben.</translation>
    </message>
    <message>
        <source>Another write of the hosts file is still running. Try again later.</source>
        <translation>Ein anderer Schreibvorgang der Hosts-Datei läuft noch. Versuchen Sie es später noch einmal.</translation>
    </message>
    <message>
        <source>Writing the hosts file failed: %1 (%2).</source>
        <translation>Das Schreiben der Hosts-Datei ist fehlgeschlagen: %1 (%2).</translation>
    </message>
</context>
<context>
    <name>HostsStore</name>
    <message>
        <source>Could not read the backup.</source>
        <translation>Die Sicherung konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Could not read /etc/hosts</source>
        <translation>/etc/hosts konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>No program is set to open text files.</source>
        <translation>Es ist kein Programm zum Öffnen von Textdateien festgelegt.</translation>
    </message>
    <message>
        <source>Start at Login could not be changed: %1: %2</source>
        <translation>„Beim Anmelden starten“ konnte nicht geändert werden: %1: %2</translation>
    </message>
    <message>
        <source>%1 was changed by another program.</source>
        <translation>%1 wurde von einem anderen Programm geändert.</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n other were changed by another program.</source>
        <translation>
            <numerusform>%1 und %n weiterer Eintrag wurden von einem anderen Programm geändert.</numerusform>
            <numerusform>%1 und %n weitere Einträge wurden von einem anderen Programm geändert.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n others were changed by another program.</source>
        <translation>
            <numerusform>%1 und %n weiterer Eintrag wurden von einem anderen Programm geändert.</numerusform>
            <numerusform>%1 und %n weitere Einträge wurden von einem anderen Programm geändert.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n change kept; %2</source>
        <translation>
            <numerusform>%1 von %n Änderung beibehalten; %2</numerusform>
            <numerusform>%1 von %n Änderungen beibehalten; %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n changes kept; %2</source>
        <translation>
            <numerusform>%1 von %n Änderung beibehalten; %2</numerusform>
            <numerusform>%1 von %n Änderungen beibehalten; %2</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>InputBar</name>
    <message>
        <source>myapp.test  or  10.0.0.5 myapp.test</source>
        <translation>myapp.test  oder  10.0.0.5 myapp.test</translation>
    </message>
    <message>
        <source>Too long: at most %1 characters</source>
        <translation>Zu lang: höchstens %1 Zeichen</translation>
    </message>
    <message>
        <source>%1, already mapped or built in</source>
        <translation>%1, bereits zugeordnet oder eingebaut</translation>
    </message>
    <message>
        <source>Add mapping</source>
        <translation>Zuordnung hinzufügen</translation>
    </message>
</context>
<context>
    <name>PanelView</name>
    <message>
        <source>No matching entries</source>
        <translation>Keine passenden Einträge</translation>
    </message>
    <message>
        <source>Changes applied</source>
        <translation>Änderungen angewendet</translation>
    </message>
    <message>
        <source>Backup restored. Apply to write it to the hosts file.</source>
        <translation>Sicherung wiederhergestellt. Anwenden schreibt sie in die Hosts-Datei.</translation>
    </message>
    <message>
        <source>%1 removed</source>
        <translation>%1 entfernt</translation>
    </message>
    <message>
        <source>Changes discarded</source>
        <translation>Änderungen verworfen</translation>
    </message>
</context>
<context>
    <name>PanelWindow</name>
    <message>
        <source>Vandrell</source>
        <translation>Vandrell</translation>
    </message>
</context>
<context>
    <name>PrivilegedWriter</name>
    <message>
        <source>The hosts file is unexpectedly large. Refusing to write.</source>
        <translation>Die Hosts-Datei ist unerwartet groß. Sie wird nicht geschrieben.</translation>
    </message>
    <message>
        <source>The hosts file contains a NUL character. Refusing to write.</source>
        <translation>Die Hosts-Datei enthält ein NUL-Zeichen. Sie wird nicht geschrieben.</translation>
    </message>
    <message>
        <source>Writing the hosts file failed: the program&apos;s helper %1 is missing.</source>
        <translation>Das Schreiben der Hosts-Datei ist fehlgeschlagen: Das Hilfsprogramm %1 des Programms fehlt.</translation>
    </message>
</context>
<context>
    <name>QShortcut</name>
    <message>
        <source>Ctrl</source>
        <translation>Strg</translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <source>Search mappings</source>
        <translation>Zuordnungen durchsuchen</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
</context>
<context>
    <name>SystemSection</name>
    <message>
        <source>System defaults</source>
        <translation>Systemvorgaben</translation>
    </message>
    <message>
        <source>System defaults, %1</source>
        <translation>Systemvorgaben, %1</translation>
    </message>
</context>
<context>
    <name>TrayItem</name>
    <message>
        <source>Open Vandrell</source>
        <translation>Vandrell öffnen</translation>
    </message>
    <message>
        <source>Quit Vandrell</source>
        <translation>Vandrell beenden</translation>
    </message>
    <message>
        <source>Vandrell, unsaved changes</source>
        <translation>Vandrell, nicht gespeicherte Änderungen</translation>
    </message>
    <message>
        <source>Vandrell</source>
        <translation>Vandrell</translation>
    </message>
</context>
<context>
    <name>WriteLimit</name>
    <message>
        <source>%1 KB</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>This file is too large for Vandrell to write (%1; the limit is %2).</source>
        <translation>Diese Datei ist zu groß, als dass Vandrell sie schreiben könnte (%1; die Grenze liegt bei %2).</translation>
    </message>
</context>
</TS>
