#!/usr/bin/env bash
# Installs the Debian packages this project needs to build, run and test.
# Every set-up path (play.sh, test.sh, .ci/run) goes through this one script.
set -euo pipefail

PACKAGES=(
    # toolchain
    g++ clang cmake pkg-config make
    # windowing, OpenGL and images
    freeglut3-dev libglew-dev libglu1-mesa-dev libgl1-mesa-dri libdevil-dev libx11-dev
    # physics
    libbullet-dev
    # sound
    libopenal-dev libsndfile1-dev
    # model files and the content generator
    zlib1g-dev libjpeg-dev libfreetype-dev fonts-dejavu-core
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev libassimp-dev
    # the soak run's backtraces
    gdb
    # libFuzzer for the FBX reader's fuzz test
    libclang-rt-dev
    # headless display and input for the tests and for machines without a screen
    xvfb xauth xdotool x11-utils libxcomposite-dev libxtst-dev
)

missing=()
for package in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them as root, then run this command again:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi

echo "Installing Debian packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
