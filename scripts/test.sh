#!/usr/bin/env bash
# Bootstraps the machine, configures, builds and runs every test; then builds
# the core and its tests with clang as well and runs those, so the core stays
# portable between compilers. Arguments go to both CTest runs.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/bootstrap.sh"
# The bootstrap has installed every locale the tests switch to, so a test
# that finds one missing fails instead of skipping (CI is set by CI itself).
export CI="${CI:-1}"

build="${GALVO_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" "$@")

clang_build="${GALVO_CLANG_BUILD_DIR:-$here/build-clang}"
cmake -S "$here" -B "$clang_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DGALVO_WITH_QT=OFF -DGALVO_WITH_BENCH=OFF
cmake --build "$clang_build" --parallel
(cd "$clang_build" && ctest --output-on-failure --parallel "$(nproc)" "$@")
