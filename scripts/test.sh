#!/usr/bin/env bash
# Builds everything and runs every test. GL and window tests run under Xvfb
# with Mesa's software renderer; sound tests use OpenAL Soft's null output.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$root/build" -j"$(nproc)"

cd "$root/build"
export ALSOFT_DRIVERS=null
export LIBGL_ALWAYS_SOFTWARE=1
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j"$(nproc)"
