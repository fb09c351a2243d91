#!/usr/bin/env bash
# The editor's files and format boxes as a new user meets them on the desktop:
# - opened, the toolbars show the format of the caret in the bold 12-pt heading: their picture is the one they
#   show when the caret comes back to the heading from the end of the text, and another one than at the end;
# - "Visual Basic Scripting" with no macro files (as installed): OK opens no script editor and makes no file;
#   "Bearbeiten" of the user's file opens the editor on the missing file (kept as the artifact
#   editor-files-missing-macro.png), whose Cancel makes no file either;
# - in the script editor, a short script pasted over a long one (Ctrl+A, Ctrl+V) is shown, not an empty view;
# - Ctrl+S of a position the user may not write says so (the box kept as editor-files-save-failed.png) and
#   keeps the file.
source "$(dirname "$0")/common.sh"

win_work=$(printf 'C:%s' "$WORK" | sed 's|/|\\\\|g')
cat >"$QUVO_REGISTRY_FILE" <<EOF
REGEDIT4

[HKEY_CURRENT_USER\\software\\Orvan\\Tragon2005\\Quvo]
"orvanMacroFile"="$win_work\\\\orvan.bas"
"userMacroFile"="$win_work\\\\user.bas"
EOF

BEAM=$WORK/proj/Beam.qxx
start_editor "$BEAM"
window_geometry
# The pointer rests on the text, away from the toolbars' buttons and their tooltips.
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
wait_idle

# ---- The toolbars follow the caret from the start ----
bars="${WIDTH}x48+$X+$Y"
import -window root -crop "$bars" +repage "$WORK/bars-opened.png"
chord ctrl End
import -window root -crop "$bars" +repage "$WORK/bars-end.png"
chord ctrl Home
import -window root -crop "$bars" +repage "$WORK/bars-home.png"
cp "$WORK/bars-opened.png" "$ARTIFACTS/editor-files-toolbars-opened.png"
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
[ "$(differing "$WORK/bars-end.png" "$WORK/bars-home.png")" != 0 ] ||
  fail "the toolbars look the same in the heading and at the end of the text"
[ "$(differing "$WORK/bars-opened.png" "$WORK/bars-home.png")" = 0 ] ||
  fail "opened, the toolbars do not show the heading's format ($(differing "$WORK/bars-opened.png" "$WORK/bars-home.png") pixels differ)"

# ---- Macro files that are not there ----
# The script dialog's button sits in the second toolbar row, first behind the zoom box.
open_script_dialog() {
  xdotool mousemove --sync $((X + 486)) $((Y + 36)) click 1
  vbs=$(wait_window "^Visual Basic Scripting\$")
  xdotool windowfocus --sync "$vbs" || true
  wait_idle "$vbs"
}
open_script_dialog
keys Return
wait_window_gone "^Visual Basic Scripting\$"
# The dialog opens again: the command has ended, and no script editor came up meanwhile.
open_script_dialog
if xdotool search --onlyvisible --name "^Skript bearbeiten\$" >/dev/null 2>&1; then
  fail "OK without macro files opened the script editor"
fi
[ ! -e "$WORK/orvan.bas" ] && [ ! -e "$WORK/user.bas" ] || fail "OK without macro files made a macro file"

# "Bearbeiten" of the user's file (four tab stops after the maker's file) opens the editor on it; Cancel.
keys Tab Tab Tab Tab Return
editor=$(wait_window "^Skript bearbeiten\$")
xdotool windowfocus --sync "$editor" || true
wait_idle "$editor"
screenshot "$ARTIFACTS/editor-files-missing-macro.png"
keys Escape
wait_window_gone "^Skript bearbeiten\$"
[ ! -e "$WORK/user.bas" ] || fail "Cancel in the editor of a missing macro file made the file"

# ---- A short script pasted over a long one ----
# "Bearbeiten" of the current document, one tab stop further.
xdotool windowfocus --sync "$vbs" || true
wait_idle "$vbs"
keys Tab Return
editor=$(wait_window "^Skript bearbeiten\$")
xdotool windowfocus --sync "$editor" || true
wait_idle "$editor"
for i in $(seq 80); do printf "' Zeile %d einer langen Beschreibung\n" "$i"; done >"$WORK/long.bas"
printf 'Function Kurz(x)\n  Kurz = x\nEnd Function\n' >"$WORK/short.bas"
offer_file "$WORK/long.bas" UTF8_STRING
chord ctrl v
offer_file "$WORK/short.bas" UTF8_STRING
chord ctrl a
chord ctrl v
wait_idle "$editor"
shot=$ARTIFACTS/editor-files-short-script.png
screenshot "$shot"
geometry=$(xdotool getwindowgeometry --shell "$editor")
ex=$(sed -n 's/^X=//p' <<<"$geometry") ey=$(sed -n 's/^Y=//p' <<<"$geometry")
ew=$(sed -n 's/^WIDTH=//p' <<<"$geometry") eh=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
# Inside the script's edit, clear of its bars: the short script's lines are drawn there.
script="$((ew * 8 / 10))x$((eh * 6 / 10))+$((ex + ew / 20))+$((ey + eh / 8))"
[ "$(last_row "$shot" "r<0.4 && g<0.4 && b<0.4" "$script")" -ge 0 ] ||
  fail "the script editor shows no text after the short script was pasted over the long one: $shot"
keys Escape
wait_window_gone "^Skript bearbeiten\$"
xdotool windowfocus --sync "$vbs" || true
keys Escape
wait_window_gone "^Visual Basic Scripting\$"
wait_idle

# ---- A save the system refuses ----
chord ctrl End
type_text "x"
wait_idle
cp "$BEAM" "$WORK/Beam.before"
chmod a-w "$BEAM"
keys ctrl+s
box=$(wait_window "^QX-Quvo\$")
xdotool windowfocus --sync "$box" || true
wait_idle "$box"
screenshot "$ARTIFACTS/editor-files-save-failed.png"
keys Return
wait_window_gone "^QX-Quvo\$"
chmod u+w "$BEAM"
cmp -s "$BEAM" "$WORK/Beam.before" || fail "the refused save changed the position"

# The change is not kept: No.
close_editor Tab Return
echo "PASS: the toolbars follow the caret, missing macro files stay missing, a pasted script shows, a refused save says so"
