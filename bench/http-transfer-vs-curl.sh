#!/usr/bin/env bash
# HttpGetToFile against the curl command-line tool: both fetch the same 512 MiB file from a
# local nginx (Debian's nginx-light: apt-get install nginx-light) over loopback into the same
# folder, alternately, several rounds; prints the best time of each and the ratio.
#   bench/http-transfer-vs-curl.sh <build folder> [rounds] [MiB]
set -euo pipefail
build=${1:?build folder (configured with -DVIDFERRY_BUILD_BENCHMARKS=ON)}
rounds=${2:-5}
mib=${3:-512}
program=$build/bench/HttpTransferBench
[ -x "$program" ] || { echo "build $program first" >&2; exit 2; }
# shellcheck source=bench/local-nginx.sh
source "$(dirname "$0")/local-nginx.sh"

make_bench_work http-bench

mkdir -p "$work/root" "$work/out"
head -c $((mib * 1024 * 1024)) /dev/urandom > "$work/root/big.bin"
start_local_nginx "$work" /big.bin
url=http://127.0.0.1:$port/big.bin

unset http_proxy https_proxy all_proxy HTTP_PROXY HTTPS_PROXY ALL_PROXY
best_ours=
best_curl=
better() { python3 -c "import sys; a, b = sys.argv[1], sys.argv[2]; print(a if not b or float(a) < float(b) else b)" "$1" "$2"; }
for round in $(seq "$rounds"); do
  rm -f "$work/out/"*
  curl_seconds=$(curl -s --noproxy '*' -o "$work/out/curl.bin" -w '%{time_total}' "$url")
  [ "$(stat -c %s "$work/out/curl.bin")" -eq $((mib * 1024 * 1024)) ] || { echo "curl: short file" >&2; exit 1; }
  rm -f "$work/out/"*
  read -r ours_seconds ours_bytes reports < <("$program" "$url" "$work/out/ours.bin")
  [ "$ours_bytes" -eq $((mib * 1024 * 1024)) ] || { echo "HttpGetToFile: short transfer" >&2; exit 1; }
  cmp -s "$work/out/ours.bin" "$work/root/big.bin" || { echo "HttpGetToFile: wrong bytes" >&2; exit 1; }
  echo "round $round: curl ${curl_seconds} s, HttpGetToFile ${ours_seconds} s ($reports reports)"
  best_curl=$(better "$curl_seconds" "$best_curl")
  best_ours=$(better "$ours_seconds" "$best_ours")
done
python3 - "$mib" "$best_curl" "$best_ours" "$("$nginx" -v 2>&1)" <<'PY'
import sys
mib, curl, ours, server = int(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3]), sys.argv[4]
print(f"server: {server}, file {mib} MiB over loopback, best of the rounds")
print(f"curl tool      : {curl:7.3f} s  {mib / curl:8.1f} MiB/s")
print(f"HttpGetToFile  : {ours:7.3f} s  {mib / ours:8.1f} MiB/s")
print(f"ratio HttpGetToFile / curl (time): {ours / curl:.2f}")
PY
