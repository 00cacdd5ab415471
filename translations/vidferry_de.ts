<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>About</name>
    <message>
        <source>Last update: </source>
        <translation>Zuletzt aktualisiert: </translation>
    </message>
    <message>
        <source>About Vidferry</source>
        <translation>Über Vidferry</translation>
    </message>
    <message>
        <source>Vidferry @PROJECT_VERSION@

Downloads videos from
watch pages and converts
them, and your own files,
for players and phones.

Uses FFmpeg (LGPL/GPL),
Qt 6 (LGPL 3) and libcurl
(curl licence, MIT-style).</source>
        <translation>Vidferry @PROJECT_VERSION@

Lädt Videos von Seiten
herunter und konvertiert
sie und Ihre Dateien
für Player und Handys.

Verwendet FFmpeg (LGPL/GPL),
Qt 6 (LGPL 3) und libcurl
(curl-Lizenz, MIT-artig).</translation>
    </message>
    <message>
        <source>Finds videos with
yt-dlp</source>
        <translation>Findet Videos mit
yt-dlp</translation>
    </message>
    <message>
        <source>yt-dlp was not found:
see Help.</source>
        <translation>yt-dlp wurde nicht gefunden:
siehe Hilfe.</translation>
    </message>
    <message>
        <source>installed a new copy</source>
        <translation>neue Kopie installiert</translation>
    </message>
    <message>
        <source>already current</source>
        <translation>bereits aktuell</translation>
    </message>
    <message>
        <source>refused: Settings say why</source>
        <translation>abgelehnt: Grund in den Einstellungen</translation>
    </message>
