#!/usr/bin/env bash
# The download job against the curl command-line tool with a local nginx as the server (Debian's
# nginx-light): nginx answers the proxy-style requests for the watch page and the stream from two
# static files. Without nginx, run build/bench/JobsBench alone: it then serves from inside.
#   bench/jobs-vs-curl.sh <build folder> [MiB]
set -euo pipefail
build=${1:?build folder (configured with -DVIDFERRY_BUILD_BENCHMARKS=ON)}
mib=${2:-512}
program=$build/bench/JobsBench
[ -x "$program" ] || { echo "build $program first" >&2; exit 2; }
# shellcheck source=bench/local-nginx.sh
source "$(dirname "$0")/local-nginx.sh"

make_bench_work jobs-bench

mkdir -p "$work/root" "$work/temp"
head -c $((mib * 1024 * 1024)) /dev/urandom > "$work/root/get_video.php"
# Every watch page leads to the stream "bench" (see the program's own server).
cat > "$work/root/watch" <<'PAGE'
<html>
<head>
<meta name="title" content="Bench Clip">
<title>YouTube - Bench Clip</title>
</head>
<body>
<script type="text/javascript">
var fo = new SWFObject("/player2.swf?video_id=bench&l=3&t=tkbench&fs=1", "movie_player", "450", "370", 7);
</script>
</body>
</html>
PAGE
start_local_nginx "$work" /watch

# The entry list's widget paints offscreen unless a display is given.
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$program" "$mib" "http://127.0.0.1:$port"
