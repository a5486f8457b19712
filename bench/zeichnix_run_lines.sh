#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times zeichnix-run on a loop program and prints program lines per CPU second.
#   PROGRAM=variables (the default): nested loops around variable lines,
#     about LOOPS x 1,000 lines (LOOPS=10000 by default: 10,000,000 lines,
#     enough for the 10 ms clock of time(1));
#   PROGRAM=moves: "bt 1", "vz 0", then LOOPS passes (1,000,000 by default:
#     11,000,001 lines) of five pairs of "vw 1" and "dr 36" at high speed.
# usage: [PROGRAM=moves] [LOOPS=N] bench/zeichnix_run_lines.sh [path/to/zeichnix-run]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runner=${1:-$root/build/src/headless/zeichnix-run}
program=$(mktemp --suffix=.prg)
trap 'rm -f "$program"' EXIT
case "${PROGRAM:-variables}" in
  variables)
    printf 'bt 1\r\nwh %d\r\nwh 333\r\nvu 1 1\r\nvu 2 v_1\r\n---\r\n---\r\n' "${LOOPS:-10000}" \
      >"$program" ;;
  moves)
    { printf 'bt 1\r\nvz 0\r\nwh %d\r\n' "${LOOPS:-1000000}"
      for _ in 1 2 3 4 5; do printf 'vw 1\r\ndr 36\r\n'; done
      printf -- '---\r\n'; } >"$program" ;;
  *) echo "PROGRAM is variables or moves" >&2; exit 2 ;;
esac
start=$(date +%s.%N)
report=$(/usr/bin/env time -f '%U %S %M' -o "$program.time" "$runner" --max-virtual-ms 100000000000 "$program")
end=$(date +%s.%N)
read -r user sys rss <"$program.time"
rm -f "$program.time"
lines=$(sed -E 's/.*"linesRun":([0-9]+).*/\1/' <<<"$report")
cpu=$(echo "$user + $sys" | bc -l)
printf 'lines run:        %d\n' "$lines"
printf 'wall seconds:     %.2f\n' "$(echo "$end - $start" | bc -l)"
printf 'CPU seconds:      %.2f\n' "$cpu"
printf 'lines per second: %.0f (CPU)\n' "$(echo "$lines / $cpu" | bc -l)"
printf 'peak RSS:         %d KiB\n' "$rss"
