#!/usr/bin/env bash
# Runs clang-tidy (Debian's clang-tidy, from the bootstrap) with the checks
# of .clang-tidy over the Qt-free core (src/) and the converter
# (tools/convert/, without its Qt page printer), in parallel, through the
# compile commands of a configured build. Fails on any finding.
#   scripts/tidy.sh [BUILD_DIR]     (default: build)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: no $build/compile_commands.json; configure the build first" >&2
  exit 1
fi
for tool in run-clang-tidy clang-tidy; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "tidy: $tool is not installed (scripts/bootstrap.sh installs it)" >&2
    exit 1
  fi
done
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
# The file arguments are regular expressions over the paths of the database.
if run-clang-tidy -quiet -j "${GALVO_TIDY_JOBS:-$(nproc)}" -p "$build" \
  "^$here/src/" "^$here/tools/convert/(?!qt/)" >"$log" 2>&1; then
  echo "tidy: no findings"
  exit 0
fi
# The findings with their notes, without the progress lines, the counts and
# the colours clang-tidy writes even into a file.
sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -v -e '^clang-tidy' -e '^[0-9]* warnings\? generated' -e '^Suppressed' -e '^Use -header-filter' \
  -e '^$' >&2 || true
echo "tidy: findings above (.clang-tidy says which checks run and why some do not)" >&2
exit 1
