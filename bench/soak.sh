#!/usr/bin/env bash
# A soak run of the real game: it is started on an X server of its own and
# played through X for a given time as a restless player would: movement
# keys held alone and together, the brake, the zoom, mouse turns, "e", the
# function keys F2 to F12 (and F1's help), the pause (and the quit dialog
# opened and left from it), the save point set and returned to, and the
# editor switched on, its camera flown, the ground picked and the ball put
# there. The ball starts by one of the level's mechanisms (START), and the
# save point keeps bringing it back there.
#
#   bench/soak.sh [MINUTES] [START]
#
# MINUTES of driven play (default 20). START is a place of the level's way,
# each with mechanisms in reach of "e": "square" (the start, among the
# characters and the football; the default), "shed" (the lantern and the
# shed's door), "yard" (the levers of the yard's gate and the fan),
# "pontoon" (the ferry and the river's ground), "jetty" (the ferry's
# far end, its box and the teleporter to the rose garden) or "garden" (the
# rose garden's gate and the princess), or any transform text.
#
# Environment:
#   SOAK_BINARY  the game to run (default build/src/rollcity); a build under
#                ThreadSanitizer or AddressSanitizer runs as well, with the
#                project's suppressions, and its reports are counted.
#   SOAK_WINDOW  the window's size as WIDTHxHEIGHT (default: the settings').
#   SOAK_SEED    the seed of the player's choices (default: the process id).
#   SOAK_KEEP    a folder to keep the run in (its data folder, log, console,
#                core); by default a temporary one, removed after a clean
#                run and kept when the game died or a sanitizer reported.
#
# A crash keeps its core file (or, where the system does not let a user keep
# one, the game runs under gdb) and prints the backtrace of every thread.
# The report gives the length of the play, whether the game died, its
# resident memory at the start of play and at the end with the growth per
# minute, and the size of the log. Needs a built game, xdotool, Xvfb and
# gdb; it always starts its own X server (xvfb-run -a), whatever DISPLAY is.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

if [ -z "${SOAK_OWN_DISPLAY:-}" ]; then
    export SOAK_OWN_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

minutes="${1:-20}"
start="${2:-square}"
binary="${SOAK_BINARY:-$root/build/src/rollcity}"
seed="${SOAK_SEED:-$$}"
case "$start" in
square) start="tx=400,ty=12,tz=-400" ;;
shed) start="tx=407.5,ty=12,tz=-394.7" ;;
yard) start="tx=419.5,ty=12,tz=-380.5" ;;
pontoon) start="tx=418.75,ty=7.7,tz=-568.5" ;;
jetty) start="tx=418.75,ty=7.7,tz=-592.5" ;;
garden) start="tx=421.9,ty=12,tz=-604" ;;
esac
[ -x "$binary" ] || { echo "no game at $binary: build it first"; exit 1; }
binary="$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")"

export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
export LIBGL_ALWAYS_SOFTWARE="${LIBGL_ALWAYS_SOFTWARE:-1}"
# A sanitizer's report names the fault and its stack itself; ThreadSanitizer
# goes on after one, so that a run counts every race it meets, and clears
# the shadow of the software GL's many 64 kB blocks without a system call
# each, which would slow the game tenfold.
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=0 second_deadlock_stack=1 suppressions=$root/tests/tsan.supp clear_shadow_mmap_threshold=4194304}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

if [ -n "${SOAK_KEEP:-}" ]; then
    folder="$SOAK_KEEP"
    mkdir -p "$folder"
else
    folder="$(mktemp -d "${TMPDIR:-/tmp}/soak.XXXXXX")"
fi
mkdir -p "$folder/data"
for entry in "$root"/data/*; do
    case "$(basename "$entry")" in
    settings.ini | logfile.txt) ;;
    *) ln -sfn "$entry" "$folder/data/" ;;
    esac
done
settings=(-e "s/^PrinceStartPos\t.*/PrinceStartPos\t$start/")
if [ -n "${SOAK_WINDOW:-}" ]; then
    settings+=(-e "s/^window_width\t.*/window_width\t${SOAK_WINDOW%x*}/"
        -e "s/^window_height\t.*/window_height\t${SOAK_WINDOW#*x}/")
