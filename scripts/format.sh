#!/usr/bin/env bash
# Formats the C++ sources of the tree with clang-format (14, Debian's
# clang-format, from the bootstrap) and the .clang-format at the top.
#   scripts/format.sh           rewrites every file that is not formatted
#   scripts/format.sh --check   changes nothing; lists the files that are not
#                               formatted and fails when there is one
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
format="${CLANG_FORMAT:-clang-format}"
mode=apply
case "${1:-}" in
  "") ;;
  --check) mode=check ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac
if ! command -v "$format" >/dev/null 2>&1; then
  echo "format: $format is not installed (scripts/bootstrap.sh installs it)" >&2
  exit 1
fi

# The tracked sources only: a build directory or a stray file is none of the
# tree's. Names are passed NUL-separated, so no name is split.
mapfile -d '' files < <(git ls-files -z -- 'src/*.cpp' 'src/*.h' 'qt/*.cpp' 'qt/*.h' 'tests/*.cpp' 'tests/*.h' \
  'bench/*.cpp' 'bench/*.h' 'tools/*.cpp' 'tools/*.h' 'fuzz/*.cpp' 'fuzz/*.h')
if [ ${#files[@]} -eq 0 ]; then
  echo "format: no sources found under $here" >&2
  exit 1
fi

if [ "$mode" = apply ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 32 -P "$(nproc)" "$format" -i --style=file
  exit 0
fi
# Each file against its formatted self; each name is written in one write,
# so the parallel runs do not interleave within a name.
export format
unformatted="$(printf '%s\0' "${files[@]}" | xargs -0 -n 32 -P "$(nproc)" sh -c '
  for f; do "$format" --style=file "$f" | cmp -s - "$f" || printf "%s\n" "$f"; done' sh | sort)"
if [ -n "$unformatted" ]; then
  sed 's/^/format: not formatted: /' <<<"$unformatted" >&2
  echo "format: $(wc -l <<<"$unformatted") of ${#files[@]} files not formatted; scripts/format.sh formats them" >&2
  exit 1
fi
echo "format: ${#files[@]} files formatted"
