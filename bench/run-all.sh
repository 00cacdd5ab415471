#!/usr/bin/env bash
# Runs the benchmarks that carry the program's speed and memory goals and prints one table of
# their figures: each line's median, its minimum and its goal.
#
# bench/run-all.sh [build-folder] [--with-jobs]
#   build-folder  a build with -DVIDFERRY_BUILD_BENCHMARKS=ON (default: build-bench, made here)
#   --with-jobs   also the transfers' and the queue's benchmarks (several minutes more)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-bench}
with_jobs=${2:-}
targets=(StartupBench EntryListFileBench WatchPageBench)
[ "$with_jobs" = --with-jobs ] && targets+=(JobsBench QueueBench)
VIDFERRY_BUILD_BENCHMARKS=ON "$here/scripts/build" plain "$build" "${targets[@]}" >/dev/null

log=$(mktemp)
trap 'rm -f "$log"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
for target in "${targets[@]}"; do
  echo "== $target" >>"$log"
  "$build/bench/$target" >>"$log" 2>&1 || echo "$target failed" >>"$log"
done

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
printf '%-12s %-40s %s\n' benchmark figure "median (min, goal)"
awk '
  /^== / { bench = $2; next }
  /^(ratio|difference|longest) / || /failed$/ || /UI timer worst lateness/ {
    line = $0
    split(line, parts, ": ")
    printf "%-12s %-40s %s\n", substr(bench, 1, 12), substr(parts[1], 1, 40), parts[2]
  }' "$log"
