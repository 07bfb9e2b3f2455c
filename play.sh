#!/usr/bin/env bash
# Builds Sightline (release) and starts the game in a window. Extra arguments go
# to the game (for example --headless --frames 200 --screenshot shot.png).
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target sightline
exec ./build/release/app/sightline "$@"
