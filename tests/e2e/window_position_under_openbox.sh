#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window's place under a window manager (openbox): the top left of a
# 1366 x 768 screen, as the start-up asks, so that no control falls off the
# bottom. openbox's own placement put it elsewhere: centred, at (174, 39).
#
#   tests/e2e/window_position_under_openbox.sh path/to/zeichnix
set -euo pipefail
source "$(dirname "$0")/under_openbox.sh" 1366x768x24 "$@"
window=$(xdotool search --all --sync --onlyvisible --pid "$app" --name Zeichnix | head -n 1)
sleep 1
# The client area's place; openbox's frame (border and title bar) lies
# above and to the left of it.
info=$(xwininfo -id "$window")
value() { awk -v key="$1" -F: '$1 ~ key {gsub(/ /, "", $2); print $2}' <<<"$info"; }
x=$(value 'Absolute upper-left X') y=$(value 'Absolute upper-left Y') height=$(value 'Height')
echo "client area at ($x, $y), $height pixels high"
[ "$x" -le 10 ] || { echo "FAIL: left edge at $x, not at the screen's left" >&2; exit 1; }
[ "$y" -le 40 ] || { echo "FAIL: top edge at $y, not at the screen's top" >&2; exit 1; }
[ $((y + height)) -le 768 ] || { echo "FAIL: bottom at $((y + height)), off the screen" >&2; exit 1; }
