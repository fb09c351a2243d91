#!/usr/bin/env bash
# Commands around the formulas of the example column on the desktop, each leaving the text and the caret as
# the menus leave them:
# - Ctrl+Enter puts "[Seitenumbruch]" at the caret and nothing else (no paragraph end), as Einfügen ▸
#   Seitenumbruch does;
# - Shift+F5 writes the entered input value (sk) into its formula and leaves the caret where it was: the text
#   typed next follows the page break;
# - on a bullet line in the formula colour (Stichpunkte, F9, a word, Return), Einfügen ▸ Übernahmeprotokoll
#   inserts the imports, whose rows calculate under the names the screen shows (Ag, Aq; no Greek names).
# The saved position holds all of it, and the calculating mode finds no error mark in it.
source "$(dirname "$0")/common.sh"

"$HOST" "$WORK/proj/Beam.qxx" 2>"$WORK/beam.err" || fail "the beam did not calculate: $(cat "$WORK/beam.err")"
COLUMN=$WORK/proj/Column.qxx
$TOOLS input "$COLUMN" sk "Knicklänge" m 3
cp "$COLUMN" "$WORK/Column.before"
start_editor "$COLUMN"

chord ctrl End
keys Return
type_text "Seite"
chord ctrl Return
type_text "Z"
wait_idle
chord shift F5
enter_input_value 3.5
wait_idle
type_text " Ende"
wait_idle

# The bullets button is the third of its group in the second toolbar row.
keys Return
window_geometry
xdotool mousemove --sync $((X + 307)) $((Y + 37)) click 1
wait_idle
keys F9
type_text "Lasten"
keys Return
wait_idle
context_menu
keys Up Up Right Down Down Down Down Return  # "Einfügen " ▸ its fifth entry, "Übernahmeprotokoll"
wait_idle
keys F5
wait_idle
screenshot "$ARTIFACTS/formula-commands.png"
chord ctrl s
wait_changed "$COLUMN" "$WORK/Column.before"
close_editor

stored_text "$COLUMN" >"$WORK/saved.rtf"
# Between the texts only control words other than a paragraph's end.
words='(\\(?!par\b)[a-z]+-?[0-9]* ?)*'
grep -qP "Seite$words\\[Seitenumbruch\\]${words}Z$words Ende" "$WORK/saved.rtf" ||
  fail "the page break or the text typed after Shift+F5 is not where the caret was: $(grep -aoE '.{0,40}Seitenumbruch.{0,40}' "$WORK/saved.rtf")"
grep -qF "sk = 3.50 = 3.50 [m]" "$WORK/saved.rtf" ||
  fail "the input value is not in its formula: $(grep -aoE 'sk = [^\\]*' "$WORK/saved.rtf")"
for name in Ag Aq; do
  grep -qP "$name\\\\cell ==\\\\cell$words [0-9]+\\.[0-9]{2}\\\\cell" "$WORK/saved.rtf" ||
    fail "the protocol's row of $name did not calculate: $(grep -aoE "$name.cell.{0,80}" "$WORK/saved.rtf")"
done
if grep -aE "nicht definiert|ALPHA" "$WORK/saved.rtf" >&2; then fail "a formula calculated names the screen does not show"; fi
"$HOST" "$COLUMN" 2>"$WORK/calc.err" || fail "the calculating mode found a problem: $(cat "$WORK/calc.err")"
echo "PASS: page break, input values and the takeover protocol left the text and the caret as the menus do"
