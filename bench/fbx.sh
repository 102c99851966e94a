#!/usr/bin/env bash
# Reading speed and peak memory of the FBX readers on large files: a height
# field in quads with normals per corner, as binary FBX 7.5 (compressed
# arrays) and as ASCII FBX 7.4, each read in a process of its own by the
# game's reader alone ("scene"), by the game's reader with the conversion
# into a model part ("part"), and by Assimp's reader without and with its
# triangulation. Prints the median time and processor time of RUNS reads as
# MB of file per second (the processor time, which includes the start of the
# process, is what a busy machine stretches less), and the largest peak
# resident memory of those reads. Then the binary file with its polygon
# array's count damaged to claim 32 times the file's size: how long the
# refusal takes and how much memory it costs.
#
#   bench/fbx.sh [RUNS] [BINARY_SIDE] [ASCII_SIDE]    (default: 5 900 450)
#
# Needs build/bench/fbx_bench_file and build/bench/fbx_read.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
writer="$root/build/bench/fbx_bench_file"
reader="$root/build/bench/fbx_read"
runs=${1:-5}
binarySide=${2:-900}
asciiSide=${3:-450}
for tool in "$writer" "$reader"; do
    [ -x "$tool" ] || { echo "no $tool: build it first (cmake --build build)"; exit 1; }
done
median() {
    printf '%s\n' "$@" | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$writer" binary "$binarySide" "$work/binary.fbx"
"$writer" ascii "$asciiSide" "$work/ascii.fbx"
"$writer" damaged "$binarySide" "$work/damaged.fbx"
for kind in binary ascii damaged; do
    file="$work/$kind.fbx"
    bytes=$(stat -c %s "$file")
    echo "$kind: $(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1e6 }') MB"
    reads="scene part assimp assimp-triangulate"
    # Assimp reads past the damaged count: minutes and some 13 GB.
    [ "$kind" = damaged ] && reads="scene"
    for read in $reads; do
        times=()
        processorTimes=()
        peak=0
        for ((run = 0; run < runs; ++run)); do
            # "1.234 s, processor 1.200 s, peak 567 MB, ..."
            # The damaged file is refused: a failure that still reports.
            report=$("$reader" "$read" "$file" 2>/dev/null) || [ "$kind" = damaged ]
            times+=("${report%% s,*}")
            processorTimes+=("$(sed -e 's/.*processor \([0-9.]*\) s.*/\1/' <<<"$report")")
            runPeak=$(sed -e 's/.*peak \([0-9]*\) MB.*/\1/' <<<"$report")
            ((runPeak > peak)) && peak=$runPeak
        done
        awk -v r="$read" -v t="$(median "${times[@]}")" -v c="$(median "${processorTimes[@]}")" \
            -v b="$bytes" -v p="$peak" 'BEGIN {
                printf "  %-19s %7.3f s %7.1f MB/s, processor %7.3f s %7.1f MB/s, peak %5d MB\n",
                    r, t, b / 1e6 / t, c, b / 1e6 / c, p
            }'
    done
done
