#!/usr/bin/env bash
# The game plays from wherever its files are: copies the program and its
# assets to a temporary folder, checks that none of them holds a path of the
# machine it was built on (the source tree, the build folder), then plays
# level 0 headless with both folders hidden (an empty file system mounted over
# them in a private mount namespace, where the system allows one).
#   relocated_build.sh SOURCE_DIR BUILD_DIR FROM PROGRAM [MORE...]
# PROGRAM and MORE are paths below FROM, copied with the same paths below the
# temporary folder: "app/sightline app/assets" from the build folder, "usr"
# from a package unpacked with dpkg -x and "usr/bin/sightline" as PROGRAM.
set -euo pipefail
source=$(realpath "$1") build=$(realpath "$2") from=$3 program=$4
shift 3
work=$(mktemp -d "${TMPDIR:-/tmp}/sightline-moved-XXXXXX")
trap 'rm -rf "$work"' EXIT
for path in "$@"; do
  mkdir -p "$work/$(dirname "$path")"
  cp -a "$from/$path" "$work/$(dirname "$path")/"  # into the folder: merges what is there
done

# The paths a build could leave inside: the source tree's folders (compiled-in
# asset folder, source file names) and the build folder. Whole folder paths,
# so a short checkout path cannot match stray bytes of the program.
for path in "$source/assets" "$source/platform/" "$source/app/" "$source/tests/" "$build/"; do
  if held=$(grep -rlF -- "$path" "$work"); then
    echo "FAIL: these files hold the path $path:"
    echo "$held"
    exit 1
  fi
done

play=("$work/$program" --headless --autoplay --level 0 --screenshot "$work/first.png")
if unshare --user --map-root-user --mount true 2>/dev/null; then
  # The build folder first: it may lie inside the source tree.
  unshare --user --map-root-user --mount sh -c \
    'mount -t tmpfs none "$1" && mount -t tmpfs none "$2" && shift 2 && cd / && exec "$@"' \
    sh "$build" "$source" "${play[@]}"
else
  echo "note: no private mount namespace here; the source tree stays reachable (the path check above still holds)"
  (cd / && "${play[@]}")
fi
test -s "$work/first.png" || { echo "FAIL: no first frame written"; exit 1; }
echo "relocated program played level 0"
