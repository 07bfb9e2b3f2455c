#!/usr/bin/env bash
# Builds Sightline with its tests (warnings are errors here) and runs every
# test in release: the unit suites once as one process in random order (they
# must not depend on each other), then everything through ctest (unit suites,
# the scenario scripts through the headless runner and the bot's win of every
# level), in parallel; then builds the Debian package and checks it installed;
# then again with AddressSanitizer and
# UndefinedBehaviorSanitizer, then runs every fuzz target for a bounded time
# (FUZZ_SECONDS, default 30 each). SIGHTLINE_QUICK=1 stops after the release
# suite and the package. After those, the browser build is made and played in
# headless Chromium (tools/web/test.sh; SIGHTLINE_WEB=0 leaves it out). The
# bot's play of every level (ctest label "autoplay") runs in the release pass
# only: the sanitizer pass covers the same code in the scenario tests.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
cmake --preset release -DSIGHTLINE_WERROR=ON >/dev/null
cmake --build --preset release
./build/release/tests/sightline_tests --gtest_shuffle --gtest_brief=1
ctest --preset release

# The Debian package, made from the release build: unpacked into a temporary
# root, its program plays level 0 with the source tree out of reach, its menu
# entry is valid and lintian finds no error (tests/install/check_package.sh).
cmake --build --preset release --target package
bash tests/install/check_package.sh build/release

[ "${SIGHTLINE_QUICK:-0}" = 1 ] && exit 0
[ "${SIGHTLINE_WEB:-1}" = 1 ] && bash tools/web/test.sh

cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan

bash tools/install-deps.sh --fuzz
bash tools/fuzz.sh "${FUZZ_SECONDS:-30}"
