#!/usr/bin/env bash
# Runs each data loader's fuzzer for a bounded time, one after the other,
# each on a fresh corpus seeded with the shipped data files of its kind. A
# crash, a sanitizer report, a leak, an input that takes a minute (a hang,
# however busy the machine) or an out-of-memory input fails, with the input
# kept in WORK/NAME/artifacts.
# Usage: run-loader-fuzzers.sh FUZZER_FOLDER DATA_FOLDER WORK SECONDS_EACH
set -euo pipefail
fuzzers=$(realpath "$1")
data=$(realpath "$2")
mkdir -p "$3"
work=$(realpath "$3")
seconds=$4

# Each fuzzer and the shipped files that seed it.
run() {
    local name=$1
    shift
    rm -rf "${work:?}/$name"
    mkdir -p "$work/$name/corpus" "$work/$name/artifacts"
    cp "$@" "$work/$name/corpus/"
    echo "== $name"
    cd "$work/$name"
    "$fuzzers/$name" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$work/$name/artifacts/" "$work/$name/corpus"
}

run binary_model_fuzzer "$data"/models/*.qtz
run settings_fuzzer "$data/settings.ini"
run model_group_fuzzer "$data"/modelGroups/*.mgf
run entity_fuzzer "$data/entities.ini"
