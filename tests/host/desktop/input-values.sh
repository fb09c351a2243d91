#!/usr/bin/env bash
# Input values on the desktop: the example beam with its span l as an input value (as "Eingabe" ticked in the
# formula overview makes it). Shift+F5 asks for it in "Eingabeparameter"; 6 entered and OK: the value goes into
# its formula, which then reads l = 6.00 = 6.00 [m], and the calculation follows it (Md 134.66 kNm in place of
# 93.51). Saved, the position holds both; the value itself is kept.
source "$(dirname "$0")/common.sh"

BEAM=$WORK/proj/Beam.qxx
$TOOLS input "$BEAM" l "Stützweite" m 5
cp "$BEAM" "$WORK/Beam.before"
start_editor "$BEAM"

chord shift F5
enter_input_value 6
wait_idle
chord ctrl s
wait_changed "$BEAM" "$WORK/Beam.before"
close_editor

stored_text "$BEAM" >"$WORK/saved.rtf"
grep -qF "l = 6.00 = 6.00 [m]" "$WORK/saved.rtf" ||
  fail "the entered value is not in its formula: $(grep -aoE 'l = [^\\]*' "$WORK/saved.rtf" | head -n 1)"
grep -qF "Md = pd*l^2/8 = 134.66 [kNm]" "$WORK/saved.rtf" ||
  fail "the calculation did not follow the value: $(grep -aoE 'Md = [^\\]*' "$WORK/saved.rtf" | head -n 1)"
$TOOLS element "$BEAM" input | grep -qE '<inputValue [^>]*varName="l"[^>]*val="6(\.0*)?"' ||
  fail "the input value was not kept: $($TOOLS element "$BEAM" input | grep -oE '<inputValue [^>]*>')"
echo "PASS: Shift+F5 wrote the entered value into its formula and calculated"
