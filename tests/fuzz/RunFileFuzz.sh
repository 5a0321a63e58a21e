#!/bin/sh
# RunFileFuzz.sh <build folder> <reader> <runs> [libFuzzer flags...]
# Runs one reader's fuzz target from a fresh seed corpus with the limits that
# make slowness and memory growth findings too. runs = -1 runs until stopped.
set -e
build="$1" reader="$2" runs="$3"
shift 3
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
exec sh "$(dirname "$0")/../protocol/RunCodecFuzz.sh" "$build/tests/fuzz-seeds-$reader" \
  "$build/file-fuzz/${reader}_fuzz" "$build/file-fuzz-run/$reader" "$runs" \
  -max_len=65536 -timeout=2 -rss_limit_mb=1536 -malloc_limit_mb=256 "$@"
