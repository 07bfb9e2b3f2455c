#!/usr/bin/env bash
# Writes the manual page (section 6, gzip -9n) from the program's own --help,
# so the two never disagree.
#   manpage.sh PROGRAM OUT.6.gz
set -euo pipefail
program=$1 out=$2
version=$("$program" --version | cut -d' ' -f2)
{
  echo ".TH SIGHTLINE 6 \"\" \"sightline $version\" \"Games\""
  echo ".SH NAME"
  echo "sightline \\- 3D action game: steer the hero past the guards' sight"
  echo ".SH SYNOPSIS"
  echo ".B sightline"
  echo "[\\fIOPTION\\fR]..."
  echo ".SH DESCRIPTION"
  echo "Without options the game opens in a window; the mouse is the finger."
  echo "Drag to steer the hero, Space throws a bomb, Escape pauses, F11 toggles"
  echo "fullscreen. Progress is kept in \\fI\$XDG_DATA_HOME/sightline\\fR"
  echo "(by default \\fI~/.local/share/sightline\\fR)."
  echo ".SH OPTIONS"
  "$program" --help | tail -n +2 | sed -E 's/\\/\\\\/g; s/-/\\-/g' |
    sed -E 's/^  ([^ ]+( [A-Z][^ ]*)?) +(.*)$/.TP\n.B \1\n\3/'
} | gzip -9n > "$out"
