#!/usr/bin/env bash
# A window taken away from outside ends the editor instead of leaving it running without a window: first another
# program destroys the editor's window (xdotool windowclose), then the X server closes the editor's connection
# (xdotool windowkill). Each time the editor ends within 30 s with a status other than 0, the unsaved line is in
# a new file beside the position that standard error names, the position keeps its bytes and the copy of the
# first time is not overwritten.
source "$(dirname "$0")/common.sh"

BEAM=$WORK/proj/Beam.qxx
cp "$BEAM" "$WORK/Beam.before"

# Edits the beam, has the window taken away with the xdotool command given, and checks the end and the copy.
lose_window() {
  local how=$1 line=$2 copy=$3 status=0
  start_editor "$BEAM"
  chord ctrl End
  keys Return
  type_text "$line"
  wait_idle
  xdotool "$how" "$WID"
  for _ in $(seq 300); do
    kill -0 "$EDITOR_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$EDITOR_PID" 2>/dev/null && fail "the editor still runs 30 s after xdotool $how took its window away"
  wait "$EDITOR_PID" || status=$?
  EDITOR_PID=
  [ "$status" != 0 ] || fail "the editor ended with status 0 after xdotool $how"
  cmp -s "$BEAM" "$WORK/Beam.before" || fail "xdotool $how: the position was changed"
  [ -f "$copy" ] || fail "xdotool $how: no copy $copy; the folder holds: $(ls "$WORK/proj")"
  grep -qF "the unsaved changes are in $copy" "$WORK/editor.err" ||
    fail "xdotool $how: standard error does not name the copy"
  stored_text "$copy" | grep -qF "$line" || fail "xdotool $how: the copy lacks the unsaved line"
}

lose_window windowclose "Zeile vor dem Schliessen" "$WORK/proj/Beam (gerettet).qxx"
cp "$WORK/proj/Beam (gerettet).qxx" "$WORK/first-copy"
lose_window windowkill "Zeile vor dem Verbindungsverlust" "$WORK/proj/Beam (gerettet 2).qxx"
cmp -s "$WORK/proj/Beam (gerettet).qxx" "$WORK/first-copy" || fail "the second copy overwrote the first"
echo "PASS: a window destroyed from outside and a lost connection each left the changes in a copy"
