#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times zeichnix-run on long generated programs and reports wall and CPU
# seconds and peak memory, to show how the batch runner grows with the
# length of a program:
#   straight N   N lines of "vu 1 1" without loops (N = 10k, 30k, 100k, 1M;
#                STRAIGHT_SIZES="10000 30000" chooses others)
#   memory       programs of 11 MB and 110 MB that end at their empty
#                first line: the cost of loading a program
#   procedure    20,000 calls of a procedure whose label stands below
#                20,000 other lines
#   loop N       a loop of 2 passes around N lines, which its first pass
#                writes back indented (N = 100k, 1M; LOOP_SIZES chooses others)
# usage: bench/zeichnix_run_scaling.sh [path/to/zeichnix-run] [case ...]
#        cases: straight memory procedure loop (default: all)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runner=${1:-$root/build/src/headless/zeichnix-run}
shift || true
cases=("$@")
((${#cases[@]})) || cases=(straight memory procedure loop)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs the program $2 and prints one row: name $1, lines run, wall s, CPU s,
# peak RSS, and bytes of peak RSS above an empty program's per byte of program.
measure() {
  local name=$1 program=$2
  local bytes start end report user sys rss lines
  bytes=$(stat -c %s "$program")
  start=$(date +%s.%N)
  report=$(/usr/bin/env time -f '%U %S %M' -o "$work/time" "$runner" \
    --max-virtual-ms 100000000000 "$program")
  end=$(date +%s.%N)
  read -r user sys rss <"$work/time"
  lines=$(sed -E 's/.*"linesRun":([0-9]+).*/\1/' <<<"$report")
  printf '%-28s %10d lines run %9.3f s wall %9.3f s CPU %9d KiB peak %6.2f B/B\n' \
    "$name" "$lines" "$(echo "$end - $start" | bc -l)" "$(echo "$user + $sys" | bc -l)" \
    "$rss" "$(echo "($rss - $base_rss) * 1024 / $bytes" | bc -l)"
}

printf '\r\n' >"$work/empty.prg"
/usr/bin/env time -f '%M' -o "$work/time" "$runner" "$work/empty.prg" >/dev/null
base_rss=$(cat "$work/time")
echo "an empty program: $base_rss KiB peak"

# Prints $1 lines of text $2, each with CR LF.
repeat_line() {
  awk -v n="$1" -v t="$2" 'BEGIN { for (i = 0; i < n; ++i) printf "%s\r\n", t }'
}

for c in "${cases[@]}"; do
  case "$c" in
    straight)
      for n in ${STRAIGHT_SIZES:-10000 30000 100000 1000000}; do
        repeat_line "$n" "vu 1 1" >"$work/straight.prg"
        measure "straight $n lines" "$work/straight.prg"
      done
      ;;
    memory)
      for n in 1000000 10000000; do
        { printf '\r\n'; repeat_line "$n" "vu 1 1000"; } >"$work/load.prg"
        measure "load $((n * 11 / 1000000)) MB" "$work/load.prg"
      done
      ;;
    procedure)
      {
        printf 'wh 20000\r\npr unten\r\n---\r\n\r\n'
        repeat_line 20000 "vu 1 1"
        printf '+ unten\r\nvu 2 1\r\n+++\r\n'
      } >"$work/procedure.prg"
      measure "procedure 20000 calls" "$work/procedure.prg"
      ;;
    loop)
      for n in ${LOOP_SIZES:-100000 1000000}; do
        { printf 'wh 2\r\n'; repeat_line "$n" "vu 1 1"; printf -- '---\r\n'; } >"$work/loop.prg"
        measure "loop of $n lines" "$work/loop.prg"
      done
      ;;
    *)
      echo "unknown case: $c" >&2
      exit 2
      ;;
  esac
done