</context>
<context>
    <name>Cli</name>
    <message>
        <source>Downloads and converts each address or file, as the Vidferry window does, without a display.</source>
        <translation>Lädt jede Adresse oder Datei herunter und konvertiert sie wie das Vidferry-Fenster, ohne Bildschirm.</translation>
    </message>
    <message>
        <source>The output preset, by its number or short name (see --list-presets). Default: the one chosen in the window.</source>
        <translation>Die Ausgabevorgabe, als Nummer oder Kurzname (siehe --list-presets). Standard: die im Fenster gewählte.</translation>
    </message>
    <message>
        <source>ID|NAME</source>
        <translation>NR|NAME</translation>
    </message>
    <message>
        <source>Where results go, made when missing. Default: the window&apos;s destination folder.</source>
        <translation>Wohin die Ergebnisse kommen; wird bei Bedarf angelegt. Standard: der Zielordner des Fensters.</translation>
    </message>
    <message>
        <source>DIR</source>
        <translation>ORDNER</translation>
    </message>
    <message>
        <source>Print the number, short name and caption of every preset.</source>
        <translation>Nummer, Kurzname und Bezeichnung jeder Vorgabe ausgeben.</translation>
    </message>
    <message>
        <source>Print one JSON object per line on standard output as each item ends.</source>
        <translation>Für jedes beendete Element ein JSON-Objekt pro Zeile auf der Standardausgabe ausgeben.</translation>
    </message>
    <message>
        <source>Fetch the latest yt-dlp release, check its signature and hash, and install it as Vidferry&apos;s own copy (the copy it replaces is kept).</source>
        <translation>Die neueste yt-dlp-Version holen, Signatur und Prüfsumme prüfen und sie als Vidferrys eigene Kopie installieren (die ersetzte Kopie bleibt erhalten).</translation>
    </message>
    <message>
        <source>Put back the copy of yt-dlp that the last update replaced.</source>
        <translation>Die Kopie von yt-dlp wiederherstellen, die die letzte Aktualisierung ersetzt hat.</translation>
    </message>
    <message>
        <source>Web addresses and local files to convert.</source>
        <translation>Zu konvertierende Webadressen und lokale Dateien.</translation>
    </message>
    <message>
        <source>ADDRESS|FILE...</source>
        <translation>ADRESSE|DATEI...</translation>
    </message>
    <message>
        <source>--update-extractor and --rollback-extractor exclude each other</source>
        <translation>--update-extractor und --rollback-extractor schließen sich gegenseitig aus</translation>
    </message>
    <message>
        <source>unknown preset &apos;%1&apos; (--list-presets names them)</source>
        <translation>unbekannte Vorgabe „%1“ (--list-presets nennt sie)</translation>
    </message>
    <message>
        <source>the output folder is empty</source>
        <translation>der Ausgabeordner ist leer</translation>
    </message>
    <message>
        <source>no address or file given</source>
        <translation>keine Adresse oder Datei angegeben</translation>
    </message>
    <message>
        <source>the settings file %1 is damaged; using what could be read</source>
        <translation>die Einstellungsdatei %1 ist beschädigt; verwendet wird, was lesbar war</translation>
    </message>
    <message>
        <source>the output folder&apos;s path is too long: %1</source>
        <translation>der Pfad des Ausgabeordners ist zu lang: %1</translation>
    </message>
    <message>
        <source>cannot write results to %1: %2</source>
        <translation>Ergebnisse können nicht in %1 geschrieben werden: %2</translation>
    </message>
    <message>
        <source>cannot make a temporary folder in %1</source>
        <translation>in %1 kann kein temporärer Ordner angelegt werden</translation>
    </message>
    <message>
        <source>not a web address or a file</source>
        <translation>weder eine Webadresse noch eine Datei</translation>
    </message>
    <message>
        <source>the list has no room</source>
        <translation>die Liste ist voll</translation>
    </message>
    <message>
        <source>%1 holds more than %2 videos; the first %2 are added</source>
        <translation>%1 enthält mehr als %2 Videos; die ersten %2 werden hinzugefügt</translation>
    </message>
    <message>
        <source>%1; looked for %2</source>
        <translation>%1; gesucht wurde %2</translation>
    </message>
    <message>
        <source>Try &apos;vidferry-cli --help&apos; for more.</source>
        <translation>Mehr dazu mit „vidferry-cli --help“.</translation>
    </message>
    <message>
        <source>items</source>
        <translation>elemente</translation>
    </message>
    <message>
        <source>Write no tags (title, artist, date, description, source address) into the results.</source>
        <translation>Keine Tags (Titel, Interpret, Datum, Beschreibung, Quelladresse) in die Ergebnisse schreiben.</translation>
    </message>
    <message>
        <source>Convert only from this time on: seconds, mm:ss or hh:mm:ss.</source>
        <translation>Nur ab dieser Zeit umwandeln: Sekunden, mm:ss oder hh:mm:ss.</translation>
    </message>
    <message>
        <source>TIME</source>
        <translation>ZEIT</translation>
    </message>
    <message>
        <source>Convert only up to this time: seconds, mm:ss or hh:mm:ss.</source>
        <translation>Nur bis zu dieser Zeit umwandeln: Sekunden, mm:ss oder hh:mm:ss.</translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos; is no time (seconds, mm:ss or hh:mm:ss)</source>
        <translation>%1 &apos;%2&apos; ist keine Zeit (Sekunden, mm:ss oder hh:mm:ss)</translation>
    </message>
    <message>
        <source>--to %1 is not after --from %2</source>
        <translation>--to %1 liegt nicht nach --from %2</translation>
    </message>
</context>
<context>
    <name>DesktopNotifier</name>
    <message>
        <source>Entry finished</source>
        <translation>Eintrag fertig</translation>
    </message>
    <message>
        <source>Entry failed</source>
        <translation>Eintrag fehlgeschlagen</translation>
    </message>
    <message numerus="yes">
        <source>%n entries finished</source>
        <translation>
            <numerusform>%n Eintrag fertig</numerusform>
            <numerusform>%n Einträge fertig</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entries failed</source>
        <translation>
            <numerusform>%n Eintrag fehlgeschlagen</numerusform>
            <numerusform>%n Einträge fehlgeschlagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entries ended: %1 finished, %2 failed</source>
        <translation>
            <numerusform>%n Eintrag beendet: %1 fertig, %2 fehlgeschlagen</numerusform>
            <numerusform>%n Einträge beendet: %1 fertig, %2 fehlgeschlagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>und %n weiterer</numerusform>
            <numerusform>und %n weitere</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>EntryList</name>
    <message>
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Starting</source>
        <translation>Wird gestartet</translation>
    </message>
    <message>
        <source>Get Video Info  </source>
        <translation>Videoinfos abrufen  </translation>
    </message>
    <message>
        <source>Downloading  </source>
        <translation>Download  </translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Nicht gefunden</translation>
    </message>
    <message>
        <source>Converting</source>
        <translation>Wird konvertiert</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Cancelled (not found)</source>
        <translation>Abgebrochen (nicht gefunden)</translation>
    </message>
    <message>
        <source>Conversion Error</source>
        <translation>Konvertierungsfehler</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>Wartet</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>noch %1</translation>
    </message>
