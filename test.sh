#!/usr/bin/env bash
# Builds Sightline with its tests and runs every test (unit suites and the
# scenario scripts through the headless runner).
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
ctest --preset release
