#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A paired before/after measurement of two zeichnix-run binaries, e.g. a build
# of the commit before a change against the build after it:
#
#   bench/compare.sh OLD_BIN NEW_BIN [PROGRAM.prg ...]
#
# Every example program (examples/Beispiele in German, examples/Examples with
# --english) and the benchmark programs below run through both binaries with
# --png; the PNG file and the JSON report must be byte-identical, or the script
# stops with status 1. Then hyperfine times each program on both binaries in
# one interleaved run and prints min and median of each and their ratio.
# RUNS (default 60) sets hyperfine's runs; CHECK_ONLY=1 skips the timing.
# IR=1 counts instructions with callgrind instead of timing: steady figures
# when other work shares the machine (main's and the libraries' start-up too).
# Further .prg arguments are checked and timed as well.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
(($# >= 2)) || { sed -n '3,14p' "$0" >&2; exit 2; }
old=$(realpath "$1") new=$(realpath "$2")
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The benchmark programs: each stresses one part of a run.
crlf() { printf '%s\r\n' "$@"; }
# 100 circles of radius 100, width 3: wide lines and arcs, then the PNG.
crlf 'bt 1' 'vz 0' 'we' 'va 1 2' 'wh 100' 'sa 425 300' 'kr v_1' 'vu 1 3' '---' >"$work/circles.prg"
# Start-up, a blank sheet and its PNG.
: >"$work/empty.prg"
# Whole-sheet flood fills, alternating colours.
crlf 'bt 1' 'wh 20' 'wf 255 0 0' 'fl 10 10' 'wf 0 0 255' 'fl 10 10' '---' >"$work/fill.prg"
# Fills of many small regions bounded by a wide spiral, then holes inside.
crlf 'bt 1' 'vz 0' 'wb 2' 'sa 425 300' 'we' 'va 1 1' 'wh 300' 'vw v_1' 'dr 89' 'vu 1 2' '---' \
  'wf 0 200 0' 'fl 425 300' 'fl 5 5' 'wf 200 0 0' 'fl 430 305' >"$work/spiral_fill.prg"
# The loop benchmark, shortened: program lines without drawing much.
crlf 'bt 1' 'vz 0' 'wh 20000' 'vw 1' 'dr 36' 'vw 1' 'dr 36' 'vw 1' 'dr 36' 'vw 1' 'dr 36' \
  'vw 1' 'dr 36' '---' >"$work/loop.prg"
# Many colours: a palette of 255 entries for the PNG writer.
crlf 'bt 1' 'vz 0' 'wb 3' 'we' 'va 1 0' 'wh 255' 'wf v_1 0 0' 'sa 0 v_1' 'fax 850' 'vu 1 1' '---' \
  >"$work/colours.prg"

programs=()  # "label|file|options"
for f in "$root"/examples/Beispiele/*.prg; do programs+=("Beispiele/$(basename "$f")|$f|"); done
for f in "$root"/examples/Examples/*.prg; do programs+=("Examples/$(basename "$f")|$f|--english"); done
for b in circles empty fill spiral_fill loop colours; do programs+=("bench/$b|$work/$b.prg|"); done
for f in "$@"; do programs+=("$(basename "$f")|$(realpath "$f")|"); done

# The same output byte for byte, else nothing is timed.
fail=0
for entry in "${programs[@]}"; do
  IFS='|' read -r label file opts <<<"$entry"
  # shellcheck disable=SC2086
  "$old" $opts --png "$work/old.png" "$file" >"$work/old.json" 2>"$work/old.err" || true
  # shellcheck disable=SC2086
  "$new" $opts --png "$work/new.png" "$file" >"$work/new.json" 2>"$work/new.err" || true
  if cmp -s "$work/old.png" "$work/new.png" && cmp -s "$work/old.json" "$work/new.json" &&
    cmp -s "$work/old.err" "$work/new.err"; then
    echo "identical  $label ($(stat -c %s "$work/new.png") bytes PNG)"
  else
    echo "DIFFERENT  $label" >&2
    fail=1
  fi
done
((fail == 0)) || { echo "outputs differ: no timing" >&2; exit 1; }
[ "${CHECK_ONLY:-0}" = 1 ] && exit 0

if [ "${IR:-0}" = 1 ]; then
  # Instructions of the whole process, loader included.
  ir() {
    # shellcheck disable=SC2086
    valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$@" >/dev/null 2>&1 || true
    sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$work/cg.out"
  }
  printf '\n%-34s %14s %14s %7s\n' program 'old Ir' 'new Ir' ratio
  for entry in "${programs[@]}"; do
    IFS='|' read -r label file opts <<<"$entry"
    # shellcheck disable=SC2086
    o=$(ir "$old" $opts --png "$work/old.png" "$file")
    # shellcheck disable=SC2086
    n=$(ir "$new" $opts --png "$work/new.png" "$file")
    printf '%-34s %14d %14d %7.2f\n' "$label" "$o" "$n" "$(echo "$o / $n" | bc -l)"
  done
  exit 0
fi

ms() { printf '%7.2f' "$(echo "$1 * 1000" | bc -l)"; }
printf '\n%-34s %17s %17s %13s\n' program 'old min / median' 'new min / median' 'ratio min/med'
for entry in "${programs[@]}"; do
  IFS='|' read -r label file opts <<<"$entry"
  # hyperfine alternates nothing itself; the two commands run one after the
  # other in one invocation, both warmed up, so the machine's load is shared.
  hyperfine -N --style none --warmup 5 --runs "${RUNS:-60}" --export-csv "$work/t.csv" \
    "$old $opts --png $work/old.png $file" "$new $opts --png $work/new.png $file" >/dev/null 2>&1
  # command,mean,stddev,median,user,system,min,max
  { read -r; IFS=, read -r _ _ _ omed _ _ omin _; IFS=, read -r _ _ _ nmed _ _ nmin _; } <"$work/t.csv"
  printf '%-34s %s / %s %s / %s   %.2f / %.2f\n' "$label" "$(ms "$omin")" "$(ms "$omed")" \
    "$(ms "$nmin")" "$(ms "$nmed")" "$(echo "$omin / $nmin" | bc -l)" "$(echo "$omed / $nmed" | bc -l)"
done
