#!/usr/bin/env bash
# Start-up time and peak memory of the real game on large height images:
# for each size, a copy of this checkout's data/ whose height image is the
# world's ground at that size, timed from process start to
# "G A M E   R U N N I N G", with the CPU time of its main thread and of
# all its threads, and the peak resident memory (VmHWM) then.
#
#   bench/terrain-startup.sh [SIZE...]      (default: 1025 2049 4097)
#
# Needs a built game and height_image (build/src/rollcity,
# build/bench/height_image). Without a display it runs itself under Xvfb.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
binary="$root/build/src/rollcity"
imager="$root/build/bench/height_image"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1025 2049 4097)

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
for tool in "$binary" "$imager"; do
    [ -x "$tool" ] || { echo "no $tool: build it first (cmake --build build)"; exit 1; }
done
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for size in "${sizes[@]}"; do
    # The shipped files stay where they are; only the settings and the
    # height image are this run's own.
    rm -rf "$work/data"
    mkdir "$work/data"
    for entry in "$root"/data/*; do
        case "$(basename "$entry")" in
        settings.ini | logfile.txt) ;;
        *) ln -s "$entry" "$work/data/" ;;
        esac
    done
    sed -e "s/^heightmap\t.*/heightmap\theight_$size.png/" -e "s/^file_logging\t.*/file_logging\t0/" \
        -e "s/^console_logging\t.*/console_logging\t1/" "$root/data/settings.ini" > "$work/data/settings.ini"
    "$imager" "$size" "$work/data/height_$size.png"

    cd "$work"
    start=${EPOCHREALTIME/./}
    coproc GAME { exec "$binary"; }
    running=""
    peak=""
    while IFS= read -r line <&"${GAME[0]}"; do
        if [[ "$line" == *"G A M E   R U N N I N G"* ]]; then
            running=${EPOCHREALTIME/./}
            peak=$(awk '/^VmHWM:/ { print int($2 / 1024) }' "/proc/$GAME_PID/status")
            # User and system time of the main thread and of the whole
            # process (the ground is built on several threads), in clock
            # ticks: the start-up's own work, which a busy machine does not
            # stretch.
            ticks=$(awk '{ print $14 + $15 }' "/proc/$GAME_PID/task/$GAME_PID/stat")
            allTicks=$(awk '{ print $14 + $15 }' "/proc/$GAME_PID/stat")
            break
        fi
    done
    kill "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
    cd "$root"
    if [ -z "$running" ]; then
        echo "$size x $size: the game did not reach G A M E   R U N N I N G"
        exit 1
    fi
    echo "$size x $size: start-up $(((running - start) / 1000)) ms" \
        "(main thread CPU $((ticks * 1000 / $(getconf CLK_TCK))) ms," \
        "all threads $((allTicks * 1000 / $(getconf CLK_TCK))) ms), peak memory $peak MB"
done
