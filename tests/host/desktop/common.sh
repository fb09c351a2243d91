# The desktop tests' shared part (sourced): a private project folder with the example positions, the editor
# started on a position and its window found, keys of the server's key map sent through its test extension, the
# window closed as a window manager's close box closes it, screenshots kept as artifacts. A test waits on what it
# needs (a window, a picture at rest, a file), never on a fixed time; every wait is bounded.
# Arguments of a test: the host program, the source tree, the artifacts folder. Exit 77 skips the test.
set -euo pipefail
HOST=$1
SOURCE=$2
ARTIFACTS=$3
TOOLS="python3 $SOURCE/tests/host/desktop/desktop.py"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quvo-desktop.XXXXXX")
EDITOR_PID=
XCLIP_PID=  # xclip serving the clipboard as another program owns it, until the editor takes it over
stop_xclip() {
  if [ -n "$XCLIP_PID" ]; then kill "$XCLIP_PID" 2>/dev/null || true; wait "$XCLIP_PID" 2>/dev/null || true; fi
  XCLIP_PID=
}
cleanup() {
  stop_xclip
  if [ -n "$EDITOR_PID" ] && kill -0 "$EDITOR_PID" 2>/dev/null; then kill "$EDITOR_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT
export QUVO_REGISTRY_FILE=$WORK/registry.reg XDG_STATE_HOME=$WORK/state
mkdir -p "$WORK/proj" "$ARTIFACTS"
cp "$SOURCE"/examples/project/*.qxx "$WORK/proj/"

fail() {
  echo "FAIL: $*" >&2
  import -window root "$ARTIFACTS/$(basename "$0" .sh)-failed.png" 2>/dev/null || true
  [ -s "$WORK/editor.err" ] && { echo "--- the editor's standard error:" >&2; cat "$WORK/editor.err" >&2; }
  exit 1
}
# A command that fails outside a check ends the test as a failure that names it (also inside functions).
set -E
trap 'status=$?; fail "$(basename "$0") line $LINENO: \"$BASH_COMMAND\" ended with status $status"' ERR

# The programs started after this run in a German desktop locale (de_DE.UTF-8, made in the test's folder from
# the system's locale sources), as an engineer's desktop has it.
german_locale() {
  mkdir -p "$WORK/locale"
  localedef -i de_DE -f UTF-8 "$WORK/locale/de_DE.UTF-8" >"$WORK/localedef.out" 2>&1 ||
    [ -d "$WORK/locale/de_DE.UTF-8" ] || fail "cannot make the locale de_DE.UTF-8: $(cat "$WORK/localedef.out")"
  export LOCPATH=$WORK/locale LANG=de_DE.UTF-8
  unset LC_ALL LC_NUMERIC
}

# Starts `tragon2005 --edit FILE` and waits (30 s at most) for its window, whose id goes to WID. Skips the
# test when the host says that the desktop backend is not built.
start_editor() {
  "$HOST" --edit "$1" >"$WORK/editor.out" 2>"$WORK/editor.err" &
  EDITOR_PID=$!
  local title status
  title="$(basename "$1") - tragon2005"
  WID=
  for _ in $(seq 300); do
    WID=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1 || true)
    [ -n "$WID" ] && break
    if ! kill -0 "$EDITOR_PID" 2>/dev/null; then
      status=0
      wait "$EDITOR_PID" || status=$?
      EDITOR_PID=
      if grep -q "the desktop backend is not built" "$WORK/editor.err"; then
        echo "SKIP: the desktop backend is not built: $(cat "$WORK/editor.err")"
        exit 77
      fi
      fail "the editor ended (status $status) before its window appeared"
    fi
    sleep 0.1
  done
  [ -n "$WID" ] || fail "no window titled '$title' within 30 s"
  xdotool windowfocus --sync "$WID" || true
  wait_idle
}

# Waits (30 s at most) until a window (the editor's when none is given) is at rest: no calculation's progress
# dialog, and two pictures of the window half a second apart are the same (keys sent while a calculation runs
# would go to the progress dialog, as the editor's window is disabled meanwhile).
wait_idle() {
  local window=${1:-$WID} before after
  before=$(import -window "$window" rgb:- 2>/dev/null | md5sum)
  for _ in $(seq 60); do
    sleep 0.5
    if xdotool search --onlyvisible --name "^Berechne aktuelles Dokument\$" >/dev/null 2>&1; then
      before=
      continue
    fi
    after=$(import -window "$window" rgb:- 2>/dev/null | md5sum)
    [ "$after" = "$before" ] && return 0
    before=$after
  done
  fail "the window $window did not come to rest within 30 s"
}
# Waits (30 s at most) until a region of the screen (WxH+X+Y) shows the same picture twice, half a second apart.
wait_steady() {
  local before after
  before=$(import -window root -crop "$1" rgb:- 2>/dev/null | md5sum)
  for _ in $(seq 60); do
    sleep 0.5
    after=$(import -window root -crop "$1" rgb:- 2>/dev/null | md5sum)
    [ "$after" = "$before" ] && return 0
    before=$after
  done
  fail "the screen at $1 did not come to rest within 30 s"
}
# Waits until the editor is at rest (wait_idle); an argument, once a time to sleep, is ignored.
settle() { wait_idle; }

# The key symbols the server's key map holds (filled on first use, see keys).
declare -A KEYMAP=()
# Presses keys by their xdotool names, chords as ctrl+s. A key symbol that no key gives gets a key of its own
# first (desktop.py bind): xdotool would otherwise bind a scratch key for it, press it and unbind it at once, and
# the editor, reading the key map only when it takes the key, would find no symbol there and lose the key.
keys() {
  local key missing=()
  [ ${#KEYMAP[@]} -gt 0 ] || keymap_changed
  for key in "$@"; do
    key=${key##*+}
    [ -n "${KEYMAP[$key]+set}" ] || missing+=("$key")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    $TOOLS bind "${missing[@]}"
    for key in "${missing[@]}"; do KEYMAP[$key]=1; done
  fi
  xdotool key --clearmodifiers --delay 60 "$@"
}
# Reads the server's key map again after a test changed it (setxkbmap).
keymap_changed() {
  local name
  KEYMAP=()
  while read -r name; do KEYMAP[$name]=1; done < <($TOOLS keysyms)
}
# A key with a modifier held (chord ctrl s); then waits until the editor is at rest.
chord() {
  keys "$1+$2"
  wait_idle
}
# Types a text at the caret through keys of the key map (a line end is Return), binding keys for characters the
# map lacks as keys does.
type_text() {
  local syms
  syms=$($TOOLS keys "$1")
  # shellcheck disable=SC2086
  [ -z "$syms" ] || xdotool key --clearmodifiers --delay 60 $syms
}
# Types a line at the caret, marks it as a formula (F9) and calculates the document (F5).
type_formula() {
  type_text "$1"
  wait_idle
  chord shift Home
  keys F9 End
  wait_idle
  keys F5
  wait_idle
}

# Waits (20 s at most) until the file differs from the copy given.
wait_changed() {
  for _ in $(seq 200); do
    cmp -s "$1" "$2" || return 0
    sleep 0.1
  done
  fail "$1 was not written within 20 s"
}

# The id of the first visible window whose title matches the pattern, waiting for it (20 s at most).
wait_window() {
  local id
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  fail "no window titled '$1' within 20 s"
}

# Waits (20 s at most) until no visible window's title matches the pattern.
wait_window_gone() {
  for _ in $(seq 200); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "the window titled '$1' is still there after 20 s"
}

# Clicks the editor's close box. With keys, the question about unsaved changes must appear (a window titled
# QX-Quvo, the application's title, kept as the artifact NAME-question.png); the keys answer it.
close_box() {
  $TOOLS close "$WID"
  if [ $# -gt 0 ]; then
    local box
    box=$(wait_window "^QX-Quvo\$")
    xdotool windowfocus --sync "$box" || true
    wait_idle "$box"
    screenshot "$ARTIFACTS/$(basename "$0" .sh)-question.png"
    keys "$@"
    wait_window_gone "^QX-Quvo\$"
  fi
}

# Closes the window through its close box (answering the question with the keys given, if any) and waits (20 s
# at most) for the editor to end with status 0.
close_editor() {
  close_box "$@"
  for _ in $(seq 200); do
    kill -0 "$EDITOR_PID" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$EDITOR_PID" 2>/dev/null; then
    screenshot "$ARTIFACTS/$(basename "$0" .sh)-not-closed.png"
    fail "the editor did not end within 20 s of the close box (a question left open?)"
  fi
  local status=0
  wait "$EDITOR_PID" || status=$?
  EDITOR_PID=
  [ "$status" = 0 ] || fail "the editor ended with status $status"
}

screenshot() { import -window root "$1"; }

# Opens the editor's context menu with a right click into its text (the caret stays where it is) and waits until
# the menu is drawn and at rest; keys then choose from it (Down the first entry, Up the last, Right a submenu).
context_menu() {
  window_geometry
  local at_x=$((X + 200)) at_y=$((Y + 200)) region before
  region="240x120+$((at_x + 10))+$((at_y + 10))"
  before=$(import -window root -crop "$region" rgb:- 2>/dev/null | md5sum)
  xdotool mousemove --sync "$at_x" "$at_y" click 3
  for _ in $(seq 100); do
    if [ "$(import -window root -crop "$region" rgb:- 2>/dev/null | md5sum)" != "$before" ]; then
      wait_steady "$region"
      return 0
    fi
    sleep 0.1
  done
  fail "no menu appeared at the right click"
}

# The window's place on the screen: sets X, Y, WIDTH and HEIGHT.
window_geometry() { eval "$(xdotool getwindowgeometry --shell "$WID")"; }

# The mean of a colour test over a region of a picture: picture, fx expression, WxH+X+Y.
region_mean() { convert "$1" -crop "$3" +repage -fx "$2" -format "%[fx:mean]" info:; }
# The last row of the region (counted from its top) where more than half a percent of the pixels pass the
# colour test; -1 when none does. Arguments as region_mean.
last_row() {
  local height=${3#*x}
  height=${height%%+*}
  convert "$1" -crop "$3" +repage -fx "$2" -scale "1x${height}!" -depth 16 txt:- |
    awk -F'[,:() ]+' 'NR > 1 && $4 > 0.005 * 65535 { last = $2 } END { print (last == "" ? -1 : last) }'
}
# Whether a number is above a limit.
above() { python3 -c "import sys; sys.exit(0 if float('$1') > float('$2') else 1)"; }

# The document part's RTF stored in a position file.
stored_text() { $TOOLS text "$1"; }

# Enters a value into the first row of the input-values dialog ("Eingabeparameter", waited for) and confirms
# it: a click on the row's value cell (the grid's right quarter, at its top), the cell emptied and the value
# typed, Return ending the edit and Return again for OK; waits until the dialog is gone.
enter_input_value() {
  local box geometry
  box=$(wait_window "^Eingabeparameter\$")
  xdotool windowfocus --sync "$box" || true
  wait_idle
  geometry=$(xdotool getwindowgeometry --shell "$box")
  local bx by bw
  bx=$(sed -n 's/^X=//p' <<<"$geometry") by=$(sed -n 's/^Y=//p' <<<"$geometry") bw=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
  xdotool mousemove --sync $((bx + bw * 4 / 5)) $((by + 22)) click 1
  wait_idle
  # Backspaces empty the cell's editor, whether the click opened it or the first of them does.
  keys BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
  type_text "$1"
  wait_idle
  keys Return
  wait_idle
  keys Return
  wait_window_gone "^Eingabeparameter\$"
}

# Offers plain text on the clipboard and waits until it is offered.
offer_text() {
  stop_xclip
  printf '%s' "$1" | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
  XCLIP_PID=$!
  for _ in $(seq 100); do
    [ "$(timeout 5 xclip -o -selection clipboard 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "xclip did not offer '$1'"
}
# Offers a file's bytes on the clipboard as the given type (offer_file FILE TYPE) and waits until it is offered.
offer_file() {
  stop_xclip
  xclip -quiet -selection clipboard -t "$2" -i "$1" >/dev/null 2>&1 &
  XCLIP_PID=$!
  for _ in $(seq 100); do
    timeout 5 xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -qx "$2" && return 0
    sleep 0.1
  done
  fail "xclip did not offer $1 as $2"
}
