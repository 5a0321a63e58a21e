#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the private test network need.
# Sourced by ./test and ./run. Does nothing when everything is already there.
KVA_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libjpeg62-turbo-dev
  clang libclang-rt-14-dev
  fonts-wine xvfb xauth imagemagick
  iproute2 util-linux procps xdg-utils
  desktop-file-utils appstream dpkg-dev file
  openbox xdotool
  poppler-utils
)

kva_missing_packages() {
  local p missing=()
  for p in "${KVA_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  echo "${missing[@]}"
}

kva_install_deps() {
  local missing
  missing=$(kva_missing_packages)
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

# Configures (first time only) and builds the tree into $KVA_BUILD_DIR.
kva_build() {
  local dir="${KVA_BUILD_DIR:-build}"
  if [ ! -f "$dir/build.ninja" ]; then
    cmake --preset default -B "$dir" || return 1
  fi
  cmake --build "$dir" || return 1
}