fi
sed "${settings[@]}" "$root/data/settings.ini" > "$folder/data/settings.ini"
cd "$folder"
rm -f core* ./*.core console.txt errors.txt backtrace.txt

# A core is kept where the kernel writes it into the working folder and the
# limit may be raised; otherwise gdb holds the game and prints the stacks.
pattern="$(cat /proc/sys/kernel/core_pattern 2>/dev/null || echo '|')"
if [[ "$pattern" != "|"* && "$pattern" != */* ]] && ulimit -c unlimited 2>/dev/null; then
    (exec "$binary" > console.txt 2> errors.txt) &
    launcher=$!
    game=$launcher
    under_gdb=""
else
    (exec gdb -q -batch -ex "handle SIGTERM nostop noprint pass" -ex "handle SIGPIPE nostop noprint pass" \
        -ex run -ex "thread apply all bt" --args "$binary" > console.txt 2> errors.txt) &
    launcher=$!
    game=""
    under_gdb=1
fi

alive() {
    [ -n "$game" ] && kill -0 "$game" 2>/dev/null && [ "$(awk '{ print $3 }' "/proc/$game/stat" 2>/dev/null)" != Z ]
}

resident_kb() {
    awk '/^VmRSS:/ { print $2 }' "/proc/$game/status" 2>/dev/null || echo 0
}

# The game reaches its world within a bound only a hang reaches, however
# slow a sanitizer and a busy machine make the start-up.
launched=$SECONDS
while ! grep -q "G A M E   R U N N I N G" console.txt 2>/dev/null; do
    if [ -n "$under_gdb" ] && [ -z "$game" ]; then
        game="$(pgrep -P "$launcher" | head -n 1 || true)"
    fi
    if ! kill -0 "$launcher" 2>/dev/null || ((SECONDS - launched > 1800)); then
        echo "the game did not reach G A M E   R U N N I N G (folder $folder)"
        tail -n 20 console.txt errors.txt 2>/dev/null || true
        exit 1
    fi
    sleep 1
done
[ -n "$game" ] || game="$(pgrep -P "$launcher" | head -n 1)"
startup=$((SECONDS - launched))

# Keys go to the game's window, found by its title; the first move of the
# pointer only places it in the window.
window="$(xdotool search --sync --name "^$(awk -F'\t' '$1 == "title" { print $2 }' data/settings.ini)\$" | head -n 1)"
xdotool windowfocus --sync "$window" mousemove --window "$window" 200 150 sleep 0.5 key space sleep 0.5 key 1

# The player's choices come from bash's generator, seeded, so that a run can
# be played again; no choice is drawn in a subshell, which would not advance it.
RANDOM=$seed
movement=(w s a d "w a" "w d" "s a" "s d" "w s" "a d")

hold_keys() {
    local keys=($1)
    xdotool keydown "${keys[@]}" sleep "$2" keyup "${keys[@]}"
}

turn_mouse() {
    local steps=$((1 + RANDOM % 6)) dx=$((RANDOM % 81 - 40)) dy=$((RANDOM % 21 - 10))
    for ((i = 0; i < steps; ++i)); do
        xdotool mousemove_relative -- "$dx" "$dy" sleep 0.1
    done
}

# The editor: on, the camera turned and flown, the ground under it picked
# and, every other time, the ball put there; off again.
use_editor() {
    xdotool key F11 sleep 0.5
    turn_mouse
    hold_keys "${movement[RANDOM % 4]}" "0.$((1 + RANDOM % 9))"
    xdotool click 1 sleep 0.3
    if ((RANDOM % 2 == 0)); then
        xdotool click 3 sleep 0.3
    fi
    xdotool key F11
}

# The pause, now and then with the quit dialog opened and left from it
# (its answer turned to yes on the way, but never confirmed).
use_pause() {
    xdotool key p sleep $((1 + RANDOM % 4))
    if ((RANDOM % 3 == 0)); then
        xdotool key Escape sleep 0.5 key d sleep 0.3 key Escape sleep 0.5
    fi
    xdotool key p
}

# Back at the save point, which is then set there again, so that the ball
# keeps returning to the mechanisms of its start.
use_save_point() {
    xdotool key 2 sleep 0.3 key 1
}

