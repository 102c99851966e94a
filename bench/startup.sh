#!/usr/bin/env bash
# Timed runs of the real game on this checkout's data/: the time from process
# start to "G A M E   R U N N I N G", and the frame time over the first
# seconds of play, from the game's own timing report (one every 100 frames),
# with the mean of the reported shadow-map and final stages.
#
#   bench/startup.sh [RUNS] [SECONDS]
#
# Needs a built game (build/src/rollcity) and xdotool. Without a display it
# runs itself under Xvfb at 1024 x 768, where Mesa draws with llvmpipe.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-5}"
seconds="${2:-6}"
binary="$root/build/src/rollcity"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
[ -x "$binary" ] || { echo "no game at $binary: build it first (scripts/play.sh or cmake)"; exit 1; }
cd "$root"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"

for ((run = 1; run <= runs; ++run)); do
    # Clock readings are microseconds since the epoch, taken without starting
    # a process, so that reading the game's lines keeps up with it.
    start=${EPOCHREALTIME/./}
    coproc GAME { exec "$binary"; }
    running=""
    reports=()
    shadow=()
    final=()
    while IFS= read -r line <&"${GAME[0]}"; do
        now=${EPOCHREALTIME/./}
        case "$line" in
        *"G A M E   R U N N I N G"*)
            running=$now
            # A key leaves the start text, so that the frames timed are play.
            xdotool sleep 0.2 key space &
            ;;
        *"Shadow Map:"*) [ -n "$running" ] && shadow+=("${line##*[[:space:]]}") ;;
        *"Rendering:"*)
            if [ -n "$running" ]; then
                reports+=("$now")
                final+=("${line##*[[:space:]]}")
            fi
            ;;
        esac
        if [ -n "$running" ] && ((now - running > seconds * 1000000)); then
            break
        fi
    done
    kill "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
    if [ -z "$running" ]; then
        echo "run $run: the game did not reach G A M E   R U N N I N G"
        exit 1
    fi
    startup=$(((running - start) / 1000))
    # The first report follows the first frame, which still loads textures:
    # the frame time is taken between the second report and the last.
    if ((${#reports[@]} >= 3)); then
        span=$((reports[-1] - reports[1]))
        frames=$((100 * (${#reports[@]} - 2)))
        frame="$((span / frames / 1000)).$(printf '%02d' $((span / frames % 1000 / 10))) ms"
        # The stages of the reports from the second on, in milliseconds.
        stages=$(paste <(printf '%s\n' "${shadow[@]:1}") <(printf '%s\n' "${final[@]:1}") |
            awk '{ s += $1; f += $2; n++ } END { printf "shadow map %.2f ms, final stage %.2f ms", 1000 * s / n, 1000 * f / n }')
        frame="$frame ($stages)"
    else
        frame="fewer than 300 frames in ${seconds} s"
    fi
    echo "run $run: start-up ${startup} ms, frame ${frame}"
done
