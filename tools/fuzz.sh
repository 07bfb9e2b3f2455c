#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz", clang) and runs each one for a
# bounded time on its seed corpus in fuzz/corpus/. New inputs go to a scratch
# folder, so the corpus in the tree stays as it is. A crash, leak or sanitizer
# report stops with a non-zero status and leaves the input in the scratch
# folder (printed). Usage: tools/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(template save_files prefs settings script animation_clip picture color_map)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]/#/fuzz_}"

work="$(mktemp -d "${TMPDIR:-/tmp}/sightline-fuzz-run-XXXXXX")"
# Each target is one process on one core: run as many at once as there are
# cores (FUZZ_JOBS to choose), then report them in order.
jobs="${FUZZ_JOBS:-$(nproc)}"
# The memory ceiling: a colour map of any size within the limit must build its
# check in far less (a few hundred bytes a cell of 512 x 512), so its target
# runs under a tighter one.
rss_of() { case "$1" in color_map) echo 512 ;; *) echo 2048 ;; esac; }
fuzz_one() {
  local t=$1
  mkdir -p "$work/$t"
  if ./build/fuzz/fuzz/fuzz_"$t" -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb="$(rss_of "$t")" \
       -artifact_prefix="$work/$t-" -print_final_stats=1 "$work/$t" "fuzz/corpus/$t" >"$work/$t.log" 2>&1; then
    echo ok >"$work/$t.result"
  else
    echo "FAILED (see $work/$t.log)" >"$work/$t.result"
  fi
}
running=0
for t in "${targets[@]}"; do
  fuzz_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then wait -n; running=$((running - 1)); fi
done
wait

status=0
printf '%-16s %12s %8s %s\n' target inputs corpus result
for t in "${targets[@]}"; do
  result=$(cat "$work/$t.result")
  [ "$result" = ok ] || status=1
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$t.log" | grep -o '[0-9]*$' || echo '?')
  corpus=$(ls "$work/$t" | wc -l)
  printf '%-16s %12s %8s %s\n' "$t" "$runs" "$corpus" "$result"
done
[ $status -eq 0 ] && rm -rf "$work"
exit $status
