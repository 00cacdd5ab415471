<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en">
<context>
    <name>About</name>
    <message>
        <source>Last update: </source>
        <translation>Última actualización: </translation>
    </message>
    <message>
        <source>About Vidferry</source>
        <translation>Acerca de Vidferry</translation>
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

Descarga vídeos de páginas
web y los convierte, junto
con sus propios archivos,
para reproductores y móviles.

Usa FFmpeg (LGPL/GPL),
Qt 6 (LGPL 3) y libcurl
(licencia curl, tipo MIT).</translation>
    </message>
    <message>
        <source>Finds videos with
yt-dlp</source>
        <translation>Encuentra vídeos con
yt-dlp</translation>
    </message>
    <message>
        <source>yt-dlp was not found:
see Help.</source>
        <translation>No se encontró yt-dlp:
consulte la Ayuda.</translation>
    </message>
    <message>
        <source>installed a new copy</source>
        <translation>nueva copia instalada</translation>
    </message>
    <message>
        <source>already current</source>
        <translation>ya actualizado</translation>
    </message>
    <message>
        <source>refused: Settings say why</source>
        <translation>rechazada: motivo en Configuración</translation>
    </message>
</context>
<context>
    <name>Cli</name>
    <message>
        <source>Downloads and converts each address or file, as the Vidferry window does, without a display.</source>
        <translation>Descarga y convierte cada dirección o archivo como lo hace la ventana de Vidferry, sin pantalla.</translation>
    </message>
    <message>
        <source>The output preset, by its number or short name (see --list-presets). Default: the one chosen in the window.</source>
        <translation>El perfil de salida, por su número o nombre corto (vea --list-presets). Predeterminado: el elegido en la ventana.</translation>
    </message>
    <message>
        <source>ID|NAME</source>
        <translation>NÚM|NOMBRE</translation>
    </message>
    <message>
        <source>Where results go, made when missing. Default: the window&apos;s destination folder.</source>
        <translation>Dónde se guardan los resultados; se crea si falta. Predeterminado: la carpeta de destino de la ventana.</translation>
    </message>
    <message>
        <source>DIR</source>
        <translation>CARPETA</translation>
    </message>
    <message>
        <source>Print the number, short name and caption of every preset.</source>
        <translation>Muestra el número, el nombre corto y el título de cada perfil.</translation>
    </message>
    <message>
        <source>Print one JSON object per line on standard output as each item ends.</source>
        <translation>Muestra un objeto JSON por línea en la salida estándar al terminar cada elemento.</translation>
    </message>
    <message>
        <source>Fetch the latest yt-dlp release, check its signature and hash, and install it as Vidferry&apos;s own copy (the copy it replaces is kept).</source>
        <translation>Obtiene la última versión de yt-dlp, comprueba su firma y su hash y la instala como copia propia de Vidferry (se conserva la copia sustituida).</translation>
    </message>
    <message>
        <source>Put back the copy of yt-dlp that the last update replaced.</source>
        <translation>Restaura la copia de yt-dlp que sustituyó la última actualización.</translation>
    </message>
    <message>
        <source>Web addresses and local files to convert.</source>
        <translation>Direcciones web y archivos locales que convertir.</translation>
    </message>
    <message>
        <source>ADDRESS|FILE...</source>
        <translation>DIRECCIÓN|ARCHIVO...</translation>
    </message>
    <message>
        <source>--update-extractor and --rollback-extractor exclude each other</source>
        <translation>--update-extractor y --rollback-extractor se excluyen mutuamente</translation>
    </message>
    <message>
        <source>unknown preset &apos;%1&apos; (--list-presets names them)</source>
        <translation>perfil desconocido «%1» (--list-presets los enumera)</translation>
    </message>
    <message>
        <source>the output folder is empty</source>
        <translation>la carpeta de salida está vacía</translation>
    </message>
    <message>
        <source>no address or file given</source>
        <translation>no se indicó ninguna dirección ni archivo</translation>
    </message>
    <message>
        <source>the settings file %1 is damaged; using what could be read</source>
        <translation>el archivo de configuración %1 está dañado; se usa lo que se pudo leer</translation>
    </message>
    <message>
        <source>the output folder&apos;s path is too long: %1</source>
        <translation>la ruta de la carpeta de salida es demasiado larga: %1</translation>
    </message>
    <message>
        <source>cannot write results to %1: %2</source>
        <translation>no se pueden escribir los resultados en %1: %2</translation>
    </message>
    <message>
        <source>cannot make a temporary folder in %1</source>
        <translation>no se puede crear una carpeta temporal en %1</translation>
    </message>
    <message>
        <source>not a web address or a file</source>
        <translation>no es una dirección web ni un archivo</translation>
    </message>
    <message>
        <source>the list has no room</source>
        <translation>la lista está llena</translation>
    </message>
    <message>
        <source>%1 holds more than %2 videos; the first %2 are added</source>
        <translation>%1 contiene más de %2 vídeos; se añaden los %2 primeros</translation>
    </message>
    <message>
        <source>%1; looked for %2</source>
        <translation>%1; se buscó %2</translation>
    </message>
    <message>
        <source>Try &apos;vidferry-cli --help&apos; for more.</source>
        <translation>Pruebe «vidferry-cli --help» para más información.</translation>
    </message>
    <message>
        <source>items</source>
        <translation>elementos</translation>
    </message>
    <message>
        <source>Write no tags (title, artist, date, description, source address) into the results.</source>
        <translation>No escribir etiquetas (título, artista, fecha, descripción, dirección de origen) en los resultados.</translation>
    </message>
    <message>
        <source>Convert only from this time on: seconds, mm:ss or hh:mm:ss.</source>
        <translation>Convertir solo desde este momento: segundos, mm:ss o hh:mm:ss.</translation>
    </message>
    <message>
        <source>TIME</source>
        <translation>TIEMPO</translation>
    </message>
    <message>
        <source>Convert only up to this time: seconds, mm:ss or hh:mm:ss.</source>
        <translation>Convertir solo hasta este momento: segundos, mm:ss o hh:mm:ss.</translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos; is no time (seconds, mm:ss or hh:mm:ss)</source>
        <translation>%1 &apos;%2&apos; no es un tiempo (segundos, mm:ss o hh:mm:ss)</translation>
    </message>
    <message>
        <source>--to %1 is not after --from %2</source>
        <translation>--to %1 no es posterior a --from %2</translation>
    </message>
