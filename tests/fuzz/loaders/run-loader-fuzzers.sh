#!/usr/bin/env bash
# Runs each data loader's fuzzer on a given number of inputs, one after the
# other, each on a fresh corpus seeded with the shipped data files of its
# kind: counts, not times, so that a busy machine does the same work, only
# later. A
# crash, a sanitizer report, a leak, an input that takes a minute (a hang,
# however busy the machine) or an out-of-memory input fails, with the input
# kept in WORK/NAME/artifacts.
# Usage: run-loader-fuzzers.sh FUZZER_FOLDER DATA_FOLDER WORK
set -euo pipefail
fuzzers=$(realpath "$1")
data=$(realpath "$2")
mkdir -p "$3"
work=$(realpath "$3")

# Each fuzzer, its number of inputs (about a quarter of a minute of a quiet
# core each) and the shipped files that seed it.
run() {
    local name=$1
    local runs=$2
    shift 2
    rm -rf "${work:?}/$name"
    mkdir -p "$work/$name/corpus" "$work/$name/artifacts"
    cp "$@" "$work/$name/corpus/"
    echo "== $name"
    cd "$work/$name"
    "$fuzzers/$name" -runs="$runs" -timeout=60 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$work/$name/artifacts/" "$work/$name/corpus"
}

run binary_model_fuzzer 20000 "$data"/models/*.qtz
run settings_fuzzer 10000 "$data/settings.ini"
run model_group_fuzzer 30000 "$data"/modelGroups/*.mgf
run entity_fuzzer 3000 "$data/entities.ini"
