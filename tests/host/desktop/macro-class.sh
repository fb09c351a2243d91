#!/usr/bin/env bash
# A class of the user's macro file on the desktop: a formula typed in the editor calls a user function that
# builds an object of the file's class Rect (a section: B and H, Property Get Area, Function W for the section
# modulus B*H^2/6); F5 calculates it without a message, and the saved position holds the number the host
# program calculates too.
source "$(dirname "$0")/common.sh"

: >"$WORK/orvan.bas"
printf '%s\r\n' "Class Rect" "  Public B, H" "  Public Property Get Area" "    Area = B * H" "  End Property" \
  "  Public Function W()" "    W = B * H ^ 2 / 6" "  End Function" "End Class" \
  "Function Modulus(b, h)" "  Dim r" "  Set r = New Rect" "  r.B = b: r.H = h" "  Modulus = r.W()" "End Function" \
  >"$WORK/user.bas"
win_work=$(printf 'C:%s' "$WORK" | sed 's|/|\\\\|g')
cat >"$QUVO_REGISTRY_FILE" <<EOR
REGEDIT4

[HKEY_CURRENT_USER\\software\\Orvan\\Tragon2005\\Quvo]
"orvanMacroFile"="$win_work\\\\orvan.bas"
"userMacroFile"="$win_work\\\\user.bas"
EOR

BEAM=$WORK/proj/Beam.qxx
cp "$BEAM" "$WORK/Beam.before"
start_editor "$BEAM"
chord ctrl End
keys Return
# type_formula ends with F5.
type_formula "w = @Modulus(30;60) = 0"
if xdotool search --onlyvisible --name "^QX-Quvo\$" >/dev/null 2>&1; then
  screenshot "$ARTIFACTS/macro-class-message.png"
  fail "F5 showed a message: the macro file with its class did not load"
fi
chord ctrl s
wait_changed "$BEAM" "$WORK/Beam.before"
close_editor

stored_text "$BEAM" >"$WORK/saved.rtf"
grep -qF "w = @Modulus(30;60) = 18000" "$WORK/saved.rtf" ||
  fail "the formula calling the class's function did not get its result: $(grep -aoE 'w = [^\\]*' "$WORK/saved.rtf" | head -n 1)"
echo "PASS: F5 calculated a formula with an object of the macro file's class"
