#!/usr/bin/env bash
# Runs the FBX fuzzer on a given number of inputs, on a fresh corpus seeded
# with the tests' FBX files: a count, not a time, so that a busy machine does
# the same work, only later. A crash, a sanitizer report, a leak, an input that takes
# a minute (a hang, however busy the machine) or an out-of-memory input
# fails, with the input kept in WORK/artifacts.
# Usage: run-fbx-fuzzer.sh SEED_WRITER FUZZER WORK RUNS
set -euo pipefail
seed_writer=$1
fuzzer=$2
work=$3
runs=$4

rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
"$seed_writer" "$work/corpus"
exec "$fuzzer" -runs="$runs" -timeout=60 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus"
