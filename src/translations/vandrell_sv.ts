<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv_SE">
<context>
    <name>ApplyBar</name>
    <message>
        <source>Unsaved changes</source>
        <translation>Osparade ändringar</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Förkasta</translation>
    </message>
    <message>
        <source>Applying changes</source>
        <translation>Verkställer ändringar</translation>
    </message>
    <message>
        <source>Apply changes</source>
        <translation>Verkställ ändringar</translation>
    </message>
    <message>
        <source>Apply changes (%1)</source>
        <translation>Verkställ ändringar (%1)</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Verkställ</translation>
    </message>
</context>
<context>
    <name>BackupListModel</name>
    <message>
        <source>unreadable</source>
        <translation>oläslig</translation>
    </message>
    <message>
        <source>1 mapping</source>
        <translation>1 mappning</translation>
    </message>
    <message>
        <source>%1 mappings</source>
        <translation>%1 mappningar</translation>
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
        <translation>Inga egna poster än</translation>
    </message>
    <message>
        <source>Type a hostname below, like myapp.test, then press return.</source>
        <translation>Skriv ett värdnamn nedan, till exempel myapp.test, och tryck på retur.</translation>
    </message>
</context>
<context>
    <name>EntryList</name>
    <message>
        <source>No matching entries</source>
        <translation>Inga matchande poster</translation>
    </message>
</context>
<context>
    <name>EntryRow</name>
    <message>
        <source>, system entry, locked</source>
        <translation>, systempost, låst</translation>
    </message>
    <message>
        <source>on</source>
        <translation>på</translation>
    </message>
    <message>
        <source>off</source>
        <translation>av</translation>
    </message>
    <message>
        <source>Toggles this entry on or off.</source>
        <translation>Slår på eller stänger av den här posten.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Ta bort</translation>
    </message>
    <message>
        <source>Remove entry</source>
        <translation>Ta bort post</translation>
    </message>
    <message>
        <source>Turn Off</source>
        <translation>Stäng av</translation>
    </message>
    <message>
        <source>Turn On</source>
        <translation>Slå på</translation>
    </message>
</context>
<context>
    <name>Header</name>
    <message>
        <source>%1 of %2</source>
        <translation>%1 av %2</translation>
    </message>
    <message>
        <source>Vandrell</source>
        <translation>Vandrell</translation>
    </message>
    <message>
        <source>More actions</source>
        <translation>Fler åtgärder</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Uppdatera</translation>
    </message>
    <message>
        <source>Open hosts file in editor</source>
        <translation>Öppna hosts-filen i textredigeraren</translation>
    </message>
    <message>
        <source>Show backups in Finder</source>
        <translation>Visa säkerhetskopior i Finder</translation>
    </message>
    <message>
        <source>Show backups in File Manager</source>
        <translation>Visa säkerhetskopior i filhanteraren</translation>
    </message>
    <message>
        <source>Restore Backup</source>
        <translation>Återställ säkerhetskopia</translation>
    </message>
    <message>
        <source>Quit Vandrell</source>
        <translation>Avsluta Vandrell</translation>
    </message>
</context>
<context>
    <name>InputBar</name>
    <message>
        <source>myapp.test  or  10.0.0.5 myapp.test</source>
        <translation>myapp.test  eller  10.0.0.5 myapp.test</translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <source>Search mappings</source>
        <translation>Sök bland mappningarna</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Sök</translation>
    </message>
</context>
<context>
    <name>SystemSection</name>
    <message>
        <source>System defaults</source>
        <translation>Systemets standardposter</translation>
    </message>
</context>
<context>
    <name>TrayItem</name>
    <message>
        <source>Open Vandrell</source>
        <translation>Öppna Vandrell</translation>
    </message>
    <message>
        <source>Quit Vandrell</source>
        <translation>Avsluta Vandrell</translation>
    </message>
    <message>
        <source>Vandrell, unsaved changes</source>
        <translation>Vandrell, osparade ändringar</translation>
    </message>
    <message>
        <source>Vandrell</source>
        <translation>Vandrell</translation>
    </message>
</context>
</TS>
