#!/usr/bin/env bash
# The document's own script written on the desktop: the toolbar button "Visual Basic Scripting" opens the script
# dialog, "Bearbeiten" of the current document opens the script editor, a function typed there (Return and Tab
# go into the script) is taken with OK and the dialog's OK; F5 calculates a formula calling the function, Ctrl+S
# saves. The saved position holds the script and the formula's result; opened again, a new formula calling the
# function is calculated too. The script editor is kept as an artifact.
source "$(dirname "$0")/common.sh"

# Macro files of the project's own that load (the installation ships none).
: >"$WORK/orvan.bas"
: >"$WORK/user.bas"
win_work=$(printf 'C:%s' "$WORK" | sed 's|/|\\\\|g')
cat >"$QUVO_REGISTRY_FILE" <<EOF
REGEDIT4

[HKEY_CURRENT_USER\\software\\Orvan\\Tragon2005\\Quvo]
"orvanMacroFile"="$win_work\\\\orvan.bas"
"userMacroFile"="$win_work\\\\user.bas"
EOF

BEAM=$WORK/proj/Beam.qxx
cp "$BEAM" "$WORK/Beam.before"
start_editor "$BEAM"

# The toolbar button sits in the second toolbar row, first behind the zoom box (it has no key).
window_geometry
xdotool mousemove --sync $((X + 486)) $((Y + 36)) click 1
vbs=$(wait_window "^Visual Basic Scripting\$")
xdotool windowfocus --sync "$vbs" || true
wait_idle
# The focus starts in the maker's file; the current document's "Bearbeiten" is the fifth tab stop after it.
keys Tab Tab Tab Tab Tab Return
editor=$(wait_window "^Skript bearbeiten\$")
xdotool windowfocus --sync "$editor" || true
wait_idle
type_text "Function Doppelt(x)"
keys Return Tab
type_text "Doppelt = 2 * x"
keys Return
type_text "End Function"
wait_idle
screenshot "$ARTIFACTS/edit-script-editor.png"
# Ctrl+Tab leaves the script for the OK button.
chord ctrl Tab
keys Return
wait_window_gone "^Skript bearbeiten\$"
wait_idle
# Back in the script dialog, on "Bearbeiten": three tab stops on to OK.
keys Tab Tab Tab Return
wait_window_gone "^Visual Basic Scripting\$"
wait_idle

chord ctrl End
keys Return
type_formula "y = @Doppelt(21) = 0"
chord ctrl s
wait_changed "$BEAM" "$WORK/Beam.before"
close_editor

expected=$(printf 'Function Doppelt(x)\r\n\tDoppelt = 2 * x\r\nEnd Function')
[ "$($TOOLS script "$BEAM")" = "$expected" ] ||
  fail "the saved position's script is '$($TOOLS script "$BEAM" | od -c | head -n 5)'"
stored_text "$BEAM" >"$WORK/saved.rtf"
grep -qF "y = @Doppelt(21) = 42" "$WORK/saved.rtf" ||
  fail "the formula calling the script did not get its result: $(tail -c 400 "$WORK/saved.rtf")"

# Opened again, the position calculates with its script: a new formula calling it gets its result.
cp "$BEAM" "$WORK/Beam.first"
start_editor "$BEAM"
chord ctrl End
keys Return
# The new line goes on in the formula colour of the line before it: no F9.
type_text "z = @Doppelt(5) = 0"
wait_idle
keys F5
wait_idle
chord ctrl s
wait_changed "$BEAM" "$WORK/Beam.first"
close_editor
stored_text "$BEAM" >"$WORK/again.rtf"
grep -qF "z = @Doppelt(5) = 10" "$WORK/again.rtf" ||
  fail "opened again, the formula calling the script did not get its result: $(tail -c 400 "$WORK/again.rtf")"
[ "$($TOOLS script "$BEAM")" = "$expected" ] || fail "opening, calculating and saving again changed the script"
echo "PASS: the document's script written in the editor, calculated, saved and opened again"
