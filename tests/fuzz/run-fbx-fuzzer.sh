#!/usr/bin/env bash
# Runs the FBX fuzzer for a bounded time on a fresh corpus seeded with the
# tests' FBX files. A crash, a sanitizer report, a leak, an input that takes
# a minute (a hang, however busy the machine) or an out-of-memory input
# fails, with the input kept in WORK/artifacts.
# Usage: run-fbx-fuzzer.sh SEED_WRITER FUZZER WORK SECONDS
set -euo pipefail
seed_writer=$1
fuzzer=$2
work=$3
seconds=$4

rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
"$seed_writer" "$work/corpus"
exec "$fuzzer" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus"
