#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times zeichnix-run on a loop program and prints program lines per CPU second.
#   PROGRAM=variables (the default): nested loops around variable lines,
#     about LOOPS x 1,000 lines (LOOPS=10000 by default: 10,000,000 lines,
#     enough for the 10 ms clock of time(1));
#   PROGRAM=moves: "bt 1", "vz 0", then LOOPS passes (1,000,000 by default:
#     11,000,001 lines) of five pairs of "vw 1" and "dr 36" at high speed.
# IR=1 counts instructions with callgrind instead: the program at LOOPS and at
# twice LOOPS (by default 20,000 passes of moves, 200 of variables), and prints the instructions per
# program line of the difference, so start-up and the end's report drop out.
# usage: [PROGRAM=moves] [LOOPS=N] [IR=1] bench/zeichnix_run_lines.sh [path/to/zeichnix-run]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runner=${1:-$root/build/src/headless/zeichnix-run}
program=$(mktemp --suffix=.prg)
trap 'rm -f "$program" "$program.out"' EXIT
# write_program LOOPS: the chosen program with that many passes.
write_program() {
  case "${PROGRAM:-variables}" in
    variables)
      printf 'bt 1\r\nwh %d\r\nwh 333\r\nvu 1 1\r\nvu 2 v_1\r\n---\r\n---\r\n' "$1" >"$program" ;;
    moves)
      { printf 'bt 1\r\nvz 0\r\nwh %d\r\n' "$1"
        for _ in 1 2 3 4 5; do printf 'vw 1\r\ndr 36\r\n'; done
        printf -- '---\r\n'; } >"$program" ;;
    *) echo "PROGRAM is variables or moves" >&2; exit 2 ;;
  esac
}
if [ "${IR:-0}" = 1 ]; then
  # One run: its instructions and its lines.
  count() {
    write_program "$1"
    local report
    report=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$runner" \
      --max-virtual-ms 100000000000 "$program" 2>"$program.out")
    sed -n 's/.*refs: *//p' "$program.out" | tr -d ,
    sed -E 's/.*"linesRun":([0-9]+).*/\1/' <<<"$report"
  }
  loops=${LOOPS:-$([ "${PROGRAM:-variables}" = moves ] && echo 20000 || echo 200)}
  { read -r ir1; read -r lines1; } < <(count "$loops")
  { read -r ir2; read -r lines2; } < <(count "$((2 * loops))")
  printf 'instructions:     %d for %d lines, %d for %d lines\n' "$ir1" "$lines1" "$ir2" "$lines2"
  printf 'per program line: %.1f\n' "$(echo "($ir2 - $ir1) / ($lines2 - $lines1)" | bc -l)"
  exit 0
fi
case "${PROGRAM:-variables}" in
  variables) write_program "${LOOPS:-10000}" ;;
  *) write_program "${LOOPS:-1000000}" ;;
esac
# The CPU time to the microsecond, the peak memory and the wall time.
read -r user sys rss wall < <(python3 "$root/bench/cpu_time.py" "$program.out" \
  "$runner" --max-virtual-ms 100000000000 "$program")
report=$(cat "$program.out")
lines=$(sed -E 's/.*"linesRun":([0-9]+).*/\1/' <<<"$report")
cpu=$(echo "$user + $sys" | bc -l)
printf 'lines run:        %d\n' "$lines"
printf 'wall seconds:     %.2f\n' "$wall"
printf 'CPU seconds:      %.3f\n' "$cpu"
printf 'lines per second: %.0f (CPU)\n' "$(echo "$lines / $cpu" | bc -l)"
printf 'peak RSS:         %d KiB\n' "$rss"
