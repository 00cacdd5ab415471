<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>About</name>
    <message>
        <source>Last update: </source>
        <translation>Dernière mise à jour : </translation>
    </message>
    <message>
        <source>About Vidferry</source>
        <translation>À propos de Vidferry</translation>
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

Télécharge les vidéos
des pages web et les
convertit, avec vos fichiers,
pour lecteurs et téléphones.

Utilise FFmpeg (LGPL/GPL),
Qt 6 (LGPL 3) et libcurl
(licence curl, type MIT).</translation>
    </message>
    <message>
        <source>Finds videos with
yt-dlp</source>
        <translation>Trouve les vidéos avec
yt-dlp</translation>
    </message>
    <message>
        <source>yt-dlp was not found:
see Help.</source>
        <translation>yt-dlp est introuvable :
voir l&apos;Aide.</translation>
    </message>
    <message>
        <source>installed a new copy</source>
        <translation>nouvelle copie installée</translation>
    </message>
    <message>
        <source>already current</source>
        <translation>déjà à jour</translation>
    </message>
    <message>
        <source>refused: Settings say why</source>
        <translation>refusée : voir les Paramètres</translation>
    </message>
</context>
<context>
    <name>Cli</name>
    <message>
        <source>Downloads and converts each address or file, as the Vidferry window does, without a display.</source>
        <translation>Télécharge et convertit chaque adresse ou fichier comme la fenêtre de Vidferry, sans affichage.</translation>
    </message>
    <message>
        <source>The output preset, by its number or short name (see --list-presets). Default: the one chosen in the window.</source>
        <translation>Le préréglage de sortie, par son numéro ou son nom court (voir --list-presets). Par défaut : celui choisi dans la fenêtre.</translation>
    </message>
    <message>
        <source>ID|NAME</source>
        <translation>NUM|NOM</translation>
    </message>
    <message>
        <source>Where results go, made when missing. Default: the window&apos;s destination folder.</source>
        <translation>Où vont les résultats ; créé s&apos;il manque. Par défaut : le dossier de destination de la fenêtre.</translation>
    </message>
    <message>
        <source>DIR</source>
        <translation>DOSSIER</translation>
    </message>
    <message>
        <source>Print the number, short name and caption of every preset.</source>
        <translation>Affiche le numéro, le nom court et le libellé de chaque préréglage.</translation>
    </message>
    <message>
        <source>Print one JSON object per line on standard output as each item ends.</source>
        <translation>Affiche un objet JSON par ligne sur la sortie standard à la fin de chaque élément.</translation>
    </message>
    <message>
        <source>Fetch the latest yt-dlp release, check its signature and hash, and install it as Vidferry&apos;s own copy (the copy it replaces is kept).</source>
        <translation>Récupère la dernière version de yt-dlp, vérifie sa signature et son empreinte, puis l&apos;installe comme copie propre à Vidferry (la copie remplacée est conservée).</translation>
    </message>
    <message>
        <source>Put back the copy of yt-dlp that the last update replaced.</source>
        <translation>Remet la copie de yt-dlp que la dernière mise à jour a remplacée.</translation>
    </message>
    <message>
        <source>Web addresses and local files to convert.</source>
        <translation>Adresses web et fichiers locaux à convertir.</translation>
    </message>
    <message>
        <source>ADDRESS|FILE...</source>
        <translation>ADRESSE|FICHIER...</translation>
    </message>
    <message>
        <source>--update-extractor and --rollback-extractor exclude each other</source>
        <translation>--update-extractor et --rollback-extractor s&apos;excluent mutuellement</translation>
    </message>
    <message>
        <source>unknown preset &apos;%1&apos; (--list-presets names them)</source>
        <translation>préréglage inconnu « %1 » (--list-presets les énumère)</translation>
    </message>
    <message>
        <source>the output folder is empty</source>
        <translation>le dossier de sortie est vide</translation>
    </message>
    <message>
        <source>no address or file given</source>
        <translation>aucune adresse ni aucun fichier indiqué</translation>
    </message>
    <message>
        <source>the settings file %1 is damaged; using what could be read</source>
        <translation>le fichier de paramètres %1 est endommagé ; utilisation de ce qui a pu être lu</translation>
    </message>
    <message>
        <source>the output folder&apos;s path is too long: %1</source>
        <translation>le chemin du dossier de sortie est trop long : %1</translation>
    </message>
    <message>
        <source>cannot write results to %1: %2</source>
        <translation>impossible d&apos;écrire les résultats dans %1 : %2</translation>
    </message>
    <message>
        <source>cannot make a temporary folder in %1</source>
        <translation>impossible de créer un dossier temporaire dans %1</translation>
    </message>
    <message>
        <source>not a web address or a file</source>
        <translation>ni une adresse web ni un fichier</translation>
    </message>
    <message>
        <source>the list has no room</source>
        <translation>la liste est pleine</translation>
    </message>
    <message>
        <source>%1 holds more than %2 videos; the first %2 are added</source>
        <translation>%1 contient plus de %2 vidéos ; les %2 premières sont ajoutées</translation>
    </message>
    <message>
        <source>%1; looked for %2</source>
        <translation>%1 ; recherché : %2</translation>
    </message>
    <message>
        <source>Try &apos;vidferry-cli --help&apos; for more.</source>
        <translation>Essayez « vidferry-cli --help » pour en savoir plus.</translation>
    </message>
    <message>
        <source>items</source>
        <translation>éléments</translation>
    </message>
    <message>
        <source>Write no tags (title, artist, date, description, source address) into the results.</source>
        <translation>N’écrire aucune étiquette (titre, artiste, date, description, adresse source) dans les résultats.</translation>
    </message>
    <message>
        <source>Convert only from this time on: seconds, mm:ss or hh:mm:ss.</source>
        <translation>Convertir seulement à partir de ce moment : secondes, mm:ss ou hh:mm:ss.</translation>
    </message>
    <message>
        <source>TIME</source>
        <translation>TEMPS</translation>
    </message>
    <message>
        <source>Convert only up to this time: seconds, mm:ss or hh:mm:ss.</source>
        <translation>Convertir seulement jusqu&apos;à ce moment : secondes, mm:ss ou hh:mm:ss.</translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos; is no time (seconds, mm:ss or hh:mm:ss)</source>
        <translation>%1 &apos;%2&apos; n&apos;est pas un temps (secondes, mm:ss ou hh:mm:ss)</translation>
    </message>
    <message>
        <source>--to %1 is not after --from %2</source>
        <translation>--to %1 n&apos;est pas après --from %2</translation>
    </message>
