#!/usr/bin/env bash
# Greek letters typed (key input through the input method) and pasted as plain text (xclip) become the Symbol
# font's letters, as the special-character dialog inserts them: a typed "τ = 2*3", marked and calculated, is a
# formula with its result, and the saved position holds τ and the pasted λ in the Symbol font. A sign code page
# 1252 lacks, typed or pasted, is refused with a message box titled as the application's boxes are (kept as
# artifacts) and never written as "?"; the rest of the paste is taken. Typed as a user types them, on a Greek layout (the second group of "us,gr", switched
# to while the editor runs), the letters arrive the same: "ω = 4*2" calculates too.
source "$(dirname "$0")/common.sh"

# The refusal's message box: waits for it, keeps it as the artifact greek-letters-NAME.png and answers it.
answer_refusal() {
  local box
  box=$(wait_window "^QX-Quvo\$")
  xdotool windowfocus --sync "$box" || true
  wait_idle "$box"
  screenshot "$ARTIFACTS/greek-letters-$1.png"
  keys Return
  wait_window_gone "^QX-Quvo\$"
  wait_idle
}

# Keys of their own for the signs typed, bound before the editor starts.
$TOOLS bind Greek_tau lessthanequal
BEAM=$WORK/proj/Beam.qxx
cp "$BEAM" "$WORK/Beam.before"
start_editor "$BEAM"

chord ctrl End
keys Return Greek_tau
type_formula " = 2*3 = 0 [m]"
keys End Return
offer_text "λ = 4"
chord ctrl v
wait_idle
keys End Return
type_text "a"
keys lessthanequal
answer_refusal typed
type_text "b"
keys Return
offer_text "c≤d"
chord ctrl v
answer_refusal pasted

# The user's layouts: US and Greek, the Greek one switched to for the letter (xdotool presses the key that gives
# ω in that group, the key v) and back. The line goes first in the text, where no formula colour goes on.
chord ctrl Home
keys Return Up
setxkbmap -layout us,gr
keymap_changed
$TOOLS group 1
keys Greek_omega
$TOOLS group 0
type_formula " = 4*2 = 0 [m]"
screenshot "$ARTIFACTS/greek-letters.png"

chord ctrl s
wait_changed "$BEAM" "$WORK/Beam.before"
close_editor

# unrtf shows the Symbol font's letters as Greek entities; a Greek letter in a text font would be a number.
stored_text "$BEAM" >"$WORK/saved.rtf"
unrtf --html "$WORK/saved.rtf" >"$WORK/saved.html" 2>/dev/null
grep -qE '&tau;(<[^>]*>)* = 2\*3 = 6 \[m\]' "$WORK/saved.html" ||
  fail "the typed tau is not the Symbol font's letter of a calculated formula: $(grep -F "2*3" "$WORK/saved.html")"
grep -qE '&omega;(<[^>]*>)* = 4\*2 = 8 \[m\]' "$WORK/saved.html" ||
  fail "omega typed on the Greek layout is not the Symbol font's letter of a calculated formula: $(grep -F "4*2" "$WORK/saved.html")"
grep -qE '&lambda;(<[^>]*>)* = 4' "$WORK/saved.html" ||
  fail "the pasted lambda is not the Symbol font's letter: $(grep -F " = 4" "$WORK/saved.html")"
grep -qE '(^|>)ab<br>' "$WORK/saved.html" || fail "the typed line is not 'ab': $(tail -c 400 "$WORK/saved.rtf")"
grep -qE '(^|>)cd<br>' "$WORK/saved.html" || fail "the pasted line is not 'cd': $(tail -c 400 "$WORK/saved.rtf")"
if grep -q "Gtk-" "$WORK/editor.err"; then fail "GTK complained"; fi
echo "PASS: Greek letters typed and pasted in the Symbol font, a sign the code page lacks refused"
