#!/usr/bin/env bash
# Builds and runs the benchmarks that judge the goals, in the real window
# under an X server, and prints their goals and figures as one Markdown
# table (docs/benchmarks.md's): each row the figure a goal judges, its least /
# median / greatest over the rounds, and "met" or "short". The whole output
# of every benchmark is kept in the log directory.
#
#   scripts/bench.sh            an X server of its own (xvfb-run)
#   DISPLAY=:95 scripts/bench.sh    the X server on display :95
#
# GALVO_BUILD_DIR (build), GALVO_BENCH_LOGS (a new temporary directory) and
# GALVO_BENCH_ROUNDS (pairs of program and bare loop per load, 4) may be set.
# Exits with 1 when a goal is short. The machine's other work shows in the
# figures; the load average is printed with them.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${GALVO_BUILD_DIR:-$here/build}"
logs="${GALVO_BENCH_LOGS:-$(mktemp -d /tmp/galvo-bench.XXXXXX)}"
mkdir -p "$logs"
benches=(bench_qt_timing bench_qt_smu bench_qt_window_paint bench_datafile bench_analysis bench_convert bench_qt_soak)

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel --target "${benches[@]}" >/dev/null

run() {
  if [ -n "${DISPLAY:-}" ]; then
    QT_QPA_PLATFORM=xcb "$@"
  else
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1400x900x24" "$@"
  fi
}

status=0
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
for bench in "${benches[@]}"; do
  run "$build/bench/$bench" >"$logs/$bench.txt" 2>"$logs/$bench.err" || status=$?
done
load_after="$(cut -d' ' -f1-3 /proc/loadavg)"

echo "Command: scripts/bench.sh (DISPLAY=${DISPLAY:-xvfb-run}, GALVO_BENCH_ROUNDS=${GALVO_BENCH_ROUNDS:-4}), $(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git -C "$here" rev-parse --short HEAD)"
echo "Load average before / after: $load_before / $load_after ($(nproc) processors)"
echo
echo "| Program | Goal or figure | Figure (min / median / max) | Verdict |"
echo "|---|---|---|---|"
for bench in "${benches[@]}"; do
  # The rows as printed together at the program's end.
  sed -n '/^Goals (figure, then min \/ median \/ max):$/,$p' "$logs/$bench.txt" | grep '^| '
done
echo
echo "Full output: $logs"
exit "$status"
