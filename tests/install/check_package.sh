#!/usr/bin/env bash
# Checks the Debian package made by the build's "package" target: unpacks it
# into a temporary root (dpkg -x), plays level 0 with the unpacked program
# while the source tree and the build folder are out of reach
# (relocated_build.sh), validates the menu entry and has lintian report no
# error.
#   check_package.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
# The newest package there (one of an older version may be lying beside it).
deb=$(ls -t "$build"/sightline_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "FAIL: no sightline_*.deb in $build"; exit 1; }
root=$(mktemp -d "${TMPDIR:-/tmp}/sightline-package-XXXXXX")
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes, $(dpkg-deb -c "$deb" | grep -vc '/$') files"
echo "depends: $(dpkg-deb -f "$deb" Depends)"

for f in usr/games/sightline usr/share/games/sightline/assets/addresses.json \
         usr/share/applications/sightline.desktop usr/share/icons/hicolor/256x256/apps/sightline.png \
         usr/share/doc/sightline/copyright; do
  [ -e "$root/$f" ] || { echo "FAIL: the package has no $f"; exit 1; }
done
# dpkg-shlibdeps ran: the linked libraries' packages are among the dependencies.
dpkg-deb -f "$deb" Depends | grep -q 'libsdl2' || { echo "FAIL: the linked libraries are not dependencies"; exit 1; }
ls "$root"/usr/share/doc/sightline/licenses/lib* >/dev/null 2>&1 ||
  { echo "FAIL: no licences of the linked libraries in usr/share/doc/sightline/licenses"; exit 1; }
grep -qx 'Name=Sightline' "$root/usr/share/applications/sightline.desktop" ||
  { echo "FAIL: the menu entry is not named Sightline"; exit 1; }
desktop-file-validate "$root/usr/share/applications/sightline.desktop"
"$root/usr/games/sightline" --version

bash "$here/relocated_build.sh" "$source_dir" "$build" "$root" usr/games/sightline usr
lintian --fail-on error "$deb"
echo "package checked"
