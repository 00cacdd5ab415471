#!/usr/bin/env bash
# 24 local files converted through vidferry-cli against xargs -P <cores> running bare ffmpeg
# with the very arguments the program gave its encoders, in one run; prints both wall times and
# their ratio (the program's goal: at most 1.05).
#
# bench/cli-vs-xargs.sh [build-folder] [preset] [rounds]
#   build-folder  holds bin/vidferry-cli (default: build)
#   preset        any -p value (default: avi-320)
#   rounds        each runs xargs, the program, the program again and xargs again (default: 1)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
preset=${2:-avi-320}
rounds=${3:-1}
cores=$(nproc)
ffmpeg=$(command -v ffmpeg)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A portable program folder of its own: its settings and Temp are the benchmark's.
mkdir -p "$work/program" "$work/inputs"
cp "$build/bin/vidferry-cli" "$work/program/"
touch "$work/program/portable"

"$ffmpeg" -v error -f lavfi -i "testsrc2=d=10:s=1280x720:r=25" -f lavfi -i "sine=d=10" \
  -c:v libx264 -preset veryfast -c:a aac -shortest "$work/clip.mp4"
for i in $(seq -w 1 24); do cp "$work/clip.mp4" "$work/inputs/clip$i.mp4"; done

# The arguments: one recorded run, through an encoder beside the program that logs each call.
cat >"$work/program/ffmpeg" <<WRAPPER
#!/bin/sh
printf '%s\0' "\$@" >"$work/calls.\$\$"
exec "$ffmpeg" "\$@"
WRAPPER
chmod +x "$work/program/ffmpeg"
"$work/program/vidferry-cli" -p "$preset" -o "$work/recorded" "$work/inputs"/*.mp4 >/dev/null 2>&1
rm "$work/program/ffmpeg"
# The conversions (not the duration probes), with the progress pipe only the program reads left
# out and each output sent to the xargs folder; one line of quoted arguments each.
python3 - "$work" <<'PY' >"$work/xargs.lines"
import glob, os, shlex, sys
work = sys.argv[1]
for path in sorted(glob.glob(os.path.join(work, "calls.*"))):
    args = open(path, "rb").read().decode().split("\0")[:-1]
    if "-progress" not in args:
        continue
    i = args.index("-progress")
    del args[i:i + 2]
    args[-1] = os.path.join(work, "xargs", os.path.basename(args[-1]))
    print(" ".join(shlex.quote(a) for a in ["ffmpeg"] + args))
PY
lines=$(wc -l <"$work/xargs.lines")
[ "$lines" -eq 24 ] || { echo "recorded $lines conversions, not 24" >&2; exit 1; }

now_ms() { echo $(($(date +%s%N) / 1000000)); }
run_xargs() {
  rm -rf "$work/xargs" && mkdir -p "$work/xargs"
  local start; start=$(now_ms)
  xargs -P "$cores" -L 1 env <"$work/xargs.lines" >/dev/null 2>&1
  echo $(($(now_ms) - start))
}
run_cli() {
  rm -rf "$work/out"
  local start; start=$(now_ms)
  "$work/program/vidferry-cli" -p "$preset" -o "$work/out" "$work/inputs"/*.mp4 >/dev/null 2>&1
  echo $(($(now_ms) - start))
}

total_xargs=0
total_cli=0
for round in $(seq 1 "$rounds"); do
  a=$(run_xargs); b=$(run_cli); c=$(run_cli); d=$(run_xargs)
  echo "round $round (ms): xargs $a, vidferry-cli $b, vidferry-cli $c, xargs $d"
  total_xargs=$((total_xargs + a + d))
  total_cli=$((total_cli + b + c))
done
awk -v cli="$total_cli" -v xargs="$total_xargs" -v preset="$preset" -v cores="$cores" 'BEGIN {
  printf "24 files, preset %s, %d cores: vidferry-cli %.2f s, xargs -P %d ffmpeg %.2f s, ratio %.3f (goal <= 1.05)\n",
    preset, cores, cli / 1000, cores, xargs / 1000, cli / xargs }'
