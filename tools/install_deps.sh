#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, skipping those already there.
set -euo pipefail

packages=(
  cmake g++ make pkg-config clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libglm-dev libstb-dev
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri
  libopenal-dev libvorbis-dev fonts-dejavu-core
  xvfb xauth xdotool
  clang libclang-rt-14-dev
  locales
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "missing packages: ${missing[*]}; run this as root or install them" >&2
    exit 1
  fi
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q "${missing[@]}"
fi

# A locale with a decimal comma, so the tests can show that the store's numbers ignore it.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  if [[ $(id -u) -eq 0 ]]; then
    localedef -i de_DE -f UTF-8 de_DE.UTF-8
  else
    echo "note: no de_DE.UTF-8 locale; the locale test will be skipped" >&2
  fi
fi
