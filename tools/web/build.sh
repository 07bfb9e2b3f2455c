#!/usr/bin/env bash
# Builds the browser version of Sightline into build/web/site (override the
# build folder with SIGHTLINE_WEB_BUILD).
#
# The C and C++ libraries come from Debian source packages, fetched with
# `apt-get source` through an apt configuration of this script's own (its own
# deb-src list, package lists and cache under the build folder, through
# APT_CONFIG; the system's apt setup is left alone), pinned by version and
# checked by SHA-256, then compiled with Debian's emscripten. Everything is
# kept in the build folder, so a second run only rebuilds what changed.
#
# SIGHTLINE_WEB_JOBS sets the parallel jobs (default: the number of cores).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
OUT="${SIGHTLINE_WEB_BUILD:-$ROOT/build/web}"
JOBS="${SIGHTLINE_WEB_JOBS:-$(nproc)}"
SOURCES="$OUT/sources"
DEPS="$OUT/deps"
mkdir -p "$OUT" "$SOURCES"

# Debian's emscripten runs on Debian's node modules (acorn and others); a node
# from elsewhere does not look there by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# A host pkg-config would hand the host's libraries to the browser build.
export PKG_CONFIG_LIBDIR=/nonexistent
unset PKG_CONFIG_PATH

# name, version, orig tarball, its SHA-256 (from the package's .dsc).
PACKAGES=(
  "recastnavigation 1.5.1+git20210215.e75adf8-1 recastnavigation_1.5.1+git20210215.e75adf8.orig.tar.gz c647e307d6cc62ba00bfd888e82da83844bf1e72f2c98bed2f1d95bac229b950"
  "libsdl2 2.26.5+dfsg-1 libsdl2_2.26.5+dfsg.orig.tar.gz b3f2c822151804125d08db94c65852f711c2e5df2145a59da120748dc32eb9c3"
  "bullet 3.24+dfsg-2 bullet_3.24+dfsg.orig.tar.xz 43c1edae2024ba18bb5d7bfd3bb2394b066a79151a29789504a2d8efcdc333d7"
)

fetch_sources() {
  local apt="$OUT/apt"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/state" "$apt/sources.list.d" \
    "$apt/preferences.d" "$SOURCES/download"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
    >"$apt/sources.list"
  cat >"$apt/apt.conf" <<EOF
Dir::State "$apt/state";
Dir::State::Lists "$apt/lists";
Dir::State::status "/var/lib/dpkg/status";
Dir::Cache "$apt/cache";
Dir::Etc::SourceList "$apt/sources.list";
Dir::Etc::SourceParts "$apt/sources.list.d";
Dir::Etc::Preferences "$apt/preferences";
Dir::Etc::PreferencesParts "$apt/preferences.d";
APT::Sandbox::User "$(id -un)";
EOF
  export APT_CONFIG="$apt/apt.conf"
  local need=()
  for p in "${PACKAGES[@]}"; do
    read -r name version tarball sum <<<"$p"
    [ -f "$SOURCES/download/$tarball" ] && echo "$sum  $SOURCES/download/$tarball" | sha256sum -c --quiet - 2>/dev/null ||
      need+=("$name=$version")
  done
  if [ ${#need[@]} -gt 0 ]; then
    [ -n "$(ls -A "$apt/lists" 2>/dev/null | grep -v partial)" ] || apt-get update -qq
    (cd "$SOURCES/download" && apt-get source -qq --download-only "${need[@]}")
  fi
  for p in "${PACKAGES[@]}"; do
    read -r name version tarball sum <<<"$p"
    echo "$sum  $SOURCES/download/$tarball" | sha256sum -c --quiet - || {
      echo "web build: $tarball does not have the pinned SHA-256 $sum" >&2
      exit 1
    }
    if [ ! -f "$SOURCES/.$tarball.unpacked" ]; then
      tar -xf "$SOURCES/download/$tarball" -C "$SOURCES"
      touch "$SOURCES/.$tarball.unpacked"
    fi
  done
  unset APT_CONFIG
}

build_sdl() {
  [ -f "$DEPS/lib/libSDL2.a" ] && return 0
  emcmake cmake -S "$SOURCES/SDL2-2.26.5" -B "$OUT/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -C "$ROOT/tools/web/sdl2-emscripten-checks.cmake" \
    -DCMAKE_INSTALL_PREFIX="$DEPS" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF \
    -DSDL_POWER=OFF -DSDL_RENDER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_FILESYSTEM=OFF -DSDL_DISKAUDIO=OFF \
    -DSDL_DUMMYAUDIO=OFF -DSDL_OPENGL=OFF >"$OUT/sdl2.log" 2>&1 || { tail -30 "$OUT/sdl2.log"; exit 1; }
  cmake --build "$OUT/sdl2" -j "$JOBS" >>"$OUT/sdl2.log" 2>&1 || { tail -30 "$OUT/sdl2.log"; exit 1; }
  cmake --install "$OUT/sdl2" >>"$OUT/sdl2.log" 2>&1
}

build_libraries() {
  [ -f "$DEPS/lib/libDetourCrowd.a" ] && [ -f "$DEPS/lib/libBulletDynamics.a" ] && return 0
  emcmake cmake -S "$ROOT/tools/web/deps" -B "$OUT/libs" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$DEPS" -DSIGHTLINE_WEB_SOURCES="$SOURCES" >"$OUT/libs.log" 2>&1 ||
    { tail -30 "$OUT/libs.log"; exit 1; }
  cmake --build "$OUT/libs" -j "$JOBS" >>"$OUT/libs.log" 2>&1 || { tail -30 "$OUT/libs.log"; exit 1; }
  cmake --install "$OUT/libs" >>"$OUT/libs.log" 2>&1
}

# The header-only libraries (JSON, glm, stb) are Debian's own, seen through a
# folder that holds nothing else, so the host's other headers stay out.
link_headers() {
  mkdir -p "$DEPS/include"
  for d in nlohmann glm stb; do
    [ -e "$DEPS/include/$d" ] || ln -s "/usr/include/$d" "$DEPS/include/$d"
  done
}

fetch_sources
link_headers
build_sdl
build_libraries
emcmake cmake -S "$ROOT" -B "$OUT/game" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSIGHTLINE_TESTS=OFF \
  -DSIGHTLINE_BENCH=OFF -DSIGHTLINE_WEB_DEPS="$DEPS" -DSIGHTLINE_WERROR="${SIGHTLINE_WERROR:-OFF}" >"$OUT/game.log" 2>&1 ||
  { tail -40 "$OUT/game.log"; exit 1; }
cmake --build "$OUT/game" --target sightline_site -j "$JOBS"
echo "web build: $OUT/game/site"