</context>
<context>
    <name>DesktopNotifier</name>
    <message>
        <source>Entry finished</source>
        <translation>Entrée terminée</translation>
    </message>
    <message>
        <source>Entry failed</source>
        <translation>Échec de l&apos;entrée</translation>
    </message>
    <message numerus="yes">
        <source>%n entries finished</source>
        <translation>
            <numerusform>%n entrée terminée</numerusform>
            <numerusform>%n entrées terminées</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entries failed</source>
        <translation>
            <numerusform>Échec de %n entrée</numerusform>
            <numerusform>Échec de %n entrées</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entries ended: %1 finished, %2 failed</source>
        <translation>
            <numerusform>%n entrée achevée : %1 terminée(s), %2 en échec</numerusform>
            <numerusform>%n entrées achevées : %1 terminée(s), %2 en échec</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>et %n autre</numerusform>
            <numerusform>et %n autres</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>EntryList</name>
    <message>
        <source>Source</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Starting</source>
        <translation>Démarrage</translation>
    </message>
    <message>
        <source>Get Video Info  </source>
        <translation>Infos vidéo  </translation>
    </message>
    <message>
        <source>Downloading  </source>
        <translation>Téléchargement  </translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Introuvable</translation>
    </message>
    <message>
        <source>Converting</source>
        <translation>Conversion</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Annulé</translation>
    </message>
    <message>
        <source>Cancelled (not found)</source>
        <translation>Annulé (introuvable)</translation>
    </message>
    <message>
        <source>Conversion Error</source>
        <translation>Erreur de conversion</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>En attente</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>reste %1</translation>
    </message>
</context>
<context>
    <name>ExtractorUpdate</name>
    <message>
        <source>Reading the release and its signature...</source>
        <translation>Lecture de la version et de sa signature...</translation>
    </message>
    <message>
        <source>Downloading the new extractor...</source>
        <translation>Téléchargement du nouvel extracteur...</translation>
    </message>
    <message>
        <source>Trying the new extractor...</source>
        <translation>Essai du nouvel extracteur...</translation>
    </message>
    <message>
        <source>Installing the new extractor...</source>
        <translation>Installation du nouvel extracteur...</translation>
    </message>
    <message>
        <source>Update the Extractor</source>
        <translation>Mettre à jour l&apos;extracteur</translation>
    </message>
    <message>
        <source>Extractor update progress</source>
        <translation>Progression de la mise à jour de l&apos;extracteur</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>help/index.html</source>
        <translation>help/fr/index.html</translation>
    </message>
