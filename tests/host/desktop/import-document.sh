#!/usr/bin/env bash
# Documents inserted on the desktop from each of the three folders of the context menu's Einfügen ▸ Dokument,
# through the import dialog: the window layer's file dialog with the read-only preview below its list and OK
# reading "Importieren" (kept as an artifact); what it copies is pasted at the caret of the column's text:
# - Aktuelles Projekt: the beam's whole document (it asks for no input values), chosen by its name;
# - Anwendervorlage: a template with the input value l: its value is asked for, and 6 entered goes into the
#   formula l = 5,0 = 5.00 [m], which comes as l = 6.00 = 6.00 [m];
# - Bibliothek: the slab picked in the list and its first line selected in the preview: only that line comes.
# A position without a document is refused with a message that names it, and the dialog stays open.
source "$(dirname "$0")/common.sh"

DATA=$WORK/data
TEMPLATES=$DATA/orvan/Vorlagen/Anwendervorlagen
LIBRARY="$DATA/orvan/Vorlagen/QX-Quvo Bibliotheken"
export QUVO_FOLDER_COMMON_APPDATA=$DATA
mkdir -p "$TEMPLATES" "$LIBRARY"
cp "$WORK/proj/Beam.qxx" "$TEMPLATES/Traeger.qxx"
$TOOLS input "$TEMPLATES/Traeger.qxx" l "Stützweite" m 5
cp "$WORK/proj/Slab.qxx" "$LIBRARY/Platte.qxx"
printf '<root progname="Quvo" version="2.10"><input/></root>' >"$WORK/proj/Leer.qxx"

COLUMN=$WORK/proj/Column.qxx
cp "$COLUMN" "$WORK/Column.before"
start_editor "$COLUMN"

# Opens Einfügen ▸ Dokument ▸ the folder (1 Aktuelles Projekt, 2 Anwendervorlage, 3 Bibliothek) from the context
# menu at the text's end and waits for the import dialog, whose id goes to DIALOG.
open_import() {
  chord ctrl End
  keys Return
  wait_idle
  window_geometry
  local at_x=$((X + 200)) at_y=$((Y + 200)) region opened=
  region="240x120+$((at_x + 10))+$((at_y + 10))"
  local before
  before=$(import -window root -crop "$region" rgb:- 2>/dev/null | md5sum)
  xdotool mousemove --sync "$at_x" "$at_y" click 3
  for _ in $(seq 100); do
    [ "$(import -window root -crop "$region" rgb:- 2>/dev/null | md5sum)" != "$before" ] && { opened=1; break; }
    sleep 0.1
  done
  [ -n "$opened" ] || fail "no context menu appeared at the right click"
  # Einfügen is the menu's 15th entry, Dokument the submenu's 4th.
  keys Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Right Down Down Down Right
  for _ in $(seq 2 "$1"); do keys Down; done
  keys Return
  DIALOG=$(wait_window "ffnen\$")
  xdotool windowfocus --sync "$DIALOG" || true
  wait_idle
}

# The preview's part of the dialog: a point inside it, near its left edge and above the frame's bottom.
click_preview() {
  local geometry dx dy dh
  geometry=$(xdotool getwindowgeometry --shell "$DIALOG")
  dx=$(sed -n 's/^X=//p' <<<"$geometry") dy=$(sed -n 's/^Y=//p' <<<"$geometry") dh=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
  xdotool mousemove --sync $((dx + 60)) $((dy + dh - 150)) click 1
  wait_idle
}

# The whole beam from the project folder, chosen by its name.
open_import 1
screenshot "$ARTIFACTS/import-document-dialog.png"
type_text "Beam.qxx"
keys Return
wait_window_gone "ffnen\$"
wait_idle

# The template, whose input value is asked for.
open_import 2
type_text "Traeger.qxx"
keys Return
enter_input_value 6
wait_window_gone "ffnen\$"
wait_idle

# The slab from the library: picked in the list (Shift+Tab from the name to the list, End to its last entry),
# its first line selected in the preview, then Tab out of the preview and Return for OK.
open_import 3
keys shift+Tab End
wait_idle
click_preview
chord ctrl Home
chord shift End
screenshot "$ARTIFACTS/import-document-selected.png"
keys Tab Return
wait_window_gone "ffnen\$"
wait_idle

# A position without a document: refused with a message naming it; the dialog stays until it is cancelled.
open_import 1
type_text "Leer.qxx"
keys Return
box=$(wait_window "^QX-Quvo\$")
screenshot "$ARTIFACTS/import-document-refused.png"
xdotool windowfocus --sync "$box" || true
keys Return
wait_window_gone "^QX-Quvo\$"
xdotool search --onlyvisible --name "ffnen\$" >/dev/null || fail "the import dialog closed on a file without a document"
xdotool windowfocus --sync "$DIALOG" || true
keys Escape
wait_window_gone "ffnen\$"
wait_idle

chord ctrl s
wait_changed "$COLUMN" "$WORK/Column.before"
close_editor

stored_text "$COLUMN" >"$WORK/saved.rtf"
grep -qF "Deckentr\\'e4ger, Einfeldtr\\'e4ger aus Stahl" "$WORK/saved.rtf" || fail "the beam's document was not inserted"
grep -qF "Md = pd*l^2/8 = " "$WORK/saved.rtf" || fail "the beam's formulas were not inserted"
grep -qF "l = 6.00 = 6.00 [m]" "$WORK/saved.rtf" || fail "the template's input value did not come with it"
grep -qF "Stahlbetonplatte, einachsig gespannt" "$WORK/saved.rtf" || fail "the slab's selected line was not inserted"
if grep -qF "med = " "$WORK/saved.rtf"; then fail "more of the slab than its selected line was inserted"; fi
grep -qF "Nd = 2*(1,35*Ag" "$WORK/saved.rtf" || fail "the column's own text is gone"
echo "PASS: documents of all three folders inserted, whole, with an input value and a selected part"
