#!/usr/bin/env bash
# From an address of today's kind to the first byte of its stream through Vidferry's extractor
# path, against `yt-dlp -g` alone on the same address, both in one run against the fake site.
# Needs a build with -DVIDFERRY_BUILD_BENCHMARKS=ON and Debian's yt-dlp.
#   bash bench/extractor-vs-ytdlp.sh [build folder] [rounds]
set -euo pipefail
build=${1:-build}
rounds=${2:-5}
command -v yt-dlp >/dev/null || { echo "yt-dlp is not installed (apt-get install yt-dlp)" >&2; exit 2; }
exec "$build/bench/ExtractorBench" "$rounds"
