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
    <name>ApplyMessages</name>
    <message>
        <source>The hosts file was changed by another app. Choose Refresh from the menu to load the latest version, then apply again.</source>
        <translation>Hosts-filen har ändrats av ett annat program. Välj Uppdatera i menyn för att läsa in den senaste versionen och verkställ sedan igen.</translation>
    </message>
    <message>
        <source>No authentication agent is running, so Vandrell cannot ask for your password.</source>
        <translation>Ingen autentiseringsagent körs, så Vandrell kan inte be om ditt lösenord.</translation>
    </message>
    <message>
        <source>Writing the hosts file failed.</source>
        <translation>Det gick inte att skriva hosts-filen.</translation>
    </message>
    <message>
        <source>The authentication was not completed within %1. Nothing was written; apply again to try once more.</source>
        <translation>Autentiseringen slutfördes inte inom %1. Ingenting skrevs; verkställ igen för att försöka en gång till.</translation>
    </message>
    <message>
        <source>Writing the hosts file did not finish within %1. Choose Refresh from the menu to see whether the file was changed.</source>
        <translation>Skrivningen av hosts-filen blev inte klar inom %1. Välj Uppdatera i menyn för att se om filen har ändrats.</translation>
    </message>
</context>
<context>
    <name>BackupListModel</name>
    <message>
        <source>too large</source>
        <translation>för stor</translation>
    </message>
    <message>
        <source>unreadable</source>
        <translation>oläslig</translation>
    </message>
    <message>
        <source>1 mapping</source>
        <translation>1 mappning</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message numerus="yes">
        <source>%1 mappings</source>
        <comment>a backup&apos;s count of mappings, digits grouped</comment>
        <translation>
            <numerusform>%1 mappning</numerusform>
            <numerusform>%1 mappningar</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Backups</name>
    <message>
        <source>The backup could not be made: there is no folder for this user&apos;s data.</source>
        <translation>Säkerhetskopian kunde inte göras: det finns ingen mapp för användarens data.</translation>
    </message>
    <message>
        <source>The backup could not be made: the folder %1 could not be created.</source>
        <translation>Säkerhetskopian kunde inte göras: mappen %1 kunde inte skapas.</translation>
    </message>
    <message>
        <source>The backup %1 could not be made: %2.</source>
        <translation>Säkerhetskopian %1 kunde inte göras: %2.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Switch, remove and add the mappings of /etc/hosts from the system tray.</source>
        <translation>Slå på och av, ta bort och lägg till mappningarna i /etc/hosts från systemfältet.</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>Visa den här hjälpen och avsluta.</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>Visa versionen och avsluta.</translation>
    </message>
    <message>
        <source>Unexpected argument: %1</source>
        <translation>Oväntat argument: %1</translation>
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
        <translation>Skriv ett värdnamn nedan, till exempel myapp.test, och tryck på Retur.</translation>
    </message>
</context>
<context>
    <name>EntryList</name>
    <message>
        <source>No matching entries</source>
        <translation>Inga matchande poster</translation>
    </message>
    <message>
        <source>Mappings</source>
        <translation>Mappningar</translation>
    </message>
</context>
<context>
    <name>EntryRow</name>
    <message>
        <source>, system entry, locked</source>
        <translation>, systempost, låst</translation>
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
    <name>ErrorBanner</name>
    <message>
        <source>Reload and keep my changes</source>
        <translation>Läs in igen och behåll mina ändringar</translation>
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
    <message>
        <source>No custom entries</source>
        <translation>Inga egna poster</translation>
    </message>
    <message numerus="yes">
        <source>%n active</source>
        <comment>custom entries switched on</comment>
        <translation>
            <numerusform>%n aktiv</numerusform>
            <numerusform>%n aktiva</numerusform>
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
            <numerusform>%n avstängd</numerusform>
            <numerusform>%n avstängda</numerusform>
        </translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation>Starta vid inloggning</translation>
    </message>
