#!/usr/bin/env bash
# Installs the Debian 12 packages Sightline builds and runs with, when missing.
# Uses apt-get directly as root, otherwise through sudo. Downloads nothing else.
# With --fuzz, also the clang toolchain the fuzz targets need; with --web, the
# browser build's compiler and the browser its tests drive.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  nlohmann-json3-dev libglm-dev libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libepoxy-dev libegl-dev libgles-dev libgl1-mesa-dri
  libbullet-dev librecast-dev libstb-dev fonts-dejavu-core
  dpkg-dev file lintian desktop-file-utils
)
if [ "${1:-}" = "--fuzz" ]; then PACKAGES=(clang libclang-rt-14-dev); fi
if [ "${1:-}" = "--web" ]; then
  PACKAGES=(emscripten chromium chromium-driver python3 vorbis-tools fonttools fonts-dejavu-core libstb-dev nlohmann-json3-dev
    libglm-dev ninja-build)
  command -v npm >/dev/null || PACKAGES+=(npm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
