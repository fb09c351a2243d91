#!/usr/bin/env bash
# A single Greek letter pasted as plain text (xclip, Ctrl+V) leaves no Symbol font behind it: " = x/2" typed
# on, Return and "y = 1" are Latin letters in the saved position (a Latin letter in the Symbol font would be a
# Greek one: "ξ/2", "ψ = 1"), and λ is the Symbol font's letter.
source "$(dirname "$0")/common.sh"

XCLIP_PID=
stop_xclip() { if [ -n "$XCLIP_PID" ]; then kill "$XCLIP_PID" 2>/dev/null || true; wait "$XCLIP_PID" 2>/dev/null || true; fi; }
trap 'stop_xclip; cleanup' EXIT

# Offers plain text on the clipboard, as another program does (xclip serves it until the editor takes it).
offer_text() {
  stop_xclip
  printf '%s' "$1" | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
  XCLIP_PID=$!
  for _ in $(seq 100); do
    [ "$(timeout 5 xclip -o -selection clipboard 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "xclip did not offer '$1'"
}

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
