#!/usr/bin/env bash
# RTF of a word processor with a footnote and an endnote, put on the X clipboard as text/rtf by xclip and pasted
# into the editor (Ctrl+V): a message box titled "Eingefügter Text" names what the engine kept as text (kept as
# an artifact), Return closes it, and the saved position holds each note's text at its paragraph's end.
source "$(dirname "$0")/common.sh"

BEAM=$WORK/proj/Beam.qxx
cp "$BEAM" "$WORK/Beam.before"
start_editor "$BEAM"

offer_file "$SOURCE/tests/host/sheets/kinds/Footnotes.rtf" text/rtf
chord ctrl End
keys Return
chord ctrl v
box=$(wait_window "gter Text\$")
xdotool windowfocus --sync "$box" || true
wait_idle "$box"
screenshot "$ARTIFACTS/pasted-notes-message.png"
keys Return
wait_window_gone "gter Text\$"
wait_idle

chord ctrl s
wait_changed "$BEAM" "$WORK/Beam.before"
close_editor

stored_text "$BEAM" >"$WORK/saved.rtf"
unrtf --text "$WORK/saved.rtf" >"$WORK/saved.txt" 2>/dev/null
grep -qF "fuer Decken. 1 Tabelle 3 der Norm." "$WORK/saved.txt" ||
  fail "the footnote is not at its paragraph's end: $(grep -F Decken "$WORK/saved.txt")"
grep -qF "auf dem Dach. i Zone 2, Hoehe 300 m." "$WORK/saved.txt" ||
  fail "the endnote is not at its paragraph's end: $(grep -F Dach "$WORK/saved.txt")"
if grep -q "Gtk-" "$WORK/editor.err"; then fail "GTK complained"; fi
echo "PASS: pasted notes kept as text, and the message names them"
