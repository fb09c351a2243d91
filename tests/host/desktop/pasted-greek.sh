#!/usr/bin/env bash
# A single Greek letter pasted as plain text (xclip, Ctrl+V) leaves no Symbol font behind it: " = x/2" typed
# on, Return and "y = 1" are Latin letters in the saved position (a Latin letter in the Symbol font would be a
# Greek one: "ξ/2", "ψ = 1"), and λ is the Symbol font's letter.
source "$(dirname "$0")/common.sh"

BEAM=$WORK/proj/Beam.qxx
cp "$BEAM" "$WORK/Beam.before"
start_editor "$BEAM"

chord ctrl End
keys Return
offer_text "λ"
chord ctrl v
wait_idle
type_text " = x/2"
keys Return
type_text "y = 1"
wait_idle
screenshot "$ARTIFACTS/pasted-greek.png"

chord ctrl s
wait_changed "$BEAM" "$WORK/Beam.before"
close_editor

# unrtf shows the Symbol font's letters as Greek entities.
stored_text "$BEAM" >"$WORK/saved.rtf"
unrtf --html "$WORK/saved.rtf" >"$WORK/saved.html" 2>/dev/null
grep -qE '&lambda;(<[^>]*>)* = x/2(<[^>]*>)*<br>' "$WORK/saved.html" ||
  fail "the text typed behind the pasted lambda is not ' = x/2' in a text font: $(grep -F "lambda" "$WORK/saved.html")"
grep -qE '(^|>)y = 1(<[^>]*>)*<br>' "$WORK/saved.html" ||
  fail "the next line is not 'y = 1' in a text font: $(tail -c 600 "$WORK/saved.html")"
if grep -q "Gtk-" "$WORK/editor.err"; then fail "GTK complained"; fi
echo "PASS: typing behind a pasted Greek letter goes on in the text's font"
