#!/usr/bin/env bash
# Installs, on a Debian 12 machine, every package the build, the tests (the
# install test formats the manual pages, validates the desktop entry and
# asks the desktop's type of a data file; the export test validates JSON
# Schemas), the formatter and clang-tidy of scripts/test.sh, the benchmarks
# and trying the program under Xvfb need, and the de_DE.UTF-8
# locale the tests of locale-independent number texts switch to. Installs
# only what is missing, so it is cheap to run again. Works as root or
# through sudo.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgl-dev libxlsxwriter-dev zlib1g-dev
  fonts-dejavu-core locales
  xvfb xauth xdotool imagemagick poppler-utils
  clang libclang-rt-14-dev clang-format clang-tidy
  man-db groff-base desktop-file-utils shared-mime-info libglib2.0-bin
  python3 python3-jsonschema
)

# Sets as_root to the prefix that runs a command as root, or stops with
# what could not be done ($1).
become_root() {
  if [ "$(id -u)" -eq 0 ]; then
    as_root=()
  elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
  else
    echo "bootstrap: $1 and no way to become root" >&2
    exit 1
  fi
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  become_root "missing packages (${missing[*]})"
  echo "bootstrap: installing ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# locale -a writes the name as de_DE.utf8. Its list is read whole first: grep
# -q stopping early must not make the listing fail under pipefail.
locales="$(locale -a 2>/dev/null || true)"
if ! grep -qix 'de_DE\.utf-\{0,1\}8' <<<"$locales"; then
  become_root "no de_DE.UTF-8 locale"
  echo "bootstrap: generating the de_DE.UTF-8 locale"
  if grep -q '^[# ]*de_DE\.UTF-8 UTF-8' /etc/locale.gen; then
    "${as_root[@]}" sed -i 's/^[# ]*\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  else
    echo 'de_DE.UTF-8 UTF-8' | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  "${as_root[@]}" locale-gen
fi
