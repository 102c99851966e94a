#!/usr/bin/env bash
# Makes the README's picture from the real game: builds it, starts it under
# Xvfb in a window of 1024 x 768, leaves the start text, zooms the camera out a little,
# lets the world run for a few seconds and saves the window at half its size
# as a JPEG.
#
#   scripts/screenshot.sh [OUTPUT]      (default docs/screenshot.jpg)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

if [ "${1:-}" != "--inside-xvfb" ]; then
    output="$(realpath -m "${1:-$root/docs/screenshot.jpg}")"
    "$root/scripts/install-deps.sh"
    cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
    cmake --build "$root/build" --target rollcity windowshot -j4 > /dev/null
    # A display of its own, always: the picture does not depend on the desktop.
    exec xvfb-run -a -s "-screen 0 1600x1200x24" "$0" --inside-xvfb "$output"
fi
output="$2"
export ALSOFT_DRIVERS=null
cd "$root"
mkdir -p "$(dirname "$output")"

console="$(mktemp)"
"$root/build/src/rollcity" > "$console" 2>&1 &
game=$!
trap 'kill "$game" 2>/dev/null || true; rm -f "$console"' EXIT
until grep -q "G A M E   R U N N I N G" "$console"; do
    kill -0 "$game" 2>/dev/null || { cat "$console"; exit 1; }
    sleep 0.2
done
window=$(xdotool search --sync --name '^Roll City$' | head -n 1)
xdotool sleep 0.5 key space
xdotool keydown minus sleep 1.5 keyup minus
sleep 4
"$root/build/tools/shot/windowshot" "$window" "$output" 2 80
echo "$output: $(stat -c %s "$output") bytes"