</context>
<context>
    <name>DesktopNotifier</name>
    <message>
        <source>Entry finished</source>
        <translation>Entrada terminada</translation>
    </message>
    <message>
        <source>Entry failed</source>
        <translation>Entrada fallida</translation>
    </message>
    <message numerus="yes">
        <source>%n entries finished</source>
        <translation>
            <numerusform>%n entrada terminada</numerusform>
            <numerusform>%n entradas terminadas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entries failed</source>
        <translation>
            <numerusform>%n entrada fallida</numerusform>
            <numerusform>%n entradas fallidas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entries ended: %1 finished, %2 failed</source>
        <translation>
            <numerusform>%n entrada acabada: %1 terminada(s), %2 fallida(s)</numerusform>
            <numerusform>%n entradas acabadas: %1 terminada(s), %2 fallida(s)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>y %n más</numerusform>
            <numerusform>y %n más</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>EntryList</name>
    <message>
        <source>Source</source>
        <translation>Origen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Starting</source>
        <translation>Iniciando</translation>
    </message>
    <message>
        <source>Get Video Info  </source>
        <translation>Obteniendo información  </translation>
    </message>
    <message>
        <source>Downloading  </source>
        <translation>Descargando  </translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>No encontrado</translation>
    </message>
    <message>
        <source>Converting</source>
        <translation>Convirtiendo</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Cancelado</translation>
    </message>
    <message>
        <source>Cancelled (not found)</source>
        <translation>Cancelado (no encontrado)</translation>
    </message>
    <message>
        <source>Conversion Error</source>
        <translation>Error de conversión</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>En espera</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>quedan %1</translation>
    </message>