</context>
<context>
    <name>LocalFiles</name>
    <message>
        <source>All video and audio files (%1)</source>
        <translation>Tous les fichiers vidéo et audio (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Select Video File(s)</source>
        <translation>Choisir un ou plusieurs fichiers vidéo</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>
Note: </source>
        <translation>
Remarque : </translation>
    </message>
    <message>
        <source>
Reason: </source>
        <translation>
Raison : </translation>
    </message>
    <message>
        <source>
The extractor said: </source>
        <translation>
L&apos;extracteur a indiqué : </translation>
    </message>
    <message>
        <source>%s

Status: %s%s%s%s%s</source>
        <translation>%s

État : %s%s%s%s%s</translation>
    </message>
    <message>
        <source>destination</source>
        <translation>de destination</translation>
    </message>
    <message>
        <source>temp</source>
        <translation>temporaire</translation>
    </message>
    <message>
        <source>Cannot delete a processing entry</source>
        <translation>Impossible de supprimer une entrée en cours de traitement</translation>
    </message>
    <message>
        <source>Delete Entry ?</source>
        <translation>Supprimer l&apos;entrée ?</translation>
    </message>
    <message>
        <source>A newer version of Vidferry is available.
Open the home page to download it?</source>
        <translation>Une version plus récente de Vidferry est disponible.
Ouvrir la page d&apos;accueil pour la télécharger ?</translation>
    </message>
    <message>
        <source>Invalid url entered!</source>
        <translation>L&apos;URL saisie n&apos;est pas valide !</translation>
    </message>
    <message>
        <source>Could not open the web page %s</source>
        <translation>Impossible d&apos;ouvrir la page web %s</translation>
    </message>
    <message>
        <source>Could not open the video %s</source>
        <translation>Impossible d&apos;ouvrir la vidéo %s</translation>
    </message>
    <message>
        <source>Could not find the video %s</source>
        <translation>Vidéo %s introuvable</translation>
    </message>
    <message>
        <source>Could not open the folder %s</source>
        <translation>Impossible d&apos;ouvrir le dossier %s</translation>
    </message>
    <message>
        <source>Could not open the help %s</source>
        <translation>Impossible d&apos;ouvrir l&apos;aide %s</translation>
    </message>
    <message>
        <source>This address holds %d videos. Add them all?</source>
        <translation>Cette adresse contient %d vidéos. Les ajouter toutes ?</translation>
    </message>
    <message>
        <source>This address holds more than %d videos. Add the first %d of them?</source>
        <translation>Cette adresse contient plus de %d vidéos. Ajouter les %d premières ?</translation>
    </message>
    <message>
        <source>Could not use %s as the %s folder: %s.
Choose another folder.</source>
        <translation>Impossible d&apos;utiliser %s comme dossier %s : %s.
Choisissez un autre dossier.</translation>
    </message>
    <message>
        <source>Could not use %s as the %s folder: %s.
%s is used instead until you choose another in Settings.</source>
        <translation>Impossible d&apos;utiliser %s comme dossier %s : %s.
%s est utilisé à la place jusqu&apos;à ce que vous en choisissiez un autre dans les Paramètres.</translation>
    </message>
    <message>
        <source>The list of entries could not be read whole; the entries shown are those that could.
The damaged file was kept as %s</source>
        <translation>La liste des entrées n&apos;a pas pu être lue en entier ; seules les entrées lisibles sont affichées.
Le fichier endommagé a été conservé sous %s</translation>
    </message>
    <message>
        <source>The settings could not be read whole; those that could not were set to their defaults.
The damaged file was kept as %s</source>
        <translation>Les paramètres n&apos;ont pas pu être lus en entier ; ceux qui ne l&apos;ont pas été ont repris leur valeur par défaut.
Le fichier endommagé a été conservé sous %s</translation>
    </message>
    <message>
        <source>it does not exist</source>
        <translation>il n&apos;existe pas</translation>
    </message>
    <message>
        <source>it is not a folder</source>
        <translation>ce n&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>it cannot be written</source>
        <translation>il n&apos;est pas accessible en écriture</translation>
    </message>
    <message>
        <source>tags</source>
        <translation>étiquettes</translation>
    </message>
    <message>
        <source>cover</source>
        <translation>pochette</translation>
    </message>
    <message>
        <source>chapters</source>
        <translation>chapitres</translation>
    </message>
    <message>
        <source>
Written into the result: %1</source>
        <translation>
Écrit dans le résultat : %1</translation>
    </message>
    <message>
        <source>the end</source>
        <translation>la fin</translation>
    </message>
    <message>
        <source>
Part: %1 to %2</source>
        <translation>
Partie : %1 à %2</translation>
    </message>
</context>
<context>
    <name>PartFields</name>
    <message>
        <source>Only &amp;from</source>
        <translation>Seulement &amp;de</translation>
    </message>
    <message>
        <source>Part from</source>
        <translation>Partie depuis</translation>
    </message>
    <message>
        <source>&amp;to</source>
        <translation>&amp;à</translation>
    </message>
    <message>
        <source>Part to</source>
        <translation>Partie jusqu&apos;à</translation>
    </message>
    <message>
        <source>mm:ss or hh:mm:ss</source>
        <translation>mm:ss ou hh:mm:ss</translation>
    </message>
    <message>
        <source>end</source>
        <translation>fin</translation>
    </message>
</context>
<context>
    <name>Reasons</name>
    <message>
        <source>the page holds no video</source>
        <translation>la page ne contient aucune vidéo</translation>
    </message>
    <message>
        <source>no temporary file can be made in the temporary folder</source>
        <translation>impossible de créer un fichier temporaire dans le dossier temporaire</translation>
    </message>
    <message>
        <source>FFmpeg is not installed (sudo apt install ffmpeg)</source>
        <translation>FFmpeg n&apos;est pas installé (sudo apt install ffmpeg)</translation>
    </message>
    <message>
        <source>yt-dlp is not installed (sudo apt install yt-dlp)</source>
        <translation>yt-dlp n&apos;est pas installé (sudo apt install yt-dlp)</translation>
    </message>
    <message>
        <source>the destination folder leaves no room for another file of that name</source>
        <translation>le dossier de destination n&apos;a plus de place pour un autre fichier de ce nom</translation>
    </message>
    <message>
        <source>the working file could not be made in the destination folder</source>
        <translation>le fichier de travail n&apos;a pas pu être créé dans le dossier de destination</translation>
    </message>
    <message>
        <source>the finished output could not be given its name</source>
        <translation>le fichier terminé n&apos;a pas pu recevoir son nom</translation>
    </message>
    <message>
        <source>the page has sound only; the result has no picture</source>
        <translation>la page ne contient que du son ; le résultat n&apos;a pas d&apos;image</translation>
    </message>
    <message>
        <source>the stream changed since its transfer stopped; it was fetched again from its start</source>
        <translation>la vidéo a changé depuis l&apos;arrêt du téléchargement ; elle a été téléchargée de nouveau depuis le début</translation>
    </message>
    <message>
        <source>the download could not continue where it stopped and started over</source>
        <translation>le téléchargement n&apos;a pas pu reprendre là où il s&apos;était arrêté et a recommencé depuis le début</translation>
    </message>
    <message>
        <source>the thumbnail is not a picture; the result has no cover</source>
        <translation>la miniature n’est pas une image ; le résultat n’a pas de pochette</translation>
    </message>
    <message>
        <source>the thumbnail could not be fetched; the result has no cover</source>
        <translation>la miniature n’a pas pu être récupérée ; le résultat n’a pas de pochette</translation>
    </message>
    <message>
        <source>the thumbnail is larger than 8 MB; the result has no cover</source>
        <translation>la miniature dépasse 8 Mo ; le résultat n’a pas de pochette</translation>
    </message>
    <message>
        <source>the chapters were out of order and were put in order</source>
        <translation>les chapitres n’étaient pas dans l’ordre et ont été remis en ordre</translation>
    </message>
    <message>
        <source>chapters past the end or without length were left out</source>
        <translation>les chapitres au-delà de la fin ou sans durée ont été omis</translation>
    </message>
    <message>
        <source>the chapters could not be written to the temporary folder; the result has none</source>
        <translation>les chapitres n’ont pas pu être écrits dans le dossier temporaire ; le résultat n’en a pas</translation>
    </message>
    <message>
        <source>the part asked for lies past the end of the video</source>
        <translation>la partie demandée se trouve après la fin de la vidéo</translation>
    </message>
    <message>
        <source>the part was copied without encoding, so it starts at the keyframe at or before its start time</source>
        <translation>la partie a été copiée sans réencodage ; elle commence donc à l&apos;image clé située à son début ou avant</translation>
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
        <translation>Convertir de nouveau en</translation>
    </message>
    <message>
        <source>Video Format:</source>
        <translation>Format vidéo :</translation>
    </message>
    <message>
        <source>Video Format</source>
        <translation>Format vidéo</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
</context>
<context>
    <name>TFEEntry</name>
    <message>
        <source>Add Video Entry</source>
        <translation>Ajouter une entrée vidéo</translation>
    </message>
    <message>
        <source>Enter URL Video  </source>
        <translation>Saisissez l&apos;URL de la vidéo  </translation>
    </message>
    <message>
        <source>Find Videos</source>
        <translation>Chercher des vidéos</translation>
    </message>
    <message>
        <source>Example:  </source>
        <translation>Exemple&#x202f;:  </translation>
    </message>
    <message>
        <source>URL Video</source>
        <translation>URL de la vidéo</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
</context>
<context>
    <name>TFMain</name>
    <message>
        <source>Toolbar</source>
        <translation>Barre d&apos;outils</translation>
    </message>
    <message>
        <source>Add URL</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Add Video URL</source>
        <translation>Ajouter une URL de vidéo</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Convertir</translation>
    </message>
    <message>
        <source>Convert Local Videos</source>
        <translation>Convertir des vidéos locales</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lire</translation>
    </message>
    <message>
        <source>Play Video</source>
        <translation>Lire la vidéo</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Activity</source>
        <translation>Activité</translation>
    </message>
    <message>
        <source>Moves while entries are downloaded or converted</source>
        <translation>S&apos;anime pendant le téléchargement ou la conversion des entrées</translation>
    </message>
    <message>
        <source>URL Video:</source>
        <translation>URL de la vidéo :</translation>
    </message>
    <message>
        <source>Example:  </source>
        <translation>Exemple&#x202f;:  </translation>
    </message>
    <message>
        <source>Puts this example address into the URL Video box</source>
        <translation>Place cette adresse d&apos;exemple dans le champ « URL de la vidéo »</translation>
    </message>
    <message>
        <source>Find Videos</source>
        <translation>Chercher des vidéos</translation>
    </message>
    <message>
        <source>Opens the video site&apos;s search in your web browser</source>
        <translation>Ouvre la recherche du site de vidéos dans votre navigateur</translation>
    </message>
    <message>
        <source>URL Video</source>
        <translation>URL de la vidéo</translation>
    </message>
    <message>
        <source>The address of a video&apos;s watch page; Enter adds it to the list</source>
        <translation>L&apos;adresse de la page d&apos;une vidéo ; Entrée l&apos;ajoute à la liste</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Adds the video at this address to the list</source>
        <translation>Ajoute la vidéo de cette adresse à la liste</translation>
    </message>
    <message>
        <source>Entries</source>
        <translation>Entrées</translation>
    </message>
    <message>
        <source>The videos and files added, one row each, with their status and progress</source>
        <translation>Les vidéos et fichiers ajoutés, un par ligne, avec leur état et leur progression</translation>
    </message>
    <message>
        <source>Destination Folder:</source>
        <translation>Dossier de destination :</translation>
    </message>
    <message>
        <source>Video Format:</source>
        <translation>Format vidéo :</translation>
    </message>
    <message>
        <source>Destination Folder</source>
        <translation>Dossier de destination</translation>
    </message>
    <message>
        <source>Where converted videos are put; choose it with the button beside</source>
        <translation>Où les vidéos converties sont placées ; choisissez-le avec le bouton à côté</translation>
    </message>
    <message>
        <source>Choose Destination Folder</source>
        <translation>Choisir le dossier de destination</translation>
    </message>
    <message>
        <source>Video Format</source>
        <translation>Format vidéo</translation>
    </message>
    <message>
        <source>The format new entries are converted to</source>
        <translation>Le format dans lequel les nouvelles entrées sont converties</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Add URL Video</source>
        <translation>&amp;Ajouter une URL de vidéo</translation>
    </message>
    <message>
        <source>&amp;Convert Local Videos</source>
        <translation>&amp;Convertir des vidéos locales</translation>
    </message>
    <message>
        <source>&amp;Delete Entry</source>
        <translation>&amp;Supprimer l&apos;entrée</translation>
    </message>
    <message>
        <source>&amp;Stop Download</source>
        <translation>A&amp;rrêter le téléchargement</translation>
    </message>
    <message>
        <source>&amp;Resume Download</source>
        <translation>Re&amp;prendre le téléchargement</translation>
    </message>
    <message>
        <source>&amp;Open Destination Folder</source>
        <translation>&amp;Ouvrir le dossier de destination</translation>
    </message>
    <message>
        <source>&amp;Play Video</source>
        <translation>&amp;Lire la vidéo</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Paramètres</translation>
    </message>
    <message>
        <source>Show &amp;Toolbar</source>
        <translation>Afficher la &amp;barre d&apos;outils</translation>
    </message>
    <message>
        <source>Show &amp;URL Entry</source>
        <translation>Afficher la saisie d&apos;&amp;URL</translation>
    </message>
    <message>
        <source>Show &amp;Main Settings</source>
        <translation>Afficher les &amp;réglages principaux</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;Index</source>
        <translation>&amp;Sommaire</translation>
    </message>
    <message>
        <source>&amp;Tip of the Day</source>
        <translation>&amp;Astuce du jour</translation>
    </message>
    <message>
        <source>&amp;Program Home Page</source>
        <translation>Page d&apos;accueil du &amp;programme</translation>
    </message>
    <message>
        <source>&amp;Update the Extractor...</source>
        <translation>&amp;Mettre à jour l&apos;extracteur...</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À pr&amp;opos de Vidferry</translation>
    </message>
    <message>
        <source>De&amp;tails</source>
        <translation>&amp;Détails</translation>
    </message>
    <message numerus="yes">
        <source>%n remaining threads. Quit ?</source>
        <translation>
            <numerusform>%n tâche en cours. Quitter ?</numerusform>
            <numerusform>%n tâches en cours. Quitter ?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Cannot delete %n processing entries</source>
        <translation>
            <numerusform>Impossible de supprimer %n entrée en cours de traitement</numerusform>
            <numerusform>Impossible de supprimer %n entrées en cours de traitement</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Delete %n entries ?</source>
        <translation>
            <numerusform>Supprimer %n entrée ?</numerusform>
            <numerusform>Supprimer %n entrées ?</numerusform>
        </translation>
    </message>
    <message>
        <source>Select Output Folder</source>
        <translation>Choisir le dossier de sortie</translation>
    </message>
    <message>
        <source>Convert A&amp;gain As...</source>
        <translation>Convertir de &amp;nouveau en...</translation>
    </message>
</context>
<context>
    <name>TFOptions</name>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Temp Folder</source>
        <translation>Dossier temporaire</translation>
    </message>
    <message>
        <source>Choose Temp Folder</source>
        <translation>Choisir le dossier temporaire</translation>
    </message>
    <message>
        <source>Destination Folder</source>
        <translation>Dossier de destination</translation>
    </message>
    <message>
        <source>Choose Destination Folder</source>
        <translation>Choisir le dossier de destination</translation>
    </message>
    <message>
        <source>Video Format:</source>
        <translation>Format vidéo :</translation>
    </message>
    <message>
        <source>Video Format</source>
        <translation>Format vidéo</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Rechercher les mises à jour</translation>
    </message>
    <message>
        <source>Conversions at once:</source>
        <translation>Conversions max. :</translation>
    </message>
    <message>
        <source>Conversions at once</source>
        <translation>Conversions simultanées</translation>
    </message>
    <message>
        <source>Transfers at once:</source>
        <translation>Transferts max. :</translation>
    </message>
    <message>
        <source>Transfers at once</source>
        <translation>Téléchargements simultanés</translation>
    </message>
    <message>
        <source>Cookies from (for sites that ask to sign in):</source>
        <translation>Cookies de (sites avec connexion) :</translation>
    </message>
    <message>
        <source>Cookies from</source>
        <translation>Cookies de</translation>
    </message>
    <message>
        <source>Update the extractor every week</source>
        <translation>Mettre à jour l&apos;extracteur chaque semaine</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>Select Destination Folder</source>
        <translation>Choisir le dossier de destination</translation>
    </message>
    <message>
        <source>Select Temp Folder</source>
        <translation>Choisir le dossier temporaire</translation>
    </message>
    <message>
        <source>Last update: none yet.</source>
        <translation>Dernière mise à jour : aucune.</translation>
    </message>
    <message>
        <source>Last update: %1</source>
        <translation>Dernière mise à jour : %1</translation>
    </message>
    <message>
        <source>Keep downloads (days):</source>
        <translation>Conserver (jours) :</translation>
    </message>
    <message>
        <source>Keep downloads (days)</source>
        <translation>Conserver les téléchargements (jours)</translation>
    </message>
    <message>
        <source>Keep at most (GB):</source>
        <translation>Au plus (Go) :</translation>
    </message>
    <message>
        <source>Keep at most (GB)</source>
        <translation>Téléchargements conservés au plus (Go)</translation>
    </message>
    <message>
        <source>Thumbnail as the cover of sound files</source>
        <translation>Miniature en pochette des fichiers audio</translation>
    </message>
    <message>
        <source>Cut the cover to a square</source>
        <translation>Recadrer la pochette en carré</translation>
    </message>
    <message>
        <source>Write tags (title, artist, date) into results</source>
        <translation>Écrire les étiquettes (titre, artiste, date)</translation>
    </message>
</context>
<context>
    <name>TFTip</name>
    <message>
        <source>Tip of the Day</source>
        <translation>Astuce du jour</translation>
    </message>
    <message>
        <source>Show at startup</source>
        <translation>Afficher au démarrage</translation>
    </message>
    <message>
        <source>&amp;Previous</source>
        <translation>&amp;Retour</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Suivant</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>Astuce</translation>
    </message>
</context>
<context>
    <name>Tips</name>
    <message>
        <source>Quick start</source>
        <translation>Démarrage rapide</translation>
    </message>
    <message>
        <source>Did you know...</source>
        <translation>Le saviez-vous...</translation>
    </message>
    <message>
        <source>To fetch a video, copy the address of its watch page from your web browser, paste it into the &quot;URL Video&quot; box and press Enter (or click Add URL on the tool bar).

Vidferry downloads it, converts it to the format chosen under &quot;Video Format&quot; and puts the result in the Destination Folder. Double-click a row marked OK to play it.</source>
        <translation>Pour récupérer une vidéo, copiez l&apos;adresse de sa page depuis votre navigateur, collez-la dans le champ « URL de la vidéo » et appuyez sur Entrée (ou cliquez sur Ajouter dans la barre d&apos;outils).

Vidferry la télécharge, la convertit au format choisi sous « Format vidéo » et place le résultat dans le dossier de destination. Double-cliquez sur une ligne marquée OK pour la lire.</translation>
    </message>
    <message>
        <source>Pick the format before you add a video: each entry keeps the format it was added with.

The iPOD, PSP and Mobile MP4 formats suit those players and phones; MP3, M4A and WAV keep only the sound. To convert files that are already on your computer, click Convert (Ctrl+Ins) and choose one or more files.</source>
        <translation>Choisissez le format avant d&apos;ajouter une vidéo : chaque entrée garde le format avec lequel elle a été ajoutée.

Les formats iPOD, PSP et Mobile MP4 conviennent à ces lecteurs et téléphones ; MP3, M4A et WAV ne gardent que le son. Pour convertir des fichiers déjà présents sur votre ordinateur, cliquez sur Convertir (Ctrl+Inser) et choisissez un ou plusieurs fichiers.</translation>
    </message>
    <message>
        <source>Stop Download (Ctrl+T) cancels a download; Resume Download (Ctrl+R) starts it again from the beginning.

&quot;Cancelled (not found)&quot; means the page or the video could not be fetched: check the address and your connection, then resume. Press F1 in any window to open the help.</source>
        <translation>« Arrêter le téléchargement » (Ctrl+T) annule un téléchargement ; « Reprendre le téléchargement » (Ctrl+R) le relance depuis le début.

« Annulé (introuvable) » signifie que la page ou la vidéo n&apos;a pas pu être récupérée : vérifiez l&apos;adresse et votre connexion, puis reprenez. Appuyez sur F1 dans n&apos;importe quelle fenêtre pour ouvrir l&apos;aide.</translation>
    </message>
</context>
</TS>
