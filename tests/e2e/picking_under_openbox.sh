#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Coordinate picking under a window manager that takes Alt + mouse for itself
# (openbox's default bindings move a window on Alt + left drag and swallow the
# Alt + left press). Alt picking never reaches the sheet there; Ctrl + Shift
# does, shows the point in red and writes it into the program.
#
#   tests/e2e/picking_under_openbox.sh path/to/zeichnix [evidence-folder]
set -euo pipefail
evidence=${2:-}
source "$(dirname "$0")/under_openbox.sh" 1280x800x24 "$@"
window=$(xdotool search --sync --onlyvisible --name 'Zeichnix 1.0.30')
sleep 1
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
at() { xdotool mousemove --window "$window" "$1" "$2"; sleep 0.2; }
# The program text, copied out of the editor through the clipboard; asked
# again until two copies agree, since a busy machine may be slow to copy.
program() {
  local text previous=unset
  for _ in $(seq 20); do
    at 935 300
    xdotool click 1
    echo -n | xclip -selection clipboard
    xdotool key ctrl+a ctrl+c
    sleep 0.3
    text=$(xclip -selection clipboard -o 2>/dev/null | tr -d '\r')
    [ -n "$text" ] && [ "$text" = "$previous" ] && break
    previous=$text
  done
  echo "$text"
}
# Whether the X display shows red segments while a pick is held.
led_x_red() {
  local shot=$workdir/led.png
  import -window "$window" -crop 97x35+555+624 +repage "$shot"
  [ "$(convert "$shot" -fill black +opaque 'rgb(255,0,0)' -format '%[fx:maxima.r]' info:)" != 0 ]
}
pick() {  # pick "modifier keys" x y
  at "$2" "$3"
  xdotool keydown $1
  xdotool mousedown 1
  local red=0
  for _ in $(seq 8); do
    sleep 0.4
    if led_x_red; then
      red=1
      break
    fi
  done
  [ -z "$evidence" ] || import -window "$window" "$evidence/pick-held-$1.png"
  xdotool mouseup 1
  xdotool keyup $1
  sleep 0.3
  echo "$red"
}

# Professional mode, switched on in direct mode.
at 95 661
xdotool click 1
xdotool type --delay 20 "profi kwz"
xdotool key Return
sleep 0.3
at 95 640
xdotool click 1
at 935 300
xdotool click 1
xdotool type --delay 20 "we"
xdotool key Return
xdotool type --delay 20 "fa"
[ "$(program)" = $'we\nfa' ] || fail "typing the program: $(program)"

# The caret stands in the last line; the sheet lies at (2, 2) of the client
# area, so (302, 202) picks (300, 200). Alt: openbox takes the press.
[ "$(pick alt 302 202)" = 0 ] || fail "Alt picking reached the sheet"
[ "$(program)" = $'we\nfa' ] || fail "Alt picking wrote: $(program)"

# Ctrl + Shift: shows the point in red while held, writes it at the release.
[ "$(pick ctrl+shift 302 202)" = 1 ] || fail "Ctrl+Shift shows no red point"
[ "$(program)" = $'we\nfa 300 200' ] || fail "Ctrl+Shift wrote: $(program)"

# Start runs it: the tool draws from (0, 0) to (300, 200). The sheet starts
# at (2, 2) of the client area; (150, 100) lies on the line.
at 320 640
xdotool click 1
shot=$workdir/window.png
# Looked at every 0.2 s for at most 30 s.
end=$((SECONDS + 30))
while ((SECONDS < end)); do
  sleep 0.2
  import -window "$window" "$shot"
  colour=$(convert "$shot" -format '%[pixel:p{152,102}]' info:)
  case "$colour" in *"240,240,0"* | *yellow*) break ;; esac
done
[ -z "$evidence" ] || cp "$shot" "$evidence/picking-under-openbox.png"
case "$colour" in
  *"240,240,0"* | *yellow*) ;;
  *) fail "no line to the picked point (pixel $colour)" ;;
esac
echo "picking under openbox: Alt taken by the window manager, Ctrl+Shift picks and writes"
