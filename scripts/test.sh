#!/usr/bin/env bash
# Builds everything and runs every test. GL and window tests run under Xvfb
# with Mesa's software renderer; sound tests use OpenAL Soft's null output.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$root/build" -j"$(nproc)"

# The physics layer and its tests once more under ThreadSanitizer: a small
# second build of just that target, which must report no data race.
cmake -S "$root" -B "$root/build-tsan" -DCMAKE_BUILD_TYPE=Debug -DROLLCITY_BUILD_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread > /dev/null
cmake --build "$root/build-tsan" --target physics_tests -j"$(nproc)"
TSAN_OPTIONS="halt_on_error=1" "$root/build-tsan/tests/physics_tests" --gtest_brief=1

# The unit tests once more under AddressSanitizer, which reports a read of
# freed or foreign memory at once. Leaks are not checked: by design the game
# frees nothing before it exits.
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DROLLCITY_BUILD_BENCHMARKS=OFF \
    "-DCMAKE_CXX_FLAGS=-fsanitize=address -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address > /dev/null
cmake --build "$root/build-asan" --target unit_tests -j"$(nproc)"
ASAN_OPTIONS="detect_leaks=0" ALSOFT_DRIVERS=null "$root/build-asan/tests/unit_tests" --gtest_brief=1

cd "$root/build"
export ALSOFT_DRIVERS=null
export LIBGL_ALWAYS_SOFTWARE=1
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j"$(nproc)"
