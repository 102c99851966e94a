#!/usr/bin/env bash
# A timed run of the real game with the lake in view: the ball starts on the
# lake's shore, the mouse turns the camera towards the water, and the stages
# of the game's own timing report (one every 100 frames) are averaged, with
# the frame time taken between reports and the processor time the game took
# per frame.
#
#   bench/water.sh [SECONDS] [START] [TURN]
#
# START is the ball's start as transform text (default: the east shore of
# the lake, outside the city's middle, so that both water passes run); TURN
# the mouse's sideways movement in pixels, one degree of camera yaw each
# (default: -90, looking west over the lake). The data folder is this
# checkout's, with only the start changed, in a temporary folder. Needs a
# built game (build/src/rollcity) and xdotool; without a display it runs
# itself under Xvfb at 1024 x 768, where Mesa draws with llvmpipe.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-10}"
start="${2:-tx=306,ty=12,tz=-640}"
turn="${3:--90}"
binary="$root/build/src/rollcity"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
[ -x "$binary" ] || { echo "no game at $binary: build it first (scripts/play.sh or cmake)"; exit 1; }
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"

folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/data"
for entry in "$root"/data/*; do
    case "$(basename "$entry")" in
    settings.ini | logfile.txt) ;;
    *) ln -s "$entry" "$folder/data/" ;;
    esac
done
sed "s/^PrinceStartPos\t.*/PrinceStartPos\t$start/" "$root/data/settings.ini" > "$folder/data/settings.ini"
cd "$folder"

coproc GAME { exec "$binary"; }
running=""
reports=()
ticks=()
declare -A total=()
while IFS= read -r line <&"${GAME[0]}"; do
    now=${EPOCHREALTIME/./}
    case "$line" in
    *"G A M E   R U N N I N G"*)
        running=$now
        # A key leaves the start text; the first move of the pointer (away
        # from the screen's middle, where it starts) only places it, the
        # second turns the camera.
        (xdotool sleep 0.3 key space sleep 0.3 mousemove 600 400 sleep 0.2 \
            mousemove_relative -- "$turn" 0) &
        ;;
    "Shadow Map:"* | "Entity Sammlung:"* | "Wasser Reflektion:"* | "Wasser Refraktion:"* | "Rendering:"*)
        # A stage line of a report: "<label>:<tabs><seconds>"; the first
        # two reports (loading, and the turn) are not counted.
        if [ -n "$running" ] && ((${#reports[@]} >= 2)); then
            label="${line%%:*}"
            total[$label]=$(awk -v a="${total[$label]:-0}" -v b="${line##*[[:space:]]}" 'BEGIN { print a + b }')
        fi
        if [[ "$line" == Rendering:* ]] && [ -n "$running" ]; then
            reports+=("$now")
            # The game's processor time (all its threads), in clock ticks.
            read -ra stat < "/proc/$GAME_PID/stat"
            ticks+=($((stat[13] + stat[14])))
        fi
        ;;
    esac
    if [ -n "$running" ] && ((now - running > seconds * 1000000)); then
        break
    fi
done
kill "$GAME_PID" 2>/dev/null || true
wait "$GAME_PID" 2>/dev/null || true
[ -n "$running" ] || { echo "the game did not reach G A M E   R U N N I N G"; exit 1; }
counted=$((${#reports[@]} - 2))
((counted >= 2)) || { echo "fewer than 400 frames in ${seconds} s"; exit 1; }
for label in "Shadow Map" "Entity Sammlung" "Wasser Reflektion" "Wasser Refraktion" "Rendering"; do
    awk -v l="$label" -v t="${total[$label]:-0}" -v n="$counted" \
        'BEGIN { printf "%-18s %6.2f ms\n", l ":", 1000 * t / n }'
done
span=$((reports[-1] - reports[1]))
frames=$((100 * (${#reports[@]} - 2)))
echo "frame              $((span / frames / 1000)).$(printf '%02d' $((span / frames % 1000 / 10))) ms (over $frames frames)"
# On a machine shared with other work the frame time stretches; the
# processor time the game took per frame does much less so.
awk -v t=$((ticks[-1] - ticks[1])) -v hz="$(getconf CLK_TCK)" -v n="$frames" \
    'BEGIN { printf "processor time     %6.2f ms per frame (all threads)\n", 1000 * t / hz / n }'
