#!/usr/bin/env bash
# A picture and sound pair through the download job's transfer (both files at once, the entry's
# counts summed over both) against the curl command-line tool fetching the same two files at
# once (--parallel), from a local nginx (Debian's nginx-light) over loopback, alternately,
# several rounds; prints the best time of each and the ratio of speeds.
#   bench/pair-vs-curl.sh <build folder> [rounds] [picture MiB] [sound MiB]
set -euo pipefail
build=${1:?build folder (configured with -DVIDFERRY_BUILD_BENCHMARKS=ON)}
rounds=${2:-5}
picture_mib=${3:-384}
sound_mib=${4:-64}
program=$build/bench/PairTransferBench
[ -x "$program" ] || { echo "build $program first" >&2; exit 2; }
# shellcheck source=bench/local-nginx.sh
source "$(dirname "$0")/local-nginx.sh"

make_bench_work pair-bench
mkdir -p "$work/root" "$work/out"
head -c $((picture_mib * 1024 * 1024)) /dev/urandom > "$work/root/picture.mp4"
head -c $((sound_mib * 1024 * 1024)) /dev/urandom > "$work/root/sound.m4a"
start_local_nginx "$work" /sound.m4a
base=http://127.0.0.1:$port
total=$(((picture_mib + sound_mib) * 1024 * 1024))

unset http_proxy https_proxy all_proxy HTTP_PROXY HTTPS_PROXY ALL_PROXY
best_ours=
best_curl=
better() { python3 -c "import sys; a, b = sys.argv[1], sys.argv[2]; print(a if not b or float(a) < float(b) else b)" "$1" "$2"; }
for round in $(seq "$rounds"); do
  rm -f "$work/out/"*
  started=$(date +%s.%N)
  curl -s --no-progress-meter --noproxy '*' --parallel --parallel-immediate \
    -o "$work/out/curl-picture" "$base/picture.mp4" -o "$work/out/curl-sound" "$base/sound.m4a"
  curl_seconds=$(python3 -c "import sys, time; print(f'{time.time() - float(sys.argv[1]):.6f}')" "$started")
  cmp -s "$work/out/curl-picture" "$work/root/picture.mp4" || { echo "curl: wrong picture" >&2; exit 1; }
  rm -f "$work/out/"*
  # Both timed the same way, from outside, program start included.
  started=$(date +%s.%N)
  read -r _ picture_bytes sound_bytes counted < <("$program" "$base/picture.mp4" \
    "$base/sound.m4a" "$work/out/picture" "$work/out/sound")
  ours_seconds=$(python3 -c "import sys, time; print(f'{time.time() - float(sys.argv[1]):.6f}')" "$started")
  cmp -s "$work/out/picture" "$work/root/picture.mp4" || { echo "ours: wrong picture" >&2; exit 1; }
  cmp -s "$work/out/sound" "$work/root/sound.m4a" || { echo "ours: wrong sound" >&2; exit 1; }
  [ "$counted" -eq "$total" ] || { echo "ours: counted $counted of $total bytes" >&2; exit 1; }
  echo "round $round: curl ${curl_seconds} s, pair transfer ${ours_seconds} s"
  best_curl=$(better "$curl_seconds" "$best_curl")
  best_ours=$(better "$ours_seconds" "$best_ours")
done
python3 - "$picture_mib" "$sound_mib" "$best_curl" "$best_ours" "$("$nginx" -v 2>&1)" <<'PY'
import sys
picture, sound = int(sys.argv[1]), int(sys.argv[2])
curl, ours, server = float(sys.argv[3]), float(sys.argv[4]), sys.argv[5]
mib = picture + sound
print(f"server: {server}, picture {picture} MiB + sound {sound} MiB over loopback, best of the rounds")
print(f"curl --parallel : {curl:7.3f} s  {mib / curl:8.1f} MiB/s")
print(f"pair transfer   : {ours:7.3f} s  {mib / ours:8.1f} MiB/s")
print(f"speed ratio pair transfer / curl: {curl / ours:.2f} (goal: at least 0.95)")
PY
