#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, skipping those already there.
set -euo pipefail
source "$(dirname "$0")/apt_install.sh"

packages=(
  cmake g++ make pkg-config clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libglm-dev libstb-dev
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri
  libopenal-dev libvorbis-dev fonts-dejavu-core
  xvfb xauth xdotool
  clang
  locales
)

install_missing "${packages[@]}"

# The sanitizers' and the fuzzer's runtime must match the clang that is installed, whatever
# version the release ships.
clang_major=$(clang -dumpversion | cut -d. -f1)
install_missing "libclang-rt-${clang_major}-dev"

# A locale with a decimal comma, so the tests can show that the store's numbers ignore it.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  if [[ $(id -u) -eq 0 ]]; then
    localedef -i de_DE -f UTF-8 de_DE.UTF-8
  else
    echo "note: no de_DE.UTF-8 locale; the locale test will be skipped" >&2
  fi
fi
