#!/usr/bin/env bash
# Builds everything and runs every test. GL and window tests run under Xvfb
# with Mesa's software renderer; sound tests use OpenAL Soft's null output.
# No test waits on the clock: what must come is waited for, and only a hang
# runs into a bound, so the command holds on a small or busy machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
# Where the time goes, stage by stage.
stage() { echo "=== $1 ($SECONDS s since the start)"; }

stage "packages"
"$root/scripts/install-deps.sh"
stage "build"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$root/build" -j"$jobs"

export ALSOFT_DRIVERS=null
export LIBGL_ALWAYS_SOFTWARE=1
display=(xvfb-run -a -s "-screen 0 1280x1024x24")

# ThreadSanitizer, in a second build that must report no data race: the
# physics layer's tests, and the scenario tests that use the physics step's
# thread in every way the game does while a step is in flight: rolling
# (every frame reads the actors' poses to draw them while the next step runs;
# the camera's ray comes earlier, after the last step is collected), the save
# point's pose and the editor's placement with its ray, a lever that turns a
# gate and fires a teleporter, and the ferry that carries the ball. They share
# one process and one start of the world. The data files come from the first
# build.
stage "ThreadSanitizer"
step_thread_scenarios="ScenarioTest.HoldingWRollsTheBallAlongTheCameraWithTheCameraBehind"
step_thread_scenarios+=":ScenarioTest.SavePointKeysAndEditorPlacementMoveTheBallWhileItsStepRuns"
step_thread_scenarios+=":MechanismScenarioTest.TheYardsLeversWorkItsGateAndItsTeleporterLeadsToTheFerry"
step_thread_scenarios+=":MechanismScenarioTest.TheFerryCarriesTheBallAcrossTheRiver"
cmake -S "$root" -B "$root/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROLLCITY_BUILD_BENCHMARKS=OFF \
    -DROLLCITY_MAKE_CONTENT=OFF -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread \
    > /dev/null
cmake --build "$root/build-tsan" --target physics_tests scenario_tests -j"$jobs"
# The software GL allocates blocks of 64 kB for every frame; the sanitizer
# clears the shadow of blocks above its threshold by mapping it anew, a
# system call each, which made the game's start-up ten times slower.
export TSAN_OPTIONS="halt_on_error=1 suppressions=$root/tests/tsan.supp clear_shadow_mmap_threshold=4194304"
"$root/build-tsan/tests/physics_tests" --gtest_brief=1
"${display[@]}" "$root/build-tsan/tests/scenario_tests" --gtest_brief=1 \
    --gtest_filter="$step_thread_scenarios"
unset TSAN_OPTIONS

stage "AddressSanitizer"
# The unit tests once more under AddressSanitizer, which reports a read of
# freed or foreign memory at once. Leaks are not checked: by design the game
# frees nothing before it exits.
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DROLLCITY_BUILD_BENCHMARKS=OFF \
    "-DCMAKE_CXX_FLAGS=-fsanitize=address -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address > /dev/null
cmake --build "$root/build-asan" --target unit_tests -j"$jobs"
ASAN_OPTIONS="detect_leaks=0" "$root/build-asan/tests/unit_tests" --gtest_brief=1

stage "all tests"
cd "$root/build"
"${display[@]}" ctest --output-on-failure -j"$jobs"
stage "done"
