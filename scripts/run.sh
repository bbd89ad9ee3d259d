#!/usr/bin/env bash
# Bootstraps the machine, builds Galvotrace and starts it against the
# simulated instrument, in the directory given by GALVO_HOME (default:
# ~/.local/share/galvotrace), where it keeps galvtrac.ini and vorn.cal.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/bootstrap.sh"
build="${GALVO_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel --target galvotrace
home="${GALVO_HOME:-$HOME/.local/share/galvotrace}"
mkdir -p "$home"
cd "$home"
exec "$build/qt/galvotrace" "$@"
