#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times zeichnix-run on a program that executes about LOOPS x 1,000 lines
# (nested loops around variable lines; 10,000,000 by default, enough for the
# 10 ms clock of time(1)) and prints lines per CPU second.
# usage: [LOOPS=10000] bench/zeichnix_run_lines.sh [path/to/zeichnix-run]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runner=${1:-$root/build/src/headless/zeichnix-run}
program=$(mktemp --suffix=.prg)
trap 'rm -f "$program"' EXIT
printf 'bt 1\r\nwh %d\r\nwh 333\r\nvu 1 1\r\nvu 2 v_1\r\n---\r\n---\r\n' "${LOOPS:-10000}" >"$program"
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
