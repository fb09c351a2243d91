#!/usr/bin/env bash
# A script that does not load whole is said when the document is calculated: the user's macro file stops at a
# refused call before the function a formula calls. F5 shows a message (its text, naming the file and the
# error's place, is kept as the artifact script-failure-message.png); OK opens the script editor at the error,
# whose Cancel leaves the file as it was; F5 again, with the script unchanged, says nothing more.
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
box=$(wait_window "^QX-Quvo\$")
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
wait_window_gone "^QX-Quvo\$"
wait_idle
cmp -s "$WORK/user.bas" "$WORK/user.before" || fail "Cancel in the script editor changed the macro file"

# The same script calculated again: no message.
keys F5
wait_idle
if xdotool search --onlyvisible --name "^QX-Quvo\$" >/dev/null 2>&1; then
  fail "F5 with the script unchanged said the failure again"
fi

# The unsaved line is not kept: No.
close_editor Tab Return
echo "PASS: a failing macro file said on F5 once, the script editor opened at the error, Cancel kept the file"
