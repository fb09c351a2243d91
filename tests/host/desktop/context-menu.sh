#!/usr/bin/env bash
# A context menu on the desktop: a right click in the editor's text opens the editor's menu, popped up with the
# click that asked for it, so that GTK prints no warning ("no trigger event for menu popup") and the menu takes
# the keyboard: its first entry, "Kopieren", chosen with Down and Return, copies the selected line, which xclip
# reads back. The open menu is kept as an artifact.
source "$(dirname "$0")/common.sh"

start_editor "$WORK/proj/Beam.qxx"
chord ctrl End
keys Return
type_text "Kontextmenue"
wait_idle
chord shift Home
wait_idle

# The menu opens at the click: the screen below and right of it changes.
window_geometry
at_x=$((X + 200)) at_y=$((Y + 200))
region="240x120+$((at_x + 10))+$((at_y + 10))"
before=$(import -window root -crop "$region" rgb:- 2>/dev/null | md5sum)
xdotool mousemove --sync "$at_x" "$at_y" click 3
opened=
for _ in $(seq 100); do
  [ "$(import -window root -crop "$region" rgb:- 2>/dev/null | md5sum)" != "$before" ] && { opened=1; break; }
  sleep 0.1
done
[ -n "$opened" ] || fail "no menu appeared at the right click"
wait_steady "$region"
screenshot "$ARTIFACTS/context-menu.png"
keys Down Return
wait_idle
timeout 10 xclip -o -selection clipboard >"$WORK/copied.txt" 2>/dev/null || fail "nothing on the clipboard after 'Kopieren'"
[ "$(cat "$WORK/copied.txt")" = "Kontextmenue" ] || fail "the menu's 'Kopieren' copied '$(cat "$WORK/copied.txt")'"

# The unsaved line is not kept: No (Tab from the default Yes, then Return).
close_editor Tab Return
if grep -F "Gtk-" "$WORK/editor.err" >&2; then fail "GTK complained on standard error"; fi
echo "PASS: the context menu popped up with its click, no GTK warning"