</context>
<context>
    <name>ExtractorUpdate</name>
    <message>
        <source>Reading the release and its signature...</source>
        <translation>Release und Signatur werden gelesen...</translation>
    </message>
    <message>
        <source>Downloading the new extractor...</source>
        <translation>Neuer Extraktor wird heruntergeladen...</translation>
    </message>
    <message>
        <source>Trying the new extractor...</source>
        <translation>Neuer Extraktor wird getestet...</translation>
    </message>
    <message>
        <source>Installing the new extractor...</source>
        <translation>Neuer Extraktor wird installiert...</translation>
    </message>
    <message>
        <source>Update the Extractor</source>
        <translation>Extraktor aktualisieren</translation>
    </message>
    <message>
        <source>Extractor update progress</source>
        <translation>Fortschritt der Extraktor-Aktualisierung</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>help/index.html</source>
        <translation>help/de/index.html</translation>
    </message>
</context>
<context>
    <name>LocalFiles</name>
    <message>
        <source>All video and audio files (%1)</source>
        <translation>Alle Video- und Audiodateien (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Select Video File(s)</source>
        <translation>Videodatei(en) auswählen</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>
Note: </source>
        <translation>
Hinweis: </translation>
    </message>
    <message>
        <source>
Reason: </source>
        <translation>
Grund: </translation>
    </message>
    <message>
        <source>
The extractor said: </source>
        <translation>
Meldung des Extraktors: </translation>
    </message>
    <message>
        <source>%s

Status: %s%s%s%s%s</source>
        <translation>%s

Status: %s%s%s%s%s</translation>
    </message>
    <message>
        <source>destination</source>
        <translation>Zielordner</translation>
    </message>
    <message>
        <source>temp</source>
        <translation>temporärer Ordner</translation>
    </message>
    <message>
        <source>Cannot delete a processing entry</source>
        <translation>Ein Eintrag in Bearbeitung kann nicht gelöscht werden</translation>
    </message>
    <message>
        <source>Delete Entry ?</source>
        <translation>Eintrag löschen?</translation>
    </message>
    <message>
        <source>A newer version of Vidferry is available.
Open the home page to download it?</source>
        <translation>Eine neuere Version von Vidferry ist verfügbar.
Homepage öffnen, um sie herunterzuladen?</translation>
    </message>
    <message>
        <source>Invalid url entered!</source>
        <translation>Ungültige URL eingegeben!</translation>
    </message>
    <message>
        <source>Could not open the web page %s</source>
        <translation>Die Webseite %s konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Could not open the video %s</source>
        <translation>Das Video %s konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Could not find the video %s</source>
        <translation>Das Video %s wurde nicht gefunden</translation>
    </message>
    <message>
        <source>Could not open the folder %s</source>
        <translation>Der Ordner %s konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Could not open the help %s</source>
        <translation>Die Hilfe %s konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>This address holds %d videos. Add them all?</source>
        <translation>Diese Adresse enthält %d Videos. Alle hinzufügen?</translation>
    </message>
    <message>
        <source>This address holds more than %d videos. Add the first %d of them?</source>
        <translation>Diese Adresse enthält mehr als %d Videos. Die ersten %d hinzufügen?</translation>
    </message>
    <message>
        <source>Could not use %s as the %s folder: %s.
Choose another folder.</source>
        <translation>%s kann nicht als %s verwendet werden: %s.
Bitte wählen Sie einen anderen Ordner.</translation>
    </message>
    <message>
        <source>Could not use %s as the %s folder: %s.
%s is used instead until you choose another in Settings.</source>
        <translation>%s kann nicht als %s verwendet werden: %s.
Stattdessen wird %s verwendet, bis Sie in den Einstellungen einen anderen wählen.</translation>
    </message>
    <message>
        <source>The list of entries could not be read whole; the entries shown are those that could.
The damaged file was kept as %s</source>
        <translation>Die Liste der Einträge konnte nicht vollständig gelesen werden; angezeigt werden die lesbaren Einträge.
Die beschädigte Datei wurde als %s aufbewahrt</translation>
    </message>
    <message>
        <source>The settings could not be read whole; those that could not were set to their defaults.
The damaged file was kept as %s</source>
        <translation>Die Einstellungen konnten nicht vollständig gelesen werden; die nicht lesbaren wurden auf ihre Standardwerte gesetzt.
Die beschädigte Datei wurde als %s aufbewahrt</translation>
    </message>
    <message>
        <source>it does not exist</source>
        <translation>er existiert nicht</translation>
    </message>
    <message>
        <source>it is not a folder</source>
        <translation>es ist kein Ordner</translation>
    </message>
    <message>
        <source>it cannot be written</source>
        <translation>er ist nicht beschreibbar</translation>
    </message>
    <message>
        <source>tags</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>cover</source>
        <translation>Cover</translation>
    </message>
    <message>
        <source>chapters</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>
Written into the result: %1</source>
        <translation>
In das Ergebnis geschrieben: %1</translation>
    </message>
    <message>
        <source>the end</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>
Part: %1 to %2</source>
        <translation>
Teil: %1 bis %2</translation>
    </message>
</context>
<context>
    <name>PartFields</name>
    <message>
        <source>Only &amp;from</source>
        <translation>Nur &amp;von</translation>
    </message>
    <message>
        <source>Part from</source>
        <translation>Teil von</translation>
    </message>
    <message>
        <source>&amp;to</source>
        <translation>&amp;bis</translation>
    </message>
    <message>
        <source>Part to</source>
        <translation>Teil bis</translation>
    </message>
    <message>
        <source>mm:ss or hh:mm:ss</source>
        <translation>mm:ss oder hh:mm:ss</translation>
    </message>
    <message>
        <source>end</source>
        <translation>Ende</translation>
    </message>
</context>
<context>
    <name>Reasons</name>
    <message>
        <source>the page holds no video</source>
        <translation>die Seite enthält kein Video</translation>
    </message>
    <message>
        <source>no temporary file can be made in the temporary folder</source>
        <translation>im temporären Ordner kann keine temporäre Datei angelegt werden</translation>
    </message>
    <message>
        <source>FFmpeg is not installed (sudo apt install ffmpeg)</source>
        <translation>FFmpeg ist nicht installiert (sudo apt install ffmpeg)</translation>
    </message>
    <message>
        <source>yt-dlp is not installed (sudo apt install yt-dlp)</source>
        <translation>yt-dlp ist nicht installiert (sudo apt install yt-dlp)</translation>
    </message>
    <message>
        <source>the destination folder leaves no room for another file of that name</source>
        <translation>im Zielordner ist kein weiterer Dateiname dieser Art mehr frei</translation>
    </message>
    <message>
        <source>the working file could not be made in the destination folder</source>
        <translation>die Arbeitsdatei konnte im Zielordner nicht angelegt werden</translation>
    </message>
    <message>
        <source>the finished output could not be given its name</source>
        <translation>die fertige Datei konnte nicht umbenannt werden</translation>
    </message>
    <message>
        <source>the page has sound only; the result has no picture</source>
        <translation>die Seite enthält nur Ton; das Ergebnis hat kein Bild</translation>
    </message>
    <message>
        <source>the stream changed since its transfer stopped; it was fetched again from its start</source>
        <translation>das Video hat sich seit dem Anhalten geändert; es wurde von vorn heruntergeladen</translation>
    </message>
    <message>
        <source>the download could not continue where it stopped and started over</source>
        <translation>der Download konnte nicht dort fortgesetzt werden, wo er angehalten wurde, und begann von vorn</translation>
    </message>
    <message>
        <source>the thumbnail is not a picture; the result has no cover</source>
        <translation>das Vorschaubild ist kein Bild; das Ergebnis hat kein Cover</translation>
    </message>
    <message>
        <source>the thumbnail could not be fetched; the result has no cover</source>
        <translation>das Vorschaubild konnte nicht geladen werden; das Ergebnis hat kein Cover</translation>
    </message>
    <message>
        <source>the thumbnail is larger than 8 MB; the result has no cover</source>
        <translation>das Vorschaubild ist größer als 8 MB; das Ergebnis hat kein Cover</translation>
    </message>
    <message>
        <source>the chapters were out of order and were put in order</source>
        <translation>die Kapitel waren nicht in der Reihenfolge und wurden geordnet</translation>
    </message>
    <message>
        <source>chapters past the end or without length were left out</source>
        <translation>Kapitel hinter dem Ende oder ohne Länge wurden weggelassen</translation>
    </message>
    <message>
        <source>the chapters could not be written to the temporary folder; the result has none</source>
        <translation>die Kapitel konnten nicht in den temporären Ordner geschrieben werden; das Ergebnis hat keine</translation>
    </message>
    <message>
        <source>the part asked for lies past the end of the video</source>
        <translation>der gewünschte Teil liegt hinter dem Ende des Videos</translation>
    </message>
    <message>
        <source>the part was copied without encoding, so it starts at the keyframe at or before its start time</source>
        <translation>der Teil wurde ohne Umwandlung kopiert und beginnt daher am Schlüsselbild an oder vor seiner Startzeit</translation>
    </message>
</context>
<context>
    <name>TFAbout</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>TFConvertAgain</name>
    <message>
        <source>Convert Again As</source>
        <translation>Erneut konvertieren als</translation>
    </message>
    <message>
        <source>Video Format:</source>
        <translation>Videoformat:</translation>
    </message>
    <message>
        <source>Video Format</source>
        <translation>Videoformat</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>TFEEntry</name>
    <message>
        <source>Add Video Entry</source>
        <translation>Videoeintrag hinzufügen</translation>
    </message>
    <message>
        <source>Enter URL Video  </source>
        <translation>Video-URL eingeben  </translation>
    </message>
    <message>
        <source>Find Videos</source>
        <translation>Videosuche</translation>
    </message>
    <message>
        <source>Example:  </source>
        <translation>Beispiel:  </translation>
    </message>
    <message>
        <source>URL Video</source>
        <translation>Video-URL</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>TFMain</name>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Add URL</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Add Video URL</source>
        <translation>Video-URL hinzufügen</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Konvertieren</translation>
    </message>
    <message>
        <source>Convert Local Videos</source>
        <translation>Lokale Videos konvertieren</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Play Video</source>
        <translation>Video abspielen</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Activity</source>
        <translation>Aktivität</translation>
    </message>
    <message>
        <source>Moves while entries are downloaded or converted</source>
        <translation>Bewegt sich, während Einträge heruntergeladen oder konvertiert werden</translation>
    </message>
    <message>
        <source>URL Video:</source>
        <translation>Video-URL:</translation>
    </message>
    <message>
        <source>Example:  </source>
        <translation>Beispiel:  </translation>
    </message>
    <message>
        <source>Puts this example address into the URL Video box</source>
        <translation>Setzt diese Beispieladresse in das Feld „Video-URL“ ein</translation>
    </message>
    <message>
        <source>Find Videos</source>
        <translation>Videosuche</translation>
    </message>
    <message>
        <source>Opens the video site&apos;s search in your web browser</source>
        <translation>Öffnet die Suche der Videoseite in Ihrem Webbrowser</translation>
    </message>
    <message>
        <source>URL Video</source>
        <translation>Video-URL</translation>
    </message>
    <message>
        <source>The address of a video&apos;s watch page; Enter adds it to the list</source>
        <translation>Die Adresse der Seite eines Videos; Eingabe fügt es der Liste hinzu</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Adds the video at this address to the list</source>
        <translation>Fügt das Video unter dieser Adresse der Liste hinzu</translation>
    </message>
    <message>
        <source>Entries</source>
        <translation>Einträge</translation>
    </message>
    <message>
        <source>The videos and files added, one row each, with their status and progress</source>
        <translation>Die hinzugefügten Videos und Dateien, je eine Zeile, mit Status und Fortschritt</translation>
    </message>
    <message>
        <source>Destination Folder:</source>
        <translation>Zielordner:</translation>
    </message>
    <message>
        <source>Video Format:</source>
        <translation>Videoformat:</translation>
    </message>
    <message>
        <source>Destination Folder</source>
        <translation>Zielordner</translation>
    </message>
    <message>
        <source>Where converted videos are put; choose it with the button beside</source>
        <translation>Hier werden konvertierte Videos abgelegt; wählen Sie ihn mit der Schaltfläche daneben</translation>
    </message>
    <message>
        <source>Choose Destination Folder</source>
        <translation>Zielordner wählen</translation>
    </message>
    <message>
        <source>Video Format</source>
        <translation>Videoformat</translation>
    </message>
    <message>
        <source>The format new entries are converted to</source>
        <translation>Das Format, in das neue Einträge konvertiert werden</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Add URL Video</source>
        <translation>Video-&amp;URL hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Convert Local Videos</source>
        <translation>Lokale Videos &amp;konvertieren</translation>
    </message>
    <message>
        <source>&amp;Delete Entry</source>
        <translation>Eintrag &amp;löschen</translation>
    </message>
    <message>
        <source>&amp;Stop Download</source>
        <translation>Download &amp;stoppen</translation>
    </message>
    <message>
        <source>&amp;Resume Download</source>
        <translation>Download &amp;fortsetzen</translation>
    </message>
    <message>
        <source>&amp;Open Destination Folder</source>
        <translation>Ziel&amp;ordner öffnen</translation>
    </message>
    <message>
        <source>&amp;Play Video</source>
        <translation>Video &amp;abspielen</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>Show &amp;Toolbar</source>
        <translation>&amp;Werkzeugleiste anzeigen</translation>
    </message>
    <message>
        <source>Show &amp;URL Entry</source>
        <translation>&amp;URL-Eingabe anzeigen</translation>
    </message>
    <message>
        <source>Show &amp;Main Settings</source>
        <translation>&amp;Haupteinstellungen anzeigen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Index</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;Tip of the Day</source>
        <translation>&amp;Tipp des Tages</translation>
    </message>
    <message>
        <source>&amp;Program Home Page</source>
        <translation>&amp;Programm-Homepage</translation>
    </message>
    <message>
        <source>&amp;Update the Extractor...</source>
        <translation>&amp;Extraktor aktualisieren...</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Über Vidferry</translation>
    </message>
    <message>
        <source>De&amp;tails</source>
        <translation>&amp;Details</translation>
    </message>
    <message numerus="yes">
        <source>%n remaining threads. Quit ?</source>
        <translation>
            <numerusform>%n Vorgang läuft noch. Beenden?</numerusform>
            <numerusform>%n Vorgänge laufen noch. Beenden?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Cannot delete %n processing entries</source>
        <translation>
            <numerusform>%n Eintrag wird gerade bearbeitet und kann nicht gelöscht werden</numerusform>
            <numerusform>%n Einträge werden gerade bearbeitet und können nicht gelöscht werden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Delete %n entries ?</source>
        <translation>
            <numerusform>%n Eintrag löschen?</numerusform>
            <numerusform>%n Einträge löschen?</numerusform>
        </translation>
    </message>
    <message>
        <source>Select Output Folder</source>
        <translation>Ausgabeordner wählen</translation>
    </message>
    <message>
        <source>Convert A&amp;gain As...</source>
        <translation>&amp;Erneut konvertieren als...</translation>
    </message>
</context>
<context>
    <name>TFOptions</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Temp Folder</source>
        <translation>Temporärer Ordner</translation>
    </message>
    <message>
        <source>Choose Temp Folder</source>
        <translation>Temporären Ordner wählen</translation>
    </message>
    <message>
        <source>Destination Folder</source>
        <translation>Zielordner</translation>
    </message>
    <message>
        <source>Choose Destination Folder</source>
        <translation>Zielordner wählen</translation>
    </message>
    <message>
        <source>Video Format:</source>
        <translation>Videoformat:</translation>
    </message>
    <message>
        <source>Video Format</source>
        <translation>Videoformat</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>Conversions at once:</source>
        <translation>Max. Konvertierungen:</translation>
    </message>
    <message>
        <source>Conversions at once</source>
        <translation>Gleichzeitige Konvertierungen</translation>
    </message>
    <message>
        <source>Transfers at once:</source>
        <translation>Max. Downloads:</translation>
    </message>
    <message>
        <source>Transfers at once</source>
        <translation>Gleichzeitige Downloads</translation>
    </message>
    <message>
        <source>Cookies from (for sites that ask to sign in):</source>
        <translation>Cookies aus (für Seiten mit Anmeldung):</translation>
    </message>
    <message>
        <source>Cookies from</source>
        <translation>Cookies aus</translation>
    </message>
    <message>
        <source>Update the extractor every week</source>
        <translation>Extraktor wöchentlich aktualisieren</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Select Destination Folder</source>
        <translation>Zielordner auswählen</translation>
    </message>
    <message>
        <source>Select Temp Folder</source>
        <translation>Temporären Ordner auswählen</translation>
    </message>
    <message>
        <source>Last update: none yet.</source>
        <translation>Zuletzt aktualisiert: nie.</translation>
    </message>
    <message>
        <source>Last update: %1</source>
        <translation>Zuletzt aktualisiert: %1</translation>
    </message>
    <message>
        <source>Keep downloads (days):</source>
        <translation>Aufbewahren (Tage):</translation>
    </message>
    <message>
        <source>Keep downloads (days)</source>
        <translation>Downloads aufbewahren (Tage)</translation>
    </message>
    <message>
        <source>Keep at most (GB):</source>
        <translation>Höchstens (GB):</translation>
    </message>
    <message>
        <source>Keep at most (GB)</source>
        <translation>Downloads höchstens aufbewahren (GB)</translation>
    </message>
    <message>
        <source>Thumbnail as the cover of sound files</source>
        <translation>Vorschaubild als Cover für Audiodateien</translation>
    </message>
    <message>
        <source>Cut the cover to a square</source>
        <translation>Cover quadratisch zuschneiden</translation>
    </message>
    <message>
        <source>Write tags (title, artist, date) into results</source>
        <translation>Tags (Titel, Interpret, Datum) schreiben</translation>
    </message>
</context>
<context>
    <name>TFTip</name>
    <message>
        <source>Tip of the Day</source>
        <translation>Tipp des Tages</translation>
    </message>
    <message>
        <source>Show at startup</source>
        <translation>Beim Start anzeigen</translation>
    </message>
    <message>
        <source>&amp;Previous</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Weiter</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>Tipp</translation>
    </message>
</context>
<context>
    <name>Tips</name>
    <message>
        <source>Quick start</source>
        <translation>Schnellstart</translation>
    </message>
    <message>
        <source>Did you know...</source>
        <translation>Wussten Sie schon ...</translation>
    </message>
    <message>
        <source>To fetch a video, copy the address of its watch page from your web browser, paste it into the &quot;URL Video&quot; box and press Enter (or click Add URL on the tool bar).

Vidferry downloads it, converts it to the format chosen under &quot;Video Format&quot; and puts the result in the Destination Folder. Double-click a row marked OK to play it.</source>
        <translation>Um ein Video zu holen, kopieren Sie die Adresse seiner Seite aus Ihrem Webbrowser, fügen Sie sie in das Feld „Video-URL“ ein und drücken Sie die Eingabetaste (oder klicken Sie in der Werkzeugleiste auf „Hinzufügen“).

Vidferry lädt es herunter, konvertiert es in das unter „Videoformat“ gewählte Format und legt das Ergebnis im Zielordner ab. Doppelklicken Sie auf eine Zeile mit „OK“, um sie abzuspielen.</translation>
    </message>
    <message>
        <source>Pick the format before you add a video: each entry keeps the format it was added with.

The iPOD, PSP and Mobile MP4 formats suit those players and phones; MP3, M4A and WAV keep only the sound. To convert files that are already on your computer, click Convert (Ctrl+Ins) and choose one or more files.</source>
        <translation>Wählen Sie das Format, bevor Sie ein Video hinzufügen: Jeder Eintrag behält das Format, mit dem er hinzugefügt wurde.

Die Formate iPOD, PSP und Mobile MP4 passen zu diesen Playern und Handys; MP3, M4A und WAV behalten nur den Ton. Um Dateien zu konvertieren, die schon auf Ihrem Computer liegen, klicken Sie auf „Konvertieren“ (Strg+Einfg) und wählen Sie eine oder mehrere Dateien.</translation>
    </message>
    <message>
        <source>Stop Download (Ctrl+T) cancels a download; Resume Download (Ctrl+R) starts it again from the beginning.

&quot;Cancelled (not found)&quot; means the page or the video could not be fetched: check the address and your connection, then resume. Press F1 in any window to open the help.</source>
        <translation>„Download stoppen“ (Strg+T) bricht einen Download ab; „Download fortsetzen“ (Strg+R) startet ihn neu von vorn.

„Abgebrochen (nicht gefunden)“ bedeutet, dass die Seite oder das Video nicht abgerufen werden konnte: Prüfen Sie die Adresse und Ihre Verbindung und setzen Sie dann fort. Drücken Sie in jedem Fenster F1, um die Hilfe zu öffnen.</translation>
    </message>
</context>
</TS>
