#!/bin/sh
# RunCodecFuzz.sh <seed maker> <fuzz target> <work folder> <runs> [libFuzzer flags...]
# A fixed seed and a fresh corpus each time: the test suite sees the same
# inputs on every run. runs = -1 runs until stopped.
set -e
maker="$1" target="$2" work="$3" runs="$4"
shift 4
rm -rf "$work"
mkdir -p "$work/seeds" "$work/corpus"
"$maker" "$work/seeds"
exec "$target" -runs="$runs" -seed=1 -max_len=4096 -artifact_prefix="$work/" "$@" "$work/corpus" "$work/seeds"
