#!/usr/bin/env bash
# Bootstraps the machine, configures, builds and runs every test with g++.
# Then the Qt-free library and its tests once more, built by clang (so the
# core stays portable between compilers) with AddressSanitizer and
# UndefinedBehaviorSanitizer in a build directory of their own, with a short
# run of each fuzz target (fuzz/). Both builds treat warnings as errors;
# clang-tidy (.clang-tidy) checks the core through the g++ build's compile
# commands, and every source must be formatted as scripts/format.sh formats
# it (GALVO_FORMAT_CHECK=0 skips that check for a work in progress). Arguments go to both CTest runs.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/bootstrap.sh"
# The bootstrap has installed every locale the tests switch to, so a test
# that finds one missing fails instead of skipping (CI is set by CI itself).
export CI="${CI:-1}"

if [ "${GALVO_FORMAT_CHECK:-1}" = 1 ]; then
  "$here/scripts/format.sh" --check
fi

build="${GALVO_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGALVO_WERROR=ON
cmake --build "$build" --parallel
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" "$@")
"$here/scripts/tidy.sh" "$build"

sanitize="${GALVO_SANITIZE_BUILD_DIR:-$here/build-sanitize}"
cmake -S "$here" -B "$sanitize" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DGALVO_WITH_QT=OFF -DGALVO_WITH_BENCH=OFF -DGALVO_FUZZ=ON -DGALVO_WERROR=ON
cmake --build "$sanitize" --parallel
cd "$sanitize"
UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure --parallel "$(nproc)" "$@"
