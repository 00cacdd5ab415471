<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>About</name>
    <message>
        <source>Last update: </source>
        <translation>Última atualização: </translation>
    </message>
    <message>
        <source>About Vidferry</source>
        <translation>Sobre o Vidferry</translation>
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

Baixa vídeos de páginas
web e os converte, junto
com seus próprios arquivos,
para players e celulares.

Usa FFmpeg (LGPL/GPL),
Qt 6 (LGPL 3) e libcurl
(licença curl, estilo MIT).</translation>
    </message>
    <message>
        <source>Finds videos with
yt-dlp</source>
        <translation>Encontra vídeos com
yt-dlp</translation>
    </message>
    <message>
        <source>yt-dlp was not found:
see Help.</source>
        <translation>O yt-dlp não foi encontrado:
veja a Ajuda.</translation>
    </message>
    <message>
        <source>installed a new copy</source>
        <translation>nova cópia instalada</translation>
    </message>
    <message>
        <source>already current</source>
        <translation>já atualizado</translation>
    </message>
    <message>
        <source>refused: Settings say why</source>
        <translation>recusada: veja o motivo em Configurações</translation>
    </message>
</context>
<context>
    <name>Cli</name>
    <message>
        <source>Downloads and converts each address or file, as the Vidferry window does, without a display.</source>
        <translation>Baixa e converte cada endereço ou arquivo como a janela do Vidferry faz, sem tela.</translation>
    </message>
    <message>
        <source>The output preset, by its number or short name (see --list-presets). Default: the one chosen in the window.</source>
        <translation>A predefinição de saída, pelo número ou nome curto (veja --list-presets). Padrão: a escolhida na janela.</translation>
    </message>
    <message>
        <source>ID|NAME</source>
        <translation>NÚM|NOME</translation>
    </message>
    <message>
        <source>Where results go, made when missing. Default: the window&apos;s destination folder.</source>
        <translation>Onde os resultados são salvos; criada se não existir. Padrão: a pasta de destino da janela.</translation>
    </message>
    <message>
        <source>DIR</source>
        <translation>PASTA</translation>
    </message>
    <message>
        <source>Print the number, short name and caption of every preset.</source>
        <translation>Mostra o número, o nome curto e a legenda de cada predefinição.</translation>
    </message>
    <message>
        <source>Print one JSON object per line on standard output as each item ends.</source>
        <translation>Mostra um objeto JSON por linha na saída padrão ao terminar cada item.</translation>
    </message>
    <message>
        <source>Fetch the latest yt-dlp release, check its signature and hash, and install it as Vidferry&apos;s own copy (the copy it replaces is kept).</source>
        <translation>Obtém a versão mais recente do yt-dlp, verifica a assinatura e o hash e a instala como cópia própria do Vidferry (a cópia substituída é mantida).</translation>
    </message>
    <message>
        <source>Put back the copy of yt-dlp that the last update replaced.</source>
        <translation>Restaura a cópia do yt-dlp que a última atualização substituiu.</translation>
    </message>
    <message>
        <source>Web addresses and local files to convert.</source>
        <translation>Endereços web e arquivos locais a converter.</translation>
    </message>
    <message>
        <source>ADDRESS|FILE...</source>
        <translation>ENDEREÇO|ARQUIVO...</translation>
    </message>
    <message>
        <source>--update-extractor and --rollback-extractor exclude each other</source>
        <translation>--update-extractor e --rollback-extractor se excluem mutuamente</translation>
    </message>
    <message>
        <source>unknown preset &apos;%1&apos; (--list-presets names them)</source>
        <translation>predefinição desconhecida “%1” (--list-presets as lista)</translation>
    </message>
    <message>
        <source>the output folder is empty</source>
        <translation>a pasta de saída está vazia</translation>
    </message>
    <message>
        <source>no address or file given</source>
        <translation>nenhum endereço ou arquivo informado</translation>
    </message>
    <message>
        <source>the settings file %1 is damaged; using what could be read</source>
        <translation>o arquivo de configurações %1 está danificado; usando o que pôde ser lido</translation>
    </message>
    <message>
        <source>the output folder&apos;s path is too long: %1</source>
        <translation>o caminho da pasta de saída é longo demais: %1</translation>
    </message>
    <message>
        <source>cannot write results to %1: %2</source>
        <translation>não é possível gravar os resultados em %1: %2</translation>
    </message>
    <message>
        <source>cannot make a temporary folder in %1</source>
        <translation>não é possível criar uma pasta temporária em %1</translation>
    </message>
    <message>
        <source>not a web address or a file</source>
        <translation>não é um endereço web nem um arquivo</translation>
    </message>
    <message>
        <source>the list has no room</source>
        <translation>a lista está cheia</translation>
    </message>
    <message>
        <source>%1 holds more than %2 videos; the first %2 are added</source>
        <translation>%1 contém mais de %2 vídeos; os %2 primeiros são adicionados</translation>
    </message>
    <message>
        <source>%1; looked for %2</source>
        <translation>%1; procurado: %2</translation>
    </message>
    <message>
        <source>Try &apos;vidferry-cli --help&apos; for more.</source>
        <translation>Experimente “vidferry-cli --help” para saber mais.</translation>
    </message>
    <message>
        <source>items</source>
        <translation>itens</translation>
    </message>
    <message>
        <source>Write no tags (title, artist, date, description, source address) into the results.</source>
        <translation>Não gravar etiquetas (título, artista, data, descrição, endereço de origem) nos resultados.</translation>
    </message>
    <message>
        <source>Convert only from this time on: seconds, mm:ss or hh:mm:ss.</source>
        <translation>Converter só a partir deste momento: segundos, mm:ss ou hh:mm:ss.</translation>
    </message>
    <message>
        <source>TIME</source>
        <translation>TEMPO</translation>
    </message>
    <message>
        <source>Convert only up to this time: seconds, mm:ss or hh:mm:ss.</source>
        <translation>Converter só até este momento: segundos, mm:ss ou hh:mm:ss.</translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos; is no time (seconds, mm:ss or hh:mm:ss)</source>
        <translation>%1 &apos;%2&apos; não é um tempo (segundos, mm:ss ou hh:mm:ss)</translation>
    </message>
    <message>
        <source>--to %1 is not after --from %2</source>
        <translation>--to %1 não é depois de --from %2</translation>
    </message>
