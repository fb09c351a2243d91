#!/usr/bin/env bash
# A value imported already, taken again on the desktop: the example column imports the beam's support reactions
# as Ag and Aq. The value menu's "Einzelwert direkt übernehmen" with the beam's "Auflagerkraft q" puts the
# import's own name Aq at the caret; F5 calculates Nd with both imports. The saved position keeps both imports
# under their names, and the calculating mode finds no error mark in it. The dialog is kept as an artifact.
source "$(dirname "$0")/common.sh"

"$HOST" "$WORK/proj/Beam.qxx" 2>"$WORK/beam.err" || fail "the beam did not calculate: $(cat "$WORK/beam.err")"
COLUMN=$WORK/proj/Column.qxx
cp "$COLUMN" "$WORK/Column.before"
start_editor "$COLUMN"

chord ctrl End
keys Return
type_text "Aus Pos. 1: "
wait_idle
context_menu
keys Up Right Return  # the last entry, "Wertübernahme", and its first, "Einzelwert direkt übernehmen"
box=$(wait_window "^Wertübernahme\$")
xdotool windowfocus --sync "$box" || true
wait_idle "$box"
# The position list has the focus: Down selects its first position, Beam, whose values then fill the tree; Tab
# goes to them, Down Down selects the second, "Auflagerkraft q", and Return is OK.
keys Down
wait_idle "$box"
keys Tab Down Down
wait_idle "$box"
screenshot "$ARTIFACTS/value-import-dialog.png"
keys Return
wait_window_gone "^Wertübernahme\$"
wait_idle
keys F5
wait_idle
chord ctrl s
wait_changed "$COLUMN" "$WORK/Column.before"
close_editor

stored_text "$COLUMN" >"$WORK/saved.rtf"
grep -qF "Aus Pos. 1: Aq" "$WORK/saved.rtf" ||
  fail "the import's own name is not at the caret: $(grep -aoE 'Aus Pos. 1: [^\\]*' "$WORK/saved.rtf")"
if grep -aF "nicht definiert" "$WORK/saved.rtf" >&2; then fail "a formula lost a name the column imports"; fi
grep -qE 'Nd = 2\*\(1,35\*Ag \+ 1,5\*Aq\) = [0-9]+\.[0-9]{2} \[kN\]' "$WORK/saved.rtf" ||
  fail "Nd is not calculated: $(grep -aoE 'Nd = [^\\]*' "$WORK/saved.rtf")"
$TOOLS element "$COLUMN" input >"$WORK/input.xml"
imports=$(grep -oE '<entry [^>]*type="6"[^>]*>' "$WORK/input.xml" | grep -oE 'varName="[^"]*"' | tr '\n' ' ')
[ "$imports" = 'varName="Ag" varName="Aq" ' ] || fail "the imports changed: $imports"
"$HOST" "$COLUMN" 2>"$WORK/calc.err" || fail "the calculating mode found a problem: $(cat "$WORK/calc.err")"
echo "PASS: a value imported already went in under its import's name, and every formula calculates"
