#!/usr/bin/env bash
# Builds everything and runs every test. GL and window tests run under Xvfb
# with Mesa's software renderer; sound tests use OpenAL Soft's null output.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$root/build" -j"$(nproc)"

export ALSOFT_DRIVERS=null
export LIBGL_ALWAYS_SOFTWARE=1

# The physics layer's tests and the scenario tests (the real game, whose
# physics steps on a thread of its own while frames are drawn) once more
# under ThreadSanitizer, in a second build that must report no data race.
# The data files come from the first build. Each scenario test runs in a
# process of its own, as in the main run below; a sanitized process takes
# more memory, so half as many run at once.
cmake -S "$root" -B "$root/build-tsan" -DCMAKE_BUILD_TYPE=Debug -DROLLCITY_BUILD_BENCHMARKS=OFF \
    -DROLLCITY_MAKE_CONTENT=OFF -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread \
    > /dev/null
cmake --build "$root/build-tsan" --target physics_tests scenario_tests -j"$(nproc)"
export TSAN_OPTIONS="halt_on_error=1 suppressions=$root/tests/tsan.supp"
"$root/build-tsan/tests/physics_tests" --gtest_brief=1
(cd "$root/build-tsan" &&
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest -R Scenario --output-on-failure -j"$((($(nproc) + 1) / 2))")
unset TSAN_OPTIONS

# The unit tests once more under AddressSanitizer, which reports a read of
# freed or foreign memory at once. Leaks are not checked: by design the game
# frees nothing before it exits.
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DROLLCITY_BUILD_BENCHMARKS=OFF \
    "-DCMAKE_CXX_FLAGS=-fsanitize=address -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address > /dev/null
cmake --build "$root/build-asan" --target unit_tests -j"$(nproc)"
ASAN_OPTIONS="detect_leaks=0" "$root/build-asan/tests/unit_tests" --gtest_brief=1

cd "$root/build"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j"$(nproc)"
