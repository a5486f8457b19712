# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the end-to-end scripts: runs the calling script again inside
# Xvfb with the given screen, then starts openbox and Zeichnix in a fresh
# working folder. Sets zeichnix, workdir, wm and app; cleans up on exit.
#
#   source under_openbox.sh SCREEN path/to/zeichnix [script arguments...]
screen=$1
shift
zeichnix=$(realpath "$1")
if [ -z "${ZEICHNIX_E2E_INNER:-}" ]; then
  export ZEICHNIX_E2E_INNER=1
  exec xvfb-run -a -s "-screen 0 $screen" "$0" "$@"
fi

workdir=$(mktemp -d)
cleanup() {
  kill "${app:-}" "${wm:-}" 2>/dev/null || true
  rm -rf "$workdir"
}
trap cleanup EXIT
openbox --config-file /etc/xdg/openbox/rc.xml >/dev/null 2>&1 &
wm=$!
# Zeichnix starts once openbox manages the screen: it then names its check
# window on the root window. Asked every 0.1 s, for at most 10 s.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
(cd "$workdir" && exec "$zeichnix") >/dev/null 2>&1 &
app=$!
