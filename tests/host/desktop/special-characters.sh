#!/usr/bin/env bash
# The special-character dialog on the desktop without a window manager: a glyph clicked goes into the text and
# leaves the editor in front, over the dialog; Alt+S brings the dialog to the front again. The dialog with its
# glyphs is kept as an artifact.
source "$(dirname "$0")/common.sh"

start_editor "$WORK/proj/Beam.qxx"
chord alt s
dialog=$(wait_window "Sonderzeichen einf")
wait_idle "$dialog"
screenshot "$ARTIFACTS/special-characters.png"
eval "$(xdotool getwindowgeometry --shell "$dialog")"
# A part of the glyphs that neither a focus frame nor the first button touches.
region="160x40+$((X + 150))+$((Y + 110))"
shown=$(import -window root -crop "$region" rgb:- 2>/dev/null | md5sum)

# The first glyph, alpha.
xdotool mousemove --sync $((X + 32)) $((Y + 30)) click 1
wait_idle
wait_steady "$region"
[ "$(import -window root -crop "$region" rgb:- 2>/dev/null | md5sum)" != "$shown" ] ||
  fail "the editor did not come to the front over the dialog"

chord alt s
wait_steady "$region"
[ "$(import -window root -crop "$region" rgb:- 2>/dev/null | md5sum)" = "$shown" ] ||
  fail "Alt+S did not bring the dialog behind the editor to the front"
screenshot "$ARTIFACTS/special-characters-again.png"

close_editor Tab Return
echo "PASS: Alt+S brought the special-character dialog to the front"
