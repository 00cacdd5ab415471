#!/usr/bin/env bash
# A bare HLS address of 300 one-second segments, every request answered after 20 ms by a
# loopback proxy (bench/hls-delay-proxy.py): a whole `vidferry-cli -p mkv` run (extraction,
# segment transfer, copy into MKV) against `ffmpeg -i URL -c copy` and `yt-dlp -N 4
# --hls-prefer-native`, alternately; prints the median of each and the ratios.
#   bench/hls-vs-ffmpeg.sh <build folder> [rounds] [segments] [delay ms]
set -euo pipefail
build=${1:?build folder}
rounds=${2:-3}
segments=${3:-300}
delay=${4:-20}
cli=$build/bin/vidferry-cli
[ -x "$cli" ] || { echo "build $cli first" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d "${VIDFERRY_BENCH_DIR:-/tmp}/vidferry-hls-bench-XXXXXX")
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
  return 0
}
trap cleanup EXIT

mkdir -p "$work/root" "$work/program" "$work/out"
ffmpeg -v error -nostdin -f lavfi -i "testsrc=size=160x120:rate=10:duration=$segments" \
  -f lavfi -i "sine=frequency=500:sample_rate=22050:duration=$segments" \
  -c:v libx264 -preset ultrafast -g 10 -sc_threshold 0 -c:a aac -b:a 32k \
  -f hls -hls_time 1 -hls_playlist_type vod -hls_segment_filename "$work/root/seg%d.ts" \
  "$work/root/index.m3u8"
cp "$cli" "$work/program/vidferry-cli"
touch "$work/program/portable"

python3 "$here/hls-delay-proxy.py" "$work/root" "$delay" > "$work/port" &
server_pid=$!
for _ in $(seq 100); do grep -q PORT "$work/port" 2>/dev/null && break; sleep 0.05; done
export http_proxy="http://127.0.0.1:$(awk '{print $2}' "$work/port")"
unset https_proxy all_proxy no_proxy HTTP_PROXY HTTPS_PROXY ALL_PROXY NO_PROXY
url=http://cdn.example/stream/index.m3u8

seconds_since() { python3 -c "import sys, time; print(f'{time.time() - float(sys.argv[1]):.3f}')" "$1"; }
duration_of() { ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 "$1"; }
check_whole() {
  python3 -c "import sys; d = float(sys.argv[1]); sys.exit(0 if abs(d - float(sys.argv[2])) < 2 else 1)" \
    "$(duration_of "$1")" "$segments" || { echo "$2: $1 is not whole" >&2; exit 1; }
}

ours=() ffmpegs=() ytdlps=()
for round in $(seq "$rounds"); do
  rm -rf "$work/out/"*
  started=$(date +%s.%N)
  ffmpeg -v error -nostdin -y -i "$url" -c copy "$work/out/ffmpeg.mkv"
  ffmpegs+=("$(seconds_since "$started")")
  check_whole "$work/out/ffmpeg.mkv" ffmpeg

  started=$(date +%s.%N)
  yt-dlp -q --no-warnings -N 4 --hls-prefer-native -o "$work/out/yt-dlp.%(ext)s" "$url"
  ytdlps+=("$(seconds_since "$started")")
  check_whole "$(ls "$work/out/"yt-dlp.*)" yt-dlp

  started=$(date +%s.%N)
  "$work/program/vidferry-cli" --json -p mkv -o "$work/out/ours" "$url" > "$work/out/ours.json"
  ours+=("$(seconds_since "$started")")
  check_whole "$work/out/ours/index.mkv" vidferry-cli
  echo "round $round: ffmpeg ${ffmpegs[-1]} s, yt-dlp -N 4 ${ytdlps[-1]} s, vidferry-cli ${ours[-1]} s"
done

python3 - "$segments" "$delay" "${ffmpegs[*]}" "${ytdlps[*]}" "${ours[*]}" <<'PY'
import statistics, sys
segments, delay = int(sys.argv[1]), int(sys.argv[2])
ffmpeg, ytdlp, ours = (statistics.median(float(x) for x in arg.split()) for arg in sys.argv[3:6])
print(f"{segments} one-second HLS segments, every request answered after {delay} ms, median of the rounds")
print(f"ffmpeg -c copy          : {ffmpeg:7.2f} s")
print(f"yt-dlp -N 4             : {ytdlp:7.2f} s")
print(f"vidferry-cli -p mkv     : {ours:7.2f} s")
print(f"vidferry-cli quicker than ffmpeg by {ffmpeg / ours:.2f}x (goal: at least 2)")
print(f"vidferry-cli against yt-dlp -N 4: {ytdlp / ours:.2f}x (goal: at least 1)")
PY