</context>
<context>
    <name>HelperAnswer</name>
    <message>
        <source>the folder of the hosts file could not be opened</source>
        <translation>mappen med hosts-filen kunde inte öppnas</translation>
    </message>
    <message>
        <source>the link /etc/hosts could not be followed</source>
        <translation>länken /etc/hosts kunde inte följas</translation>
    </message>
    <message>
        <source>the current hosts file could not be read</source>
        <translation>den nuvarande hosts-filen kunde inte läsas</translation>
    </message>
    <message>
        <source>the new file could not be created beside it</source>
        <translation>den nya filen kunde inte skapas bredvid den</translation>
    </message>
    <message>
        <source>the new file could not be written</source>
        <translation>den nya filen kunde inte skrivas</translation>
    </message>
    <message>
        <source>the new file&apos;s mode and owner could not be set</source>
        <translation>den nya filens rättigheter och ägare kunde inte ställas in</translation>
    </message>
    <message>
        <source>the file&apos;s security label could not be copied</source>
        <translation>filens säkerhetsetikett kunde inte kopieras</translation>
    </message>
    <message>
        <source>the new file could not be saved to disk</source>
        <translation>den nya filen kunde inte sparas till disken</translation>
    </message>
    <message>
        <source>the new file could not be put in place</source>
        <translation>den nya filen kunde inte sättas på plats</translation>
    </message>
    <message>
        <source>Writing the hosts file failed: the helper did not accept the request.</source>
        <translation>Det gick inte att skriva hosts-filen: hjälpprogrammet godtog inte begäran.</translation>
    </message>
    <message>
        <source>The hosts file is unexpectedly large. Refusing to write.</source>
        <translation>Hosts-filen är oväntat stor. Vägrar att skriva.</translation>
    </message>
    <message>
        <source>The hosts file is not valid UTF-8 text. Refusing to write.</source>
        <translation>Hosts-filen är inte giltig UTF-8-text. Vägrar att skriva.</translation>
    </message>
    <message>
        <source>The hosts file contains a NUL character. Refusing to write.</source>
        <translation>Hosts-filen innehåller ett NUL-tecken. Vägrar att skriva.</translation>
    </message>
    <message>
        <source>/etc/hosts is a link to a file outside /etc. Refusing to write.</source>
        <translation>/etc/hosts är en länk till en fil utanför /etc. Vägrar att skriva.</translation>
    </message>
    <message>
        <source>/etc/hosts is a mount point and cannot be replaced</source>
        <translation>/etc/hosts är en monteringspunkt och kan inte ersättas</translation>
    </message>
    <message>
        <source>the new file is in place, but its folder could not be saved to disk</source>
        <translation>den nya filen är på plats, men dess mapp kunde inte sparas till disken</translation>
    </message>
    <message>
        <source>/etc/hosts leads through a link or folder that a user other than root can change. Refusing to write.</source>
        <translation>/etc/hosts leder genom en länk eller mapp som en annan användare än root kan ändra. Vägrar att skriva.</translation>
    </message>
    <message>
        <source>/etc/hosts is not a regular file. Refusing to write.</source>
        <translation>/etc/hosts är inte en vanlig fil. Vägrar att skriva.</translation>
    </message>
    <message>
        <source>Another write of the hosts file is still running. Try again later.</source>
        <translation>En annan skrivning av hosts-filen pågår fortfarande. Försök igen senare.</translation>
    </message>
    <message>
        <source>Writing the hosts file failed: %1 (%2).</source>
        <translation>Det gick inte att skriva hosts-filen: %1 (%2).</translation>
    </message>
</context>
<context>
    <name>HostsStore</name>
    <message>
        <source>Could not read the backup.</source>
        <translation>Det gick inte att läsa säkerhetskopian.</translation>
    </message>
    <message>
        <source>Could not read /etc/hosts</source>
        <translation>Det gick inte att läsa /etc/hosts</translation>
    </message>
    <message>
        <source>No program is set to open text files.</source>
        <translation>Inget program är inställt för att öppna textfiler.</translation>
    </message>
    <message>
        <source>Start at Login could not be changed: %1: %2</source>
        <translation>”Starta vid inloggning” kunde inte ändras: %1: %2</translation>
    </message>
    <message>
        <source>%1 was changed by another program.</source>
        <translation>%1 ändrades av ett annat program.</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n other were changed by another program.</source>
        <translation>
            <numerusform>%1 och %n annan ändrades av ett annat program.</numerusform>
            <numerusform>%1 och %n andra ändrades av ett annat program.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n others were changed by another program.</source>
        <translation>
            <numerusform>%1 och %n annan ändrades av ett annat program.</numerusform>
            <numerusform>%1 och %n andra ändrades av ett annat program.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n change kept; %2</source>
        <translation>
            <numerusform>%1 av %n ändring behölls; %2</numerusform>
            <numerusform>%1 av %n ändringar behölls; %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n changes kept; %2</source>
        <translation>
            <numerusform>%1 av %n ändring behölls; %2</numerusform>
            <numerusform>%1 av %n ändringar behölls; %2</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>InputBar</name>
    <message>
        <source>myapp.test  or  10.0.0.5 myapp.test</source>
        <translation>myapp.test  eller  10.0.0.5 myapp.test</translation>
    </message>
    <message>
        <source>Too long: at most %1 characters</source>
        <translation>För långt: högst %1 tecken</translation>
    </message>
    <message>
        <source>%1, already mapped or built in</source>
        <translation>%1, redan mappad eller inbyggd</translation>
    </message>
    <message>
        <source>Add mapping</source>
        <translation>Lägg till mappning</translation>
    </message>
</context>
<context>
    <name>PanelView</name>
    <message>
        <source>No matching entries</source>
        <translation>Inga matchande poster</translation>
    </message>
    <message>
        <source>Changes applied</source>
        <translation>Ändringarna verkställda</translation>
    </message>
    <message>
        <source>Backup restored. Apply to write it to the hosts file.</source>
        <translation>Säkerhetskopian återställd. Verkställ för att skriva den till hosts-filen.</translation>
    </message>
    <message>
        <source>%1 removed</source>
        <translation>%1 borttagen</translation>
    </message>
    <message>
        <source>Changes discarded</source>
        <translation>Ändringarna förkastade</translation>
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
        <translation>Hosts-filen är oväntat stor. Vägrar att skriva.</translation>
    </message>
    <message>
        <source>The hosts file contains a NUL character. Refusing to write.</source>
        <translation>Hosts-filen innehåller ett NUL-tecken. Vägrar att skriva.</translation>
    </message>
    <message>
        <source>Writing the hosts file failed: the program&apos;s helper %1 is missing.</source>
        <translation>Det gick inte att skriva hosts-filen: programmets hjälpprogram %1 saknas.</translation>
    </message>
</context>
<context>
    <name>QShortcut</name>
    <message>
        <source>Ctrl</source>
        <translation>Ctrl</translation>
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
    <message>
        <source>System defaults, %1</source>
        <translation>Systemets standardposter, %1</translation>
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
<context>
    <name>WriteLimit</name>
    <message>
        <source>%1 KB</source>
        <translation>%1 kB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>This file is too large for Vandrell to write (%1; the limit is %2).</source>
        <translation>Filen är för stor för att Vandrell ska kunna skriva den (%1; gränsen är %2).</translation>
    </message>
</context>
</TS>