</context>
<context>
    <name>DesktopNotifier</name>
    <message>
        <source>Entry finished</source>
        <translation>Entrada concluída</translation>
    </message>
    <message>
        <source>Entry failed</source>
        <translation>Falha na entrada</translation>
    </message>
    <message numerus="yes">
        <source>%n entries finished</source>
        <translation>
            <numerusform>%n entrada concluída</numerusform>
            <numerusform>%n entradas concluídas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entries failed</source>
        <translation>
            <numerusform>Falha em %n entrada</numerusform>
            <numerusform>Falha em %n entradas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entries ended: %1 finished, %2 failed</source>
        <translation>
            <numerusform>%n entrada encerrada: %1 concluída(s), %2 com falha</numerusform>
            <numerusform>%n entradas encerradas: %1 concluída(s), %2 com falha</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>e mais %n</numerusform>
            <numerusform>e mais %n</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>EntryList</name>
    <message>
        <source>Source</source>
        <translation>Origem</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Starting</source>
        <translation>Iniciando</translation>
    </message>
    <message>
        <source>Get Video Info  </source>
        <translation>Obtendo informações  </translation>
    </message>
    <message>
        <source>Downloading  </source>
        <translation>Baixando  </translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Não encontrado</translation>
    </message>
    <message>
        <source>Converting</source>
        <translation>Convertendo</translation>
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
        <translation>Cancelado (não encontrado)</translation>
    </message>
    <message>
        <source>Conversion Error</source>
        <translation>Erro de conversão</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>Aguardando</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>faltam %1</translation>
    </message>
