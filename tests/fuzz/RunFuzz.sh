#!/bin/sh
# RunFuzz.sh <build folder> <target> <runs> [libFuzzer flags...]
# Runs one fuzz target of a build from a fresh corpus of its seeds. Targets:
# codec (the packet codec's receive path) and the readers of files beside the
# program: ini, intlist, rtf, jpeg, bmp, face. A fixed seed, so that the test
# suite sees the same inputs on every run (-seed=0 among the flags picks a new
# one); runs = -1 runs until stopped. Findings are written to
# <build folder>/fuzz-run/<target>/.
set -e
[ $# -ge 3 ] || { echo "usage: $0 <build folder> <target> <runs> [libFuzzer flags...]" >&2; exit 2; }
build="$1" target="$2" runs="$3"
shift 3
case "$target" in
codec)
    program="$build/codec-fuzz/codec_fuzz" limits="-max_len=4096" ;;
ini | intlist | rtf | jpeg | bmp | face)
    # Slowness and memory growth are findings too.
    program="$build/file-fuzz/${target}_fuzz"
    limits="-max_len=65536 -timeout=2 -rss_limit_mb=1536 -malloc_limit_mb=256" ;;
*)
    echo "$0: unknown target $target (codec ini intlist rtf jpeg bmp face)" >&2; exit 2 ;;
esac
# What fontconfig caches for the life of the process is not a finding.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
work="$build/fuzz-run/$target"
rm -rf "$work"
mkdir -p "$work/seeds" "$work/corpus"
"$build/tests/fuzz-seeds-$target" "$work/seeds"
# shellcheck disable=SC2086 # the limits are separate flags
exec "$program" -runs="$runs" -seed=1 $limits -artifact_prefix="$work/" "$@" "$work/corpus" "$work/seeds"
