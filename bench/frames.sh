#!/usr/bin/env bash
# Frame times of the real game from fixed views of this checkout's world, at
# 1024 x 768 under Xvfb, where Mesa draws with llvmpipe: per view the median,
# 90th percentile and worst frame, the processor time per frame of all
# threads, the resident memory after the view (and its peak so far), and
# the mean stages and draw calls per pass of the game's own timing report.
#
#   bench/frames.sh [FRAMES] [VIEW...]
#
# FRAMES per view (default 300; the timing report comes every 100 frames);
# views: start street lake river dusk skyline (default: all). Needs a built
# frame_times (build/bench/frame_times). With FRAME_TIMES_IMAGES set to a
# folder, the last frame of each view is saved there as VIEW.ppm; with
# FRAME_TIMES_DAY set to a share of the day (0 to 1), every view is drawn at
# that time of day, so that pictures before and after a change match.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tool="$root/build/bench/frame_times"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
[ -x "$tool" ] || { echo "no $tool: build it first (cmake --build build --target frame_times)"; exit 1; }
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
frames=300
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then
    frames=$1
    shift
fi
"$tool" "$root/data" "$frames" "$@"
