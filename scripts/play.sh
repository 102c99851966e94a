#!/usr/bin/env bash
# Builds the game and starts it on this checkout's data/ folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$root/build" --target rollcity -j"$(nproc)"

cd "$root"
if [ -z "${DISPLAY:-}" ]; then
    echo "No display: DISPLAY is not set, so the game starts under Xvfb, where its window" \
         "cannot be seen. Its log goes to this console and data/logfile.txt; Ctrl+C stops it."
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$root/build/src/rollcity" "$@"
fi
exec "$root/build/src/rollcity" "$@"