</context>
<context>
    <name>ExtractorUpdate</name>
    <message>
        <source>Reading the release and its signature...</source>
        <translation>Leyendo la versión y su firma...</translation>
    </message>
    <message>
        <source>Downloading the new extractor...</source>
        <translation>Descargando el nuevo extractor...</translation>
    </message>
    <message>
        <source>Trying the new extractor...</source>
        <translation>Probando el nuevo extractor...</translation>
    </message>
    <message>
        <source>Installing the new extractor...</source>
        <translation>Instalando el nuevo extractor...</translation>
    </message>
    <message>
        <source>Update the Extractor</source>
        <translation>Actualizar el extractor</translation>
    </message>
    <message>
        <source>Extractor update progress</source>
        <translation>Progreso de la actualización del extractor</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>help/index.html</source>
        <translation>help/es/index.html</translation>
    </message>
</context>
<context>
    <name>LocalFiles</name>
    <message>
        <source>All video and audio files (%1)</source>
        <translation>Todos los archivos de vídeo y audio (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Select Video File(s)</source>
        <translation>Seleccionar archivo(s) de vídeo</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>
Note: </source>
        <translation>
Nota: </translation>
    </message>
    <message>
        <source>
Reason: </source>
        <translation>
Motivo: </translation>
    </message>
    <message>
        <source>
The extractor said: </source>
        <translation>
El extractor indicó: </translation>
    </message>
    <message>
        <source>%s

Status: %s%s%s%s%s</source>
        <translation>%s

Estado: %s%s%s%s%s</translation>
    </message>
    <message>
        <source>destination</source>
        <translation>de destino</translation>
    </message>
    <message>
        <source>temp</source>
        <translation>temporal</translation>
    </message>
    <message>
        <source>Cannot delete a processing entry</source>
        <translation>No se puede eliminar una entrada en proceso</translation>
    </message>
    <message>
        <source>Delete Entry ?</source>
        <translation>¿Eliminar la entrada?</translation>
    </message>
    <message>
        <source>A newer version of Vidferry is available.
Open the home page to download it?</source>
        <translation>Hay una versión más reciente de Vidferry.
¿Abrir la página web para descargarla?</translation>
    </message>
    <message>
        <source>Invalid url entered!</source>
        <translation>¡La URL introducida no es válida!</translation>
    </message>
    <message>
        <source>Could not open the web page %s</source>
        <translation>No se pudo abrir la página web %s</translation>
    </message>
    <message>
        <source>Could not open the video %s</source>
        <translation>No se pudo abrir el vídeo %s</translation>
    </message>
    <message>
        <source>Could not find the video %s</source>
        <translation>No se encontró el vídeo %s</translation>
    </message>
    <message>
        <source>Could not open the folder %s</source>
        <translation>No se pudo abrir la carpeta %s</translation>
    </message>
    <message>
        <source>Could not open the help %s</source>
        <translation>No se pudo abrir la ayuda %s</translation>
    </message>
    <message>
        <source>This address holds %d videos. Add them all?</source>
        <translation>Esta dirección contiene %d vídeos. ¿Añadirlos todos?</translation>
    </message>
    <message>
        <source>This address holds more than %d videos. Add the first %d of them?</source>
        <translation>Esta dirección contiene más de %d vídeos. ¿Añadir los %d primeros?</translation>
    </message>
    <message>
        <source>Could not use %s as the %s folder: %s.
Choose another folder.</source>
        <translation>No se puede usar %s como carpeta %s: %s.
Elija otra carpeta.</translation>
    </message>
    <message>
        <source>Could not use %s as the %s folder: %s.
%s is used instead until you choose another in Settings.</source>
        <translation>No se puede usar %s como carpeta %s: %s.
Se usará %s en su lugar hasta que elija otra en Configuración.</translation>
    </message>
    <message>
        <source>The list of entries could not be read whole; the entries shown are those that could.
The damaged file was kept as %s</source>
        <translation>La lista de entradas no se pudo leer entera; se muestran las que se pudieron leer.
El archivo dañado se guardó como %s</translation>
    </message>
    <message>
        <source>The settings could not be read whole; those that could not were set to their defaults.
The damaged file was kept as %s</source>
        <translation>La configuración no se pudo leer entera; los valores ilegibles se restablecieron a los predeterminados.
El archivo dañado se guardó como %s</translation>
    </message>
    <message>
        <source>it does not exist</source>
        <translation>no existe</translation>
    </message>
    <message>
        <source>it is not a folder</source>
        <translation>no es una carpeta</translation>
    </message>
    <message>
        <source>it cannot be written</source>
        <translation>no se puede escribir en ella</translation>
    </message>
    <message>
        <source>tags</source>
        <translation>etiquetas</translation>
    </message>
    <message>
        <source>cover</source>
        <translation>portada</translation>
    </message>
    <message>
        <source>chapters</source>
        <translation>capítulos</translation>
    </message>
    <message>
        <source>
Written into the result: %1</source>
        <translation>
Escrito en el resultado: %1</translation>
    </message>
    <message>
        <source>the end</source>
        <translation>el final</translation>
    </message>
    <message>
        <source>
Part: %1 to %2</source>
        <translation>
Parte: %1 a %2</translation>
    </message>
</context>
<context>
    <name>PartFields</name>
    <message>
        <source>Only &amp;from</source>
        <translation>Solo &amp;desde</translation>
    </message>
    <message>
        <source>Part from</source>
        <translation>Parte desde</translation>
    </message>
    <message>
        <source>&amp;to</source>
        <translation>&amp;hasta</translation>
    </message>
    <message>
        <source>Part to</source>
        <translation>Parte hasta</translation>
    </message>
    <message>
        <source>mm:ss or hh:mm:ss</source>
        <translation>mm:ss o hh:mm:ss</translation>
    </message>
    <message>
        <source>end</source>
        <translation>final</translation>
    </message>
</context>
<context>
    <name>Reasons</name>
    <message>
        <source>the page holds no video</source>
        <translation>la página no contiene ningún vídeo</translation>
    </message>
    <message>
        <source>no temporary file can be made in the temporary folder</source>
        <translation>no se puede crear un archivo temporal en la carpeta temporal</translation>
    </message>
    <message>
        <source>FFmpeg is not installed (sudo apt install ffmpeg)</source>
        <translation>FFmpeg no está instalado (sudo apt install ffmpeg)</translation>
    </message>
    <message>
        <source>yt-dlp is not installed (sudo apt install yt-dlp)</source>
        <translation>yt-dlp no está instalado (sudo apt install yt-dlp)</translation>
    </message>
    <message>
        <source>the destination folder leaves no room for another file of that name</source>
        <translation>la carpeta de destino no admite otro archivo con ese nombre</translation>
    </message>
    <message>
        <source>the working file could not be made in the destination folder</source>
        <translation>no se pudo crear el archivo de trabajo en la carpeta de destino</translation>
    </message>
    <message>
        <source>the finished output could not be given its name</source>
        <translation>no se pudo dar su nombre al archivo terminado</translation>
    </message>
    <message>
        <source>the page has sound only; the result has no picture</source>
        <translation>la página solo tiene sonido; el resultado no tiene imagen</translation>
    </message>
    <message>
        <source>the stream changed since its transfer stopped; it was fetched again from its start</source>
        <translation>el vídeo cambió desde que se detuvo la descarga; se descargó de nuevo desde el principio</translation>
    </message>
    <message>
        <source>the download could not continue where it stopped and started over</source>
        <translation>la descarga no pudo continuar donde se detuvo y empezó de nuevo</translation>
    </message>
    <message>
        <source>the thumbnail is not a picture; the result has no cover</source>
        <translation>la miniatura no es una imagen; el resultado no tiene portada</translation>
    </message>
    <message>
        <source>the thumbnail could not be fetched; the result has no cover</source>
        <translation>no se pudo obtener la miniatura; el resultado no tiene portada</translation>
    </message>
    <message>
        <source>the thumbnail is larger than 8 MB; the result has no cover</source>
        <translation>la miniatura ocupa más de 8 MB; el resultado no tiene portada</translation>
    </message>
    <message>
        <source>the chapters were out of order and were put in order</source>
        <translation>los capítulos estaban desordenados y se ordenaron</translation>
    </message>
    <message>
        <source>chapters past the end or without length were left out</source>
        <translation>se omitieron los capítulos posteriores al final o sin duración</translation>
    </message>
    <message>
        <source>the chapters could not be written to the temporary folder; the result has none</source>
        <translation>no se pudieron escribir los capítulos en la carpeta temporal; el resultado no tiene</translation>
    </message>
    <message>
        <source>the part asked for lies past the end of the video</source>
        <translation>la parte pedida está más allá del final del vídeo</translation>
    </message>
    <message>
        <source>the part was copied without encoding, so it starts at the keyframe at or before its start time</source>
        <translation>la parte se copió sin codificar, así que empieza en el fotograma clave de su inicio o anterior</translation>
    </message>
</context>
<context>
    <name>TFAbout</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
</context>
<context>
    <name>TFConvertAgain</name>
    <message>
        <source>Convert Again As</source>
        <translation>Convertir de nuevo como</translation>
    </message>
    <message>
        <source>Video Format:</source>
        <translation>Formato de vídeo:</translation>
    </message>
    <message>
        <source>Video Format</source>
        <translation>Formato de vídeo</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancelar</translation>
    </message>
</context>
<context>
    <name>TFEEntry</name>
    <message>
        <source>Add Video Entry</source>
        <translation>Añadir entrada de vídeo</translation>
    </message>
    <message>
        <source>Enter URL Video  </source>
        <translation>Introduzca la URL del vídeo  </translation>
    </message>
    <message>
        <source>Find Videos</source>
        <translation>Buscar vídeos</translation>
    </message>
    <message>
        <source>Example:  </source>
        <translation>Ejemplo:  </translation>
    </message>
    <message>
        <source>URL Video</source>
        <translation>URL del vídeo</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancelar</translation>
    </message>
</context>
<context>
    <name>TFMain</name>
    <message>
        <source>Toolbar</source>
        <translation>Barra de herramientas</translation>
    </message>
    <message>
        <source>Add URL</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Add Video URL</source>
        <translation>Añadir URL de vídeo</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Convertir</translation>
    </message>
    <message>
        <source>Convert Local Videos</source>
        <translation>Convertir vídeos locales</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Play Video</source>
        <translation>Reproducir vídeo</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Activity</source>
        <translation>Actividad</translation>
    </message>
    <message>
        <source>Moves while entries are downloaded or converted</source>
        <translation>Se mueve mientras se descargan o convierten entradas</translation>
    </message>
    <message>
        <source>URL Video:</source>
        <translation>URL del vídeo:</translation>
    </message>
    <message>
        <source>Example:  </source>
        <translation>Ejemplo:  </translation>
    </message>
    <message>
        <source>Puts this example address into the URL Video box</source>
        <translation>Pone esta dirección de ejemplo en el cuadro «URL del vídeo»</translation>
    </message>
    <message>
        <source>Find Videos</source>
        <translation>Buscar vídeos</translation>
    </message>
    <message>
        <source>Opens the video site&apos;s search in your web browser</source>
        <translation>Abre la búsqueda del sitio de vídeos en su navegador web</translation>
    </message>
    <message>
        <source>URL Video</source>
        <translation>URL del vídeo</translation>
    </message>
    <message>
        <source>The address of a video&apos;s watch page; Enter adds it to the list</source>
        <translation>La dirección de la página de un vídeo; Intro lo añade a la lista</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Adds the video at this address to the list</source>
        <translation>Añade a la lista el vídeo de esta dirección</translation>
    </message>
    <message>
        <source>Entries</source>
        <translation>Entradas</translation>
    </message>
    <message>
        <source>The videos and files added, one row each, with their status and progress</source>
        <translation>Los vídeos y archivos añadidos, uno por fila, con su estado y progreso</translation>
    </message>
    <message>
        <source>Destination Folder:</source>
        <translation>Carpeta de destino:</translation>
    </message>
    <message>
        <source>Video Format:</source>
        <translation>Formato de vídeo:</translation>
    </message>
    <message>
        <source>Destination Folder</source>
        <translation>Carpeta de destino</translation>
    </message>
    <message>
        <source>Where converted videos are put; choose it with the button beside</source>
        <translation>Donde se guardan los vídeos convertidos; elíjala con el botón de al lado</translation>
    </message>
    <message>
        <source>Choose Destination Folder</source>
        <translation>Elegir carpeta de destino</translation>
    </message>
    <message>
        <source>Video Format</source>
        <translation>Formato de vídeo</translation>
    </message>
    <message>
        <source>The format new entries are converted to</source>
        <translation>El formato al que se convierten las entradas nuevas</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>&amp;Add URL Video</source>
        <translation>Añadir &amp;URL de vídeo</translation>
    </message>
    <message>
        <source>&amp;Convert Local Videos</source>
        <translation>&amp;Convertir vídeos locales</translation>
    </message>
    <message>
        <source>&amp;Delete Entry</source>
        <translation>&amp;Eliminar entrada</translation>
    </message>
    <message>
        <source>&amp;Stop Download</source>
        <translation>&amp;Detener descarga</translation>
    </message>
    <message>
        <source>&amp;Resume Download</source>
        <translation>&amp;Reanudar descarga</translation>
    </message>
    <message>
        <source>&amp;Open Destination Folder</source>
        <translation>A&amp;brir carpeta de destino</translation>
    </message>
    <message>
        <source>&amp;Play Video</source>
        <translation>Re&amp;producir vídeo</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Opciones</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Configuración</translation>
    </message>
    <message>
        <source>Show &amp;Toolbar</source>
        <translation>Mostrar barra de &amp;herramientas</translation>
    </message>
    <message>
        <source>Show &amp;URL Entry</source>
        <translation>Mostrar entrada de &amp;URL</translation>
    </message>
    <message>
        <source>Show &amp;Main Settings</source>
        <translation>Mostrar ajustes &amp;principales</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;yuda</translation>
    </message>
    <message>
        <source>&amp;Index</source>
        <translation>Í&amp;ndice</translation>
    </message>
    <message>
        <source>&amp;Tip of the Day</source>
        <translation>&amp;Consejo del día</translation>
    </message>
    <message>
        <source>&amp;Program Home Page</source>
        <translation>Página &amp;web del programa</translation>
    </message>
    <message>
        <source>&amp;Update the Extractor...</source>
        <translation>Act&amp;ualizar el extractor...</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Acerca &amp;de Vidferry</translation>
    </message>
    <message>
        <source>De&amp;tails</source>
        <translation>De&amp;talles</translation>
    </message>
    <message numerus="yes">
        <source>%n remaining threads. Quit ?</source>
        <translation>
            <numerusform>Queda %n tarea en curso. ¿Salir?</numerusform>
            <numerusform>Quedan %n tareas en curso. ¿Salir?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Cannot delete %n processing entries</source>
        <translation>
            <numerusform>No se puede eliminar %n entrada en proceso</numerusform>
            <numerusform>No se pueden eliminar %n entradas en proceso</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Delete %n entries ?</source>
        <translation>
            <numerusform>¿Eliminar %n entrada?</numerusform>
            <numerusform>¿Eliminar %n entradas?</numerusform>
        </translation>
    </message>
    <message>
        <source>Select Output Folder</source>
        <translation>Elegir carpeta de salida</translation>
    </message>
    <message>
        <source>Convert A&amp;gain As...</source>
        <translation>Convertir de &amp;nuevo como...</translation>
    </message>
</context>
<context>
    <name>TFOptions</name>
    <message>
        <source>Settings</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Temp Folder</source>
        <translation>Carpeta temporal</translation>
    </message>
    <message>
        <source>Choose Temp Folder</source>
        <translation>Elegir carpeta temporal</translation>
    </message>
    <message>
        <source>Destination Folder</source>
        <translation>Carpeta de destino</translation>
    </message>
    <message>
        <source>Choose Destination Folder</source>
        <translation>Elegir carpeta de destino</translation>
    </message>
    <message>
        <source>Video Format:</source>
        <translation>Formato de vídeo:</translation>
    </message>
    <message>
        <source>Video Format</source>
        <translation>Formato de vídeo</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Buscar actualizaciones</translation>
    </message>
    <message>
        <source>Conversions at once:</source>
        <translation>Máx. conversiones:</translation>
    </message>
    <message>
        <source>Conversions at once</source>
        <translation>Conversiones simultáneas</translation>
    </message>
    <message>
        <source>Transfers at once:</source>
        <translation>Máx. descargas:</translation>
    </message>
    <message>
        <source>Transfers at once</source>
        <translation>Descargas simultáneas</translation>
    </message>
    <message>
        <source>Cookies from (for sites that ask to sign in):</source>
        <translation>Cookies de (para sitios que piden iniciar sesión):</translation>
    </message>
    <message>
        <source>Cookies from</source>
        <translation>Cookies de</translation>
    </message>
    <message>
        <source>Update the extractor every week</source>
        <translation>Actualizar el extractor cada semana</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>Select Destination Folder</source>
        <translation>Seleccionar carpeta de destino</translation>
    </message>
    <message>
        <source>Select Temp Folder</source>
        <translation>Seleccionar carpeta temporal</translation>
    </message>
    <message>
        <source>Last update: none yet.</source>
        <translation>Última actualización: ninguna.</translation>
    </message>
    <message>
        <source>Last update: %1</source>
        <translation>Última actualización: %1</translation>
    </message>
    <message>
        <source>Keep downloads (days):</source>
        <translation>Conservar (días):</translation>
    </message>
    <message>
        <source>Keep downloads (days)</source>
        <translation>Conservar descargas (días)</translation>
    </message>
    <message>
        <source>Keep at most (GB):</source>
        <translation>Máximo (GB):</translation>
    </message>
    <message>
        <source>Keep at most (GB)</source>
        <translation>Descargas conservadas como máximo (GB)</translation>
    </message>
    <message>
        <source>Thumbnail as the cover of sound files</source>
        <translation>Miniatura como portada de los audios</translation>
    </message>
    <message>
        <source>Cut the cover to a square</source>
        <translation>Recortar la portada a un cuadrado</translation>
    </message>
    <message>
        <source>Write tags (title, artist, date) into results</source>
        <translation>Escribir etiquetas (título, artista, fecha)</translation>
    </message>
</context>
<context>
    <name>TFTip</name>
    <message>
        <source>Tip of the Day</source>
        <translation>Consejo del día</translation>
    </message>
    <message>
        <source>Show at startup</source>
        <translation>Mostrar al iniciar</translation>
    </message>
    <message>
        <source>&amp;Previous</source>
        <translation>&amp;Anterior</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Siguiente</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Cerrar</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>Consejo</translation>
    </message>
</context>
<context>
    <name>Tips</name>
    <message>
        <source>Quick start</source>
        <translation>Inicio rápido</translation>
    </message>
    <message>
        <source>Did you know...</source>
        <translation>¿Sabía que...?</translation>
    </message>
    <message>
        <source>To fetch a video, copy the address of its watch page from your web browser, paste it into the &quot;URL Video&quot; box and press Enter (or click Add URL on the tool bar).

Vidferry downloads it, converts it to the format chosen under &quot;Video Format&quot; and puts the result in the Destination Folder. Double-click a row marked OK to play it.</source>
        <translation>Para obtener un vídeo, copie la dirección de su página desde el navegador web, péguela en el cuadro «URL del vídeo» y pulse Intro (o haga clic en Añadir en la barra de herramientas).

Vidferry lo descarga, lo convierte al formato elegido en «Formato de vídeo» y guarda el resultado en la carpeta de destino. Haga doble clic en una fila marcada como OK para reproducirlo.</translation>
    </message>
    <message>
        <source>Pick the format before you add a video: each entry keeps the format it was added with.

The iPOD, PSP and Mobile MP4 formats suit those players and phones; MP3, M4A and WAV keep only the sound. To convert files that are already on your computer, click Convert (Ctrl+Ins) and choose one or more files.</source>
        <translation>Elija el formato antes de añadir un vídeo: cada entrada conserva el formato con el que se añadió.

Los formatos iPOD, PSP y Mobile MP4 son adecuados para esos reproductores y teléfonos; MP3, M4A y WAV solo conservan el sonido. Para convertir archivos que ya están en su equipo, haga clic en Convertir (Ctrl+Insert) y elija uno o varios archivos.</translation>
    </message>
    <message>
        <source>Stop Download (Ctrl+T) cancels a download; Resume Download (Ctrl+R) starts it again from the beginning.

&quot;Cancelled (not found)&quot; means the page or the video could not be fetched: check the address and your connection, then resume. Press F1 in any window to open the help.</source>
        <translation>«Detener descarga» (Ctrl+T) cancela una descarga; «Reanudar descarga» (Ctrl+R) la vuelve a empezar desde el principio.

«Cancelado (no encontrado)» significa que no se pudo obtener la página o el vídeo: compruebe la dirección y su conexión y, después, reanude. Pulse F1 en cualquier ventana para abrir la ayuda.</translation>
    </message>
</context>
</TS>
