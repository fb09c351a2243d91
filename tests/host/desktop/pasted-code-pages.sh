#!/usr/bin/env bash
# RTF of other code pages pasted from the X clipboard (text/rtf, Ctrl+V): a Cyrillic font's text in a code
# page 1252 document, and a Japanese font's raw double-byte text whose trail bytes are "\", "{" and "}" keep
# their characters, and what follows them keeps its place; the saved position holds them as Unicode.
source "$(dirname "$0")/common.sh"

BEAM=$WORK/proj/Beam.qxx
cp "$BEAM" "$WORK/Beam.before"
start_editor "$BEAM"

for sheet in fcharset204 shiftjis; do
  offer_file "$SOURCE/tests/host/fixtures/codepages/$sheet.rtf" text/rtf
  chord ctrl End
  keys Return
  chord ctrl v
  wait_idle
done
screenshot "$ARTIFACTS/pasted-code-pages.png"

chord ctrl s
wait_changed "$BEAM" "$WORK/Beam.before"
close_editor

# Привет мир; ソボマ表 表示: each character as \uN with its fallback (N signed: 表 U+8868 is -30616), the text
# around them as it was. (The stored text ends with a NUL: grep -a.)
stored_text "$BEAM" >"$WORK/saved.rtf"
grep -qaF 'Gr\'"'"'fc\'"'"'dfe ' "$WORK/saved.rtf" || fail "the Latin text before the Cyrillic font's is not kept"
grep -qaF '\u1055?\u1088?\u1080?\u1074?\u1077?\u1090? \u1084?\u1080?\u1088?' "$WORK/saved.rtf" ||
  fail "the Cyrillic text is not kept: $(grep -aF 'Gr' "$WORK/saved.rtf" | head -c 600)"
grep -qaE '\\u12477\?\\u12508\?\\u12510\?\\u-30616\? \\u-30616\?\\u31034\?\\f[0-9]+  Ende\\par' "$WORK/saved.rtf" ||
  fail "the Japanese text and the text behind it are not kept: $(grep -aF 'Text' "$WORK/saved.rtf" | head -c 600)"
if grep -q "Gtk-" "$WORK/editor.err"; then fail "GTK complained"; fi
echo "PASS: RTF of other code pages pasted keeps its characters"
