#!/bin/bash
# The bot's difficulty figures for every level template, in slot order (the
# order the first 73 level numbers load them), as JSON lines on stdout:
#   tools/autoplay-figures.sh [BUILD_DIR] > figures.jsonl
# Each line: level, template, won, game_seconds, clear_seconds, seen_seconds,
# hits, damage, hp, money. Runs the templates in parallel, one per core.
set -euo pipefail
build=${1:-build/release}
bin="$build/app/sightline"
[ -x "$bin" ] || { echo "no $bin: build first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Slot order: the first level number of each template (0, 1, 2, 3, 4, boss at 5, bonus at 6, 7, ...).
slots=()
for r in $(seq 0 72); do
    if [ "$r" -ne 0 ] && [ $((r % 5)) -eq 0 ]; then t=boss
    elif [ "$r" -ne 0 ] && [ $((r % 6)) -eq 0 ]; then t=bonus
    else t=$r; fi
    [ -e "$work/$t.slot" ] && continue
    echo "$r" > "$work/$t.slot"
    slots+=("$r:$t")
done
printf '%s\n' "${slots[@]}" | xargs -P "$(nproc)" -I{} sh -c '
    level=${1%%:*}; t=${1#*:}
    "$2" --headless --autoplay --level "$level" --figures "$3/$t.jsonl" > /dev/null 2>&1 || true
' _ {} "$bin" "$work"
for s in "${slots[@]}"; do cat "$work/${s#*:}.jsonl"; done