</context>
<context>
    <name>ExtractorUpdate</name>
    <message>
        <source>Reading the release and its signature...</source>
        <translation>Lendo a versão e sua assinatura...</translation>
    </message>
    <message>
        <source>Downloading the new extractor...</source>
        <translation>Baixando o novo extrator...</translation>
    </message>
    <message>
        <source>Trying the new extractor...</source>
        <translation>Testando o novo extrator...</translation>
    </message>
    <message>
        <source>Installing the new extractor...</source>
        <translation>Instalando o novo extrator...</translation>
    </message>
    <message>
        <source>Update the Extractor</source>
        <translation>Atualizar o extrator</translation>
    </message>
    <message>
        <source>Extractor update progress</source>
        <translation>Progresso da atualização do extrator</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>help/index.html</source>
        <translation>help/pt_BR/index.html</translation>
    </message>
</context>
<context>
    <name>LocalFiles</name>
    <message>
        <source>All video and audio files (%1)</source>
        <translation>Todos os arquivos de vídeo e áudio (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Todos os arquivos (*)</translation>
    </message>
    <message>
        <source>Select Video File(s)</source>
        <translation>Selecionar arquivo(s) de vídeo</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>
Note: </source>
        <translation>
Observação: </translation>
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
O extrator informou: </translation>
    </message>
    <message>
        <source>%s

Status: %s%s%s%s%s</source>
        <translation>%s

Status: %s%s%s%s%s</translation>
    </message>
    <message>
        <source>destination</source>
        <translation>de destino</translation>
    </message>
    <message>
        <source>temp</source>
        <translation>temporária</translation>
    </message>
    <message>
        <source>Cannot delete a processing entry</source>
        <translation>Não é possível excluir uma entrada em processamento</translation>
    </message>
    <message>
        <source>Delete Entry ?</source>
        <translation>Excluir a entrada?</translation>
    </message>
    <message>
        <source>A newer version of Vidferry is available.
Open the home page to download it?</source>
        <translation>Uma versão mais recente do Vidferry está disponível.
Abrir a página inicial para baixá-la?</translation>
    </message>
    <message>
        <source>Invalid url entered!</source>
        <translation>A URL digitada é inválida!</translation>
    </message>
    <message>
        <source>Could not open the web page %s</source>
        <translation>Não foi possível abrir a página %s</translation>
    </message>
    <message>
        <source>Could not open the video %s</source>
        <translation>Não foi possível abrir o vídeo %s</translation>
    </message>
    <message>
        <source>Could not find the video %s</source>
        <translation>O vídeo %s não foi encontrado</translation>
    </message>
    <message>
        <source>Could not open the folder %s</source>
        <translation>Não foi possível abrir a pasta %s</translation>
    </message>
    <message>
        <source>Could not open the help %s</source>
        <translation>Não foi possível abrir a ajuda %s</translation>
    </message>
    <message>
        <source>This address holds %d videos. Add them all?</source>
        <translation>Este endereço contém %d vídeos. Adicionar todos?</translation>
    </message>
    <message>
        <source>This address holds more than %d videos. Add the first %d of them?</source>
        <translation>Este endereço contém mais de %d vídeos. Adicionar os %d primeiros?</translation>
    </message>
    <message>
        <source>Could not use %s as the %s folder: %s.
Choose another folder.</source>
        <translation>Não foi possível usar %s como pasta %s: %s.
Escolha outra pasta.</translation>
    </message>
    <message>
        <source>Could not use %s as the %s folder: %s.
%s is used instead until you choose another in Settings.</source>
        <translation>Não foi possível usar %s como pasta %s: %s.
%s será usada no lugar até que você escolha outra em Configurações.</translation>
    </message>
    <message>
        <source>The list of entries could not be read whole; the entries shown are those that could.
The damaged file was kept as %s</source>
        <translation>A lista de entradas não pôde ser lida por inteiro; são mostradas as que puderam ser lidas.
O arquivo danificado foi guardado como %s</translation>
    </message>
    <message>
        <source>The settings could not be read whole; those that could not were set to their defaults.
The damaged file was kept as %s</source>
        <translation>As configurações não puderam ser lidas por inteiro; as ilegíveis voltaram ao padrão.
O arquivo danificado foi guardado como %s</translation>
    </message>
    <message>
        <source>it does not exist</source>
        <translation>ela não existe</translation>
    </message>
    <message>
        <source>it is not a folder</source>
        <translation>não é uma pasta</translation>
    </message>
    <message>
        <source>it cannot be written</source>
        <translation>não é possível gravar nela</translation>
    </message>
    <message>
        <source>tags</source>
        <translation>etiquetas</translation>
    </message>
    <message>
        <source>cover</source>
        <translation>capa</translation>
    </message>
    <message>
        <source>chapters</source>
        <translation>capítulos</translation>
    </message>
    <message>
        <source>
Written into the result: %1</source>
        <translation>
Gravado no resultado: %1</translation>
    </message>
    <message>
        <source>the end</source>
        <translation>o fim</translation>
    </message>
    <message>
        <source>
Part: %1 to %2</source>
        <translation>
Trecho: %1 até %2</translation>
    </message>
</context>
<context>
    <name>PartFields</name>
    <message>
        <source>Only &amp;from</source>
        <translation>Só &amp;de</translation>
    </message>
    <message>
        <source>Part from</source>
        <translation>Trecho de</translation>
    </message>
    <message>
        <source>&amp;to</source>
        <translation>&amp;até</translation>
    </message>
    <message>
        <source>Part to</source>
        <translation>Trecho até</translation>
    </message>
    <message>
        <source>mm:ss or hh:mm:ss</source>
        <translation>mm:ss ou hh:mm:ss</translation>
    </message>
    <message>
        <source>end</source>
        <translation>fim</translation>
    </message>
</context>
<context>
    <name>Reasons</name>
    <message>
        <source>the page holds no video</source>
        <translation>a página não contém nenhum vídeo</translation>
    </message>
    <message>
        <source>no temporary file can be made in the temporary folder</source>
        <translation>não é possível criar um arquivo temporário na pasta temporária</translation>
    </message>
    <message>
        <source>FFmpeg is not installed (sudo apt install ffmpeg)</source>
        <translation>O FFmpeg não está instalado (sudo apt install ffmpeg)</translation>
    </message>
    <message>
        <source>yt-dlp is not installed (sudo apt install yt-dlp)</source>
        <translation>O yt-dlp não está instalado (sudo apt install yt-dlp)</translation>
    </message>
    <message>
        <source>the destination folder leaves no room for another file of that name</source>
        <translation>a pasta de destino não comporta outro arquivo com esse nome</translation>
    </message>
    <message>
        <source>the working file could not be made in the destination folder</source>
        <translation>não foi possível criar o arquivo de trabalho na pasta de destino</translation>
    </message>
    <message>
        <source>the finished output could not be given its name</source>
        <translation>não foi possível dar o nome ao arquivo concluído</translation>
    </message>
    <message>
        <source>the page has sound only; the result has no picture</source>
        <translation>a página só tem som; o resultado não tem imagem</translation>
    </message>
    <message>
        <source>the stream changed since its transfer stopped; it was fetched again from its start</source>
        <translation>o vídeo mudou desde que o download parou; ele foi baixado de novo desde o início</translation>
    </message>
    <message>
        <source>the download could not continue where it stopped and started over</source>
        <translation>o download não pôde continuar de onde parou e recomeçou do início</translation>
    </message>
    <message>
        <source>the thumbnail is not a picture; the result has no cover</source>
        <translation>a miniatura não é uma imagem; o resultado não tem capa</translation>
    </message>
    <message>
        <source>the thumbnail could not be fetched; the result has no cover</source>
        <translation>não foi possível obter a miniatura; o resultado não tem capa</translation>
    </message>
    <message>
        <source>the thumbnail is larger than 8 MB; the result has no cover</source>
        <translation>a miniatura tem mais de 8 MB; o resultado não tem capa</translation>
    </message>
    <message>
        <source>the chapters were out of order and were put in order</source>
        <translation>os capítulos estavam fora de ordem e foram ordenados</translation>
    </message>
    <message>
        <source>chapters past the end or without length were left out</source>
        <translation>capítulos após o fim ou sem duração foram omitidos</translation>
    </message>
    <message>
        <source>the chapters could not be written to the temporary folder; the result has none</source>
        <translation>não foi possível gravar os capítulos na pasta temporária; o resultado não tem</translation>
    </message>
    <message>
        <source>the part asked for lies past the end of the video</source>
        <translation>o trecho pedido fica depois do fim do vídeo</translation>
    </message>
    <message>
        <source>the part was copied without encoding, so it starts at the keyframe at or before its start time</source>
        <translation>o trecho foi copiado sem codificar, por isso começa no quadro-chave do seu início ou anterior</translation>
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
        <translation>Converter novamente como</translation>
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
        <translation>&amp;OK</translation>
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
        <translation>Adicionar entrada de vídeo</translation>
    </message>
    <message>
        <source>Enter URL Video  </source>
        <translation>Digite a URL do vídeo  </translation>
    </message>
    <message>
        <source>Find Videos</source>
        <translation>Procurar vídeos</translation>
    </message>
    <message>
        <source>Example:  </source>
        <translation>Exemplo:  </translation>
    </message>
    <message>
        <source>URL Video</source>
        <translation>URL do vídeo</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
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
        <translation>Barra de ferramentas</translation>
    </message>
    <message>
        <source>Add URL</source>
        <translation>Adicionar</translation>
    </message>
    <message>
        <source>Add Video URL</source>
        <translation>Adicionar URL de vídeo</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Converter</translation>
    </message>
    <message>
        <source>Convert Local Videos</source>
        <translation>Converter vídeos locais</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproduzir</translation>
    </message>
    <message>
        <source>Play Video</source>
        <translation>Reproduzir vídeo</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configurações</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>Activity</source>
        <translation>Atividade</translation>
    </message>
    <message>
        <source>Moves while entries are downloaded or converted</source>
        <translation>Fica animado enquanto entradas são baixadas ou convertidas</translation>
    </message>
    <message>
        <source>URL Video:</source>
        <translation>URL do vídeo:</translation>
    </message>
    <message>
        <source>Example:  </source>
        <translation>Exemplo:  </translation>
    </message>
    <message>
        <source>Puts this example address into the URL Video box</source>
        <translation>Coloca este endereço de exemplo no campo “URL do vídeo”</translation>
    </message>
    <message>
        <source>Find Videos</source>
        <translation>Procurar vídeos</translation>
    </message>
    <message>
        <source>Opens the video site&apos;s search in your web browser</source>
        <translation>Abre a busca do site de vídeos no seu navegador</translation>
    </message>
    <message>
        <source>URL Video</source>
        <translation>URL do vídeo</translation>
    </message>
    <message>
        <source>The address of a video&apos;s watch page; Enter adds it to the list</source>
        <translation>O endereço da página de um vídeo; Enter o adiciona à lista</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Adicionar</translation>
    </message>
    <message>
        <source>Adds the video at this address to the list</source>
        <translation>Adiciona à lista o vídeo deste endereço</translation>
    </message>
    <message>
        <source>Entries</source>
        <translation>Entradas</translation>
    </message>
    <message>
        <source>The videos and files added, one row each, with their status and progress</source>
        <translation>Os vídeos e arquivos adicionados, um por linha, com status e progresso</translation>
    </message>
    <message>
        <source>Destination Folder:</source>
        <translation>Pasta de destino:</translation>
    </message>
    <message>
        <source>Video Format:</source>
        <translation>Formato de vídeo:</translation>
    </message>
    <message>
        <source>Destination Folder</source>
        <translation>Pasta de destino</translation>
    </message>
    <message>
        <source>Where converted videos are put; choose it with the button beside</source>
        <translation>Onde os vídeos convertidos são salvos; escolha-a com o botão ao lado</translation>
    </message>
    <message>
        <source>Choose Destination Folder</source>
        <translation>Escolher pasta de destino</translation>
    </message>
    <message>
        <source>Video Format</source>
        <translation>Formato de vídeo</translation>
    </message>
    <message>
        <source>The format new entries are converted to</source>
        <translation>O formato para o qual as novas entradas são convertidas</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Arquivo</translation>
    </message>
    <message>
        <source>&amp;Add URL Video</source>
        <translation>Adicionar &amp;URL de vídeo</translation>
    </message>
    <message>
        <source>&amp;Convert Local Videos</source>
        <translation>&amp;Converter vídeos locais</translation>
    </message>
    <message>
        <source>&amp;Delete Entry</source>
        <translation>E&amp;xcluir entrada</translation>
    </message>
    <message>
        <source>&amp;Stop Download</source>
        <translation>&amp;Parar download</translation>
    </message>
    <message>
        <source>&amp;Resume Download</source>
        <translation>&amp;Retomar download</translation>
    </message>
    <message>
        <source>&amp;Open Destination Folder</source>
        <translation>&amp;Abrir pasta de destino</translation>
    </message>
    <message>
        <source>&amp;Play Video</source>
        <translation>Reprodu&amp;zir vídeo</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Sair</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Opções</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Configurações</translation>
    </message>
    <message>
        <source>Show &amp;Toolbar</source>
        <translation>Mostrar barra de &amp;ferramentas</translation>
    </message>
    <message>
        <source>Show &amp;URL Entry</source>
        <translation>Mostrar entrada de &amp;URL</translation>
    </message>
    <message>
        <source>Show &amp;Main Settings</source>
        <translation>Mostrar configurações &amp;principais</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Aj&amp;uda</translation>
    </message>
    <message>
        <source>&amp;Index</source>
        <translation>Í&amp;ndice</translation>
    </message>
    <message>
        <source>&amp;Tip of the Day</source>
        <translation>&amp;Dica do dia</translation>
    </message>
    <message>
        <source>&amp;Program Home Page</source>
        <translation>Página &amp;inicial do programa</translation>
    </message>
    <message>
        <source>&amp;Update the Extractor...</source>
        <translation>&amp;Atualizar o extrator...</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Sobre o Vidferry</translation>
    </message>
    <message>
        <source>De&amp;tails</source>
        <translation>&amp;Detalhes</translation>
    </message>
    <message numerus="yes">
        <source>%n remaining threads. Quit ?</source>
        <translation>
            <numerusform>%n tarefa em andamento. Sair?</numerusform>
            <numerusform>%n tarefas em andamento. Sair?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Cannot delete %n processing entries</source>
        <translation>
            <numerusform>Não é possível excluir %n entrada em processamento</numerusform>
            <numerusform>Não é possível excluir %n entradas em processamento</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Delete %n entries ?</source>
        <translation>
            <numerusform>Excluir %n entrada?</numerusform>
            <numerusform>Excluir %n entradas?</numerusform>
        </translation>
    </message>
    <message>
        <source>Select Output Folder</source>
        <translation>Escolher pasta de saída</translation>
    </message>
    <message>
        <source>Convert A&amp;gain As...</source>
        <translation>Converter &amp;novamente como...</translation>
    </message>
</context>
<context>
    <name>TFOptions</name>
    <message>
        <source>Settings</source>
        <translation>Configurações</translation>
    </message>
    <message>
        <source>Temp Folder</source>
        <translation>Pasta temporária</translation>
    </message>
    <message>
        <source>Choose Temp Folder</source>
        <translation>Escolher pasta temporária</translation>
    </message>
    <message>
        <source>Destination Folder</source>
        <translation>Pasta de destino</translation>
    </message>
    <message>
        <source>Choose Destination Folder</source>
        <translation>Escolher pasta de destino</translation>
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
        <translation>Procurar atualizações</translation>
    </message>
    <message>
        <source>Conversions at once:</source>
        <translation>Máx. de conversões:</translation>
    </message>
    <message>
        <source>Conversions at once</source>
        <translation>Conversões simultâneas</translation>
    </message>
    <message>
        <source>Transfers at once:</source>
        <translation>Máx. de downloads:</translation>
    </message>
    <message>
        <source>Transfers at once</source>
        <translation>Downloads simultâneos</translation>
    </message>
    <message>
        <source>Cookies from (for sites that ask to sign in):</source>
        <translation>Cookies de (para sites que pedem login):</translation>
    </message>
    <message>
        <source>Cookies from</source>
        <translation>Cookies de</translation>
    </message>
    <message>
        <source>Update the extractor every week</source>
        <translation>Atualizar o extrator toda semana</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>Select Destination Folder</source>
        <translation>Selecionar pasta de destino</translation>
    </message>
    <message>
        <source>Select Temp Folder</source>
        <translation>Selecionar pasta temporária</translation>
    </message>
    <message>
        <source>Last update: none yet.</source>
        <translation>Última atualização: nenhuma.</translation>
    </message>
    <message>
        <source>Last update: %1</source>
        <translation>Última atualização: %1</translation>
    </message>
    <message>
        <source>Keep downloads (days):</source>
        <translation>Manter (dias):</translation>
    </message>
    <message>
        <source>Keep downloads (days)</source>
        <translation>Manter downloads (dias)</translation>
    </message>
    <message>
        <source>Keep at most (GB):</source>
        <translation>No máximo (GB):</translation>
    </message>
    <message>
        <source>Keep at most (GB)</source>
        <translation>Downloads mantidos no máximo (GB)</translation>
    </message>
    <message>
        <source>Thumbnail as the cover of sound files</source>
        <translation>Miniatura como capa dos arquivos de áudio</translation>
    </message>
    <message>
        <source>Cut the cover to a square</source>
        <translation>Recortar a capa em quadrado</translation>
    </message>
    <message>
        <source>Write tags (title, artist, date) into results</source>
        <translation>Gravar etiquetas (título, artista, data)</translation>
    </message>
</context>
<context>
    <name>TFTip</name>
    <message>
        <source>Tip of the Day</source>
        <translation>Dica do dia</translation>
    </message>
    <message>
        <source>Show at startup</source>
        <translation>Mostrar ao iniciar</translation>
    </message>
    <message>
        <source>&amp;Previous</source>
        <translation>&amp;Anterior</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Próxima</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fechar</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>Dica</translation>
    </message>
</context>
<context>
    <name>Tips</name>
    <message>
        <source>Quick start</source>
        <translation>Início rápido</translation>
    </message>
    <message>
        <source>Did you know...</source>
        <translation>Você sabia...</translation>
    </message>
    <message>
        <source>To fetch a video, copy the address of its watch page from your web browser, paste it into the &quot;URL Video&quot; box and press Enter (or click Add URL on the tool bar).

Vidferry downloads it, converts it to the format chosen under &quot;Video Format&quot; and puts the result in the Destination Folder. Double-click a row marked OK to play it.</source>
        <translation>Para obter um vídeo, copie o endereço da página dele no navegador, cole-o no campo “URL do vídeo” e pressione Enter (ou clique em Adicionar na barra de ferramentas).

O Vidferry baixa o vídeo, converte-o no formato escolhido em “Formato de vídeo” e salva o resultado na pasta de destino. Clique duas vezes em uma linha marcada como OK para reproduzi-lo.</translation>
    </message>
    <message>
        <source>Pick the format before you add a video: each entry keeps the format it was added with.

The iPOD, PSP and Mobile MP4 formats suit those players and phones; MP3, M4A and WAV keep only the sound. To convert files that are already on your computer, click Convert (Ctrl+Ins) and choose one or more files.</source>
        <translation>Escolha o formato antes de adicionar um vídeo: cada entrada mantém o formato com que foi adicionada.

Os formatos iPOD, PSP e Mobile MP4 servem para esses players e celulares; MP3, M4A e WAV mantêm só o som. Para converter arquivos que já estão no seu computador, clique em Converter (Ctrl+Ins) e escolha um ou mais arquivos.</translation>
    </message>
    <message>
        <source>Stop Download (Ctrl+T) cancels a download; Resume Download (Ctrl+R) starts it again from the beginning.

&quot;Cancelled (not found)&quot; means the page or the video could not be fetched: check the address and your connection, then resume. Press F1 in any window to open the help.</source>
        <translation>“Parar download” (Ctrl+T) cancela um download; “Retomar download” (Ctrl+R) o inicia de novo desde o começo.

“Cancelado (não encontrado)” significa que não foi possível obter a página ou o vídeo: verifique o endereço e sua conexão e depois retome. Pressione F1 em qualquer janela para abrir a ajuda.</translation>
    </message>
</context>
</TS>
