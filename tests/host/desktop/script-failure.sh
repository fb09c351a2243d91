#!/usr/bin/env bash
# A script that does not load whole is said when the document is calculated: the user's macro file stops at a
# refused call before the function a formula calls. F5 shows a message naming the file, the error's line and
# column; OK opens the script editor at the error, whose Cancel leaves the file as it was; F5 again, with the
# script unchanged, says nothing more. The message and the script editor are kept as artifacts.
source "$(dirname "$0")/common.sh"

: >"$WORK/orvan.bas"
printf 'y = 2\r\nExecute "y = 5"\r\nFunction Ok(x)\r\n  Ok = y + x\r\nEnd Function\r\n' >"$WORK/user.bas"
cp "$WORK/user.bas" "$WORK/user.before"
win_work=$(printf 'C:%s' "$WORK" | sed 's|/|\\\\|g')
cat >"$QUVO_REGISTRY_FILE" <<EOR
REGEDIT4

[HKEY_CURRENT_USER\\software\\Orvan\\Tragon2005\\Quvo]
"orvanMacroFile"="$win_work\\\\orvan.bas"
"userMacroFile"="$win_work\\\\user.bas"
EOR

start_editor "$WORK/proj/Beam.qxx"
chord ctrl End
keys Return
# type_formula ends with F5: the message comes up.
type_formula "a = @Ok(1) = 0"
box=$(wait_window "^tragon2005\$")
xdotool windowfocus --sync "$box" || true
wait_idle "$box"
screenshot "$ARTIFACTS/script-failure-message.png"

# OK: the script editor opens on the macro file; its Cancel keeps the file.
keys Return
editor=$(wait_window "^Skript bearbeiten\$")
xdotool windowfocus --sync "$editor" || true
wait_idle "$editor"
screenshot "$ARTIFACTS/script-failure-editor.png"
keys Escape
wait_window_gone "^Skript bearbeiten\$"
wait_window_gone "^tragon2005\$"
wait_idle
cmp -s "$WORK/user.bas" "$WORK/user.before" || fail "Cancel in the script editor changed the macro file"
# Answered, the message is on the editor's standard error too.
grep -qF "Skript nicht geladen (Makrodatei $WORK/user.bas, Zeile 2, Spalte 1)" "$WORK/editor.err" ||
  fail "the message does not name the macro file and the error's place: $(tail -c 600 "$WORK/editor.err")"

# The same script calculated again: no message.
keys F5
wait_idle
if xdotool search --onlyvisible --name "^tragon2005\$" >/dev/null 2>&1; then
  fail "F5 with the script unchanged said the failure again"
fi
[ "$(grep -cF "Skript nicht geladen" "$WORK/editor.err")" = 1 ] || fail "the failure was said more than once"

# The unsaved line is not kept: No.
close_editor Tab Return
echo "PASS: a failing macro file said on F5 once, the script editor opened at the error, Cancel kept the file"
