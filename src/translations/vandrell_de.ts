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
    <name>BackupListModel</name>
    <message>
        <source>unreadable</source>
        <translation>nicht lesbar</translation>
    </message>
    <message>
        <source>1 mapping</source>
        <translation>1 Zuordnung</translation>
    </message>
    <message>
        <source>%1 mappings</source>
        <translation>%1 Zuordnungen</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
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
</context>
<context>
    <name>EntryRow</name>
    <message>
        <source>, system entry, locked</source>
        <translation>, Systemeintrag, gesperrt</translation>
    </message>
    <message>
        <source>on</source>
        <translation>ein</translation>
    </message>
    <message>
        <source>off</source>
        <translation>aus</translation>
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
</context>
<context>
    <name>InputBar</name>
    <message>
        <source>myapp.test  or  10.0.0.5 myapp.test</source>
        <translation>myapp.test  oder  10.0.0.5 myapp.test</translation>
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
</TS>
