#!/usr/bin/env bash
# Keys typed while the editor is busy (here: stopped, SIGSTOP) wait for it and none is lost, nor the modifier
# held with one: τ on a key bound for it meanwhile (its Unicode key symbol, which the Greek layout lacks), a Greek
# letter of a user's second layout group switched to and back before the editor reads the key, text, a chord
# sent at once (shift+Home); and a modifier let go while the key it held is still down (Shift, Home, Shift up,
# Home up), the key and the release coming together. Each line is marked (F9) and calculated (F5), and the saved
# position holds both with their results.
source "$(dirname "$0")/common.sh"

BEAM=$WORK/proj/Beam.qxx
cp "$BEAM" "$WORK/Beam.before"
setxkbmap -layout us,gr
keymap_changed
start_editor "$BEAM"
chord ctrl End
keys Return
type_text "y = 3*4 = 0 [m]"
keys Return

kill -STOP "$EDITOR_PID"
keys U03C4
$TOOLS group 1
keys Greek_omega
$TOOLS group 0
type_text " = 2*3 = 0 [m]"
keys shift+Home F9 End
kill -CONT "$EDITOR_PID"
wait_idle

keys Up End
xdotool keydown shift
wait_idle
kill -STOP "$EDITOR_PID"
xdotool keydown Home keyup shift keyup Home
kill -CONT "$EDITOR_PID"
keys F9 End
wait_idle
keys F5
wait_idle
screenshot "$ARTIFACTS/keys-while-busy.png"

chord ctrl s
wait_changed "$BEAM" "$WORK/Beam.before"
close_editor

stored_text "$BEAM" >"$WORK/saved.rtf"
unrtf --html "$WORK/saved.rtf" >"$WORK/saved.html" 2>/dev/null
grep -qE '&tau;(<[^>]*>)*&omega;(<[^>]*>)* = 2\*3 = 6 \[m\]' "$WORK/saved.html" ||
  fail "the keys typed while the editor was stopped did not all arrive: $(grep -F "2*3" "$WORK/saved.html")"
grep -qF "y = 3*4 = 12 [m]" "$WORK/saved.rtf" ||
  fail "Shift let go before Home while the editor was stopped: the line was not marked: $(grep -F "3*4" "$WORK/saved.html")"
echo "PASS: keys typed while the editor was busy all arrived with their modifiers"
