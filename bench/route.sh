#!/usr/bin/env bash
# Timed runs of the real game along the level's way to the princess: one
# run per stop of the way (the square at the start with the shed, the
# garden and the yard; the pontoon in the river, where both water passes
# run; the ferry's south jetty; the rose garden), the ball started there
# and the camera turned once round it in steps, so that every view of the
# way is drawn. Reports, over all runs, the start-up time (process start to
# "G A M E   R U N N I N G"), the median and the worst frame of the game's
# own timing report (one frame in a hundred, the sum of its stages), the
# median and the worst mean frame time between two reports, the processor
# time the game took per frame (all its threads; a machine busy with other
# work stretches it much less than the frame time), and the peak resident
# memory of any run (/usr/bin/time -v).
#
#   bench/route.sh [SECONDS]        (per stop; default 12)
#
# The data folder is this checkout's, with only the start changed, in a
# temporary folder. Needs a built game (build/src/rollcity), xdotool and
# /usr/bin/time; without a display it runs itself under Xvfb at
# 1024 x 768, where Mesa draws with llvmpipe.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-12}"
binary="$root/build/src/rollcity"
stops=(
    "tx=400,ty=12,tz=-400"
    "tx=418.75,ty=7.7,tz=-568.5"
    "tx=418.75,ty=7.7,tz=-592.5"
    "tx=421.9,ty=12,tz=-604"
)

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
cd "$folder"

# The median and the largest of the numbers on standard input, in ms.
median_and_worst() {
    sort -g | awk 'NF { v[++n] = $1 } END {
        if (n == 0) { printf "none"; exit }
        printf "median %.1f ms, worst %.1f ms (%d values)", v[int((n + 1) / 2)], v[n], n }'
}

startups=()
sampled=()
spans=()
processor=()
peak=0
for start in "${stops[@]}"; do
    sed "s/^PrinceStartPos\t.*/PrinceStartPos\t$start/" "$root/data/settings.ini" > "$folder/data/settings.ini"
    first=${#spans[@]}
    launched=${EPOCHREALTIME/./}
    coproc GAME { exec /usr/bin/time -v -o "$folder/time.txt" "$binary"; }
    running=""
    reports=()
    ticks=()
    stages=0
    while IFS= read -r line <&"${GAME[0]}"; do
        now=${EPOCHREALTIME/./}
        case "$line" in
        *"G A M E   R U N N I N G"*)
            running=$now
            startups+=($(((now - launched) / 1000)))
            # A key leaves the start text; the first move of the pointer
            # only places it, each later one turns the camera by a degree a
            # pixel: once round in twelve steps over the run.
            (xdotool sleep 0.3 key space sleep 0.3 mousemove 600 400
            for ((step = 0; step < 12; ++step)); do
                xdotool sleep "$(awk -v s="$seconds" 'BEGIN { print s / 13 }')" mousemove_relative -- 30 0
            done) &
            ;;
        "Shadow Map:"* | "Entity Sammlung:"* | "Wasser Reflektion:"* | "Wasser Refraktion:"*)
            stages=$(awk -v a="$stages" -v b="${line##*[[:space:]]}" 'BEGIN { print a + b }')
            ;;
        "Rendering:"*)
            stages=$(awk -v a="$stages" -v b="${line##*[[:space:]]}" 'BEGIN { print a + b }')
            # The first report of a run is of the first frame, which still
            # loads textures: it is not counted.
            if [ -n "$running" ] && ((${#reports[@]} >= 1)); then
                sampled+=("$stages")
                spans+=($(((now - reports[-1]) / 100)))
            fi
            if [ -n "$running" ]; then
                reports+=("$now")
                # The game's processor time so far, in clock ticks.
                read -ra stat < "/proc/$(pgrep -P "$GAME_PID")/stat"
                ticks+=($((stat[13] + stat[14])))
            fi
            stages=0
            ;;
        esac
        if [ -n "$running" ] && ((now - running > seconds * 1000000)); then
            break
        fi
    done
    # The game ends on SIGTERM; time reports it and its peak memory.
    kill -TERM $(pgrep -P "$GAME_PID") 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
    [ -n "$running" ] || { echo "$start: the game did not reach G A M E   R U N N I N G"; exit 1; }
    if ((${#ticks[@]} >= 2)); then
        processor+=($(awk -v t=$((ticks[-1] - ticks[0])) -v hz="$(getconf CLK_TCK)" -v n=$((100 * (${#ticks[@]} - 1))) \
            'BEGIN { print 1000 * t / hz / n }'))
    fi
    rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$folder/time.txt")
    ((rss > peak)) && peak=$rss
    echo "stop $start: start-up ${startups[-1]} ms, frame $(printf '%s\n' "${spans[@]:first}" |
        awk '{ print $1 / 1000 }' | median_and_worst), peak $((rss / 1024)) MB"
done

echo "start-up:             $(printf '%s\n' "${startups[@]}" | median_and_worst)"
echo "frame (report):       $(printf '%s\n' "${sampled[@]}" | awk '{ print 1000 * $1 }' | median_and_worst)"
echo "frame (100-frame mean): $(printf '%s\n' "${spans[@]}" | awk '{ print $1 / 1000 }' | median_and_worst)"
echo "processor time:       $(printf '%s\n' "${processor[@]}" | median_and_worst) per frame"
echo "peak memory:          $((peak / 1024)) MB"
echo "load average:         $(cut -d' ' -f1-3 /proc/loadavg)"
