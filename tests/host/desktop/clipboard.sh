#!/usr/bin/env bash
# The clipboard shared with other programs: a line LibreOffice wrote as RTF (bold text, a formula run in the
# formula colour) is put on the X clipboard as text/rtf by xclip and pasted into the editor (Ctrl+V); it keeps
# its bold text and formula colour, so F5 calculates it and the saved position holds both. The editor's copy
# of that line (Ctrl+C), read back by xclip, is RTF holding the copied text.
source "$(dirname "$0")/common.sh"

timeout 180 soffice "-env:UserInstallation=file://$WORK/office-profile" --headless --norestore --convert-to rtf \
  --outdir "$WORK" "$SOURCE/tests/host/desktop/Paste.fodt" >"$WORK/soffice.out" 2>&1 ||
  fail "LibreOffice did not convert the line to RTF: $(cat "$WORK/soffice.out")"
head -c 5 "$WORK/Paste.rtf" | grep -qF '{\rtf' || fail "LibreOffice wrote no RTF"

BEAM=$WORK/proj/Beam.qxx
cp "$BEAM" "$WORK/Beam.before"
start_editor "$BEAM"

offer_file "$WORK/Paste.rtf" text/rtf
chord ctrl End
keys Return
chord ctrl v
wait_idle
keys F5
wait_idle
screenshot "$ARTIFACTS/clipboard-after-paste.png"

# The pasted line (the paste ended with the sheet's paragraph mark: the caret is on the line below), copied by
# the editor.
keys Up Home
chord shift End
chord ctrl c
# The editor owns the clipboard now (xclip, which served the sheet, has ended or is ended here).
for _ in $(seq 100); do
  kill -0 "$XCLIP_PID" 2>/dev/null || break
  sleep 0.1
done
stop_xclip
timeout 10 xclip -o -selection clipboard -t text/rtf >"$WORK/copied.rtf" 2>"$WORK/xclip.err" ||
  fail "no text/rtf on the clipboard after the editor's copy: $(cat "$WORK/xclip.err")"
head -c 5 "$WORK/copied.rtf" | grep -qF '{\rtf' || fail "the editor's copy is no RTF: $(head -c 200 "$WORK/copied.rtf")"
unrtf --text "$WORK/copied.rtf" 2>/dev/null | grep -qF "k = 4*2 = 8 [m]" ||
  fail "the editor's copy lacks the copied text: $(head -c 600 "$WORK/copied.rtf")"
timeout 10 xclip -o -selection clipboard >"$WORK/copied.txt" 2>/dev/null || fail "no plain text on the clipboard"
grep -qF "Fett gedruckt und k = 4*2 = 8 [m]" "$WORK/copied.txt" || fail "the copied plain text: $(cat "$WORK/copied.txt")"

chord ctrl s
wait_changed "$BEAM" "$WORK/Beam.before"
close_editor

# The saved position: the bold text bold, the formula in the formula colour with its result.
stored_text "$BEAM" >"$WORK/saved.rtf"
unrtf --html "$WORK/saved.rtf" >"$WORK/saved.html" 2>/dev/null
grep -qE '<b>(<[^>]*>)*Fett gedruckt' "$WORK/saved.html" ||
  fail "the pasted bold text is not bold in the saved position: $(grep -F Fett "$WORK/saved.html")"
grep -qE '<font color="#070dff">(<[^>]*>)*k = 4\*2 = 8 \[m\]' "$WORK/saved.html" ||
  fail "the pasted formula is not calculated in the formula colour: $(grep -F "k = " "$WORK/saved.html")"
echo "PASS: pasted from LibreOffice's RTF, copied back as RTF"
