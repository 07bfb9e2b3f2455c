#!/usr/bin/env bash
# Builds Sightline (release) and starts the game in a window. Extra arguments go
# to the game (for example --headless --frames 200 --screenshot shot.png).
# --web builds the browser version and serves it on 127.0.0.1, printing the
# address; --web --lan serves it to the local network, for a phone on the same
# Wi-Fi (see the README).
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  shift
  bash tools/install-deps.sh --web
  bash tools/web/build.sh
  exec python3 tools/web/serve.py "$@"
fi
bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target sightline
exec ./build/release/app/sightline "$@"
