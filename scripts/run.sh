#!/usr/bin/env bash
# Bootstraps the machine, builds Galvotrace and starts it against the
# simulated instrument, where it keeps galvtrac.ini and vorn.cal: in the
# directory GALVO_HOME names, or else in the program's data directory
# ($XDG_DATA_HOME/galvotrace, ~/.local/share/galvotrace without it), the one
# the desktop entry starts it in.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/bootstrap.sh"
build="${GALVO_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel --target galvotrace
if [ -n "${GALVO_HOME:-}" ]; then
  mkdir -p "$GALVO_HOME"
  cd "$GALVO_HOME"
  exec "$build/qt/galvotrace" "$@"
fi
exec "$build/qt/galvotrace" --data-home "$@"
