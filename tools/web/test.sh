#!/usr/bin/env bash
# The browser leg of ./test.sh: builds the web version (libraries kept in
# build/web between runs) and plays it in headless Chromium (browser-test.mjs).
# Extra arguments go to browser-test.mjs (--shots DIR, --measure, --fps).
set -euo pipefail
cd "$(dirname "$0")"
bash ../install-deps.sh --web
SIGHTLINE_WERROR="${SIGHTLINE_WERROR:-ON}" bash build.sh  # warnings are errors here, as in the release leg
# playwright-core at the version the lockfile holds; it drives Debian's Chromium.
npm ci --no-audit --no-fund --loglevel=error
node browser-test.mjs "$@"