act() {
    local choice=$((RANDOM % 100))
    if ((choice < 35)); then
        local keys="${movement[RANDOM % ${#movement[@]}]}"
        if ((RANDOM % 4 == 0)); then
            keys="$keys q"
        fi
        hold_keys "$keys" "$((1 + RANDOM % 5)).$((RANDOM % 10))"
    elif ((choice < 45)); then
        turn_mouse
    elif ((choice < 55)); then
        xdotool key e
    elif ((choice < 62)); then
        local zoom=(plus minus)
        hold_keys "${zoom[RANDOM % 2]}" "0.$((2 + RANDOM % 8))"
    elif ((choice < 75)); then
        xdotool key "F$((2 + RANDOM % 11))"
    elif ((choice < 80)); then
        xdotool key F1 sleep 1 key space
    elif ((choice < 86)); then
        use_pause
    elif ((choice < 93)); then
        use_save_point
    else
        use_editor
    fi
    sleep "0.$((RANDOM % 10))"
}

# The resident memory once a minute, from the start of play: seconds, kB.
: > memory.txt
played_from=$SECONDS
deadline=$((SECONDS + 60 * minutes))
next_sample=$SECONDS
while ((SECONDS < deadline)) && alive; do
    if ((SECONDS >= next_sample)); then
        echo "$((SECONDS - played_from)) $(resident_kb)" >> memory.txt
        next_sample=$((next_sample + 60))
    fi
    act 2>/dev/null || true
done
played=$((SECONDS - played_from))

died=""
if alive; then
    echo "$((SECONDS - played_from)) $(resident_kb)" >> memory.txt
    kill -TERM "$game"
fi
wait "$launcher" 2>/dev/null && status=0 || status=$?
if [ -n "$under_gdb" ]; then
    grep -q "received signal SIG" console.txt && died="$(grep -m1 "received signal SIG" console.txt)"
elif ((status != 0 && status != 143)) || ((played < 60 * minutes)); then
    died="exit status $status"
fi

races=$(grep -c "WARNING: ThreadSanitizer" errors.txt || true)
asan=$(grep -c "ERROR: AddressSanitizer" errors.txt || true)
log_bytes=$(stat -c %s data/logfile.txt 2>/dev/null || echo 0)

echo "binary:        $binary"
echo "start:         $start (seed $seed), start-up $startup s"
echo "played:        $((played / 60)) min $((played % 60)) s of $minutes min"
echo "died:          ${died:-no}"
# The first minutes load what comes into view: the growth is also given
# from the fifth minute on.
awk '{ t[NR] = $1; m[NR] = $2 / 1024 } END {
    if (NR == 0) { print "memory (RSS): no sample"; exit }
    printf "memory (RSS): %.1f MB at the start of play, %.1f MB at the end", m[1], m[NR]
    if (t[NR] > t[1]) printf ", %+.3f MB per minute", (m[NR] - m[1]) / ((t[NR] - t[1]) / 60)
    for (w = 1; w <= NR && t[w] < 300; ++w) {}
    if (w < NR && t[NR] > t[w]) printf " (%+.3f from minute 5)", (m[NR] - m[w]) / ((t[NR] - t[w]) / 60)
    printf "\n" }' memory.txt
echo "log:           $log_bytes bytes ($(wc -l < data/logfile.txt 2>/dev/null || echo 0) lines)"
echo "sanitizers:    $races ThreadSanitizer warnings, $asan AddressSanitizer errors"
echo "load average:  $(cut -d' ' -f1-3 /proc/loadavg)"

if [ -n "$died" ]; then
    core="$(ls -t core* ./*.core 2>/dev/null | head -n 1 || true)"
    if [ -n "$core" ]; then
        gdb -q -batch -ex "thread apply all bt" "$binary" "$core" > backtrace.txt 2>&1 || true
    elif [ -n "$under_gdb" ]; then
        sed -n '/received signal SIG/,$p' console.txt > backtrace.txt
    fi
    echo "--- backtrace ---"
    cat backtrace.txt 2>/dev/null || echo "(no core file)"
    echo "--- the game's errors ---"
    tail -n 60 errors.txt
    echo "--- the end of the log ---"
    tail -n 15 data/logfile.txt 2>/dev/null || true
fi
if [ -n "$died" ] || ((races + asan > 0)) || [ -n "${SOAK_KEEP:-}" ]; then
    echo "kept:          $folder"
else
    rm -rf "$folder"
fi
[ -z "$died" ] && ((races + asan == 0))
