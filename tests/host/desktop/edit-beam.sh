#!/usr/bin/env bash
# The engineer's road on the desktop: the example beam opened for editing, a formula line typed, marked in the
# formula colour (F9) and calculated (F5), saved (Ctrl+S); a later change makes the close box ask (Cancel stays,
# Yes saves and ends). The saved position holds the formula with its result and the later change, and
# calculating it again changes nothing. The screen after F5
# is kept as an artifact and shows the toolbars and the calculated line where the layout puts them. The
# editor runs in a German locale, whose decimal comma must not reach the results or the file.
source "$(dirname "$0")/common.sh"
german_locale

BEAM=$WORK/proj/Beam.qxx
cp "$BEAM" "$WORK/Beam.before"
start_editor "$BEAM"

chord ctrl End
keys Return
type_formula "x = 2*3 = 0 [m]"
SHOT=$ARTIFACTS/edit-beam-after-f5.png
screenshot "$SHOT"

# The picture is not blank; the toolbars (the band at the window's top) hold drawn buttons; the text's last
# line, below the black comment line that ended the beam, is the new one in the formula colour RGB(7,13,255).
window_geometry
spread=$(convert "$SHOT" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage -format "%[fx:standard_deviation]" info:)
above "$spread" 0.05 || fail "the window after F5 looks blank (deviation $spread): $SHOT"
toolbar=$(region_mean "$SHOT" "abs(r-g)+abs(g-b)+abs(r-b)>0.3 || r<0.3" "${WIDTH}x70+$X+$Y")
above "$toolbar" 0.01 || fail "no toolbar buttons drawn at the window's top: $SHOT"
text="560x$((HEIGHT - 120))+$((X + 25))+$((Y + 80))"
formula=$(last_row "$SHOT" "b>0.75 && r<0.35 && g<0.35" "$text")
black=$(last_row "$SHOT" "r<0.3 && g<0.3 && b<0.3" "$text")
[ "$formula" -gt "$black" ] ||
  fail "the text's last line is not the formula (last rows: formula colour $formula, black $black in $text): $SHOT"

chord ctrl s
wait_changed "$BEAM" "$WORK/Beam.before"

# A change after the save: the close box asks. Cancel (Escape) keeps the window and the change; Yes (Return,
# the default button) saves it and ends the editor.
chord ctrl End
keys Return
type_text "Ende der Position"
wait_idle
cp "$BEAM" "$WORK/Beam.saved"
close_box Escape
wait_idle
kill -0 "$EDITOR_PID" 2>/dev/null || fail "the editor ended although the question was cancelled"
cmp -s "$BEAM" "$WORK/Beam.saved" || fail "the cancelled question saved the position"
close_editor Return

stored_text "$BEAM" >"$WORK/saved.rtf"
grep -qF "x = 2*3 = 6 [m]" "$WORK/saved.rtf" || fail "the saved position lacks 'x = 2*3 = 6 [m]': $(tail -c 400 "$WORK/saved.rtf")"
grep -qF "A = Ag + Aq = 54.02 [kN]" "$WORK/saved.rtf" || fail "the beam's own results are gone from the saved position"
grep -qF "Ende der Position" "$WORK/saved.rtf" || fail "the answer Yes did not save the change made after Ctrl+S"

# The calculating mode takes the saved position as it is: clean, and its text and exports stay.
$TOOLS element "$BEAM" input >"$WORK/input.before"
$TOOLS element "$BEAM" exports >"$WORK/exports.before"
"$HOST" "$BEAM" 2>"$WORK/calc.err" || fail "the calculating mode failed on the saved position: $(cat "$WORK/calc.err")"
$TOOLS element "$BEAM" input | cmp -s - "$WORK/input.before" || fail "a second calculation changed the input"
$TOOLS element "$BEAM" exports | cmp -s - "$WORK/exports.before" || fail "a second calculation changed the exports"
echo "PASS: edited, calculated, saved and closed; screenshot $SHOT"
