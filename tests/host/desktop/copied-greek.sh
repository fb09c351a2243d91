#!/usr/bin/env bash
# A Greek letter copied out of the editor (Ctrl+C) reaches other programs as that letter: a typed "σ = M/W",
# read back by xclip, is "σ = M/W" in UTF8_STRING and text/plain;charset=utf-8 (never the Symbol font's Latin
# "s"), and the RTF still holds σ in the Symbol font.
source "$(dirname "$0")/common.sh"

BEAM=$WORK/proj/Beam.qxx
start_editor "$BEAM"

chord ctrl End
keys Return Greek_sigma
type_text " = M/W"
wait_idle
chord shift Home
chord ctrl c
screenshot "$ARTIFACTS/copied-greek.png"

# Each target read back as other programs read it: the editor serves it.
copied() {
  timeout 10 xclip -o -selection clipboard -t "$1" 2>"$WORK/xclip.err" ||
    fail "no $1 on the clipboard after the editor's copy: $(cat "$WORK/xclip.err")"
}
for target in UTF8_STRING "text/plain;charset=utf-8"; do
  text=$(copied "$target")
  [ "$text" = "σ = M/W" ] || fail "the copied $target is '$text', not 'σ = M/W'"
done
copied text/rtf >"$WORK/copied.rtf"
unrtf --html "$WORK/copied.rtf" 2>/dev/null | grep -qE '&sigma;(<[^>]*>)* = M/W' ||
  fail "the copied RTF lacks sigma in the Symbol font: $(head -c 600 "$WORK/copied.rtf")"

# Not saved: the close question is answered No.
close_editor Tab Return
if grep -q "Gtk-" "$WORK/editor.err"; then fail "GTK complained"; fi
echo "PASS: a copied Greek letter goes out as that letter"
