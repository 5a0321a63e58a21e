#!/usr/bin/env bash
# The Debian packages the scripts need, and the build they share. Sourced by
# ./run, ./test, ./benchmark and .ci/run; each installs only its own lists.

# Building the tree and running the wizard in the private test network.
KVA_RUN_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libjpeg62-turbo-dev
  fonts-wine
  iproute2 util-linux procps xdg-utils
)
# A virtual display: the tests and the benchmarks.
KVA_DISPLAY_PACKAGES=(xvfb xauth)
# What only the tests need: clang and its sanitizer runtime for the fuzz
# targets, a window manager and a mouse for the drag test, the install and
# package checks, and reading back the printed summary.
KVA_TEST_PACKAGES=(
  clang libclang-rt-14-dev
  openbox xdotool
  desktop-file-utils appstream dpkg-dev file
  poppler-utils
)

# The packages named that are not installed, space-separated.
kva_missing_packages() {
  local p missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  echo "${missing[@]}"
}

# kva_install_deps PACKAGE...: installs what is missing of them (as root), or
# prints the one apt-get line to run and fails.
kva_install_deps() {
  local missing
  missing=$(kva_missing_packages "$@")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages. Install them as root, then run this command again:" >&2
    echo "  sudo apt-get install -y $missing" >&2
    return 1
  fi
  echo "Installing: $missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq || return 1
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends $missing || return 1
}

# What a configuration depends on beyond the sources: the presets, and which
# of the packages are installed (a clang installed later brings the fuzz
# targets in). A build folder whose stamp differs is configured again.
kva_configure_stamp() {
  local preset=$1
  echo "preset $preset"
  sha256sum CMakePresets.json
  dpkg-query -W -f='${Package} ${Version} ${db:Status-Status}\n' \
    "${KVA_RUN_PACKAGES[@]}" "${KVA_DISPLAY_PACKAGES[@]}" "${KVA_TEST_PACKAGES[@]}" 2>/dev/null
}

# kva_build PRESET DIR [TARGET...]: configures DIR from the preset when it is
# new or its stamp changed, then builds the targets (default: all).
kva_build() {
  local preset=$1 dir=$2
  shift 2
  local stamp="$dir/kva-configure.stamp" now
  now=$(kva_configure_stamp "$preset")
  if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$now" ]; then
    cmake --preset "$preset" -B "$dir" || return 1
    printf '%s\n' "$now" >"$stamp"
  fi
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build "$dir" "${targets[@]}" || return 1
}
